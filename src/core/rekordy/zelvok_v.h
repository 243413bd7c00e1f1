// The package's records of a project: seasons, calculation periods and the plant record.
#pragma once

#include "narzedzia/Tablica1.h"
#include "rekordy/siatka_v.h"

#include <QString>
#include <array>
#include <cstdint>

namespace zelvok {

constexpr int kMaksOkresow = 80;

// Display names of the wind-rose seasons; the first three also name TPodstSezony.
QString NazwySezonow(int sezon);

struct Tokres1 {
    std::uint8_t sezon = 0;
    double ulamek = 0;
    QString nazwa; // at most 100 characters
};
using TOkresy = Tablica1<Tokres1, kMaksOkresow>;

inline double Godziny_okresu(const Tokres1& okres) { return okres.ulamek * 8760; }

class TZaklad {
  public:
    TZaklad() { Clear(); }
    void Clear();

    int ile_okresow = 1;
    TOkresy okresy;
    Tsiatka siatka;
};

} // namespace zelvok
