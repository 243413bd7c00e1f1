/*
 * Copies an emitter's position and its line or area geometry into a comparable value, and builds
 * the key that emitter symbols are paired by.
 */
#include "rekordy/geometria_emitora.h"

#include "rekordy/emitor_v.h"

namespace zelvok {

GeometriaEmitora GeometriaEmitora::Z_emitora(const TEmitor& e) {
    GeometriaEmitora g;
    g.x = e.Xe;
    g.y = e.Ye;
    g.model = e.model_teor;
    // Point sources keep the geometry fields at 0, so comparing two of them looks only at the
    // point and the model.
    if (e.model_teor == Liniowy || e.model_teor == Powierzchniowy) {
        g.ksztalt = e.model_teor == Liniowy ? e.PowLin.ksztalt_lin : e.PowLin.ksztalt_pow;
        g.pocz_x = e.PowLin.pocz_X;
        g.pocz_y = e.PowLin.pocz_Y;
        g.kon_x = e.PowLin.kon_X;
        g.kon_y = e.PowLin.kon_y;
        g.srednica = e.PowLin.srednica;
    }
    return g;
}

QString Klucz_symbolu(const QString& symbol) {
    int n = symbol.size();
    while (n > 0 && symbol.at(n - 1) == QLatin1Char(' ')) --n;
    return symbol.left(n);
}

} // namespace zelvok
