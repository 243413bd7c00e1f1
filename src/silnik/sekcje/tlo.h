// The per-substance background and options: their reader and the background section.
#pragma once

#include "sekcje/Sekcja.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zelvok {

class Zapytanie;

struct TUprOpcjeZan {
    bool obliczane = false;
    double tlo = 0;
    std::int16_t ile_stez_zal = 0;
    std::array<double, 7> stez_zal{}; // 1..6
    std::int16_t koma_max = 0, koma_sr = 0;
};
using TListaTla = std::vector<TUprOpcjeZan>;

void Odczytaj_opcje_zan(Zapytanie& q, TListaTla& lista, int ile_substancji);

void Testuj_tlo(KontekstSekcji& k);

} // namespace zelvok
