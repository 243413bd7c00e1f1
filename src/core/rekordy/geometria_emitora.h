// Where an emitter lies, as its record stores it, and the key its symbol is paired by.
#pragma once

#include <QString>

namespace zelvok {

class TEmitor;

// Where one emitter of one project lies: its point, and for line and area sources the geometry its
// record holds (vertices of polygons and broken lines are not read by this program).
struct GeometriaEmitora {
    double x = 0, y = 0;
    int model = 0;   // the stored model (0 point, 1 line, 2 area; others kept as they are)
    int ksztalt = 0; // an area source's shape (0 circle, 1 polygon, 2 rectangle), a line's (0 straight, 1 broken)
    double pocz_x = 0, pocz_y = 0, kon_x = 0, kon_y = 0;
    double srednica = 0;
    bool operator==(const GeometriaEmitora&) const = default;
    static GeometriaEmitora Z_emitora(const TEmitor& e);
};

// Symbols pair as the server compares them: trailing blanks do not count.
QString Klucz_symbolu(const QString& symbol);

} // namespace zelvok
