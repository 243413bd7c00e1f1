#include "ListaRoznic.h"
#include "narzedzia/LICZEBN.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace zelvok::gui {

ListaRoznic::ListaRoznic(QWidget* rodzic)
    : QTreeView(rodzic), model_(new ModelRoznic(this)), filtr_model_(new FiltrRoznic(this)),
      odswiez_(new QTimer(this)) {
    filtr_model_->setSourceModel(model_);
    setModel(filtr_model_);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit zmieniono_emitor(Emitor_biezacego()); });
    odswiez_->setSingleShot(true);
    odswiez_->setInterval(100);
    connect(odswiez_, &QTimer::timeout, this, [this] { Filtruj(filtr_, sekcja_); });
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* zaznaczone = new QAction(QStringLiteral("Kopiuj zaznaczone"), this);
    zaznaczone->setShortcut(QKeySequence::Copy);
    zaznaczone->setShortcutContext(Qt::WidgetShortcut);
    connect(zaznaczone, &QAction::triggered, this, &ListaRoznic::Kopiuj_zaznaczone);
    auto* wszystkie = new QAction(QStringLiteral("Kopiuj widoczne"), this);
    connect(wszystkie, &QAction::triggered, this, &ListaRoznic::Kopiuj_widoczne);
    addAction(zaznaczone);
    addAction(wszystkie);
}

void ListaRoznic::Dodaj(const QString& opis, const QString& w1, const QString& w2, Sekcja sekcja,
                        const QString& symbol) {
    std::vector<WierszRaportu> w;
    w.push_back({sekcja, symbol, opis, w1, w2});
    Dopisz(std::move(w));
}

void ListaRoznic::Dopisz(std::vector<WierszRaportu>&& wiersze) {
    if (wiersze.empty()) return;
    model_->Dopisz(std::move(wiersze));
    // Rows that came while a filter is set are shown once it has seen them: a row may bring its
    // emitter's first row back.
    if ((!filtr_.trimmed().isEmpty() || sekcja_ >= 0) && !odswiez_->isActive()) odswiez_->start();
    emit zmieniono_wiersze();
}

void ListaRoznic::Wyczysc() {
    model_->Wyczysc();
    filtr_model_->Ustaw({}, !filtr_.trimmed().isEmpty() || sekcja_ >= 0);
    emit zmieniono_wiersze();
}

void ListaRoznic::Filtruj(const QString& tekst, int sekcja) {
    filtr_ = tekst;
    sekcja_ = sekcja;
    odswiez_->stop();
    const bool aktywny = !tekst.trimmed().isEmpty() || sekcja >= 0;
    filtr_model_->Ustaw(aktywny ? Widoczne_wiersze(Wiersze(), tekst, sekcja) : std::vector<bool>(), aktywny);
}

QString ListaRoznic::Emitor_biezacego() const {
    const QModelIndex i = filtr_model_->mapToSource(currentIndex());
    if (!i.isValid()) return {};
    return model_->Wiersze()[static_cast<std::size_t>(i.row())].emitor;
}

void ListaRoznic::Zaznacz(int wiersz) {
    const QModelIndex i = filtr_model_->mapFromSource(model_->index(wiersz, 0));
    if (i.isValid()) selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int ListaRoznic::Liczba_widocznych() const { return filtr_model_->rowCount(); }

TListaRoznic ListaRoznic::Wszystkie() const { return TListaRoznic(model_->Wiersze().begin(), model_->Wiersze().end()); }

TListaRoznic ListaRoznic::Zaznaczone() const {
    std::vector<int> wiersze;
    for (const QModelIndex& i : selectionModel()->selectedRows()) wiersze.push_back(filtr_model_->mapToSource(i).row());
    std::sort(wiersze.begin(), wiersze.end());
    TListaRoznic lista;
    for (int r : wiersze) lista.push_back(Wiersze().at(static_cast<std::size_t>(r)));
    return lista;
}

TListaRoznic ListaRoznic::Widoczne() const {
    TListaRoznic lista;
    const int n = filtr_model_->rowCount();
    lista.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int r = filtr_model_->mapToSource(filtr_model_->index(i, 0)).row();
        lista.push_back(Wiersze().at(static_cast<std::size_t>(r)));
    }
    return lista;
}

void ListaRoznic::Do_schowka(const TListaRoznic& wiersze) {
    QString html = QStringLiteral("<table>\n");
    for (const WierszRoznicy& w : wiersze) {
        html += QStringLiteral("<tr>");
        for (const QString* k : {&w.opis, &w.projekt1, &w.projekt2}) {
            QString t = k->toHtmlEscaped();
            while (t.endsWith(QLatin1Char('\r')) || t.endsWith(QLatin1Char('\n'))) t.chop(1);
            t.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))
                .replace(QLatin1Char('\r'), QStringLiteral("<br>"))
                .replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            // Leading blanks (the emitter's further rows) would be dropped by the spreadsheet.
            qsizetype spacje = 0;
            while (spacje < t.size() && t.at(spacje) == QLatin1Char(' ')) ++spacje;
            html += QStringLiteral("<td>") + QStringLiteral("&nbsp;").repeated(spacje) + t.mid(spacje) +
                    QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n");
    auto* dane = new QMimeData; // the clipboard takes it over
    dane->setText(Tekst_schowka(wiersze));
    dane->setHtml(html);
    QApplication::clipboard()->setMimeData(dane);
}

void ListaRoznic::Kopiuj_zaznaczone() const { Do_schowka(Zaznaczone()); }

void ListaRoznic::Kopiuj_widoczne() const { Do_schowka(Widoczne()); }

QString ListaRoznic::Komunikat_pustej() const {
    if (model_->rowCount() == 0 || filtr_model_->rowCount() > 0) return QString();
    return QStringLiteral("Żaden ") + Z_ilu(model_->rowCount(), QStringLiteral("wiersza"), QStringLiteral("wierszy")) +
           QStringLiteral(" nie pasuje do filtra.");
}

void ListaRoznic::paintEvent(QPaintEvent* e) {
    QTreeView::paintEvent(e);
    const QString komunikat = Komunikat_pustej();
    if (komunikat.isEmpty()) return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               komunikat);
}

} // namespace zelvok::gui
