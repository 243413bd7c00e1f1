/*
 * Places each control at its design rectangle, shifted into the layout's rectangle. Any width
 * beyond the design width (dw) moves the Za_prawa controls and widens the Rosnie controls. The
 * layout owns its QLayoutItems. Its minimum and hinted sizes are the design width and the lowest
 * design bottom.
 */
#include "UkladOkna.h"

#include "raport/ModelRaportu.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace zelvok::gui {

UkladOkna::UkladOkna(int szerokosc_projektu, QWidget* rodzic)
    : QLayout(rodzic), szerokosc_projektu_(szerokosc_projektu) {
    setContentsMargins(0, 0, 0, 0);
}

UkladOkna::~UkladOkna() {
    // Deletes the items that were not taken out with takeAt. The widgets belong to their parent.
    for (const Pozycja& p : pozycje_) delete p.item;
}

void UkladOkna::Dodaj(QWidget* w, QRect projekt, Poziomo poziomo, bool wg_tresci, QWidget* za) {
    addChildWidget(w);
    // The widget is parented through addChildWidget before its item is stored. invalidate makes
    // the next layout pass place it.
    pozycje_.push_back({new QWidgetItem(w), projekt, poziomo, wg_tresci, za});
    invalidate();
}

void UkladOkna::addItem(QLayoutItem* item) {
    // An item added by Qt's own layout calls keeps its current geometry as its design and stays
    // put.
    pozycje_.push_back({item, item->geometry(), Poziomo::Stoi, false, nullptr});
}

QLayoutItem* UkladOkna::itemAt(int i) const {
    return i >= 0 && i < count() ? pozycje_[static_cast<std::size_t>(i)].item : nullptr;
}

QLayoutItem* UkladOkna::takeAt(int i) {
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* item = pozycje_[static_cast<std::size_t>(i)].item;
    pozycje_.erase(pozycje_.begin() + i);
    return item;
}

QSize UkladOkna::sizeHint() const { return minimumSize(); }

QSize UkladOkna::minimumSize() const {
    int dol = 0;
    // QRect::bottom() is top + height - 1, so rectangles ending at 30 and 61 give a height of 62.
    for (const Pozycja& p : pozycje_) dol = std::max(dol, p.projekt.bottom() + 1);
    return {szerokosc_projektu_, dol};
}

void UkladOkna::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    // A window narrower than the design gives 0, so nothing shrinks or moves left.
    const int dw = std::max(0, r.width() - szerokosc_projektu_);
    for (const Pozycja& p : pozycje_) {
        if (p.item->isEmpty()) continue; // hidden
        QRect g = p.projekt;
        const QSize wskazowka = p.item->sizeHint();
        // A rectangle without a size is the control's own size.
        if (g.width() <= 0) g.setWidth(wskazowka.width());
        if (g.height() <= 0) g.setHeight(wskazowka.height());
        if (p.wg_tresci) g.setWidth(std::max(g.width(), wskazowka.width()));
        switch (p.poziomo) {
        case Poziomo::Stoi:
            break;
        case Poziomo::Za_prawa:
            g.translate(dw, 0);
            break;
        case Poziomo::Rosnie:
            g.setWidth(g.width() + dw);
            break;
        }
        if (p.za) {
            // za's geometry is in the parent's coordinates, so r.left() is subtracted and a
            // 6-pixel gap added. For example, za's right edge at 209 with r.left() 0 gives 216. za
            // is read as this pass left it only when it was added earlier, because items are
            // placed in the order they were added.
            const int od = p.za->geometry().right() + 1 - r.left() + 6;
            if (od > g.left()) {
                if (p.poziomo == Poziomo::Rosnie)
                    g.setLeft(od); // keeps its right edge
                else
                    g.moveLeft(od);
            }
        }
        // The design's rectangle, not the one the control's size policy would choose within it.
        if (QWidget* w = p.item->widget())
            w->setGeometry(g.translated(r.topLeft()));
        else
            p.item->setGeometry(g.translated(r.topLeft()));
    }
}

void Tekst_etykiety(QLabel* l, const QString& tekst) {
    const QString jedna_linia = Jedna_linia(tekst);
    // Elided to the label's current width, with at least 20 pixels for a label not yet laid out.
    // The tooltip holds the whole text only when it was cut. Call again after the label changes
    // width.
    const QString skrocony = l->fontMetrics().elidedText(jedna_linia, Qt::ElideRight, std::max(l->width(), 20));
    l->setText(skrocony);
    l->setToolTip(skrocony == jedna_linia ? QString() : jedna_linia);
    l->setAccessibleName(jedna_linia);
}

} // namespace zelvok::gui
