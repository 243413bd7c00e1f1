// Reads one emitter of a project: its EMITORY row, its substances and emissions, its dust fractions.
#pragma once

#include <array>

#include <QString>

namespace zelvok {

class Zapytanie;
class TEmitor;
class TZaklad;
class Pole;

// Number of periods whose gas parameters an emitter row holds: 1..24.
int Ogranicz_okresy(int ile_okresow);

void Czytaj_emitor(const QString& symbol, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad);
void Czytaj_dane_emitora(int id, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad);
void Czytaj_emisje(int id, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad);
void Czytaj_frakcje(int id, Zapytanie& q, TEmitor& emitor);

// The reader's steps, each applying the column rules to rows already read, so that the per-emitter
// reader above and the streaming reader of the run share them.
void Wypelnij_dane_emitora(const Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad); // the EMITORY row

// Each row type comes with its columns, looked up once per statement (a missing one fails then).
struct WierszEmisji { // one EMISJA row
    int k = 0, wybor = 0;
    double erok = 0, stez = 0;
    bool zalezy = false;
    struct Kolumny {
        const Pole *k, *wybor, *erok, *stez, *zalezy;
        explicit Kolumny(const Zapytanie& q); // looks the columns up by name, in Nazwy()'s order
        static const std::array<QString, 5>& Nazwy();
        Kolumny(const Pole* k_, const Pole* wybor_, const Pole* erok_, const Pole* stez_, const Pole* zalezy_)
            : k(k_), wybor(wybor_), erok(erok_), stez(stez_), zalezy(zalezy_) {}
    };
    static WierszEmisji Z(const Kolumny& k);
};
struct WierszEmisjiOkresu { // one EMISOKRES row
    int k = 0, p = 0;
    double emax = 0, emax_kgh = 0, udz = 0;
    struct Kolumny {
        const Pole *k, *p, *emax, *emax_kgh, *udz;
        explicit Kolumny(const Zapytanie& q); // looks the columns up by name, in Nazwy()'s order
        static const std::array<QString, 5>& Nazwy();
        Kolumny(const Pole* k_, const Pole* p_, const Pole* emax_, const Pole* emax_kgh_, const Pole* udz_)
            : k(k_), p(p_), emax(emax_), emax_kgh(emax_kgh_), udz(udz_) {}
    };
    static WierszEmisjiOkresu Z(const Kolumny& k);
};
struct WierszFrakcji { // one FRAKCJE row
    int j = 0;
    double zakres_d = 0, zakres_g = 0, udzial = 0, predk_opad = 0;
    struct Kolumny {
        const Pole *j, *zakres_d, *zakres_g, *udzial, *predk_opad;
        explicit Kolumny(const Zapytanie& q); // looks the columns up by name, in Nazwy()'s order
        static const std::array<QString, 5>& Nazwy();
        Kolumny(const Pole* j_, const Pole* zakres_d_, const Pole* zakres_g_, const Pole* udzial_,
                const Pole* predk_opad_)
            : j(j_), zakres_d(zakres_d_), zakres_g(zakres_g_), udzial(udzial_), predk_opad(predk_opad_) {}
    };
    static WierszFrakcji Z(const Kolumny& k);
};
void Wyczysc_emisje(TEmitor& e);
void Zastosuj_emisje(TEmitor& e, const WierszEmisji& w);
void Zastosuj_emisje_okresu(TEmitor& e, const WierszEmisjiOkresu& w);
void Przelicz_emisje_roczne(TEmitor& e, const TZaklad& zaklad);
void Przygotuj_frakcje(TEmitor& e);
// The same for a record just filled by Wypelnij_dane_emitora, whose clearing has reset the
// fractions and which has set only their fields of the EMITORY row since: only the count of
// fractions is left to settle.
void Przygotuj_frakcje_po_wyczyszczeniu(TEmitor& e);
void Zastosuj_frakcje(TEmitor& e, const WierszFrakcji& w);

// Column rules shared by the readers of emitter data.
namespace kolumny {
int Na_int(double v); // nearest integer, halves to even; NaN and overflow give 0 or the limit
int Niski_bajt(long long v);
} // namespace kolumny

} // namespace zelvok
