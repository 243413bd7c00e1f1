/*
 * Implements one shared list-selection dialog and a text-entry dialog. Wybierz_z_listy takes the
 * dialog from frmTLista, fills it, sizes and places it, and runs it modally. It then resets the
 * dialog with RestoreDefaults, so no caller's settings carry over to the next caller. When
 * Wyswietlanie is set, each item's own text is stored under Qt::UserRole beside the text shown.
 * Tekst_pozycji reads that stored text back, so OK, search, copy, save and delete all work on the
 * items themselves. Searching asks for its fragment through Podaj_tekst, whose entries stay in a
 * history for the life of the program.
 */
#include "Tlista.h"

#include "Okna.h"
#include "narzedzia/Zapis_pliku.h"
#include "ustawienia/Historia.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace zelvok::gui {

namespace {
// Built on first use and shared by every Podaj_tekst call. After each run it holds the combo's
// entries, whether the run was accepted or cancelled.
QStringList& historia_tekstow() {
    static QStringList h;
    return h;
}

// Centres w over nad when nad is visible, otherwise on the primary screen's available area. With
// no screen, w stays where it is. It uses w's current size, so a caller must resize first, as
// Wybierz_z_listy does.
void Wysrodkuj(QWidget* w, const QWidget* nad) {
    if (nad && nad->isVisible()) {
        w->move(nad->frameGeometry().center() - QPoint(w->width() / 2, w->height() / 2));
        return;
    }
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        w->move(r.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}
} // namespace

// The buttons have fixed positions in a 116-pixel panel to the right of the list. Help, block
// selection, sorting and delete start hidden; callers show them through the accessors. The final
// RestoreDefaults call sets the rest of the starting state.
TfrmTLista::TfrmTLista(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmTLista"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    setFont(f);
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 10, 0, 0);
    Lista_ = new QListWidget(this);
    Lista_->setObjectName(QStringLiteral("Lista"));
    uklad->addWidget(Lista_, 1);
    auto* panel = new QWidget(this);
    panel->setFixedWidth(116);
    uklad->addWidget(panel);
    auto przycisk = [&](const QString& tekst, int gora) {
        auto* b = new QPushButton(tekst, panel);
        b->setGeometry(14, gora, 77, 27);
        return b;
    };
    OKBtn_ = przycisk(QStringLiteral("&OK "), 24);
    OKBtn_->setDefault(true);
    CancelBtn_ = przycisk(QStringLiteral("&Anuluj"), 77);
    SzukajBtn_ = przycisk(QStringLiteral("Szukaj"), 130);
    SzukajBtn_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    HelpBtn_ = przycisk(QStringLiteral("&Pomoc"), 184);
    HelpBtn_->hide();
    MultiselectCb_ = new QCheckBox(QStringLiteral("Zazn. bloku"), panel);
    MultiselectCb_->setToolTip(QStringLiteral("Blok jest zaznaczony przy wciśniętym klawiszu Ctrl"));
    MultiselectCb_->setGeometry(14, 220, 100, 20);
    MultiselectCb_->hide();
    AlfabetCb_ = new QCheckBox(QStringLiteral("Sortuj alfabet."), panel);
    AlfabetCb_->setGeometry(14, 245, 100, 20);
    AlfabetCb_->hide();
    UsunBtn_ = przycisk(QStringLiteral("&Usuń"), 295);
    UsunBtn_->hide();

    connect(OKBtn_, &QPushButton::clicked, this, &TfrmTLista::OKBtnClick);
    connect(CancelBtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(SzukajBtn_, &QPushButton::clicked, this, &TfrmTLista::cmSzukajClick);
    // Records the item's own text, not the shown text, in Usuniete before the row is deleted. A
    // caller can then tell which items were removed; Wybierz_z_listy clears the list on each call.
    // With no current item, the button only returns focus to the list.
    connect(UsunBtn_, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem* it = Lista_->currentItem()) {
            Usuniete << Tekst_pozycji(it);
            delete Lista_->takeItem(Lista_->row(it));
        }
        Lista_->setFocus();
    });
    // Only the selection mode changes; OK still returns just the current item.
    connect(MultiselectCb_, &QCheckBox::toggled, this, [this](bool on) {
        Lista_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    });
    connect(AlfabetCb_, &QCheckBox::toggled, this, [this](bool on) { Lista_->setSortingEnabled(on); });
    connect(Lista_, &QListWidget::itemDoubleClicked, this, [this] {
        if (!Lista_->currentItem()) return;
        OKBtnClick();
    });

    Lista_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each action goes on the list, for its context menu, and on the dialog.
    // WidgetWithChildrenShortcut then lets its shortcut work wherever the focus is inside the
    // dialog.
    auto akcja = [&](const QString& tekst, const QKeySequence& skrot, void (TfrmTLista::*slot)()) {
        auto* a = new QAction(tekst, Lista_);
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        Lista_->addAction(a);
        addAction(a);
    };
    akcja(QStringLiteral("Szukaj"), QKeySequence(Qt::CTRL | Qt::Key_F), &TfrmTLista::cmSzukajClick);
    akcja(QStringLiteral("Znajdź następny"), QKeySequence(Qt::Key_F3), &TfrmTLista::cmNastepnyClick);
    // The separator goes only on the list, where it splits the search entries from copy and save
    // in the context menu.
    auto* sep = new QAction(Lista_);
    sep->setSeparator(true);
    Lista_->addAction(sep);
    akcja(QStringLiteral("Kopiuj do schowka"), QKeySequence(Qt::CTRL | Qt::Key_C), &TfrmTLista::cmKopiujClick);
    akcja(QStringLiteral("Zapisz do pliku"), QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmTLista::cmZapiszClick);
    RestoreDefaults();
}

// Returns the dialog to its base state: fonts, a 366×247 size, the captions, the extra controls
// hidden and unchecked, an empty title and list, and items shown as they are. Unchecking the boxes
// also brings back single selection and unsorted order through their toggled handlers.
void TfrmTLista::RestoreDefaults() {
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    QFont lf(QStringLiteral("Lucida Console"));
    lf.setStyleHint(QFont::Monospace);
    lf.setPointSize(9);
    Lista_->setFont(lf);
    resize(366, 247);
    OKBtn_->setText(QStringLiteral("&OK"));
    OKBtn_->show();
    HelpBtn_->hide();
    CancelBtn_->setText(QStringLiteral("&Anuluj"));
    CancelBtn_->show();
    SzukajBtn_->show();
    MultiselectCb_->setChecked(false);
    MultiselectCb_->hide();
    AlfabetCb_->setChecked(false);
    AlfabetCb_->hide();
    setWindowTitle(QString());
    Lista_->clear();
    Lista_->setAlternatingRowColors(false);
    Wyswietlanie = nullptr;
}

// Items added without Wyswietlanie have no Qt::UserRole data, so their shown text is returned. A
// null item gives an empty string.
QString Tekst_pozycji(const QListWidgetItem* it) {
    if (!it) return QString();
    const QVariant v = it->data(Qt::UserRole);
    return v.isValid() ? v.toString() : it->text();
}

// With Wyswietlanie set, each item shows the converted text and keeps the original under
// Qt::UserRole. The shown text is repeated as a tooltip. For example, with a converter that
// upper-cases, "abc" is shown as "ABC", but Pozycje and OK give "abc".
void TfrmTLista::Ustaw_pozycje(const QStringList& pozycje) {
    Lista_->clear();
    if (!Wyswietlanie) {
        Lista_->addItems(pozycje);
        return;
    }
    for (const QString& p : pozycje) {
        auto* it = new QListWidgetItem(Wyswietlanie(p), Lista_);
        it->setData(Qt::UserRole, p);
        it->setToolTip(it->text());
    }
}

// Items in the list's current order, so sorting and deletions done in the dialog are reflected.
QStringList TfrmTLista::Pozycje() const {
    QStringList p;
    for (int i = 0; i < Lista_->count(); ++i) p << Tekst_pozycji(Lista_->item(i));
    return p;
}

// With no current item, wybrany becomes empty and the dialog is still accepted.
void TfrmTLista::OKBtnClick() {
    wybrany = Tekst_pozycji(Lista_->currentItem());
    accept();
}

// Searches the items from row od with Szukaj_w_liscie. When nothing is found, the message ends
// with the fragment in quotes. A hit becomes the current, selected row, and focus goes back to the
// list.
void TfrmTLista::Znajdz(int od, const QString& brak) {
    const int i = Szukaj_w_liscie(Pozycje(), fragment, od);
    if (i < 0) {
        Pokaz_komunikat(QString(), brak + QStringLiteral("\"") + fragment + QStringLiteral("\""), 0, this);
        return;
    }
    Lista_->setCurrentRow(i);
    Lista_->item(i)->setSelected(true);
    Lista_->setFocus();
}

void TfrmTLista::cmSzukajClick() {
    // Only an accepted, non-empty fragment starts a search, and always from the first row.
    // Cancelling leaves the previous fragment for F3.
    if (!Podaj_tekst(QStringLiteral("Podaj fragment nazwy"), QString(), fragment, 400, 100) || fragment.isEmpty())
        return;
    Znajdz(0, QStringLiteral("Nie znaleziono: "));
}

void TfrmTLista::cmNastepnyClick() {
    if (fragment.isEmpty()) return;
    // Continues from the row after the current one. With no current row, currentRow() is -1, so
    // the search starts at row 0. Before any search, fragment is empty and F3 does nothing.
    Znajdz(Lista_->currentRow() + 1, QStringLiteral("Nie znaleziono więcej: "));
}

void TfrmTLista::cmKopiujClick() { QApplication::clipboard()->setText(Tekst_listy_do_schowka(Pozycje())); }

void TfrmTLista::cmZapiszClick() {
    // An empty name means the file dialog was cancelled.
    const QString plik = QFileDialog::getSaveFileName(this, QString(), QStringLiteral("*.TXT"));
    if (!plik.isEmpty()) Zapisz_do_pliku(plik);
}

bool TfrmTLista::Zapisz_do_pliku(const QString& plik) {
    QString tekst;
    // Every line ends with CRLF, including the last. The text is written as UTF-8, and the error
    // text from Zapisz_plik is shown on failure.
    for (const QString& p : Pozycje()) tekst += p + QStringLiteral("\r\n");
    QString blad;
    if (Zapisz_plik(plik, tekst.toUtf8(), &blad)) return true;
    Pokaz_komunikat(QStringLiteral("Błąd"), blad, 0, this);
    return false;
}

namespace {
// A function-local static, so the dialog is created only when first asked for.
std::unique_ptr<TfrmTLista>& Instancja() {
    static std::unique_ptr<TfrmTLista> okno;
    return okno;
}
} // namespace

TfrmTLista& frmTLista() {
    if (!Instancja()) {
        Instancja() = std::make_unique<TfrmTLista>();
        // The post routine runs while QCoreApplication is being destroyed, so the dialog's widgets
        // are deleted before the application is gone. It is registered only when the dialog is
        // created, so only once.
        qAddPostRoutine([] { Instancja().reset(); }); // before the application goes away
    }
    return *Instancja();
}

// szer is the list's width; 123 is added for the button panel, so szer 300 gives a 423-pixel
// window. wys sets the whole height. A positive lewo or gora places the dialog; otherwise it is
// centred over nad. On OK, indeks receives the row chosen and wybrany the item; on cancel, wybrany
// is cleared.
bool Wybierz_z_listy(const QString& tytul, const QStringList& pozycje, int& indeks, int szer, int wys, int pomoc,
                     int lewo, int gora, bool przywroc, QString* wybrany, QWidget* nad) {
    TfrmTLista& d = frmTLista();
    d.Usuniete.clear();
    if (przywroc) d.RestoreDefaults();
    d.Ustaw_pozycje(pozycje);
    d.setWindowTitle(tytul);
    if (szer > 0) d.resize(szer + 123, d.height());
    if (wys > 0) d.resize(d.width(), wys);
    if (lewo > 0 || gora > 0)
        d.move(lewo, gora);
    else
        Wysrodkuj(&d, nad);
    d.HelpBtn()->setVisible(pomoc > 0);
    // With an empty list, size() - 1 is -1, so no indeks passes and nothing is preselected.
    if (indeks >= 0 && indeks <= pozycje.size() - 1) d.Lista()->setCurrentRow(indeks);
    d.OKBtn()->setEnabled(!pozycje.isEmpty());
    const bool ok = d.exec() == QDialog::Accepted;
    if (ok) {
        // A current row of -1 becomes 0. The text comes from Pozycje(), which follows sorting and
        // deletions in the dialog, and value() gives an empty string when the row is out of range.
        indeks = std::max(d.Lista()->currentRow(), 0);
        if (wybrany) *wybrany = d.Pozycje().value(indeks);
    } else if (wybrany) {
        wybrany->clear();
    }
    // Reset after every run, whatever przywroc was, so the dialog is left in its base state.
    d.RestoreDefaults();
    return ok;
}

// A percentage from the primary screen's pixel count: the square root of its megapixels × 0.9 ×
// 100, never below 100. For 1920×1080, sqrt(2.0736) = 1.44, and 1.44 × 90 = 129.6, which gives
// 130. For 1280×720, the result is 86, which is raised to 100. With no screen, the result is 100.
int Skala_ekranu() {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return 100;
    const QSize r = s->size();
    const int p = static_cast<int>(std::lround(std::sqrt(r.width() * r.height() * 1e-6) * 0.9 * 100));
    return std::max(p, 100);
}

bool Podaj_tekst(const QString& tytul, const QString& opis, QString& wartosc, int szer, int skala) {
    // A skala of 100 means the size is taken from the screen; any other value is used as given. At
    // 130, szer 400 becomes 520 pixels, the height 140 becomes 182 and the 8-point font becomes
    // 10.4 points.
    const int p = skala == 100 ? Skala_ekranu() : skala;
    auto px = [p](int v) { return static_cast<int>(std::lround(v * p / 100.0)); };
    QDialog d;
    d.setWindowTitle(tytul.left(255));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.0 * p / 100);
    d.setFont(f);
    auto* uklad = new QVBoxLayout(&d);
    auto* etykieta = new QLabel(opis.left(255), &d);
    etykieta->setWordWrap(true);
    etykieta->setVisible(!opis.isEmpty());
    uklad->addWidget(etykieta);
    auto* combo = new QComboBox(&d);
    combo->setEditable(true);
    // Earlier entries are offered as choices, and the current value is put into the edit field.
    combo->addItems(historia_tekstow());
    combo->setEditText(wartosc.left(255));
    combo->lineEdit()->setMaxLength(255);
    uklad->addWidget(combo);
    auto* przyciski = new QDialogButtonBox(&d);
    przyciski->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    przyciski->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    QObject::connect(przyciski, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(przyciski, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    uklad->addWidget(przyciski);
    d.resize(px(szer), px(140));
    combo->setFocus();
    const bool ok = d.exec() == QDialog::Accepted;
    if (ok) {
        // Only an accepted value is written back and added to the combo.
        wartosc = combo->currentText().left(255);
        combo->addItem(wartosc);
    }
    // The history is replaced with the combo's entries after every run, including a cancelled one.
    QStringList elementy;
    for (int i = 0; i < combo->count(); ++i) elementy << combo->itemText(i);
    historia_tekstow() = elementy;
    return ok;
}

} // namespace zelvok::gui
