// The substance library in the main window: its path, the number of substances the last run or
// check read from it, a warning about substance numbers it lacks, and a button to choose another.
// A library that is not named or whose file is missing is said at once (before any run), with what
// to do about it.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zelvok::gui {

class PanelBiblioteki : public QWidget {
    Q_OBJECT
  public:
    explicit PanelBiblioteki(QWidget* rodzic = nullptr);

    // ile < 0: not read yet.
    void Pokaz(const QString& sciezka, int ile);
    void Ostrzezenie(const QString& tekst); // empty: none
    // Whether a missing file is said: not when a server opens the library by its path on the server.
    void Sprawdzaj_plik(bool sprawdzaj);
    // The library is not named, or its file is not there (when checked).
    bool Brak_pliku() const;
    QString Tekst() const;
    QLabel* Etykieta() const { return etykieta_; }
    QPushButton* Przycisk() const { return przycisk_; }

  signals:
    void wybierz();

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void Odswiez();
    QLabel* etykieta_;
    QPushButton* przycisk_;
    QString sciezka_, ostrzezenie_;
    int ile_ = -1;
    bool sprawdzaj_ = true;
};

} // namespace zelvok::gui
