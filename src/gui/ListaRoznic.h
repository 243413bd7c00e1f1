// The list of differences: a view over the run's rows (ModelRoznic) through the filter, a copy of
// the selected rows (Ctrl+C and the context menu) and of all rows.
#pragma once

#include "ModelRoznic.h"
#include "SekcjeListy.h"
#include "raport/Wiersze.h"

#include <QTreeView>

class QTimer;

namespace zelvok::gui {

class ListaRoznic : public QTreeView {
    Q_OBJECT
  public:
    explicit ListaRoznic(QWidget* rodzic = nullptr);

    void Dodaj(const QString& opis, const QString& w1, const QString& w2, Sekcja sekcja, const QString& symbol);
    void Dopisz(std::vector<WierszRaportu>&& wiersze); // a batch, in order
    void Wyczysc();
    // Hides the rows the filter leaves out; sekcja -1 for every section.
    void Filtruj(const QString& tekst, int sekcja);
    // The emitter of the current row (empty for other rows).
    QString Emitor_biezacego() const;
    int Liczba_widocznych() const;
    int Liczba_wierszy() const { return model_->rowCount(); }
    const QString& Tekst(int wiersz, int kolumna) const { return model_->Tekst(wiersz, kolumna); }
    const std::vector<WierszRaportu>& Wiersze() const { return model_->Wiersze(); }

    // Adds a row (numbered as in Wiersze()) to the selection, when the filter shows it.
    void Zaznacz(int wiersz);

    TListaRoznic Wszystkie() const;  // every row
    TListaRoznic Widoczne() const;   // the rows the filter shows (every row without a filter), as "Kopiuj" copies them
    TListaRoznic Zaznaczone() const; // the selected rows still shown, in list order
    void Kopiuj_zaznaczone() const;
    void Kopiuj_widoczne() const;
    // The clipboard gets the rows as text (the list's own format) and as an HTML table, which
    // spreadsheets paste as clean cells (a line break inside a description stays in its cell).
    static void Do_schowka(const TListaRoznic& wiersze);
    // The text shown over an empty list when the filter leaves out every row ("" otherwise).
    QString Komunikat_pustej() const;

  protected:
    void paintEvent(QPaintEvent* e) override;

  signals:
    void zmieniono_wiersze();
    void zmieniono_emitor(const QString& symbol); // the current row's emitter

  private:
    ModelRoznic* model_;
    FiltrRoznic* filtr_model_;
    QTimer* odswiez_; // applies the filter again after rows came in while it was set
    QString filtr_;
    int sekcja_ = -1;
};

} // namespace zelvok::gui
