/*
 * Helpers for the list selection dialog: a forward search that ignores case, starting from an
 * index, and a clipboard text capped by a running character count.
 */
#include "Lista.h"

#include "narzedzia/Bibl.h"

#include <algorithm>

namespace zelvok::gui {

int Szukaj_w_liscie(const QStringList& pozycje, const QString& fragment, int od) {
    const QString szukany = Wielkie_ascii(fragment);
    // A negative od starts at 0, and an od past the end returns -1.
    for (int i = std::max(od, 0); i < pozycje.size(); ++i)
        if (Wielkie_ascii(pozycje[i]).contains(szukany)) return i;
    return -1;
}

QString Tekst_listy_do_schowka(const QStringList& pozycje) {
    QString tekst;
    int licznik = 1;
    for (const QString& p : pozycje) {
        // Each item counts its length plus 3. Two 5997-character items give 6001, then 12001, so
        // only the first item is copied.
        licznik += static_cast<int>(p.size()) + 3;
        if (licznik >= 12000) break;
        tekst += p + QStringLiteral("\r\n");
    }
    return tekst;
}

} // namespace zelvok::gui
