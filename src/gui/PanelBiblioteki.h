// The substance library in the main window: its path, the number of substances the last run or
// check read from it, a warning about substance numbers it lacks, and a button to choose another.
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
};

} // namespace zelvok::gui
