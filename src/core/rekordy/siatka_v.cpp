/*
 * Gives grid kinds their display names, clears grid records and sizes their point vectors. Each
 * point vector holds one element more than its count, so a count of −1 means an empty vector.
 */
#include "rekordy/siatka_v.h"

#include <algorithm>

namespace zelvok {

QString NazwyRodzajowSiatki(int rodzaj) {
    static const char* const nazwy[] = {"Siatka prostokątna z przeplotem",
                                        "Siatka prostokątna",
                                        "Siatka wpisywana ręcznie ",
                                        "Siatka pod kątem",
                                        "Siatka przy drodze",
                                        "Punkty wzdłuż drogi",
                                        "Siatka nieregularna"};
    // Kinds outside 0..6 are shown as their number, e.g. "9".
    if (rodzaj >= 0 && rodzaj <= 6) return QString::fromUtf8(nazwy[rodzaj]);
    return QString::number(rodzaj);
}

void TPodstSiatka::Clear() { *this = TPodstSiatka{}; }

// Clears the base part first, then puts the listed fields back to the same values as their member
// initialisers.
void Tsiatka::Clear() {
    TPodstSiatka::Clear();
    Punkty.clear();
    DodPkty.clear();
    JakSzor = wgEmit;
    Ukryc_Pkty_Wewn = true;
    errorstr.clear();
    Szer_pasa = 100.0;
    przyjete_punkty = 0;
    rodzaj_mapy_do_z0 = 1;
    Strefy_szor.clear();
    Ocena_pktow_przy_drodze = 0;
    Szer_nieocenianego_pasa = 0;
}

void Tsiatka::Ustaw_ile_punktow(int n) {
    FIle_pktow = n;
    // A count of n gives n + 1 elements and ile_punktow() returns n. Counts below −1 clamp to an
    // empty vector. A count above kMaksPunktow allocates only 1000001 elements while FIle_pktow
    // keeps the requested n.
    Punkty.resize(static_cast<std::size_t>(std::clamp(n, -1, kMaksPunktow) + 1));
}

void Tsiatka::Ustaw_ile_dod_pktow(int n) {
    FIle_dod_pktow = n;
    DodPkty.resize(static_cast<std::size_t>(std::clamp(n, -1, kMaksPunktow) + 1));
}

} // namespace zelvok
