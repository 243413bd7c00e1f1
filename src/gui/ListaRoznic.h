// The list of differences: a view over the run's rows (ModelRoznic) through the filter, a copy of
// the selected rows (Ctrl+C and the context menu) and of all rows. The change column sorts the list:
// a click on its header from the largest change, a second from the smallest, a third (or "Kolejność
// sprawdzania" in the context menu) brings back the order of the checks.
#pragma once

#include "ModelRoznic.h"
#include "SekcjeListy.h"
#include "raport/Wiersze.h"

#include <QTreeView>
#include <optional>

class QAction;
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
    // The same with a new threshold of changes in percent (none: no threshold).
    void Filtruj(const QString& tekst, int sekcja, std::optional<double> prog_procent);
    // Hides also the rows whose numeric change is smaller than prog_procent (none: no threshold).
    void Ustaw_prog(std::optional<double> prog_procent);
    // How many rows the threshold hides of those the text and the section leave in.
    int Ukryte_progiem() const { return ukryte_progiem_; }
    bool Filtr_aktywny() const;

    enum class Porzadek { Sprawdzania, Malejaco, Rosnaco }; // of the rows: the checks', by the change
    Porzadek Porzadek_wierszy() const { return porzadek_; }
    void Ustaw_porzadek(Porzadek p);
    // The emitter of the current row (empty for other rows).
    QString Emitor_biezacego() const;
    int Liczba_widocznych() const;
    int Liczba_wierszy() const { return model_->rowCount(); }
    // The row (numbered as in Wiersze()) shown at a place of the view.
    int Wiersz_na_pozycji(int pozycja) const;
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
    void zmieniono_filtr();                       // the rows shown after a new filter or threshold
    void zmieniono_emitor(const QString& symbol); // the current row's emitter

  private:
    ModelRoznic* model_;
    FiltrRoznic* filtr_model_;
    QTimer* odswiez_;    // applies the filter again after rows came in while it was set
    QAction* kolejnosc_; // "Kolejność sprawdzania" in the context menu
    QString filtr_;
    int sekcja_ = -1;
    std::optional<double> prog_;
    int ukryte_progiem_ = 0;
    Porzadek porzadek_ = Porzadek::Sprawdzania;
};

} // namespace zelvok::gui
