// The map of a pair drawn on a Plotno: what can be placed and where (Uloz_mape), and the drawing
// for a given view (Rysuj_mape) — grids, emitters by status in colour and shape, labels where they
// fit, axes with coordinates, a scale bar and the legend.
#pragma once

#include "mapa/DaneMapy.h"
#include "mapa/Plotno.h"

#include <QRectF>
#include <QStringList>
#include <array>
#include <limits>
#include <vector>

namespace zelvok {

// Which part of the plant a view shows and where: world coordinates (x east, y north, metres) to
// pixels.
struct Widok {
    QRectF obszar;    // the drawing's area on the surface, in pixels
    double skala = 1; // pixels per metre
    QPointF srodek;   // the world point at the area's centre

    QPointF Na_ekran(QPointF w) const {
        return {obszar.center().x() + (w.x() - srodek.x()) * skala, obszar.center().y() - (w.y() - srodek.y()) * skala};
    }
    QPointF Na_swiat(QPointF p) const {
        return {srodek.x() + (p.x() - obszar.center().x()) / skala, srodek.y() - (p.y() - obszar.center().y()) / skala};
    }
    QRectF Widoczny_swiat() const; // the world rectangle the area shows
    // The whole of `zasieg` in `obszar`, with a margin that keeps markers whole; a legend of
    // `legenda` pixels is kept clear of the data: beside it on the right when that leaves most of
    // the width, otherwise above the data when that leaves half of the height.
    static Widok Dopasowany(const QRectF& zasieg, const QRectF& obszar, QSizeF legenda = {});
};

// Why one side of an element is not drawn.
enum class Pominiecie : std::uint8_t { Brak, Nie_liczby, Zero_daleko, Daleko, Nieodczytane };

struct UkladMapy {
    QRectF zasieg; // the world rectangle of everything drawn
    // Per element, for project 1 and project 2.
    std::vector<std::array<Pominiecie, 2>> pominiete;
    std::vector<int> kolejnosc;             // the elements in drawing order (the ones that matter most last)
    std::array<int, 5> liczby{};            // elements per status (StanEmitora order)
    QStringList uwagi;                      // what the map cannot place, said in words
    std::array<bool, 2> siatka_pominieta{}; // a regular grid not drawn (said in uwagi)
    // Emitters drawn at one point (several on one stack): each such group, the emitters that matter
    // most first, and per element the number of its group (-1: alone at its point).
    std::vector<std::vector<int>> stosy;
    std::vector<int> stos;

    // Coordinates beyond this (metres) mean nothing on a map.
    static constexpr double kZakres = 1e12;
    static bool W_zakresie(QPointF p); // a number within ±kZakres
    // Whether a point of the plant is drawn: within the range, not (0, 0) far from the plant, not
    // far from the emitters (the one rule of the layout and of the drawing).
    bool Na_mapie(QPointF p) const;
    bool zero_daleko = false;                                 // (0, 0) lies far from the plant
    QPointF srodek_emitorow;                                  // the median of the emitters' points
    double granica = std::numeric_limits<double>::infinity(); // the farthest a point lies from it
};

UkladMapy Uloz_mape(const DaneMapy& d);

struct OpcjeRysunku {
    bool etykiety = true;                // symbols where they do not overlap
    bool legenda = true;                 // the legend in the area's upper right corner
    std::optional<QPointF> legenda_obok; // or here (its upper left corner), outside the area
    std::vector<int> wyroznione;         // elements ringed (the list's selection)
};

// How wide the legend of a map is, in pixels; its size with its margin.
double Szerokosc_legendy(const DaneMapy& d, const UkladMapy& u);
QSizeF Miejsce_legendy(const DaneMapy& d, const UkladMapy& u);

void Rysuj_mape(const DaneMapy& d, const UkladMapy& u, const Widok& w, Plotno& p, const OpcjeRysunku& o = {});

// The map as a page for the reports: the drawing in a frame kSzerokoscStrony wide and the notes on
// what it could not place under it. Returns the page's height.
inline constexpr double kSzerokoscStrony = 1100;
double Rysuj_strone_mapy(const DaneMapy& d, Plotno& p);

// The element drawn nearest to a pixel, within `promien` pixels; -1 for none.
int Element_w_punkcie(const DaneMapy& d, const UkladMapy& u, const Widok& w, QPointF px, double promien = 8);

// Every element drawn where the element nearest to a pixel is (all of a stack), or none.
std::vector<int> Elementy_w_punkcie(const DaneMapy& d, const UkladMapy& u, const Widok& w, QPointF px,
                                    double promien = 8);

// The point an element is drawn at (project 2's when it has both); false when neither is drawn.
bool Punkt_elementu(const DaneMapy& d, const UkladMapy& u, int i, QPointF* swiat);

} // namespace zelvok
