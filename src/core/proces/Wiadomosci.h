// Every message of the protocol as a value of its own type. Each kind has one routine that writes
// it (Zakoduj) and one case of Odczytaj_od_procesu / Odczytaj_od_okna that reads it, beside the
// table of kinds in Protokol.cpp: both sides and the tests go through them, and no field is read by
// its position anywhere else.
#pragma once

#include "proces/Protokol.h"
#include "proces/RolaPliku.h"
#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace zelvok::proces::wiad {

// From the process.
struct Powitanie {
    int wersja = kWersjaProtokolu;
};
struct Status {
    QString tekst;
};
struct Podsumowanie {
    QString tekst;
};
struct Sekcja_ {
    Sekcja sekcja = Sekcja::Okresy;
};
struct Wiersz {
    QString opis, w1, w2;
};
struct WierszEmitora {
    QString symbol, opis, w1, w2;
};
struct Postep {
    int procent = 0; // 0 to 100
};
struct Komunikat {
    int flagi = 0;
    QString tytul, tekst;
};
struct WybierzBiblioteke {
    QString sciezka;
};
struct Historia {
    QString sciezka1, sciezka2;
};
struct Zyje {
    qint64 wywolania = 0; // engine calls that have returned
    unsigned pliki = 0;   // the files calls are waiting in (RolaPliku.h)
};
struct Awaria {
    RolaPliku rola = RolaPliku::Brak;
};
struct Naglowek {
    NaglowekRaportu naglowek;
};
struct Koniec {
    StanKonca stan = StanKonca::Blad;
    std::optional<Sekcja> sekcja_konca; // the section the run ended in
    QString podsumowanie;
    QString przyczyna;       // the run's own (as in the reports)
    QString plik_biblioteki; // the library in force after the action
    int substancje = -1;     // the library's substances; -1 when they were not read
    QString ostrzezenie;     // about substance numbers beyond the library
    QString plik;            // the file the action wrote (the wind rose export)
};
// The map's messages ("mapa_…"), whose fields MapaWProtokole reads and writes.
struct Mapa {
    QString rodzaj;
    QStringList pola;
};

// From the window.
struct Stop {};
struct Przycisk {
    int wartosc = 0; // PrzyciskKomunikatu
};
struct Plik {
    QString sciezka;
};
struct BrakPliku {};

} // namespace zelvok::proces::wiad

namespace zelvok::proces {

using WiadomoscProcesu =
    std::variant<wiad::Powitanie, wiad::Status, wiad::Podsumowanie, wiad::Sekcja_, wiad::Wiersz, wiad::WierszEmitora,
                 wiad::Postep, wiad::Komunikat, wiad::WybierzBiblioteke, wiad::Historia, wiad::Zyje, wiad::Awaria,
                 wiad::Naglowek, wiad::Koniec, wiad::Mapa>;
using WiadomoscOkna = std::variant<wiad::Stop, wiad::Przycisk, wiad::Plik, wiad::BrakPliku>;

// One message as a line, with its line feed.
QByteArray Zakoduj(const wiad::Powitanie& m);
QByteArray Zakoduj(const wiad::Status& m);
QByteArray Zakoduj(const wiad::Podsumowanie& m);
QByteArray Zakoduj(const wiad::Sekcja_& m);
QByteArray Zakoduj(const wiad::Wiersz& m);
QByteArray Zakoduj(const wiad::WierszEmitora& m);
QByteArray Zakoduj(const wiad::Postep& m);
QByteArray Zakoduj(const wiad::Komunikat& m);
QByteArray Zakoduj(const wiad::WybierzBiblioteke& m);
QByteArray Zakoduj(const wiad::Historia& m);
QByteArray Zakoduj(const wiad::Zyje& m);
QByteArray Zakoduj(const wiad::Awaria& m);
QByteArray Zakoduj(const wiad::Naglowek& m);
QByteArray Zakoduj(const wiad::Koniec& m);
QByteArray Zakoduj(const wiad::Mapa& m);
QByteArray Zakoduj(const wiad::Stop& m);
QByteArray Zakoduj(const wiad::Przycisk& m);
QByteArray Zakoduj(const wiad::Plik& m);
QByteArray Zakoduj(const wiad::BrakPliku& m);

// A line (without its line feed) that the process, or the window, wrote: its kind, its number of
// fields and every field's value are checked. Otherwise nothing, with the reason in *blad (Polish,
// for the protocol error's message).
std::optional<WiadomoscProcesu> Odczytaj_od_procesu(const QByteArray& linia, QString* blad);
std::optional<WiadomoscOkna> Odczytaj_od_okna(const QByteArray& linia, QString* blad);

} // namespace zelvok::proces
