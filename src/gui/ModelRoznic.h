// The list of differences as a model: the rows of a run, kept here once and handed in by batches,
// with the relative change of each (the fourth column, "Zmiana [%]"), and a proxy that shows those
// the filter, the section chooser and the threshold of changes leave in, sorted by the change when
// asked.
#pragma once

#include "raport/ModelRaportu.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <optional>
#include <vector>

namespace zelvok::gui {

class ModelRoznic : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ModelRoznic(QObject* rodzic = nullptr);

    int rowCount(const QModelIndex& rodzic = {}) const override;
    int columnCount(const QModelIndex& rodzic = {}) const override;
    QVariant data(const QModelIndex& indeks, int rola = Qt::DisplayRole) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola = Qt::DisplayRole) const override;

    static constexpr int kKolumnaZmiany = 3;

    void Dopisz(std::vector<WierszRaportu>&& wiersze);
    void Wyczysc();
    const std::vector<WierszRaportu>& Wiersze() const { return wiersze_; }
    const QString& Tekst(int wiersz, int kolumna) const; // 0: description, 1: project 1, 2: project 2
    // The row's relative change (Zmiana_wiersza), found once when the row came.
    std::optional<double> Zmiana(int wiersz) const;

  private:
    std::vector<WierszRaportu> wiersze_;
    std::vector<double> zmiany_; // NaN: none
};

// Rows beyond those the filter has seen are shown only while no filter is set. Sorted by the change
// column, rows without a change stay last in either order, in the order of the checks.
class FiltrRoznic : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Which rows the filter shows (for the rows that exist now); none: every row.
    void Ustaw(std::vector<bool> widoczne, bool aktywny);

  protected:
    bool filterAcceptsRow(int wiersz, const QModelIndex& rodzic) const override;
    bool lessThan(const QModelIndex& lewy, const QModelIndex& prawy) const override;

  private:
    std::vector<bool> widoczne_;
    bool aktywny_ = false;
};

} // namespace zelvok::gui
