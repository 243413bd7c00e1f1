// Settings folders and files of the package, mapped to the freedesktop layout:
//   roaming application data  -> $ZELVOK_FOLDER_UZYTKOWNIKA, else $XDG_CONFIG_HOME, else ~/.config
//   all-users application data -> $ZELVOK_FOLDER_WSPOLNY, else /var/lib
//   temporary folder          -> $TMPDIR, else /tmp
#pragma once

#include "baza/Baza.h"

#include <QString>

namespace zelvok {

// The settings subfolder below the application-data folders, without a trailing separator.
QString Podfolder_ustawien();
void Ustaw_podfolder_ustawien(const QString& podfolder);

// The program's name as the settings files know it (the window and the command line share it).
QString Nazwa_programu();
void Ustaw_nazwe_programu(const QString& nazwa);
bool Program_pakietu();

QString Folder_programu();
QString Folder_ustawien();
QString Folder_wspolny(bool utworz);
QString Folder_tymczasowy();
QString Plik_ini_programu();
QString Plik_zelvok_ini();

void Kopiuj_ini(const QString& nazwa, bool wspolny);
void Kopiuj_plik_ustawien(const QString& nazwa);

// The start-up sequence of the shared framework, before any window exists.
void Start_programu(const QString& nazwa_programu);

// Library path: "zelvok.ini", section "BIBLIOTEKA", key "PLIK", else the file beside the program.
QString Odczytaj_plik_biblioteki();
bool Zapisz_plik_biblioteki(const QString& sciezka);

// User, password and server of the database connections, from the program's settings file
// (section "FIREBIRD", keys "UZYTKOWNIK", "HASLO", "SERWER"; the defaults are the package's) and
// the seconds a connection or another process's lock may keep a run waiting ("CZAS_OCZEKIWANIA",
// default 20).
ParametryPolaczenia Parametry_polaczenia();

QString Wersja_programu(bool trzy);
QString Komentarz_wersji();

} // namespace zelvok
