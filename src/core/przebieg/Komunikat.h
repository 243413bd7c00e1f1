// Message boxes of the program, shown by whichever front is running.
#pragma once

#include <QString>
#include <functional>

namespace zelvok {

// Flags and results of message boxes, as the package numbers them.
enum FlagiKomunikatu { MB_OK = 0, MB_YESNO_PYTANIE = 36, MB_OK_WYKRZYKNIK = 48 };
enum PrzyciskKomunikatu { ID_OK = 1, ID_TAK = 6, ID_NIE = 7 };

using ObslugaKomunikatow = std::function<int(const QString& tytul, const QString& tekst, int flagi)>;

// Shows a modal message box; returns the number of the button pressed.
int Komunikat(const QString& tytul, const QString& tekst, int flagi);
// Installs the front's message box; without one, messages go to standard error and Yes/No
// questions are answered No.
void Ustaw_obsluge_komunikatow(ObslugaKomunikatow obsluga);

} // namespace zelvok
