/*
 * Builds a run's settings from the settings files: the library path from zelvok.ini and the
 * connection parameters from the program's file, collecting each reading's message in that order
 * while every other field keeps its default.
 */
#include "ustawienia/UstawieniaPorownania.h"

#include "ustawienia/Konfiguracja.h"

namespace zelvok {

UstawieniaPorownania UstawieniaPorownania::Z_plikow_ustawien(std::vector<Wiadomosc>* wiadomosci) {
    UstawieniaPorownania u;
    std::optional<Wiadomosc> blad1, blad2;
    u.plik_biblioteki = Odczytaj_plik_biblioteki(&blad1);
    u.parametry = Parametry_polaczenia(&blad2);
    if (wiadomosci)
        for (const auto& b : {blad1, blad2})
            if (b) wiadomosci->push_back(*b);
    return u;
}

} // namespace zelvok
