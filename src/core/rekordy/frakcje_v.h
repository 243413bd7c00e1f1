// Dust fraction composition of an emitter.
#pragma once

#include "narzedzia/Tablica1.h"
#include "rekordy/zelvok_v.h"

#include <cstdint>

namespace zelvok {

constexpr int kMaksFrakcji = 20;

struct TSkladFrakcyjny {
    std::uint8_t tryb = 0; // 0: row 1 of udzial serves every period; 1: shares per period
    int ile_frakcji = 0;
    double gestosc = 0;
    Tablica1<double, kMaksFrakcji> zakres_d, zakres_g, predk_opad;
    Tablica1<Tablica1<double, kMaksFrakcji>, kMaksOkresow> udzial; // [period][fraction]
    bool obliczac_predk_opad = false;
    int nr_wzorca = 0;

    void Reset_skladu(std::uint8_t t);
    // Share of a fraction in a period; indexes outside the record give 0.
    double Udzial(int okres, int frakcja) const;
};

} // namespace zelvok
