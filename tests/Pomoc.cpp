/*
 * Implements the shared test helpers: settings folders and the decimal comma for every test, the
 * test library and the two projects, the recording report, the per-test comparison object, the
 * command line run as a child process, and a loopback server that never answers. Przebieg::SetUp
 * calls Srodowisko::SetUp first, so every comparison test has its own folder and a started program
 * before its library file is written.
 */
#include "Pomoc.h"

#include "baza/Silnik.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "raport/ModelRaportu.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include "Schemat.h"

#include <QDir>
#include <QProcess>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zelvok::test {

void Przygotuj_program(const QString& folder) {
    // Both settings folders are set in the environment, each inside the test's folder, before
    // Start_programu runs.
    qputenv("ZELVOK_FOLDER_UZYTKOWNIKA", QFile::encodeName(folder + QStringLiteral("/uzytkownik")));
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(folder + QStringLiteral("/wspolny")));
    Ustaw_separator_dziesietny(QLatin1Char(','));
    Start_programu(QStringLiteral("porownaj_projekty"));
    // The suite runs a second time with the projects opened through a Firebird server.
    const QString serwer = qEnvironmentVariable("ZELVOK_TEST_SERWER");
    // Without ZELVOK_TEST_SERWER the program's ini file is left as it is.
    if (!serwer.isEmpty())
        PlikIni(Plik_ini_programu()).Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"), serwer);
}

void Biblioteka_testowa(const QString& plik) {
    budowa::Biblioteka b(plik);
    b.Substancja(QStringLiteral("dwutlenek siarki"), 10);
    b.Substancja(QStringLiteral("pył ogółem"), 801);
    b.Substancja(QStringLiteral("benzen"), 30);
    b.Zatwierdz();
}

void Projekty_z_roznicami(const QString& p1, const QString& p2, int ile_w_2) {
    // Project 1 is built on the first pass and project 2 on the second: E1 has WYSOKOSC 10.0 and
    // XE 2.0 in the first, 12.5 and 3.0 in the second; with ile_w_2 of 1, E2 is only in project 1.
    for (const bool drugi : {false, true}) {
        budowa::Projekt p(drugi ? p2 : p1);
        p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, drugi ? 12.5 : 10.0}, {u"XE"_s, drugi ? 3.0 : 2.0}});
        if (!drugi || ile_w_2 == 2) p.Emitor(u"E2"_s);
    }
}

void Srodowisko::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    Przygotuj_program(dir_.path());
}

void RaportTestowy::Status(const QString& t, RodzajStatusu rodzaj) {
    statusy.push_back(t);
    // Any kind other than Etap and Emitor is recorded as uwaga.
    zdarzenia.push_back(rodzaj == RodzajStatusu::Etap     ? u"etap"_s
                        : rodzaj == RodzajStatusu::Emitor ? u"emitor"_s
                                                          : u"uwaga"_s);
}

void RaportTestowy::Poczatek_sekcji(Sekcja s) { zdarzenia.push_back(QStringLiteral("sekcja ") + Klucz_sekcji(s)); }

int RaportTestowy::Komunikat(const QString& t, const QString& s, int flagi) {
    komunikaty.push_back({t, s});
    // Only a yes-no question takes its answer from odpowiedz_tak; a message with any other flags
    // gets ID_OK.
    if (flagi == MB_YESNO_PYTANIE) return odpowiedz_tak ? ID_TAK : ID_NIE;
    return ID_OK;
}

// Each row becomes "opis | projekt1 | projekt2" and a line end; an empty list gives an empty
// string.
QString Opisy(const TListaRoznic& w) {
    QString t;
    for (const auto& r : w)
        t += r.opis + QStringLiteral(" | ") + r.projekt1 + QStringLiteral(" | ") + r.projekt2 + u'\n';
    return t;
}

void Przebieg::SetUp() {
    Srodowisko::SetUp();
    lib = Plik(u"SUBST.FB"_s);
    p1 = Plik(u"projekt1.zelvok"_s);
    p2 = Plik(u"projekt2.zelvok"_s);
    Biblioteka_testowa(lib);
    // Only the library is built here and named in the settings; the projects are left to each
    // test.
    ustawienia.plik_biblioteki = lib;
    ustawienia.parametry = Parametry_polaczenia();
}

Porownanie& Przebieg::Porownanie_testu() {
    // Made on first use, so changes a test makes to ustawienia before its first run still take
    // effect.
    if (!porownanie_) porownanie_ = std::make_unique<Porownanie>(ustawienia);
    return *porownanie_;
}

StanKonca Przebieg::Uruchom(RaportTestowy& r, const QString& a, const QString& b) {
    // An empty path stands for the test's own p1 or p2.
    return Porownanie_testu().Testuj(a.isEmpty() ? p1 : a, b.isEmpty() ? p2 : b, r);
}

QString Sciezka_cli() { return QStringLiteral(SCIEZKA_CLI); }

std::unique_ptr<QProcess> Start_cli(const QStringList& argumenty, const OpcjeCli& opcje) {
    auto p = std::make_unique<QProcess>();
    // Without przez the command line is the program itself; with przez {A, B} the program is A,
    // given B, the command line's path, then the arguments.
    if (opcje.przez.isEmpty()) {
        p->setProgram(Sciezka_cli());
        p->setArguments(argumenty);
    } else {
        p->setProgram(opcje.przez.front());
        p->setArguments(opcje.przez.mid(1) + QStringList{Sciezka_cli()} + argumenty);
    }
    if (opcje.srodowisko) p->setProcessEnvironment(*opcje.srodowisko);
    if (!opcje.folder.isEmpty()) p->setWorkingDirectory(opcje.folder);
    if (!opcje.plik_wyjscia.isEmpty()) p->setStandardOutputFile(opcje.plik_wyjscia);
    if (!opcje.plik_bledow.isEmpty()) p->setStandardErrorFile(opcje.plik_bledow);
    // Standard input is the null device, so the program reads an empty input at once instead of
    // waiting.
    p->setStandardInputFile(QProcess::nullDevice());
    p->start();
    return p;
}

WynikCli Czekaj_na_cli(QProcess& p, int czas_ms) {
    EXPECT_TRUE(p.waitForFinished(czas_ms)) << "the command line did not end";
    // The exit code is kept only when the process has ended normally; a crash, or a run still
    // going after the wait, gives -1, while what it wrote so far is still read.
    return {p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput(), p.readAllStandardError()};
}

WynikCli Uruchom_cli(const QStringList& argumenty, const OpcjeCli& opcje) {
    const std::unique_ptr<QProcess> p = Start_cli(argumenty, opcje);
    return Czekaj_na_cli(*p, opcje.czas_ms);
}

} // namespace zelvok::test

namespace zelvok::test {

MilczacySerwer::MilczacySerwer() {
    // The address is zeroed, so the bind asks for port 0 and the system picks a free port, which
    // getsockname then reads back.
    gniazdo_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dl = sizeof a;
    // On any failure the constructor returns with port_ left 0 and no thread started.
    if (bind(gniazdo_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(gniazdo_, 8) != 0 ||
        getsockname(gniazdo_, reinterpret_cast<sockaddr*>(&a), &dl) != 0)
        return;
    port_ = ntohs(a.sin_port);
    watek_ = std::thread([this] {
        while (!koniec_) {
            const int k = accept(gniazdo_, nullptr, nullptr);
            // Accepted connections are kept open and never read, so a client waits for an answer
            // that never comes.
            if (k >= 0) polaczenia_.push_back(k);
        }
    });
}

MilczacySerwer::~MilczacySerwer() {
    // Shutting the listening socket down makes the blocked accept return, so the thread sees
    // koniec_ and ends; it is joined before the kept connections are closed.
    koniec_ = true;
    shutdown(gniazdo_, SHUT_RDWR);
    if (watek_.joinable()) watek_.join();
    for (int k : polaczenia_) close(k);
    close(gniazdo_);
}

} // namespace zelvok::test
