// The map's drawing surface on a QPainter: the window's map and the PDF's map page.
#pragma once

#include "mapa/Plotno.h"

#include <QFont>

class QPainter;

namespace zelvok::gui {

class PlotnoQt : public Plotno {
  public:
    explicit PlotnoQt(QPainter& p);
    void Linia(QPointF a, QPointF b, const Pioro& p) override;
    void Lamana(const std::vector<QPointF>& punkty, bool zamknieta, const Pioro& p,
                std::optional<Kolor> wypelnienie) override;
    void Okrag(QPointF srodek, double r, const Pioro& p, std::optional<Kolor> wypelnienie) override;
    void Prostokat(const QRectF& r, const Pioro& p, std::optional<Kolor> wypelnienie) override;
    void Kropki(const std::vector<QPointF>& punkty, double r, Kolor kolor, bool puste) override;
    void Tekst(QPointF p, const QString& tekst, double rozmiar, Wyrownanie w, Kolor kolor, bool pogrubiony) override;
    double Szerokosc(const QString& tekst, double rozmiar) const override; // as the font draws it
    void Przytnij(const QRectF& r) override;
    void Bez_przyciecia() override;

  private:
    void Ustaw(const Pioro& p, std::optional<Kolor> wypelnienie);
    QPainter& p_;
    QFont czcionka_;
};

} // namespace zelvok::gui
