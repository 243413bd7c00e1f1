// Texts for a terminal: a file's name is whatever bytes its creator chose, escape sequences
// included, and a line that names it must not let the terminal act on them.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelvok {

// A byte as a C escape, as git writes it in a quoted name: \a, \b, \t, \n, \v, \f, \r, otherwise
// \ooo in octal.
QByteArray Bajt_jawnie(unsigned char c);

// The control characters written as C escapes, as git writes them in a quoted name (\a, \b, \t,
// \v, \f, \r, \ooo in octal for the rest): C0 but the line break, DEL and the C1 range (which some
// terminals take for escape sequences as well). Letters beyond ASCII stay as they are.
QString Znaki_sterujace_jawnie(const QString& tekst);

} // namespace zelvok
