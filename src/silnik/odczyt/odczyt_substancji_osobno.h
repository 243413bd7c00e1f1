// Reads the library's SUBSTANCJE table into the substance list.
#pragma once

namespace zelvok {

class Baza;
class Tlista_sub;
class PostepOdczytu;

// Replaces the whole list. Database errors (no table, a required column missing) are thrown.
// With `postep` (a reading in a worker thread) it counts its rows and, asked to stop, returns
// false at its next row batch with the list partly filled.
bool Odczytaj_substancje(Baza& baza, Tlista_sub& lista, PostepOdczytu* postep = nullptr);

} // namespace zelvok
