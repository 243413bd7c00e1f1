#include "mapa/RysunekMapy.h"

#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"
#include "rekordy/emitor_v.h"
#include "rekordy/siatka_v.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelvok {

namespace {

constexpr Kolor kObrys = 0x222222;
constexpr Kolor kTlo = 0xffffff;
constexpr Kolor kRamka = 0xb0b0b0;
constexpr Kolor kTekst = 0x222222;
constexpr Kolor kSiatka[2] = {0x3d5a80, 0x8c510a};
constexpr std::size_t kNajwiecejKropek = 100000;  // grid points drawn at once
constexpr Kolor kWezly[2] = {0x9db0c6, 0xc9a27c}; // lighter than the outlines: the emitters stand out

// The same grid in both projects is drawn once.
bool Te_same_siatki(const DaneMapy& d) { return d.siatka1 && d.siatka2 && *d.siatka1 == *d.siatka2; }
constexpr double kCzcionka = 11;

// Drawing order: the emitters that matter most come last, on top.
int Waga(StanEmitora s) {
    switch (s) {
    case StanEmitora::Zgodny:
        return 0;
    case StanEmitora::Powtorzony:
        return 1;
    case StanEmitora::Tylko1:
        return 2;
    case StanEmitora::Tylko2:
        return 3;
    case StanEmitora::Rozny:
        return 4;
    }
    return 0;
}

Kolor Kolor_stanu(StanEmitora s) {
    switch (s) {
    case StanEmitora::Zgodny:
        return 0xa8a8a8;
    case StanEmitora::Rozny:
        return 0xd55e00;
    case StanEmitora::Tylko1:
        return 0x0072b2;
    case StanEmitora::Tylko2:
        return 0x009e73;
    case StanEmitora::Powtorzony:
        return 0xcc79a7;
    }
    return 0;
}

bool Skonczony(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }
bool Zero(QPointF p) { return p.x() == 0 && p.y() == 0; }

// The marker of a status: a shape of its own, so that the map reads without colour too.
void Znacznik(Plotno& p, QPointF c, StanEmitora s, bool pusty, bool kreski = false) {
    const Pioro obrys{pusty ? Kolor_stanu(s) : kObrys, pusty ? 1.4 : 0.8, kreski};
    const std::optional<Kolor> wypelnienie = pusty ? std::nullopt : std::optional<Kolor>(Kolor_stanu(s));
    const double x = c.x(), y = c.y();
    switch (s) {
    case StanEmitora::Zgodny: // small and without an outline: the differences stand out
        p.Okrag(c, 3, pusty ? obrys : Pioro{0, 0, false}, wypelnienie);
        break;
    case StanEmitora::Rozny:
        p.Lamana({{x, y - 6.5}, {x + 6.5, y}, {x, y + 6.5}, {x - 6.5, y}}, true, obrys, wypelnienie);
        break;
    case StanEmitora::Tylko1: // pointing down: gone in project 2
        p.Lamana({{x - 6, y - 5}, {x + 6, y - 5}, {x, y + 5}}, true, obrys, wypelnienie);
        break;
    case StanEmitora::Tylko2: // pointing up: new in project 2
        p.Lamana({{x - 6, y + 5}, {x + 6, y + 5}, {x, y - 5}}, true, obrys, wypelnienie);
        break;
    case StanEmitora::Powtorzony:
        p.Prostokat(QRectF(x - 4.5, y - 4.5, 9, 9), obrys, wypelnienie);
        break;
    }
}

constexpr double kPromienStosu = 10;

// Half the side of the square a marker of this status takes, its outline included.
double Polowa_znacznika(StanEmitora s) {
    switch (s) {
    case StanEmitora::Zgodny:
        return 4;
    case StanEmitora::Powtorzony:
        return 5.5;
    case StanEmitora::Rozny:
    case StanEmitora::Tylko1:
    case StanEmitora::Tylko2:
        return 7.5;
    }
    return 7.5;
}

// One emitter's share of a stack's marker: the k-th of n wedges of a disc, in its status's colour.
void Klin_stosu(Plotno& p, QPointF c, int k, int n, StanEmitora s) {
    const double od = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / n;
    const double kat = 2 * std::numbers::pi / n;
    std::vector<QPointF> punkty{c};
    const int krokow = std::max(2, 24 / n);
    for (int j = 0; j <= krokow; ++j) {
        const double a = od + kat * j / krokow;
        punkty.emplace_back(c.x() + kPromienStosu * std::cos(a), c.y() + kPromienStosu * std::sin(a));
    }
    p.Lamana(punkty, true, Pioro{kObrys, 0.8, false}, Kolor_stanu(s));
}

// The number of emitters a stack holds, in its middle.
void Liczba_stosu(Plotno& p, QPointF c, int n) {
    p.Okrag(c, 5.5, Pioro{kObrys, 0.6, false}, kTlo);
    p.Tekst(c + QPointF(0, 3.5), QString::number(n), 9, Wyrownanie::Srodek, kTekst, true);
}

// A straight line whose ends the record holds (two equal ends hold none).
bool Rysowana_linia(const GeometriaEmitora& g) {
    return g.model == Liniowy && g.ksztalt == prosty && (g.pocz_x != g.kon_x || g.pocz_y != g.kon_y);
}
bool Rysowane_kolo(const GeometriaEmitora& g) {
    return g.model == Powierzchniowy && g.ksztalt == pOkragly && std::isfinite(g.srednica) && g.srednica > 0;
}
// A line or area source whose outline the records do not hold: drawn at its point only.
bool Tylko_w_punkcie(const GeometriaEmitora& g) {
    return (g.model == Liniowy || g.model == Powierzchniowy) && !Rysowana_linia(g) && !Rysowane_kolo(g);
}

const std::optional<GeometriaEmitora>& Strona(const ElementMapy& e, int s) { return s == 0 ? e.g1 : e.g2; }

// A nice step (1, 2 or 5 times a power of ten) not below x.
double Ladny_krok(double x) {
    if (!(x > 0) || !std::isfinite(x)) return 1;
    const double rzad = std::pow(10.0, std::floor(std::log10(x)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * rzad >= x * (1 - 1e-9)) return m * rzad;
    return 10 * rzad;
}

// The ticks of an axis from `od` to `do_`: none where the step is lost in the coordinates' own
// precision (coordinates of 10^18 m and more) or would give more than the axis can show.
std::vector<double> Podzialka_osi(double od, double do_, double krok) {
    std::vector<double> wynik;
    if (!std::isfinite(od) || !std::isfinite(do_) || !(krok > 0) || !std::isfinite(krok)) return wynik;
    const double pierwszy = std::ceil(od / krok);
    const double ile = std::floor(do_ / krok) - pierwszy + 1;
    if (!(ile >= 1) || ile > 200) return wynik;
    if (krok < std::max(std::abs(od), std::abs(do_)) * 1e-12) return wynik;
    for (int i = 0; i < static_cast<int>(ile); ++i) wynik.push_back((pierwszy + i) * krok);
    return wynik;
}

QString Liczba_osi(double v, double krok) {
    const int miejsca = krok >= 1 ? 0 : std::min(12, static_cast<int>(std::ceil(-std::log10(krok) - 1e-9)));
    if (std::abs(v) < krok * 1e-6) v = 0;
    if (std::abs(v) >= 1e15) return Kropka_na_separator(QString::number(v, 'g', 6));
    return Kropka_na_separator(QString::number(v, 'f', miejsca));
}

QString Lista_symboli(const QStringList& s) {
    constexpr int kNajwyzej = 10;
    QString t = s.mid(0, kNajwyzej).join(QStringLiteral(", "));
    if (s.size() > kNajwyzej) { // after "nie narysowano": the genitive
        const int reszta = static_cast<int>(s.size()) - kNajwyzej;
        t += QStringLiteral(" i %1 ").arg(reszta) + (reszta == 1 ? QStringLiteral("innego") : QStringLiteral("innych"));
    }
    return t;
}

QString Nazwa_symbolu(const QString& s) { return s.trimmed().isEmpty() ? QStringLiteral("(bez symbolu)") : s; }

// The corners of a regular grid (kinds 0, 1 and 3) and the point of node (i, j).
struct SiatkaRegularna {
    const SiatkaMapy& s;
    double cos_k = 1, sin_k = 0;
    explicit SiatkaRegularna(const SiatkaMapy& siatka) : s(siatka) {
        if (s.rodzaj == sPodKatem && std::isfinite(s.kat)) {
            const double r = s.kat * std::numbers::pi / 180;
            cos_k = std::cos(r);
            sin_k = std::sin(r);
        }
    }
    // Rotated about (X0, Y0), counter-clockwise by the angle in degrees.
    QPointF Punkt(double dx, double dy) const {
        return {s.X0 + dx * cos_k - dy * sin_k, s.Y0 + dx * sin_k + dy * cos_k};
    }
    std::vector<QPointF> Naroza() const {
        const double w = s.Xk - s.X0, h = s.Yk - s.Y0;
        return {Punkt(0, 0), Punkt(w, 0), Punkt(w, h), Punkt(0, h)};
    }
    // Nodes per axis; 0 when the step cannot span the grid.
    static long long Wezly(double od, double doo, double krok) {
        if (!(krok > 0) || !std::isfinite(krok)) return 0;
        const double n = std::floor(std::abs(doo - od) / krok + 1e-9) + 1;
        return n > 1e7 ? 0 : static_cast<long long>(n);
    }
};

bool Regularna(int rodzaj) { return rodzaj == sPrzeplot || rodzaj == sProstokatna || rodzaj == sPodKatem; }

void Rozszerz(QRectF& r, bool& jest, QPointF p) {
    if (!jest) {
        r = QRectF(p, p);
        jest = true;
        return;
    }
    r.setLeft(std::min(r.left(), p.x()));
    r.setRight(std::max(r.right(), p.x()));
    r.setTop(std::min(r.top(), p.y()));
    r.setBottom(std::max(r.bottom(), p.y()));
}

} // namespace

QRectF Widok::Widoczny_swiat() const {
    const QPointF a = Na_swiat(obszar.topLeft()), b = Na_swiat(obszar.bottomRight());
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

Widok Widok::Dopasowany(const QRectF& zasieg, const QRectF& obszar, QSizeF legenda) {
    Widok w;
    w.obszar = obszar;
    // The legend beside the data when that leaves most of the width, otherwise above them (a
    // narrow area); the data never lie under it.
    const bool obok = obszar.width() - legenda.width() >= obszar.width() * 0.6;
    const double wolne_x = obok ? obszar.width() - legenda.width() : obszar.width();
    // Above them only when that leaves half of the height; otherwise the data take the whole area
    // and the legend goes to a corner free of them, if there is one.
    const bool nad = !obok && obszar.height() - legenda.height() >= obszar.height() * 0.5;
    const double wolne_y = nad ? obszar.height() - legenda.height() : obszar.height();
    const double szer = std::max(zasieg.width(), 1.0), wys = std::max(zasieg.height(), 1.0);
    // A margin of a few per cent and of the largest marker's size, so that no marker is cut.
    constexpr double kZnacznik = 2 * 14;
    w.skala = std::min(std::max(wolne_x * 0.92 - kZnacznik, wolne_x * 0.5) / szer,
                       std::max(wolne_y * 0.9 - kZnacznik, wolne_y * 0.5) / wys);
    if (!(w.skala > 0) || !std::isfinite(w.skala)) w.skala = 1;
    // The extent's centre in the middle of the free part.
    w.srodek =
        zasieg.center() + QPointF((obszar.width() - wolne_x) / 2 / w.skala, (obszar.height() - wolne_y) / 2 / w.skala);
    return w;
}

bool UkladMapy::W_zakresie(QPointF p) {
    return Skonczony(p) && std::abs(p.x()) <= kZakres && std::abs(p.y()) <= kZakres;
}

bool UkladMapy::Na_mapie(QPointF p) const {
    if (!W_zakresie(p) || (Zero(p) && zero_daleko)) return false;
    return std::hypot(p.x() - srodek_emitorow.x(), p.y() - srodek_emitorow.y()) <= granica;
}

namespace {

double Mediana(std::vector<double>& v) {
    const auto srodek = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), srodek, v.end());
    return *srodek;
}

// Where the emitters lie and how far from them a point still belongs to the plant: twenty times the
// distance within which half of them lie (at least 20 km). A point beyond is a typing error (a
// digit too many) that would shrink the whole plant to a dot.
void Srodek_i_granica(const DaneMapy& d, UkladMapy& u) {
    std::vector<QPointF> punkty;
    for (const ElementMapy& e : d.emitory)
        for (int s = 0; s < 2; ++s)
            if (const auto& g = Strona(e, s); g && UkladMapy::W_zakresie({g->x, g->y}) && !Zero({g->x, g->y}))
                punkty.emplace_back(g->x, g->y);
    if (punkty.size() < 5) return;
    std::vector<double> x, y;
    for (QPointF p : punkty) {
        x.push_back(p.x());
        y.push_back(p.y());
    }
    u.srodek_emitorow = QPointF(Mediana(x), Mediana(y));
    std::vector<double> odl;
    for (QPointF p : punkty) odl.push_back(std::hypot(p.x() - u.srodek_emitorow.x(), p.y() - u.srodek_emitorow.y()));
    u.granica = 20 * std::max(Mediana(odl), 1000.0);
}

// Whether (0, 0) lies far from the plant: from every point that can be placed and is not (0, 0).
bool Zero_daleko_od_zakladu(const DaneMapy& d, const UkladMapy& u) {
    QRectF zaklad;
    bool jest_zaklad = false;
    const auto dodaj_do_zakladu = [&](QPointF p) {
        if (u.Na_mapie(p) && !Zero(p)) Rozszerz(zaklad, jest_zaklad, p);
    };
    for (const ElementMapy& e : d.emitory)
        for (int s = 0; s < 2; ++s)
            if (const auto& g = Strona(e, s)) dodaj_do_zakladu({g->x, g->y});
    for (const std::optional<SiatkaMapy>* s : {&d.siatka1, &d.siatka2}) {
        if (!*s) continue;
        if (Regularna((*s)->rodzaj))
            for (QPointF p : SiatkaRegularna(**s).Naroza()) dodaj_do_zakladu(p);
        for (QPointF p : (*s)->punkty) dodaj_do_zakladu(p);
    }
    if (!jest_zaklad) return false;
    const double od_zera =
        std::hypot(std::max({zaklad.left(), -zaklad.right(), 0.0}), std::max({zaklad.top(), -zaklad.bottom(), 0.0}));
    const double przekatna = std::hypot(zaklad.width(), zaklad.height());
    return od_zera > 5 * std::max(przekatna, 1000.0);
}

// What the layout gathers while it places the emitters and the grids: the extent of what is drawn
// and the emitters left out, by reason.
struct ZbiorUkladu {
    QRectF zasieg;
    bool jest = false;
    QStringList nie_liczby, zera, daleko, nieodczytane;
    int tylko_punkt = 0; // line and area sources drawn only at their point
    void Dodaj(QPointF p) { Rozszerz(zasieg, jest, p); }
};

// One project's side of an emitter: left out (and why) or drawn, with its shape when it has one.
void Uloz_strone(const GeometriaEmitora& g, const QString& kto, Pominiecie& pom, const UkladMapy& u, ZbiorUkladu& z) {
    const QPointF p(g.x, g.y);
    if (!UkladMapy::W_zakresie(p)) {
        pom = Pominiecie::Nie_liczby;
        z.nie_liczby << kto;
        return;
    }
    if (Zero(p) && u.zero_daleko) {
        pom = Pominiecie::Zero_daleko;
        z.zera << kto;
        return;
    }
    if (!u.Na_mapie(p)) {
        pom = Pominiecie::Daleko;
        z.daleko << kto;
        return;
    }
    z.Dodaj(p);
    if (Rysowana_linia(g)) {
        const QPointF a(g.pocz_x, g.pocz_y), b(g.kon_x, g.kon_y);
        if (u.Na_mapie(a) && u.Na_mapie(b)) {
            z.Dodaj(a);
            z.Dodaj(b);
        } else {
            ++z.tylko_punkt;
        }
    } else if (Rysowane_kolo(g)) {
        const double r = g.srednica / 2;
        if (r <= u.granica) {
            z.Dodaj(p + QPointF(r, r));
            z.Dodaj(p - QPointF(r, r));
        } else {
            ++z.tylko_punkt;
        }
    } else if (Tylko_w_punkcie(g)) {
        ++z.tylko_punkt;
    }
}

void Uloz_emitory(const DaneMapy& d, UkladMapy& u, ZbiorUkladu& z) {
    for (std::size_t i = 0; i < d.emitory.size(); ++i) {
        const ElementMapy& e = d.emitory[i];
        ++u.liczby[static_cast<std::size_t>(e.stan)];
        if (!e.g1 && !e.g2) {
            u.pominiete[i] = {Pominiecie::Nieodczytane, Pominiecie::Nieodczytane};
            z.nieodczytane << Nazwa_symbolu(e.symbol);
            continue;
        }
        for (int s = 0; s < 2; ++s) {
            const auto& g = Strona(e, s);
            if (!g) continue;
            const QString kto = e.g1 && e.g2 ? Nazwa_symbolu(e.symbol) + QStringLiteral(" (projekt %1)").arg(s + 1)
                                             : Nazwa_symbolu(e.symbol);
            Uloz_strone(*g, kto, u.pominiete[i][static_cast<std::size_t>(s)], u, z);
        }
    }
}

// A grid given by its points: those that can be placed, and notes on the rest.
void Uloz_punkty_siatki(const SiatkaMapy& s, const QString& ktora, UkladMapy& u, ZbiorUkladu& z) {
    int narysowane = 0, pominiete = 0;
    for (QPointF p : s.punkty) {
        if (!u.Na_mapie(p)) {
            ++pominiete;
            continue;
        }
        z.Dodaj(p);
        ++narysowane;
    }
    if (narysowane == 0 && pominiete == 0) {
        if (s.rodzaj == sWzdluzDrogi || s.rodzaj == sPunktyPrzyDrodze)
            u.uwagi << ktora + QStringLiteral(": jej punkty wyznacza droga, a w projekcie nie są zapisane; "
                                              "nie narysowano jej.");
        else
            u.uwagi << ktora + QStringLiteral(": w projekcie nie ma zapisanych punktów tej siatki.");
    } else if (pominiete > 0) {
        u.uwagi << ktora + QStringLiteral(": pominięto ") +
                       Ile(pominiete, QStringLiteral("punkt, który nie jest liczbą albo leży"),
                           QStringLiteral("punkty, które nie są liczbami albo leżą"),
                           QStringLiteral("punktów, które nie są liczbami albo leżą")) +
                       QStringLiteral(" daleko od emitorów (także w (0, 0), daleko od pozostałych).");
    }
    if (s.ile_punktow > static_cast<int>(s.punkty.size()))
        u.uwagi << ktora + QStringLiteral(": zadeklarowano ") +
                       Ile(s.ile_punktow, QStringLiteral("punkt"), QStringLiteral("punkty"),
                           QStringLiteral("punktów")) +
                       QStringLiteral(", w projekcie zapisano %1.").arg(s.punkty.size());
    if (s.rodzaj < sPrzeplot || s.rodzaj > sNieregularna)
        u.uwagi << ktora + QStringLiteral(": rodzaj nieznany programowi; narysowano tylko zapisane punkty.");
}

// Project nr+1's grid: a regular one whole or not at all, another by its points; then its extra points.
void Uloz_siatke(const SiatkaMapy& s, int nr, UkladMapy& u, ZbiorUkladu& z) {
    const QString ktora =
        QStringLiteral("Siatka projektu %1 (%2)").arg(nr + 1).arg(NazwyRodzajowSiatki(s.rodzaj).trimmed());
    if (Regularna(s.rodzaj)) {
        const std::vector<QPointF> naroza = SiatkaRegularna(s).Naroza();
        const bool liczby = std::all_of(naroza.begin(), naroza.end(), UkladMapy::W_zakresie);
        if (!liczby) {
            u.uwagi << ktora + QStringLiteral(": jej współrzędne nie są liczbami albo są absurdalnie duże; "
                                              "nie narysowano jej.");
            u.siatka_pominieta[static_cast<std::size_t>(nr)] = true;
        } else if (!std::all_of(naroza.begin(), naroza.end(), [&](QPointF p) { return u.Na_mapie(p); })) {
            u.uwagi << ktora + QStringLiteral(": leży daleko od emitorów; nie narysowano jej.");
            u.siatka_pominieta[static_cast<std::size_t>(nr)] = true;
        } else {
            for (QPointF p : naroza) z.Dodaj(p);
        }
    } else {
        Uloz_punkty_siatki(s, ktora, u, z);
    }
    for (QPointF p : s.dodatkowe)
        if (u.Na_mapie(p)) z.Dodaj(p);
}

// The notes on the emitters left out, and the extent of what is drawn.
void Zakoncz_uklad(const DaneMapy& d, UkladMapy& u, ZbiorUkladu& z) {
    if (!d.siatka1 && !d.siatka2 && !d.emitory.empty())
        u.uwagi << QStringLiteral("Siatek obliczeniowych nie odczytano: porównanie nie doszło do nich.");
    if (!z.zera.isEmpty())
        u.uwagi << QStringLiteral("Nie narysowano emitorów o współrzędnych (0, 0), daleko od pozostałych "
                                  "(zapewne współrzędnych nie wpisano): ") +
                       Lista_symboli(z.zera) + QLatin1Char('.');
    if (!z.daleko.isEmpty())
        u.uwagi << QStringLiteral("Nie narysowano emitorów leżących daleko od pozostałych (ponad %1 km od środka "
                                  "zakładu; zapewne błąd we współrzędnych): ")
                           .arg(Kropka_na_separator(QString::number(u.granica / 1000, 'g', 3))) +
                       Lista_symboli(z.daleko) + QLatin1Char('.');
    if (!z.nie_liczby.isEmpty())
        u.uwagi << QStringLiteral("Nie narysowano emitorów, których współrzędne nie są liczbami albo są absurdalnie "
                                  "duże: ") +
                       Lista_symboli(z.nie_liczby) + QLatin1Char('.');
    if (!z.nieodczytane.isEmpty())
        u.uwagi << QStringLiteral("Położenia emitorów nie odczytano (projekty czytano po jednym emitorze): ") +
                       Lista_symboli(z.nieodczytane) + QLatin1Char('.');
    if (z.tylko_punkt > 0)
        u.uwagi << Ile(z.tylko_punkt, QStringLiteral("źródło liniowe lub powierzchniowe"),
                       QStringLiteral("źródła liniowe lub powierzchniowe"),
                       QStringLiteral("źródeł liniowych lub powierzchniowych")) +
                       QStringLiteral(" (wielokąty, prostokąty, linie łamane, kształty bez wymiarów) narysowano tylko "
                                      "w punkcie (X, Y): wierzchołków program nie odczytuje.");
    if (!z.jest) z.zasieg = QRectF(-50, -50, 100, 100);
    if (z.zasieg.width() < 1 && z.zasieg.height() < 1) z.zasieg.adjust(-50, -50, 50, 50);
    u.zasieg = z.zasieg;
}

// The drawing order (the elements that matter most last) and the stacks: emitters at one point get
// one marker for all of them.
void Kolejnosc_i_stosy(const DaneMapy& d, UkladMapy& u) {
    const std::size_t n = d.emitory.size();
    u.kolejnosc.resize(n);
    for (std::size_t i = 0; i < n; ++i) u.kolejnosc[i] = static_cast<int>(i);
    std::stable_sort(u.kolejnosc.begin(), u.kolejnosc.end(), [&](int a, int b) {
        return Waga(d.emitory[static_cast<std::size_t>(a)].stan) < Waga(d.emitory[static_cast<std::size_t>(b)].stan);
    });
    u.stos.assign(n, -1);
    QHash<std::pair<double, double>, std::vector<int>> w_punkcie;
    for (auto it = u.kolejnosc.rbegin(); it != u.kolejnosc.rend(); ++it) {
        QPointF q;
        if (Punkt_elementu(d, u, *it, &q)) w_punkcie[{q.x(), q.y()}].push_back(*it);
    }
    for (auto it = w_punkcie.cbegin(); it != w_punkcie.cend(); ++it) {
        if (it.value().size() >= 2) u.stosy.push_back(it.value());
    }
    // In the order of their first element, whatever the hash's order.
    std::sort(u.stosy.begin(), u.stosy.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    for (std::size_t k = 0; k < u.stosy.size(); ++k)
        for (int i : u.stosy[k]) u.stos[static_cast<std::size_t>(i)] = static_cast<int>(k);
}

} // namespace

UkladMapy Uloz_mape(const DaneMapy& d) {
    UkladMapy u;
    u.pominiete.assign(d.emitory.size(), {Pominiecie::Brak, Pominiecie::Brak});
    Srodek_i_granica(d, u);
    u.zero_daleko = Zero_daleko_od_zakladu(d, u);
    ZbiorUkladu z;
    Uloz_emitory(d, u, z);
    for (int nr = 0; nr < 2; ++nr)
        if (const std::optional<SiatkaMapy>& s = nr == 0 ? d.siatka1 : d.siatka2) Uloz_siatke(*s, nr, u, z);
    Zakoncz_uklad(d, u, z);
    Kolejnosc_i_stosy(d, u);
    return u;
}

bool Punkt_elementu(const DaneMapy& d, const UkladMapy& u, int i, QPointF* swiat) {
    if (i < 0 || static_cast<std::size_t>(i) >= d.emitory.size()) return false;
    const ElementMapy& e = d.emitory[static_cast<std::size_t>(i)];
    for (int s : {1, 0}) {
        const auto& g = Strona(e, s);
        if (g && u.pominiete[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] == Pominiecie::Brak) {
            *swiat = QPointF(g->x, g->y);
            return true;
        }
    }
    return false;
}

int Element_w_punkcie(const DaneMapy& d, const UkladMapy& u, const Widok& w, QPointF px, double promien) {
    int najblizszy = -1;
    double najmniej = promien * promien;
    // The last drawn lies on top: it wins a tie. A moved emitter answers at both its places.
    for (int i : u.kolejnosc) {
        const ElementMapy& e = d.emitory[static_cast<std::size_t>(i)];
        for (int s = 0; s < 2; ++s) {
            const auto& g = Strona(e, s);
            if (!g || u.pominiete[static_cast<std::size_t>(i)][static_cast<std::size_t>(s)] != Pominiecie::Brak)
                continue;
            const QPointF o = w.Na_ekran({g->x, g->y}) - px;
            const double r2 = o.x() * o.x() + o.y() * o.y();
            if (r2 <= najmniej) {
                najmniej = r2;
                najblizszy = i;
            }
        }
    }
    return najblizszy;
}

std::vector<int> Elementy_w_punkcie(const DaneMapy& d, const UkladMapy& u, const Widok& w, QPointF px, double promien) {
    const int i = Element_w_punkcie(d, u, w, px, promien);
    if (i < 0) return {};
    const int k = static_cast<std::size_t>(i) < u.stos.size() ? u.stos[static_cast<std::size_t>(i)] : -1;
    if (k < 0) return {i};
    return u.stosy[static_cast<std::size_t>(k)];
}

namespace {

// The part of segment a-b inside r (Liang-Barsky); false when none. Keeps the coordinates a surface
// gets near the area, however far the view is zoomed in.
bool Przytnij_odcinek(QPointF& a, QPointF& b, const QRectF& r) {
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF a0 = a;
    a = a0 + QPointF(dx, dy) * t0;
    b = a0 + QPointF(dx, dy) * t1;
    return true;
}

// Adds to `punkty` the place of every point drawn in the area that stands for a point of its own:
// the points of a grid given by its points and the additional points. A regular grid's nodes are
// not among them: they only show its step (drawn when they stand 12 pixels apart or more, so any
// label would lie on some of them).
void Rysuj_siatke(const SiatkaMapy& s, int nr, const UkladMapy& u, const Widok& w, Plotno& p,
                  std::vector<QRectF>& punkty) {
    const Kolor kolor = kSiatka[nr];
    const Pioro pioro{kolor, 1.3, nr == 1};
    const QRectF widoczny = w.Widoczny_swiat();
    const auto widac = [&](QPointF q) { return u.Na_mapie(q) && widoczny.adjusted(-1, -1, 1, 1).contains(q); };
    std::vector<QPointF> kropki;
    const bool regularna = Regularna(s.rodzaj);
    if (regularna) {
        const SiatkaRegularna r(s);
        if (!u.siatka_pominieta[static_cast<std::size_t>(nr)]) {
            std::vector<QPointF> naroza;
            bool daleko = false;
            const QRectF blisko = w.obszar.adjusted(-10000, -10000, 10000, 10000);
            for (QPointF q : r.Naroza()) {
                naroza.push_back(w.Na_ekran(q));
                daleko = daleko || !blisko.contains(naroza.back());
            }
            if (!daleko) {
                p.Lamana(naroza, true, pioro, std::nullopt);
            } else { // zoomed in far: only the sides' parts in view
                const QRectF widoczne = w.obszar.adjusted(-10, -10, 10, 10);
                for (std::size_t i = 0; i < naroza.size(); ++i) {
                    QPointF a = naroza[i], b = naroza[(i + 1) % naroza.size()];
                    if (Przytnij_odcinek(a, b, widoczne)) p.Linia(a, b, pioro);
                }
            }
            const long long nx = SiatkaRegularna::Wezly(s.X0, s.Xk, s.Dx),
                            ny = SiatkaRegularna::Wezly(s.Y0, s.Yk, s.Dy);
            // Nodes only where they stand apart; a dense grid shows as its outline.
            if (nx > 0 && ny > 0 && nx * ny <= 40000 && s.Dx * w.skala >= 12 && s.Dy * w.skala >= 12) {
                const double kx = s.Xk >= s.X0 ? s.Dx : -s.Dx, ky = s.Yk >= s.Y0 ? s.Dy : -s.Dy;
                const double szer = std::abs(s.Xk - s.X0);
                for (long long j = 0; j < ny; ++j) {
                    // Kind 0: every second row shifted by half a step.
                    const double przesun = s.rodzaj == sPrzeplot && j % 2 == 1 ? s.Dx / 2 : 0;
                    for (long long i = 0; i < nx; ++i) {
                        const double dx = static_cast<double>(i) * s.Dx + przesun;
                        if (dx > szer + 1e-9) continue;
                        const QPointF q = r.Punkt(kx >= 0 ? dx : -dx, static_cast<double>(j) * ky);
                        if (widac(q)) kropki.push_back(w.Na_ekran(q));
                    }
                }
            }
        }
    } else {
        for (QPointF q : s.punkty)
            if (widac(q)) kropki.push_back(w.Na_ekran(q));
    }
    if (kropki.size() > kNajwiecejKropek) { // a picture of where they lie, not each of them
        std::vector<QPointF> co_ktora;
        const std::size_t krok = (kropki.size() + kNajwiecejKropek - 1) / kNajwiecejKropek;
        for (std::size_t i = 0; i < kropki.size(); i += krok) co_ktora.push_back(kropki[i]);
        kropki = std::move(co_ktora);
    }
    const double r = nr == 0 ? 1.6 : 2.4;
    if (!kropki.empty()) p.Kropki(kropki, r, kWezly[nr], nr == 1);
    const auto zajmij = [&](QPointF c, double polowa) {
        const QRectF z(c.x() - polowa, c.y() - polowa, 2 * polowa, 2 * polowa);
        if (w.obszar.intersects(z)) punkty.push_back(z);
    };
    if (!regularna)
        for (QPointF c : kropki) zajmij(c, r + 0.5);
    for (QPointF q : s.dodatkowe)
        if (widac(q)) {
            const QPointF e = w.Na_ekran(q);
            p.Prostokat(QRectF(e.x() - 3, e.y() - 3, 6, 6), Pioro{kolor, 1, false},
                        nr == 0 ? std::optional<Kolor>(kolor) : std::nullopt);
            zajmij(e, 3.5);
        }
}

// The outline a line or circular area source has on the map, for one project's geometry.
void Rysuj_ksztalt(const GeometriaEmitora& g, const UkladMapy& u, const Widok& w, Plotno& p, Kolor kolor, bool kreski) {
    const QRectF widoczne = w.obszar.adjusted(-10, -10, 10, 10);
    if (Rysowana_linia(g)) {
        const QPointF a(g.pocz_x, g.pocz_y), b(g.kon_x, g.kon_y);
        if (!u.Na_mapie(a) || !u.Na_mapie(b)) return;
        QPointF ea = w.Na_ekran(a), eb = w.Na_ekran(b);
        if (Przytnij_odcinek(ea, eb, widoczne)) p.Linia(ea, eb, Pioro{kolor, 2.5, kreski});
    } else if (Rysowane_kolo(g) && g.srednica / 2 <= u.granica) {
        // Drawn only where its outline crosses the view: not when out of sight, nor when the view
        // lies wholly inside it.
        const QPointF c = w.Na_ekran({g.x, g.y});
        const double r = g.srednica / 2 * w.skala;
        const double dx = std::max({widoczne.left() - c.x(), 0.0, c.x() - widoczne.right()});
        const double dy = std::max({widoczne.top() - c.y(), 0.0, c.y() - widoczne.bottom()});
        const double najblizej = std::hypot(dx, dy);
        const double najdalej =
            std::hypot(std::max(std::abs(c.x() - widoczne.left()), std::abs(c.x() - widoczne.right())),
                       std::max(std::abs(c.y() - widoczne.top()), std::abs(c.y() - widoczne.bottom())));
        if (najblizej <= r && najdalej >= r) p.Okrag(c, r, Pioro{kolor, 1.5, kreski}, std::nullopt);
    }
}

void Rysuj_osie(const Widok& w, Plotno& p) {
    const QRectF o = w.obszar;
    const QRectF s = w.Widoczny_swiat();
    const Pioro kreska{0x555555, 1, false};
    // X: labels at least their width apart.
    double krok = Ladny_krok(s.width() / 8);
    for (int proba = 0; proba < 6; ++proba) {
        const double szer = Szerokosc_tekstu(
            Liczba_osi(std::max(std::abs(s.left()), std::abs(s.right())), krok) + QLatin1Char('-'), kCzcionka);
        if (krok * w.skala >= szer + 12) break;
        krok = Ladny_krok(krok * 1.5);
    }
    for (double x : Podzialka_osi(s.left(), s.right(), krok)) {
        const double px = w.Na_ekran({x, 0}).x();
        p.Linia({px, o.bottom()}, {px, o.bottom() + 5}, kreska);
        p.Tekst({px, o.bottom() + 17}, Liczba_osi(x, krok), kCzcionka, Wyrownanie::Srodek, kTekst);
    }
    double krok_y = Ladny_krok(s.height() / 8);
    for (int proba = 0; proba < 100 && krok_y * w.skala < 22; ++proba) krok_y = Ladny_krok(krok_y * 1.5);
    for (double y : Podzialka_osi(s.top(), s.bottom(), krok_y)) {
        const double py = w.Na_ekran({0, y}).y();
        p.Linia({o.left() - 5, py}, {o.left(), py}, kreska);
        p.Tekst({o.left() - 7, py + 4}, Liczba_osi(y, krok_y), kCzcionka, Wyrownanie::DoPrawej, kTekst);
    }
    p.Tekst({o.right(), o.bottom() + 31}, QStringLiteral("X [m]"), kCzcionka, Wyrownanie::DoPrawej, kTekst);
    p.Tekst({o.left() - 7, o.top() - 6}, QStringLiteral("Y [m]"), kCzcionka, Wyrownanie::DoPrawej, kTekst);
}

// Returns the place it takes.
QRectF Rysuj_podzialke(const Widok& w, Plotno& p) {
    double metry = Ladny_krok(w.obszar.width() / 6 / w.skala);
    while (metry * w.skala > w.obszar.width() / 3 && metry > 1e-6) metry /= 2;
    const double dl = metry * w.skala;
    const QPointF a(w.obszar.left() + 14, w.obszar.bottom() - 14), b = a + QPointF(dl, 0);
    const QRectF miejsce(a.x() - 6, a.y() - 20, dl + 12, 27);
    p.Prostokat(miejsce, Pioro{kTlo, 0, false}, kTlo);
    const Pioro pioro{kTekst, 2, false};
    p.Linia(a, b, pioro);
    p.Linia(a, a - QPointF(0, 5), pioro);
    p.Linia(b, b - QPointF(0, 5), pioro);
    const QString tekst = metry >= 1000
                              ? Kropka_na_separator(QString::number(metry / 1000, 'g', 6)) + QStringLiteral(" km")
                              : Kropka_na_separator(QString::number(metry, 'g', 6)) + QStringLiteral(" m");
    p.Tekst({(a.x() + b.x()) / 2, a.y() - 7}, tekst, kCzcionka, Wyrownanie::Srodek, kTekst);
    return miejsce;
}

struct PozycjaLegendy {
    int rodzaj; // 0 status, 1 grid 1, 2 grid 2, 3 additional points, 4 moved, 5 a stack
    StanEmitora stan;
    QString tekst;
};

std::vector<PozycjaLegendy> Pozycje_legendy(const DaneMapy& d, const UkladMapy& u, bool przesuniete) {
    using Pozycja = PozycjaLegendy;
    std::vector<Pozycja> pozycje;
    for (StanEmitora s : kStanyEmitora) {
        const int ile = u.liczby[static_cast<std::size_t>(s)];
        if (ile > 0) pozycje.push_back({0, s, Opis_stanu_emitora(s) + QStringLiteral(" (%1)").arg(ile)});
    }
    if (przesuniete) pozycje.push_back({4, StanEmitora::Rozny, QStringLiteral("położenie w projekcie 1")});
    if (!u.stosy.empty())
        pozycje.push_back({5, StanEmitora::Zgodny, QStringLiteral("kilka emitorów w jednym punkcie")});
    if (Te_same_siatki(d)) {
        pozycje.push_back({1, StanEmitora::Zgodny, QStringLiteral("siatka obu projektów")});
    } else {
        if (d.siatka1) pozycje.push_back({1, StanEmitora::Zgodny, QStringLiteral("siatka projektu 1")});
        if (d.siatka2) pozycje.push_back({2, StanEmitora::Zgodny, QStringLiteral("siatka projektu 2")});
    }
    if ((d.siatka1 && !d.siatka1->dodatkowe.empty()) || (d.siatka2 && !d.siatka2->dodatkowe.empty()))
        pozycje.push_back({3, StanEmitora::Zgodny, QStringLiteral("punkty dodatkowe")});
    return pozycje;
}

double Szerokosc_pozycji(const std::vector<PozycjaLegendy>& pozycje) {
    double szer = 0;
    for (const PozycjaLegendy& q : pozycje) szer = std::max(szer, Szerokosc_tekstu(q.tekst, kCzcionka));
    return szer + 44;
}

// At `miejsce` (its upper left corner), or in the area's upper right corner.
void Rysuj_legende(const DaneMapy& d, const UkladMapy& u, const Widok& w, Plotno& p, bool przesuniete,
                   std::optional<QPointF> miejsce) {
    using Pozycja = PozycjaLegendy;
    const std::vector<Pozycja> pozycje = Pozycje_legendy(d, u, przesuniete);
    if (pozycje.empty()) return;
    const double szer = Szerokosc_pozycji(pozycje);
    const double wys = 18.0 * static_cast<double>(pozycje.size()) + 10;
    const QRectF ramka(miejsce ? *miejsce : QPointF(w.obszar.right() - szer - 8, w.obszar.top() + 8),
                       QSizeF(szer, wys));
    p.Prostokat(ramka, Pioro{kRamka, 1, false}, kTlo);
    double y = ramka.top() + 14;
    for (const Pozycja& q : pozycje) {
        const QPointF c(ramka.left() + 16, y - 4);
        switch (q.rodzaj) {
        case 0:
            Znacznik(p, c, q.stan, false);
            break;
        case 1:
        case 2:
            p.Linia(c - QPointF(10, 0), c + QPointF(10, 0), Pioro{kSiatka[q.rodzaj - 1], 1.3, q.rodzaj == 2});
            break;
        case 3:
            p.Prostokat(QRectF(c.x() - 3, c.y() - 3, 6, 6), Pioro{kSiatka[0], 1, false}, kSiatka[0]);
            break;
        case 4:
            Znacznik(p, c, q.stan, true, true);
            break;
        case 5:
            Klin_stosu(p, c, 0, 2, StanEmitora::Rozny);
            Klin_stosu(p, c, 1, 2, StanEmitora::Zgodny);
            Liczba_stosu(p, c, 2);
            break;
        }
        p.Tekst({ramka.left() + 34, y}, q.tekst, kCzcionka, Wyrownanie::DoLewej, kTekst);
        y += 18;
    }
}

// Labels where they overlap no other label, the emitters that matter most first.
class Etykiety {
  public:
    bool Wolne(const QRectF& r) const {
        for (qint64 k : Komorki(r)) {
            const auto it = zajete_.constFind(k);
            if (it == zajete_.constEnd()) continue;
            for (const QRectF& z : *it)
                if (z.intersects(r)) return false;
        }
        return true;
    }
    void Zajmij(const QRectF& r) {
        for (qint64 k : Komorki(r)) zajete_[k].push_back(r);
    }

  private:
    static constexpr double kKomorka = 48;
    static std::vector<qint64> Komorki(const QRectF& r) {
        std::vector<qint64> k;
        const qint64 x0 = static_cast<qint64>(std::floor(r.left() / kKomorka)),
                     x1 = static_cast<qint64>(std::floor(r.right() / kKomorka));
        const qint64 y0 = static_cast<qint64>(std::floor(r.top() / kKomorka)),
                     y1 = static_cast<qint64>(std::floor(r.bottom() / kKomorka));
        for (qint64 x = x0; x <= x1; ++x)
            for (qint64 y = y0; y <= y1; ++y) k.push_back(x * 1000003 + y);
        return k;
    }
    QHash<qint64, std::vector<QRectF>> zajete_;
};

// One drawing of the map: what is drawn where, and the places that labels and the legend keep clear of.
class RysowanieMapy {
  public:
    RysowanieMapy(const DaneMapy& d, const UkladMapy& u, const Widok& w, Plotno& p, const OpcjeRysunku& o)
        : d_(d), u_(u), w_(w), p_(p), o_(o), widoczne_(w.obszar.adjusted(-30, -30, 30, 30)) {}

    void Siatki() {
        if (d_.siatka1) Rysuj_siatke(*d_.siatka1, 0, u_, w_, p_, zajete_);
        if (d_.siatka2 && !Te_same_siatki(d_)) Rysuj_siatke(*d_.siatka2, 1, u_, w_, p_, zajete_);
    }
    void Emitory() {
        for (int nr : u_.kolejnosc) Emitor(nr);
        for (const std::vector<int>& g : u_.stosy) {
            QPointF q;
            if (Punkt_elementu(d_, u_, g.front(), &q) && widoczne_.contains(w_.Na_ekran(q)))
                Liczba_stosu(p_, w_.Na_ekran(q), static_cast<int>(g.size()));
        }
    }
    void Pierscienie();
    std::optional<QRectF> Miejsce_legendy_w_rogu() const;
    void Etykiety_emitorow(const QRectF& podzialka, const std::optional<QRectF>& legenda);
    bool Przesuniete() const { return przesuniete_; }

  private:
    // The rings are kept clear like the markers; the ringed emitter's own label stands outside its ring.
    static constexpr double kPromienPierscienia = 13.5 + 1.5;

    void Zajmij(QPointF c, double polowa) {
        const QRectF z(c.x() - polowa, c.y() - polowa, 2 * polowa, 2 * polowa);
        if (w_.obszar.intersects(z)) zajete_.push_back(z);
    }
    bool Rysowana(std::size_t i, int s) const {
        const auto& g = Strona(d_.emitory[i], s);
        return g && u_.pominiete[i][static_cast<std::size_t>(s)] == Pominiecie::Brak;
    }
    void Emitor(int nr);

    const DaneMapy& d_;
    const UkladMapy& u_;
    const Widok& w_;
    Plotno& p_;
    const OpcjeRysunku& o_;
    const QRectF widoczne_;
    // Every marker and point in the area, or the part of one that reaches into it: no label covers
    // one, nor does the legend.
    std::vector<QRectF> zajete_;
    std::vector<QPointF> pierscienie_;
    std::vector<std::pair<int, QPointF>> do_etykiet_;
    bool przesuniete_ = false;
};

void RysowanieMapy::Emitor(int nr) {
    const std::size_t i = static_cast<std::size_t>(nr);
    const ElementMapy& e = d_.emitory[i];
    const bool r1 = Rysowana(i, 0), r2 = Rysowana(i, 1);
    if (!r1 && !r2) return;
    const GeometriaEmitora& glowna = r2 ? *e.g2 : *e.g1;
    const QPointF c = w_.Na_ekran({glowna.x, glowna.y});
    const bool dwa = r1 && r2 && !(*e.g1 == *e.g2);
    const QPointF c1 = r1 ? w_.Na_ekran({e.g1->x, e.g1->y}) : c;
    // Cheap test first: an element whose point and shapes lie out of sight is not drawn.
    const bool ma_ksztalt = Rysowana_linia(glowna) || Rysowane_kolo(glowna) || dwa;
    if (!ma_ksztalt && !widoczne_.contains(c)) return;
    if (dwa && !widoczne_.contains(c) && !widoczne_.contains(c1) && !Rysowana_linia(glowna) && !Rysowane_kolo(glowna))
        return;
    const Kolor kolor = Kolor_stanu(e.stan);
    p_.Poczatek_emitora(QStringLiteral("emitor ") + Klucz_stanu_emitora(e.stan), e.symbol);
    if (dwa) {
        // Project 1's place, hollow and dashed, and where it went.
        Rysuj_ksztalt(*e.g1, u_, w_, p_, kolor, true);
        if (std::hypot(c1.x() - c.x(), c1.y() - c.y()) >= 4) { // a move the eye can see
            przesuniete_ = true;
            QPointF a = c1, b = c;
            if (Przytnij_odcinek(a, b, widoczne_)) p_.Linia(a, b, Pioro{kolor, 1.2, true});
            if (widoczne_.contains(c1)) {
                Znacznik(p_, c1, e.stan, true, true);
                Zajmij(c1, Polowa_znacznika(e.stan));
            }
        }
    }
    Rysuj_ksztalt(glowna, u_, w_, p_, kolor, false);
    const int stos = u_.stos.empty() ? -1 : u_.stos[i];
    if (stos >= 0) {
        // Its wedge of the stack's disc, at the place its status has among the stack's.
        const std::vector<int>& g = u_.stosy[static_cast<std::size_t>(stos)];
        const int k = static_cast<int>(std::find(g.begin(), g.end(), nr) - g.begin());
        if (widoczne_.contains(c)) Klin_stosu(p_, c, k, static_cast<int>(g.size()), e.stan);
    } else if (widoczne_.contains(c)) {
        Znacznik(p_, c, e.stan, false);
    }
    p_.Koniec_emitora();
    if (widoczne_.contains(c)) Zajmij(c, stos >= 0 ? kPromienStosu + 0.5 : Polowa_znacznika(e.stan));
    // A stack gets one label, for the emitter that matters most.
    if (w_.obszar.contains(c) && o_.etykiety && (stos < 0 || u_.stosy[static_cast<std::size_t>(stos)].front() == nr))
        do_etykiet_.emplace_back(nr, c);
}

// The rings around the list's selection.
void RysowanieMapy::Pierscienie() {
    for (int nr : o_.wyroznione) {
        QPointF q;
        if (Punkt_elementu(d_, u_, nr, &q)) {
            const QPointF c = w_.Na_ekran(q);
            p_.Okrag(c, 11, Pioro{0x000000, 2.5, false}, std::nullopt);
            p_.Okrag(c, 13.5, Pioro{0xffd400, 2, false}, std::nullopt);
            Zajmij(c, kPromienPierscienia);
            pierscienie_.push_back(c);
        }
    }
}

// The legend in the upper right corner, or another corner, where it covers no marker and no point;
// nowhere when every corner has one (the view was moved or zoomed: the legend comes back with it).
std::optional<QRectF> RysowanieMapy::Miejsce_legendy_w_rogu() const {
    if (!o_.legenda || o_.legenda_obok) return std::nullopt;
    const QSizeF l = Miejsce_legendy(d_, u_) - QSizeF(8, 8);
    const QRectF o = w_.obszar;
    for (QPointF rog : {QPointF(o.right() - l.width() - 8, o.top() + 8), QPointF(o.left() + 8, o.top() + 8),
                        QPointF(o.right() - l.width() - 8, o.bottom() - l.height() - 8)}) {
        const QRectF ramka(rog, l);
        if (std::none_of(zajete_.begin(), zajete_.end(), [&](const QRectF& z) { return z.intersects(ramka); }))
            return ramka;
    }
    return std::nullopt;
}

void RysowanieMapy::Etykiety_emitorow(const QRectF& podzialka, const std::optional<QRectF>& legenda) {
    if (!o_.etykiety) return;
    // Among many emitters only those that differ get labels; the rest show theirs when zoomed in.
    const bool tylko_rozne = do_etykiet_.size() > 400;
    // Labels cover no marker, no point, no other label, neither the legend nor the scale bar,
    // and stay inside the area: right of their marker, else left of it, else none. Their width
    // is the one the surface draws them with.
    Etykiety miejsca;
    for (const QRectF& z : zajete_) miejsca.Zajmij(z);
    miejsca.Zajmij(podzialka);
    if (legenda) miejsca.Zajmij(*legenda);
    constexpr std::size_t kNajwiecej = 3000; // beyond that they would hide the map anyway
    std::size_t postawione = 0;
    for (auto it = do_etykiet_.rbegin(); it != do_etykiet_.rend() && postawione < kNajwiecej; ++it) {
        const std::size_t i = static_cast<std::size_t>(it->first);
        QString s = d_.emitory[i].symbol;
        if (s.trimmed().isEmpty()) continue;
        if (tylko_rozne && d_.emitory[i].stan == StanEmitora::Zgodny) continue;
        const int stos = u_.stos.empty() ? -1 : u_.stos[i];
        if (stos >= 0) s += QStringLiteral(" +%1").arg(u_.stosy[static_cast<std::size_t>(stos)].size() - 1);
        const QPointF c = it->second;
        const bool w_pierscieniu = std::any_of(pierscienie_.begin(), pierscienie_.end(), [&](QPointF q) {
            return std::abs(q.x() - c.x()) < 0.5 && std::abs(q.y() - c.y()) < 0.5;
        });
        const double odstep = w_pierscieniu ? kPromienPierscienia + 1 : stos >= 0 ? kPromienStosu + 2 : 8;
        const double szer = p_.Szerokosc(s, kCzcionka);
        QRectF r(c.x() + odstep, c.y() - 9, szer, 12);
        if (!w_.obszar.contains(r) || !miejsca.Wolne(r)) r.moveRight(c.x() - odstep);
        if (!w_.obszar.contains(r) || !miejsca.Wolne(r)) continue;
        miejsca.Zajmij(r);
        p_.Etykieta({r.left(), r.bottom() - 2}, s, kCzcionka, szer, kTekst);
        ++postawione;
    }
}

} // namespace

void Rysuj_mape(const DaneMapy& d, const UkladMapy& u, const Widok& w, Plotno& p, const OpcjeRysunku& o) {
    p.Prostokat(w.obszar, Pioro{kRamka, 1, false}, kTlo);
    p.Przytnij(w.obszar);
    RysowanieMapy r(d, u, w, p, o);
    r.Siatki();
    // Under the emitters: a marker in the corner is not hidden by it.
    const QRectF podzialka = Rysuj_podzialke(w, p);
    r.Emitory();
    r.Pierscienie();
    const std::optional<QRectF> legenda = r.Miejsce_legendy_w_rogu();
    r.Etykiety_emitorow(podzialka, legenda);
    if (legenda) Rysuj_legende(d, u, w, p, r.Przesuniete(), legenda->topLeft());
    p.Bez_przyciecia();
    Rysuj_osie(w, p);
    if (o.legenda && o.legenda_obok) Rysuj_legende(d, u, w, p, r.Przesuniete(), o.legenda_obok);
}

namespace {

// A note broken into lines of about `szer` characters at blanks.
QStringList Zawin(const QString& tekst, int szer) {
    QStringList linie;
    QString linia;
    for (const QString& slowo : tekst.split(QLatin1Char(' '))) {
        if (!linia.isEmpty() && linia.size() + 1 + slowo.size() > szer) {
            linie << linia;
            linia.clear();
        }
        if (!linia.isEmpty()) linia += QLatin1Char(' ');
        linia += slowo;
    }
    if (!linia.isEmpty()) linie << linia;
    return linie;
}

} // namespace

double Szerokosc_legendy(const DaneMapy& d, const UkladMapy& u) {
    return Szerokosc_pozycji(Pozycje_legendy(d, u, true));
}

QSizeF Miejsce_legendy(const DaneMapy& d, const UkladMapy& u) {
    const std::vector<PozycjaLegendy> pozycje = Pozycje_legendy(d, u, true);
    if (pozycje.empty()) return {};
    return {Szerokosc_pozycji(pozycje) + 16, 18.0 * static_cast<double>(pozycje.size()) + 10 + 16};
}

double Rysuj_strone_mapy(const DaneMapy& d, Plotno& p) {
    // The legend in a column of its own on the right.
    const UkladMapy u = Uloz_mape(d);
    const double legenda = std::min(Szerokosc_legendy(d, u), 260.0);
    const QRectF obszar(80, 24, kSzerokoscStrony - 80 - legenda - 24, 700);
    OpcjeRysunku o;
    o.legenda_obok = QPointF(obszar.right() + 12, obszar.top());
    Rysuj_mape(d, u, Widok::Dopasowany(u.zasieg, obszar), p, o);
    double y = obszar.bottom() + 56;
    for (const QString& uwaga : u.uwagi)
        for (const QString& linia : Zawin(uwaga, 160)) {
            p.Tekst({obszar.left(), y}, linia, 12, Wyrownanie::DoLewej, 0x8a1c00, false);
            y += 16;
        }
    return y + 4;
}

} // namespace zelvok
