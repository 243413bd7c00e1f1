// What every section of the comparison gets from the run: its report, its row routines, both
// projects' connections and queries, and the shared records that the sections fill and read.
//
// A section is a free function `Testuj_…(KontekstSekcji&)` in a file of its own in this folder;
// the run (przebieg/porownanie.cpp) calls the sections in order and decides from their results
// whether it goes on.
#pragma once

#include "raport/Wiersze.h"
#include "zdarzenia/IRaport.h"

#include <QString>

namespace zelvok {

class Baza;
class Zapytanie;
class TZaklad;
class Tlista_sub;

// The part of a project's ZAKLAD row that the period, background and wind rose sections use.
struct NaglowekProjektu {
    int ile_okresow = 0;
    int nr_rozy = 0;
    QString roza_nazwa;
    QString opcje = QStringLiteral("        ");
};

struct KontekstSekcji {
    IRaport& raport;
    const Porownywarka& wiersze; // adds the run's difference rows
    // The connections of project 1 and project 2, their queries, and the symbol count of project 2.
    Baza& Baza1;
    Baza& Baza2;
    Zapytanie& IBQuery1;
    Zapytanie& IBQuery2;
    Zapytanie& qSymbole;
    TZaklad& zaklad;                           // periods written by the period section, read by the emitters
    const Tlista_sub& substancje;              // the library's substances, read before the sections run
    bool odczyt_strumieniowy;                  // emitters read table by table (else five statements per emitter)
    bool nowe_emitory;                         // also name the emitters that only project 2 has
    bool mapa = false;                         // report the map's data (IRaport::Emitory_mapy, Siatki_mapy)
    NaglowekProjektu naglowek1{}, naglowek2{}; // written by the period section
};

} // namespace zelvok
