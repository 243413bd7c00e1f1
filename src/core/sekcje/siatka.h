// The computational grid: its reader and the grid section.
#pragma once

#include "sekcje/Sekcja.h"

namespace zelvok {

class Zapytanie;
class Tsiatka;

void Odczytaj_siatke(Zapytanie& q, Tsiatka& g);
void Odczytaj_punkty(Zapytanie& q, Tsiatka& g);

// Compares both projects' grids; false when "Przerwij" stopped it.
bool Testuj_siatke(KontekstSekcji& k);

} // namespace zelvok
