// The layout of the window's upper part: every control where the design puts it at the design
// width, and a wider window gives its extra width to the controls that can use it. Each control says
// whether it stays, follows the right edge or grows with the width; a control whose text varies may
// ask for at least the width its size hint asks for, so that no text is clipped.
#pragma once

#include <QLayout>
#include <QRect>
#include <vector>

class QLabel;

namespace zelvok::gui {

class UkladOkna : public QLayout {
  public:
    enum class Poziomo { Stoi, Za_prawa, Rosnie };

    // szerokosc_projektu: the width the positions are given for.
    explicit UkladOkna(int szerokosc_projektu, QWidget* rodzic = nullptr);
    ~UkladOkna() override;

    // wg_tresci: at least as wide as the control's size hint (a chooser as wide as its longest
    // entry). za: a control on the same row that this one keeps to the right of (6 pixels apart)
    // when that one has grown; a growing control keeps its right edge then.
    void Dodaj(QWidget* w, QRect projekt, Poziomo poziomo = Poziomo::Stoi, bool wg_tresci = false,
               QWidget* za = nullptr);

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(pozycje_.size()); }
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;

  private:
    struct Pozycja {
        QLayoutItem* item;
        QRect projekt;
        Poziomo poziomo;
        bool wg_tresci;
        QWidget* za;
    };
    int szerokosc_projektu_;
    std::vector<Pozycja> pozycje_;
};

// A label for a status text: a text longer than its width ends with an ellipsis and is shown whole
// as its tooltip; its accessible name always holds the whole text.
void Tekst_etykiety(QLabel* l, const QString& tekst);

} // namespace zelvok::gui
