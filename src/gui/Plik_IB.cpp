/*
 * Provides the dialog for choosing the path of a database file, with buttons to copy the file and
 * to open its folder, and optional archive-reminder settings. Sciezka_do_pliku_bazy builds a
 * TfrmDir and sets its description, reminder flag, title, starting path and file filter. It then
 * calls FormShow before exec, because FormShow reads opcje_przypomin to load or hide the reminder
 * controls. On OK the reminder settings are saved to the program's settings file when they are
 * enabled, and the edited path goes back to the caller through its reference.
 */
#include "Plik_IB.h"

#include "Okna.h"
#include "PlikEdit.h"
#include "narzedzia/Zapis_pliku.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace zelvok::gui {

// A path counts as local only when it starts with '/'; any other path hides the copy button in
// Sciezka_do_pliku_bazy.
bool Sciezka_lokalna(const QString& sciezka) { return sciezka.startsWith(QLatin1Char('/')); }

QString Folder_pliku(const QString& sciezka) {
    // Splits at the last '/': "/data/a.fb" gives "/data", "/a.fb" gives "/", and a name with no
    // slash gives an empty string, which ExplorBtnClick treats as nothing to open.
    const int poz = sciezka.lastIndexOf(QLatin1Char('/'));
    if (poz < 0) return QString();
    return poz == 0 ? QStringLiteral("/") : sciezka.left(poz);
}

TfrmDir::TfrmDir(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmDir"));
    setWindowTitle(QStringLiteral("Ścieżka do pliku bazy danych"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    setFont(f);
    // The dialog has a fixed size and places each child by absolute geometry with no layout, so a
    // new control needs its own coordinates.
    setFixedSize(547, 183);
    opis_ = new QLabel(this);
    opis_->setObjectName(QStringLiteral("Opis"));
    opis_->setGeometry(16, 8, 513, 22);
    opis_->hide();
    fnEd_ = new PlikEdit(this);
    fnEd_->setGeometry(16, 32, 513, 22);
    fnEd_->setText(QStringLiteral("*.gdb"));
    CopyBtn_ = new QToolButton(this);
    CopyBtn_->setGeometry(475, 60, 24, 24);
    CopyBtn_->setAutoRaise(true);
    CopyBtn_->setToolTip(QStringLiteral("Kopiuj plik"));
    CopyBtn_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ExplorBtn_ = new QToolButton(this);
    ExplorBtn_->setGeometry(505, 60, 24, 24);
    ExplorBtn_->setAutoRaise(true);
    ExplorBtn_->setToolTip(QStringLiteral("Zobacz w menedżerze plików"));
    ExplorBtn_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    przypominacCb_ = new QCheckBox(QStringLiteral("Przypominać o archiwizacji"), this);
    przypominacCb_->setGeometry(16, 88, 188, 22);
    Label1_ = new QLabel(QStringLiteral("co"), this);
    Label1_->setGeometry(207, 88, 16, 22);
    Label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dniEd_ = new QSpinBox(this);
    dniEd_->setGeometry(226, 88, 62, 22);
    // The reminder interval is limited to 1 to 100 days; the spin box clamps any value outside
    // that range, including one read from the settings file.
    dniEd_->setRange(1, 100);
    dniEd_->setValue(7);
    Label2_ = new QLabel(QStringLiteral("dni"), this);
    Label2_->setGeometry(294, 88, 30, 22);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setGeometry(312, 136, 75, 25);
    ok->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    anuluj->setGeometry(454, 136, 75, 25);
    connect(ok, &QPushButton::clicked, this, &TfrmDir::OKBtnClick);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(CopyBtn_, &QToolButton::clicked, this, &TfrmDir::CopyBtnClick);
    connect(ExplorBtn_, &QToolButton::clicked, this, &TfrmDir::ExplorBtnClick);
}

void TfrmDir::Ustaw_opis(const QString& tekst) {
    opis_->setText(tekst);
    opis_->setToolTip(tekst);
    opis_->setVisible(!tekst.isEmpty());
    // The buddy lets a mnemonic in the description move the focus to the path edit.
    opis_->setBuddy(fnEd_);
}

void TfrmDir::FormShow() {
    // Must run after opcje_przypomin is set and before exec. When the settings file lacks the
    // keys, the reminder defaults to on and 7 days.
    if (opcje_przypomin) {
        const PlikIni ini(Plik_ini_programu());
        przypominacCb_->setChecked(
            ini.Czytaj_bool(QStringLiteral("ARCHIWIZACJA"), QStringLiteral("PRZYPOMINAĆ"), true));
        dniEd_->setValue(ini.Czytaj_int(QStringLiteral("ARCHIWIZACJA"), QStringLiteral("DNI"), 7));
    } else {
        for (QWidget* w : {static_cast<QWidget*>(przypominacCb_), static_cast<QWidget*>(dniEd_),
                           static_cast<QWidget*>(Label1_), static_cast<QWidget*>(Label2_)})
            w->hide();
    }
}

void TfrmDir::OKBtnClick() {
    // The settings are written only when the reminder controls were shown, so a dialog without
    // them leaves the file as it was.
    if (opcje_przypomin) {
        const PlikIni ini(Plik_ini_programu());
        ini.Zapisz_bool(QStringLiteral("ARCHIWIZACJA"), QStringLiteral("PRZYPOMINAĆ"), przypominacCb_->isChecked());
        ini.Zapisz_int(QStringLiteral("ARCHIWIZACJA"), QStringLiteral("DNI"), dniEd_->value());
    }
    accept();
}

void TfrmDir::CopyBtnClick() {
    const QString zrodlo = fnEd_->text();
    const QString ext = QFileInfo(zrodlo).suffix();
    // The save dialog opens in the source file's folder and adds the source's extension when the
    // typed name has none.
    QFileDialog dlg(this, QStringLiteral("Zapisz plik bazy danych jako..."), Folder_pliku(zrodlo));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(ext);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString cel = dlg.selectedFiles().first();
    // An existing file is never replaced, as the package's copy does not; a planted link is never
    // followed.
    QString blad;
    // Kopiuj_plik reports its error through blad; a failure that leaves blad empty shows no
    // message.
    if (Kopiuj_plik(zrodlo, cel, &blad))
        Pokaz_komunikat(QStringLiteral("Informacja"),
                        QStringLiteral("Plik został skopiowany pod nazwą: \"") + cel + QStringLiteral("\""), 0, this);
    else if (!blad.isEmpty())
        Pokaz_komunikat(QStringLiteral("Błąd"), blad, 0, this);
}

void TfrmDir::ExplorBtnClick() {
    const QString folder = Folder_pliku(fnEd_->text());
    // The folder is handed to the desktop's default handler as a local file URL.
    if (!folder.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool Sciezka_do_pliku_bazy(const QString& tytul, const QString& filtr, bool przypomnienie, QString& sciezka,
                           QWidget* rodzic, const QString& opis) {
    TfrmDir d(rodzic);
    d.Ustaw_opis(opis);
    d.opcje_przypomin = przypomnienie;
    if (!tytul.isEmpty()) d.setWindowTitle(tytul);
    d.fnEd()->setText(sciezka);
    QString f = QStringLiteral("Pliki baz danych FireBird|*.fb|Pliki baz danych InterBase|*.gdb|Wszystkie pliki|*");
    // The caller's filter, written in the package's "Opis|*.ext" form, goes first so the dialog
    // selects it by default; PlikEdit converts the whole string with Filtr_qt.
    if (!filtr.isEmpty()) f = filtr + QLatin1Char('|') + f;
    d.fnEd()->Ustaw_filtr(f);
    d.CopyBtn()->setVisible(Sciezka_lokalna(sciezka));
    d.FormShow();
    // Cancelling or closing the dialog leaves the caller's sciezka unchanged and returns false.
    if (d.exec() != QDialog::Accepted) return false;
    sciezka = d.fnEd()->text();
    return true;
}

} // namespace zelvok::gui
