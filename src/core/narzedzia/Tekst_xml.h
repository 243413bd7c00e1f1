// Text written into the program's XML documents (the HTML report, the SVG map).
#pragma once

#include <QString>

namespace zelvok {

// `s` as XML 1.0 character data or as an attribute value in double quotes: &, <, > and " escaped,
// and every character XML cannot carry (a control character other than tab, line feed and carriage
// return, half of a surrogate pair, U+FFFE, U+FFFF: a damaged symbol may hold any of them) replaced
// by U+FFFD. A whole surrogate pair stays.
QString Tekst_xml(const QString& s);

} // namespace zelvok
