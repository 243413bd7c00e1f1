// How a comparison run is configured.
#pragma once

#include "narzedzia/Komunikat.h"
#include "ustawienia/ParametryPolaczenia.h"

#include <QString>
#include <vector>

namespace zelvok {

// How a run is configured; given to the run once.
struct UstawieniaPorownania {
    QString plik_biblioteki; // the substance and wind rose library
    ParametryPolaczenia parametry;
    // After a failed library connection: ask for another file (the window), or give up (command line).
    bool ponawiaj_biblioteke = true;
    // A library file chosen after a failed connection is stored in the settings once it has connected
    // (zelvok.ini); off where another program stores it (the window's comparison process).
    bool zapisuj_biblioteke = true;
    // Said after a failed library connection: how this program is told another library file.
    QString wskazowka_biblioteki;
    // Emitters read with one pass per table (the default), or with the reference reader that runs
    // five statements per emitter. Both give the same rows.
    bool odczyt_strumieniowy = true;
    // After project 1's emitters, name those that only project 2 has ("Brak w projekcie nr 1
    // emitora o symbolu: ..."), in project 2's order.
    bool nowe_emitory = false;
    // Report where the emitters and grids lie, for the map (IRaport::Emitory_mapy, Siatki_mapy).
    bool mapa = false;
    // After a run that reached its end: find the highest substance number each project uses, on
    // the run's own connections (Porownanie::Najwyzsze_numery_substancji).
    bool numery_substancji = false;

    // The library path and the connection parameters from the program's settings files; what their
    // reading must tell the user is added to *wiadomosci.
    static UstawieniaPorownania Z_plikow_ustawien(std::vector<Wiadomosc>* wiadomosci = nullptr);
};

} // namespace zelvok
