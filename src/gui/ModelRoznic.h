// The list of differences as a model: the rows of a run, kept here once and handed in by batches,
// and a proxy that shows those the filter and the section chooser leave in.
#pragma once

#include "raport/ModelRaportu.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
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

    void Dopisz(std::vector<WierszRaportu>&& wiersze);
    void Wyczysc();
    const std::vector<WierszRaportu>& Wiersze() const { return wiersze_; }
    const QString& Tekst(int wiersz, int kolumna) const; // 0: description, 1: project 1, 2: project 2

  private:
    std::vector<WierszRaportu> wiersze_;
};

// Rows beyond those the filter has seen are shown only while no filter is set.
class FiltrRoznic : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Which rows the filter shows (for the rows that exist now); none: every row.
    void Ustaw(std::vector<bool> widoczne, bool aktywny);

  protected:
    bool filterAcceptsRow(int wiersz, const QModelIndex& rodzic) const override;

  private:
    std::vector<bool> widoczne_;
    bool aktywny_ = false;
};

} // namespace zelvok::gui
