// The map of the last comparison in the window: pan by dragging, zoom with the wheel, a double
// click shows the whole plant again. A click on an emitter asks for its rows (kliknieto_emitor);
// Wyroznij rings the emitters of a symbol (the list's selection). The drawing is kept as an image
// and drawn again only when the view changes; only what the view shows is drawn.
#pragma once

#include "mapa/RysunekMapy.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QLabel;

namespace zelvok::gui {

class WidokMapy : public QWidget {
    Q_OBJECT
  public:
    explicit WidokMapy(QWidget* rodzic = nullptr);

    void Ustaw(std::shared_ptr<const DaneMapy> mapa); // null: no map (the text says why)
    void Wyroznij(const QString& symbol);             // empty: none; several: ", " between them
    void Cala_mapa();
    void Pokaz_legende(bool widoczna);
    const UkladMapy& Uklad() const { return uklad_; }
    const Widok& Biezacy_widok() const { return widok_; }
    const DaneMapy* Mapa() const { return mapa_.get(); }
    const std::vector<int>& Wyroznione() const { return wyroznione_; }
    // The symbol of the emitter drawn at a point of the widget, if any; for several emitters at one
    // point their symbols, ", " between them.
    std::optional<QString> Emitor_w(QPoint p) const;
    // Draws the whole map for the current view into an image; the milliseconds it took.
    double Odrysuj();

  signals:
    void kliknieto_emitor(const QString& symbol);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    QRectF Obszar() const;
    bool Jest_symbolem(const QString& tekst) const; // the symbol of an emitter on the map
    void Zmieniono_widok();                         // the image is drawn again at the next paint

    std::shared_ptr<const DaneMapy> mapa_;
    UkladMapy uklad_;
    Widok widok_;
    std::vector<int> wyroznione_;
    QImage obraz_;
    bool obraz_aktualny_ = false;
    bool ciagniecie_ = false;
    bool caly_ = true; // the whole map is shown (kept so when the widget changes its size)
    bool legenda_ = true;
    QPoint start_, przesuniecie_;
};

// The map with the notes on what it could not place under it.
class PanelMapy : public QWidget {
    Q_OBJECT
  public:
    explicit PanelMapy(QWidget* rodzic = nullptr);
    void Ustaw(std::shared_ptr<const DaneMapy> mapa);
    WidokMapy* Widok_mapy() const { return widok_; }
    QLabel* Uwagi() const { return uwagi_; }

  private:
    WidokMapy* widok_;
    QLabel* uwagi_;
};

} // namespace zelvok::gui
