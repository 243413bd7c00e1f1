#include "ListaRoznic.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QTimer>

namespace zelvok::gui {

namespace {
constexpr int kRolaSekcji = Qt::UserRole, kRolaSymbolu = Qt::UserRole + 1;
}

ListaRoznic::ListaRoznic(QWidget* rodzic) : QTreeWidget(rodzic), odswiez_(new QTimer(this)) {
    odswiez_->setSingleShot(true);
    odswiez_->setInterval(100);
    connect(odswiez_, &QTimer::timeout, this, [this] { Filtruj(filtr_, sekcja_); });
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* zaznaczone = new QAction(QStringLiteral("Kopiuj zaznaczone"), this);
    zaznaczone->setShortcut(QKeySequence::Copy);
    zaznaczone->setShortcutContext(Qt::WidgetShortcut);
    connect(zaznaczone, &QAction::triggered, this, &ListaRoznic::Kopiuj_zaznaczone);
    auto* wszystkie = new QAction(QStringLiteral("Kopiuj wszystko"), this);
    connect(wszystkie, &QAction::triggered, this, &ListaRoznic::Kopiuj_wszystkie);
    addAction(zaznaczone);
    addAction(wszystkie);
}

void ListaRoznic::Dodaj(const QString& opis, const QString& w1, const QString& w2, Sekcja sekcja,
                        const QString& symbol) {
    auto* it = new QTreeWidgetItem(this, {opis, w1, w2});
    it->setData(0, kRolaSekcji, static_cast<int>(sekcja));
    it->setData(0, kRolaSymbolu, symbol);
    if (!filtr_.trimmed().isEmpty() || sekcja_ >= 0) {
        // Shown once the filter has seen it: a row may bring its emitter's first row back.
        it->setHidden(true);
        if (!odswiez_->isActive()) odswiez_->start();
    }
    emit zmieniono_wiersze();
}

std::vector<OpisWiersza> ListaRoznic::Opisy() const {
    std::vector<OpisWiersza> opisy;
    opisy.reserve(static_cast<std::size_t>(topLevelItemCount()));
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = topLevelItem(i);
        opisy.push_back({it->text(0), it->text(1), it->text(2), static_cast<Sekcja>(it->data(0, kRolaSekcji).toInt()),
                         it->data(0, kRolaSymbolu).toString()});
    }
    return opisy;
}

void ListaRoznic::Wyczysc() {
    clear();
    emit zmieniono_wiersze();
}

void ListaRoznic::Filtruj(const QString& tekst, int sekcja) {
    filtr_ = tekst;
    sekcja_ = sekcja;
    odswiez_->stop();
    const std::vector<bool> widoczne = Widoczne_wiersze(Opisy(), tekst, sekcja);
    for (int i = 0; i < topLevelItemCount() && i < static_cast<int>(widoczne.size()); ++i)
        topLevelItem(i)->setHidden(!widoczne[static_cast<std::size_t>(i)]);
}

int ListaRoznic::Liczba_widocznych() const {
    int n = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (!topLevelItem(i)->isHidden()) ++n;
    return n;
}

TListaRoznic ListaRoznic::Wszystkie() const {
    TListaRoznic lista;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = topLevelItem(i);
        lista.push_back({it->text(0), it->text(1), it->text(2)});
    }
    return lista;
}

TListaRoznic ListaRoznic::Zaznaczone() const {
    TListaRoznic lista;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = topLevelItem(i);
        if (it->isSelected() && !it->isHidden()) lista.push_back({it->text(0), it->text(1), it->text(2)});
    }
    return lista;
}

void ListaRoznic::Kopiuj_zaznaczone() const { QApplication::clipboard()->setText(Tekst_schowka(Zaznaczone())); }

void ListaRoznic::Kopiuj_wszystkie() const { QApplication::clipboard()->setText(Tekst_schowka(Wszystkie())); }

} // namespace zelvok::gui
