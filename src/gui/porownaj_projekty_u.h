// The main window: two project files, "Testuj", the list of differences.
#pragma once

#include "ListaRoznic.h"
#include "SekcjeListy.h"
#include "proces/KlientProcesu.h"
#include "raport/ModelRaportu.h"
#include "raport/Wiersze.h"
#include "ustawienia/Historia.h"
#include "ustawienia/UstawieniaPorownania.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QSplitter;
class QTimer;
class QToolButton;

namespace zelvok::gui {

class PanelBiblioteki;
class PanelMapy;
class ProgZmian;
class ZapisWTle;
class PlikEdit;

class TfrmPorownaj : public QWidget {
    Q_OBJECT
  public:
    // argumenty: the command line's paths of project 1 and 2 (either may be absent).
    explicit TfrmPorownaj(const QStringList& argumenty = {}, QWidget* rodzic = nullptr);
    ~TfrmPorownaj() override;

    void TestujBtnClick();
    void PrzerwijBtnClick();
    void RozaBtnClick();
    void HistorybTNClick();
    void InfoBtnClick();
    void KopiujBtnClick();
    void ZapiszRaportBtnClick(); // "Zapisz raport…": the last run's result as HTML, CSV, XLSX or PDF
    void ZamienBtnClick();       // swaps the two project paths
    void BibliotekaBtnClick();   // another library file, checked and stored like the retry's choice
    void Filtruj();              // applies the filter field, the section chooser and the threshold of changes
    void Pokaz_mape(bool widoczna);
    void Pokaz_emitor(const QString& symbol); // a click on the map: the emitter's rows only

    // The list as the clipboard gets it.
    TListaRoznic Wiersze() const;
    Historia& Historia_porownan() { return historia_; }
    const QString& Plik_biblioteki() const { return ustawienia_.plik_biblioteki; }
    // A comparison, or another action of the comparison process (library, wind rose), is running.
    bool W_trakcie() const { return dzialanie_ != Dzialanie::Brak; }
    // A report is being written ("Zapisz raport…" works off the GUI thread).
    bool Zapis_w_toku() const;

    PlikEdit *fn1ed, *fn2ed;
    // HistorybTN (sic): the control's name as the package spells it, kept.
    QPushButton *TestujBtn, *PrzerwijBtn, *RozaBtn, *HistorybTN, *CloseBtn, *InfoBtn, *KopiujBtn;
    QToolButton* ZamienBtn;
    QLabel *InfoLbl, *Info2, *wymAlbl, *Label1, *FiltrLbl;
    QLineEdit* FiltrEd;
    QLabel* LicznikFiltra; // "n z m" inside the filter's field while a filter is set
    QComboBox* SekcjaCb;
    ProgZmian* ProgZmianPanel; // "Tylko zmiany ≥ X %" and how many rows it hid
    PanelBiblioteki* Biblioteka;
    ListaRoznic* ListView;
    QPushButton* ZapiszRaportBtn;
    QCheckBox* NoweEmitoryChk; // also name the emitters that only project 2 has
    QToolButton* MapaBtn;      // shows or hides the map beside the list
    PanelMapy* MapaPanel;
    QSplitter* Podzial; // the list and the map
    // The last run's result: rows with section and emitter (a copy of the list's), the files, how
    // the run ended.
    ModelRaportu Ostatni_raport() const;
    QProgressBar* ProgressBar1;

    // What the comparison process reports, shown as it comes.
    void Status(const QString& tekst);
    void Info2_tekst(const QString& tekst);
    void Podsumowanie(const QString& tekst);
    void Wiersze_przyszly(std::vector<WierszRaportu>&& wiersze);
    void Postep(int pozycja);
    int Komunikat(const QString& tytul, const QString& tekst, int flagi);
    std::optional<QString> Wybierz_plik_biblioteki(const QString& sciezka);
    void Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override; // the list's new width: its columns again
    void closeEvent(QCloseEvent* e) override;

  private:
    void Utworz_nowe_kontrolki(); // filter, section chooser, library, swap, keyboard
    void Uloz(); // the layouts: the upper part as designed, the list below it, the progress bar at the bottom
    void Wczytaj_historie();
    enum class Dzialanie { Brak, Porownanie, Biblioteka, Roza };
    // Starts an action of the comparison process; the window waits for its end in the event loop.
    void Uruchom_proces(Dzialanie d, const QStringList& argumenty, const QString& p1, const QString& p2);
    void Zakonczono(const proces::WynikProcesu& w);
    void Koniec_przebiegu(const proces::WynikProcesu& w); // the window ready again, the end of raport_ shown
    void Przyciski_w_trakcie(bool w_trakcie);
    void Odswiez_sekcje();
    void Odswiez_licznik_filtra();
    void Dopasuj_kolumny();       // the description column takes the list's spare width
    bool Jest_co_zapisac() const; // "Zapisz raport…": a run that got as far as the files

    UstawieniaPorownania ustawienia_;
    proces::KlientProcesu klient_;
    Dzialanie dzialanie_ = Dzialanie::Brak;
    QString wybrana_biblioteka_; // the library file the library action checks
    ZapisWTle* zapis_;
    QTimer* odswiez_sekcje_; // the section chooser's counts during a run
    ModelRaportu raport_;    // how the last run ended; its rows are the list's (ListView->Wiersze())
    Historia historia_;
    QString podsumowanie_;        // the run's own summary text
    QString koniec_przebiegu_;    // the status line at the run's end (the saved report's file follows it)
    QString sciezka1_, sciezka2_; // the paths the current run compares
    bool Przerwac_ = false;
    bool zamknij_po_powrocie_ = false;
};

// The developer switch that shows "Róża wiatrów": POROWNAJ_PROJEKTY_ROZA=1 in the environment.
bool Przelacznik_rozy();

} // namespace zelvok::gui
