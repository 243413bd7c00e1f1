// How the comparison run talks to the front that drives it (the command line, the comparison
// process for the window, the benchmark): the run and every section it calls report only through
// this interface. What a front reacts to comes as a typed event; texts are only shown.
#pragma once

#include "mapa/DaneMapy.h"
#include "narzedzia/Komunikat.h"

#include <QString>

namespace zelvok {

// The sections of a comparison, in the order the run compares them; Przebieg holds what the run
// itself says (its end).
enum class Sekcja { Okresy, Emitory, Siatka, Tlo, Roza, Przebieg };

// What a status text is about.
enum class RodzajStatusu {
    Etap,   // a stage of the run begins (a section, the library's substances); empty: the run is between stages
    Emitor, // the emitter section reads one emitter
    Uwaga,  // a notice worth keeping (a file read through a copy, the substances found)
};

class IRaport {
  public:
    virtual ~IRaport() = default;
    // The status line.
    virtual void Status(const QString& tekst, RodzajStatusu rodzaj) = 0;
    virtual void Podsumowanie(const QString& tekst) = 0; // the summary label
    virtual void Wiersz(const QString& opis, const QString& w1, const QString& w2) = 0;
    virtual void Postep(int pozycja) = 0;
    // A modal message box (flags and result as in Komunikat.h).
    virtual int Komunikat(const QString& tytul, const QString& tekst, int flagi) = 0;
    // The database file dialog for another library file; false when there is none to offer.
    virtual bool Wybierz_plik_biblioteki(QString& sciezka) = 0;
    virtual void Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) = 0;
    virtual bool Przerwac() const = 0;
    // The run begins a section; the rows that follow belong to it.
    virtual void Poczatek_sekcji(Sekcja) {}
    // The library is connected (the file the run uses, a retry dialog's choice included).
    virtual void Biblioteka_polaczona(const QString& plik) { (void)plik; }
    // The library's substances are read.
    virtual void Substancje_wczytane(int ile) { (void)ile; }
    // How far both projects' emitter tables are read, in percent (0-99), while the emitter section
    // reads them before its loop; the loop's own progress is Postep().
    virtual void Postep_odczytu(int procent) { (void)procent; }
    // Both projects' emitter counts, once the emitter section has counted them.
    virtual void Liczba_emitorow(int projekt1, int projekt2) {
        (void)projekt1;
        (void)projekt2;
    }
    // A row of one emitter, named by its symbol in project 1 (or in project 2 for an emitter that
    // only project 2 has).
    virtual void Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) {
        (void)symbol;
        Wiersz(opis, w1, w2);
    }
    // For a run asked for its map: every emitter of both projects with how it compared, once the
    // emitter section has compared them all; then both grids, once the grid section has read them.
    virtual void Emitory_mapy(const std::vector<ElementMapy>& emitory) { (void)emitory; }
    virtual void Siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2) {
        (void)siatka1;
        (void)siatka2;
    }
};

// How a run ended. The run itself returns one of the first four (its database errors are thrown as
// BladBazy); Blad is the end of a run that such an error ended, as the reports and the protocol say.
enum class StanKonca {
    Ukonczony,   // every section was compared
    Zatrzymany,  // stopped on a difference that ends the run (periods, emitter counts, no emitters)
    Przerwany,   // the user pressed "Przerwij"
    Niewykonany, // the comparison could not be done (missing file, failed connection)
    Blad,        // an error ended it
};

} // namespace zelvok
