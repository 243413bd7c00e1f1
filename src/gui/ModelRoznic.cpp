/*
 * Holds the rows of a comparison run for Qt views, and filters and sorts them through a proxy.
 * Dopisz appends a batch and works out each row's relative change once with Zmiana_wiersza,
 * storing NaN where there is none, so zmiany_ stays index-aligned with wiersze_. Wyczysc empties
 * both vectors under a model reset. data and headerData serve columns 0 to 2 as text and column 3
 * as the formatted change. FiltrRoznic hides rows through a mask set by Ustaw and, in the change
 * column, compares the cached changes of its source model, which must be a ModelRoznic.
 */
#include "ModelRoznic.h"

#include "raport/Zmiana.h"

#include <cmath>
#include <limits>

namespace zelvok::gui {

ModelRoznic::ModelRoznic(QObject* rodzic) : QAbstractTableModel(rodzic) {}

int ModelRoznic::rowCount(const QModelIndex& rodzic) const {
    // The model is a flat table: only the invisible root has children, so a valid parent gets zero
    // rows, as Qt's views expect from a table model.
    return rodzic.isValid() ? 0 : static_cast<int>(wiersze_.size());
}

int ModelRoznic::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : 4; }

// Turns the NaN marker stored by Dopisz back into an empty optional; at() throws std::out_of_range
// for a row outside the cache.
std::optional<double> ModelRoznic::Zmiana(int wiersz) const {
    const double z = zmiany_.at(static_cast<std::size_t>(wiersz));
    if (std::isnan(z)) return std::nullopt;
    return z;
}

const QString& ModelRoznic::Tekst(int wiersz, int kolumna) const {
    const WierszRaportu& w = wiersze_.at(static_cast<std::size_t>(wiersz));
    // Any column other than 0 or 1 falls through to projekt2, so callers pass only 0 to 2; data
    // handles the change column separately.
    return kolumna == 0 ? w.opis : kolumna == 1 ? w.projekt1 : w.projekt2;
}

QVariant ModelRoznic::data(const QModelIndex& indeks, int rola) const {
    // Rejects indexes beyond the current row count, such as ones a view still holds after Wyczysc.
    if (!indeks.isValid() || indeks.row() >= rowCount()) return {};
    if (indeks.column() == kKolumnaZmiany) {
        if (rola == Qt::DisplayRole) return Tekst_zmiany(Zmiana(indeks.row()));
        if (rola == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (rola == Qt::DisplayRole) return Tekst(indeks.row(), indeks.column());
    if (rola == Qt::ToolTipRole) {
        // A long text, cut by its column, is shown whole.
        const QString& t = Tekst(indeks.row(), indeks.column());
        // Texts of 40 characters or fewer return an empty variant, so they show no tooltip.
        return t.size() > 40 ? QVariant(Jedna_linia(t)) : QVariant();
    }
    return {};
}

QVariant ModelRoznic::headerData(int sekcja, Qt::Orientation kierunek, int rola) const {
    if (kierunek != Qt::Horizontal) return {};
    if (sekcja == kKolumnaZmiany && rola == Qt::ToolTipRole)
        return QStringLiteral("|w1 − w2| / max(|w1|, |w2|), gdy obie wartości są liczbami. Kliknięcie sortuje "
                              "od największej zmiany, drugie od najmniejszej, trzecie przywraca kolejność "
                              "sprawdzania.");
    // The first click on the change column sorts from the largest change.
    if (sekcja == kKolumnaZmiany && rola == Qt::InitialSortOrderRole) return Qt::DescendingOrder;
    if (rola != Qt::DisplayRole) return {};
    switch (sekcja) {
    case 0:
        return QStringLiteral("Opis różnicy");
    case 1:
        return QStringLiteral("Projekt 1");
    case 2:
        return QStringLiteral("Projekt 2");
    case kKolumnaZmiany:
        return QStringLiteral("Zmiana [%]");
    default:
        return {};
    }
}

void ModelRoznic::Dopisz(std::vector<WierszRaportu>&& wiersze) {
    if (wiersze.empty()) return;
    const int od = rowCount();
    // The rows are announced before either vector grows: appending 3 rows to a model of 5 reports
    // rows 5 to 7.
    beginInsertRows({}, od, od + static_cast<int>(wiersze.size()) - 1);
    zmiany_.reserve(zmiany_.size() + wiersze.size());
    for (const WierszRaportu& w : wiersze)
        zmiany_.push_back(Zmiana_wiersza(w).value_or(std::numeric_limits<double>::quiet_NaN()));
    wiersze_.insert(wiersze_.end(), std::make_move_iterator(wiersze.begin()), std::make_move_iterator(wiersze.end()));
    endInsertRows();
}

void ModelRoznic::Wyczysc() {
    beginResetModel();
    wiersze_.clear();
    // shrink_to_fit releases the memory of a large run, not only its elements.
    wiersze_.shrink_to_fit();
    zmiany_.clear();
    zmiany_.shrink_to_fit();
    endResetModel();
}

void FiltrRoznic::Ustaw(std::vector<bool> widoczne, bool aktywny) {
    widoczne_ = std::move(widoczne);
    aktywny_ = aktywny;
    // invalidateFilter runs filterAcceptsRow again over every source row against the new mask.
    invalidateFilter();
}

bool FiltrRoznic::filterAcceptsRow(int wiersz, const QModelIndex&) const {
    const auto i = static_cast<std::size_t>(wiersz);
    // The mask is indexed by source row, and rows appended after Ustaw lie beyond it.
    if (i < widoczne_.size()) return widoczne_[i];
    return !aktywny_; // seen by the filter at its next turn
}

bool FiltrRoznic::lessThan(const QModelIndex& lewy, const QModelIndex& prawy) const {
    if (lewy.column() != ModelRoznic::kKolumnaZmiany) return QSortFilterProxyModel::lessThan(lewy, prawy);
    const auto* model = static_cast<const ModelRoznic*>(sourceModel());
    const std::optional<double> a = model->Zmiana(lewy.row()), b = model->Zmiana(prawy.row());
    // The sort is stable and a descending one asks with the sides swapped: a row without a change is
    // "greater" than any change going up and "smaller" going down, so it ends last either way, and
    // such rows are equal among themselves.
    const bool malejaco = sortOrder() == Qt::DescendingOrder;
    // Ascending with a empty and b = 0.2: the sides differ and !b is false, so the empty row is
    // not less and ends after. Descending, Qt swaps the sides, so !a makes the empty row smaller,
    // which a descending sort also puts last. Two empty rows give false both ways and keep their
    // order.
    if (!a || !b) return a.has_value() != b.has_value() && (malejaco ? !a : !b);
    return *a < *b;
}

} // namespace zelvok::gui
