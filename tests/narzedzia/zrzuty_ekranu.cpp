// zrzuty_ekranu [--podrecznik] FOLDER: pictures of the windows written to FOLDER as PNG files: every
// picture of the user manual under the name the manual gives it, and a few more (see
// docs/building.md, "Screenshots"); with --podrecznik the manual's only. Made under Xvfb with a
// 1600 × 1000 screen (the window with the map grows to the screen's width):
// xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb build/bin/zrzuty_ekranu --podrecznik docs/zrzuty
#include "Czekaj_okno.h"
#include "Gdy_pokazane.h"
#include "Generator.h"
#include "Okna.h"
#include "PanelBiblioteki.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Pomoc.h"
#include "ProgZmian.h"
#include "RaportPdf.h"
#include "Schemat.h"
#include "Tlista.h"
#include "WidokMapy.h"
#include "baza/Silnik.h"
#include "narzedzia/Komunikat.h"
#include "porownaj_projekty_u.h"
#include "ustawienia/Historia.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using namespace zelvok::gui;

namespace {

QString g_folder;
QStringList g_niezapisane;
bool g_tylko_podrecznik = false;

// The pictures of the user manual (docs/podrecznik.md, docs/zrzuty/).
const QStringList kRysunkiPodrecznika = {u"okno_po_porownaniu.png"_s,
                                         u"wybor_pliku.png"_s,
                                         u"w_trakcie.png"_s,
                                         u"pytanie_liczba_emitorow.png"_s,
                                         u"filtr.png"_s,
                                         u"zmiana.png"_s,
                                         u"mapa.png"_s,
                                         u"mapa_duza.png"_s,
                                         u"mapa_848x510.png"_s,
                                         u"mapa_1024x768.png"_s,
                                         u"mapa_1366x768.png"_s,
                                         u"historia.png"_s,
                                         u"biblioteka.png"_s,
                                         u"ostrzezenie_biblioteki.png"_s,
                                         u"raport_mapa.png"_s,
                                         u"brak_pliku.png"_s,
                                         u"brak_biblioteki.png"_s};

bool Potrzebny(const QString& nazwa) { return !g_tylko_podrecznik || kRysunkiPodrecznika.contains(nazwa); }

void Zapisz(QWidget* w, const QString& nazwa) {
    if (!Potrzebny(nazwa)) return;
    const QString plik = g_folder + u'/' + nazwa;
    if (!w->grab().save(plik)) g_niezapisane << plik;
}

// The window with a dialog drawn over it where the dialog stands on the screen, with a thin frame
// where the window manager would draw its own (title bars are not in the picture); a dialog wider
// than the window widens the picture, the desktop's grey beside the window.
void Zapisz_nad_oknem(QWidget* okno, QWidget* dialog, const QString& nazwa) {
    if (!Potrzebny(nazwa)) return;
    const QRect o(okno->mapToGlobal(QPoint()), okno->size()), d(dialog->mapToGlobal(QPoint()), dialog->size());
    const QRect calosc = o.united(d.adjusted(-1, -1, 1, 1));
    QPixmap obraz(calosc.size());
    obraz.fill(QColor(0x9a, 0x9a, 0x9a));
    {
        QPainter p(&obraz);
        p.drawPixmap(o.topLeft() - calosc.topLeft(), okno->grab());
        p.drawPixmap(d.topLeft() - calosc.topLeft(), dialog->grab());
        p.setPen(QColor(0x6e, 0x6e, 0x6e));
        p.drawRect(d.adjusted(-1, -1, 0, 0).translated(-calosc.topLeft()));
    }
    const QString plik = g_folder + u'/' + nazwa;
    if (!obraz.save(plik)) g_niezapisane << plik;
}

// Answers every message box shown while it lives: the first whose text holds `tekst` is saved over
// `okno` as `nazwa` first; a question gets the button `odpowiedz` ("&Tak" or "&Nie"), any other box
// its "OK".
class Odpowiedzi {
  public:
    Odpowiedzi(QWidget* okno, QString tekst, QString nazwa, QString odpowiedz = u"&Tak"_s)
        : okno_(okno), tekst_(std::move(tekst)), nazwa_(std::move(nazwa)), odpowiedz_(std::move(odpowiedz)) {
        QObject::connect(&zegar_, &QTimer::timeout, [this] { Sprawdz(); });
        zegar_.start(50);
    }
    ~Odpowiedzi() {
        if (!zapisany_ && Potrzebny(nazwa_))
            g_niezapisane << QStringLiteral("%1 (nie pokazano komunikatu \"%2\")").arg(nazwa_, tekst_);
    }
    Odpowiedzi(const Odpowiedzi&) = delete;
    Odpowiedzi& operator=(const Odpowiedzi&) = delete;

  private:
    void Sprawdz() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            if (++widziany_ < 4) return; // laid out and drawn first
            widziany_ = 0;
            if (!zapisany_ && box->text().contains(tekst_)) {
                Zapisz_nad_oknem(okno_, box, nazwa_);
                zapisany_ = true;
            }
            const QList<QPushButton*> przyciski = box->findChildren<QPushButton*>();
            for (QPushButton* b : przyciski)
                if (b->text() == odpowiedz_ || b->text() == u"&OK"_s) {
                    b->click();
                    return;
                }
            box->close();
            return;
        }
    }
    QWidget* okno_;
    QString tekst_, nazwa_, odpowiedz_;
    QTimer zegar_;
    int widziany_ = 0;
    bool zapisany_ = false;
};

// Runs `krok` on the first visible top-level widget of type T `po_ms` after the event loop turns.
template <class T> void Gdy_pokazane(std::function<void(T*)> krok, int po_ms) {
    test::Gdy_pokazane<T>(
        std::move(krok),
        [] {
            g_niezapisane
                << QStringLiteral("(okno %1 nie pokazane)").arg(QLatin1String(T::staticMetaObject.className()));
        },
        po_ms);
}

// A folder of its own for each picture set: settings, library, the pair of projects.
struct Scena {
    QTemporaryDir dir;
    QString lib = dir.path() + u"/SUBST.FB"_s, p1 = dir.path() + u"/projekt1.zelvok"_s,
            p2 = dir.path() + u"/projekt2.zelvok"_s;
    Scena() {
        test::Przygotuj_program(dir.path());
        test::Biblioteka_testowa(lib);
        Zapisz_plik_biblioteki(lib);
    }
    ~Scena() { Ustaw_podglad_komunikatow({}); }
};

// The window at its first size after a run with differences (figure 1); the database file dialog.
void Okno_po_przebiegu() {
    Scena s;
    test::Projekty_z_roznicami(s.p1, s.p2);
    Ustaw_podglad_komunikatow([](const QString&, const QString&, int) { return int(ID_TAK); });
    TfrmPorownaj okno({s.p1, s.p2});
    okno.show();
    test::Testuj(okno);
    Zapisz(&okno, u"okno_po_porownaniu.png"_s);
    TfrmDir d;
    d.fnEd()->setText(u"/dane/SUBST_WSK_ROZE.FB"_s);
    d.FormShow();
    d.show();
    Zapisz(&d, u"plik_bazy.png"_s);
}

// The window in use: twelve emitters, a few of them changed, project 2 naming a substance the
// library lacks (figure 8), the filter (figure 5), the open-file dialog (figure 2), a long pair in
// the history (figure 6), the library dialog (figure 7).
void Okno_w_uzyciu() {
    Scena s;
    for (const bool drugi : {false, true}) {
        Projekt p(drugi ? s.p2 : s.p1);
        for (int i = 1; i <= 12; ++i) {
            const bool zmiana = drugi && i % 3 == 0;
            const int id = p.Emitor(QStringLiteral("E%1").arg(i), {{u"WYSOKOSC"_s, zmiana ? 12.5 + i : 10.0 + i},
                                                                   {u"XE"_s, zmiana ? 3.0 : 2.0},
                                                                   {u"ILE_ZAN"_s, qint64(1)}});
            p.Emisja(id, 1, drugi && i == 12 ? 25 : 1, zmiana ? 1.5 : 1.0);
        }
    }
    Historia h(Historia::Plik_domyslny());
    h.Dodaj(u"/home/inzynier/projekty/2026/elektrocieplownia/wariant A - stan istniejący/projekt.zelvok"_s,
            u"/home/inzynier/projekty/2026/elektrocieplownia/wariant B - po modernizacji kotłów/projekt.zelvok"_s);
    Ustaw_podglad_komunikatow(
        [](const QString&, const QString&, int f) { return f == MB_YESNO_PYTANIE ? int(ID_NIE) : int(ID_OK); });
    TfrmPorownaj okno({s.p1, s.p2});
    okno.show();
    if (!QTest::qWaitForWindowExposed(&okno)) g_niezapisane << QStringLiteral("(okno główne nie pokazane)");
    test::Testuj(okno);
    okno.ListView->Zaznacz(1);
    QTest::qWait(100);
    Zapisz(&okno, u"ostrzezenie_biblioteki.png"_s);

    okno.FiltrEd->setText(QStringLiteral("E6"));
    QTest::qWait(100);
    Zapisz(&okno, u"filtr.png"_s);
    okno.FiltrEd->setText(QStringLiteral("współrzędna"));
    QTest::qWait(100);
    Zapisz(&okno, u"filtr_tekst.png"_s);
    okno.FiltrEd->clear();

    // The list sorted from the largest change, changes under 20 % hidden.
    okno.ListView->Ustaw_porzadek(ListaRoznic::Porzadek::Malejaco);
    okno.ProgZmianPanel->Procent->setValue(20);
    okno.ProgZmianPanel->Wlacz->setChecked(true);
    QTest::qWait(100);
    Zapisz(&okno, u"zmiana.png"_s);
    okno.ProgZmianPanel->Wlacz->setChecked(false);
    okno.ListView->Ustaw_porzadek(ListaRoznic::Porzadek::Sprawdzania);

    Gdy_pokazane<QFileDialog>(
        [](QFileDialog* d) {
            Zapisz(d, u"wybor_pliku.png"_s);
            d->reject();
        },
        500);
    okno.fn1ed->Przycisk()->click();

    QTimer::singleShot(200, [] {
        Zapisz(&frmTLista(), u"historia.png"_s);
        frmTLista().reject();
    });
    okno.HistorybTNClick();

    Gdy_pokazane<TfrmDir>(
        [](TfrmDir* d) {
            Zapisz(d, u"biblioteka.png"_s);
            d->reject();
        },
        200);
    okno.Biblioteka->Przycisk()->click();
}

// A big pair where every emitter differs: the window during the run (once the first emitters' rows
// are in the list) and after it, in each size; a picture without a name is not taken.
struct ZdjeciaDuzejPary {
    QSize rozmiar;
    QString w_trakcie, po;
};

void Duza_para(int emitory, std::initializer_list<ZdjeciaDuzejPary> zdjecia) {
    Scena s;
    ParametryGeneratora g;
    g.emitory = emitory;
    g.zmiany = 1;
    const PlikiPary para = Generuj_pare(s.dir.path() + u"/duza"_s, g);
    Zapisz_plik_biblioteki(para.biblioteka);
    Ustaw_podglad_komunikatow([](const QString&, const QString&, int) { return int(ID_TAK); });
    for (const ZdjeciaDuzejPary& z : zdjecia) {
        TfrmPorownaj okno({para.projekt1, para.projekt2});
        okno.resize(z.rozmiar);
        okno.show();
        if (!QTest::qWaitForWindowExposed(&okno)) g_niezapisane << QStringLiteral("(okno główne nie pokazane)");
        okno.TestujBtnClick();
        while (okno.W_trakcie() && okno.ListView->Liczba_wierszy() < 200) QTest::qWait(20);
        if (!z.w_trakcie.isEmpty()) Zapisz(&okno, z.w_trakcie);
        test::Czekaj_na_koniec(okno);
        QTest::qWait(100);
        if (!z.po.isEmpty()) Zapisz(&okno, z.po);
    }
}

// The map beside the list: a pair of `emitory` emitters with a share `zmiany` of them changed
// (`nazwa`), an emitter clicked on the map (`nazwa_klik`), and (for a small pair) the report's PDF
// (`nazwa`.pdf) with its last page, the map's, as `strona_mapy`.
void Mapa(int emitory, double zmiany, const QString& nazwa, const QString& nazwa_klik, const QString& strona_mapy) {
    Scena s;
    ParametryGeneratora g;
    g.emitory = emitory;
    g.zmiany = zmiany;
    g.substancje = 2;
    g.okresy = 2;
    g.ziarno = 5;
    const PlikiPary para = Generuj_pare(s.dir.path() + u"/para"_s, g);
    Zapisz_plik_biblioteki(para.biblioteka);
    Ustaw_podglad_komunikatow([](const QString&, const QString&, int) { return int(ID_TAK); });
    TfrmPorownaj okno({para.projekt1, para.projekt2});
    okno.resize(1500, 860);
    okno.show();
    if (!QTest::qWaitForWindowExposed(&okno)) g_niezapisane << QStringLiteral("(okno główne nie pokazane)");
    okno.TestujBtnClick();
    test::Czekaj_na_koniec(okno);
    okno.MapaBtn->setChecked(true);
    QTest::qWait(300);
    Zapisz(&okno, nazwa + u".png"_s);
    // A click on the first changed emitter: its rows in the list, the emitter ringed.
    WidokMapy* w = okno.MapaPanel->Widok_mapy();
    const DaneMapy* d = w->Mapa();
    for (std::size_t i = 0; d && i < d->emitory.size(); ++i) {
        QPointF p;
        if (d->emitory[i].stan != StanEmitora::Rozny || !Punkt_elementu(*d, w->Uklad(), static_cast<int>(i), &p))
            continue;
        QTest::mouseClick(w, Qt::LeftButton, {}, w->Biezacy_widok().Na_ekran(p).toPoint());
        break;
    }
    QTest::qWait(300);
    Zapisz(&okno, nazwa_klik);
    if (strona_mapy.isEmpty() || !Potrzebny(strona_mapy)) return;
    // The PDF beside the pictures, or for the manual's page only in a folder of its own.
    QTemporaryDir tymczasowy;
    const QString plik_pdf = (g_tylko_podrecznik ? tymczasowy.path() : g_folder) + u'/' + nazwa + u".pdf"_s;
    QFile pdf(plik_pdf);
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write(Raport_pdf(okno.Ostatni_raport())) < 0) {
        g_niezapisane << pdf.fileName();
        return;
    }
    pdf.close();
    // The last page at 70 dpi, by pdfinfo and pdftoppm (poppler-utils).
    QProcess info;
    info.start(u"pdfinfo"_s, {plik_pdf});
    info.waitForFinished(30000);
    const QRegularExpressionMatch strony =
        QRegularExpression(u"^Pages:\\s+(\\d+)"_s, QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(info.readAllStandardOutput()));
    const QString cel = g_folder + u'/' + QFileInfo(strona_mapy).completeBaseName();
    if (!strony.hasMatch() ||
        QProcess::execute(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"70"_s, u"-f"_s, strony.captured(1), u"-l"_s,
                                          strony.captured(1), u"-singlefile"_s, plik_pdf, cel}) != 0)
        g_niezapisane << g_folder + u'/' + strona_mapy + u" (pdfinfo, pdftoppm: poppler-utils)"_s;
}

// The sample pair of porownaj_projekty_przyklady (beside this tool) in the scene's folder, with its
// library as the one the program uses.
bool Para_przykladowa(const Scena& s) {
    const QString przyklady = QCoreApplication::applicationDirPath() + u"/porownaj_projekty_przyklady"_s;
    QProcess proces;
    proces.start(przyklady, {s.dir.path(), s.dir.path() + u"/SUBST_WSK_ROZE.FB"_s});
    if (!proces.waitForFinished(60000) || proces.exitCode() != 0) {
        g_niezapisane << QStringLiteral("(para przykładowa: ") + przyklady + QLatin1Char(')');
        return false;
    }
    Zapisz_plik_biblioteki(s.dir.path() + u"/SUBST_WSK_ROZE.FB"_s);
    return true;
}

// The sample pair (porownaj_projekty_przyklady, beside this tool) with the map open, in a window
// of a laptop's size: 848 × 510 (the designed size), 1024 × 768 and 1366 × 768 (figure 5c).
void Mapa_przykladu() {
    Scena s;
    if (!Para_przykladowa(s)) return;
    Ustaw_podglad_komunikatow([](const QString&, const QString&, int) { return int(ID_TAK); });
    for (const QSize rozmiar : {QSize(848, 510), QSize(1024, 768), QSize(1366, 768)}) {
        TfrmPorownaj okno({s.p1, s.p2});
        okno.resize(rozmiar);
        okno.show();
        if (!QTest::qWaitForWindowExposed(&okno)) g_niezapisane << QStringLiteral("(okno główne nie pokazane)");
        okno.TestujBtnClick();
        test::Czekaj_na_koniec(okno);
        okno.MapaBtn->setChecked(true);
        // As on a screen of that size: the map is shown within it.
        okno.resize(rozmiar);
        QTest::qWait(300);
        Zapisz(&okno, u"mapa_%1x%2.png"_s.arg(rozmiar.width()).arg(rozmiar.height()));
    }
}

// The window at its designed size with one of its message boxes over it: the sample pair's
// question about its emitter counts (figure 4), a missing project 2 (figure 9), a library missing
// at the path the settings give (figure 10; its retry question answered "Nie").
void Komunikaty_przykladu() {
    Scena s;
    if (!Para_przykladowa(s)) return;
    struct Przypadek {
        QString projekt2, biblioteka, tekst, nazwa, odpowiedz;
    };
    const Przypadek przypadki[] = {
        {s.p2, {}, u"mimo różnej ich liczby"_s, u"pytanie_liczba_emitorow.png"_s, u"&Tak"_s},
        {s.dir.path() + u"/projekt3.zelvok"_s, {}, u"Nie znaleziono pliku"_s, u"brak_pliku.png"_s, u"&Tak"_s},
        {s.p2, u"/dane/zelvok/SUBST_WSK_ROZE.FB"_s, u"Nie można się połączyć"_s, u"brak_biblioteki.png"_s, u"&Nie"_s},
    };
    for (const Przypadek& p : przypadki) {
        if (!p.biblioteka.isEmpty()) Zapisz_plik_biblioteki(p.biblioteka);
        TfrmPorownaj okno({s.p1, p.projekt2});
        okno.resize(848, 510);
        okno.move(300, 150); // room beside it for a box wider than the window
        okno.show();
        okno.activateWindow();
        if (!QTest::qWaitForWindowExposed(&okno)) g_niezapisane << QStringLiteral("(okno główne nie pokazane)");
        {
            Odpowiedzi odpowiedzi(&okno, p.tekst, p.nazwa, p.odpowiedz);
            okno.TestujBtnClick();
            test::Czekaj_na_koniec(okno);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    g_tylko_podrecznik = argc == 3 && qstrcmp(argv[1], "--podrecznik") == 0;
    const char* folder = argv[argc - 1];
    if (argc != (g_tylko_podrecznik ? 3 : 2) || folder[0] == '-') {
        std::fprintf(stderr,
                     "Użycie: %s [--podrecznik] FOLDER\nZapisuje w FOLDER obrazy okien programu (PNG); z "
                     "--podrecznik tylko rysunki podręcznika.\n",
                     argv[0]);
        return 2;
    }
    const QString blad_silnika = Przygotuj_silnik_wbudowany();
    QApplication app(argc, argv);
    if (!blad_silnika.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(blad_silnika));
        return 2;
    }
    g_folder = QDir(QString::fromLocal8Bit(folder)).absolutePath();
    if (!QDir().mkpath(g_folder)) {
        std::fprintf(stderr, "Nie można utworzyć folderu %s\n", qPrintable(g_folder));
        return 2;
    }
    Zainstaluj_polskie_teksty(app); // as the program does
    if (const QScreen* ekran = QGuiApplication::primaryScreen(); ekran && ekran->size() != QSize(1600, 1000))
        std::fprintf(stderr,
                     "Uwaga: ekran ma %d × %d pikseli; rysunki podręcznika są robione na ekranie 1600 × 1000 "
                     "(xvfb-run -a -s \"-screen 0 1600x1000x24\").\n",
                     ekran->size().width(), ekran->size().height());
    Okno_po_przebiegu();
    Okno_w_uzyciu();
    Komunikaty_przykladu();
    Mapa_przykladu();
    Mapa(80, 0.15, u"mapa_przyklad"_s, u"mapa.png"_s, u"raport_mapa.png"_s);
    Mapa(10000, 0.02, u"mapa_duza"_s, u"mapa_duza_klik.png"_s, {});
    Duza_para(2000, {{QSize(848, 510), u"w_trakcie.png"_s, {}}});
    if (!g_tylko_podrecznik) {
        const int emitory =
            qEnvironmentVariableIntValue("ZRZUTY_EMITORY") > 0 ? qEnvironmentVariableIntValue("ZRZUTY_EMITORY") : 10000;
        Duza_para(emitory, {{QSize(848, 510), u"duza_para_w_trakcie_848x510.png"_s, u"duza_para_po_848x510.png"_s},
                            {QSize(1280, 800), u"duza_para_w_trakcie_1280x800.png"_s, u"duza_para_po_1280x800.png"_s}});
    }
    Zamknij_silnik();
    for (const QString& plik : std::as_const(g_niezapisane))
        std::fprintf(stderr, "Nie zapisano: %s\n", qPrintable(plik));
    return g_niezapisane.isEmpty() ? 0 : 1;
}
