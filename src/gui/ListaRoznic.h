// The list of differences: rows with their section and emitter, a filter, a copy of the selected
// rows (Ctrl+C and the context menu) and of all rows.
#pragma once

#include "SekcjeListy.h"
#include "przebieg/Wiersze.h"

#include <QTreeWidget>

class QTimer;

namespace zelvok::gui {

class ListaRoznic : public QTreeWidget {
    Q_OBJECT
  public:
    explicit ListaRoznic(QWidget* rodzic = nullptr);

    void Dodaj(const QString& opis, const QString& w1, const QString& w2, Sekcja sekcja, const QString& symbol);
    void Wyczysc();
    // Hides the rows the filter leaves out; sekcja -1 for every section.
    void Filtruj(const QString& tekst, int sekcja);
    int Liczba_widocznych() const;

    std::vector<OpisWiersza> Opisy() const;
    TListaRoznic Wszystkie() const;  // every row, as "Kopiuj" copies them
    TListaRoznic Zaznaczone() const; // the selected rows still shown, in list order
    void Kopiuj_zaznaczone() const;
    void Kopiuj_wszystkie() const;

  signals:
    void zmieniono_wiersze();

  private:
    QTimer* odswiez_; // applies the filter again after rows came in while it was set
    QString filtr_;
    int sekcja_ = -1;
};

} // namespace zelvok::gui
