// The writer's side of the stored wind rose, for test and sample projects.
#pragma once

#include <QString>

namespace zelvok::budowa {

// One field of the stored text, as Dekoduj_wartosc reads it back.
QString Koduj_wartosc(double wartosc, bool procent);

} // namespace zelvok::budowa
