// Substance numbers that a project refers to, checked against the library the run used.
#pragma once

#include "baza/Aktywnosc.h"

#include <QString>
#include <array>
#include <optional>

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

// The warning once a run on the files `sciezka1` and `sciezka2` has ended, against the library's
// `w_bibliotece` substances: from the numbers the run found (`najwyzsze`, when it got that far),
// otherwise from both projects opened once more (one that cannot be opened counts as unused; the
// run has reported why). Empty when the library holds every number, or `dalej` says not to open.
QString Ostrzezenie_po_przebiegu(const std::optional<std::array<int, 2>>& najwyzsze, int w_bibliotece,
                                 const QString& sciezka1, const QString& sciezka2, const ParametryPolaczenia& parametry,
                                 bool dalej);

} // namespace zelvok
