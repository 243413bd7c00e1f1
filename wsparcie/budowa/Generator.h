// Synthetic project pairs of any size, deterministic for a seed: project 2 is project 1 with a
// share of its emitters changed, removed or repeated.
#pragma once

#include "mapa/DaneMapy.h"

#include <QString>

namespace zelvok::budowa {

struct ParametryGeneratora {
    int emitory = 100;
    int substancje = 10; // per emitter
    int okresy = 12;
    int frakcje = 4;
    int punkty = 200;     // grid points
    int biblioteka = 300; // substances in the library
    unsigned ziarno = 1;
    double zmiany = 0.02;     // share of project 2's emitters that differ from project 1
    bool osobliwosci = false; // blank symbols, trailing blanks, older optional columns in project 2
};

struct PlikiPary {
    QString projekt1, projekt2, biblioteka;
};

PlikiPary Generuj_pare(const QString& folder, const ParametryGeneratora& p);

// A map like that of a generated pair, without the databases (for timing its drawing): emitters
// over 10 km, 2 % of them different, a few only in one project or repeated, point, line and area
// sources, a regular grid in each project.
DaneMapy Mapa_probna(int emitory, unsigned ziarno = 1);

} // namespace zelvok::budowa
