// Conversion between the databases' WIN1250 bytes and Unicode text.
#pragma once

#include <QByteArray>
#include <QString>

namespace zelvok {

QString Z_win1250(const char* dane, int dlugosc);
inline QString Z_win1250(const QByteArray& b) { return Z_win1250(b.constData(), b.size()); }
// Characters that WIN1250 cannot hold become "?".
QByteArray Na_win1250(const QString& s);

} // namespace zelvok
