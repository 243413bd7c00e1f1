/*
 * Reads each project's per-substance options for calculating concentrations in the grid and
 * compares them. Odczytaj_opcje_zan fills a list indexed by substance number from the
 * OPCJE_ZANIECZ rows whose TYP is 0 or null. Testuj_tlo reads both projects with the substance
 * count from the context. It then compares the option letter in the header's opcje and, for each
 * substance, the calculated flag. Only for substances that either project calculates does it
 * compare background, decimals and assumed concentrations.
 */
#include "sekcje/tlo.h"

#include "baza/Baza.h"
#include "narzedzia/Bibl.h"
#include "rekordy/substancl.h"

#include <algorithm>

namespace zelvok {

void Odczytaj_opcje_zan(Zapytanie& q, TListaTla& lista, int ile_substancji) {
    // The list gets count+1 slots so that the index equals the substance number; a negative count
    // gives one unused slot.
    lista.assign(static_cast<std::size_t>(std::max(ile_substancji, 0) + 1), TUprOpcjeZan{});
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT *  FROM OPCJE_ZANIECZ"), QStringLiteral("WHERE TYP = 0 OR TYP IS NULL")});
    q.Otworz();
    for (; !q.Eof(); q.Nastepny()) {
        const auto p = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("NR_ZAN")).Jako_int64());
        // NR_ZAN is truncated to 16 bits, and rows outside 1..ile_substancji are skipped.
        if (p < 1 || p > ile_substancji) continue;
        TUprOpcjeZan& o = lista[static_cast<std::size_t>(p)];
        o.obliczane = q.Pole_o_nazwie(QStringLiteral("OBLICZANE")).Jako_flaga();
        o.tlo = q.Pole_o_nazwie(QStringLiteral("TLO")).Jako_double();
        o.ile_stez_zal = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("ILE_STEZ_Z")).Jako_int64());
        // At most six assumed concentrations are read, from columns ST1 to ST6.
        for (int i = 1; i <= std::min<int>(o.ile_stez_zal, 6); ++i)
            o.stez_zal[i] = q.Pole_o_nazwie(QStringLiteral("ST") + QString::number(i)).Jako_double();
        o.koma_max = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("KOMA_MAX")).Jako_int64());
        o.koma_sr = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("KOMA_SR")).Jako_int64());
    }
    q.Zamknij();
    q.Ustaw_tekst(QString());
}

void Testuj_tlo(KontekstSekcji& k) {
    k.raport.Status(QStringLiteral("Testowanie tła obliczanych w sieci substancji..."), RodzajStatusu::Etap);
    const int ile = k.substancje.Count();
    TListaTla L1, L2;
    Odczytaj_opcje_zan(k.IBQuery1, L1, ile);
    Odczytaj_opcje_zan(k.IBQuery2, L2, ile);
    // The option letter is character 7 of opcje after Dopelnij to 12 characters, so a short opcje
    // still has that position.
    const QChar litera1 = Dopelnij(k.naglowek1.opcje, 12).at(7);
    const QChar litera2 = Dopelnij(k.naglowek2.opcje, 12).at(7);
    const Porownywarka& w = k.wiersze;
    if (litera1 != litera2)
        w.Dodaj_wiersz(QStringLiteral("Opcja wpisywania stężeń założonych: "), QString(litera1), QString(litera2));
    for (int p = 1; p <= ile; ++p) {
        const TUprOpcjeZan& a = L1[p];
        const TUprOpcjeZan& b = L2[p];
        const QString nazwa = k.substancje.nazwa(p, false);
        w.Porownaj_opcje(QStringLiteral("Substancja: ") + nazwa + QStringLiteral(" jest obliczana w sieci:"),
                         a.obliczane, b.obliczane);
        // When neither project calculates the substance, its remaining settings are not compared.
        if (!a.obliczane && !b.obliczane) continue;
        w.Porownaj_liczby(QStringLiteral("Inne tło dla: ") + nazwa, a.tlo, b.tlo);
        w.Porownaj_calkowite(QStringLiteral("Inna liczba cyfr dziesiętnych dla stężeń maksymalnych, ") + nazwa,
                             a.koma_max, b.koma_max);
        w.Porownaj_calkowite(QStringLiteral("Inna liczba cyfr dziesiętnych dla stężeń średnich, ") + nazwa, a.koma_sr,
                             b.koma_sr);
        // Assumed concentrations are compared only when project 1's letter is 'N', and their count
        // comes from project 1, capped at six.
        if (litera1 == QLatin1Char('N') && a.ile_stez_zal > 0)
            for (int j = 1; j <= std::min<int>(a.ile_stez_zal, 6); ++j)
                w.Porownaj_liczby(QStringLiteral("Inne stężenie założone dla: ") + nazwa + QStringLiteral(" nr ") +
                                      QString::number(j),
                                  a.stez_zal[j], b.stez_zal[j]);
    }
}

} // namespace zelvok
