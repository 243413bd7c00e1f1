// Searching and copying the items of the list selection dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace zelvok::gui {

// First item from `od` on that contains the fragment, letters a..z compared without case; -1 if none.
int Szukaj_w_liscie(const QStringList& pozycje, const QString& fragment, int od);
// The items, each followed by CR LF, as far as they fit a 12000-character buffer.
QString Tekst_listy_do_schowka(const QStringList& pozycje);

} // namespace zelvok::gui
