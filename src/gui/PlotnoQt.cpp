/*
 * Carries out the map's drawing calls on a QPainter held by reference, so the painter must outlive
 * the canvas. Each shape first sets the painter's pen and brush from its Pioro and optional fill
 * through Ustaw. Text is placed by measuring its width for centred or right alignment. Clipping is
 * a save/restore pair on the painter, so Przytnij and Bez_przyciecia must be called in pairs.
 */
#include "PlotnoQt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

namespace zelvok::gui {

namespace {
// The Kolor value is taken as a QRgb; fromRgb ignores the alpha byte, so every colour drawn is
// opaque.
QColor Kolor_qt(Kolor k) { return QColor::fromRgb(static_cast<QRgb>(k)); }
} // namespace

PlotnoQt::PlotnoQt(QPainter& p) : p_(p), czcionka_(QStringLiteral("DejaVu Sans")) {
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::TextAntialiasing);
}

void PlotnoQt::Ustaw(const Pioro& p, std::optional<Kolor> wypelnienie) {
    // A zero or negative thickness means no outline, so only the fill, if any, is painted.
    if (p.grubosc > 0) {
        QPen pioro(Kolor_qt(p.kolor), p.grubosc);
        // Qt measures dash lengths in units of the pen width, so dividing by the thickness keeps
        // dashes 5 and gaps 3 long in drawing units: with thickness 2 the pattern is 2.5 and 1.5.
        if (p.kreski) pioro.setDashPattern({5.0 / p.grubosc, 3.0 / p.grubosc});
        p_.setPen(pioro);
    } else {
        p_.setPen(Qt::NoPen);
    }
    p_.setBrush(wypelnienie ? QBrush(Kolor_qt(*wypelnienie)) : QBrush(Qt::NoBrush));
}

void PlotnoQt::Linia(QPointF a, QPointF b, const Pioro& p) {
    Ustaw(p, std::nullopt);
    p_.drawLine(a, b);
}

void PlotnoQt::Lamana(const std::vector<QPointF>& punkty, bool zamknieta, const Pioro& p,
                      std::optional<Kolor> wypelnienie) {
    Ustaw(p, wypelnienie);
    const QPolygonF w(QList<QPointF>(punkty.begin(), punkty.end()));
    if (zamknieta)
        p_.drawPolygon(w);
    else
        p_.drawPolyline(w);
}

void PlotnoQt::Okrag(QPointF srodek, double r, const Pioro& p, std::optional<Kolor> wypelnienie) {
    Ustaw(p, wypelnienie);
    p_.drawEllipse(srodek, r, r);
}

void PlotnoQt::Prostokat(const QRectF& r, const Pioro& p, std::optional<Kolor> wypelnienie) {
    Ustaw(p, wypelnienie);
    p_.drawRect(r);
}

void PlotnoQt::Kropki(const std::vector<QPointF>& punkty, double r, Kolor kolor, bool puste) {
    if (puste) {
        p_.setPen(QPen(Kolor_qt(kolor), 0.9));
        p_.setBrush(Qt::NoBrush);
        for (QPointF q : punkty) p_.drawEllipse(q, r, r);
        return;
    }
    // Filled dots are points drawn with a round-capped pen 2r wide, which gives discs of radius r
    // in a single call.
    QPen pioro(Kolor_qt(kolor), 2 * r);
    pioro.setCapStyle(Qt::RoundCap);
    p_.setPen(pioro);
    p_.drawPoints(punkty.data(), static_cast<int>(punkty.size()));
}

void PlotnoQt::Tekst(QPointF p, const QString& tekst, double rozmiar, Wyrownanie w, Kolor kolor, bool pogrubiony) {
    // The pixel size is the rounded request but at least 1, so a size of 0.3 still draws 1-pixel
    // text.
    czcionka_.setPixelSize(std::max(1, qRound(rozmiar)));
    czcionka_.setBold(pogrubiony);
    p_.setFont(czcionka_);
    p_.setPen(Kolor_qt(kolor));
    double x = p.x();
    if (w != Wyrownanie::DoLewej) {
        const double szer = QFontMetricsF(czcionka_, p_.device()).horizontalAdvance(tekst);
        // The anchor x is the text's centre or right end: a text 40 wide at x = 100 starts at 80
        // when centred, or at 60 when right-aligned.
        x -= w == Wyrownanie::Srodek ? szer / 2 : szer;
    }
    p_.drawText(QPointF(x, p.y()), tekst);
}

double PlotnoQt::Szerokosc(const QString& tekst, double rozmiar) const {
    QFont czcionka = czcionka_;
    czcionka.setPixelSize(std::max(1, qRound(rozmiar)));
    // The width is measured without bold, so a bold Tekst can come out wider than this value.
    czcionka.setBold(false);
    return QFontMetricsF(czcionka, p_.device()).horizontalAdvance(tekst);
}

void PlotnoQt::Przytnij(const QRectF& r) {
    // Bez_przyciecia restores this state, which also undoes any pen, brush or font set in between.
    p_.save();
    p_.setClipRect(r, Qt::IntersectClip);
}

void PlotnoQt::Bez_przyciecia() { p_.restore(); }

} // namespace zelvok::gui
