// The main window: two project files, "Testuj", the list of differences.
#pragma once

#include "ListaRoznic.h"
#include "SekcjeListy.h"
#include "przebieg/Wiersze.h"
#include "przebieg/porownanie.h"
#include "raport/ModelRaportu.h"
#include "ustawienia/Historia.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QProgressBar;
class QToolButton;

namespace zelvok::gui {

class PanelBiblioteki;
class PlikEdit;

class TfrmPorownaj : public QWidget, public IRaport {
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
    void ZapiszRaportBtnClick(); // "Zapisz raport…": the last run's result as HTML, CSV or PDF
    void ZamienBtnClick();       // swaps the two project paths
    void BibliotekaBtnClick();   // another library file, checked and stored like the retry's choice
    void Filtruj();              // applies the filter field and the section chooser

    // The list as the clipboard gets it.
    TListaRoznic Wiersze() const;
    Historia& Historia_porownan() { return historia_; }
    const QString& Plik_biblioteki() const { return porownanie_.Ustawienia().plik_biblioteki; }
    bool W_trakcie() const { return w_trakcie_; }

    PlikEdit *fn1ed, *fn2ed;
    QPushButton *TestujBtn, *PrzerwijBtn, *RozaBtn, *HistorybTN, *CloseBtn, *InfoBtn, *KopiujBtn;
    QToolButton* ZamienBtn;
    QLabel *InfoLbl, *Info2, *wymAlbl, *Label1, *FiltrLbl;
    QLineEdit* FiltrEd;
    QComboBox* SekcjaCb;
    PanelBiblioteki* Biblioteka;
    ListaRoznic* ListView;
    QPushButton* ZapiszRaportBtn;
    QCheckBox* NoweEmitoryChk; // also name the emitters that only project 2 has
    // The last run's result: rows with section and emitter, the files, how the run ended.
    const ModelRaportu& Ostatni_raport() const { return raport_; }
    QProgressBar* ProgressBar1;

    // IRaport
    void Status(const QString& tekst, bool pompuj) override;
    void Info2_tekst(const QString& tekst);
    void Podsumowanie(const QString& tekst) override;
    void Wiersz(const QString& opis, const QString& w1, const QString& w2) override;
    void Poczatek_sekcji(Sekcja sekcja) override;
    void Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) override;
    void Postep(int pozycja) override;
    int Komunikat(const QString& tytul, const QString& tekst, int flagi) override;
    bool Wybierz_plik_biblioteki(QString& sciezka) override;
    void Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) override;
    bool Przerwac() const override { return Przerwac_; }
    void Zdarzenia() override;

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    void Utworz_nowe_kontrolki(); // filter, section chooser, library, swap, keyboard
    void Rozmiesc();              // the list fills the window below its top margin, the progress bar the bottom edge
    void Wczytaj_historie();
    void Koniec_przebiegu(); // the window ready again, the end of raport_ shown
    void Odswiez_sekcje();
    QString Sprawdz_numery_substancji() const;

    Porownanie porownanie_;
    ModelRaportu raport_;
    Historia historia_;
    Sekcja sekcja_ = Sekcja::Przebieg; // the section the run is in; its rows belong to it
    QString podsumowanie_;             // the run's own summary text
    QString sciezka1_, sciezka2_;      // the paths the current run compares
    bool Przerwac_ = false;
    bool w_trakcie_ = false;
    bool zamknij_po_powrocie_ = false;
    bool polaczono_biblioteke_ = false; // this run got past the library connection
    bool wczytano_substancje_ = false;  // ... and read its substances
    bool postep_ = false;               // the run has moved the progress bar
};

// The developer switch that shows "Róża wiatrów": POROWNAJ_PROJEKTY_ROZA=1 in the environment.
bool Przelacznik_rozy();

} // namespace zelvok::gui
