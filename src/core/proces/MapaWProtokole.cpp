/*
 * Turns the map's emitters and its two grids into "mapa_…" messages through a send function given
 * by the caller, and rebuilds a DaneMapy from those messages one at a time. Numbers go out with 17
 * significant digits or as "nan", "inf" and "-inf", so Czytaj_liczbe reads back the same double.
 * Each grid goes as one "mapa_siatka" message followed by its points in batches. The reader
 * refuses points whose grid has not arrived yet, so that order is required. An emitter's geometry
 * travels as one space-separated field, empty when absent.
 */
#include "proces/MapaWProtokole.h"

#include <cmath>
#include <limits>

namespace zelvok::proces {

namespace {

// Points per "mapa_punkty" message: 4500 points become three messages of 2000, 2000 and 500.
constexpr int kPunktowWWiadomosci = 2000;

// Every double exactly, "nan" and "inf" included.
QString Liczba(double v) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // 17 significant digits let any finite double read back unchanged, e.g. 0.1 goes out as
    // 0.10000000000000001.
    return QString::number(v, 'g', 17);
}

bool Czytaj_liczbe(const QString& s, double* v) {
    if (s == QLatin1String("nan")) {
        *v = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (s == QLatin1String("inf") || s == QLatin1String("-inf")) {
        *v = s.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
        return true;
    }
    bool ok = false;
    *v = s.toDouble(&ok);
    return ok && std::isfinite(*v);
}

bool Czytaj_calkowita(const QString& s, int* v) {
    bool ok = false;
    *v = s.toInt(&ok);
    return ok;
}

// A geometry as one field: "model ksztalt x y pocz_x pocz_y kon_x kon_y srednica"; empty for none.
QString Pole_geometrii(const std::optional<GeometriaEmitora>& g) {
    // An absent geometry is the empty field, which Czytaj_geometrie reads back as reset().
    if (!g) return {};
    return QStringList{QString::number(g->model), QString::number(g->ksztalt), Liczba(g->x),     Liczba(g->y),
                       Liczba(g->pocz_x),         Liczba(g->pocz_y),           Liczba(g->kon_x), Liczba(g->kon_y),
                       Liczba(g->srednica)}
        .join(QLatin1Char(' '));
}

bool Czytaj_geometrie(const QString& pole, std::optional<GeometriaEmitora>* wynik) {
    if (pole.isEmpty()) {
        wynik->reset();
        return true;
    }
    const QStringList c = pole.split(QLatin1Char(' '));
    // Exactly nine parts, two integers and then seven doubles, in the order Pole_geometrii writes
    // them; a doubled or missing space fails.
    if (c.size() != 9) return false;
    GeometriaEmitora g;
    if (!Czytaj_calkowita(c[0], &g.model) || !Czytaj_calkowita(c[1], &g.ksztalt)) return false;
    double* liczby[] = {&g.x, &g.y, &g.pocz_x, &g.pocz_y, &g.kon_x, &g.kon_y, &g.srednica};
    for (int i = 0; i < 7; ++i)
        if (!Czytaj_liczbe(c[i + 2], liczby[i])) return false;
    *wynik = g;
    return true;
}

void Wyslij_punkty(int projekt, const QString& rodzaj, const std::vector<QPointF>& punkty,
                   const WyslijWiadomosc& wyslij) {
    // An empty vector sends no message, and the reader's list for that kind then stays empty.
    for (std::size_t od = 0; od < punkty.size(); od += kPunktowWWiadomosci) {
        QStringList pary;
        // The bound clamps the last batch to the points that remain.
        for (std::size_t i = od; i < std::min(punkty.size(), od + kPunktowWWiadomosci); ++i)
            pary << Liczba(punkty[i].x()) + QLatin1Char(' ') + Liczba(punkty[i].y());
        wyslij(QStringLiteral("mapa_punkty"), {QString::number(projekt), rodzaj, pary.join(QLatin1Char(';'))});
    }
}

} // namespace

void Wyslij_emitory_mapy(const std::vector<ElementMapy>& emitory, const WyslijWiadomosc& wyslij) {
    for (const ElementMapy& e : emitory)
        wyslij(QStringLiteral("mapa_emitor"),
               {e.symbol, Klucz_stanu_emitora(e.stan), Pole_geometrii(e.g1), Pole_geometrii(e.g2)});
}

void Wyslij_siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2, const WyslijWiadomosc& wyslij) {
    int nr = 1;
    // Grids are numbered 1 and 2, the numbers the reader maps to siatka1 and siatka2.
    for (const SiatkaMapy* s : {&siatka1, &siatka2}) {
        wyslij(QStringLiteral("mapa_siatka"),
               {QString::number(nr), QString::number(s->rodzaj), Liczba(s->X0), Liczba(s->Y0), Liczba(s->Xk),
                Liczba(s->Yk), Liczba(s->Dx), Liczba(s->Dy), Liczba(s->kat), QString::number(s->ile_punktow),
                QString::number(s->ile_dod_pktow)});
        // Points go after their grid's message because the reader rejects points for a grid it has
        // not got.
        Wyslij_punkty(nr, QStringLiteral("siatka"), s->punkty, wyslij);
        Wyslij_punkty(nr, QStringLiteral("dodatkowe"), s->dodatkowe, wyslij);
        ++nr;
    }
}

bool Wiadomosc_mapy(const QString& rodzaj) { return rodzaj.startsWith(QLatin1String("mapa_")); }

bool Czytaj_wiadomosc_mapy(const QString& rodzaj, const QStringList& p, DaneMapy& mapa, QString* blad) {
    const auto zle = [&](const char* co) {
        *blad = QStringLiteral("niepoprawne dane mapy (%1)").arg(QLatin1String(co));
        return false;
    };
    // Indexes p without bounds checks, relying on the field counts Odczytaj enforces for these
    // kinds: 4, 11 and 3.
    if (rodzaj == QLatin1String("mapa_emitor")) {
        ElementMapy e;
        e.symbol = p[0];
        const std::optional<StanEmitora> stan = Stan_emitora_z_klucza(p[1]);
        // The emitter is added only when its state and both geometries parsed.
        if (!stan || !Czytaj_geometrie(p[2], &e.g1) || !Czytaj_geometrie(p[3], &e.g2)) return zle("emitor");
        e.stan = *stan;
        mapa.emitory.push_back(std::move(e));
        return true;
    }
    int nr = 0;
    // For the grid and point kinds, field 0 is the project number, 1 or 2.
    if (!Czytaj_calkowita(p[0], &nr) || (nr != 1 && nr != 2)) return zle("numer projektu");
    std::optional<SiatkaMapy>& siatka = nr == 1 ? mapa.siatka1 : mapa.siatka2;
    if (rodzaj == QLatin1String("mapa_siatka")) {
        SiatkaMapy s;
        double* liczby[] = {&s.X0, &s.Y0, &s.Xk, &s.Yk, &s.Dx, &s.Dy, &s.kat};
        if (!Czytaj_calkowita(p[1], &s.rodzaj) || !Czytaj_calkowita(p[9], &s.ile_punktow) ||
            !Czytaj_calkowita(p[10], &s.ile_dod_pktow))
            return zle("siatka");
        for (int i = 0; i < 7; ++i)
            if (!Czytaj_liczbe(p[i + 2], liczby[i])) return zle("siatka");
        // A repeated "mapa_siatka" replaces the whole grid, including points already received for
        // it.
        siatka = std::move(s);
        return true;
    }
    // mapa_punkty: after its grid.
    if (!siatka) return zle("punkty przed siatką");
    std::vector<QPointF>* punkty = nullptr;
    if (p[1] == QLatin1String("siatka"))
        punkty = &siatka->punkty;
    else if (p[1] == QLatin1String("dodatkowe"))
        punkty = &siatka->dodatkowe;
    else
        return zle("rodzaj punktów");
    // SkipEmptyParts makes an empty field add nothing; "1 2;3 4" adds (1,2) and (3,4). Points read
    // before a bad pair stay in the vector.
    for (const QString& para : p[2].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The split is at the first space and the rest is y, so "1 2 3" fails because "2 3" is not
        // a number.
        const qsizetype spacja = para.indexOf(QLatin1Char(' '));
        double x = 0, y = 0;
        if (spacja < 0 || !Czytaj_liczbe(para.left(spacja), &x) || !Czytaj_liczbe(para.mid(spacja + 1), &y))
            return zle("punkt");
        punkty->emplace_back(x, y);
    }
    return true;
}

} // namespace zelvok::proces
