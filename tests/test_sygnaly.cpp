// SIGINT, SIGTERM and SIGHUP: the command line stops with the rows found so far, the window stops
// its run or closes, and the engine stays usable afterwards.
#include "Czekaj_okno.h"
#include "Generator.h"
#include "Pomoc.h"
#include "Schemat.h"

#include "Okna.h"
#include "SygnalyOkna.h"
#include "baza/Migawka.h"
#include "narzedzia/Sygnaly.h"
#include "porownaj_projekty_u.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::OpcjeCli;
using zelvok::test::Przebieg;
using zelvok::test::Start_cli;
using zelvok::test::Uruchom_cli;
using zelvok::test::WynikCli;

namespace {

class Sygnaly : public Przebieg {
  protected:
    // A pair large enough for a run to be under way when the signal comes.
    void Duza_para() {
        ParametryGeneratora g;
        g.emitory = 600;
        g.substancje = 2;
        g.okresy = 2;
        g.frakcje = 1;
        g.punkty = 10;
        g.biblioteka = 20;
        g.zmiany = 0.5;
        const PlikiPary pary = Generuj_pare(Plik(QStringLiteral("para")), g);
        p1 = pary.projekt1;
        p2 = pary.projekt2;
        lib = pary.biblioteka;
    }
    QStringList Argumenty() const { return {u"--tak"_s, u"--biblioteka"_s, lib, p1, p2}; }
    // One emitter in each project, opened through `serwer` with a wait far longer than any test.
    void Projekty_przez_serwer(const test::MilczacySerwer& serwer) {
        for (const QString& plik : {p1, p2}) {
            Projekt p(plik);
            p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 10.0}});
        }
        PlikIni ini(Plik_ini_programu());
        ini.Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"),
                   QStringLiteral("127.0.0.1/%1").arg(serwer.Port()));
        ini.Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("CZAS_OCZEKIWANIA"), QStringLiteral("120"));
    }
};

// The status texts go through a small pipe that is read until the emitters are being compared and
// then left alone: the run cannot end before the signal, whatever the machine's speed.
mode_t Tryb(const QString& plik) {
    struct stat st {};
    return stat(QFile::encodeName(plik).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// `przed`: called with the process id just before the signal.
WynikCli Uruchom_cli_z_sygnalem(const QStringList& argumenty, const QString& fifo, int sygnal,
                                const std::function<void(qint64)>& przed = {}) {
    const QByteArray f = QFile::encodeName(fifo);
    unlink(f.constData());
    EXPECT_EQ(mkfifo(f.constData(), 0600), 0);
    const int we = open(f.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(we, 0);
    fcntl(we, F_SETPIPE_SZ, 4096);
    OpcjeCli opcje;
    opcje.plik_bledow = fifo;
    // Every status on its own line, one per emitter: the pipe fills while the emitters are compared.
    const std::unique_ptr<QProcess> proces = Start_cli(QStringList{u"--szczegoly"_s} + argumenty, opcje);
    QProcess& p = *proces;
    EXPECT_TRUE(p.waitForStarted(10000));
    QByteArray bledy;
    auto czytaj = [&](int ms) {
        pollfd pf{we, POLLIN, 0};
        if (poll(&pf, 1, ms) <= 0) return false;
        char bufor[4096];
        const ssize_t n = read(we, bufor, sizeof bufor);
        if (n > 0) bledy.append(bufor, n);
        return n > 0;
    };
    QElapsedTimer czas;
    czas.start();
    while (!bledy.contains("Odczyt emitora") && czas.elapsed() < 60000) czytaj(100);
    EXPECT_TRUE(bledy.contains("Odczyt emitora")) << bledy.toStdString();
    if (przed) przed(p.processId());
    kill(static_cast<pid_t>(p.processId()), sygnal);
    while (czas.elapsed() < 60000 && (czytaj(100) || p.state() == QProcess::Running)) p.waitForFinished(0);
    EXPECT_EQ(p.state(), QProcess::NotRunning);
    close(we);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), bledy};
}

TEST_F(Sygnaly, WierszPolecenZatrzymujeSieZWierszamiDotad) {
    Duza_para();
    const WynikCli pelny = Uruchom_cli(Argumenty());
    ASSERT_EQ(pelny.kod, 1) << pelny.bledy.toStdString();
    struct Przypadek {
        int sygnal;
        int kod;
        const char* nazwa;
    };
    for (const Przypadek& c :
         {Przypadek{SIGINT, 130, "SIGINT"}, Przypadek{SIGTERM, 143, "SIGTERM"}, Przypadek{SIGHUP, 129, "SIGHUP"}}) {
        const WynikCli w = Uruchom_cli_z_sygnalem(Argumenty(), Plik(QStringLiteral("bledy.fifo")), c.sygnal);
        EXPECT_EQ(w.kod, c.kod) << c.nazwa << "\n" << w.bledy.toStdString();
        EXPECT_TRUE(w.bledy.contains(QByteArray("przerwane sygna\xC5\x82"
                                                "em ") +
                                     c.nazwa))
            << w.bledy.toStdString();
        EXPECT_FALSE(w.bledy.contains("uszkodzone")) << w.bledy.toStdString();
        // The rows found so far: the start of the whole list, cut at a row's end.
        EXPECT_FALSE(w.wyjscie.isEmpty()) << c.nazwa;
        EXPECT_LT(w.wyjscie.size(), pelny.wyjscie.size()) << c.nazwa;
        EXPECT_TRUE(pelny.wyjscie.startsWith(w.wyjscie)) << c.nazwa;
        EXPECT_TRUE(w.wyjscie.endsWith("\r\n")) << c.nazwa;
    }
    // Later runs in the same lock folder work and give every row.
    const WynikCli znowu = Uruchom_cli(Argumenty());
    EXPECT_EQ(znowu.kod, 1) << znowu.bledy.toStdString();
    EXPECT_EQ(znowu.wyjscie, pelny.wyjscie);
}

// Whichever way the run ends, nothing of it stays: the output's temporary file (private while it
// is written) and the snapshots go with a crash that the guard ends with _exit too.
TEST_F(Sygnaly, NicNieZostajePoNaglymKoncu) {
    Duza_para();
    const QString wyniki = Plik(u"wyniki"_s);
    const mode_t dawna_maska = umask(022);
    struct Przypadek {
        int sygnal;
        int kod;
        bool zapisany;
    };
    for (const Przypadek& c : {Przypadek{SIGSEGV, 2, false}, Przypadek{SIGBUS, 2, false}, Przypadek{SIGABRT, 2, false},
                               Przypadek{SIGTERM, 143, true}}) {
        SCOPED_TRACE(c.sygnal);
        QDir(wyniki).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(wyniki));
        QString migawki;
        const auto w_trakcie = [&](qint64 pid) {
            const QStringList pliki = QDir(wyniki).entryList(QDir::Files | QDir::Hidden);
            ASSERT_EQ(pliki.size(), 1);
            EXPECT_TRUE(pliki[0].startsWith(u".wynik.tsv."_s)) << pliki[0].toStdString();
            EXPECT_EQ(Tryb(wyniki + u"/"_s + pliki[0]), 0600u);
            migawki = QFileInfo(Folder_migawek()).path() + u"/p"_s + QString::number(pid);
            EXPECT_FALSE(QDir(migawki).isEmpty()) << migawki.toStdString();
        };
        const WynikCli w = Uruchom_cli_z_sygnalem(Argumenty() + QStringList{u"-o"_s, wyniki + u"/wynik.tsv"_s},
                                                  Plik(QStringLiteral("bledy.fifo")), c.sygnal, w_trakcie);
        EXPECT_EQ(w.kod, c.kod) << w.bledy.toStdString();
        const QStringList zostalo = QDir(wyniki).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_EQ(zostalo, c.zapisany ? QStringList{u"wynik.tsv"_s} : QStringList())
            << zostalo.join(u' ').toStdString();
        if (c.zapisany) {
            EXPECT_EQ(Tryb(wyniki + u"/wynik.tsv"_s), 0644u);
        }
        EXPECT_FALSE(migawki.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(migawki)) << migawki.toStdString();
    }
    umask(dawna_maska);
}

// A signal while the attaches wait for a silent server ends the command line through its own end
// (the message with the rows written), not through the two-second deadline of the guard: the
// attaches still waiting are not waited for.
TEST_F(Sygnaly, WierszPolecenKonczySieZarazPrzyMilczacymSerwerze) {
    test::MilczacySerwer serwer;
    ASSERT_NE(serwer.Port(), 0);
    Projekty_przez_serwer(serwer);
    const std::unique_ptr<QProcess> proces = Start_cli(Argumenty());
    ASSERT_TRUE(proces->waitForStarted(10000));
    // The statuses come only after the attaches: the process is waiting for the server by then.
    proces->waitForReadyRead(1500);
    kill(static_cast<pid_t>(proces->processId()), SIGTERM);
    const WynikCli w = test::Czekaj_na_cli(*proces, 60000);
    EXPECT_EQ(w.kod, 143) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains("wypisano r\xC3\xB3\xC5\xBCnice znalezione do tej chwili")) << w.bledy.toStdString();
    EXPECT_FALSE(w.bledy.contains("nie zako\xC5\x84\x63zy\xC5\x82")) << w.bledy.toStdString();
}

// The window, with the program's own handlers in this test process.
class SygnalyWOknie : public Sygnaly {
  protected:
    void SetUp() override {
        Sygnaly::SetUp();
        Zapisz_plik_biblioteki(lib);
        Przejmij_sygnaly();
        Odbierz_sygnal();
        Zapomnij_sygnal();
        gui::Ustaw_podglad_komunikatow([this](const QString& t, const QString& s, int f) {
            komunikaty_.push_back(t + QStringLiteral(": ") + s);
            if (f == MB_YESNO_PYTANIE && sygnal_przy_pytaniu_ != 0) {
                raise(std::exchange(sygnal_przy_pytaniu_, 0));
                QCoreApplication::processEvents();
            }
            return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
        });
    }
    void TearDown() override {
        gui::Ustaw_podglad_komunikatow({});
        struct sigaction domyslna {};
        domyslna.sa_handler = SIG_DFL;
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &domyslna, nullptr);
        Zapomnij_sygnal();
        Sygnaly::TearDown();
    }
    // Raises the signal while the run asks whether to compare emitters of differing counts, and
    // lets the window take it before the answer goes back: the run is then in the middle of its work.
    void Sygnal_w_trakcie(gui::TfrmPorownaj&, int sygnal) { sygnal_przy_pytaniu_ = sygnal; }
    int Wiersze_pelne() {
        gui::TfrmPorownaj okno({p1, p2});
        test::Testuj(okno);
        return okno.ListView->Liczba_wierszy();
    }
    // Messages other than the question about differing emitter counts.
    QString Bledy() const {
        QString t;
        for (const QString& k : komunikaty_)
            if (!k.startsWith(QStringLiteral("Potwierdzenie"))) t += k + QLatin1Char('\n');
        return t;
    }
    std::vector<QString> komunikaty_;
    int sygnal_przy_pytaniu_ = 0;
};

TEST_F(SygnalyWOknie, SigintDzialaJakPrzerwij) {
    Duza_para();
    const int pelne = Wiersze_pelne();
    ASSERT_GT(pelne, 0);
    gui::TfrmPorownaj okno({p1, p2});
    gui::SygnalyOkna sygnaly;
    sygnaly.Ustaw_okno(&okno);
    okno.show();
    Sygnal_w_trakcie(okno, SIGINT);
    test::Testuj(okno);
    EXPECT_FALSE(okno.W_trakcie());
    EXPECT_TRUE(okno.isVisible());
    EXPECT_EQ(sygnaly.Kod_wyjscia(), 0);
    const int przerwane = okno.ListView->Liczba_wierszy();
    EXPECT_LT(przerwane, pelne);
    EXPECT_TRUE(Bledy().isEmpty()) << Bledy().toStdString();
    // The same window compares again, in full.
    test::Testuj(okno);
    EXPECT_EQ(okno.ListView->Liczba_wierszy(), pelne);
    EXPECT_TRUE(Bledy().isEmpty()) << Bledy().toStdString();
}

TEST_F(SygnalyWOknie, SigtermISighupZamykajaOknoPoZatrzymaniuPrzebiegu) {
    Duza_para();
    const int pelne = Wiersze_pelne();
    for (const int sygnal : {SIGTERM, SIGHUP}) {
        gui::TfrmPorownaj okno({p1, p2});
        gui::SygnalyOkna sygnaly;
        sygnaly.Ustaw_okno(&okno);
        okno.show();
        Sygnal_w_trakcie(okno, sygnal);
        test::Testuj(okno);
        EXPECT_FALSE(okno.W_trakcie());
        EXPECT_FALSE(okno.isVisible()) << sygnal;
        EXPECT_EQ(sygnaly.Kod_wyjscia(), 128 + sygnal);
        EXPECT_LT(okno.ListView->Liczba_wierszy(), pelne);
        EXPECT_TRUE(Bledy().isEmpty()) << Bledy().toStdString();
    }
    // The engine is not left shut down: a new window compares in full.
    EXPECT_EQ(Wiersze_pelne(), pelne);
}

// A real message box open before any window (the start-up messages), and the next one shown after
// the signal: both closed, for SIGTERM and SIGHUP alike.
TEST_F(SygnalyWOknie, SygnalZamykaKomunikatyPrzedOknem) {
    gui::Ustaw_podglad_komunikatow({});
    for (const int sygnal : {SIGTERM, SIGHUP}) {
        gui::SygnalyOkna sygnaly;
        QTimer::singleShot(200, [sygnal] { raise(sygnal); });
        // Without the fix the box would wait for a click: closed here, and the test fails on time.
        QTimer::singleShot(8000, [] {
            while (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        QElapsedTimer czas;
        czas.start();
        gui::Pokaz_komunikat(u"Informacja"_s, u"Pierwszy komunikat"_s, MB_OK);
        EXPECT_EQ(sygnaly.Kod_wyjscia(), 128 + sygnal);
        EXPECT_EQ(gui::Pokaz_komunikat(u"Potwierdzenie"_s, u"Następne pytanie?"_s, MB_YESNO_PYTANIE) == ID_TAK, false);
        EXPECT_LT(czas.elapsed(), 5000);
    }
}

TEST_F(SygnalyWOknie, SigtermBezPrzebieguZamykaOkno) {
    gui::TfrmPorownaj okno({p1, p2});
    gui::SygnalyOkna sygnaly;
    sygnaly.Ustaw_okno(&okno);
    okno.show();
    QTimer::singleShot(0, [] { raise(SIGTERM); });
    QElapsedTimer czas;
    czas.start();
    while (okno.isVisible() && czas.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(sygnaly.Kod_wyjscia(), 143);
}

// A silent server keeps the attaches waiting: "Przerwij" and SIGTERM end the wait at once, far below
// the limit, and the window is usable again (or closed).
TEST_F(SygnalyWOknie, PrzerwijIZamkniecieWCzasieCzekaniaNaSerwer) {
    test::MilczacySerwer serwer;
    ASSERT_NE(serwer.Port(), 0);
    Projekty_przez_serwer(serwer);
    {
        gui::TfrmPorownaj okno({p1, p2});
        okno.show();
        // Pressed as soon as the run lets events through.
        QTimer::singleShot(0, &okno, [&okno] { okno.PrzerwijBtn->click(); });
        QElapsedTimer czas;
        czas.start();
        test::Testuj(okno);
        EXPECT_LT(czas.elapsed(), 60000) << "the run waited for the server's limit";
        EXPECT_FALSE(okno.W_trakcie());
        EXPECT_EQ(okno.Ostatni_raport().stan, StanKonca::Przerwany);
        EXPECT_TRUE(okno.TestujBtn->isEnabled());
        EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
        EXPECT_TRUE(Bledy().isEmpty()) << Bledy().toStdString();
    }
    {
        gui::TfrmPorownaj okno({p1, p2});
        gui::SygnalyOkna sygnaly;
        sygnaly.Ustaw_okno(&okno);
        okno.show();
        QTimer::singleShot(0, [] { raise(SIGTERM); });
        QElapsedTimer czas;
        czas.start();
        test::Testuj(okno);
        EXPECT_LT(czas.elapsed(), 60000) << "the run waited for the server's limit";
        EXPECT_FALSE(okno.W_trakcie());
        EXPECT_FALSE(okno.isVisible());
        EXPECT_EQ(sygnaly.Kod_wyjscia(), 143);
        EXPECT_EQ(okno.Ostatni_raport().stan, StanKonca::Przerwany);
        EXPECT_TRUE(Bledy().isEmpty()) << Bledy().toStdString();
    }
}

} // namespace
