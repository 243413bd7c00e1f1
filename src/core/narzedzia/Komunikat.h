// Flags and results of the program's message boxes, as the package numbers them. Messages reach
// the user through IRaport::Komunikat (the run) or through the front's own message box.
#pragma once

#include <QString>

namespace zelvok {

enum FlagiKomunikatu { MB_OK = 0, MB_YESNO_PYTANIE = 36, MB_OK_WYKRZYKNIK = 48 };
enum PrzyciskKomunikatu { ID_OK = 1, ID_TAK = 6, ID_NIE = 7 };

// A message that code without a front hands back to its caller, which shows it.
struct Wiadomosc {
    QString tytul, tekst;
    int flagi = MB_OK;
};

} // namespace zelvok
