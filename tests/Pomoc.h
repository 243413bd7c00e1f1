// Shared test helpers: a temporary folder per test, settings folders inside it, a recording report,
// the test library and projects, the command line run as a separate process.
#pragma once

#include "przebieg/porownanie.h"
#include "raport/Wiersze.h"

#include "Drukuj.h"
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

class QProcess;

namespace zelvok::test {

// The program's settings folders inside `folder` (what every test gets), the decimal comma, the
// program's start-up; with ZELVOK_TEST_SERWER set, projects are opened through that server.
void Przygotuj_program(const QString& folder);

// A substance library: dwutlenek siarki (1), pył ogółem (2), benzen (3).
void Biblioteka_testowa(const QString& plik);

// Two projects: E1 differs in its height and its X coordinate; E2, equal, is in project 1 and, when
// ile_w_2 is 2, in project 2.
void Projekty_z_roznicami(const QString& p1, const QString& p2, int ile_w_2 = 2);

// Every test gets its own folder; the settings folders of the program point inside it.
class Srodowisko : public ::testing::Test {
  protected:
    void SetUp() override;
    QString Plik(const QString& nazwa) const { return dir_.path() + QLatin1Char('/') + nazwa; }
    QString Folder() const { return dir_.path(); }
    QTemporaryDir dir_;
};

// Records what a run reports; answers questions from a script.
class RaportTestowy : public IRaport {
  public:
    std::vector<QString> statusy;
    QString podsumowanie;
    std::vector<QString> podsumowania; // every summary text, in order
    TListaRoznic wiersze;
    std::vector<std::pair<QString, QString>> komunikaty; // caption, text
    std::vector<int> postep;
    std::vector<std::pair<QString, QString>> historia;
    // The typed events and the status texts' kinds, in order: "sekcja okresy", "biblioteka PLIK",
    // "substancje N", "emitory N1 N2", "etap", "emitor", "uwaga".
    std::vector<QString> zdarzenia;
    bool odpowiedz_tak = false;
    std::function<bool(QString&)> wybor_biblioteki;         // the library file dialog
    std::function<bool(const RaportTestowy&)> przerwij_gdy; // the abort flag, asked at check points

    void Status(const QString& t, RodzajStatusu rodzaj) override;
    void Poczatek_sekcji(Sekcja s) override;
    void Biblioteka_polaczona(const QString& plik) override {
        zdarzenia.push_back(QStringLiteral("biblioteka ") + plik);
    }
    void Substancje_wczytane(int ile) override {
        zdarzenia.push_back(QStringLiteral("substancje ") + QString::number(ile));
    }
    void Liczba_emitorow(int a, int b) override {
        zdarzenia.push_back(QStringLiteral("emitory ") + QString::number(a) + u' ' + QString::number(b));
    }
    void Podsumowanie(const QString& t) override {
        podsumowanie = t;
        podsumowania.push_back(t);
    }
    void Wiersz(const QString& o, const QString& a, const QString& b) override { wiersze.push_back({o, a, b}); }
    void Postep(int p) override { postep.push_back(p); }
    int Komunikat(const QString& t, const QString& s, int flagi) override;
    bool Wybierz_plik_biblioteki(QString& s) override { return wybor_biblioteki ? wybor_biblioteki(s) : false; }
    void Dodaj_do_historii(const QString& a, const QString& b) override { historia.push_back({a, b}); }
    bool Przerwac() const override { return przerwij_gdy && przerwij_gdy(*this); }
};

QString Opisy(const TListaRoznic& w); // rows as text, one per line, for readable failures

// A server on 127.0.0.1 that accepts connections and never answers (Port() is 0 when it could not
// listen). Closing it ends every connection it accepted.
class MilczacySerwer {
  public:
    MilczacySerwer();
    ~MilczacySerwer();
    MilczacySerwer(const MilczacySerwer&) = delete;
    MilczacySerwer& operator=(const MilczacySerwer&) = delete;
    int Port() const { return port_; }

  private:
    int gniazdo_ = -1;
    int port_ = 0;
    std::atomic<bool> koniec_{false};
    std::vector<int> polaczenia_;
    std::thread watek_;
};

// A library and two project files in the test's folder; the projects are built by each test.
class Przebieg : public Srodowisko {
  protected:
    void SetUp() override;
    // A run of the test's comparison object on p1 and p2 (or on the given files).
    StanKonca Uruchom(RaportTestowy& r, const QString& a = QString(), const QString& b = QString());
    // The comparison object, built from `ustawienia` on first use and kept for later runs.
    Porownanie& Porownanie_testu();
    // The next use builds a new object from `ustawienia` as they are then.
    void Nowe_porownanie() { porownanie_.reset(); }
    void Projekty_z_roznicami(int ile_w_2 = 2) { test::Projekty_z_roznicami(p1, p2, ile_w_2); }
    QString lib, p1, p2;
    UstawieniaPorownania ustawienia; // the library lib, the connection parameters of the settings

  private:
    std::unique_ptr<Porownanie> porownanie_;
};

// porownaj_projekty_cli run as a separate process, standard input empty.
struct WynikCli {
    int kod = -1; // the exit code; -1 when the program crashed or did not end in time
    QByteArray wyjscie, bledy;
};
struct OpcjeCli {
    std::optional<QProcessEnvironment> srodowisko; // this process's environment when not given
    QString folder;                                // the working folder
    QString plik_wyjscia;                          // standard output written to this file
    QString plik_bledow;                           // standard error written to this file
    QStringList przez;   // a program with its arguments that runs the command line (setpriv, sh -c)
    int czas_ms = 60000; // the longest wait
};
QString Sciezka_cli();
// Starts the program; the caller waits for it with Czekaj_na_cli.
std::unique_ptr<QProcess> Start_cli(const QStringList& argumenty, const OpcjeCli& opcje = {});
// Waits for the end (a test failure when it does not end in time) and collects what it wrote.
WynikCli Czekaj_na_cli(QProcess& p, int czas_ms = 60000);
WynikCli Uruchom_cli(const QStringList& argumenty, const OpcjeCli& opcje = {});

} // namespace zelvok::test
