// The comparison process and its client: the line protocol both ways, and the client against
// stand-ins that hang, crash, talk nonsense or ignore a stop, and against the real process on a
// project whose statement never finishes.
#include "Pomoc.h"
#include "Schemat.h"
#include "baza/Straz.h"
#include "narzedzia/Komunikat.h"
#include "proces/KlientProcesu.h"
#include "proces/Protokol.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>

using namespace Qt::StringLiterals;
using namespace zelvok;
using namespace zelvok::proces;

namespace {

TEST(Protokol, PolaWracajaBezZmian) {
    const QStringList przypadki[] = {
        {},
        {QString()},
        {u"a\tb"_s, u"c\nd"_s, u"e\rf"_s},
        {u"\\"_s, u"\\t"_s, u"\\\\n"_s},
        {u"Współrzędna X\r"_s, u"12,5"_s, QString()},
        {u"ąęółżźćń ĄĘÓŁŻŹĆŃ €"_s},
    };
    for (const QStringList& pola : przypadki) {
        QByteArray linia = Zakoduj(u"wiersz_emitora"_s, pola);
        ASSERT_TRUE(linia.endsWith('\n'));
        linia.chop(1);
        EXPECT_FALSE(linia.contains('\n'));
        EXPECT_FALSE(linia.contains('\r'));
        // Decoded as a message of its own kind only when the count fits; the fields in any case.
        QString blad;
        const auto w = Odczytaj(linia, Nadawca::Proces, &blad);
        if (pola.size() == 4) {
            ASSERT_TRUE(w) << blad.toStdString();
            EXPECT_EQ(w->pola, pola);
        } else {
            EXPECT_FALSE(w);
            EXPECT_TRUE(blad.contains(u"pól"_s)) << blad.toStdString();
        }
    }
    const auto w = Odczytaj(Zakoduj(u"wiersz"_s, {u"a\tb"_s, u"c\nd"_s, u"\\"_s}).chopped(1), Nadawca::Proces, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->pola, (QStringList{u"a\tb"_s, u"c\nd"_s, u"\\"_s}));
}

TEST(Protokol, KazdaWiadomoscZeSwojejStrony) {
    struct Przypadek {
        const char* rodzaj;
        int pol;
        Nadawca nadawca;
    };
    const Przypadek wiadomosci[] = {
        {"zelvok-protokol", 1, Nadawca::Proces},
        {"status", 1, Nadawca::Proces},
        {"podsumowanie", 1, Nadawca::Proces},
        {"sekcja", 1, Nadawca::Proces},
        {"wiersz", 3, Nadawca::Proces},
        {"wiersz_emitora", 4, Nadawca::Proces},
        {"postep", 1, Nadawca::Proces},
        {"komunikat", 3, Nadawca::Proces},
        {"wybierz_biblioteke", 1, Nadawca::Proces},
        {"historia", 2, Nadawca::Proces},
        {"zyje", 2, Nadawca::Proces},
        {"awaria", 1, Nadawca::Proces},
        {"naglowek", 11, Nadawca::Proces},
        {"koniec", 8, Nadawca::Proces},
        {"stop", 0, Nadawca::Okno},
        {"przycisk", 1, Nadawca::Okno},
        {"plik", 1, Nadawca::Okno},
        {"brak_pliku", 0, Nadawca::Okno},
    };
    for (const Przypadek& p : wiadomosci) {
        SCOPED_TRACE(p.rodzaj);
        const QStringList pola(p.pol, u"x"_s);
        const QByteArray linia = Zakoduj(QString::fromLatin1(p.rodzaj), pola).chopped(1);
        QString blad;
        EXPECT_TRUE(Odczytaj(linia, p.nadawca, &blad)) << blad.toStdString();
        const Nadawca inny = p.nadawca == Nadawca::Proces ? Nadawca::Okno : Nadawca::Proces;
        EXPECT_FALSE(Odczytaj(linia, inny, &blad));
        EXPECT_TRUE(blad.contains(u"niewłaściwą stronę"_s)) << blad.toStdString();
    }
}

TEST(Protokol, ZleWierszeOdrzucone) {
    const std::pair<QByteArray, const char*> zle[] = {
        {"", "nieznana"},
        {"nieznana\tx", "nieznana"},
        {"status", "pól"},
        {"status\ta\tb", "pól"},
        {"status\tkoniec\\", "pole nr 2"},
        {"status\tzły \\x znak", "pole nr 2"},
        {"status\t\xff\xfe", "pole nr 2"},
        {"status\ta\rb", "pole nr 2"},
    };
    for (const auto& [linia, powod] : zle) {
        SCOPED_TRACE(linia.toStdString());
        QString blad;
        EXPECT_FALSE(Odczytaj(linia, Nadawca::Proces, &blad));
        EXPECT_TRUE(blad.contains(QString::fromUtf8(powod))) << blad.toStdString();
    }
}

// The client against a stand-in written in the shell: what it prints is what the process says.
class Klient : public ::testing::Test {
  protected:
    struct Zapis {
        std::vector<WierszRaportu> wiersze;
        std::vector<QString> pytania, statusy;
        std::optional<WynikProcesu> wynik;
    };
    // Runs `skrypt` as the process and waits for the end (at most 30 s).
    Zapis Uruchom(const QString& skrypt, int bez_postepu_ms = 30000, std::function<void(KlientProcesu&)> w_trakcie = {},
                  int po_ms = 0) {
        Zapis z;
        ObslugaProcesu o;
        o.wiersze = [&z](std::vector<WierszRaportu>&& w) { z.wiersze.insert(z.wiersze.end(), w.begin(), w.end()); };
        o.status = [&z](const QString& s) { z.statusy.push_back(s); };
        o.komunikat = [&z](const QString& t, const QString& s, int f) {
            z.pytania.push_back(t + u": "_s + s);
            return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
        };
        o.koniec = [&z](const WynikProcesu& w) { z.wynik = w; };
        KlientProcesu k(o);
        ZadanieProcesu zad;
        zad.program = u"/bin/bash"_s;
        zad.argumenty = {u"-c"_s, skrypt};
        zad.projekt1 = u"/dane/p1.zelvok"_s;
        zad.projekt2 = u"/dane/p2.zelvok"_s;
        zad.biblioteka = u"/dane/SUBST.FB"_s;
        zad.czas_bez_postepu_ms = bez_postepu_ms;
        QElapsedTimer czas;
        czas.start();
        k.Uruchom(zad);
        bool zrobione = !w_trakcie;
        while (!z.wynik && czas.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            if (!zrobione && czas.elapsed() >= po_ms) {
                zrobione = true;
                w_trakcie(k);
                czas_po_akcji = QElapsedTimer();
                czas_po_akcji.start();
            }
        }
        czas_ms = czas.elapsed();
        EXPECT_FALSE(k.Dziala());
        return z;
    }
    qint64 czas_ms = 0;
    QElapsedTimer czas_po_akcji;
};

const QString kPowitanie = u"printf 'zelvok-protokol\\t2\\n'; "_s;

TEST_F(Klient, PelnyPrzebiegZPytaniem) {
    const Zapis z = Uruchom(kPowitanie + uR"(
        printf 'sekcja\temitory\nstatus\tTestowanie emitorów...\nwiersz\tLiczba emitorów \t2\t1\n'
        printf 'komunikat\t36\tPotwierdzenie\tPorównać?\n'
        read -r odp
        printf 'wiersz_emitora\tE1\tE1 odpowiedź %s\ta\\tb\tc\\rd\n' "${odp#*	}"
        printf 'koniec\tukonczony\temitory\tpodsumowanie\t\t/l.fb\t3\t\t\n')"_s);
    ASSERT_TRUE(z.wynik);
    EXPECT_EQ(z.wynik->stan, StanKonca::Ukonczony);
    EXPECT_EQ(z.wynik->substancje, 3);
    EXPECT_EQ(z.wynik->komunikat, QString());
    EXPECT_EQ(z.pytania, std::vector<QString>{u"Potwierdzenie: Porównać?"_s});
    ASSERT_EQ(z.wiersze.size(), 2u);
    EXPECT_EQ(z.wiersze[0], (WierszRaportu{Sekcja::Emitory, QString(), u"Liczba emitorów "_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(z.wiersze[1], (WierszRaportu{Sekcja::Emitory, u"E1"_s, u"E1 odpowiedź 6"_s, u"a\tb"_s, u"c\rd"_s}));
}

// Every way the process can fail: the action ends with the rows so far and a Polish message that
// names the file being read where the process said which one it was.
TEST_F(Klient, AwarieProcesu) {
    struct Przypadek {
        const char* nazwa;
        QString skrypt;
        QString komunikat; // the message starts with it
        int wierszy;
    };
    const QString wiersz = u"printf 'sekcja\\tokresy\\nwiersz\\ta\\tb\\tc\\n'; "_s;
    const Przypadek przypadki[] = {
        {"zabity w trakcie", kPowitanie + wiersz + u"printf 'zyje\\t5\\tprojekt2\\n'; sleep 0.2; kill -9 $$"_s,
         u"Proces porównania zakończył się nieoczekiwanie podczas odczytu pliku projektu nr 2: /dane/p2.zelvok. "
         u"Plik może być uszkodzony."_s,
         1},
        {"awaria zgłoszona", kPowitanie + wiersz + u"printf 'awaria\\tbiblioteka\\n'; exit 2"_s,
         u"Proces porównania zakończył się po błędzie krytycznym podczas odczytu biblioteki substancji i róż "
         u"wiatrów: /dane/SUBST.FB."_s,
         1},
        {"koniec bez wyniku", kPowitanie + wiersz + u"exit 0"_s,
         u"Proces porównania zakończył się z kodem 0. Projekty lub biblioteka mogą być uszkodzone."_s, 1},
        {"bez powitania", u"printf 'status\\tx\\n'; sleep 5"_s, u"Błąd protokołu procesu porównania: brak powitania."_s,
         0},
        {"inna wersja", u"printf 'zelvok-protokol\\t1\\n'; sleep 5"_s,
         u"Błąd protokołu procesu porównania: nieobsługiwana wersja 1 (obsługiwana: 2)."_s, 0},
        {"nieznana wiadomość", kPowitanie + wiersz + u"printf 'cos\\tinnego\\n'; sleep 5"_s,
         u"Błąd protokołu procesu porównania: nieznana wiadomość \"cos\"."_s, 1},
        {"zły postęp", kPowitanie + u"printf 'postep\\t101\\n'; sleep 5"_s,
         u"Błąd protokołu procesu porównania: niepoprawny postęp."_s, 0},
        {"zawieszony w odczycie",
         kPowitanie + wiersz +
             u"printf 'zyje\\t7\\tprojekt1\\n'; sleep 0.1; "
             u"while true; do printf 'zyje\\t7\\tprojekt1\\n'; sleep 0.1; done"_s,
         u"Odczyt pliku projektu nr 1: /dane/p1.zelvok nie postępuje od 1 s; porównanie przerwano."_s, 1},
        {"milczący", kPowitanie + u"sleep 30"_s, u"Odczyt danych nie postępuje od 1 s"_s, 0},
        {"zawieszone dwa pliki",
         kPowitanie + u"while true; do printf 'zyje\\t7\\tprojekt2,biblioteka\\n'; sleep 0.1; done"_s,
         u"Odczyt pliku projektu nr 2: /dane/p2.zelvok lub biblioteki substancji i róż wiatrów: /dane/SUBST.FB nie "
         u"postępuje od 1 s"_s,
         0},
        {"zły sygnał życia", kPowitanie + u"printf 'zyje\\t7\\tinny\\n'; sleep 5"_s,
         u"Błąd protokołu procesu porównania: niepoprawny sygnał życia."_s, 0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const Zapis z = Uruchom(p.skrypt, 1000);
        ASSERT_TRUE(z.wynik);
        EXPECT_EQ(z.wynik->stan, StanKonca::Blad);
        EXPECT_TRUE(z.wynik->komunikat.startsWith(p.komunikat)) << z.wynik->komunikat.toStdString();
        EXPECT_TRUE(z.wynik->komunikat.endsWith(u"Różnice znalezione do tej chwili pozostają na liście."_s));
        EXPECT_EQ(z.wiersze.size(), std::size_t(p.wierszy));
        EXPECT_LT(czas_ms, 10000);
    }
}

TEST_F(Klient, ProgramKtoregoNieMa) {
    Zapis z;
    ObslugaProcesu o;
    o.koniec = [&z](const WynikProcesu& w) { z.wynik = w; };
    KlientProcesu k(o);
    ZadanieProcesu zad;
    zad.program = u"/nie/ma/takiego/programu"_s;
    k.Uruchom(zad);
    QElapsedTimer czas;
    czas.start();
    while (!z.wynik && czas.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(z.wynik);
    EXPECT_EQ(z.wynik->stan, StanKonca::Blad);
    EXPECT_TRUE(z.wynik->komunikat.startsWith(u"Nie można uruchomić procesu porównania:\r/nie/ma/takiego/programu"_s))
        << z.wynik->komunikat.toStdString();
}

// A process that does not stop when asked is ended 300 ms later; one that stops is not.
TEST_F(Klient, StopPoTerminieKonczyProces) {
    const QString wiersze = u"printf 'sekcja\\temitory\\nwiersz\\ta\\tb\\tc\\n'; "_s;
    {
        const Zapis z = Uruchom(
            kPowitanie + wiersze + u"sleep 30"_s, 30000, [](KlientProcesu& k) { k.Zatrzymaj(); }, 300);
        ASSERT_TRUE(z.wynik);
        EXPECT_EQ(z.wynik->stan, StanKonca::Przerwany);
        EXPECT_TRUE(z.wynik->zakonczony_przez_okno);
        EXPECT_EQ(z.wynik->komunikat, QString());
        EXPECT_EQ(z.wiersze.size(), 1u);
        EXPECT_GE(czas_po_akcji.elapsed(), 250);
        EXPECT_LT(czas_po_akcji.elapsed(), 2000);
    }
    {
        const Zapis z = Uruchom(
            kPowitanie + wiersze + uR"(read -r stop; printf 'koniec\tprzerwany\temitory\t\t\t\t-1\t\t\n')"_s, 30000,
            [](KlientProcesu& k) { k.Zatrzymaj(); }, 300);
        ASSERT_TRUE(z.wynik);
        EXPECT_EQ(z.wynik->stan, StanKonca::Przerwany);
        EXPECT_FALSE(z.wynik->zakonczony_przez_okno);
        EXPECT_EQ(z.wynik->sekcja_konca, Sekcja::Emitory);
    }
}

// The real process and the command line on a project whose statement never finishes: a stop
// interrupts the statement itself, a read without progress is interrupted and named.
class NiekonczacaSieInstrukcja : public test::Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Zapisz_plik_biblioteki(lib);
        test::Projekty_z_roznicami(p1, p2, 2);
        budowa::Projekt p(p1);
        p.Wykonaj(u"ALTER TABLE ZAKLAD DROP ILE_OKRESOW"_s);
        p.Wykonaj(u"ALTER TABLE ZAKLAD ADD ILE_OKRESOW COMPUTED BY ((SELECT COUNT(*) FROM RDB$FIELDS A, "
                  u"RDB$FIELDS B, RDB$FIELDS C, RDB$FIELDS D) * 0 + 1)"_s);
        p.Zatwierdz();
    }
};

TEST_F(NiekonczacaSieInstrukcja, StopOknaPrzerywaInstrukcje) {
    std::optional<WynikProcesu> wynik;
    bool okresy = false;
    ObslugaProcesu o;
    o.status = [&okresy](const QString& s) { okresy |= s == u"Testowanie okresów"_s; };
    o.komunikat = [](const QString&, const QString&, int) { return int(ID_OK); };
    o.koniec = [&wynik](const WynikProcesu& w) { wynik = w; };
    KlientProcesu k(o);
    ZadanieProcesu z;
    z.program = KlientProcesu::Program_domyslny();
    z.argumenty = {u"--biblioteka"_s, lib, u"--"_s, u"porownaj"_s, p1, p2};
    z.projekt1 = p1;
    z.projekt2 = p2;
    k.Uruchom(z);
    QElapsedTimer czas;
    czas.start();
    while (!okresy && !wynik && czas.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(okresy);
    ASSERT_FALSE(wynik);
    // Well inside the statement, which would run for hours.
    czas.restart();
    while (czas.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    czas.restart();
    k.Zatrzymaj();
    while (!wynik && czas.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(wynik);
    EXPECT_LT(czas.elapsed(), 1000);
    EXPECT_EQ(wynik->stan, StanKonca::Przerwany);
    EXPECT_EQ(wynik->komunikat, QString());
}

TEST_F(NiekonczacaSieInstrukcja, WierszPolecenSygnalIBrakPostepu) {
    {
        QProcess cli;
        cli.start(test::Sciezka_cli(), {u"--biblioteka"_s, lib, p1, p2});
        ASSERT_TRUE(cli.waitForStarted());
        QByteArray bledy;
        QElapsedTimer czas;
        czas.start();
        while (!bledy.contains("Testowanie okresów") && czas.elapsed() < 30000) {
            cli.waitForReadyRead(100);
            bledy += cli.readAllStandardError();
        }
        ASSERT_TRUE(bledy.contains("Testowanie okresów")) << bledy.toStdString();
        QThread::msleep(300);
        czas.restart();
        kill(static_cast<pid_t>(cli.processId()), SIGTERM);
        ASSERT_TRUE(cli.waitForFinished(5000));
        EXPECT_LT(czas.elapsed(), 2500);
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 143);
    }
    {
        PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"CZAS_OCZEKIWANIA"_s, u"1"_s);
        QElapsedTimer czas;
        czas.start();
        const test::WynikCli w = test::Uruchom_cli({u"--biblioteka"_s, lib, p1, p2});
        EXPECT_LT(czas.elapsed(), 15000);
        EXPECT_EQ(w.kod, 2);
        const QString bledy = QString::fromUtf8(w.bledy);
        EXPECT_TRUE(bledy.contains(u"odczyt pliku projektu nr 1: "_s + p1 +
                                   u" nie postępował przez 1 s i został przerwany. Plik może być uszkodzony."_s))
            << bledy.toStdString();
    }
}

} // namespace
