#include "porownaj_projekty_u.h"

#include "narzedzia/Bibl.h"
#include "przebieg/Komunikat.h"
#include "ustawienia/Konfiguracja.h"
#include "Okna.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Tlista.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>

namespace zelvok::gui {

bool Przelacznik_rozy() { return qEnvironmentVariable("POROWNAJ_PROJEKTY_ROZA") == QLatin1String("1"); }

namespace {
constexpr int kSzerokosc = 848, kWysokosc = 510, kGornyMargines = 200, kWysokoscPostepu = 10;
}

TfrmPorownaj::TfrmPorownaj(const QStringList& argumenty, QWidget* rodzic)
    : QWidget(rodzic), historia_(Historia::Plik_domyslny()) {
    setObjectName(QStringLiteral("frmPorownaj"));
    setWindowTitle(QStringLiteral("Porównanie dwóch projektów pakietu \"Zelvok FB\""));
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPixelSize(12);
    setFont(czcionka);
    resize(kSzerokosc, kWysokosc);

    auto etykieta = [this](const QString& tekst, int x, int y) {
        auto* l = new QLabel(tekst, this);
        l->move(x, y);
        return l;
    };
    auto przycisk = [this](const QString& tekst, QRect r, QStyle::StandardPixmap ikona = QStyle::SP_CustomBase) {
        auto* b = new QPushButton(tekst, this);
        b->setGeometry(r);
        if (ikona != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(ikona));
        return b;
    };
    wymAlbl = etykieta(QStringLiteral("Projekt  1"), 56, 13);
    fn1ed = new PlikEdit(this);
    fn1ed->setGeometry(56, 30, 569, 22);
    Label1 = etykieta(QStringLiteral("Projekt  2"), 56, 61);
    fn2ed = new PlikEdit(this);
    fn2ed->setGeometry(56, 80, 569, 22);
    for (PlikEdit* e : {fn1ed, fn2ed}) e->Ustaw_filtr(QStringLiteral("projekty Zelvok FB (*.zelvok)|*.zelvok"));
    TestujBtn = przycisk(QStringLiteral("Testuj"), {56, 117, 120, 30}, QStyle::SP_MediaPlay);
    PrzerwijBtn = przycisk(QStringLiteral("Przerwij"), {240, 117, 120, 30}, QStyle::SP_MediaStop);
    PrzerwijBtn->setEnabled(false);
    RozaBtn = przycisk(QStringLiteral("Róża wiatrów"), {410, 118, 120, 30}, QStyle::SP_FileIcon);
    RozaBtn->setVisible(false);
    HistorybTN = przycisk(QStringLiteral("Historia"), {552, 112, 73, 22});
    HistorybTN->setFlat(true);
    CloseBtn = przycisk(QStringLiteral("&Zamknij"), {662, 31, 113, 30}, QStyle::SP_DialogCloseButton);
    InfoBtn = przycisk(QStringLiteral("i"), {662, 78, 27, 24});
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(21);
    times.setBold(true);
    times.setItalic(true);
    InfoBtn->setFont(times);
    InfoBtn->setToolTip(QStringLiteral("Informacje"));
    KopiujBtn = przycisk(QStringLiteral("Kopiuj"), {662, 118, 113, 30}, QStyle::SP_FileDialogDetailedView);
    KopiujBtn->setToolTip(QStringLiteral("Kopiuj komunikaty z testowania"));
    InfoLbl = etykieta(QStringLiteral("...."), 8, 160);
    Info2 = etykieta(QStringLiteral("...."), 432, 160);
    for (QLabel* l : {InfoLbl, Info2}) l->setMinimumWidth(400);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setHeaderLabels(
        {QStringLiteral("Opis różnicy"), QStringLiteral("Projekt 1"), QStringLiteral("Projekt 2")});
    ListView->setColumnWidth(0, 400);
    ListView->setColumnWidth(1, 200);
    ListView->setColumnWidth(2, 150);
    QPalette paleta = ListView->palette();
    paleta.setColor(QPalette::Base, paleta.color(QPalette::ToolTipBase));
    paleta.setColor(QPalette::Text, paleta.color(QPalette::ToolTipText));
    ListView->setPalette(paleta);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    connect(TestujBtn, &QPushButton::clicked, this, &TfrmPorownaj::TestujBtnClick);
    connect(PrzerwijBtn, &QPushButton::clicked, this, &TfrmPorownaj::PrzerwijBtnClick);
    connect(RozaBtn, &QPushButton::clicked, this, &TfrmPorownaj::RozaBtnClick);
    connect(HistorybTN, &QPushButton::clicked, this, &TfrmPorownaj::HistorybTNClick);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(InfoBtn, &QPushButton::clicked, this, &TfrmPorownaj::InfoBtnClick);
    connect(KopiujBtn, &QPushButton::clicked, this, &TfrmPorownaj::KopiujBtnClick);

    Rozmiesc();

    // FormCreate
    fn1ed->setText(argumenty.value(0));
    fn2ed->setText(argumenty.value(1));
    porownanie_.plik_biblioteki = Odczytaj_plik_biblioteki();
    porownanie_.parametry = Parametry_polaczenia();
    Wczytaj_historie();
    RozaBtn->setVisible(Przelacznik_rozy());
    // FormShow
    HistorybTN->setVisible(!historia_.Wpisy().isEmpty());
}

TfrmPorownaj::~TfrmPorownaj() = default;

void TfrmPorownaj::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Rozmiesc();
}

void TfrmPorownaj::Rozmiesc() {
    ListView->setGeometry(0, kGornyMargines, width(), height() - kGornyMargines - kWysokoscPostepu);
    ProgressBar1->setGeometry(0, height() - kWysokoscPostepu, width(), kWysokoscPostepu);
}

void TfrmPorownaj::closeEvent(QCloseEvent* e) {
    if (w_trakcie_) {
        // The run unwinds at its next check point; the window closes when it has returned.
        Przerwac_ = true;
        zamknij_po_powrocie_ = true;
        e->ignore();
        return;
    }
    e->accept();
}

void TfrmPorownaj::Wczytaj_historie() {
    if (!historia_.Wczytaj())
        Pokaz_komunikat(QStringLiteral("Błąd"),
                        QStringLiteral("Nie można odczytać pliku historii:\r") + historia_.Plik(), MB_OK, this);
}

void TfrmPorownaj::TestujBtnClick() {
    if (w_trakcie_) return;
    w_trakcie_ = true;
    Przerwac_ = false;
    wlacz_testuj_po_powrocie_ = false;
    PrzerwijBtn->setEnabled(true);
    TestujBtn->setEnabled(false);
    ListView->clear();
    Info2_tekst(QString());
    WynikTestu wynik = WynikTestu::Niewykonany;
    QString blad;
    try {
        wynik = porownanie_.Testuj(fn1ed->text(), fn2ed->text(), *this);
    } catch (const BladBazy& b) {
        blad = Opis_bledu_przebiegu(b.Komunikat());
    } catch (const std::exception& e) {
        blad = Opis_bledu_przebiegu(QString::fromLocal8Bit(e.what()));
    }
    w_trakcie_ = false;
    if (!blad.isEmpty()) Pokaz_komunikat(QStringLiteral("Błąd"), blad, MB_OK, this);
    Koniec_przebiegu(wynik == WynikTestu::Ukonczony && blad.isEmpty());
}

void TfrmPorownaj::Koniec_przebiegu(bool ukonczony) {
    if (ukonczony) {
        Status(QString(), false);
        PrzerwijBtn->setEnabled(false);
        TestujBtn->setEnabled(true); // a complete run may be followed by another one
    } else if (wlacz_testuj_po_powrocie_) {
        TestujBtn->setEnabled(true);
    }
    if (zamknij_po_powrocie_) close();
}

void TfrmPorownaj::PrzerwijBtnClick() {
    Przerwac_ = true;
    QCoreApplication::processEvents();
    // A run still unwinding must return before the next one may start.
    if (w_trakcie_)
        wlacz_testuj_po_powrocie_ = true;
    else
        TestujBtn->setEnabled(true);
}

void TfrmPorownaj::Status(const QString& tekst, bool pompuj) {
    InfoLbl->setText(tekst);
    InfoLbl->adjustSize();
    if (pompuj) QCoreApplication::processEvents();
}

void TfrmPorownaj::Info2_tekst(const QString& tekst) {
    Info2->setText(tekst);
    Info2->adjustSize();
}

void TfrmPorownaj::Wiersz(const QString& opis, const QString& w1, const QString& w2) {
    new QTreeWidgetItem(ListView, {opis, w1, w2});
}

void TfrmPorownaj::Postep(int pozycja) { ProgressBar1->setValue(pozycja); }

void TfrmPorownaj::Zdarzenia() { QCoreApplication::processEvents(); }

int TfrmPorownaj::Komunikat(const QString& tytul, const QString& tekst, int flagi) {
    return Pokaz_komunikat(tytul, tekst, flagi, this);
}

bool TfrmPorownaj::Wybierz_plik_biblioteki(QString& sciezka) {
    return Sciezka_do_pliku_bazy(QStringLiteral("Plik bibliotek pakietu Zelvok FB"), QString(), false, sciezka, this);
}

void TfrmPorownaj::Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) {
    bool zapisano = true;
    historia_.Dodaj(sciezka1, sciezka2, &zapisano);
    HistorybTN->setVisible(true);
    if (!zapisano)
        Pokaz_komunikat(QStringLiteral("Błąd"),
                        QStringLiteral("Nie można zapisać pliku historii:\r") + historia_.Plik(), MB_OK, this);
}

void TfrmPorownaj::HistorybTNClick() {
    TfrmTLista& d = frmTLista();
    d.RestoreDefaults();
    d.Lista()->setFont(font());
    int indeks = 0;
    QString wybrany;
    if (!Wybierz_z_listy(QStringLiteral("Wybierz ostatnio testowane projekty"), historia_.Wpisy(), indeks, 600, 400, 0,
                         0, 0, false, &wybrany))
        return;
    const auto [p1, p2] = Historia::Sciezki(wybrany);
    fn1ed->setText(p1);
    fn2ed->setText(p2);
}

void TfrmPorownaj::InfoBtnClick() {
    Pokaz_komunikat(
        QStringLiteral("Informacje"),
        QStringLiteral("Aplikacja służy do porównania dwóch plików projektów pakietu \"Zelvok FB\".\r"
                       "Zakłada się, że jeden lub oba pliki powstały przez skopiowanie z innego projektu (starszego), "
                       "a następnie zostały wprowadzone jakieś zmiany.\r"
                       "Zadaniem aplikacji jest wyszukanie zmian mających wpływ na wyniki obliczeń stężeń w powetrzu i "
                       "opadu pyłu."),
        MB_OK, this);
}

TListaRoznic TfrmPorownaj::Wiersze() const {
    TListaRoznic lista;
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = ListView->topLevelItem(i);
        lista.push_back({it->text(0), it->text(1), it->text(2)});
    }
    return lista;
}

void TfrmPorownaj::KopiujBtnClick() { QApplication::clipboard()->setText(Tekst_schowka(Wiersze())); }

void TfrmPorownaj::RozaBtnClick() {
    const QString plik = porownanie_.Eksportuj_roze(fn1ed->text(), *this);
    if (plik.isEmpty()) return;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(plik)))
        Pokaz_komunikat(QStringLiteral("Bład!"), QStringLiteral("Błąd uruchomienia ") + plik, MB_OK_WYKRZYKNIK, this);
}

} // namespace zelvok::gui
