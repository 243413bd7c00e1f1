// porownaj_projekty_bench_okna: the window's whole run against the command line's on the same pair,
// and the longest the window's event loop waited meanwhile (a probe timer every 5 ms).
//
//   porownaj_projekty_bench_okna PROJEKT1 PROJEKT2 BIBLIOTEKA [--powtorzenia N]
//   porownaj_projekty_bench_okna --rozne [--emitory N] [--powtorzenia N]
//
// The last line is, for scripts: window: window_cli=R loop_max_ms=M abort_ms=A map50k_ms=W map50k_zoom_ms=Z
#include "Generator.h"
#include "Okna.h"
#include "RaportPdf.h"
#include "WidokMapy.h"
#include "baza/Silnik.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"
#include "porownaj_projekty_u.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zelvok;

namespace {

// Help text handed to Pomoc_lub_wersja for --help and --version, and printed again to stderr by
// main when neither --rozne nor exactly three files are given.
const char* const kPomoc =
    "Użycie: porownaj_projekty_bench_okna PROJEKT1 PROJEKT2 BIBLIOTEKA [--powtorzenia N]\n"
    "       porownaj_projekty_bench_okna --rozne [--emitory N] [--powtorzenia N]\n"
    "Mierzy całe porównanie w oknie (od \"Testuj\" do gotowości na następne, z listą różnic) wobec\n"
    "porównania wierszem poleceń (cały proces) na tej samej parze, oraz najdłuższą przerwę pętli\n"
    "zdarzeń okna w czasie porównania (zegar próbkujący co 5 ms). Każdy czas jest medianą pomiarów.\n"
    "Ostatni wiersz, dla skryptów:\n"
    "  window: window_cli=R loop_max_ms=M abort_ms=A map50k_ms=W map50k_zoom_ms=Z\n"
    "(abort_ms: najdłuższy czas od \"Przerwij\" do gotowości \"Testuj\", po naciśnięciach w kilku chwilach;\n"
    "map50k_ms: narysowanie w oknie całej mapy 50 000 emitorów, map50k_zoom_ms: jej fragmentu 1 km × 1 km)\n"
    "\n"
    "Opcje:\n"
    "  --rozne          tworzy w folderze tymczasowym parę, w której różni się każdy emitor\n"
    "  --emitory N      liczba emitorów tej pary (10000)\n"
    "  --powtorzenia N  liczba pomiarów (3)\n"
    "  --help           wyświetla ten opis\n"
    "  --version        wyświetla wersję programu\n";

// Both fields are in milliseconds and hold medians, filled only by Czas_mapy: the whole map, then
// the zoomed-in fragment.
struct CzasMapy {
    double cala_ms = 0, przyblizona_ms = 0;
};

// The map of 50,000 emitters in the window's map view (1000 x 800): drawn whole, and zoomed in on a
// square kilometre; medians of five drawings.
CzasMapy Czas_mapy();

// Takes the vector by value, so sorting leaves the caller's samples in order. For an even count it
// picks the upper middle: {1, 2, 3, 4} gives index 2, so 3. Callers always pass at least one
// sample, because powtorzenia is at least 1 and Czas_mapy pushes five.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs porownaj_projekty_cli from this executable's own folder with both outputs discarded, and
// waits without a limit. Returns wall-clock seconds for the whole process, start-up included. The
// exit code is not looked at.
double Czas_cli(const QStringList& argumenty) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QDir(QCoreApplication::applicationDirPath()).filePath(u"porownaj_projekty_cli"_s), argumenty);
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

// One window run: czas_s from the Testuj click until the window is no longer W_trakcie, przerwa_ms
// the longest event-loop stall beyond the probe interval, pdf_s the time to build the PDF report
// afterwards, and wiersze the rows of the resulting list.
struct PomiarOkna {
    double czas_s = 0, przerwa_ms = 0, pdf_s = 0;
    int wiersze = 0;
};

// Opens a fresh comparison window on the pair and runs a local event loop until the comparison
// ends. A 5 ms probe timer and a 1 ms end check both run inside that loop.
PomiarOkna Czas_okna(const QString& p1, const QString& p2) {
    gui::TfrmPorownaj okno({p1, p2});
    okno.show();
    QElapsedTimer proba;
    double przerwa = 0;
    QTimer probnik;
    probnik.setInterval(5);
    // Each tick records the time since the previous tick. If the loop is blocked, the tick arrives
    // late and the gap grows: a 40 ms block shows as about 45 ms here, and as 40 ms after the
    // subtraction below.
    QObject::connect(&probnik, &QTimer::timeout, [&] {
        przerwa = std::max(przerwa, proba.nsecsElapsed() / 1e6);
        proba.restart();
    });
    QEventLoop petla;
    QTimer koniec;
    koniec.setInterval(1);
    // Polls every 1 ms and leaves the local loop once the window reports it is no longer working,
    // so czas_s has roughly 1 ms granularity.
    QObject::connect(&koniec, &QTimer::timeout, [&] {
        if (!okno.W_trakcie()) petla.quit();
    });
    QElapsedTimer t;
    t.start();
    // t runs before the click, so the click's synchronous work counts toward czas_s. proba starts
    // only after the click returns, so that work does not count as a loop stall.
    okno.TestujBtnClick();
    proba.start();
    probnik.start();
    koniec.start();
    petla.exec();
    PomiarOkna m;
    m.czas_s = t.nsecsElapsed() / 1e9;
    m.przerwa_ms = std::max(przerwa - 5, 0.0); // beyond the probe's own interval
    m.wiersze = okno.ListView->Liczba_wierszy();
    // "Zapisz raport…" as PDF of the same list, as the window's saving thread makes it.
    const ModelRaportu raport = okno.Ostatni_raport();
    // The PDF is timed separately, after the run, from the report the window kept.
    t.restart();
    const QByteArray pdf = gui::Raport_pdf(raport);
    m.pdf_s = t.nsecsElapsed() / 1e9;
    return m;
}

// The worst time from "Przerwij" until "Testuj" is available again, over presses spread across a
// run that takes `czas_s`.
double Opoznienie_przerwania_ms(const QString& p1, const QString& p2, double czas_s) {
    // Repeats the whole run six times, each time pressing Przerwij at a different fraction of the
    // expected run time. It keeps the worst delay, or 0 if no press landed.
    double najgorsze = 0;
    for (const double czesc : {0.05, 0.2, 0.4, 0.6, 0.8, 0.95}) {
        gui::TfrmPorownaj okno({p1, p2});
        okno.show();
        QElapsedTimer od_nacisniecia;
        // For example, czas_s 2.0 and czesc 0.4 fire the press 800 ms after scheduling, which
        // happens just before TestujBtnClick.
        QTimer::singleShot(static_cast<int>(czesc * czas_s * 1000), &okno, [&] {
            // A disabled Przerwij means no press, so od_nacisniecia stays invalid and this round
            // is skipped.
            if (!okno.PrzerwijBtn->isEnabled()) return;
            od_nacisniecia.start();
            okno.PrzerwijBtn->click();
        });
        QEventLoop petla;
        QTimer koniec;
        koniec.setInterval(1);
        QObject::connect(&koniec, &QTimer::timeout, [&] {
            if (!okno.W_trakcie()) petla.quit();
        });
        okno.TestujBtnClick();
        koniec.start();
        petla.exec();
        if (!od_nacisniecia.isValid()) continue; // ended before the press
        const double ms = od_nacisniecia.nsecsElapsed() / 1e6;
        std::printf("Przerwij po %.0f ms: Testuj po %.0f ms\n", czesc * czas_s * 1000, ms);
        najgorsze = std::max(najgorsze, ms);
    }
    return najgorsze;
}

// Runs everything for one pair: a CLI warm-up, then powtorzenia alternating CLI and window runs,
// then the abort and map measurements. It prints the human-readable lines followed by the single
// script line.
int Pomiar(const QString& p1, const QString& p2, const QString& lib, int powtorzenia) {
    Zapisz_plik_biblioteki(lib);
    // Window messages never wait for a user: questions are answered ID_TAK, and every other
    // message is printed to stderr and answered ID_OK.
    gui::Ustaw_podglad_komunikatow([](const QString& t, const QString& s, int f) {
        if (f != MB_YESNO_PYTANIE) std::fprintf(stderr, "%s: %s\n", qPrintable(t), qPrintable(s));
        return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
    });
    // The CLI gets the same library and pair, auto-confirmation with --tak, and its output file
    // set to the null device.
    const QStringList cli = {u"--tak"_s, u"--biblioteka"_s, lib, u"-o"_s, QProcess::nullDevice(), p1, p2};
    Czas_cli(cli); // warms the file cache
    std::vector<double> okna, cli_czasy, przerwy, pdf;
    int wiersze = 0;
    // Each repetition runs one CLI comparison and then one window comparison.
    for (int i = 0; i < powtorzenia; ++i) {
        cli_czasy.push_back(Czas_cli(cli));
        const PomiarOkna o = Czas_okna(p1, p2);
        okna.push_back(o.czas_s);
        przerwy.push_back(o.przerwa_ms);
        pdf.push_back(o.pdf_s);
        // Only the last run's row count is kept for printing.
        wiersze = o.wiersze;
    }
    const double okno = Mediana(okna), wiersz = Mediana(cli_czasy);
    // Unlike the times, the loop stall is the maximum over all repetitions, not the median.
    const double przerwa = *std::max_element(przerwy.begin(), przerwy.end());
    std::printf("wiersze roznic w oknie: %d\n", wiersze);
    std::printf("okno: %.3f s\n", okno);
    std::printf("wiersz polecen: %.3f s\n", wiersz);
    std::printf("najdluzsza przerwa petli zdarzen okna: %.0f ms\n", przerwa);
    std::printf("raport PDF tej listy: %.3f s\n", Mediana(pdf));
    // The abort presses are spread over the median window time.
    const double przerwanie = Opoznienie_przerwania_ms(p1, p2, okno);
    std::printf("najgorsze opoznienie Przerwij -> Testuj: %.0f ms\n", przerwanie);
    const CzasMapy mapa = Czas_mapy();
    std::printf("mapa 50000 emitorow w oknie: cala %.0f ms, przyblizona %.0f ms\n", mapa.cala_ms, mapa.przyblizona_ms);
    // window_cli is the ratio of the medians: a window at 3.0 s against a CLI at 1.5 s prints
    // 2.00.
    std::printf("window: window_cli=%.2f loop_max_ms=%.0f abort_ms=%.0f map50k_ms=%.0f map50k_zoom_ms=%.0f\n",
                okno / wiersz, przerwa, przerwanie, mapa.cala_ms, mapa.przyblizona_ms);
    return 0;
}

// Whatever Odrysuj returns is collected and reported as milliseconds.
CzasMapy Czas_mapy() {
    gui::WidokMapy w;
    w.resize(1000, 800);
    w.Ustaw(std::make_shared<DaneMapy>(budowa::Mapa_probna(50000)));
    std::vector<double> cala, przyblizona;
    for (int i = 0; i < 5; ++i) cala.push_back(w.Odrysuj());
    // The screen point where map coordinate {0, 0} is drawn. The wheel events are aimed there.
    const QPointF srodek = w.Biezacy_widok().Na_ekran({0, 0});
    // Sends one wheel notch of 120 at a time until skala reaches 0.7. The cap of 10 notches bounds
    // the loop if it never does.
    for (int i = 0; i < 10 && w.Biezacy_widok().skala < 0.7; ++i) {
        QWheelEvent e(srodek, w.mapToGlobal(srodek), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&w, &e);
    }
    // Five drawings of the zoomed view, taken the same way as the whole-map drawings.
    for (int i = 0; i < 5; ++i) przyblizona.push_back(w.Odrysuj());
    return {Mediana(cala), Mediana(przyblizona)};
}

} // namespace

int main(int argc, char** argv) {
    // Help and version are answered before any Qt object exists.
    if (Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    // The option set is built in a lambda so it can be parsed twice: once on the raw argv before
    // QApplication exists, and once on QApplication's arguments.
    const auto opcje_programu = [] {
        return OpcjeProgramu(u"porownaj_projekty_bench_okna"_s,
                             {{{u"powtorzenia"_s}, u"N"_s}, {{u"emitory"_s}, u"N"_s}, {{u"rozne"_s}}}, 0, 3);
    };
    {
        // Before QApplication, which with "-platform xcb" and no display would end the program itself.
        QStringList wstepne;
        // Raw arguments are decoded with the local 8-bit encoding and passed through Bez_opcji_qt
        // before checking.
        for (int i = 1; i < argc; ++i) wstepne << QString::fromLocal8Bit(argv[i]);
        if (const QString blad = opcje_programu().Czytaj(Bez_opcji_qt(wstepne)); !blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", blad.toUtf8().constData());
            // Bad options end with code 2, the same as the second check.
            return 2;
        }
    }
    // Defaults to the offscreen platform when QT_QPA_PLATFORM is unset, so the benchmark runs
    // without a display; an existing value is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    Przygotuj_silnik_wbudowany();
    Nazwy_plikow_w_utf8();
    Ustaw_separator_z_locale();
    // The temporary directory holds the user and shared folders and any generated pair, and is
    // removed when main returns.
    QTemporaryDir dir;
    // Settings of its own: the measurement leaves the user's history and library alone.
    qputenv("ZELVOK_FOLDER_UZYTKOWNIKA", QFile::encodeName(dir.filePath(u"uzytkownik"_s)));
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(dir.filePath(u"wspolny"_s)));
    // Called only after both folder variables point into dir.
    Start_programu(u"porownaj_projekty"_s);
    OpcjeProgramu opcje = opcje_programu();
    // Parsed again from app.arguments(), after QApplication has taken its own options.
    if (const QString blad = opcje.Czytaj(app.arguments().mid(1)); !blad.isEmpty()) {
        std::fprintf(stderr, "%s\n", blad.toUtf8().constData());
        return 2;
    }
    // A missing or non-numeric value converts to 0 and is raised to 1. emitory gets no such clamp.
    const int powtorzenia = opcje.Jest(u"powtorzenia"_s) ? std::max(1, opcje.Wartosc(u"powtorzenia"_s).toInt()) : 3;
    const int emitory = opcje.Jest(u"emitory"_s) ? opcje.Wartosc(u"emitory"_s).toInt() : 10000;
    const QStringList pliki = opcje.Pozycyjne();
    int kod = 2;
    if (opcje.Jest(u"rozne"_s)) {
        budowa::ParametryGeneratora p;
        p.emitory = emitory;
        // A change share of 1 makes every emitter of the second project differ.
        p.zmiany = 1;
        std::fprintf(stderr, "Tworzenie pary, w której różni się każdy z %d emitorów...\n", emitory);
        const budowa::PlikiPary para = budowa::Generuj_pare(dir.filePath(u"para"_s), p);
        kod = Pomiar(para.projekt1, para.projekt2, para.biblioteka, powtorzenia);
    } else if (pliki.size() == 3) {
        kod = Pomiar(pliki[0], pliki[1], pliki[2], powtorzenia);
    } else {
        std::fputs(kPomoc, stderr);
    }
    // Zamknij_silnik's return value becomes the exit code.
    return Zamknij_silnik(kod);
}
