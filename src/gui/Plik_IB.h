// The database file dialog: the path of a database file, typed or browsed, with a copy button,
// a button that opens the file's folder and an optional archiving reminder.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace zelvok::gui {

class PlikEdit;

class TfrmDir : public QDialog {
    Q_OBJECT
  public:
    explicit TfrmDir(QWidget* rodzic = nullptr);
    PlikEdit* fnEd() const { return fnEd_; }
    QToolButton* CopyBtn() const { return CopyBtn_; }
    QCheckBox* przypominacCb() const { return przypominacCb_; }
    QLabel* Opis() const { return opis_; }
    bool opcje_przypomin = false;
    // What the file is, above its path (hidden when empty).
    void Ustaw_opis(const QString& tekst);

    void FormShow();
    void OKBtnClick();
    void CopyBtnClick();
    void ExplorBtnClick();

  private:
    PlikEdit* fnEd_;
    QToolButton *CopyBtn_, *ExplorBtn_;
    QCheckBox* przypominacCb_;
    QLabel *Label1_, *Label2_, *opis_;
    QSpinBox* dniEd_;
};

// Shows the dialog; on OK stores the edited path and returns true.
bool Sciezka_do_pliku_bazy(const QString& tytul, const QString& filtr, bool przypomnienie, QString& sciezka,
                           QWidget* rodzic = nullptr, const QString& opis = QString());
// The copy button is offered for a path on a local disk: an absolute path without a host prefix.
bool Sciezka_lokalna(const QString& sciezka);
// The folder shown by the folder button: everything before the last separator ("/" for the root).
QString Folder_pliku(const QString& sciezka);

} // namespace zelvok::gui
