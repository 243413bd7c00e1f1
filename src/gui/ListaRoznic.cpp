/*
 * A tree view that shows ModelRoznic's rows through FiltrRoznic, which is handed an explicit
 * visibility vector instead of testing rows itself. The filter combines a text and section test
 * with an optional percent threshold, and rows that arrive while a filter is active schedule one
 * delayed re-filter. Sorting cycles only on the change column. Signals report changes to the
 * current emitter, the rows and the filter, and copying builds both plain text and an HTML table.
 */
#include "ListaRoznic.h"
#include "narzedzia/LICZEBN.h"
#include "raport/Zmiana.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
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
    // selectionModel() exists only after setModel, so this connection must come after it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit zmieniono_emitor(Emitor_biezacego()); });
    // The timer fires 100 ms after the first batch that arrives while it is idle; later batches
    // within that window do not postpone it.
    odswiez_->setSingleShot(true);
    odswiez_->setInterval(100);
    connect(odswiez_, &QTimer::timeout, this, [this] { Filtruj(filtr_, sekcja_); });
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* zaznaczone = new QAction(QStringLiteral("Kopiuj zaznaczone"), this);
    zaznaczone->setShortcut(QKeySequence::Copy);
    // With WidgetShortcut, Ctrl+C copies only while the list has focus.
    zaznaczone->setShortcutContext(Qt::WidgetShortcut);
    connect(zaznaczone, &QAction::triggered, this, &ListaRoznic::Kopiuj_zaznaczone);
    auto* wszystkie = new QAction(QStringLiteral("Kopiuj widoczne"), this);
    connect(wszystkie, &QAction::triggered, this, &ListaRoznic::Kopiuj_widoczne);
    addAction(zaznaczone);
    addAction(wszystkie);
    kolejnosc_ = new QAction(QStringLiteral("Kolejność sprawdzania"), this);
    kolejnosc_->setToolTip(QStringLiteral("Przywraca kolejność wierszy, w jakiej je znalazło porównanie"));
    kolejnosc_->setEnabled(false);
    connect(kolejnosc_, &QAction::triggered, this, [this] { Ustaw_porzadek(Porzadek::Sprawdzania); });
    addAction(kolejnosc_);

    // Only the change column sorts; a click on another column leaves the order as it is.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    // Section -1 shows no indicator, which matches the starting order of the checks.
    header()->setSortIndicator(-1, Qt::DescendingOrder);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int kolumna) {
        if (kolumna != ModelRoznic::kKolumnaZmiany) {
            Ustaw_porzadek(porzadek_); // the indicator back where it was
            return;
        }
        // Clicks cycle through the order of the checks, then largest change first, then smallest
        // first, then back to the order of the checks.
        Ustaw_porzadek(porzadek_ == Porzadek::Sprawdzania ? Porzadek::Malejaco
                       : porzadek_ == Porzadek::Malejaco  ? Porzadek::Rosnaco
                                                          : Porzadek::Sprawdzania);
    });
}

void ListaRoznic::Ustaw_porzadek(Porzadek p) {
    porzadek_ = p;
    // Header signals are blocked while the indicator is set here, so no sortIndicatorChanged
    // signal goes out for it.
    const QSignalBlocker blokada(header());
    if (p == Porzadek::Sprawdzania) {
        header()->setSortIndicator(-1, Qt::DescendingOrder);
        // Sorting the proxy on column -1 restores the source model's order.
        filtr_model_->sort(-1);
    } else {
        const Qt::SortOrder kierunek = p == Porzadek::Malejaco ? Qt::DescendingOrder : Qt::AscendingOrder;
        header()->setSortIndicator(ModelRoznic::kKolumnaZmiany, kierunek);
        filtr_model_->sort(ModelRoznic::kKolumnaZmiany, kierunek);
    }
    kolejnosc_->setEnabled(p != Porzadek::Sprawdzania);
}

int ListaRoznic::Wiersz_na_pozycji(int pozycja) const {
    // A position outside the view maps to an invalid index, so the result is -1.
    return filtr_model_->mapToSource(filtr_model_->index(pozycja, 0)).row();
}

// A text made only of blanks does not count as a filter.
bool ListaRoznic::Filtr_aktywny() const { return !filtr_.trimmed().isEmpty() || sekcja_ >= 0 || prog_.has_value(); }

void ListaRoznic::Ustaw_prog(std::optional<double> prog_procent) { Filtruj(filtr_, sekcja_, prog_procent); }

void ListaRoznic::Filtruj(const QString& tekst, int sekcja, std::optional<double> prog_procent) {
    // prog_ must be stored before the two-argument Filtruj runs, because that overload reads it.
    prog_ = prog_procent;
    Filtruj(tekst, sekcja);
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
    if (Filtr_aktywny() && !odswiez_->isActive()) odswiez_->start();
    emit zmieniono_wiersze();
}

void ListaRoznic::Wyczysc() {
    model_->Wyczysc();
    // An empty visibility vector, together with whether a filter is still active.
    filtr_model_->Ustaw({}, Filtr_aktywny());
    ukryte_progiem_ = 0;
    emit zmieniono_wiersze();
    emit zmieniono_filtr(); // the count of hidden rows starts again
}

void ListaRoznic::Filtruj(const QString& tekst, int sekcja) {
    filtr_ = tekst;
    sekcja_ = sekcja;
    // Any pending delayed refresh is dropped, because this pass covers every row.
    odswiez_->stop();
    const bool wg_tekstu = !tekst.trimmed().isEmpty() || sekcja >= 0;
    std::vector<bool> widoczne =
        wg_tekstu ? Widoczne_wiersze(Wiersze(), tekst, sekcja) : std::vector<bool>(Wiersze().size(), true);
    ukryte_progiem_ = 0;
    if (prog_)
        for (std::size_t i = 0; i < widoczne.size(); ++i)
            if (widoczne[i] && Ukryty_progiem(model_->Zmiana(static_cast<int>(i)), *prog_)) {
                widoczne[i] = false;
                ++ukryte_progiem_;
            }
    const bool aktywny = Filtr_aktywny();
    // An inactive filter passes an empty vector instead of one full of true values.
    filtr_model_->Ustaw(aktywny ? std::move(widoczne) : std::vector<bool>(), aktywny);
    emit zmieniono_filtr();
}

QString ListaRoznic::Emitor_biezacego() const {
    const QModelIndex i = filtr_model_->mapToSource(currentIndex());
    // No current row gives an empty symbol.
    if (!i.isValid()) return {};
    return model_->Wiersze()[static_cast<std::size_t>(i.row())].emitor;
}

void ListaRoznic::Zaznacz(int wiersz) {
    const QModelIndex i = filtr_model_->mapFromSource(model_->index(wiersz, 0));
    // Rows the filter hides map to an invalid index and are skipped; the row is added to the
    // selection rather than replacing it.
    if (i.isValid()) selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int ListaRoznic::Liczba_widocznych() const { return filtr_model_->rowCount(); }

TListaRoznic ListaRoznic::Wszystkie() const { return TListaRoznic(model_->Wiersze().begin(), model_->Wiersze().end()); }

TListaRoznic ListaRoznic::Zaznaczone() const {
    std::vector<int> wiersze;
    for (const QModelIndex& i : selectionModel()->selectedRows()) wiersze.push_back(filtr_model_->mapToSource(i).row());
    // Sorted by source row, so the copy follows the model's order whatever the view's sort or the
    // order of clicking.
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
        // Walks the proxy's rows, so the result follows the view's current sort.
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
            // "\r\n" is replaced before the single characters; the other way round, each pair
            // would give two <br>.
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
    // Text appears only when the model has rows and the filter hides every one of them; the
    // message counts all rows in the model.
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
    // Drawn over the finished view, inset by 8 pixels on each side.
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               komunikat);
}

} // namespace zelvok::gui
