// A surface the map is drawn on, in pixels with y downwards: the SVG writer and the window's
// painter both implement it, so that the map is drawn by one routine for every output.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace zelvok {

using Kolor = std::uint32_t; // 0xRRGGBB

struct Pioro {
    Kolor kolor = 0x000000;
    double grubosc = 1;
    bool kreski = false;
};

enum class Wyrownanie { DoLewej, Srodek, DoPrawej };

class Plotno {
  public:
    virtual ~Plotno() = default;
    virtual void Linia(QPointF a, QPointF b, const Pioro& p) = 0;
    // A broken line, or with `zamknieta` a polygon, filled when `wypelnienie` is given.
    virtual void Lamana(const std::vector<QPointF>& punkty, bool zamknieta, const Pioro& p,
                        std::optional<Kolor> wypelnienie) = 0;
    virtual void Okrag(QPointF srodek, double r, const Pioro& p, std::optional<Kolor> wypelnienie) = 0;
    // Many small round dots of one colour (grid points), filled or as rings.
    virtual void Kropki(const std::vector<QPointF>& punkty, double r, Kolor kolor, bool puste) = 0;
    // Text with its baseline at p.y().
    virtual void Tekst(QPointF p, const QString& tekst, double rozmiar, Wyrownanie w, Kolor kolor,
                       bool pogrubiony = false) = 0;
    virtual void Prostokat(const QRectF& r, const Pioro& p, std::optional<Kolor> wypelnienie) {
        Lamana({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, true, p, wypelnienie);
    }
    // A label: text from p (its baseline) to the right that takes no more than `szerokosc` pixels,
    // the width Szerokosc gave it.
    virtual void Etykieta(QPointF p, const QString& tekst, double rozmiar, double szerokosc, Kolor kolor) {
        (void)szerokosc;
        Tekst(p, tekst, rozmiar, Wyrownanie::DoLewej, kolor);
    }
    // The width `tekst` takes when drawn here; the estimate unless the surface knows its font.
    virtual double Szerokosc(const QString& tekst, double rozmiar) const;
    // What follows is drawn only inside r, until Bez_przyciecia.
    virtual void Przytnij(const QRectF& r) = 0;
    virtual void Bez_przyciecia() = 0;
    // The shapes of one emitter, as one element with a class and a title (its symbol).
    virtual void Poczatek_emitora(const QString& klasa, const QString& tytul) {
        (void)klasa;
        (void)tytul;
    }
    virtual void Koniec_emitora() {}
};

// The width a text takes, estimated the same way for every output (no font is asked).
inline double Szerokosc_tekstu(const QString& tekst, double rozmiar) { return 0.6 * rozmiar * tekst.size(); }

inline double Plotno::Szerokosc(const QString& tekst, double rozmiar) const { return Szerokosc_tekstu(tekst, rozmiar); }

} // namespace zelvok
