// Substance numbers that a project refers to, checked against the library the run used.
#pragma once

#include "baza/Aktywnosc.h"

#include <QString>

namespace zelvok {

class Baza;
struct ParametryPolaczenia;

// The highest substance number a project uses in its emissions and in its per-substance options;
// 0 when it uses none. Tables missing from an older project count as unused. Throws BladBazy
// when the project cannot be opened.
int Najwyzszy_numer_substancji(Baza& projekt);
int Najwyzszy_numer_substancji(const QString& sciezka, const ParametryPolaczenia& parametry,
                               RolaPliku rola = RolaPliku::Brak);

// The warning for projects whose highest numbers (0: unknown or none) exceed the library's count;
// empty when the library holds every number.
QString Ostrzezenie_o_substancjach(int najwyzszy1, int najwyzszy2, int w_bibliotece);

} // namespace zelvok
