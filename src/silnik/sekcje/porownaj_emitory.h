// Attribute-by-attribute comparison of two emitters that share a symbol.
#pragma once

#include "raport/Wiersze.h"

namespace zelvok {

class TEmitor;
class TZaklad;
class Tlista_sub;

QString NazwyModeli(int model);

// Fills lista with the differences of E1 (project 1) and E2 (project 2); true when they agree.
bool Porownaj_dane_emitorow(const TEmitor& E1, const TEmitor& E2, TListaRoznic& lista, const TZaklad& zaklad,
                            const Tlista_sub& substancje);

} // namespace zelvok
