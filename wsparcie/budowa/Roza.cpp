/*
 * Encodes one stored wind-rose field as uppercase hexadecimal text.
 */
#include "Roza.h"

#include "rekordy/roza.h"

#include <cmath>
#include <cstdint>

namespace zelvok::budowa {

QString Koduj_wartosc(double wartosc, bool procent) {
    const double n = procent ? std::nearbyint(wartosc * kStalaRozy) : std::nearbyint(wartosc + kStalaRozy);
    // Negative rounded values wrap through 32 bits, so -1 is written FFFFFFFF.
    return QString::number(static_cast<std::uint32_t>(static_cast<std::int32_t>(n)), 16).toUpper();
}

} // namespace zelvok::budowa
