// What the map of a pair shows: every emitter of both projects with where it lies and how the
// comparison found it, and both projects' computational grids. Made from the records the run reads
// anyway; the map never reads a project itself.
#pragma once

#include "rekordy/geometria_emitora.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelvok {

class Tsiatka;

// How the comparison found an emitter. The keys are the SVG classes and the protocol's words.
enum class StanEmitora : std::uint8_t { Zgodny, Rozny, Tylko1, Tylko2, Powtorzony };
inline constexpr StanEmitora kStanyEmitora[] = {StanEmitora::Rozny, StanEmitora::Tylko1, StanEmitora::Tylko2,
                                                StanEmitora::Powtorzony, StanEmitora::Zgodny};
QString Klucz_stanu_emitora(StanEmitora s); // "zgodny", "rozny", "tylko1", "tylko2", "powtorzony"
std::optional<StanEmitora> Stan_emitora_z_klucza(const QString& klucz);
QString Opis_stanu_emitora(StanEmitora s); // the legend's text

// One thing on the map: an emitter paired by symbol (both positions), or one emitter that only one
// project has, or one of many under a repeated symbol. No geometry on either side: the run did not
// read where it lies.
struct ElementMapy {
    QString symbol;
    StanEmitora stan = StanEmitora::Zgodny;
    std::optional<GeometriaEmitora> g1, g2;
    bool operator==(const ElementMapy&) const = default;
};

// A project's grid as its ZAKLAD row and PUNKTY rows define it.
struct SiatkaMapy {
    int rodzaj = 1;
    double X0 = 0, Y0 = 0, Xk = 0, Yk = 0, Dx = 0, Dy = 0, kat = 0;
    int ile_punktow = 0, ile_dod_pktow = 0; // the counts the ZAKLAD row declares
    std::vector<QPointF> punkty, dodatkowe; // the points stored in the project
    bool operator==(const SiatkaMapy&) const = default;
    // With the points whose numbers have a row (by number; shorter or empty: every point).
    static SiatkaMapy Z_siatki(const Tsiatka& g, const std::vector<bool>& odczytane_punkty = {},
                               const std::vector<bool>& odczytane_dodatkowe = {});
};

struct DaneMapy {
    std::vector<ElementMapy> emitory;
    std::optional<SiatkaMapy> siatka1, siatka2; // none: the run did not read the grids
    bool operator==(const DaneMapy&) const = default;
};

// One emitter of one project, in the order its table returned it; no geometry when it was not read.
struct EmitorDoMapy {
    QString symbol;
    std::optional<GeometriaEmitora> g;
};

// The map's elements from both projects' emitters and what the comparison found for the symbols it
// compared one to one (key: the symbol without trailing blanks; true: no difference). A symbol
// that one project lacks gives "tylko1"/"tylko2"; a symbol more than one emitter of either
// project carries gives one "powtorzony" element per emitter; one emitter in each gives one
// element with both positions.
std::vector<ElementMapy> Zloz_emitory_mapy(const std::vector<EmitorDoMapy>& projekt1,
                                           const std::vector<EmitorDoMapy>& projekt2,
                                           const QHash<QString, bool>& zgodne);

} // namespace zelvok
