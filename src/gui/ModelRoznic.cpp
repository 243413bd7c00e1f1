#include "ModelRoznic.h"

namespace zelvok::gui {

ModelRoznic::ModelRoznic(QObject* rodzic) : QAbstractTableModel(rodzic) {}

int ModelRoznic::rowCount(const QModelIndex& rodzic) const {
    return rodzic.isValid() ? 0 : static_cast<int>(wiersze_.size());
}

int ModelRoznic::columnCount(const QModelIndex& rodzic) const { return rodzic.isValid() ? 0 : 3; }

const QString& ModelRoznic::Tekst(int wiersz, int kolumna) const {
    const WierszRaportu& w = wiersze_.at(static_cast<std::size_t>(wiersz));
    return kolumna == 0 ? w.opis : kolumna == 1 ? w.projekt1 : w.projekt2;
}

QVariant ModelRoznic::data(const QModelIndex& indeks, int rola) const {
    if (!indeks.isValid() || indeks.row() >= rowCount()) return {};
    if (rola == Qt::DisplayRole) return Tekst(indeks.row(), indeks.column());
    if (rola == Qt::ToolTipRole) {
        // A long text, cut by its column, is shown whole.
        const QString& t = Tekst(indeks.row(), indeks.column());
        return t.size() > 40 ? QVariant(Jedna_linia(t)) : QVariant();
    }
    return {};
}

QVariant ModelRoznic::headerData(int sekcja, Qt::Orientation kierunek, int rola) const {
    if (kierunek != Qt::Horizontal || rola != Qt::DisplayRole) return {};
    switch (sekcja) {
    case 0:
        return QStringLiteral("Opis różnicy");
    case 1:
        return QStringLiteral("Projekt 1");
    case 2:
        return QStringLiteral("Projekt 2");
    default:
        return {};
    }
}

void ModelRoznic::Dopisz(std::vector<WierszRaportu>&& wiersze) {
    if (wiersze.empty()) return;
    const int od = rowCount();
    beginInsertRows({}, od, od + static_cast<int>(wiersze.size()) - 1);
    wiersze_.insert(wiersze_.end(), std::make_move_iterator(wiersze.begin()), std::make_move_iterator(wiersze.end()));
    endInsertRows();
}

void ModelRoznic::Wyczysc() {
    beginResetModel();
    wiersze_.clear();
    wiersze_.shrink_to_fit();
    endResetModel();
}

void FiltrRoznic::Ustaw(std::vector<bool> widoczne, bool aktywny) {
    widoczne_ = std::move(widoczne);
    aktywny_ = aktywny;
    invalidateFilter();
}

bool FiltrRoznic::filterAcceptsRow(int wiersz, const QModelIndex&) const {
    const auto i = static_cast<std::size_t>(wiersz);
    if (i < widoczne_.size()) return widoczne_[i];
    return !aktywny_; // seen by the filter at its next turn
}

} // namespace zelvok::gui
