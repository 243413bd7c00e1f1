// The map of a pair: which emitter gets which status, what the SVG holds element by element, every
// grid kind, what the map cannot place, the map's data on the wire, and the map of a real run by
// both readers and by the command line.
#include "Pomoc.h"
#include "Schemat.h"
#include "mapa/MapaSvg.h"
#include "mapa/RysunekMapy.h"
#include "proces/MapaWProtokole.h"
#include "proces/Protokol.h"
#include "rekordy/emitor_v.h"
#include "rekordy/siatka_v.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <map>

using namespace Qt::StringLiterals;
using namespace zelvok;
using namespace zelvok::test;

namespace {

GeometriaEmitora Punkt(double x, double y) {
    GeometriaEmitora g;
    g.x = x;
    g.y = y;
    return g;
}

// One emitter element of an SVG map: its class, its title and the centre of its marker (the last
// shape of the element, drawn over the others).
struct ElementSvg {
    QString klasa, tytul;
    QPointF srodek;
};

struct Svg {
    std::vector<ElementSvg> emitory;
    std::vector<std::pair<QString, std::vector<QPointF>>> wielokaty; // outside emitters: stroke, points
    QStringList teksty;
    int kropki = 0; // round-capped dots of the grid paths
    bool poprawny = false;
};

std::vector<QPointF> Punkty(const QString& s) {
    std::vector<QPointF> p;
    for (const QString& para : s.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList xy = para.split(u',');
        p.emplace_back(xy.value(0).toDouble(), xy.value(1).toDouble());
    }
    return p;
}

// The smallest rectangle holding every point.
QRectF Ramka(const std::vector<QPointF>& p) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (QPointF q : p) {
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
        y0 = std::min(y0, q.y());
        y1 = std::max(y1, q.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QPointF Srodek_ramki(const std::vector<QPointF>& p) { return Ramka(p).center(); }

Svg Czytaj_svg(const QByteArray& dane) {
    Svg s;
    QXmlStreamReader r(dane);
    ElementSvg* biezacy = nullptr;
    int glebokosc_emitora = -1, glebokosc = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            if (--glebokosc == glebokosc_emitora) {
                biezacy = nullptr;
                glebokosc_emitora = -1;
            }
            continue;
        }
        if (!r.isStartElement()) continue;
        ++glebokosc;
        const auto a = r.attributes();
        const QString n = r.name().toString();
        if (n == u"g"_s && a.value(u"class"_s).startsWith(u"emitor "_s)) {
            s.emitory.push_back({a.value(u"class"_s).toString(), {}, {}});
            biezacy = &s.emitory.back();
            glebokosc_emitora = glebokosc - 1;
        } else if (n == u"title"_s && biezacy) {
            biezacy->tytul = r.readElementText();
            --glebokosc;
        } else if (n == u"text"_s) {
            s.teksty << r.readElementText();
            --glebokosc;
        } else if (biezacy && n == u"circle"_s) {
            biezacy->srodek = {a.value(u"cx"_s).toDouble(), a.value(u"cy"_s).toDouble()};
        } else if (biezacy && n == u"polygon"_s) {
            biezacy->srodek = Srodek_ramki(Punkty(a.value(u"points"_s).toString()));
        } else if (biezacy && n == u"rect"_s) {
            biezacy->srodek = {a.value(u"x"_s).toDouble() + a.value(u"width"_s).toDouble() / 2,
                               a.value(u"y"_s).toDouble() + a.value(u"height"_s).toDouble() / 2};
        } else if (!biezacy && n == u"polygon"_s) {
            QString styl = a.value(u"stroke"_s).toString();
            if (a.hasAttribute(u"stroke-dasharray"_s)) styl += u" kreski"_s;
            s.wielokaty.emplace_back(styl, Punkty(a.value(u"points"_s).toString()));
        } else if (!biezacy && n == u"path"_s && a.value(u"stroke-linecap"_s) == u"round"_s) {
            s.kropki += static_cast<int>(a.value(u"d"_s).count(u'M'));
        }
    }
    s.poprawny = !r.hasError();
    return s;
}

QString Uwagi(const Svg& s) { return s.teksty.join(u'\n'); }

TEST(Mapa, StanyEmitorowZParISymboli) {
    // Project 1: A, B, C, D twice, F; project 2: A, B, D, E, F twice.
    const std::vector<EmitorDoMapy> p1 = {{u"A"_s, Punkt(1, 1)}, {u"B"_s, Punkt(2, 2)},   {u"C"_s, Punkt(3, 3)},
                                          {u"D"_s, Punkt(4, 4)}, {u"D  "_s, Punkt(5, 5)}, {u"F"_s, Punkt(6, 6)}};
    const std::vector<EmitorDoMapy> p2 = {{u"A  "_s, Punkt(1, 1)}, {u"B"_s, Punkt(2, 9)}, {u"D"_s, Punkt(4, 4)},
                                          {u"E"_s, Punkt(7, 7)},   {u"F"_s, Punkt(6, 6)}, {u"F"_s, Punkt(8, 8)}};
    const QHash<QString, bool> zgodne = {{u"A"_s, true}, {u"B"_s, false}};
    const std::vector<ElementMapy> e = Zloz_emitory_mapy(p1, p2, zgodne);
    struct Oczekiwany {
        QString symbol;
        StanEmitora stan;
        bool g1, g2;
    };
    const std::vector<Oczekiwany> oczekiwane = {
        {u"A"_s, StanEmitora::Zgodny, true, true},        {u"B"_s, StanEmitora::Rozny, true, true},
        {u"C"_s, StanEmitora::Tylko1, true, false},       {u"D"_s, StanEmitora::Powtorzony, true, false},
        {u"D  "_s, StanEmitora::Powtorzony, true, false}, {u"F"_s, StanEmitora::Powtorzony, true, false},
        {u"D"_s, StanEmitora::Powtorzony, false, true},   {u"E"_s, StanEmitora::Tylko2, false, true},
        {u"F"_s, StanEmitora::Powtorzony, false, true},   {u"F"_s, StanEmitora::Powtorzony, false, true},
    };
    ASSERT_EQ(e.size(), oczekiwane.size());
    for (std::size_t i = 0; i < e.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].symbol, oczekiwane[i].symbol);
        EXPECT_EQ(e[i].stan, oczekiwane[i].stan);
        EXPECT_EQ(e[i].g1.has_value(), oczekiwane[i].g1);
        EXPECT_EQ(e[i].g2.has_value(), oczekiwane[i].g2);
    }
    EXPECT_EQ(e[1].g2->y, 9); // the pair carries project 2's own place
}

DaneMapy Mala_mapa() {
    DaneMapy d;
    d.emitory = {{u"E1"_s, StanEmitora::Zgodny, Punkt(1000, 2000), Punkt(1000, 2000)},
                 {u"E2"_s, StanEmitora::Rozny, Punkt(1600, 2000), Punkt(1600, 2000)},
                 {u"E3"_s, StanEmitora::Tylko1, Punkt(1000, 2300), std::nullopt},
                 {u"E4"_s, StanEmitora::Tylko2, std::nullopt, Punkt(1300, 2600)},
                 {u"E5 <&\">"_s, StanEmitora::Powtorzony, Punkt(1500, 1800), std::nullopt}};
    SiatkaMapy g1;
    g1.rodzaj = sProstokatna;
    g1.X0 = 500, g1.Xk = 2000, g1.Dx = 100, g1.Y0 = 1500, g1.Yk = 3000, g1.Dy = 100;
    SiatkaMapy g2 = g1;
    g2.rodzaj = sPodKatem;
    g2.kat = 30;
    d.siatka1 = g1;
    d.siatka2 = g2;
    return d;
}

TEST(Mapa, SvgPoElemencie) {
    const DaneMapy d = Mala_mapa();
    const Svg s = Czytaj_svg(Mapa_svg(d));
    ASSERT_TRUE(s.poprawny);
    // Every emitter once, with its status and symbol.
    ASSERT_EQ(s.emitory.size(), d.emitory.size());
    std::map<QString, ElementSvg> po_symbolu;
    for (const ElementSvg& e : s.emitory) po_symbolu[e.tytul] = e;
    ASSERT_EQ(po_symbolu.size(), d.emitory.size());
    for (const ElementMapy& e : d.emitory)
        EXPECT_EQ(po_symbolu[e.symbol].klasa, u"emitor "_s + Klucz_stanu_emitora(e.stan)) << e.symbol.toStdString();
    // One scale on both axes, y upwards: the positions keep the plant's proportions.
    const QPointF a = po_symbolu[u"E1"_s].srodek, b = po_symbolu[u"E2"_s].srodek, c = po_symbolu[u"E3"_s].srodek;
    const double skala_x = (b.x() - a.x()) / 600, skala_y = (a.y() - c.y()) / 300;
    EXPECT_GT(skala_x, 0.1);
    EXPECT_NEAR(skala_x, skala_y, 0.002);
    EXPECT_NEAR(b.y(), a.y(), 0.11);
    EXPECT_NEAR(c.x(), a.x(), 0.11);
    const QPointF e4 = po_symbolu[u"E4"_s].srodek;
    EXPECT_NEAR(e4.x() - a.x(), 300 * skala_x, 0.2);
    EXPECT_NEAR(a.y() - e4.y(), 600 * skala_x, 0.2);
    // Both grids: project 1's outline solid, project 2's dashed and turned by 30 degrees.
    std::vector<QPointF> siatka1, siatka2;
    for (const auto& [styl, punkty] : s.wielokaty) {
        if (styl == u"#3d5a80"_s) siatka1 = punkty;
        if (styl == u"#8c510a kreski"_s) siatka2 = punkty;
    }
    ASSERT_EQ(siatka1.size(), 4u);
    ASSERT_EQ(siatka2.size(), 4u);
    EXPECT_NEAR(siatka1[1].y(), siatka1[0].y(), 0.11); // along x
    EXPECT_NEAR(siatka1[1].x() - siatka1[0].x(), 1500 * skala_x, 0.3);
    const QPointF bok = siatka2[1] - siatka2[0];
    EXPECT_NEAR(std::atan2(-bok.y(), bok.x()) * 180 / M_PI, 30, 0.1); // counter-clockwise
    EXPECT_NEAR(siatka2[0].x(), siatka1[0].x(), 0.11);                // about (X0, Y0)
    EXPECT_NEAR(siatka2[0].y(), siatka1[0].y(), 0.11);
    // The legend names the statuses there are.
    EXPECT_TRUE(s.teksty.contains(u"dane różne (1)"_s)) << Uwagi(s).toStdString();
    EXPECT_TRUE(s.teksty.contains(u"siatka projektu 2"_s));

    // The same grid in both projects: drawn once, and the legend says so.
    DaneMapy ta_sama = d;
    ta_sama.siatka2 = ta_sama.siatka1;
    const Svg t = Czytaj_svg(Mapa_svg(ta_sama));
    std::map<QString, int> obrysy;
    for (const auto& w : t.wielokaty) ++obrysy[w.first];
    EXPECT_EQ(obrysy[u"#3d5a80"_s], 1);
    EXPECT_EQ(obrysy[u"#8c510a kreski"_s], 0);
    EXPECT_TRUE(t.teksty.contains(u"siatka obu projektów"_s));
}

// A surface that keeps what each emitter's element holds (the outline of its shapes), every text
// with the place it takes, and the frames drawn outside emitters (the area's, the legend's).
class PlotnoZapisu : public Plotno {
  public:
    struct Element {
        QString klasa, tytul;
        QRectF obrys;
        std::vector<QRectF> ksztalty; // each shape but its lines: the markers
    };
    std::vector<Element> elementy;
    std::vector<std::pair<QString, QRectF>> teksty;
    std::vector<QRectF> ramki;
    void Linia(QPointF a, QPointF b, const Pioro&) override { Dodaj(QRectF(a, b).normalized()); }
    void Lamana(const std::vector<QPointF>& p, bool, const Pioro&, std::optional<Kolor>) override {
        Dodaj(Ramka(p), true);
    }
    void Okrag(QPointF c, double r, const Pioro&, std::optional<Kolor>) override {
        Dodaj(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), true);
    }
    void Kropki(const std::vector<QPointF>&, double, Kolor, bool) override {}
    void Tekst(QPointF p, const QString& t, double rozmiar, Wyrownanie w, Kolor, bool) override {
        const double szer = Szerokosc(t, rozmiar);
        const double x = w == Wyrownanie::DoLewej ? p.x() : w == Wyrownanie::Srodek ? p.x() - szer / 2 : p.x() - szer;
        teksty.emplace_back(t, QRectF(x, p.y() - rozmiar + 1, szer, rozmiar));
    }
    void Prostokat(const QRectF& r, const Pioro& p, std::optional<Kolor> wypelnienie) override {
        if (!biezacy_ && p.kolor == 0xb0b0b0 && wypelnienie) ramki.push_back(r);
        Plotno::Prostokat(r, p, wypelnienie);
    }
    void Przytnij(const QRectF&) override {}
    void Bez_przyciecia() override {}
    void Poczatek_emitora(const QString& klasa, const QString& tytul) override {
        elementy.push_back({klasa, tytul, {}, {}});
        biezacy_ = true;
    }
    void Koniec_emitora() override { biezacy_ = false; }

  private:
    void Dodaj(const QRectF& r, bool ksztalt = false) {
        if (!biezacy_) return;
        elementy.back().obrys = elementy.back().obrys.isNull() ? r : elementy.back().obrys.united(r);
        if (ksztalt) elementy.back().ksztalty.push_back(r);
    }
    bool biezacy_ = false;
};

// Several emitters on one stack: one marker with their number, a wedge per emitter in its status's
// colour (each still its own SVG element with class and title), one label; the legend says what
// the disc means. Near the area's edges, in a wide and a narrow area: no marker cut, no label
// over a marker or out of the area, the legend over no marker.
TEST(Mapa, EmitoryWJednymPunkcie) {
    DaneMapy d;
    d.emitory = {{u"A1"_s, StanEmitora::Zgodny, Punkt(0, 0), Punkt(0, 0)},
                 {u"K7"_s, StanEmitora::Zgodny, Punkt(500, 500), Punkt(500, 500)},
                 {u"E2"_s, StanEmitora::Rozny, Punkt(500, 500), Punkt(500, 500)},
                 {u"L1"_s, StanEmitora::Tylko2, std::nullopt, Punkt(500, 500)},
                 {u"B3_DLUGI_SYMBOL"_s, StanEmitora::Rozny, Punkt(1000, 1000), Punkt(1000, 1000)},
                 {u"B4"_s, StanEmitora::Tylko1, Punkt(1000, 980), std::nullopt},
                 {u"C5"_s, StanEmitora::Zgodny, Punkt(1000, 0), Punkt(1000, 0)}};
    const UkladMapy u = Uloz_mape(d);
    ASSERT_EQ(u.stosy.size(), 1u);
    EXPECT_EQ(u.stosy[0], (std::vector<int>{2, 3, 1})); // the differing one first, the equal one last
    EXPECT_EQ(u.stos, (std::vector<int>{-1, 0, 0, 0, -1, -1, -1}));

    // Every emitter one SVG element with its class and title, the stack's too.
    const Svg svg = Czytaj_svg(Mapa_svg(d));
    ASSERT_TRUE(svg.poprawny);
    ASSERT_EQ(svg.emitory.size(), d.emitory.size());
    std::map<QString, QString> klasy;
    for (const ElementSvg& e : svg.emitory) klasy[e.tytul] = e.klasa;
    for (const ElementMapy& e : d.emitory) EXPECT_EQ(klasy[e.symbol], u"emitor "_s + Klucz_stanu_emitora(e.stan));
    EXPECT_TRUE(svg.teksty.contains(u"3"_s));
    EXPECT_TRUE(svg.teksty.contains(u"E2 +2"_s));
    EXPECT_TRUE(svg.teksty.contains(u"kilka emitorów w jednym punkcie"_s));

    for (const QRectF obszar : {QRectF(78, 22, 700, 500), QRectF(78, 22, 260, 300), QRectF(78, 22, 420, 200)}) {
        SCOPED_TRACE(testing::Message() << obszar.width() << "x" << obszar.height());
        PlotnoZapisu p;
        Rysuj_mape(d, u, Widok::Dopasowany(u.zasieg, obszar, Miejsce_legendy(d, u)), p);
        ASSERT_EQ(p.elementy.size(), d.emitory.size());
        std::map<QString, QRectF> znacznik;
        for (const auto& e : p.elementy) {
            EXPECT_TRUE(obszar.contains(e.obrys)) << e.tytul.toStdString() << " is cut at the edge";
            znacznik[e.tytul] = e.obrys;
        }
        // The stack's three wedges make one disc.
        const QRectF tarcza = znacznik[u"E2"_s].united(znacznik[u"L1"_s]).united(znacznik[u"K7"_s]);
        EXPECT_NEAR(tarcza.width(), 20, 0.5);
        EXPECT_NEAR(tarcza.height(), 20, 0.5);
        ASSERT_GE(p.ramki.size(), 1u);
        const QRectF legenda = p.ramki.size() > 1 ? p.ramki[1] : QRectF();
        int etykiety = 0;
        for (const auto& [tekst, miejsce] : p.teksty) {
            const QString symbol = tekst.section(u' ', 0, 0);
            if (!znacznik.contains(symbol) || miejsce.top() > obszar.bottom()) continue; // axes, legend
            if (legenda.contains(miejsce)) continue;
            ++etykiety;
            EXPECT_TRUE(obszar.contains(miejsce)) << tekst.toStdString();
            for (const auto& [inny, z] : znacznik)
                EXPECT_FALSE(z.intersects(miejsce)) << tekst.toStdString() << " covers " << inny.toStdString();
        }
        EXPECT_GE(etykiety, 3);
        if (!legenda.isNull()) {
            for (const auto& [symbol, z] : znacznik)
                EXPECT_FALSE(z.intersects(legenda)) << "the legend covers " << symbol.toStdString();
        }
    }
}

// A surface whose font is wider than the estimate (as the window's is for capitals and digits): the
// labels are placed by the width the surface gives.
class PlotnoSzerokie : public PlotnoZapisu {
  public:
    double Szerokosc(const QString& tekst, double rozmiar) const override {
        return 0.9 * rozmiar * static_cast<double>(tekst.size());
    }
};

// The labels drawn: each text inside the area whose first word is an emitter's symbol.
std::map<QString, QRectF> Etykiety_mapy(const PlotnoZapisu& p, const DaneMapy& d, const QRectF& obszar) {
    std::map<QString, QRectF> etykiety;
    for (const auto& [tekst, miejsce] : p.teksty) {
        const QString symbol = tekst.section(u' ', 0, 0);
        const bool emitora =
            std::any_of(d.emitory.begin(), d.emitory.end(), [&](const ElementMapy& e) { return e.symbol == symbol; });
        if (emitora && obszar.intersects(miejsce)) etykiety[symbol] = miejsce;
    }
    return etykiety;
}

// Where a label of `szer` pixels stands right or left of its marker at `c`.
QRectF Z_prawej(QPointF c, double szer) { return QRectF(c.x() + 8, c.y() - 9, szer, 12); }
QRectF Z_lewej(QPointF c, double szer) { return QRectF(c.x() - 8 - szer, c.y() - 9, szer, 12); }
// A marker is at most 14 pixels across.
QRectF Znacznik_w(QPointF c) { return QRectF(c.x() - 7, c.y() - 7, 14, 14); }

// A label that would cover a neighbour's marker (its place in project 1 too, or its visible part
// when its centre lies just outside the area), a point of a grid drawn from its points or an
// additional point goes to the other side of its marker, or is left out when that side is taken as
// well. Labels stay off the legend too.
TEST(Mapa, EtykietaNieZaslaniaSasiadaAniPunktu) {
    // One pixel per metre, (0, 0) at the area's centre: (x, y) is drawn at (250 + x, 170 - y).
    const QRectF obszar(50, 20, 400, 300);
    Widok w;
    w.obszar = obszar;
    w.skala = 1;
    w.srodek = {0, 0};
    const auto ekran = [&](double x, double y) { return w.Na_ekran({x, y}); };

    DaneMapy d;
    d.emitory = {
        // Right of A_DLUGI lies B: its label goes left.
        {u"A_DLUGI"_s, StanEmitora::Rozny, Punkt(0, 100), Punkt(0, 100)},
        {u"B"_s, StanEmitora::Rozny, Punkt(30, 100), Punkt(30, 100)},
        // C_DLUGI between D and E: no label.
        {u"C_DLUGI"_s, StanEmitora::Rozny, Punkt(0, 50), Punkt(0, 50)},
        {u"D"_s, StanEmitora::Zgodny, Punkt(30, 50), Punkt(30, 50)},
        {u"E"_s, StanEmitora::Zgodny, Punkt(-30, 50), Punkt(-30, 50)},
        // F_DLUGI between an additional point and a point of the grid: no label.
        {u"F_DLUGI"_s, StanEmitora::Rozny, Punkt(0, -20), Punkt(0, -20)},
        // Right of H_DLUGI G's place in project 1 (G moved): H_DLUGI's label goes left.
        {u"H_DLUGI"_s, StanEmitora::Rozny, Punkt(-100, -80), Punkt(-100, -80)},
        {u"G"_s, StanEmitora::Rozny, Punkt(-70, -80), Punkt(-70, -130)},
        // I just outside the area's left edge, part of its marker inside; J_DL between it and K: no label.
        {u"I"_s, StanEmitora::Rozny, Punkt(-203, -60), Punkt(-203, -60)},
        {u"J_DL"_s, StanEmitora::Rozny, Punkt(-165, -60), Punkt(-165, -60)},
        {u"K"_s, StanEmitora::Zgodny, Punkt(-140, -60), Punkt(-140, -60)},
        // Room for N_DLUGI's label right of it by the estimate, not in a wider font: there O's marker
        // lies and B's on the left.
        {u"N_DLUGI"_s, StanEmitora::Rozny, Punkt(100, 100), Punkt(100, 100)},
        {u"O"_s, StanEmitora::Zgodny, Punkt(165, 100), Punkt(165, 100)},
    };
    SiatkaMapy g;
    g.rodzaj = sNieregularna;
    g.punkty = {{-25, -20}, {150, 0}};
    g.ile_punktow = 2;
    g.dodatkowe = {{22, -20}};
    g.ile_dod_pktow = 1;
    d.siatka1 = g;
    const UkladMapy u = Uloz_mape(d);
    ASSERT_TRUE(u.uwagi.isEmpty()) << u.uwagi.join(u'\n').toStdString();

    OpcjeRysunku o;
    o.legenda = false;
    // Every marker as drawn (a moved emitter's place in project 1 first) and every point: what the
    // labels must leave visible.
    std::map<QString, std::vector<QRectF>> znaczniki;
    {
        PlotnoZapisu p;
        Rysuj_mape(d, u, w, p, o);
        for (const auto& e : p.elementy) znaczniki[e.tytul] = e.ksztalty;
        ASSERT_EQ(znaczniki.size(), d.emitory.size());
        ASSERT_EQ(znaczniki[u"G"_s].size(), 2u);
    }
    std::vector<QRectF> punkty;
    for (QPointF q : g.punkty) punkty.emplace_back(ekran(q.x(), q.y()) - QPointF(1.6, 1.6), QSizeF(3.2, 3.2));
    for (QPointF q : g.dodatkowe) punkty.emplace_back(ekran(q.x(), q.y()) - QPointF(3, 3), QSizeF(6, 6));

    // The cases are what they claim: each label's first place covers what it should not.
    const auto szer = [](const QString& s) { return Szerokosc_tekstu(s, 11); };
    const QPointF a = ekran(0, 100), c = ekran(0, 50), f = ekran(0, -20), h = ekran(-100, -80), j = ekran(-165, -60);
    EXPECT_TRUE(Z_prawej(a, szer(u"A_DLUGI"_s)).intersects(znaczniki[u"B"_s][0]));
    EXPECT_TRUE(Z_prawej(c, szer(u"C_DLUGI"_s)).intersects(znaczniki[u"D"_s][0]));
    EXPECT_TRUE(Z_lewej(c, szer(u"C_DLUGI"_s)).intersects(znaczniki[u"E"_s][0]));
    EXPECT_TRUE(Z_prawej(f, szer(u"F_DLUGI"_s)).intersects(punkty[2]));
    EXPECT_TRUE(Z_lewej(f, szer(u"F_DLUGI"_s)).intersects(punkty[0]));
    EXPECT_TRUE(Z_prawej(h, szer(u"H_DLUGI"_s)).intersects(znaczniki[u"G"_s][0]));
    EXPECT_FALSE(Z_prawej(h, szer(u"H_DLUGI"_s)).intersects(znaczniki[u"G"_s][1]));
    EXPECT_TRUE(Z_prawej(j, szer(u"J_DL"_s)).intersects(znaczniki[u"K"_s][0]));
    EXPECT_TRUE(obszar.contains(Z_lewej(j, szer(u"J_DL"_s))));
    EXPECT_TRUE(Z_lewej(j, szer(u"J_DL"_s)).intersects(znaczniki[u"I"_s][0].intersected(obszar)));
    EXPECT_FALSE(obszar.contains(znaczniki[u"I"_s][0].center()));
    const QPointF n = ekran(100, 100);
    const PlotnoSzerokie szerokie;
    EXPECT_FALSE(Z_prawej(n, szer(u"N_DLUGI"_s)).intersects(znaczniki[u"O"_s][0]));
    EXPECT_TRUE(Z_prawej(n, szerokie.Szerokosc(u"N_DLUGI"_s, 11)).intersects(znaczniki[u"O"_s][0]));
    EXPECT_TRUE(Z_lewej(n, szerokie.Szerokosc(u"N_DLUGI"_s, 11)).intersects(znaczniki[u"B"_s][0]));

    const auto sprawdz = [&](const std::map<QString, QRectF>& etykiety) {
        for (const auto& [symbol, miejsce] : etykiety) {
            EXPECT_TRUE(obszar.contains(miejsce)) << symbol.toStdString();
            for (const auto& [inny, z] : znaczniki) {
                if (inny == symbol) continue;
                for (const QRectF& r : z)
                    EXPECT_FALSE(r.intersects(miejsce)) << symbol.toStdString() << " covers " << inny.toStdString();
            }
            for (const QRectF& r : punkty)
                EXPECT_FALSE(r.intersects(miejsce)) << symbol.toStdString() << " covers a grid point";
        }
    };
    {
        PlotnoZapisu p;
        Rysuj_mape(d, u, w, p, o);
        const std::map<QString, QRectF> etykiety = Etykiety_mapy(p, d, obszar);
        sprawdz(etykiety);
        ASSERT_TRUE(etykiety.contains(u"A_DLUGI"_s));
        EXPECT_LT(etykiety.at(u"A_DLUGI"_s).right(), a.x()); // on the left
        EXPECT_FALSE(etykiety.contains(u"C_DLUGI"_s));
        EXPECT_FALSE(etykiety.contains(u"F_DLUGI"_s));
        ASSERT_TRUE(etykiety.contains(u"H_DLUGI"_s));
        EXPECT_LT(etykiety.at(u"H_DLUGI"_s).right(), h.x());
        EXPECT_FALSE(etykiety.contains(u"J_DL"_s));
        EXPECT_FALSE(etykiety.contains(u"I"_s)); // its centre is outside the area
        // The rest have room on the right.
        for (const QString& s : {u"B"_s, u"D"_s, u"G"_s, u"K"_s, u"N_DLUGI"_s, u"O"_s}) {
            ASSERT_TRUE(etykiety.contains(s)) << s.toStdString();
            EXPECT_GT(etykiety.at(s).left(), znaczniki[s][0].center().x()) << s.toStdString();
        }
    }
    {
        PlotnoSzerokie p;
        Rysuj_mape(d, u, w, p, o);
        const std::map<QString, QRectF> etykiety = Etykiety_mapy(p, d, obszar);
        sprawdz(etykiety);
        EXPECT_FALSE(etykiety.contains(u"N_DLUGI"_s));
        EXPECT_GE(etykiety.size(), 5u);
    }
    // The emitter selected in the list is ringed: its label stands outside the ring, no label covers it.
    {
        OpcjeRysunku z_pierscieniem = o;
        z_pierscieniem.wyroznione = {3}; // D
        PlotnoZapisu p;
        Rysuj_mape(d, u, w, p, z_pierscieniem);
        const std::map<QString, QRectF> etykiety = Etykiety_mapy(p, d, obszar);
        sprawdz(etykiety);
        const QPointF dd = ekran(30, 50);
        const QRectF pierscien(dd - QPointF(15, 15), QSizeF(30, 30));
        ASSERT_TRUE(etykiety.contains(u"D"_s));
        for (const auto& [symbol, miejsce] : etykiety)
            EXPECT_FALSE(miejsce.intersects(pierscien)) << symbol.toStdString();
    }
    // In the SVG each label is fitted to the width it was given, whatever font the viewer has.
    const QString svg = QString::fromUtf8(Mapa_svg(d));
    const QRegularExpression tekst(uR"(<text ([^>]*)>([^<]*)</text>)"_s);
    int etykiety_svg = 0;
    for (auto it = tekst.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString symbol = m.captured(2).section(u' ', 0, 0);
        if (std::none_of(d.emitory.begin(), d.emitory.end(), [&](const ElementMapy& e) { return e.symbol == symbol; }))
            continue;
        ++etykiety_svg;
        EXPECT_TRUE(m.captured(1).contains(u"textLength=\""_s +
                                           QString::number(Szerokosc_tekstu(m.captured(2), 11), 'f', 1) +
                                           u"\" lengthAdjust=\"spacingAndGlyphs\""_s))
            << m.captured(0).toStdString();
    }
    EXPECT_GE(etykiety_svg, 5);

    // The legend in the upper right corner, a label right of its edge: the label goes left.
    DaneMapy l;
    l.emitory = {{u"L_DLUGI"_s, StanEmitora::Rozny, Punkt(-30, 120), Punkt(-30, 120)},
                 {u"M"_s, StanEmitora::Rozny, Punkt(-100, -30), Punkt(-100, -60)}};
    const UkladMapy ul = Uloz_mape(l);
    // The corner it takes when no marker lies there, and the legend drawn in it.
    const QSizeF rozmiar = Miejsce_legendy(l, ul) - QSizeF(8, 8);
    const QPointF rog(obszar.right() - rozmiar.width() - 8, obszar.top() + 8);
    const QRectF legenda(rog, rozmiar - QSizeF(8, 8));
    const QPointF el = ekran(-30, 120);
    EXPECT_FALSE(Znacznik_w(el).intersects(QRectF(rog, rozmiar)));
    EXPECT_TRUE(Z_prawej(el, szer(u"L_DLUGI"_s)).intersects(legenda));
    PlotnoZapisu p;
    Rysuj_mape(l, ul, w, p);
    ASSERT_EQ(p.ramki.size(), 2u); // the area's frame and the legend's
    EXPECT_EQ(p.ramki[1], legenda);
    const std::map<QString, QRectF> etykiety = Etykiety_mapy(p, l, obszar);
    ASSERT_TRUE(etykiety.contains(u"L_DLUGI"_s));
    EXPECT_FALSE(etykiety.at(u"L_DLUGI"_s).intersects(legenda));
    EXPECT_LT(etykiety.at(u"L_DLUGI"_s).right(), el.x());
}

// The scale bar in the area's lower left corner lies under the emitters: a marker there stays
// visible, and no label covers the bar.
TEST(Mapa, PodzialkaPodEmitorami) {
    // What was drawn, in order: the scale bar's white ground, each emitter, each label.
    class PlotnoKolejnosci : public PlotnoZapisu {
      public:
        QStringList kolejnosc;
        QRectF podzialka;
        void Prostokat(const QRectF& r, const Pioro& p, std::optional<Kolor> wypelnienie) override {
            if (p.kolor == 0xffffff && wypelnienie == 0xffffffu && p.grubosc == 0) {
                kolejnosc << u"podziałka"_s;
                podzialka = r;
            }
            PlotnoZapisu::Prostokat(r, p, wypelnienie);
        }
        void Poczatek_emitora(const QString& klasa, const QString& tytul) override {
            kolejnosc << tytul;
            PlotnoZapisu::Poczatek_emitora(klasa, tytul);
        }
    };
    const QRectF obszar(50, 20, 400, 300);
    Widok w;
    w.obszar = obszar;
    w.skala = 1;
    w.srodek = {0, 0};
    DaneMapy d;
    // P_DLUGI on the bar, R beside it, S far away.
    d.emitory = {{u"P_DLUGI"_s, StanEmitora::Rozny, Punkt(-160, -135), Punkt(-160, -135)},
                 {u"R"_s, StanEmitora::Zgodny, Punkt(-120, -120), Punkt(-120, -120)},
                 {u"S"_s, StanEmitora::Zgodny, Punkt(100, 100), Punkt(100, 100)}};
    PlotnoKolejnosci p;
    Rysuj_mape(d, Uloz_mape(d), w, p);
    ASSERT_EQ(p.kolejnosc.size(), 4) << p.kolejnosc.join(u' ').toStdString();
    EXPECT_EQ(p.kolejnosc.front(), u"podziałka"_s);
    EXPECT_TRUE(p.podzialka.contains(w.Na_ekran({-160, -135})));
    for (const auto& [symbol, miejsce] : Etykiety_mapy(p, d, obszar))
        EXPECT_FALSE(miejsce.intersects(p.podzialka)) << symbol.toStdString();
    EXPECT_TRUE(Etykiety_mapy(p, d, obszar).contains(u"S"_s));
}

// Symbols with what XML 1.0 cannot carry still give a well-formed document.
TEST(Mapa, ZnakiSpozaXml) {
    DaneMapy d;
    const QString symbole[] = {QString(QChar(0xFFFF)) + u"A"_s, u"B"_s + QChar(0xD800), QString(QChar(0xDC00)),
                               u"C\x01\x1b]]>"_s, QString::fromUtf8("D\xF0\x9F\x98\x80")};
    for (const QString& s : symbole) d.emitory.push_back({s, StanEmitora::Rozny, Punkt(1, 1), Punkt(2, 2)});
    const Svg s = Czytaj_svg(Mapa_svg(d));
    ASSERT_TRUE(s.poprawny);
    ASSERT_EQ(s.emitory.size(), 5u);
    EXPECT_EQ(s.emitory.back().tytul, QString::fromUtf8("D\xF0\x9F\x98\x80")); // a whole pair stays
}

TEST(Mapa, KazdyRodzajSiatki) {
    struct Przypadek {
        int rodzaj;
        int punkty;    // points stored (kinds drawn from their points)
        int kropki;    // dots drawn (-1: any number above 0)
        int obrysy;    // grid outlines
        QString uwaga; // a note the map must make ("" for none)
    };
    const Przypadek przypadki[] = {
        {sPrzeplot, 0, 2 * 4 + 2 * 3, 1, {}}, // every second row shifted by half a step: one node fewer
        {sProstokatna, 0, 16, 1, {}},
        {sRecznie, 5, 5, 0, {}},
        {sRecznie, 0, 0, 0, u"w projekcie nie ma zapisanych punktów tej siatki"_s},
        {sPodKatem, 0, 16, 1, {}},
        {sWzdluzDrogi, 0, 0, 0, u"jej punkty wyznacza droga, a w projekcie nie są zapisane"_s},
        {sPunktyPrzyDrodze, 7, 7, 0, {}},
        {sNieregularna, 9, 9, 0, {}},
        {sNieregularna, -3, 3, 0, u"zadeklarowano 1000000 punktów, w projekcie zapisano 3"_s},
        {9, 3, 3, 0, u"rodzaj nieznany programowi"_s},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.rodzaj * 100 + std::abs(p.punkty));
        DaneMapy d;
        d.emitory = {{u"E1"_s, StanEmitora::Zgodny, Punkt(0, 0), Punkt(0, 0)}};
        SiatkaMapy g;
        g.rodzaj = p.rodzaj;
        g.X0 = 0, g.Xk = 300, g.Dx = 100, g.Y0 = 0, g.Yk = 300, g.Dy = 100, g.kat = 10;
        for (int i = 0; i < std::abs(p.punkty); ++i) g.punkty.emplace_back(50.0 * i, 20.0 * i);
        g.ile_punktow = p.punkty < 0 ? 1000000 : std::abs(p.punkty); // fewer stored than declared
        d.siatka1 = g;
        const Svg s = Czytaj_svg(Mapa_svg(d));
        ASSERT_TRUE(s.poprawny);
        int obrysy = 0;
        for (const auto& w : s.wielokaty) obrysy += w.first == u"#3d5a80"_s;
        EXPECT_EQ(obrysy, p.obrysy);
        EXPECT_EQ(s.kropki, p.kropki);
        if (p.uwaga.isEmpty()) {
            EXPECT_FALSE(Uwagi(s).contains(u"Siatka projektu 1"_s)) << Uwagi(s).toStdString();
        } else {
            EXPECT_TRUE(Uwagi(s).contains(u"Siatka projektu 1 ("_s + NazwyRodzajowSiatki(p.rodzaj).trimmed()))
                << Uwagi(s).toStdString();
            EXPECT_TRUE(Uwagi(s).contains(p.uwaga)) << Uwagi(s).toStdString();
        }
    }
}

// Coordinates a damaged project may hold: whatever they are, the map ends, stays a valid picture and
// says what it left out.
TEST(Mapa, SkrajneWspolrzedneNieZatrzymujaRysowania) {
    struct Przypadek {
        const char* nazwa;
        double x0, skok; // the emitters at x0, x0 + skok, ...; the grid from x0 - 1e308 to x0 + 1e308
        QString uwaga;
    };
    const Przypadek przypadki[] = {
        {"blisko siebie przy 1e18", 1e18, 1, u"jej współrzędne nie są liczbami albo są absurdalnie duże"_s},
        {"siatka od -1e308 do 1e308", 0, 100, u"jej współrzędne nie są liczbami albo są absurdalnie duże"_s},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        DaneMapy d;
        for (int i = 0; i < 7; ++i) {
            const GeometriaEmitora g = Punkt(p.x0 + i * p.skok, p.x0 + (i % 3) * p.skok);
            d.emitory.push_back({u"E%1"_s.arg(i), StanEmitora::Zgodny, g, g});
        }
        SiatkaMapy s;
        s.X0 = p.x0 - 1e308, s.Xk = p.x0 + 1e308, s.Y0 = p.x0, s.Yk = p.x0 + 1000, s.Dx = 100, s.Dy = 100;
        d.siatka1 = s;
        const QByteArray svg = Mapa_svg(d);
        const Svg odczytany = Czytaj_svg(svg);
        ASSERT_TRUE(odczytany.poprawny);
        EXPECT_FALSE(svg.contains("nan")) << p.nazwa;
        EXPECT_FALSE(svg.contains("inf"));
        EXPECT_LT(svg.size(), 200000);
        EXPECT_TRUE(Uwagi(odczytany).contains(p.uwaga)) << Uwagi(odczytany).toStdString();
    }
}

TEST(Mapa, CzegoNieUmieszczaMowiZamiastRysowac) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Przypadek {
        const char* nazwa;
        std::vector<ElementMapy> emitory;
        QStringList narysowane;
        QString uwaga;
    };
    const Przypadek przypadki[] = {
        {"zero daleko od zakładu",
         {{u"E1"_s, StanEmitora::Zgodny, Punkt(500000, 5600000), Punkt(500000, 5600000)},
          {u"E2"_s, StanEmitora::Zgodny, Punkt(501000, 5601000), Punkt(501000, 5601000)},
          {u"E3"_s, StanEmitora::Tylko1, Punkt(0, 0), std::nullopt}},
         {u"E1"_s, u"E2"_s},
         u"o współrzędnych (0, 0), daleko od pozostałych (zapewne współrzędnych nie wpisano): E3."_s},
        {"zero w zakładzie przy początku układu",
         {{u"E1"_s, StanEmitora::Zgodny, Punkt(100, 200), Punkt(100, 200)},
          {u"E3"_s, StanEmitora::Tylko1, Punkt(0, 0), std::nullopt}},
         {u"E1"_s, u"E3"_s},
         {}},
        {"nie liczby",
         {{u"E1"_s, StanEmitora::Zgodny, Punkt(100, 200), Punkt(100, 200)},
          {u"E2"_s, StanEmitora::Rozny, Punkt(nan, 200), Punkt(150, 250)},
          {u"E3"_s, StanEmitora::Tylko2, std::nullopt, Punkt(std::numeric_limits<double>::infinity(), 1)}},
         {u"E1"_s, u"E2"_s},
         u"których współrzędne nie są liczbami albo są absurdalnie duże: E2 (projekt 1), E3."_s},
        {"jeden daleko od reszty (cyfra za dużo)",
         {{u"E1"_s, StanEmitora::Zgodny, Punkt(500000, 5600000), Punkt(500000, 5600000)},
          {u"E2"_s, StanEmitora::Zgodny, Punkt(501000, 5601000), Punkt(501000, 5601000)},
          {u"E3"_s, StanEmitora::Zgodny, Punkt(502000, 5600500), Punkt(502000, 5600500)},
          {u"E4"_s, StanEmitora::Rozny, Punkt(5020000, 5600500), Punkt(502000, 5600500)},
          {u"E5"_s, StanEmitora::Tylko2, std::nullopt, Punkt(1e308, -1e308)}},
         {u"E1"_s, u"E2"_s, u"E3"_s, u"E4"_s},
         u"daleko od pozostałych (ponad 22,4 km od środka zakładu; zapewne błąd we współrzędnych): E4 (projekt 1)."_s},
        {"nieodczytane",
         {{u"E1"_s, StanEmitora::Zgodny, Punkt(100, 200), Punkt(100, 200)},
          {u"E9"_s, StanEmitora::Tylko1, std::nullopt, std::nullopt}},
         {u"E1"_s},
         u"Położenia emitorów nie odczytano (projekty czytano po jednym emitorze): E9."_s},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        DaneMapy d;
        d.emitory = p.emitory;
        const Svg s = Czytaj_svg(Mapa_svg(d));
        ASSERT_TRUE(s.poprawny);
        QStringList narysowane;
        for (const ElementSvg& e : s.emitory) narysowane << e.tytul;
        EXPECT_EQ(narysowane, p.narysowane);
        if (!p.uwaga.isEmpty()) {
            EXPECT_TRUE(Uwagi(s).contains(p.uwaga)) << Uwagi(s).toStdString();
        }
        // Whatever is drawn stays inside the drawing: no coordinate that is not a number, none far off.
        for (const ElementSvg& e : s.emitory) {
            EXPECT_TRUE(std::isfinite(e.srodek.x()) && e.srodek.x() > 0 && e.srodek.x() < kSzerokoscStrony);
            EXPECT_TRUE(std::isfinite(e.srodek.y()) && e.srodek.y() > 0 && e.srodek.y() < 800);
        }
    }
}

// Records how far from the drawing's area anything was drawn.
class PlotnoZasiegu : public Plotno {
  public:
    double najdalej = 0;
    QRectF obszar;
    void Punkt(QPointF p) {
        najdalej = std::max(
            {najdalej, obszar.left() - p.x(), p.x() - obszar.right(), obszar.top() - p.y(), p.y() - obszar.bottom()});
    }
    void Linia(QPointF a, QPointF b, const Pioro&) override {
        Punkt(a);
        Punkt(b);
    }
    void Lamana(const std::vector<QPointF>& pkt, bool, const Pioro&, std::optional<Kolor>) override {
        for (QPointF q : pkt) Punkt(q);
    }
    void Okrag(QPointF c, double r, const Pioro&, std::optional<Kolor>) override {
        Punkt(c + QPointF(r, r));
        Punkt(c - QPointF(r, r));
    }
    void Kropki(const std::vector<QPointF>& pkt, double, Kolor, bool) override {
        for (QPointF q : pkt) Punkt(q);
    }
    void Tekst(QPointF, const QString&, double, Wyrownanie, Kolor, bool) override {}
    void Przytnij(const QRectF&) override {}
    void Bez_przyciecia() override {}
};

// The map's notes with a count take the form that number needs.
TEST(Mapa, UwagiZLiczbaWeWlasciwejFormie) {
    const struct {
        int ile;
        const char* uwaga;
    } zrodla[] = {{1, "1 źródło liniowe lub powierzchniowe (wielokąty"},
                  {2, "2 źródła liniowe lub powierzchniowe (wielokąty"},
                  {5, "5 źródeł liniowych lub powierzchniowych (wielokąty"}};
    for (const auto& z : zrodla) {
        SCOPED_TRACE(z.ile);
        DaneMapy d;
        for (int i = 0; i < z.ile; ++i) {
            GeometriaEmitora g = Punkt(100 * i, 50);
            g.model = Powierzchniowy; // a shape without a size: drawn at its point only
            d.emitory.push_back({u"P"_s + QString::number(i), StanEmitora::Tylko1, g, std::nullopt});
        }
        EXPECT_TRUE(Uloz_mape(d).uwagi.join(u'\n').contains(QString::fromUtf8(z.uwaga)))
            << Uloz_mape(d).uwagi.join(u'\n').toStdString();
    }
    // The list of emitters left out names ten and counts the rest in the genitive.
    const struct {
        int zer;
        const char* koniec;
    } listy[] = {{11, ", E9 i 1 innego."}, {12, ", E9 i 2 innych."}, {15, ", E9 i 5 innych."}};
    for (const auto& l : listy) {
        SCOPED_TRACE(l.zer);
        DaneMapy d;
        d.emitory = {{u"A"_s, StanEmitora::Zgodny, Punkt(500000, 5600000), Punkt(500000, 5600000)},
                     {u"B"_s, StanEmitora::Zgodny, Punkt(501000, 5601000), Punkt(501000, 5601000)}};
        for (int i = 0; i < l.zer; ++i)
            d.emitory.push_back({u"E"_s + QString::number(i), StanEmitora::Tylko1, Punkt(0, 0), std::nullopt});
        const QString uwagi = Uloz_mape(d).uwagi.join(u'\n');
        EXPECT_TRUE(uwagi.contains(QString::fromUtf8(l.koniec))) << uwagi.toStdString();
    }
}

// Zoomed in as far as the window lets: a long line, a big circle and a move far out of sight reach
// the surface with coordinates near the area (a surface given a million-pixel-wide shape may crawl).
TEST(Mapa, PrzyDuzymPowiekszeniuNicNieWychodziDaleko) {
    GeometriaEmitora linia = Punkt(0, 0), kolo = Punkt(3, 0);
    linia.model = Liniowy;
    linia.pocz_x = -5000, linia.pocz_y = -10, linia.kon_x = 5000, linia.kon_y = 10;
    kolo.model = Powierzchniowy;
    kolo.ksztalt = pOkragly;
    kolo.srednica = 8000;
    DaneMapy d;
    d.emitory = {{u"L"_s, StanEmitora::Zgodny, linia, linia},
                 {u"K"_s, StanEmitora::Zgodny, kolo, kolo},
                 {u"P"_s, StanEmitora::Rozny, Punkt(-4000, 0), Punkt(0.001, 0)}};
    SiatkaMapy g;
    g.X0 = -6000, g.Xk = 6000, g.Dx = 500, g.Y0 = -6000, g.Yk = 6000, g.Dy = 500;
    d.siatka1 = g;
    g.rodzaj = sPodKatem;
    g.kat = 10;
    d.siatka2 = g;
    const UkladMapy u = Uloz_mape(d);
    Widok w;
    w.obszar = QRectF(0, 0, 1000, 800);
    w.skala = 1e6;
    w.srodek = {0, 0};
    PlotnoZasiegu p;
    p.obszar = w.obszar;
    Rysuj_mape(d, u, w, p);
    EXPECT_LT(p.najdalej, 100);
}

// Doubles equal bit for bit, NaN included.
bool Te_same(const std::optional<GeometriaEmitora>& a, const std::optional<GeometriaEmitora>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || std::memcmp(&*a, &*b, sizeof(GeometriaEmitora)) == 0;
}

TEST(Mapa, DaneMapyPrzezProtokolBezStrat) {
    DaneMapy d = Mala_mapa();
    GeometriaEmitora dziwna;
    dziwna.x = std::numeric_limits<double>::quiet_NaN();
    dziwna.y = -std::numeric_limits<double>::infinity();
    dziwna.model = 1;
    dziwna.ksztalt = 0;
    dziwna.pocz_x = 0.1 + 0.2; // every digit of a double
    dziwna.kon_y = -1e-300;
    d.emitory.push_back({u"tab\tnowa\nlinia\\"_s, StanEmitora::Rozny, dziwna, std::nullopt});
    for (int i = 0; i < 4500; ++i) d.siatka1->punkty.emplace_back(i * 0.5, -i / 3.0); // several messages
    d.siatka2->dodatkowe = {{1, 2}, {3, 4}};
    DaneMapy odczytane;
    int linie = 0;
    const auto przez_linie = [&](const QString& rodzaj, const QStringList& pola) {
        ++linie;
        QByteArray linia = proces::Zakoduj(rodzaj, pola);
        linia.chop(1);
        QString blad;
        const std::optional<proces::Wiadomosc> w = proces::Odczytaj(linia, proces::Nadawca::Proces, &blad);
        ASSERT_TRUE(w) << blad.toStdString();
        ASSERT_TRUE(proces::Wiadomosc_mapy(w->rodzaj));
        ASSERT_TRUE(proces::Czytaj_wiadomosc_mapy(w->rodzaj, w->pola, odczytane, &blad)) << blad.toStdString();
    };
    proces::Wyslij_emitory_mapy(d.emitory, przez_linie);
    proces::Wyslij_siatki_mapy(*d.siatka1, *d.siatka2, przez_linie);
    EXPECT_EQ(linie, static_cast<int>(d.emitory.size()) + 2 + 3 + 1);
    ASSERT_EQ(odczytane.emitory.size(), d.emitory.size());
    for (std::size_t i = 0; i < d.emitory.size(); ++i) {
        EXPECT_EQ(odczytane.emitory[i].symbol, d.emitory[i].symbol);
        EXPECT_EQ(odczytane.emitory[i].stan, d.emitory[i].stan);
        EXPECT_TRUE(Te_same(odczytane.emitory[i].g1, d.emitory[i].g1)) << i;
        EXPECT_TRUE(Te_same(odczytane.emitory[i].g2, d.emitory[i].g2)) << i;
    }
    EXPECT_EQ(odczytane.siatka1, d.siatka1);
    EXPECT_EQ(odczytane.siatka2, d.siatka2);

    // What a damaged or hostile process might send instead.
    const std::vector<std::pair<QString, QStringList>> zle = {
        {u"mapa_emitor"_s, {u"E1"_s, u"inny"_s, QString(), QString()}},
        {u"mapa_emitor"_s, {u"E1"_s, u"zgodny"_s, u"0 0 1 2"_s, QString()}},
        {u"mapa_emitor"_s, {u"E1"_s, u"zgodny"_s, u"0 0 x 2 0 0 0 0 0"_s, QString()}},
        {u"mapa_siatka"_s, {u"3"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
        {u"mapa_punkty"_s, {u"1"_s, u"siatka"_s, u"1 2;3"_s}},
        {u"mapa_punkty"_s, {u"2"_s, u"inne"_s, u"1 2"_s}},
    };
    for (const auto& [rodzaj, pola] : zle) {
        DaneMapy m;
        m.siatka1 = SiatkaMapy();
        QString blad;
        EXPECT_FALSE(proces::Czytaj_wiadomosc_mapy(rodzaj, pola, m, &blad)) << pola.join(u'|').toStdString();
        EXPECT_TRUE(blad.startsWith(u"niepoprawne dane mapy"_s));
    }
}

// A run's map, collected as the fronts collect it.
class RaportMapy : public RaportTestowy {
  public:
    DaneMapy mapa;
    bool emitory = false;
    void Emitory_mapy(const std::vector<ElementMapy>& e) override {
        mapa.emitory = e;
        emitory = true;
    }
    void Siatki_mapy(const SiatkaMapy& g1, const SiatkaMapy& g2) override {
        mapa.siatka1 = g1;
        mapa.siatka2 = g2;
    }
};

class MapaPrzebiegu : public Przebieg {
  protected:
    // E1 equal, E2 moved by 50 m, E3 only in project 1, E4 twice in project 2, E5 only in project 2,
    // E6 a circular area source, E7 a straight line source; a rectangular grid against the same grid
    // turned by 30 degrees.
    void Zbuduj() {
        for (const bool drugi : {false, true}) {
            budowa::Projekt p(drugi ? p2 : p1);
            p.Zaklad({{u"KSZTALT_SIATKI"_s, qint64(drugi ? sPodKatem : sProstokatna)},
                      {u"ALFA"_s, 30.0},
                      {u"POCZ_X"_s, 500.0},
                      {u"KONIEC_X"_s, 2000.0},
                      {u"SKOK_X"_s, 100.0},
                      {u"POCZ_Y"_s, 1500.0},
                      {u"KONIEC_Y"_s, 3000.0},
                      {u"SKOK_Y"_s, 100.0},
                      {u"ILE_DODATK"_s, qint64(2)},
                      {u"ILE_PKTOW"_s, qint64(5)}});
            // Five points declared, two stored: the map gets those two, not three more at (0, 0).
            p.Punkt(3, 2, 600, 1600);
            p.Punkt(3, 4, 800, 1600);
            p.Punkt(4, 1, 700, 1700);
            p.Punkt(4, 2, 1900, 2900);
            p.Emitor(u"E1"_s, {{u"XE"_s, 1000.0}, {u"YE"_s, 2000.0}});
            p.Emitor(u"E2"_s, {{u"XE"_s, drugi ? 1650.0 : 1600.0}, {u"YE"_s, 2000.0}});
            if (!drugi) p.Emitor(u"E3"_s, {{u"XE"_s, 1000.0}, {u"YE"_s, 2300.0}});
            p.Emitor(u"E4"_s, {{u"XE"_s, 1200.0}, {u"YE"_s, 1800.0}});
            if (drugi) {
                p.Emitor(u"E4"_s, {{u"XE"_s, 1250.0}, {u"YE"_s, 1800.0}});
                p.Emitor(u"E5"_s, {{u"XE"_s, 1300.0}, {u"YE"_s, 2600.0}});
            }
            p.Emitor(u"E6"_s, {{u"XE"_s, 1700.0},
                               {u"YE"_s, 2700.0},
                               {u"MODEL_TEOR"_s, qint64(Powierzchniowy)},
                               {u"KSZTALT_POW"_s, qint64(pOkragly)},
                               {u"SREDN_POW"_s, 80.0}});
            p.Emitor(u"E7"_s, {{u"XE"_s, 800.0},
                               {u"YE"_s, 2800.0},
                               {u"MODEL_TEOR"_s, qint64(Liniowy)},
                               {u"KSZTALT_LIN"_s, qint64(prosty)},
                               {u"POCZ_X"_s, 700.0},
                               {u"POCZ_Y"_s, 2750.0},
                               {u"KON_X"_s, 900.0},
                               {u"KON_Y"_s, 2850.0}});
        }
    }
    const std::map<QString, QStringList> oczekiwane_ = {
        {u"E1"_s, {u"emitor zgodny"_s}},
        {u"E2"_s, {u"emitor rozny"_s}},
        {u"E3"_s, {u"emitor tylko1"_s}},
        {u"E4"_s, {u"emitor powtorzony"_s, u"emitor powtorzony"_s, u"emitor powtorzony"_s}},
        {u"E5"_s, {u"emitor tylko2"_s}},
        {u"E6"_s, {u"emitor zgodny"_s}},
        {u"E7"_s, {u"emitor zgodny"_s}},
    };
};

TEST_F(MapaPrzebiegu, ObaCzytnikiDajaTeSamaMape) {
    Zbuduj();
    ustawienia.mapa = true;
    RaportMapy strumien;
    strumien.odpowiedz_tak = true;
    ASSERT_EQ(Uruchom(strumien), StanKonca::Ukonczony) << Opisy(strumien.wiersze).toStdString();
    ASSERT_TRUE(strumien.emitory);
    ASSERT_EQ(strumien.mapa.emitory.size(), 9u);
    for (const ElementMapy& e : strumien.mapa.emitory) {
        EXPECT_TRUE(e.g1 || e.g2) << e.symbol.toStdString();
        EXPECT_TRUE(oczekiwane_.at(e.symbol).contains(u"emitor "_s + Klucz_stanu_emitora(e.stan)));
    }
    const ElementMapy& e7 = strumien.mapa.emitory[5]; // project 1's order, then project 2's unpaired
    ASSERT_EQ(e7.symbol, u"E7"_s);
    EXPECT_EQ(e7.g2->pocz_x, 700);
    EXPECT_EQ(e7.g2->kon_y, 2850);
    EXPECT_EQ(strumien.mapa.siatka2->rodzaj, sPodKatem);
    EXPECT_EQ(strumien.mapa.siatka2->kat, 30);
    EXPECT_EQ(strumien.mapa.siatka1->dodatkowe, (std::vector<QPointF>{{700, 1700}, {1900, 2900}}));
    EXPECT_EQ(strumien.mapa.siatka1->punkty, (std::vector<QPointF>{{600, 1600}, {800, 1600}}));
    EXPECT_EQ(strumien.mapa.siatka1->ile_punktow, 5);

    ustawienia.odczyt_strumieniowy = false;
    Nowe_porownanie();
    RaportMapy po_jednym;
    po_jednym.odpowiedz_tak = true;
    ASSERT_EQ(Uruchom(po_jednym), StanKonca::Ukonczony);
    ASSERT_EQ(po_jednym.mapa.emitory.size(), strumien.mapa.emitory.size());
    for (std::size_t i = 0; i < strumien.mapa.emitory.size(); ++i) {
        const ElementMapy &a = strumien.mapa.emitory[i], &b = po_jednym.mapa.emitory[i];
        EXPECT_EQ(a.symbol, b.symbol);
        EXPECT_EQ(a.stan, b.stan);
        // The per-emitter reader knows the places of the emitters it read: those of the pairs.
        if (b.g1 || b.g2) {
            EXPECT_EQ(a.g1, b.g1) << a.symbol.toStdString();
            EXPECT_EQ(a.g2, b.g2) << a.symbol.toStdString();
        }
    }
    EXPECT_EQ(po_jednym.mapa.siatka1, strumien.mapa.siatka1);

    // Without the map asked for, the run reports none.
    ustawienia.mapa = false;
    ustawienia.odczyt_strumieniowy = true;
    Nowe_porownanie();
    RaportMapy bez;
    bez.odpowiedz_tak = true;
    Uruchom(bez);
    EXPECT_FALSE(bez.emitory);
}

TEST_F(MapaPrzebiegu, WierszPolecenZapisujeMapeSvgIHtml) {
    Zbuduj();
    const QString svg = Plik(u"mapa.svg"_s), html = Plik(u"r.html"_s);
    const WynikCli w = Uruchom_cli({u"--tak"_s, u"-q"_s, u"--biblioteka"_s, lib, u"--mapa"_s, svg, u"--format"_s,
                                    u"html"_s, u"-o"_s, html, p1, p2});
    ASSERT_EQ(w.kod, 1) << w.bledy.toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Svg s = Czytaj_svg(f.readAll());
    ASSERT_TRUE(s.poprawny);
    std::map<QString, QStringList> klasy;
    for (const ElementSvg& e : s.emitory) klasy[e.tytul] << e.klasa;
    EXPECT_EQ(klasy, oczekiwane_);
    QFile h(html);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QByteArray strona = h.readAll();
    EXPECT_TRUE(strona.contains("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"mapa\""));
    EXPECT_EQ(strona.count("<g class=\"emitor "), 9);

    // A run that stops before the emitters' end writes no map and says so.
    QFile::remove(svg);
    const WynikCli stop = Uruchom_cli({u"-q"_s, u"--biblioteka"_s, lib, u"--mapa"_s, svg, p1, p2});
    EXPECT_EQ(stop.kod, 1);
    EXPECT_FALSE(QFile::exists(svg));
    EXPECT_TRUE(stop.bledy.contains("Mapy nie zapisano: porównanie nie doszło do końca emitorów."))
        << stop.bledy.toStdString();
    // The map never overwrites a file that is read, nor the list.
    const WynikCli ten_sam = Uruchom_cli({u"--tak"_s, u"--biblioteka"_s, lib, u"--mapa"_s, p2, p1, p2});
    EXPECT_EQ(ten_sam.kod, 2);
    EXPECT_TRUE(ten_sam.bledy.contains("jest plikiem projektu 2")) << ten_sam.bledy.toStdString();
    EXPECT_TRUE(ten_sam.bledy.contains("podaj po --mapa inny plik"));
    const WynikCli z_lista = Uruchom_cli({u"--biblioteka"_s, lib, u"--mapa"_s, html, u"-o"_s, html, p1, p2});
    EXPECT_EQ(z_lista.kod, 2);
}

} // namespace
