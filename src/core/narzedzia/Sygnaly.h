// The termination signals SIGINT, SIGTERM and SIGHUP, handled by the program itself.
//
// A handler only records the signal and wakes whoever watches Deskryptor_sygnalow(); the program
// stops its work at its next check point. (A program that reads projects also keeps the database
// client from reacting to them on its own: Przejmij_sygnaly_silnika() in baza/Silnik.h.)
#pragma once

#include <QString>

namespace zelvok {

// Installs the handlers. Signals ignored when the program started
// (nohup, a background job) stay ignored.
void Przejmij_sygnaly();

// Puts the handlers back after a library has put its own in place; nothing when the program has
// not taken the signals over (the tests, the tools).
void Odnow_przejecie_sygnalow();

// The first termination signal received since start-up or the last Zapomnij_sygnal() (0: none).
int Otrzymany_sygnal();
void Zapomnij_sygnal();

// Readable when a signal has arrived (one byte per signal; Odbierz_sygnal() empties it and
// returns the number of the last one, 0 when there was none). -1 before Przejmij_sygnaly().
int Deskryptor_sygnalow();
int Odbierz_sygnal();

// "SIGINT", "SIGTERM", "SIGHUP".
QString Nazwa_sygnalu(int numer);

// A line from standard input that a termination signal interrupts (false then, and at its end).
bool Czytaj_linie_przerywalnie(QByteArray& linia);

} // namespace zelvok
