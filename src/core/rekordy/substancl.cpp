/*
 * Stores substances at 1-based positions; every lookup first checks the index and returns an empty
 * value when it is out of range.
 */
#include "rekordy/substancl.h"

namespace zelvok {

void Tlista_sub::Add(const T1sub& s) {
    if (list.size() < 32767) list.push_back(s);
}

QString Tlista_sub::nazwa(int idx, bool pierwsza_duza_litera) const {
    if (!Poprawna(idx)) return QString();
    QString n = list[idx - 1].nazwa;
    // Only an ASCII a..z first letter is capitalised, by subtracting 32 from its code.
    if (pierwsza_duza_litera && !n.isEmpty() && n[0] >= QLatin1Char('a') && n[0] <= QLatin1Char('z'))
        n[0] = QChar(n[0].unicode() - 32);
    return n;
}

std::int32_t Tlista_sub::ekop(int idx) const { return Poprawna(idx) ? list[idx - 1].ekop : 0; }

} // namespace zelvok
