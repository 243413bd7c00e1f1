// The general list selection dialog (one instance for the whole program) and the text-entry dialog.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QCheckBox;
class QMenu;

namespace zelvok::gui {

class TfrmTLista : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmTLista(QWidget* rodzic = nullptr);
    void RestoreDefaults();
    void Ustaw_pozycje(const QStringList& pozycje);
    QStringList Pozycje() const;

    QListWidget* Lista() const { return Lista_; }
    QPushButton* OKBtn() const { return OKBtn_; }
    QPushButton* HelpBtn() const { return HelpBtn_; }

    // Menu actions, callable directly.
    void cmSzukajClick();
    void cmNastepnyClick();
    void cmKopiujClick();
    void cmZapiszClick();
    // Writes the items to the file, one per line; a failure is shown in a message box.
    bool Zapisz_do_pliku(const QString& plik);

    QString fragment; // the last search text, kept for the life of the program
    QString wybrany;  // the item confirmed with OK
    QStringList Usuniete;
    // How an item is shown (the item itself is what the dialog returns, searches, copies and saves);
    // RestoreDefaults shows items as they are.
    std::function<QString(const QString&)> Wyswietlanie;

  private:
    void OKBtnClick();
    void Znajdz(int od, const QString& brak);

    QListWidget* Lista_;
    QPushButton *OKBtn_, *CancelBtn_, *SzukajBtn_, *HelpBtn_, *UsunBtn_;
    QCheckBox *MultiselectCb_, *AlfabetCb_;
};

TfrmTLista& frmTLista(); // created on first use, lives until the program ends

bool Wybierz_z_listy(const QString& tytul, const QStringList& pozycje, int& indeks, int szer, int wys, int pomoc,
                     int lewo, int gora, bool przywroc, QString* wybrany = nullptr, QWidget* nad = nullptr);
// The text of a list item as the dialog returns it.
QString Tekst_pozycji(const QListWidgetItem* it);

// The text-entry dialog; the value is kept to 255 characters.
bool Podaj_tekst(const QString& tytul, const QString& opis, QString& wartosc, int szer, int skala);
int Skala_ekranu();

} // namespace zelvok::gui
