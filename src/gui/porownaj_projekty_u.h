// The main window: two project files, "Testuj", the list of differences.
#pragma once

#include "ustawienia/Historia.h"
#include "przebieg/porownanie.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QProgressBar;
class QTreeWidget;

namespace zelvok::gui {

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

    // The list as the clipboard gets it.
    TListaRoznic Wiersze() const;
    Historia& Historia_porownan() { return historia_; }

    PlikEdit *fn1ed, *fn2ed;
    QPushButton *TestujBtn, *PrzerwijBtn, *RozaBtn, *HistorybTN, *CloseBtn, *InfoBtn, *KopiujBtn;
    QLabel *InfoLbl, *Info2, *wymAlbl, *Label1;
    QTreeWidget* ListView;
    QProgressBar* ProgressBar1;

    // IRaport
    void Status(const QString& tekst, bool pompuj) override;
    void Info2_tekst(const QString& tekst);
    void Podsumowanie(const QString& tekst) override { Info2_tekst(tekst); }
    void Wiersz(const QString& opis, const QString& w1, const QString& w2) override;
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
    void Rozmiesc(); // the list fills the window below its top margin, the progress bar the bottom edge
    void Wczytaj_historie();
    void Blad_historii();
    void Koniec_przebiegu(bool ukonczony);

    Porownanie porownanie_;
    Historia historia_;
    bool Przerwac_ = false;
    bool w_trakcie_ = false;
    bool wlacz_testuj_po_powrocie_ = false;
    bool zamknij_po_powrocie_ = false;
};

// The developer switch that shows "Róża wiatrów": POROWNAJ_PROJEKTY_ROZA=1 in the environment.
bool Przelacznik_rozy();

} // namespace zelvok::gui
