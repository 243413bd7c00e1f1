/*
 * Writes the map as SVG text through the shared drawing routine. PlotnoSvg implements the drawing
 * surface by appending one SVG element per call to a string; Rysuj_strone_mapy draws the whole
 * page onto it and returns the page height. Mapa_svg_element then wraps that string in an <svg>
 * root sized to the page, and Mapa_svg adds the XML declaration and encodes it as UTF-8.
 */
#include "mapa/MapaSvg.h"

#include "mapa/RysunekMapy.h"
#include "narzedzia/Tekst_xml.h"

namespace zelvok {

namespace {

// Every coordinate and size is written with one decimal place, e.g. 12.345 gives "12.3".
QString Liczba(double v) { return QString::number(v, 'f', 1); }

// Six hex digits, zero-padded, so 0x0072b2 gives "#0072b2" rather than "#72b2".
QString Kolor_svg(Kolor k) { return QStringLiteral("#%1").arg(k, 6, 16, QLatin1Char('0')); }

class PlotnoSvg : public Plotno {
  public:
    QString svg;

    void Linia(QPointF a, QPointF b, const Pioro& p) override {
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>\n")
                   .arg(Liczba(a.x()), Liczba(a.y()), Liczba(b.x()), Liczba(b.y()), Styl(p, std::nullopt));
    }
    void Lamana(const std::vector<QPointF>& punkty, bool zamknieta, const Pioro& p,
                std::optional<Kolor> wypelnienie) override {
        QString pkt;
        for (QPointF q : punkty) pkt += Liczba(q.x()) + QLatin1Char(',') + Liczba(q.y()) + QLatin1Char(' ');
        svg += QStringLiteral("<%1 points=\"%2\"%3/>\n")
                   .arg(zamknieta ? QStringLiteral("polygon") : QStringLiteral("polyline"), pkt.trimmed(),
                        Styl(p, wypelnienie));
    }
    void Okrag(QPointF c, double r, const Pioro& p, std::optional<Kolor> wypelnienie) override {
        svg += QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\"%4/>\n")
                   .arg(Liczba(c.x()), Liczba(c.y()), Liczba(r), Styl(p, wypelnienie));
    }
    void Prostokat(const QRectF& r, const Pioro& p, std::optional<Kolor> wypelnienie) override {
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5/>\n")
                   .arg(Liczba(r.x()), Liczba(r.y()), Liczba(r.width()), Liczba(r.height()), Styl(p, wypelnienie));
    }
    void Kropki(const std::vector<QPointF>& punkty, double r, Kolor kolor, bool puste) override {
        QString d;
        // Each ring starts at its leftmost point and goes round as two half-circle arcs of radius
        // r across the diameter; for r = 2.4 each ring is "M x-2.4 y a2.4 2.4 0 1 0 4.8 0a2.4 2.4
        // 0 1 0 -4.8 0".
        if (puste) { // one path of circles, each drawn as two arcs
            const QString luk = QStringLiteral("a%1 %1 0 1 0 %2 0a%1 %1 0 1 0 -%2 0").arg(Liczba(r), Liczba(2 * r));
            for (QPointF q : punkty) d += QLatin1Char('M') + Liczba(q.x() - r) + QLatin1Char(' ') + Liczba(q.y()) + luk;
            svg += QStringLiteral("<path d=\"%1\" stroke=\"%2\" stroke-width=\"0.9\" fill=\"none\"/>\n")
                       .arg(d, Kolor_svg(kolor));
            return;
        }
        // One path of zero-length round-capped strokes: small for thousands of points.
        for (QPointF q : punkty)
            d += QLatin1Char('M') + Liczba(q.x()) + QLatin1Char(' ') + Liczba(q.y()) + QStringLiteral("h0");
        // A zero-length stroke with round caps of width 2r shows as a filled dot of radius r.
        svg += QStringLiteral("<path d=\"%1\" stroke=\"%2\" stroke-width=\"%3\" stroke-linecap=\"round\" "
                              "fill=\"none\"/>\n")
                   .arg(d, Kolor_svg(kolor), Liczba(2 * r));
    }
    void Tekst(QPointF p, const QString& tekst, double rozmiar, Wyrownanie w, Kolor kolor, bool pogrubiony) override {
        const QString kotwica = w == Wyrownanie::DoLewej  ? QStringLiteral("start")
                                : w == Wyrownanie::Srodek ? QStringLiteral("middle")
                                                          : QStringLiteral("end");
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" text-anchor=\"%4\" fill=\"%5\"%6>%7</text>\n")
                   .arg(Liczba(p.x()), Liczba(p.y()), Liczba(rozmiar), kotwica, Kolor_svg(kolor),
                        pogrubiony ? QStringLiteral(" font-weight=\"bold\"") : QString(), Tekst_xml(tekst));
    }
    // Fitted to its width in whatever font the viewer has: it keeps off the markers beside it.
    void Etykieta(QPointF p, const QString& tekst, double rozmiar, double szerokosc, Kolor kolor) override {
        // textLength with spacingAndGlyphs stretches or squeezes the glyphs to exactly szerokosc,
        // the width the label was placed for, whatever the font's real width.
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" fill=\"%4\" textLength=\"%5\" "
                              "lengthAdjust=\"spacingAndGlyphs\">%6</text>\n")
                   .arg(Liczba(p.x()), Liczba(p.y()), Liczba(rozmiar), Kolor_svg(kolor), Liczba(szerokosc),
                        Tekst_xml(tekst));
    }
    void Przytnij(const QRectF& r) override {
        // Opens a clipped group that stays open until Bez_przyciecia writes its closing tag, so
        // the two calls must pair for the document to be well-formed.
        svg += QStringLiteral("<clipPath id=\"obszar-mapy\"><rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>"
                              "</clipPath>\n<g clip-path=\"url(#obszar-mapy)\">\n")
                   .arg(Liczba(r.x()), Liczba(r.y()), Liczba(r.width()), Liczba(r.height()));
    }
    void Bez_przyciecia() override { svg += QStringLiteral("</g>\n"); }
    // Opens a group that Koniec_emitora closes; the title is escaped, so a symbol with markup
    // characters stays text.
    void Poczatek_emitora(const QString& klasa, const QString& tytul) override {
        svg += QStringLiteral("<g class=\"%1\"><title>%2</title>\n").arg(klasa, Tekst_xml(tytul));
    }
    void Koniec_emitora() override { svg += QStringLiteral("</g>\n"); }

  private:
    // Fill is always written, "none" when absent; the stroke only for a positive width, so a
    // zero-width pen leaves the shape unoutlined.
    static QString Styl(const Pioro& p, std::optional<Kolor> wypelnienie) {
        QString s = QStringLiteral(" fill=\"%1\"").arg(wypelnienie ? Kolor_svg(*wypelnienie) : QStringLiteral("none"));
        if (p.grubosc > 0)
            s += QStringLiteral(" stroke=\"%1\" stroke-width=\"%2\"").arg(Kolor_svg(p.kolor), Liczba(p.grubosc));
        if (p.kreski) s += QStringLiteral(" stroke-dasharray=\"5,3\"");
        return s;
    }
};

} // namespace

// The page is drawn first because its height depends on how many lines the notes under the map
// take; the viewBox equals the size, so one user unit is one pixel.
QString Mapa_svg_element(const DaneMapy& d) {
    PlotnoSvg p;
    const double wys = Rysuj_strone_mapy(d, p);
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"mapa\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" font-family=\"DejaVu Sans, Arial, sans-serif\">\n")
               .arg(Liczba(kSzerokoscStrony), Liczba(wys)) +
           p.svg + QStringLiteral("</svg>\n");
}

QByteArray Mapa_svg(const DaneMapy& d) {
    // The declaration names UTF-8, matching the toUtf8 encoding of the element.
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + Mapa_svg_element(d).toUtf8();
}

} // namespace zelvok
