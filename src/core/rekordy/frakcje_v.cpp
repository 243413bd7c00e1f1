/*
 * Resets a dust composition to two default fractions and reads fraction shares by period and
 * fraction. In mode 0 one row of shares stands for every period.
 */
#include "rekordy/frakcje_v.h"

namespace zelvok {

void TSkladFrakcyjny::Reset_skladu(std::uint8_t t) {
    // A nonzero fraction count is kept. Only an empty one becomes 2, the two defaults set below: 0
    // to 2.5 with the whole share, and 2.5 to 10 with none.
    if (ile_frakcji == 0) ile_frakcji = 2;
    gestosc = 2300.0;
    tryb = t;
    zakres_d.Wypelnij(0);
    zakres_g.Wypelnij(0);
    predk_opad.Wypelnij(0);
    for (auto& wiersz : udzial.e) wiersz.Wypelnij(0);
    zakres_d[1] = 0;
    zakres_g[1] = 2.5;
    udzial[1][1] = 100;
    zakres_d[2] = 2.5;
    zakres_g[2] = 10;
    udzial[1][2] = 0;
    obliczac_predk_opad = true;
    nr_wzorca = 0;
}

double TSkladFrakcyjny::Udzial(int okres, int frakcja) const {
    const int o = tryb == 0 ? 1 : okres;
    // Fraction indexes are checked against zakres_d, which has the same size as each row of
    // udzial.
    if (!udzial.W_zakresie(o) || !zakres_d.W_zakresie(frakcja)) return 0;
    return udzial[o][frakcja];
}

} // namespace zelvok
