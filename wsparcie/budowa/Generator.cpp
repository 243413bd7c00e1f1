/*
 * Builds a seeded pair of project files with a shared substance library, plus a separate random
 * set of map data. Generuj_pare writes the library first, draws the first project's emitters, and
 * derives the second project's emitters by changing, removing, repeating or renaming a share of
 * them. It then writes both through Projekt. All of these draws come from one Los, so their order
 * fixes the output: a single added or removed draw shifts every later value for the same seed.
 * Mapa_probna uses its own Los and does not touch the project files.
 */
#include "Generator.h"

#include "Schemat.h"

#include <QDir>
#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;

namespace zelvok::budowa {

namespace {

// The generator's own distributions, so that a seed gives the same pair everywhere.
class Los {
  public:
    explicit Los(unsigned ziarno) : g_(ziarno) {}
    // Calk gives the remainder modulo n (0 to 5 for n = 6) and returns 0 for n = 0 instead of
    // dividing by zero. Rzecz scales a draw divided by 2^32, which lies in [0, 1), onto [od, do_);
    // a draw at half of the range gives 77.5 for Rzecz(5, 150).
    std::uint32_t Calk(std::uint32_t n) { return n == 0 ? 0 : g_() % n; }
    double Rzecz(double od, double do_) { return od + (do_ - od) * (g_() / 4294967296.0); }
    // Szansa is true with probability p.
    bool Szansa(double p) { return g_() / 4294967296.0 < p; }

  private:
    std::mt19937 g_;
};

struct Emitor {
    QString symbol;
    int model = 0;
    double wysokosc = 0, srednica = 0, x = 0, y = 0, temp = 0, predk = 0;
    int wierzcholki = 0;
    std::vector<int> substancje;
    // The index is s·okresy + o. With 3 periods, substance 1 in period 2 is at index 5.
    std::vector<double> emax; // substance-major, then period
    std::vector<double> erok;
    std::vector<double> frakcje; // shares
    bool zalezy = false;
    QString zmiennosc = QStringLiteral("Z");
};

// Draws each emitter field by field in a fixed order. Model 1 has chance 0.1. Otherwise a second
// draw gives model 2 with chance 0.05, and the rest get 0. That second draw happens only when the
// first fails, so the number of draws per emitter varies. Heights are rounded to 0.1, diameters to
// 0.01, and coordinates and temperatures to whole numbers.
std::vector<Emitor> Emitory_projektu1(const ParametryGeneratora& p, Los& los) {
    std::vector<Emitor> e(static_cast<std::size_t>(p.emitory));
    for (int i = 0; i < p.emitory; ++i) {
        Emitor& m = e[static_cast<std::size_t>(i)];
        m.symbol = QStringLiteral("E%1").arg(i + 1);
        m.model = los.Szansa(0.1) ? 1 : los.Szansa(0.05) ? 2 : 0;
        m.wysokosc = std::round(los.Rzecz(5, 150) * 10) / 10;
        m.srednica = std::round(los.Rzecz(0.2, 4) * 100) / 100;
        m.x = std::round(los.Rzecz(-5000, 5000));
        m.y = std::round(los.Rzecz(-5000, 5000));
        m.temp = std::round(los.Rzecz(290, 450));
        m.predk = std::round(los.Rzecz(1, 20) * 10) / 10;
        // Only models 1 and 2 get vertices, from 2 to 7.
        m.wierzcholki = m.model ? 2 + static_cast<int>(los.Calk(6)) : 0;
        for (int s = 0; s < p.substancje; ++s) {
            // Substance numbers run from 1 to biblioteka. When biblioteka is 0, std::max keeps the
            // range at 1, so each substance is 1.
            m.substancje.push_back(1 +
                                   static_cast<int>(los.Calk(static_cast<std::uint32_t>(std::max(p.biblioteka, 1)))));
            m.erok.push_back(std::round(los.Rzecz(0, 100) * 1000) / 1000);
            for (int o = 0; o < p.okresy; ++o) m.emax.push_back(std::round(los.Rzecz(0, 5000) * 100) / 100);
        }
        for (int f = 0; f < p.frakcje; ++f) m.frakcje.push_back(std::round(los.Rzecz(0, 100)));
        m.zalezy = los.Szansa(0.05);
        m.zmiennosc = los.Szansa(0.2) ? QStringLiteral("T") : QStringLiteral("Z");
    }
    return e;
}

// Project 2: the same emitters with a share of them changed, removed, repeated or renamed.
std::vector<Emitor> Emitory_projektu2(std::vector<Emitor> e, const ParametryGeneratora& p, Los& los) {
    std::vector<Emitor> wynik;
    for (Emitor m : e) {
        if (los.Szansa(p.zmiany)) {
            switch (los.Calk(p.osobliwosci ? 9 : 7)) {
            case 0:
                m.wysokosc += 0.5;
                break;
            case 1:
                // One of the hourly emissions, picked at random, grows by 10%.
                if (!m.emax.empty()) m.emax[los.Calk(static_cast<std::uint32_t>(m.emax.size()))] *= 1.1;
                break;
            case 2:
                if (!m.substancje.empty()) m.substancje[los.Calk(static_cast<std::uint32_t>(m.substancje.size()))] = 1;
                break;
            case 3:
                m.model = (m.model + 1) % 3;
                m.wierzcholki += 1;
                break;
            case 4:
                continue; // removed from project 2
            case 5:
                wynik.push_back(m); // repeated in project 2
                break;
            case 6:
                m.x += 1;
                m.temp += 10;
                break;
            case 7:
                m.symbol += QStringLiteral("  "); // trailing blanks: the same symbol for the server
                m.y += 1;
                break;
            case 8:
                m.symbol = QStringLiteral(" "); // a blank symbol
                break;
            }
        }
        wynik.push_back(m);
    }
    return wynik;
}

void Zapisz_projekt(const QString& plik, const std::vector<Emitor>& emitory, const ParametryGeneratora& p, bool drugi) {
    OpcjeProjektu opcje;
    opcje.indeksy = false; // as the package's projects: nothing helps a statement per emitter
    // For the second project with osobliwosci, every option is switched off.
    if (drugi && p.osobliwosci) opcje = OpcjeProjektu{false, false, false, false, false};
    Projekt pr(plik, opcje);
    // A regular grid over the plant and a few additional points, as a map draws them.
    pr.Zaklad({{u"ILE_OKRESOW"_s, qint64(p.okresy)},
               {u"ILE_PKTOW"_s, qint64(p.punkty)},
               {u"KSZTALT_SIATKI"_s, qint64(1)},
               {u"POCZ_X"_s, -6000.0},
               {u"KONIEC_X"_s, 6000.0},
               {u"SKOK_X"_s, 500.0},
               {u"POCZ_Y"_s, -6000.0},
               {u"KONIEC_Y"_s, 6000.0},
               {u"SKOK_Y"_s, 500.0},
               {u"ILE_DODATK"_s, qint64(4)}});
    // Four additional points of kind 4 are placed at (±2500, ±2500): i = 1 gives (-2500, 2500) and
    // i = 4 gives (2500, -2500). They are the same four points Mapa_probna lists.
    for (int i = 1; i <= 4; ++i) pr.Punkt(4, i, (i % 2 ? -1 : 1) * 2500.0, (i > 2 ? -1 : 1) * 2500.0);
    pr.Wykonaj(QStringLiteral("DELETE FROM OKRESY"));
    // Periods are rebuilt after the delete, each weighted 1/okresy. std::max avoids division by
    // zero when there are no periods.
    for (int o = 1; o <= p.okresy; ++o) pr.Okres(o, o % 3, 1.0 / std::max(p.okresy, 1));
    for (int i = 1; i <= p.punkty; ++i) pr.Punkt(3, i, i * 10.0, i * 5.0);
    // Options are written for at most the first 20 substances.
    for (int s = 1; s <= std::min(p.biblioteka, 20); ++s) pr.Opcje_zan(s, s % 2 == 0, s * 0.5);
    for (const Emitor& m : emitory) {
        Pola pola = {{u"NAZWA"_s, QStringLiteral("Emitor ") + m.symbol},
                     {u"MODEL_TEOR"_s, qint64(m.model)},
                     {u"WYSOKOSC"_s, m.wysokosc},
                     {u"WYMIAR_A"_s, m.srednica},
                     {u"XE"_s, m.x},
                     {u"YE"_s, m.y},
                     {u"ILE_ZAN"_s, qint64(m.substancje.size())},
                     {u"ILE_FRAKCJI"_s, qint64(m.frakcje.size())},
                     {u"ILE_WIERZCH"_s, qint64(m.wierzcholki)},
                     {u"UPROSZCZ_E"_s, QStringLiteral("N")}};
        // The second project with osobliwosci lacks the ZMIENNOSC_EMISJI field.
        if (!(drugi && p.osobliwosci)) pola.push_back({u"ZMIENNOSC_EMISJI"_s, m.zmiennosc});
        // A line source runs 120 m through its point; an area source is a circle 40 m across.
        if (m.model == 1)
            pola.insert(pola.end(), {{u"KSZTALT_LIN"_s, qint64(0)},
                                     {u"POCZ_X"_s, m.x - 50},
                                     {u"POCZ_Y"_s, m.y - 30},
                                     {u"KON_X"_s, m.x + 50},
                                     {u"KON_Y"_s, m.y + 30}});
        if (m.model == 2) pola.insert(pola.end(), {{u"KSZTALT_POW"_s, qint64(0)}, {u"SREDN_POW"_s, 40.0}});
        // Temperatures and velocities are written for at most 24 periods, even when okresy is
        // larger.
        for (int o = 1; o <= std::min(p.okresy, 24); ++o) {
            pola.push_back({QStringLiteral("TEMP%1").arg(o), m.temp});
            pola.push_back({QStringLiteral("PREDK%1").arg(o), m.predk});
        }
        const int id = pr.Emitor(m.symbol, pola);
        for (std::size_t s = 0; s < m.substancje.size(); ++s) {
            pr.Emisja(id, static_cast<int>(s) + 1, m.substancje[s], m.erok[s],
                      {{u"ZALEZY_OD_PREDK"_s, m.zalezy ? u"T"_s : u"N"_s}});
            for (int o = 0; o < p.okresy; ++o) {
                const double emax = m.emax[s * static_cast<std::size_t>(p.okresy) + static_cast<std::size_t>(o)];
                // Half of the hourly emissions are stored in kg/h, the other half left for the reader to convert.
                pr.Emisokres(id, static_cast<int>(s) + 1, o + 1, emax,
                             (s + static_cast<std::size_t>(o)) % 2 ? 0.0 : emax * 0.0036);
            }
        }
        // Fraction bounds step by 2.5: 0–2.5, 2.5–5, and so on.
        double d = 0;
        for (std::size_t f = 0; f < m.frakcje.size(); ++f, d += 2.5)
            pr.Frakcja(id, static_cast<int>(f) + 1, d, d + 2.5, m.frakcje[f], 0.001 * static_cast<double>(f));
    }
    pr.Zatwierdz();
}

} // namespace

// Draws a random map. Each emitter's state comes from one draw in [0, 1). Below 0.02 it is Rozny,
// and with chance 0.3 its second position is shifted 80 in x. From 0.02 to 0.023 it is Tylko1,
// without a second geometry. From 0.023 to 0.026 it is Tylko2, without a first geometry. From
// 0.026 to 0.036 it is Powtorzony, and otherwise Zgodny.
DaneMapy Mapa_probna(int emitory, unsigned ziarno) {
    Los los(ziarno);
    DaneMapy d;
    d.emitory.reserve(static_cast<std::size_t>(emitory));
    for (int i = 0; i < emitory; ++i) {
        GeometriaEmitora g;
        g.x = std::round(los.Rzecz(-5000, 5000));
        g.y = std::round(los.Rzecz(-5000, 5000));
        g.model = los.Szansa(0.1) ? 1 : los.Szansa(0.05) ? 2 : 0;
        if (g.model == 1) {
            g.pocz_x = g.x - 50, g.pocz_y = g.y - 30, g.kon_x = g.x + 50, g.kon_y = g.y + 30;
        } else if (g.model == 2) {
            g.srednica = 40;
        }
        const double los_stanu = los.Rzecz(0, 1);
        ElementMapy e{QStringLiteral("E%1").arg(i + 1), StanEmitora::Zgodny, g, g};
        if (los_stanu < 0.02) {
            e.stan = StanEmitora::Rozny;
            e.g2->x += los.Szansa(0.3) ? 80 : 0;
        } else if (los_stanu < 0.023) {
            e.stan = StanEmitora::Tylko1;
            e.g2.reset();
        } else if (los_stanu < 0.026) {
            e.stan = StanEmitora::Tylko2;
            e.g1.reset();
        } else if (los_stanu < 0.036) {
            e.stan = StanEmitora::Powtorzony;
            e.g2.reset();
        }
        d.emitory.push_back(std::move(e));
    }
    SiatkaMapy s;
    s.X0 = -6000, s.Xk = 6000, s.Dx = 500, s.Y0 = -6000, s.Yk = 6000, s.Dy = 500;
    s.dodatkowe = {{-2500, 2500}, {2500, 2500}, {-2500, -2500}, {2500, -2500}};
    d.siatka1 = s;
    // The second grid differs from the first only in rodzaj and kat.
    s.rodzaj = 3; // turned in project 2
    s.kat = 5;
    d.siatka2 = s;
    return d;
}

PlikiPary Generuj_pare(const QString& folder, const ParametryGeneratora& p) {
    QDir().mkpath(folder);
    const PlikiPary pliki{folder + QStringLiteral("/projekt1.zelvok"), folder + QStringLiteral("/projekt2.zelvok"),
                          folder + QStringLiteral("/biblioteka.fb")};
    Los los(p.ziarno);
    {
        // The library lives in its own block, so its object is gone before either project is
        // written. Substance 2 gets 801 in place of the s·10 that the others get.
        Biblioteka b(pliki.biblioteka);
        for (int s = 1; s <= p.biblioteka; ++s)
            b.Substancja(QStringLiteral("substancja %1").arg(s), s == 2 ? 801 : s * 10,
                         {{u"D30"_s, s * 1.5}, {u"DA"_s, s * 0.1}});
        b.Zatwierdz();
    }
    // Project 1's emitters are drawn before project 2's from the same Los. This order is part of
    // what a seed reproduces.
    const std::vector<Emitor> e1 = Emitory_projektu1(p, los);
    const std::vector<Emitor> e2 = Emitory_projektu2(e1, p, los);
    Zapisz_projekt(pliki.projekt1, e1, p, false);
    Zapisz_projekt(pliki.projekt2, e2, p, true);
    return pliki;
}

} // namespace zelvok::budowa
