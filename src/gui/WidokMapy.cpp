/*
 * WidokMapy holds the shared map data, its layout from Uloz_mape and a Widok with centre, scale
 * and drawing area. Every view change goes through Zmieniono_widok, which marks the cached image
 * stale. paintEvent redraws the image with Odrysuj only then or after a size change, and shifts it
 * by przesuniecie_ while the user drags. caly_ records that the whole map is fitted, so resizing
 * or toggling the legend fits it again instead of keeping the centre and scale. PanelMapy puts the
 * view above a label with the layout's notes.
 */
#include "WidokMapy.h"

#include "PlotnoQt.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"
#include "rekordy/geometria_emitora.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace zelvok::gui {

WidokMapy::WidokMapy(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("WidokMapy"));
    setMouseTracking(true);
    setMinimumSize(260, 220);
    // paintEvent covers the whole widget with the image, or with white where the dragged image
    // leaves a gap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setToolTip(QString()); // the emitter under the cursor is said in event()
    setAccessibleName(QStringLiteral("Mapa emitorów i siatek"));
    // The context menu: the whole map again, the legend shown or hidden (it covers a corner).
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* cala = new QAction(QStringLiteral("Cała mapa"), this);
    connect(cala, &QAction::triggered, this, &WidokMapy::Cala_mapa);
    auto* legenda = new QAction(QStringLiteral("Legenda"), this);
    legenda->setCheckable(true);
    legenda->setChecked(true);
    connect(legenda, &QAction::toggled, this, &WidokMapy::Pokaz_legende);
    addAction(cala);
    addAction(legenda);
}

void WidokMapy::Pokaz_legende(bool widoczna) {
    legenda_ = widoczna;
    if (caly_)
        Cala_mapa(); // the room kept for the legend, or not
    else
        Zmieniono_widok();
}

// For a 400×300 widget, the drawing area is 312×238 at (78, 22).
QRectF WidokMapy::Obszar() const { return QRectF(rect()).adjusted(78, 22, -10, -40); }

void WidokMapy::Ustaw(std::shared_ptr<const DaneMapy> mapa) {
    mapa_ = std::move(mapa);
    wyroznione_.clear();
    // Highlights are cleared because they are indices into the previous map's emitters. With a
    // null map, the layout is empty. Every call goes back to the whole map.
    uklad_ = mapa_ ? Uloz_mape(*mapa_) : UkladMapy{};
    Cala_mapa();
}

void WidokMapy::Cala_mapa() {
    caly_ = true;
    // The legend lies over the map's upper right corner: the whole map beside it.
    widok_ = Widok::Dopasowany(uklad_.zasieg, Obszar(), mapa_ && legenda_ ? Miejsce_legendy(*mapa_, uklad_) : QSizeF());
    Zmieniono_widok();
}

void WidokMapy::Zmieniono_widok() {
    obraz_aktualny_ = false;
    update();
}

bool WidokMapy::Jest_symbolem(const QString& tekst) const {
    // Compares by Klucz_symbolu, so it can tell whether a whole text containing ", " is itself one
    // emitter's symbol.
    const QString klucz = Klucz_symbolu(tekst);
    return mapa_ && std::any_of(mapa_->emitory.begin(), mapa_->emitory.end(),
                                [&](const ElementMapy& e) { return Klucz_symbolu(e.symbol) == klucz; });
}

void WidokMapy::Wyroznij(const QString& symbol) {
    wyroznione_.clear();
    if (mapa_ && !symbol.isEmpty()) {
        // One symbol, or the symbols of a stack ("E2, K7, L1").
        QStringList klucze{Klucz_symbolu(symbol)};
        // The text is split only when no emitter has it as its own symbol, so a symbol containing
        // ", " is still matched whole.
        if (symbol.contains(QStringLiteral(", ")) && !Jest_symbolem(symbol)) {
            klucze.clear();
            for (const QString& s : symbol.split(QStringLiteral(", "))) klucze << Klucz_symbolu(s);
        }
        // Every emitter whose key matches is highlighted, so one symbol may give several indices.
        for (std::size_t i = 0; i < mapa_->emitory.size(); ++i)
            if (klucze.contains(Klucz_symbolu(mapa_->emitory[i].symbol))) wyroznione_.push_back(static_cast<int>(i));
        // The first of them into view, when the view does not show it.
        QPointF p;
        // Only the centre moves, and only when the first highlighted point lies outside the
        // drawing area; the scale is kept. caly_ becomes false so that a resize does not fit the
        // whole map again and lose the point.
        if (!wyroznione_.empty() && Punkt_elementu(*mapa_, uklad_, wyroznione_.front(), &p) &&
            !Obszar().contains(widok_.Na_ekran(p))) {
            widok_.srodek = p;
            caly_ = false;
        }
    }
    Zmieniono_widok();
}

double WidokMapy::Odrysuj() {
    QElapsedTimer czas;
    czas.start();
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels: a 400×300 widget at ratio 1.5 gives 600×450. The device
    // pixel ratio set on it lets it be drawn at widget size.
    obraz_ = QImage(size() * dpr, QImage::Format_RGB32);
    obraz_.setDevicePixelRatio(dpr);
    obraz_.fill(palette().color(QPalette::Window));
    QPainter p(&obraz_);
    if (mapa_) {
        widok_.obszar = Obszar();
        PlotnoQt plotno(p);
        OpcjeRysunku o;
        o.wyroznione = wyroznione_;
        o.legenda = legenda_;
        Rysuj_mape(*mapa_, uklad_, widok_, plotno, o);
    } else {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect().adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Mapa emitorów i siatek obu projektów pojawi się tu po porównaniu, które doszło "
                                  "do końca emitorów."));
    }
    obraz_aktualny_ = true;
    // Nanoseconds converted to milliseconds.
    return static_cast<double>(czas.nsecsElapsed()) / 1e6;
}

void WidokMapy::paintEvent(QPaintEvent*) {
    // The size check also catches a resize that has not yet marked the image stale.
    if (!obraz_aktualny_ || obraz_.deviceIndependentSize().toSize() != size()) Odrysuj();
    QPainter p(this);
    if (!przesuniecie_.isNull()) p.fillRect(rect(), Qt::white);
    p.drawImage(przesuniecie_, obraz_);
}

void WidokMapy::resizeEvent(QResizeEvent*) {
    if (caly_) {
        Cala_mapa();
        return;
    }
    widok_.obszar = Obszar();
    Zmieniono_widok();
}

void WidokMapy::wheelEvent(QWheelEvent* e) {
    if (!mapa_) return;
    // One wheel notch is 120 units, so a notch up multiplies the scale by 1.25 and a notch down
    // divides it by 1.25. Finer deltas give fractional steps.
    const double krok = e->angleDelta().y() / 120.0;
    if (krok == 0) return;
    const QPointF kursor = e->position();
    const QPointF swiat = widok_.Na_swiat(kursor);
    const double skala = std::clamp(widok_.skala * std::pow(1.25, krok), 1e-9, 1e6);
    widok_.skala = skala;
    caly_ = false;
    const QPointF c = widok_.obszar.center();
    // The point under the cursor stays under it.
    widok_.srodek = QPointF(swiat.x() - (kursor.x() - c.x()) / skala, swiat.y() + (kursor.y() - c.y()) / skala);
    Zmieniono_widok();
    e->accept();
}

void WidokMapy::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    ciagniecie_ = true;
    start_ = e->position().toPoint();
    przesuniecie_ = {};
}

void WidokMapy::mouseMoveEvent(QMouseEvent* e) {
    if (!ciagniecie_) return;
    // Dragging only shifts the cached image; the view itself changes on release.
    przesuniecie_ = e->position().toPoint() - start_;
    update(); // the drawn image moves; it is drawn again on release
}

void WidokMapy::mouseReleaseEvent(QMouseEvent* e) {
    if (!ciagniecie_ || e->button() != Qt::LeftButton) return;
    ciagniecie_ = false;
    const QPoint d = e->position().toPoint() - start_;
    przesuniecie_ = {};
    // A movement under 4 pixels (Manhattan distance) counts as a click and reports the emitter
    // under the release point. A longer drag moves the centre against the drag, with y flipped.
    // For example, 100 pixels to the right at scale 2 moves the centre 50 units left.
    if (d.manhattanLength() < 4) {
        update();
        if (const std::optional<QString> s = Emitor_w(e->position().toPoint())) emit kliknieto_emitor(*s);
        return;
    }
    widok_.srodek -= QPointF(d.x() / widok_.skala, -d.y() / widok_.skala);
    caly_ = false;
    Zmieniono_widok();
}

void WidokMapy::mouseDoubleClickEvent(QMouseEvent*) { Cala_mapa(); }

std::optional<QString> WidokMapy::Emitor_w(QPoint p) const {
    if (!mapa_) return std::nullopt;
    const std::vector<int> el = Elementy_w_punkcie(*mapa_, uklad_, widok_, p);
    if (el.empty()) return std::nullopt;
    // Every emitter of a stack, as the list's filter takes several symbols.
    QStringList symbole;
    // Symbols are compared trimmed and kept once each. When only one distinct symbol remains, the
    // first emitter's untrimmed symbol is returned; otherwise all of them are joined with ", ".
    for (int i : el) {
        const QString s = mapa_->emitory[static_cast<std::size_t>(i)].symbol.trimmed();
        if (!symbole.contains(s)) symbole << s;
    }
    return symbole.size() == 1 ? mapa_->emitory[static_cast<std::size_t>(el.front())].symbol
                               : symbole.join(QStringLiteral(", "));
}

bool WidokMapy::event(QEvent* e) {
    // With nothing under the cursor, the event is ignored and the tooltip hidden, since the
    // widget's own tooltip is empty. For one emitter, the tooltip shows its state and position,
    // plus its project-1 position when that differs. For several emitters at one point, it gives
    // their count and each name with its state.
    if (e->type() == QEvent::ToolTip && mapa_) {
        auto* h = static_cast<QHelpEvent*>(e);
        const std::vector<int> el = Elementy_w_punkcie(*mapa_, uklad_, widok_, h->pos());
        if (el.empty()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        QPointF p;
        Punkt_elementu(*mapa_, uklad_, el.front(), &p);
        const auto wsp = [](double x, double y) {
            return QStringLiteral("X = %1, Y = %2")
                .arg(Kropka_na_separator(QString::number(x, 'f', 1)), Kropka_na_separator(QString::number(y, 'f', 1)));
        };
        const auto nazwa = [](const ElementMapy& m) {
            return m.symbol.trimmed().isEmpty() ? QStringLiteral("(bez symbolu)") : m.symbol;
        };
        QString t;
        if (el.size() == 1) {
            const ElementMapy& m = mapa_->emitory[static_cast<std::size_t>(el.front())];
            t = nazwa(m) + QStringLiteral(" — ") + Opis_stanu_emitora(m.stan) + QLatin1Char('\n') + wsp(p.x(), p.y());
            if (m.g1 && m.g2 && (m.g1->x != m.g2->x || m.g1->y != m.g2->y))
                t += QStringLiteral("\nw projekcie 1: ") + wsp(m.g1->x, m.g1->y);
            t += QStringLiteral("\nKliknij, aby pokazać jego różnice na liście. Prawy przycisk: cała mapa, legenda.");
        } else {
            t = Ile(static_cast<int>(el.size()), QStringLiteral("emitor"), QStringLiteral("emitory"),
                    QStringLiteral("emitorów")) +
                QStringLiteral(" w jednym punkcie (") + wsp(p.x(), p.y()) + QStringLiteral("):");
            for (int i : el) {
                const ElementMapy& m = mapa_->emitory[static_cast<std::size_t>(i)];
                t += QStringLiteral("\n  ") + nazwa(m) + QStringLiteral(" — ") + Opis_stanu_emitora(m.stan);
            }
            t += QStringLiteral("\nKliknij, aby pokazać ich różnice na liście. Prawy przycisk: cała mapa, legenda.");
        }
        QToolTip::showText(h->globalPos(), t, this);
        return true;
    }
    return QWidget::event(e);
}

PanelMapy::PanelMapy(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("PanelMapy"));
    widok_ = new WidokMapy(this);
    uwagi_ = new QLabel(this);
    uwagi_->setObjectName(QStringLiteral("UwagiMapy"));
    uwagi_->setWordWrap(true);
    uwagi_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    uwagi_->setStyleSheet(QStringLiteral("color: #8a1c00;"));
    uwagi_->hide();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(widok_, 1);
    l->addWidget(uwagi_);
}

void PanelMapy::Ustaw(std::shared_ptr<const DaneMapy> mapa) {
    widok_->Ustaw(std::move(mapa));
    // The layout's notes are read after Ustaw has rebuilt it, and the label is hidden when there
    // are none.
    const QStringList& uwagi = widok_->Uklad().uwagi;
    uwagi_->setText(uwagi.join(QLatin1Char('\n')));
    uwagi_->setVisible(!uwagi.isEmpty());
}

} // namespace zelvok::gui
