/*
 * Decides which report rows the list shows, counts the rows in each section and turns the counts
 * into a summary sentence. Widoczne_wiersze returns one flag per row. The section test always
 * applies; after it, an empty text shows every row, an emitter symbol or list of symbols shows
 * those emitters' rows, and any other text is searched for in the row's texts.
 */
#include "SekcjeListy.h"

#include <algorithm>

namespace zelvok::gui {

std::vector<bool> Widoczne_wiersze(const std::vector<WierszRaportu>& wiersze, const QString& tekst, int sekcja) {
    const std::size_t n = wiersze.size();
    std::vector<bool> widoczne(n, false);
    const QString szukany = tekst.trimmed();
    auto w_sekcji = [&](const WierszRaportu& w) { return sekcja < 0 || static_cast<int>(w.sekcja) == sekcja; };

    // A symbol, or several (", " between them, as a click on a stack on the map sets them), shows
    // every row of those emitters.
    const auto symbol_listy = [&](const QString& s) {
        // A symbol matches an emitter without regard to case or surrounding spaces.
        return std::any_of(wiersze.begin(), wiersze.end(), [&](const WierszRaportu& w) {
            return !w.emitor.isEmpty() && w.emitor.trimmed().compare(s, Qt::CaseInsensitive) == 0;
        });
    };
    QStringList symbole;
    if (!szukany.isEmpty()) {
        if (symbol_listy(szukany)) {
            symbole << szukany;
        } else if (szukany.contains(QStringLiteral(", "))) {
            const QStringList czesci = szukany.split(QStringLiteral(", "));
            if (std::any_of(czesci.begin(), czesci.end(), symbol_listy))
                for (const QString& c : czesci) symbole << c.trimmed();
        }
    }
    const bool jest_symbolem = !symbole.isEmpty();

    std::size_t pierwszy_grupy = 0; // the first row of the current emitter's run of rows
    for (std::size_t i = 0; i < n; ++i) {
        const WierszRaportu& w = wiersze[i];
        // pierwszy_grupy is updated before the section test, so runs are followed over all rows; a
        // row with no emitter starts a run of its own.
        if (i == 0 || w.emitor.isEmpty() || w.emitor != wiersze[i - 1].emitor) pierwszy_grupy = i;
        if (!w_sekcji(w)) continue;
        if (szukany.isEmpty()) {
            widoczne[i] = true;
        } else if (jest_symbolem) {
            widoczne[i] = !w.emitor.isEmpty() && symbole.contains(w.emitor.trimmed(), Qt::CaseInsensitive);
        } else if (w.opis.contains(szukany, Qt::CaseInsensitive) || w.projekt1.contains(szukany, Qt::CaseInsensitive) ||
                   w.projekt2.contains(szukany, Qt::CaseInsensitive)) {
            widoczne[i] = true;
            // A match also shows the first row of its run: matches on rows 5 and 7 of a run that
            // starts at row 3 show rows 3, 5 and 7.
            if (!w.emitor.isEmpty()) widoczne[pierwszy_grupy] = true;
        }
    }
    return widoczne;
}

std::array<int, kLiczbaSekcji> Liczby_w_sekcjach(const std::vector<WierszRaportu>& wiersze) {
    std::array<int, kLiczbaSekcji> liczby{};
    // Each row's section value indexes the array directly, so it must be below kLiczbaSekcji.
    for (const WierszRaportu& w : wiersze) ++liczby[static_cast<std::size_t>(w.sekcja)];
    return liczby;
}

QString Podsumowanie_sekcji(const std::array<int, kLiczbaSekcji>& liczby) {
    QStringList czesci;
    // The parts follow the order of Opisy_sekcji, and sections with no rows are left out.
    for (const OpisSekcji& s : Opisy_sekcji())
        if (const int ile = liczby[static_cast<std::size_t>(s.sekcja)]; ile > 0)
            czesci << s.nazwa + QLatin1Char(' ') + QString::number(ile);
    if (czesci.isEmpty()) return QStringLiteral("Brak różnic.");
    return QStringLiteral("Różnice: ") + czesci.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace zelvok::gui
