#include "porownaj_projekty_u.h"

#include "ListaRoznic.h"
#include "Okna.h"
#include "OpcjaNowychEmitorow.h"
#include "PanelBiblioteki.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Podrecznik.h"
#include "ProgZmian.h"
#include "Tlista.h"
#include "UkladOkna.h"
#include "WidokMapy.h"
#include "ZapisRaportu.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/LICZEBN.h"
#include "raport/ModelRaportu.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zelvok::gui {

bool Przelacznik_rozy() { return qEnvironmentVariable("POROWNAJ_PROJEKTY_ROZA") == QLatin1String("1"); }

namespace {
constexpr int kSzerokosc = 848, kWysokosc = 510, kGornyMargines = 200, kWysokoscPostepu = 10;
constexpr int kSzerokoscOpisu = 400, kSzerokoscWartosci1 = 200, kSzerokoscWartosci2 = 150, kSzerokoscPliku = 569;
constexpr int kSzerokoscZmiany = 76; // "Zmiana [%]", within the list's designed width
constexpr int kSzerokoscMapy = 620;  // the map beside the list, at most
constexpr int kWierszFiltra = 177;   // the row between the status labels and the list
constexpr int kSzerokoscStatusu = 420;
} // namespace

namespace {
// The run's settings from the settings files; what their reading must tell the user is shown here.
UstawieniaPorownania Ustawienia_z_plikow() {
    std::vector<Wiadomosc> wiadomosci;
    UstawieniaPorownania u = UstawieniaPorownania::Z_plikow_ustawien(&wiadomosci);
    for (const Wiadomosc& w : wiadomosci) Pokaz_komunikat(w.tytul, w.tekst, w.flagi);
    return u;
}

} // namespace

TfrmPorownaj::TfrmPorownaj(const QStringList& argumenty, QWidget* rodzic)
    : QWidget(rodzic), ustawienia_(Ustawienia_z_plikow()),
      klient_(proces::ObslugaProcesu{
          .status = [this](const QString& t) { Status(t); },
          .podsumowanie = [this](const QString& t) { Podsumowanie(t); },
          .wiersze = [this](std::vector<WierszRaportu>&& w) { Wiersze_przyszly(std::move(w)); },
          .postep = [this](int n) { Postep(n); },
          .komunikat = [this](const QString& t, const QString& s, int f) { return Komunikat(t, s, f); },
          .wybierz_biblioteke = [this](const QString& s) { return Wybierz_plik_biblioteki(s); },
          .historia = [this](const QString& s1, const QString& s2) { Dodaj_do_historii(s1, s2); },
          .koniec = [this](const proces::WynikProcesu& w) { Zakonczono(w); },
      }),
      historia_(Historia::Plik_domyslny(), Historia::Plik_wspolny()) {
    setObjectName(QStringLiteral("frmPorownaj"));
    setWindowTitle(QStringLiteral("Porównanie dwóch projektów pakietu \"Zelvok FB\""));
    QFont czcionka(QStringLiteral("Tahoma"));
    czcionka.setPixelSize(12);
    setFont(czcionka);
    resize(kSzerokosc, kWysokosc);

    // Where each control stands: Uloz().
    auto etykieta = [this](const QString& tekst) { return new QLabel(tekst, this); };
    auto przycisk = [this](const QString& tekst, QStyle::StandardPixmap ikona = QStyle::SP_CustomBase) {
        auto* b = new QPushButton(tekst, this);
        if (ikona != QStyle::SP_CustomBase) b->setIcon(style()->standardIcon(ikona));
        return b;
    };
    wymAlbl = etykieta(QStringLiteral("Projekt  1"));
    fn1ed = new PlikEdit(this);
    Label1 = etykieta(QStringLiteral("Projekt  2"));
    fn2ed = new PlikEdit(this);
    for (PlikEdit* e : {fn1ed, fn2ed}) e->Ustaw_filtr(QStringLiteral("projekty Zelvok FB (*.zelvok)|*.zelvok"));
    TestujBtn = przycisk(QStringLiteral("&Testuj"), QStyle::SP_MediaPlay);
    PrzerwijBtn = przycisk(QStringLiteral("&Przerwij"), QStyle::SP_MediaStop);
    PrzerwijBtn->setEnabled(false);
    RozaBtn = przycisk(QStringLiteral("&Róża wiatrów"), QStyle::SP_FileIcon); // shown or not at the end
    HistorybTN = przycisk(QStringLiteral("&Historia"));
    CloseBtn = przycisk(QStringLiteral("&Zamknij"), QStyle::SP_DialogCloseButton);
    InfoBtn = przycisk(QStringLiteral("i"));
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(21);
    times.setBold(true);
    times.setItalic(true);
    InfoBtn->setFont(times);
    InfoBtn->setToolTip(QStringLiteral("Informacje"));
    KopiujBtn = przycisk(QStringLiteral("&Kopiuj"), QStyle::SP_FileDialogDetailedView);
    KopiujBtn->setToolTip(QStringLiteral("Kopiuj komunikaty z testowania"));
    InfoLbl = etykieta(QStringLiteral("...."));
    Info2 = etykieta(QStringLiteral("...."));
    // A label's whole text is its accessible name (Tekst_etykiety), which a new width cuts again.
    for (QLabel* l : {InfoLbl, Info2}) l->setAccessibleName(l->text());

    ListView = new ListaRoznic(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setRootIsDecorated(false);
    ListView->setUniformRowHeights(true);
    ListView->setColumnWidth(0, kSzerokoscOpisu);
    ListView->setColumnWidth(1, kSzerokoscWartosci1);
    ListView->setColumnWidth(2, kSzerokoscWartosci2);
    ListView->setColumnWidth(ModelRoznic::kKolumnaZmiany, kSzerokoscZmiany);
    ListView->header()->setMinimumSectionSize(24);
    ListView->setMinimumWidth(240); // three columns, each still readable
    ListView->installEventFilter(this);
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

    Utworz_nowe_kontrolki();
    Uloz();
    Odswiez_licznik_filtra(); // at the filter's laid-out width

    // FormCreate
    fn1ed->setText(argumenty.value(0));
    fn2ed->setText(argumenty.value(1));
    // A server on another machine opens the library by its path there; this one may lack the file.
    const QString host = ustawienia_.parametry.serwer.section(QLatin1Char('/'), 0, 0).trimmed();
    Biblioteka->Sprawdzaj_plik(host.isEmpty() || host == QLatin1String("localhost") ||
                               host.startsWith(QLatin1String("127.")));
    Biblioteka->Pokaz(ustawienia_.plik_biblioteki, -1);
    Wczytaj_historie();
    RozaBtn->setVisible(Przelacznik_rozy());
    // FormShow
    HistorybTN->setVisible(!historia_.Wpisy().isEmpty());
}

TfrmPorownaj::~TfrmPorownaj() = default;

void TfrmPorownaj::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Dopasuj_kolumny();
    // The status texts are cut to the labels' new widths, after the layout has given them.
    QTimer::singleShot(0, this, [this] {
        for (QLabel* l : {InfoLbl, Info2}) Tekst_etykiety(l, l->accessibleName());
        Dopasuj_kolumny();
    });
}

bool TfrmPorownaj::eventFilter(QObject* o, QEvent* e) {
    if (o == ListView && e->type() == QEvent::Resize) Dopasuj_kolumny();
    return QWidget::eventFilter(o, e);
}

void TfrmPorownaj::Dopasuj_kolumny() {
    // The description column takes the spare width of a wider window; a list narrower than the
    // three designed widths (the map beside it, a small screen) shares its width among them in
    // their proportions, so that "Projekt 2" always stays in view.
    const int lista = MapaPanel->isVisible() ? ListView->width() : width();
    int opis = kSzerokoscOpisu + std::max(0, lista - kSzerokosc);
    int wartosc1 = kSzerokoscWartosci1, wartosc2 = kSzerokoscWartosci2, zmiana = kSzerokoscZmiany;
    // The room inside the frame, less a vertical scroll bar whether shown or not.
    const int miejsce = ListView->width() - 2 * ListView->frameWidth() -
                        ListView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListView) - 2;
    const int zaprojektowane = kSzerokoscOpisu + kSzerokoscWartosci1 + kSzerokoscWartosci2 + kSzerokoscZmiany;
    if (miejsce < zaprojektowane) {
        const int najmniej = ListView->header()->minimumSectionSize();
        wartosc1 = std::max(najmniej, miejsce * kSzerokoscWartosci1 / zaprojektowane);
        wartosc2 = std::max(najmniej, miejsce * kSzerokoscWartosci2 / zaprojektowane);
        zmiana = std::max(najmniej, miejsce * kSzerokoscZmiany / zaprojektowane);
        opis = std::max(najmniej, miejsce - wartosc1 - wartosc2 - zmiana);
    }
    ListView->setColumnWidth(0, opis);
    ListView->setColumnWidth(1, wartosc1);
    ListView->setColumnWidth(2, wartosc2);
    ListView->setColumnWidth(ModelRoznic::kKolumnaZmiany, zmiana);
}

void TfrmPorownaj::Pokaz_mape(bool widoczna) {
    if (MapaBtn->isChecked() != widoczna) MapaBtn->setChecked(widoczna);
    if (MapaPanel->isVisible() == widoczna) return;
    MapaPanel->setVisible(widoczna);
    if (widoczna) {
        // The window grows for the map as far as its screen lets it (its frame included) and moves
        // left when its right edge would leave the screen; the map takes at most 620 pixels and
        // less than half of the window, the list the rest.
        const QRect ekran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
        const QRect ramka = frameGeometry();
        const int obramowanie = std::max(0, ramka.width() - width());
        const int nowa = std::min(ekran.width() - obramowanie - 16, width() + kSzerokoscMapy);
        if (!isMaximized() && !isFullScreen()) {
            if (nowa > width())
                resize(nowa, std::min(height(), ekran.height() - std::max(0, ramka.height() - height())));
            const QRect r = frameGeometry();
            if (r.right() > ekran.right()) move(std::max(ekran.left(), x() - (r.right() - ekran.right())), y());
        }
        const int mapa = std::min(kSzerokoscMapy, width() * 45 / 100);
        Podzial->setSizes({width() - mapa, mapa});
        MapaPanel->Widok_mapy()->Wyroznij(ListView->Emitor_biezacego());
    }
    Dopasuj_kolumny();
    QTimer::singleShot(0, this, [this] { Dopasuj_kolumny(); });
}

void TfrmPorownaj::Pokaz_emitor(const QString& symbol) {
    // The filter shows every row of the emitter whose symbol it holds.
    FiltrEd->setText(symbol.trimmed());
    MapaPanel->Widok_mapy()->Wyroznij(symbol);
}

void TfrmPorownaj::Utworz_nowe_kontrolki() {
    setMinimumSize(kSzerokosc, 330);
    ZamienBtn = new QToolButton(this);
    ZamienBtn->setObjectName(QStringLiteral("ZamienBtn"));
    ZamienBtn->setText(QStringLiteral("\u21C5"));
    ZamienBtn->setToolTip(QStringLiteral("Zamień projekty miejscami"));
    connect(ZamienBtn, &QToolButton::clicked, this, &TfrmPorownaj::ZamienBtnClick);

    FiltrLbl = new QLabel(QStringLiteral("&Filtr:"), this);
    FiltrEd = new QLineEdit(this);
    FiltrEd->setObjectName(QStringLiteral("FiltrEd"));
    FiltrEd->setPlaceholderText(QStringLiteral("tekst lub symbol emitora"));
    FiltrEd->setClearButtonEnabled(true);
    FiltrEd->setToolTip(
        QStringLiteral("Pokazuje wiersze zawierające tekst albo wszystkie wiersze emitora o tym symbolu"));
    FiltrLbl->setBuddy(FiltrEd);
    // "n z m" inside the filter's field while a filter is set.
    LicznikFiltra = new QLabel(FiltrEd);
    LicznikFiltra->setObjectName(QStringLiteral("LicznikFiltra"));
    LicznikFiltra->setForegroundRole(QPalette::PlaceholderText);
    ProgZmianPanel = new ProgZmian(this);
    connect(ProgZmianPanel, &ProgZmian::zmieniono, this, &TfrmPorownaj::Filtruj);
    // Rows that came in while the threshold is set: the count of those it hid follows.
    connect(ListView, &ListaRoznic::zmieniono_filtr, this, [this] {
        ProgZmianPanel->Pokaz_ukryte(ListView->Ukryte_progiem());
        Odswiez_licznik_filtra();
    });
    SekcjaCb = new QComboBox(this);
    SekcjaCb->setObjectName(QStringLiteral("SekcjaCb"));
    SekcjaCb->setToolTip(QStringLiteral("Sekcja porównania"));
    Odswiez_sekcje();
    connect(FiltrEd, &QLineEdit::textChanged, this, &TfrmPorownaj::Filtruj);

    MapaBtn = new QToolButton(this);
    MapaBtn->setObjectName(QStringLiteral("MapaBtn"));
    MapaBtn->setText(QStringLiteral("&Mapa"));
    MapaBtn->setCheckable(true);
    MapaBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    MapaBtn->setToolTip(QStringLiteral("Pokazuje obok listy mapę emitorów i siatek obu projektów: kolor i kształt "
                                       "mówią, jak wypadło porównanie emitora; kliknięcie emitora pokazuje jego "
                                       "różnice na liście"));
    MapaPanel = new PanelMapy(this);
    MapaPanel->hide();
    connect(MapaBtn, &QToolButton::toggled, this, &TfrmPorownaj::Pokaz_mape);
    connect(MapaPanel->Widok_mapy(), &WidokMapy::kliknieto_emitor, this, &TfrmPorownaj::Pokaz_emitor);
    connect(ListView, &ListaRoznic::zmieniono_emitor, this, [this](const QString& symbol) {
        if (MapaPanel->isVisible() && !symbol.isEmpty()) MapaPanel->Widok_mapy()->Wyroznij(symbol);
    });
    connect(SekcjaCb, &QComboBox::currentIndexChanged, this, &TfrmPorownaj::Filtruj);

    // The report: saved as a file; rows for emitters only project 2 has, by choice.
    ZapiszRaportBtn = new QPushButton(QStringLiteral("Zapisz raport…"), this);
    ZapiszRaportBtn->setObjectName(QStringLiteral("ZapiszRaportBtn"));
    ZapiszRaportBtn->setToolTip(QStringLiteral(
        "Zapisuje listę różnic jako stronę HTML, arkusz CSV, arkusz kalkulacyjny XLSX lub dokument PDF"));
    ZapiszRaportBtn->setEnabled(false);
    connect(ZapiszRaportBtn, &QPushButton::clicked, this, &TfrmPorownaj::ZapiszRaportBtnClick);
    zapis_ = new ZapisWTle(this);
    odswiez_sekcje_ = new QTimer(this);
    odswiez_sekcje_->setSingleShot(true);
    odswiez_sekcje_->setInterval(250);
    connect(odswiez_sekcje_, &QTimer::timeout, this, &TfrmPorownaj::Odswiez_sekcje);
    connect(zapis_, &ZapisWTle::zakonczono, this, [this](const QString& plik) {
        Przyciski_w_trakcie(W_trakcie());
        if (!plik.isEmpty())
            Tekst_etykiety(InfoLbl, koniec_przebiegu_ + QStringLiteral(" Raport zapisano w pliku: ") +
                                        QDir::toNativeSeparators(plik));
    });
    NoweEmitoryChk = Utworz_opcje_nowych_emitorow(this);

    Biblioteka = new PanelBiblioteki(this);
    connect(Biblioteka, &PanelBiblioteki::wybierz, this, &TfrmPorownaj::BibliotekaBtnClick);

    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Keyboard: Enter in a path runs, Esc aborts a run, Ctrl+F goes to the filter, F1 opens the manual.
    for (PlikEdit* e : {fn1ed, fn2ed})
        connect(e->Edit(), &QLineEdit::returnPressed, this, [this] {
            if (TestujBtn->isEnabled()) TestujBtnClick();
        });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (W_trakcie()) PrzerwijBtnClick();
    });
    auto* pomoc = new QShortcut(QKeySequence::HelpContents, this); // F1: the manual
    connect(pomoc, &QShortcut::activated, this, [this] { Otworz_podrecznik(this); });
    auto* szukaj = new QShortcut(QKeySequence::Find, this);
    connect(szukaj, &QShortcut::activated, this, [this] {
        FiltrEd->setFocus();
        FiltrEd->selectAll();
    });

    // Files dropped on either path: two at once fill both.
    connect(fn1ed, &PlikEdit::upuszczono, this, [this](const QStringList& pliki) {
        if (pliki.size() > 1) fn2ed->setText(pliki[1]);
    });
    connect(fn2ed, &PlikEdit::upuszczono, this, [this](const QStringList& pliki) {
        if (pliki.size() > 1) {
            fn1ed->setText(pliki[0]);
            fn2ed->setText(pliki[1]);
        }
    });
    setTabOrder(fn1ed->Edit(), fn2ed->Edit());
    setTabOrder(fn2ed->Edit(), TestujBtn);
}

void TfrmPorownaj::Uloz() {
    // At the designed size every control is where it was designed; a wider window gives its width to
    // the paths, the summary, the library and the description column, and the right-hand buttons
    // follow the edge. Below the upper part the list takes the height, the progress bar the bottom edge.
    using P = UkladOkna::Poziomo;
    auto* gora = new QWidget(this);
    gora->setObjectName(QStringLiteral("gora"));
    gora->setFixedHeight(kGornyMargines);
    auto* u = new UkladOkna(kSzerokosc, gora);
    u->Dodaj(wymAlbl, {56, 13, 0, 0});
    u->Dodaj(fn1ed, {56, 30, kSzerokoscPliku, 22}, P::Rosnie);
    u->Dodaj(ZamienBtn, {22, 53, 28, 26});
    u->Dodaj(NoweEmitoryChk, {200, 58, 400, 20}, P::Za_prawa);
    u->Dodaj(Label1, {56, 61, 0, 0});
    u->Dodaj(fn2ed, {56, 80, kSzerokoscPliku, 22}, P::Rosnie);
    u->Dodaj(TestujBtn, {56, 117, 120, 30});
    u->Dodaj(PrzerwijBtn, {240, 117, 120, 30});
    // The threshold of changes beside "Przerwij", its count of hidden rows under it; the developer's
    // "Róża wiatrów" that stood there goes up beside "Projekt  1".
    u->Dodaj(ProgZmianPanel, {364, 117, 184, 40});
    u->Dodaj(RozaBtn, {410, 1, 120, 27});
    u->Dodaj(HistorybTN, {552, 112, 73, 22}, P::Za_prawa);
    u->Dodaj(ZapiszRaportBtn, {536, 135, 116, 20}, P::Za_prawa);
    u->Dodaj(CloseBtn, {662, 31, 113, 30}, P::Za_prawa);
    u->Dodaj(InfoBtn, {662, 78, 27, 24}, P::Za_prawa);
    u->Dodaj(KopiujBtn, {662, 118, 113, 30}, P::Za_prawa);

    // The status and the summary: each keeps to its width and elides a longer text.
    u->Dodaj(InfoLbl, {8, 160, kSzerokoscStatusu, 17});
    u->Dodaj(Info2, {432, 160, kSzerokosc - 432 - 8, 17}, P::Rosnie);
    // Filter, section chooser (as wide as its longest entry needs), library.
    SekcjaCb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    u->Dodaj(FiltrLbl, {8, kWierszFiltra, 34, 21});
    u->Dodaj(FiltrEd, {44, kWierszFiltra, 230, 21});
    u->Dodaj(SekcjaCb, {280, kWierszFiltra, 146, 21}, P::Stoi, true);
    u->Dodaj(Biblioteka, {432, kWierszFiltra - 1, kSzerokosc - 432 - 8 - 70, 23}, P::Rosnie, false, SekcjaCb);
    u->Dodaj(MapaBtn, {kSzerokosc - 8 - 64, kWierszFiltra - 1, 64, 23}, P::Za_prawa);

    auto* glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    glowny->setSpacing(0);
    glowny->addWidget(gora);
    Podzial = new QSplitter(Qt::Horizontal, this);
    Podzial->setObjectName(QStringLiteral("Podzial"));
    Podzial->setChildrenCollapsible(false);
    Podzial->addWidget(ListView);
    Podzial->addWidget(MapaPanel);
    Podzial->setStretchFactor(0, 1);
    Podzial->setStretchFactor(1, 1);
    connect(Podzial, &QSplitter::splitterMoved, this, [this] { Dopasuj_kolumny(); });
    glowny->addWidget(Podzial, 1);
    ProgressBar1->setFixedHeight(kWysokoscPostepu);
    glowny->addWidget(ProgressBar1);
    // The geometry is there before the window is first shown (and for a window never shown).
    glowny->activate();
    u->activate();
    Podzial->refresh(); // its children too, also in a window not shown yet
}

void TfrmPorownaj::closeEvent(QCloseEvent* e) {
    if (W_trakcie()) {
        // The process is asked to stop (and ended if it does not); the window closes at its end.
        zamknij_po_powrocie_ = true;
        PrzerwijBtnClick();
        e->ignore();
        return;
    }
    e->accept();
}

void TfrmPorownaj::Wczytaj_historie() {
    if (!historia_.Wczytaj())
        Pokaz_komunikat(QStringLiteral("Błąd"), QStringLiteral("Historia porównań:\r") + historia_.Blad(), MB_OK, this);
}

void TfrmPorownaj::TestujBtnClick() {
    if (W_trakcie()) return;
    Przerwac_ = false;
    sciezka1_ = Sciezka_z_pola(fn1ed->text());
    sciezka2_ = Sciezka_z_pola(fn2ed->text());
    ListView->Wyczysc();
    raport_ = ModelRaportu{};
    MapaPanel->Ustaw(nullptr);
    podsumowanie_.clear();
    Odswiez_sekcje();
    ProgressBar1->setRange(0, 0); // busy until the first compared emitter moves it
    Status(QString());
    Biblioteka->Ostrzezenie(QString());
    Info2_tekst(QString());
    koniec_przebiegu_.clear();
    // An empty field would be looked for as a file named "" ("Nie znaleziono pliku: ").
    QString brak;
    if (fn1ed->text().trimmed().isEmpty())
        brak = QStringLiteral("Nie podano ścieżki pliku projektu nr 1.");
    else if (fn2ed->text().trimmed().isEmpty())
        brak = QStringLiteral("Nie podano ścieżki pliku projektu nr 2.");
    else if (ustawienia_.plik_biblioteki.trimmed().isEmpty())
        brak = QStringLiteral("Nie podano ścieżki biblioteki substancji i róż wiatrów; wskaż ją przyciskiem obok "
                              "nazwy biblioteki.");
    if (!brak.isEmpty()) {
        ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(0);
        ZapiszRaportBtn->setEnabled(false);
        Tekst_etykiety(InfoLbl, QStringLiteral("Porównania nie wykonano. ") + brak);
        if (fn1ed->text().trimmed().isEmpty())
            fn1ed->setFocus();
        else if (fn2ed->text().trimmed().isEmpty())
            fn2ed->setFocus();
        Pokaz_komunikat(QStringLiteral("Informacja"), brak, MB_OK, this);
        return;
    }
    QStringList argumenty{QStringLiteral("--separator"), QString(Separator_dziesietny()),
                          QStringLiteral("--biblioteka"), ustawienia_.plik_biblioteki};
    if (NoweEmitoryChk->isChecked()) argumenty << QStringLiteral("--nowe-emitory");
    argumenty << QStringLiteral("--") << QStringLiteral("porownaj") << fn1ed->text() << fn2ed->text();
    Uruchom_proces(Dzialanie::Porownanie, argumenty, sciezka1_, sciezka2_);
}

void TfrmPorownaj::Uruchom_proces(Dzialanie d, const QStringList& argumenty, const QString& p1, const QString& p2) {
    dzialanie_ = d;
    Przyciski_w_trakcie(true);
    proces::ZadanieProcesu z;
    z.program = proces::KlientProcesu::Program_domyslny();
    z.argumenty = argumenty;
    z.projekt1 = p1;
    z.projekt2 = p2;
    z.biblioteka = d == Dzialanie::Biblioteka ? wybrana_biblioteka_ : ustawienia_.plik_biblioteki;
    // The configured wait, and 2 s more: an attach to a silent server ends at the wait itself, with
    // the engine's own message, which comes first.
    z.czas_bez_postepu_ms = (std::max(ustawienia_.parametry.czas_oczekiwania, 1) + 2) * 1000;
    klient_.Uruchom(z);
}

void TfrmPorownaj::Przyciski_w_trakcie(bool w_trakcie) {
    PrzerwijBtn->setEnabled(w_trakcie && dzialanie_ == Dzialanie::Porownanie);
    TestujBtn->setEnabled(!w_trakcie);
    Biblioteka->Przycisk()->setEnabled(!w_trakcie);
    RozaBtn->setEnabled(!w_trakcie);
    ZapiszRaportBtn->setEnabled(!w_trakcie && Jest_co_zapisac() && !zapis_->W_toku());
}

void TfrmPorownaj::Zakonczono(const proces::WynikProcesu& w) {
    const Dzialanie d = dzialanie_;
    dzialanie_ = Dzialanie::Brak;
    // The library in force: the one the run ended with (a retry may have chosen another), or the one
    // the library action read.
    const bool nowa_biblioteka =
        d == Dzialanie::Biblioteka ? w.stan == StanKonca::Ukonczony : d == Dzialanie::Porownanie;
    const QString poprzednia = ustawienia_.plik_biblioteki;
    if (nowa_biblioteka && !w.plik_biblioteki.isEmpty()) ustawienia_.plik_biblioteki = w.plik_biblioteki;
    // The process never writes settings. A library it opened and read (the one chosen with
    // "Biblioteka…", or another file chosen when the library did not open) is stored here.
    const bool zapamietac = d == Dzialanie::Biblioteka
                                ? w.stan == StanKonca::Ukonczony
                                : d == Dzialanie::Porownanie && w.substancje >= 0 && w.plik_biblioteki != poprzednia;
    if (zapamietac && !w.plik_biblioteki.isEmpty()) {
        std::optional<Wiadomosc> blad;
        const bool zapisano = Zapisz_plik_biblioteki(w.plik_biblioteki, &blad);
        if (blad) Pokaz_komunikat(blad->tytul, blad->tekst, blad->flagi, this);
        if (!zapisano && !blad)
            Pokaz_komunikat(QStringLiteral("Błąd"),
                            QStringLiteral("Nie można zapisać ścieżki biblioteki w pliku ustawień:\r") +
                                Plik_zelvok_ini(),
                            MB_OK, this);
    }
    switch (d) {
    case Dzialanie::Porownanie:
        Koniec_przebiegu(w);
        break;
    case Dzialanie::Biblioteka:
        Przyciski_w_trakcie(false);
        if (w.stan == StanKonca::Ukonczony) {
            Biblioteka->Pokaz(ustawienia_.plik_biblioteki, w.substancje);
            Biblioteka->Ostrzezenie(QString());
            // The rows shown were compared with the library used before.
            if (Jest_co_zapisac() && raport_.naglowek.biblioteka.sciezka != ustawienia_.plik_biblioteki)
                Tekst_etykiety(InfoLbl, QStringLiteral("Wybrano bibliotekę ") +
                                            QDir::toNativeSeparators(ustawienia_.plik_biblioteki) +
                                            QStringLiteral(". Lista pochodzi z porównania z poprzednią biblioteką (") +
                                            QDir::toNativeSeparators(raport_.naglowek.biblioteka.sciezka) +
                                            QStringLiteral("); porównaj projekty ponownie przyciskiem \"Testuj\"."));
        } else if (!w.komunikat.isEmpty()) {
            Pokaz_komunikat(QStringLiteral("Błąd"), w.komunikat, MB_OK, this);
        }
        break;
    case Dzialanie::Roza:
        Przyciski_w_trakcie(false);
        if (!w.komunikat.isEmpty()) Pokaz_komunikat(QStringLiteral("Błąd"), w.komunikat, MB_OK, this);
        if (!w.plik.isEmpty() && !QDesktopServices::openUrl(QUrl::fromLocalFile(w.plik)))
            // "Bład!" (sic): the caption as the package words it; not to be corrected.
            Pokaz_komunikat(QStringLiteral("Bład!"), QStringLiteral("Błąd uruchomienia ") + w.plik, MB_OK_WYKRZYKNIK,
                            this);
        break;
    case Dzialanie::Brak:
        break;
    }
    if (zamknij_po_powrocie_) close();
}

void TfrmPorownaj::Koniec_przebiegu(const proces::WynikProcesu& w) {
    // The result kept for the reports: the rows came during the run, the rest comes with its end.
    raport_.stan = w.stan;
    raport_.sekcja_konca = w.sekcja_konca;
    raport_.podsumowanie = w.podsumowanie.isEmpty() ? podsumowanie_ : w.podsumowanie;
    raport_.przyczyna = w.przyczyna;
    raport_.ostrzezenie = w.ostrzezenie;
    raport_.mapa = w.mapa;
    MapaPanel->Ustaw(w.mapa);
    if (w.jest_naglowek) {
        raport_.naglowek = w.naglowek;
    } else { // the process did not get as far as saying it
        raport_.naglowek.data = QDateTime::currentDateTime();
        raport_.naglowek.wersja = Wersja_programu(true);
        raport_.naglowek.projekt1 = OpisPliku::Z_pliku(sciezka1_);
        raport_.naglowek.projekt2 = OpisPliku::Z_pliku(sciezka2_);
        raport_.naglowek.biblioteka = OpisPliku::Z_pliku(ustawienia_.plik_biblioteki);
    }
    // However the run ended, the window is ready for the next one and says how it ended.
    Przyciski_w_trakcie(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    if (w.substancje >= 0) Biblioteka->Pokaz(ustawienia_.plik_biblioteki, w.substancje);
    Biblioteka->Ostrzezenie(w.ostrzezenie);
    // How the run ended and which sections it did not compare. A warning about the library comes
    // first: the buttons already show that the run has ended.
    QString status = raport_.Opis_konca();
    if (w.zakonczony_przez_okno)
        status += QStringLiteral(" Proces porównania nie zatrzymał się w czasie i został zakończony.");
    if (!w.ostrzezenie.isEmpty()) status = w.ostrzezenie + QLatin1Char(' ') + status;
    koniec_przebiegu_ = status;
    Tekst_etykiety(InfoLbl, status);
    Odswiez_sekcje();
    const int wierszy = ListView->Liczba_wierszy();
    QString podsumowanie = podsumowanie_;
    if (raport_.stan == StanKonca::Ukonczony || wierszy > 0) {
        if (!podsumowanie.isEmpty()) podsumowanie += QLatin1Char(' ');
        podsumowanie += Podsumowanie_sekcji(Liczby_w_sekcjach(ListView->Wiersze()));
    }
    Tekst_etykiety(Info2, podsumowanie);
    Filtruj();
    if (!w.komunikat.isEmpty())
        Pokaz_komunikat(QStringLiteral("Błąd"), w.komunikat, MB_OK, this);
    else if (raport_.stan == StanKonca::Blad)
        Pokaz_komunikat(QStringLiteral("Błąd"), Opis_bledu_przebiegu(raport_.przyczyna), MB_OK, this);
}

void TfrmPorownaj::PrzerwijBtnClick() {
    if (!W_trakcie() || Przerwac_) return;
    Przerwac_ = true;
    // "Testuj" comes back when the process has ended: at its next check point, or ended by the window.
    PrzerwijBtn->setEnabled(false);
    Tekst_etykiety(InfoLbl, QStringLiteral("Przerywanie porównania..."));
    klient_.Zatrzymaj();
}

void TfrmPorownaj::ZamienBtnClick() {
    if (W_trakcie()) return;
    const QString p1 = fn1ed->text();
    fn1ed->setText(fn2ed->text());
    fn2ed->setText(p1);
    // The rows belong to the order the projects had: "projekt 1" would now name the other file.
    if (ListView->Liczba_wierszy() > 0 || !raport_.wiersze.empty()) {
        ListView->Wyczysc();
        raport_ = ModelRaportu{};
        MapaPanel->Ustaw(nullptr);
        podsumowanie_.clear();
        Tekst_etykiety(Info2, QString());
        Tekst_etykiety(InfoLbl, QStringLiteral("Projekty zamieniono miejscami; porównaj je ponownie przyciskiem "
                                               "\"Testuj\"."));
        Odswiez_sekcje();
        ZapiszRaportBtn->setEnabled(false);
    }
}

void TfrmPorownaj::BibliotekaBtnClick() {
    if (W_trakcie()) return;
    const std::optional<QString> sciezka = Wybierz_plik_biblioteki(ustawienia_.plik_biblioteki);
    if (!sciezka) return;
    // Stored only once it has opened and its substances were read, as after the retry.
    wybrana_biblioteka_ = *sciezka;
    Przerwac_ = false;
    Uruchom_proces(Dzialanie::Biblioteka, {QStringLiteral("--"), QStringLiteral("biblioteka"), *sciezka}, QString(),
                   QString());
}

void TfrmPorownaj::Filtruj() {
    ListView->Filtruj(FiltrEd->text(), SekcjaCb->currentData().toInt(), ProgZmianPanel->Prog());
    Odswiez_licznik_filtra();
}

void TfrmPorownaj::Odswiez_licznik_filtra() {
    const bool filtr =
        !FiltrEd->text().isEmpty() || SekcjaCb->currentData().toInt() != -1 || ProgZmianPanel->Prog().has_value();
    const int wszystkie = ListView->Liczba_wierszy();
    LicznikFiltra->setText(filtr && wszystkie > 0
                               ? QStringLiteral("%1 z %2").arg(ListView->Liczba_widocznych()).arg(wszystkie)
                               : QString());
    LicznikFiltra->adjustSize();
    LicznikFiltra->move(FiltrEd->width() - LicznikFiltra->width() - 24,
                        (FiltrEd->height() - LicznikFiltra->height()) / 2);
    FiltrEd->setTextMargins(0, 0, LicznikFiltra->text().isEmpty() ? 0 : LicznikFiltra->width() + 4, 0);
}

void TfrmPorownaj::Odswiez_sekcje() {
    const auto liczby = Liczby_w_sekcjach(ListView->Wiersze());
    int wszystkie = 0;
    for (int n : liczby) wszystkie += n;
    const int wybrana = SekcjaCb->count() ? SekcjaCb->currentData().toInt() : -1;
    const QSignalBlocker blokada(SekcjaCb);
    SekcjaCb->clear();
    SekcjaCb->addItem(QStringLiteral("Wszystkie (") + QString::number(wszystkie) + QLatin1Char(')'), -1);
    for (Sekcja s : kSekcjePorownania)
        SekcjaCb->addItem(Tytul_sekcji(s) + QStringLiteral(" (") +
                              QString::number(liczby[static_cast<std::size_t>(s)]) + QLatin1Char(')'),
                          static_cast<int>(s));
    SekcjaCb->setCurrentIndex(std::max(SekcjaCb->findData(wybrana), 0));
    KopiujBtn->setEnabled(wszystkie > 0); // nothing to copy before the first rows
    Odswiez_licznik_filtra();
}

void TfrmPorownaj::Status(const QString& tekst) {
    if (Przerwac_ && W_trakcie()) return; // "Przerywanie porównania..." stays until the run ends
    Tekst_etykiety(InfoLbl, tekst);
}

void TfrmPorownaj::Info2_tekst(const QString& tekst) { Tekst_etykiety(Info2, tekst); }

void TfrmPorownaj::Podsumowanie(const QString& tekst) {
    podsumowanie_ = tekst;
    Info2_tekst(tekst);
}

void TfrmPorownaj::Wiersze_przyszly(std::vector<WierszRaportu>&& wiersze) {
    ListView->Dopisz(std::move(wiersze));
    // The chooser's counts follow the rows, a few times a second.
    if (!odswiez_sekcje_->isActive()) odswiez_sekcje_->start();
}

void TfrmPorownaj::Postep(int pozycja) {
    if (ProgressBar1->maximum() == 0) ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(pozycja);
}

int TfrmPorownaj::Komunikat(const QString& tytul, const QString& tekst, int flagi) {
    return Pokaz_komunikat(tytul, tekst, flagi, this);
}

std::optional<QString> TfrmPorownaj::Wybierz_plik_biblioteki(const QString& sciezka) {
    QString wybrana = sciezka;
    if (!Sciezka_do_pliku_bazy(QStringLiteral("Plik bibliotek pakietu Zelvok FB"), QString(), false, wybrana, this,
                               QStringLiteral("&Biblioteka substancji i róż wiatrów (zwykle plik SUBST_WSK_ROZE.FB):")))
        return std::nullopt;
    return wybrana;
}

void TfrmPorownaj::Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) {
    bool zapisano = true;
    // Absolute: the pair must open the same files when the window is started from another folder.
    const auto pelna = [](const QString& s) { return s.isEmpty() ? s : QFileInfo(s).absoluteFilePath(); };
    historia_.Dodaj(pelna(sciezka1), pelna(sciezka2), &zapisano);
    HistorybTN->setVisible(true);
    if (!zapisano)
        Pokaz_komunikat(QStringLiteral("Błąd"), QStringLiteral("Historia porównań:\r") + historia_.Blad(), MB_OK, this);
}

void TfrmPorownaj::HistorybTNClick() {
    TfrmTLista& d = frmTLista();
    d.RestoreDefaults();
    d.Lista()->setFont(font());
    // Each pair on two lines, so that both paths are shown in full.
    d.Wyswietlanie = [](const QString& wpis) {
        const auto [p1, p2] = Historia::Sciezki(wpis);
        return QStringLiteral("1: ") + p1 + QStringLiteral("\n2: ") + p2;
    };
    d.Lista()->setAlternatingRowColors(true);
    int indeks = 0;
    QString wybrany;
    if (!Wybierz_z_listy(QStringLiteral("Wybierz ostatnio testowane projekty"), historia_.Wpisy(), indeks, 600, 400, 0,
                         0, 0, false, &wybrany, this))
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

TListaRoznic TfrmPorownaj::Wiersze() const { return ListView->Wszystkie(); }

bool TfrmPorownaj::Zapis_w_toku() const { return zapis_->W_toku(); }

ModelRaportu TfrmPorownaj::Ostatni_raport() const {
    ModelRaportu m = raport_;
    m.wiersze = ListView->Wiersze();
    return m;
}

bool TfrmPorownaj::Jest_co_zapisac() const {
    // A run not done has no list and no files compared: such a report would say nothing.
    return raport_.naglowek.data.isValid() && raport_.stan != StanKonca::Niewykonany;
}

void TfrmPorownaj::ZapiszRaportBtnClick() {
    if (zapis_->W_toku() || !Jest_co_zapisac()) return;
    const QFileInfo projekt(raport_.naglowek.projekt1.sciezka);
    const QString plik = Wybierz_plik_raportu(projekt.isFile() ? projekt.absolutePath() : QString(), this);
    if (plik.isEmpty()) return;
    ZapiszRaportBtn->setEnabled(false);
    zapis_->Zapisz(Ostatni_raport(), plik);
}

void TfrmPorownaj::KopiujBtnClick() { ListView->Kopiuj_widoczne(); }

void TfrmPorownaj::RozaBtnClick() {
    if (W_trakcie()) return;
    Przerwac_ = false;
    Uruchom_proces(Dzialanie::Roza, {QStringLiteral("--"), QStringLiteral("roza"), fn1ed->text()},
                   Sciezka_z_pola(fn1ed->text()), QString());
}

} // namespace zelvok::gui
