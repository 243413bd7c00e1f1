// Reads the library's SUBSTANCJE table into the substance list.
#pragma once

namespace zelvok {

class Baza;
class Tlista_sub;

// Replaces the whole list. Database errors (no table, a required column missing) are thrown.
void Odczytaj_substancje(Baza& baza, Tlista_sub& lista);

} // namespace zelvok
