// The plant header and the calculation periods: readers and the period section.
#pragma once

#include "rekordy/zelvok_v.h"
#include "sekcje/Sekcja.h"

#include <optional>

namespace zelvok {

class Zapytanie;

// *blad as with Czy_jest_pole.
NaglowekProjektu Odczytaj_naglowek(Zapytanie& q, std::optional<Wiadomosc>* blad = nullptr);
bool Odczytaj_okresy(Zapytanie& q, TOkresy& tabela, int ile_okresow);

// Reads both headers into the context and compares the periods; false when the run must stop
// (differing numbers of periods, or "Przerwij"). Writes the periods into the shared plant record.
bool Testuj_okresy(KontekstSekcji& k);

} // namespace zelvok
