// The map as SVG, for the command line's --mapa and the HTML report: every emitter one element
// <g class="emitor STATUS"> with a <title> holding its symbol.
#pragma once

#include "mapa/DaneMapy.h"

#include <QByteArray>
#include <QString>

namespace zelvok {

// An <svg> element (no XML declaration), with the notes on what the map could not place below the
// drawing.
QString Mapa_svg_element(const DaneMapy& d);
// A whole SVG file, UTF-8.
QByteArray Mapa_svg(const DaneMapy& d);

} // namespace zelvok
