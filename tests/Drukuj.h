// Readable QString values in test failures.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

#include "raport/Wiersze.h"

namespace zelvok {
inline void PrintTo(const WierszRoznicy& w, std::ostream* os) {
    *os << "{" << w.opis.toStdString() << " | " << w.projekt1.toStdString() << " | " << w.projekt2.toStdString() << "}";
}
} // namespace zelvok
