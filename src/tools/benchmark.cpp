// porownaj_projekty_bench: how long the comparison of a project pair takes against what reading the
// same data costs, and how much memory it needs.
//
//   porownaj_projekty_bench PROJEKT1 PROJEKT2 BIBLIOTEKA [--powtorzenia N]
//   porownaj_projekty_bench --standard [--emitory N]
//
// The last line is, for scripts: ratios: engine=R1 engine_par=R2 raw=R3 raw_par=R5 per_emitter=R4 rss_mb=M
// abort_ms=A [rss50k_mb=M50 time50k_ratio=T] map50k_svg_ms=S
#include "Generator.h"
#include "Schemat.h"
#include "baza/Baza.h"
#include "baza/Migawka.h"
#include "baza/Silnik.h"
#include "mapa/MapaSvg.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"
#include "odczyt/wiersze_paczkami.h"
#include "przebieg/porownanie.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <thread>

using namespace Qt::StringLiterals;

using namespace zelvok;

namespace {

const char* const kPomoc =
    "Użycie: porownaj_projekty_bench PROJEKT1 PROJEKT2 BIBLIOTEKA [--powtorzenia N]\n"
    "       porownaj_projekty_bench --standard [--emitory N] [--powtorzenia N]\n"
    "Mierzy, ile trwa porównanie pary projektów wobec kosztu odczytu tych samych danych, i ile pamięci\n"
    "zajmuje. Każdy czas jest medianą kilku pomiarów: porównanie, przejście silnika bazy po tych samych\n"
    "tabelach i pełny odczyt wszystkich wierszy przez warstwę bazy (te trzy mierzone na przemian,\n"
    "runda po rundzie), czytnik \"per emitor\" (przerywany, gdy trwa dłużej niż 25 razy porównanie\n"
    "lub 20 s) oraz szczyt pamięci porównania (w procesie potomnym). Na koniec naciska \"Przerwij\"\n"
    "w kilku chwilach porównania i podaje najdłuższe opóźnienie zatrzymania. Ostatni wiersz, dla\n"
    "skryptów:\n"
    "  ratios: engine=R1 engine_par=R2 raw=R3 raw_par=R5 per_emitter=R4 rss_mb=M abort_ms=A\n"
    "          [rss50k_mb=M50 time50k_ratio=T] map50k_svg_ms=S\n"
    "(engine: wobec przejścia silnika po plikach kolejno, engine_par: wobec przejścia po obu\n"
    "projektach naraz, w dwóch wątkach; raw_par: wobec odczytu obu projektów naraz tymi samymi\n"
    "zapytaniami i paczkami co porównanie, z odczytem każdej wartości, bez zachowywania;\n"
    "map50k_svg_ms: zapis mapy 50 000 emitorów jako SVG)\n"
    "\n"
    "Opcje:\n"
    "  --powtorzenia N  liczba pomiarów każdego czasu (3)\n"
    "  --standard       tworzy w folderze tymczasowym parę wzorcową (10 substancji na emitor,\n"
    "                   12 okresów, 4 frakcje, 2000 punktów, 300 substancji w bibliotece,\n"
    "                   2% zmienionych emitorów) i ją mierzy\n"
    "  --emitory N      liczba emitorów pary wzorcowej (10000)\n"
    "  --bez-50k        bez pary 50000 emitorów (jej czasu porównania i szczytu pamięci)\n"
    "  --krotko         dla podanej pary tylko porównanie wobec obu odczytów naraz (engine_par,\n"
    "                   raw_par): do szybkiej próby zmiany\n"
    "  --jeden-symbol N para N emitorów o jednym symbolu w obu projektach: czas porównania i szczyt\n"
    "                   pamięci (ostatni wiersz: jeden symbol: emitory=N time_s=T rss_mb=M)\n"
    "  --help           wyświetla ten opis\n"
    "  --version        wyświetla wersję programu\n"
    "\n"
    "Parę dowolnej wielkości tworzy porownaj_projekty_generator.\n";

class CichyRaport : public IRaport {
  public:
    long wiersze = 0;
    double limit_s = 0; // stop the run after this many seconds (0: never)
    // "Przerwij" pressed this many seconds after the start (negative: never); the run sees it at its
    // next check point, as it sees the window's stop.
    double przerwij_po_s = -1;
    QElapsedTimer zegar;
    mutable bool przerwany = false;
    void Status(const QString&, RodzajStatusu) override {}
    void Podsumowanie(const QString&) override {}
    void Wiersz(const QString&, const QString&, const QString&) override { ++wiersze; }
    void Postep(int) override {}
    int Komunikat(const QString& t, const QString& s, int flagi) override {
        if (flagi != MB_YESNO_PYTANIE) std::fprintf(stderr, "%s: %s\n", qPrintable(t), qPrintable(s));
        return ID_TAK;
    }
    bool Wybierz_plik_biblioteki(QString&) override { return false; }
    void Dodaj_do_historii(const QString&, const QString&) override {}
    bool Przerwac() const override {
        if (limit_s > 0 && zegar.elapsed() > limit_s * 1000) przerwany = true;
        if (przerwij_po_s >= 0 && zegar.nsecsElapsed() >= przerwij_po_s * 1e9) przerwany = true;
        return przerwany;
    }
};

const QStringList kTabeleProjektu = {u"ZAKLAD"_s,    u"OKRESY"_s,  u"EMITORY"_s, u"EMISJA"_s,
                                     u"EMISOKRES"_s, u"FRAKCJE"_s, u"PUNKTY"_s,  u"OPCJE_ZANIECZ"_s};

struct Para {
    QString p1, p2, lib;
};

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Seconds one call of f takes.
double Czas(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e9;
}

// The number of difference rows; -1 when the time limit stopped the run.
long Porownaj(const Para& p, bool strumieniowo, double limit_s = 0) {
    UstawieniaPorownania ustawienia;
    ustawienia.plik_biblioteki = p.lib;
    ustawienia.odczyt_strumieniowy = strumieniowo;
    Porownanie porownanie(ustawienia);
    CichyRaport r;
    r.limit_s = limit_s;
    r.zegar.start();
    porownanie.Testuj(p.p1, p.p2, r);
    return r.przerwany ? -1 : r.wiersze;
}

// The worst delay, in milliseconds, between pressing "Przerwij" and the run's return, over presses
// spread across a run that takes `czas_s`.
double Opoznienie_przerwania_ms(const Para& p, double czas_s) {
    double najgorsze = 0;
    for (const double czesc : {0.01, 0.05, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9}) {
        UstawieniaPorownania ustawienia;
        ustawienia.plik_biblioteki = p.lib;
        Porownanie porownanie(ustawienia);
        CichyRaport r;
        r.przerwij_po_s = czesc * czas_s;
        r.zegar.start();
        const StanKonca wynik = porownanie.Testuj(p.p1, p.p2, r);
        const double opoznienie = r.zegar.nsecsElapsed() / 1e6 - r.przerwij_po_s * 1000;
        if (wynik != StanKonca::Przerwany) continue; // ended before the press
        std::printf("przerwanie po %.0f ms: %.0f ms\n", r.przerwij_po_s * 1000, opoznienie);
        najgorsze = std::max(najgorsze, opoznienie);
    }
    return najgorsze;
}

QStringList Kolumny(Baza& b, const QString& tabela) {
    Zapytanie q(b);
    q.Ustaw_tekst(u"SELECT * FROM "_s + tabela + u" WHERE 1=0"_s);
    q.Otworz();
    QStringList k;
    for (int i = 0; i < q.Liczba_pol(); ++i) k << q.Pole_nr(i).Nazwa();
    return k;
}

qint64 Liczba_wierszy(Baza& b, const QString& tabela) {
    Zapytanie q(b);
    q.Ustaw_tekst(u"SELECT COUNT(*) FROM "_s + tabela);
    q.Otworz();
    return q.Pole_nr(0).Jako_int64();
}

// A table of a file with its columns and rows, as the catalogue gives them before the timed runs.
struct Tabela {
    QString nazwa;
    QStringList kolumny;
    qint64 wierszy = 0;
};
using TabelePlikow = std::vector<std::pair<QString, std::vector<Tabela>>>;

// The tables of a project, or of the library.
std::pair<QString, std::vector<Tabela>> Tabele_pliku(const QString& plik, bool biblioteka) {
    Baza b;
    b.Polacz(plik, {});
    std::vector<Tabela> t;
    for (const QString& tabela : biblioteka ? QStringList{u"SUBSTANCJE"_s} : kTabeleProjektu)
        t.push_back({tabela, Kolumny(b, tabela), Liczba_wierszy(b, tabela)});
    return {plik, t};
}

// Every table of both projects and the library.
TabelePlikow Tabele(const Para& p) {
    return {Tabele_pliku(p.p1, false), Tabele_pliku(p.p2, false), Tabele_pliku(p.lib, true)};
}

// The engine visits every value and returns one row per table: the practical limit of reading.
void Wizyta_silnika(const TabelePlikow& t) {
    for (const auto& [plik, tabele] : t) {
        Baza b;
        b.Polacz(plik, {});
        for (const Tabela& tabela : tabele) {
            QStringList agregaty = {u"COUNT(*)"_s};
            for (const QString& k : tabela.kolumny) agregaty << u"MAX(\""_s + k + u"\")"_s;
            Zapytanie q(b);
            q.Ustaw_tekst(u"SELECT "_s + agregaty.join(u',') + u" FROM "_s + tabela.nazwa);
            q.Otworz();
        }
    }
}

// f for the files as the comparison reads them: both projects at once, each in a thread of its
// own, the library after project 1.
void Oba_projekty_naraz(const TabelePlikow& t, const std::function<void(const TabelePlikow&)>& f) {
    const TabelePlikow pierwszy = {t[0], t[2]}, drugi = {t[1]};
    std::thread w([&] { f(pierwszy); });
    f(drugi);
    w.join();
}

// The engine's visit as the comparison reads: on two cores this is the limit a comparison can reach.
void Wizyta_silnika_rownolegla(const TabelePlikow& t) { Oba_projekty_naraz(t, Wizyta_silnika); }

// The values read, so that reading them is not left out.
struct Dekoder {
    double suma = 0;
    qsizetype znaki = 0;
    ~Dekoder() {
        if (suma == -1 && znaki == -1) std::puts("");
    }
};

// A table read whole, every value of every row decoded once as its column's type asks: numbers as
// numbers, everything else (texts, dates, blobs) as text. A child table comes in packs where the
// comparison would take it so (`w_paczkach` and at least PaczkiWierszy::Najmniej_wierszy() rows).
void Odczyt_tabeli(Baza& b, const Tabela& tabela, bool w_paczkach, Dekoder& d) {
    Zapytanie q(b);
    q.Ustaw_tekst(u"SELECT * FROM "_s + tabela.nazwa);
    q.Otworz();
    std::vector<char> liczba;
    for (int c = 0; c < q.Liczba_pol(); ++c) liczba.push_back(q.Pole_nr(c).Jest_liczba());
    const auto dekoduj = [&](const Pole& pole, int c) {
        if (liczba[static_cast<std::size_t>(c)])
            d.suma += pole.Jako_double();
        else
            d.znaki += pole.Jako_tekst().size();
    };
    if (w_paczkach && q.Liczba_pol() > 0 && tabela.wierszy >= PaczkiWierszy::Najmniej_wierszy()) {
        PaczkiWierszy paczki(b, tabela.nazwa, q);
        if (paczki.Gotowe()) {
            for (; !paczki.Eof(); paczki.Nastepny())
                for (int w = 0, ile = paczki.Ile(); w < ile; ++w)
                    for (int c = 0; c < q.Liczba_pol(); ++c) dekoduj(paczki.Kolumna(w, &q.Pole_nr(c)), c);
            return;
        }
    }
    for (; !q.Eof(); q.Nastepny())
        for (int c = 0; c < q.Liczba_pol(); ++c) dekoduj(q.Pole_nr(c), c);
}

// The files read whole with SELECT *, one after another (`raw`), or as the comparison reads them,
// the child tables in packs where it would take them so (the reading of `raw_par`), through the
// snapshots the comparison takes.
void Odczyt_plikow(const TabelePlikow& t, bool jak_porownanie) {
    static const QSet<QString> dzieci = {u"EMISJA"_s, u"EMISOKRES"_s, u"FRAKCJE"_s};
    Dekoder d;
    for (const auto& [plik, tabele] : t) {
        Baza b;
        b.Polacz(plik, {});
        for (const Tabela& tabela : tabele)
            Odczyt_tabeli(b, tabela, jak_porownanie && dzieci.contains(tabela.nazwa), d);
    }
}

void Pelny_odczyt(const TabelePlikow& t) { Odczyt_plikow(t, false); }

// The floor of an exact comparison: both projects read at once as the comparison reads them.
void Odczyt_rownolegly(const TabelePlikow& t) {
    Oba_projekty_naraz(t, [](const TabelePlikow& pliki) { Odczyt_plikow(pliki, true); });
}

// The peak resident memory of this program's own image. Not getrusage's ru_maxrss: Linux carries
// that over an exec from the process that forked us, so a child started by a benchmark grown by its
// earlier runs would report the benchmark's size. The high-water mark of the memory map (VmHWM) is
// the new image's own.
double Szczyt_pamieci_mb() {
    QFile f(u"/proc/self/status"_s);
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& wiersz : f.readAll().split('\n'))
            if (wiersz.startsWith("VmHWM:")) return wiersz.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

double Pamiec_porownania_mb(const Para& p) {
    QProcess proc;
    proc.start(QCoreApplication::applicationFilePath(), {u"--pamiec"_s, p.p1, p.p2, p.lib});
    if (!proc.waitForStarted(60000) || !proc.waitForFinished(-1)) {
        std::fprintf(stderr, "pomiar pamieci: %s\n", qPrintable(proc.errorString()));
        return 0;
    }
    return proc.readAllStandardOutput().trimmed().toDouble();
}

// The same reading with each project in a process of its own (the library in project 1's): the
// children prepare, wait for the word on their input, read and report their reading time. The
// slower child's time, without the start of the processes and of their engines.
double Odczyt_w_procesach(const Para& p) {
    QProcess procesy[2];
    const QStringList argumenty[2] = {{u"--odczyt-pliku"_s, p.p1, p.lib}, {u"--odczyt-pliku"_s, p.p2}};
    for (int i = 0; i < 2; ++i) {
        procesy[i].start(QCoreApplication::applicationFilePath(), argumenty[i]);
        if (!procesy[i].waitForStarted(60000)) return 0;
    }
    for (QProcess& proc : procesy)
        while (!proc.canReadLine())
            if (!proc.waitForReadyRead(60000)) return 0;
    for (QProcess& proc : procesy) {
        proc.readLine();
        proc.write("start\n");
        proc.closeWriteChannel();
    }
    double najdluzej = 0;
    for (QProcess& proc : procesy) {
        if (!proc.waitForFinished(-1)) return 0;
        najdluzej = std::max(najdluzej, proc.readAllStandardOutput().trimmed().toDouble());
    }
    return najdluzej;
}

// The child of Odczyt_w_procesach: the files given read as one reader of the comparison reads them.
int Odczyt_pliku_w_procesie(const QStringList& pliki) {
    TabelePlikow tabele = {Tabele_pliku(pliki.value(0), false)};
    if (pliki.size() > 1) tabele.push_back(Tabele_pliku(pliki[1], true));
    std::printf("gotowy\n");
    std::fflush(stdout);
    char slowo[16];
    if (!std::fgets(slowo, sizeof slowo, stdin)) return 2;
    std::printf("%.4f\n", Czas([&] { Odczyt_plikow(tabele, true); }));
    return 0;
}

// Only the comparison against the two readings of both projects at once, for trying a change.
int Pomiar_krotki(const Para& p, int powtorzenia) {
    Porownaj(p, true); // the file cache
    const TabelePlikow tabele = Tabele(p);
    std::vector<double> porownania, rownolegle, odczyty, w_procesach;
    for (int i = 0; i < powtorzenia; ++i) {
        porownania.push_back(Czas([&] { Porownaj(p, true); }));
        rownolegle.push_back(Czas([&] { Wizyta_silnika_rownolegla(tabele); }));
        odczyty.push_back(Czas([&] { Odczyt_rownolegly(tabele); }));
        w_procesach.push_back(Odczyt_w_procesach(p));
    }
    const double porownanie = Mediana(porownania);
    std::printf("porownanie: %.3f s, wizyta silnika (oba naraz): %.3f s, odczyt jak porownanie: %.3f s "
                "(w dwoch procesach: %.3f s)\n",
                porownanie, Mediana(rownolegle), Mediana(odczyty), Mediana(w_procesach));
    std::printf("ratios: engine_par=%.2f raw_par=%.2f\n", porownanie / Mediana(rownolegle),
                porownanie / Mediana(odczyty));
    return 0;
}

int Pomiar(const Para& p, int powtorzenia, const std::optional<Para>& duza = std::nullopt) {
    std::printf("para: %s %s %s\n", qPrintable(p.p1), qPrintable(p.p2), qPrintable(p.lib));
    // Measured first, in a child process: a parent grown by the other measurements may not be
    // allowed to start one.
    const double rss = Pamiec_porownania_mb(p);
    long wiersze = Porownaj(p, true);      // also warms the file cache
    const TabelePlikow tabele = Tabele(p); // the catalogue is read once, outside the timed runs
    // The three are measured in turn, round after round, so that a machine whose speed drifts
    // during the measurement weighs on all three alike.
    std::vector<double> porownania, wizyty, rownolegle, odczyty, odczyty_rownolegle;
    for (int i = 0; i < powtorzenia; ++i) {
        porownania.push_back(Czas([&] { Porownaj(p, true); }));
        wizyty.push_back(Czas([&] { Wizyta_silnika(tabele); }));
        rownolegle.push_back(Czas([&] { Wizyta_silnika_rownolegla(tabele); }));
        odczyty.push_back(Czas([&] { Pelny_odczyt(tabele); }));
        odczyty_rownolegle.push_back(Czas([&] { Odczyt_rownolegly(tabele); }));
    }
    const double porownanie = Mediana(porownania), silnik = Mediana(wizyty), odczyt = Mediana(odczyty);
    const double silnik_rownolegle = Mediana(rownolegle), odczyt_rownolegle = Mediana(odczyty_rownolegle);
    // The per-emitter reader runs a statement per emitter and table; where no index helps it grows
    // with the square of the project's size, so it is stopped after a limit and its ratio is then
    // a lower bound.
    long wiersze_ref = 0;
    const double limit = std::max(20.0, 25 * porownanie);
    const double per_emitor = Czas([&] { wiersze_ref = Porownaj(p, false, limit); });
    if (wiersze_ref < 0)
        std::printf("wiersze roznic: %ld (czytnik per emitor przerwany po %.0f s)\n", wiersze, limit);
    else
        std::printf("wiersze roznic: %ld (czytnik per emitor: %ld)\n", wiersze, wiersze_ref);
    std::printf("porownanie: %.3f s\n", porownanie);
    std::printf("wizyta silnika: %.3f s (oba projekty naraz: %.3f s)\n", silnik, silnik_rownolegle);
    std::printf("pelny odczyt warstwa bazy: %.3f s (jak porownanie, oba projekty naraz: %.3f s)\n", odczyt,
                odczyt_rownolegle);
    std::printf("czytnik per emitor: %s%.3f s\n", wiersze_ref < 0 ? "ponad " : "", per_emitor);
    std::printf("szczyt pamieci porownania: %.1f MB\n", rss);
    // The snapshots every comparison takes of the three files (the engine never reads the user's
    // files): their part of the comparison's time.
    std::vector<double> migawki;
    for (int i = 0; i < std::max(3, powtorzenia); ++i)
        migawki.push_back(Czas([&] {
            for (const QString& plik : {p.p1, p.p2, p.lib}) (void)Migawka::Utworz(plik);
        }));
    const qint64 bajty = QFileInfo(p.p1).size() + QFileInfo(p.p2).size() + QFileInfo(p.lib).size();
    std::printf("migawki plikow (%.0f MB): %.3f s, %.1f%% porownania\n", bajty / 1048576.0, Mediana(migawki),
                100 * Mediana(migawki) / porownanie);
    const double przerwanie = Opoznienie_przerwania_ms(p, porownanie);
    std::printf("najgorsze opoznienie przerwania: %.0f ms\n", przerwanie);
    QString duza_para;
    if (duza) {
        Porownaj(*duza, true); // the file cache
        const double czas50k = Czas([&] { Porownaj(*duza, true); });
        const double rss50k = Pamiec_porownania_mb(*duza);
        std::printf("para 50000 emitorow: porownanie %.3f s (%.2f x para wzorcowa), szczyt pamieci %.1f MB\n", czas50k,
                    czas50k / porownanie, rss50k);
        duza_para = u" rss50k_mb=%1 time50k_ratio=%2"_s.arg(rss50k, 0, 'f', 1).arg(czas50k / porownanie, 0, 'f', 2);
    }
    // The map of 50,000 emitters as the reports write it (SVG); the window's drawing is timed by the
    // window benchmark.
    const DaneMapy mapa = budowa::Mapa_probna(50000);
    std::vector<double> mapy;
    for (int i = 0; i < 3; ++i) mapy.push_back(Czas([&] { Mapa_svg(mapa); }) * 1000);
    std::printf("mapa 50000 emitorow jako SVG: %.0f ms\n", Mediana(mapy));
    std::printf("ratios: engine=%.2f engine_par=%.2f raw=%.2f raw_par=%.2f per_emitter=%.2f rss_mb=%.1f "
                "abort_ms=%.0f%s map50k_svg_ms=%.0f\n",
                porownanie / silnik, porownanie / silnik_rownolegle, porownanie / odczyt,
                porownanie / odczyt_rownolegle, per_emitor / porownanie, rss, przerwanie, qPrintable(duza_para),
                Mediana(mapy));
    return wiersze == wiersze_ref || wiersze_ref < 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    int kod = 0;
    {
        QCoreApplication app(argc, argv);
        Przygotuj_silnik_wbudowany();
        Nazwy_plikow_w_utf8();
        OpcjeProgramu opcje(u"porownaj_projekty_bench"_s,
                            {{{u"powtorzenia"_s}, u"N"_s},
                             {{u"emitory"_s}, u"N"_s},
                             {{u"standard"_s}},
                             {{u"bez-50k"_s}},
                             {{u"pamiec"_s}},
                             {{u"krotko"_s}},
                             {{u"odczyt-pliku"_s}, u"PLIK"_s},
                             {{u"jeden-symbol"_s}, u"N"_s}},
                            0, 3);
        if (const QString blad = opcje.Czytaj(app.arguments().mid(1)); !blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", blad.toUtf8().constData());
            return 2;
        }
        const QStringList a = opcje.Pozycyjne();
        if (opcje.Jest(u"odczyt-pliku"_s)) { // a child of Odczyt_w_procesach
            kod = Odczyt_pliku_w_procesie(QStringList{opcje.Wartosc(u"odczyt-pliku"_s)} + a);
        } else if (opcje.Jest(u"pamiec"_s)) { // the child that measures the peak memory of one comparison
            Porownaj({a.value(0), a.value(1), a.value(2)}, true);
            std::printf("%.1f\n", Szczyt_pamieci_mb());
            std::fflush(stdout);
        } else {
            const int powtorzenia =
                opcje.Jest(u"powtorzenia"_s) ? std::max(1, opcje.Wartosc(u"powtorzenia"_s).toInt()) : 3;
            const int emitory = opcje.Jest(u"emitory"_s) ? opcje.Wartosc(u"emitory"_s).toInt() : 10000;
            try {
                if (opcje.Jest(u"jeden-symbol"_s)) {
                    // Many emitters under one symbol in both projects: the memory a list of
                    // emitters must not multiply.
                    QTemporaryDir dir;
                    budowa::ParametryGeneratora p;
                    p.emitory = opcje.Wartosc(u"jeden-symbol"_s).toInt();
                    p.substancje = 1;
                    p.okresy = 1;
                    p.frakcje = 1;
                    p.punkty = 10;
                    p.biblioteka = 5;
                    p.zmiany = 0;
                    std::fprintf(stderr, "Tworzenie pary %d emitorów o jednym symbolu...\n", p.emitory);
                    const budowa::PlikiPary d = budowa::Generuj_pare(dir.path(), p);
                    for (const QString& plik : {d.projekt1, d.projekt2}) {
                        budowa::Budowniczy b(plik, budowa::Budowniczy::Istniejacy{});
                        b.Wykonaj(u"UPDATE EMITORY SET SYMBOL = 'X'"_s);
                        b.Zatwierdz();
                    }
                    const Para para{d.projekt1, d.projekt2, d.biblioteka};
                    const double czas = Czas([&] { Porownaj(para, true); });
                    const double rss = Pamiec_porownania_mb(para);
                    std::printf("jeden symbol: emitory=%d time_s=%.1f rss_mb=%.1f\n", p.emitory, czas, rss);
                } else if (opcje.Jest(u"standard"_s)) {
                    QTemporaryDir dir;
                    budowa::ParametryGeneratora p;
                    p.emitory = emitory;
                    p.substancje = 10;
                    p.okresy = 12;
                    p.frakcje = 4;
                    p.punkty = 2000;
                    p.biblioteka = 300;
                    p.zmiany = 0.02;
                    std::fprintf(stderr, "Tworzenie pary wzorcowej (%d emitorów)...\n", emitory);
                    const budowa::PlikiPary pliki = budowa::Generuj_pare(dir.filePath(u"wzorcowa"_s), p);
                    std::optional<Para> duza;
                    if (!opcje.Jest(u"bez-50k"_s)) {
                        p.emitory = 50000;
                        std::fprintf(stderr, "Tworzenie pary 50000 emitorów...\n");
                        const budowa::PlikiPary d = budowa::Generuj_pare(dir.filePath(u"duza"_s), p);
                        duza = Para{d.projekt1, d.projekt2, d.biblioteka};
                    }
                    kod = Pomiar({pliki.projekt1, pliki.projekt2, pliki.biblioteka}, powtorzenia, duza);
                } else if (a.size() == 3) {
                    kod = opcje.Jest(u"krotko"_s) ? Pomiar_krotki({a[0], a[1], a[2]}, powtorzenia)
                                                  : Pomiar({a[0], a[1], a[2]}, powtorzenia);
                } else {
                    std::fprintf(stderr,
                                 "Użycie: porownaj_projekty_bench PROJEKT1 PROJEKT2 BIBLIOTEKA [--powtorzenia N]\n"
                                 "       porownaj_projekty_bench --standard [--emitory N] [--powtorzenia N]\n");
                    kod = 2;
                }
            } catch (const BladBazy& b) {
                std::fprintf(stderr, "Błąd: %s\n", b.Komunikat().toUtf8().constData());
                kod = 2;
            }
        }
    }
    return Zamknij_silnik(kod);
}
