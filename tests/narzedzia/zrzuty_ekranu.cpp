// zrzuty_ekranu FOLDER: pictures of the windows (the main window after a run, its filter, the
// standard dialogs, the history, the database file dialog) written to FOLDER as PNG files. Best
// under a real X server: xvfb-run -a env QT_QPA_PLATFORM=xcb build/bin/zrzuty_ekranu FOLDER
#include "Czekaj_okno.h"
#include "Gdy_pokazane.h"
#include "Generator.h"
#include "Okna.h"
#include "PanelBiblioteki.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Pomoc.h"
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
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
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

void Zapisz(QWidget* w, const QString& nazwa) {
    const QString plik = g_folder + u'/' + nazwa;
    if (!w->grab().save(plik)) g_niezapisane << plik;
}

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

// The window at its first size after a run with differences; the database file dialog.
void Okno_po_przebiegu() {
    Scena s;
    test::Projekty_z_roznicami(s.p1, s.p2);
    Ustaw_podglad_komunikatow([](const QString&, const QString&, int) { return int(ID_TAK); });
    TfrmPorownaj okno({s.p1, s.p2});
    okno.show();
    test::Testuj(okno);
    Zapisz(&okno, u"okno.png"_s);
    TfrmDir d;
    d.fnEd()->setText(u"/dane/SUBST_WSK_ROZE.FB"_s);
    d.FormShow();
    d.show();
    Zapisz(&d, u"plik_bazy.png"_s);
}

// The window in use: twelve emitters, a few of them changed, a long pair in the history.
void Okno_w_uzyciu() {
    Scena s;
    Zaladuj_tlumaczenie_qt(*qApp);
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
    Zapisz(&okno, u"okno_po_przebiegu.png"_s);

    okno.FiltrEd->setText(QStringLiteral("E6"));
    QTest::qWait(100);
    Zapisz(&okno, u"filtr.png"_s);
    okno.FiltrEd->setText(QStringLiteral("współrzędna"));
    QTest::qWait(100);
    Zapisz(&okno, u"filtr_tekst.png"_s);
    okno.FiltrEd->clear();

    Gdy_pokazane<QFileDialog>(
        [](QFileDialog* d) {
            Zapisz(d, u"dialog_pliku.png"_s);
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
            Zapisz(d, u"wybor_biblioteki.png"_s);
            d->reject();
        },
        200);
    okno.Biblioteka->Przycisk()->click();
}

// A big pair where every emitter differs: the window during the run and after it, at its first size
// and larger.
void Duza_para(int emitory) {
    Scena s;
    ParametryGeneratora g;
    g.emitory = emitory;
    g.zmiany = 1;
    const PlikiPary para = Generuj_pare(s.dir.path() + u"/duza"_s, g);
    Zapisz_plik_biblioteki(para.biblioteka);
    Ustaw_podglad_komunikatow([](const QString&, const QString&, int) { return int(ID_TAK); });
    for (const QSize rozmiar : {QSize(848, 510), QSize(1280, 800)}) {
        const QString przyrostek = QStringLiteral("_%1x%2.png").arg(rozmiar.width()).arg(rozmiar.height());
        TfrmPorownaj okno({para.projekt1, para.projekt2});
        okno.resize(rozmiar);
        okno.show();
        if (!QTest::qWaitForWindowExposed(&okno)) g_niezapisane << QStringLiteral("(okno główne nie pokazane)");
        okno.TestujBtnClick();
        // During the run: once the first emitters' rows are in the list.
        while (okno.W_trakcie() && okno.ListView->Liczba_wierszy() < 200) QTest::qWait(20);
        Zapisz(&okno, u"duza_para_w_trakcie"_s + przyrostek);
        test::Czekaj_na_koniec(okno);
        QTest::qWait(100);
        Zapisz(&okno, u"duza_para_po"_s + przyrostek);
    }
}

// The map beside the list: a pair of `emitory` emitters with a share `zmiany` of them changed, an
// emitter clicked on the map, and (for the small pair) the report's map page as a PDF.
void Mapa(int emitory, double zmiany, const QString& nazwa) {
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
    Zapisz(&okno, nazwa + u"_klik.png"_s);
    if (emitory <= 1000) {
        QFile pdf(g_folder + u'/' + nazwa + u".pdf"_s);
        if (!pdf.open(QIODevice::WriteOnly) || pdf.write(Raport_pdf(okno.Ostatni_raport())) < 0)
            g_niezapisane << pdf.fileName();
    }
}

// The sample pair (porownaj_projekty_przyklady, beside this tool) with the map open, in a window
// of a laptop's size: 848 × 510 (the designed size), 1024 × 768 and 1366 × 768.
void Mapa_przykladu() {
    Scena s;
    const QString przyklady = QCoreApplication::applicationDirPath() + u"/porownaj_projekty_przyklady"_s;
    QProcess proces;
    proces.start(przyklady, {s.dir.path(), s.dir.path() + u"/SUBST_WSK_ROZE.FB"_s});
    if (!proces.waitForFinished(60000) || proces.exitCode() != 0) {
        g_niezapisane << QStringLiteral("(para przykładowa: ") + przyklady + QLatin1Char(')');
        return;
    }
    Zapisz_plik_biblioteki(s.dir.path() + u"/SUBST_WSK_ROZE.FB"_s);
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "Użycie: %s FOLDER\nZapisuje w FOLDER obrazy okien programu (PNG).\n", argv[0]);
        return 2;
    }
    const QString blad_silnika = Przygotuj_silnik_wbudowany();
    QApplication app(argc, argv);
    if (!blad_silnika.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(blad_silnika));
        return 2;
    }
    g_folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(g_folder)) {
        std::fprintf(stderr, "Nie można utworzyć folderu %s\n", qPrintable(g_folder));
        return 2;
    }
    Okno_po_przebiegu();
    Okno_w_uzyciu();
    Mapa_przykladu();
    Mapa(80, 0.15, u"mapa_przyklad"_s);
    Mapa(10000, 0.02, u"mapa_10000"_s);
    Duza_para(qEnvironmentVariableIntValue("ZRZUTY_EMITORY") > 0 ? qEnvironmentVariableIntValue("ZRZUTY_EMITORY")
                                                                 : 10000);
    Zamknij_silnik();
    for (const QString& plik : std::as_const(g_niezapisane))
        std::fprintf(stderr, "Nie zapisano: %s\n", qPrintable(plik));
    return g_niezapisane.isEmpty() ? 0 : 1;
}
