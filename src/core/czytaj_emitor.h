// Reads one emitter of a project: its EMITORY row, its substances and emissions, its dust fractions.
#pragma once

#include <QString>

namespace zelvok {

class Zapytanie;
class TEmitor;
class TZaklad;
class Pole;

// Number of periods whose gas parameters an emitter row holds: 1..24.
int Ogranicz_okresy(int ile_okresow);

void Czytaj_emitor(const QString& symbol, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad);
void Czytaj_dane_emitora(int id, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad);
void Czytaj_emisje(int id, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad);
void Czytaj_frakcje(int id, Zapytanie& q, TEmitor& emitor);

// Column rules shared by the readers of emitter data.
namespace kolumny {
int Na_int(double v); // nearest integer, halves to even; NaN and overflow give 0 or the limit
int Niski_bajt(long long v);
} // namespace kolumny

} // namespace zelvok
