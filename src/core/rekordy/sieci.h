// Geometry of line and area sources.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

namespace zelvok {

enum Tksztaltpow { pOkragly = 0, pWielokat = 1, pProstokat = 2 };
enum Tksztaltlin { prosty = 0, lamany = 1 };

class TdanePowLin {
  public:
    // The defaults of a cleared record are the member initialisers.
    void Clear() { *this = TdanePowLin(); }

    // Vertex and substitute point counts; coordinates are never read by this program, so only the
    // counts are kept (negative counts read as 0).
    int ile_wierzch() const { return ile_wierzch_; }
    void Ustaw_ile_wierzch(int n) { ile_wierzch_ = std::max(n, 0); }
    int ile_zast() const { return ile_zast_; }
    void Ustaw_ile_zast(int n) { ile_zast_ = std::max(n, 0); }

    int ksztalt_pow = pWielokat;
    int ksztalt_lin = prosty;
    double srednica = 0, kat_nachyl_prost = 0;
    double pocz_X = 0, pocz_Y = 0, kon_X = 0, kon_y = 0; // kon_y (sic, lower case): the package's spelling, kept
    double mindist = 10.0;
    bool rozne_wysok = false;
    double mixH = 500.0;
    bool sa_pasy_drogi = false;
    double odl_miedzy_pasami = 0;

  private:
    int ile_wierzch_ = 0;
    int ile_zast_ = 0;
};

} // namespace zelvok
