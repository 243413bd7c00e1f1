/*
 * Finds the highest substance number a project refers to, as the larger of the top emission
 * substance and the top per-substance option, and turns the two projects' numbers into a warning
 * when either exceeds the library's count. Ostrzezenie_po_przebiegu uses the numbers a run found
 * when it has them, otherwise it reopens both files.
 */
#include "odczyt/numery_substancji.h"

#include "baza/Baza.h"
#include "baza/BladBazy.h"

#include <algorithm>

namespace zelvok {

namespace {
// Runs a one-value query; no row or a NULL result gives 0.
int Najwyzsza_wartosc(Baza& baza, const QString& sql) {
    try {
        Zapytanie q(baza);
        q.Ustaw_tekst(sql);
        q.Otworz();
        const int wynik = q.Eof() || q.Pole_nr(0).Jest_null() ? 0 : q.Pole_nr(0).Jako_calkowita();
        q.Zamknij();
        return wynik;
    } catch (const BladBazy& b) {
        // A cancellation goes on up so that a stopped run stops, while any other database error
        // counts as 0.
        if (Blad_anulowania(b.Gdscode())) throw;
        return 0; // an older project without the table or column
    }
}
} // namespace

int Najwyzszy_numer_substancji(Baza& projekt) {
    // Example: emissions up to 12 and options up to 15 give 15.
    return std::max(
        Najwyzsza_wartosc(projekt,
                          QStringLiteral("select max(WYBOR) from EMISJA where NR_KOL_ZAN > 0 and ID_ZRODLA = 0")),
        Najwyzsza_wartosc(projekt,
                          QStringLiteral("select max(NR_ZAN) from OPCJE_ZANIECZ where TYP = 0 or TYP is null")));
}

int Najwyzszy_numer_substancji(const QString& sciezka, const ParametryPolaczenia& parametry, RolaPliku rola) {
    Baza baza;
    baza.Ustaw_role(rola);
    baza.Polacz(sciezka, parametry);
    return Najwyzszy_numer_substancji(baza);
}

// Example with a library of 40: 50 and 50 give the joint message, 50 and 45 the two-number
// message, and 50 and 30 name only project 1. Zero never exceeds a non-negative count.
QString Ostrzezenie_o_substancjach(int najwyzszy1, int najwyzszy2, int w_bibliotece) {
    const bool za_duzy1 = najwyzszy1 > w_bibliotece;
    const bool za_duzy2 = najwyzszy2 > w_bibliotece;
    const QString ile = QString::number(w_bibliotece);
    if (za_duzy1 && za_duzy2 && najwyzszy1 == najwyzszy2)
        return QStringLiteral("Uwaga: oba projekty używają substancji nr do ") + QString::number(najwyzszy1) +
               QStringLiteral(", biblioteka ma ich ") + ile + QLatin1Char('.');
    if (za_duzy1 && za_duzy2)
        return QStringLiteral("Uwaga: projekt nr 1 używa substancji nr do ") + QString::number(najwyzszy1) +
               QStringLiteral(", projekt nr 2 do ") + QString::number(najwyzszy2) +
               QStringLiteral(", biblioteka ma ich ") + ile + QLatin1Char('.');
    if (za_duzy1 || za_duzy2)
        return QStringLiteral("Uwaga: projekt nr ") + QString::number(za_duzy1 ? 1 : 2) +
               QStringLiteral(" używa substancji nr do ") + QString::number(za_duzy1 ? najwyzszy1 : najwyzszy2) +
               QStringLiteral(", biblioteka ma ich ") + ile + QLatin1Char('.');
    return QString();
}

QString Ostrzezenie_po_przebiegu(const std::optional<std::array<int, 2>>& najwyzsze, int w_bibliotece,
                                 const QString& sciezka1, const QString& sciezka2, const ParametryPolaczenia& parametry,
                                 bool dalej) {
    // A negative library count means no warning at all.
    if (w_bibliotece < 0) return QString();
    if (najwyzsze) return Ostrzezenie_o_substancjach((*najwyzsze)[0], (*najwyzsze)[1], w_bibliotece);
    if (!dalej) return QString();
    int najwyzszy[2] = {0, 0};
    const QString sciezki[2] = {sciezka1, sciezka2};
    for (int i = 0; i < 2; ++i) {
        try {
            najwyzszy[i] =
                Najwyzszy_numer_substancji(sciezki[i], parametry, i == 0 ? RolaPliku::Projekt1 : RolaPliku::Projekt2);
        } catch (const BladBazy&) {
            najwyzszy[i] = 0;
        }
    }
    return Ostrzezenie_o_substancjach(najwyzszy[0], najwyzszy[1], w_bibliotece);
}

} // namespace zelvok
