// The computational grid: its reader and the grid section.
#pragma once

#include "sekcje/Sekcja.h"

#include <vector>

namespace zelvok {

class Zapytanie;
class Tsiatka;

// Which point numbers the reading found rows for (the grid record cannot tell a point never stored
// from one at (0, 0)).
struct OdczytanePunkty {
    std::vector<bool> punkty, dodatkowe; // indexed by point number
};

void Odczytaj_siatke(Zapytanie& q, Tsiatka& g, OdczytanePunkty* odczytane = nullptr);
void Odczytaj_punkty(Zapytanie& q, Tsiatka& g, OdczytanePunkty* odczytane = nullptr);

// Compares both projects' grids; false when "Przerwij" stopped it.
bool Testuj_siatke(KontekstSekcji& k);

} // namespace zelvok
