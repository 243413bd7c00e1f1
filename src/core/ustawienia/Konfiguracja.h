// Settings folders and files of the package, mapped to the freedesktop layout:
//   roaming application data  -> $ZELVOK_FOLDER_UZYTKOWNIKA, else $XDG_CONFIG_HOME, else ~/.config
//   all-users application data -> $ZELVOK_FOLDER_WSPOLNY, else /var/lib
//   temporary folder          -> $TMPDIR, else /tmp
#pragma once

#include "narzedzia/Komunikat.h"
#include "ustawienia/ParametryPolaczenia.h"

#include <QString>
#include <optional>
#include <vector>

namespace zelvok {

// The program's name as the settings files know it (the window and the command line share it).
QString Nazwa_programu();
void Ustaw_nazwe_programu(const QString& nazwa);
bool Program_pakietu();

QString Folder_programu();
QString Folder_ustawien();
// With utworz, a missing folder is created; when that fails, *blad (if given) receives the message
// for the user, and the path is returned all the same.
QString Folder_wspolny(bool utworz, std::optional<Wiadomosc>* blad = nullptr);
QString Folder_tymczasowy();
QString Plik_ini_programu();
QString Plik_zelvok_ini();

// Copies of the package's default settings files on first use; a planted object at the target's
// name is left alone and the message for the user is returned.
std::optional<Wiadomosc> Kopiuj_ini(const QString& nazwa, bool wspolny);
std::optional<Wiadomosc> Kopiuj_plik_ustawien(const QString& nazwa);

// The start-up sequence of the shared framework, before any window exists.
// Returns the messages its copies of settings files left for the user.
std::vector<Wiadomosc> Start_programu(const QString& nazwa_programu);

// Library path: "zelvok.ini", section "BIBLIOTEKA", key "PLIK", else the file beside the program.
// *blad (when given) receives what the settings file's reading or writing must tell the user.
QString Odczytaj_plik_biblioteki(std::optional<Wiadomosc>* blad = nullptr);
bool Zapisz_plik_biblioteki(const QString& sciezka, std::optional<Wiadomosc>* blad = nullptr);

// User, password and server of the database connections, from the program's settings file
// (section "FIREBIRD", keys "UZYTKOWNIK", "HASLO", "SERWER"; the defaults are the package's) and
// the seconds a connection or another process's lock may keep a run waiting ("CZAS_OCZEKIWANIA",
// default 20).
ParametryPolaczenia Parametry_polaczenia(std::optional<Wiadomosc>* blad = nullptr);

QString Wersja_programu(bool trzy);
QString Komentarz_wersji();

} // namespace zelvok
