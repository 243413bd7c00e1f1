// The comparison process and its client: the line protocol both ways, and the client against
// stand-ins that hang, crash, talk nonsense or ignore a stop, and against the real process on a
// project whose statement never finishes.
#include "Generator.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "narzedzia/Komunikat.h"
#include "proces/KlientProcesu.h"
#include "proces/Protokol.h"
#include "proces/Wiadomosci.h"
#include "straz/Straz.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <set>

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
    for (const Rodzaj& r : Rodzaje_wiadomosci()) {
        SCOPED_TRACE(r.nazwa);
        const QStringList pola(r.pol, u"x"_s);
        const QByteArray linia = Zakoduj(QString::fromLatin1(r.nazwa), pola).chopped(1);
        QString blad;
        EXPECT_TRUE(Odczytaj(linia, r.nadawca, &blad)) << blad.toStdString();
        const Nadawca inny = r.nadawca == Nadawca::Proces ? Nadawca::Okno : Nadawca::Proces;
        EXPECT_FALSE(Odczytaj(linia, inny, &blad));
        EXPECT_TRUE(blad.contains(u"niewłaściwą stronę"_s)) << blad.toStdString();
    }
}

// Every kind has its type, which comes back from its line as it went: the one routine that writes
// a kind and the one that reads it agree, field by field.
TEST(Protokol, WiadomosciTypowaneWracajaBezZmian) {
    const auto czas = QDateTime::fromString(u"2026-12-14T10:11:12.345Z"_s, Qt::ISODateWithMs);
    NaglowekRaportu n;
    n.projekt1 = {u"/a/p1.zelvok"_s, 123, czas};
    n.projekt2 = {u"/a/p\t2.zelvok"_s, -1, QDateTime()};
    n.biblioteka = {u"/a/SUBST.FB"_s, 5, czas};
    n.data = czas;
    n.wersja = u"1.0.0"_s;
    const std::vector<WiadomoscProcesu> od_procesu{
        wiad::Powitanie{},
        wiad::Status{u"Odczyt emitora E	1"_s},
        wiad::Podsumowanie{u"a\nb"_s},
        wiad::Sekcja_{Sekcja::Tlo},
        wiad::Wiersz{u"opis"_s, u"1,5"_s, u""_s},
        wiad::WierszEmitora{u"E1"_s, u"E1 Emisja\r"_s, u"x"_s, u"y"_s},
        wiad::Postep{100},
        wiad::Komunikat{MB_YESNO_PYTANIE, u"Potwierdzenie"_s, u"Tak?\rNie?"_s},
        wiad::WybierzBiblioteke{u"/b/SUBST.FB"_s},
        wiad::Historia{u"/p1"_s, u"/p2"_s},
        wiad::Zyje{42, (1u << int(RolaPliku::Projekt2)) | (1u << int(RolaPliku::Biblioteka))},
        wiad::Awaria{RolaPliku::Projekt1},
        wiad::Naglowek{n},
        wiad::Koniec{StanKonca::Przerwany, Sekcja::Emitory, u"Liczba"_s, u"powód"_s, u"/b/SUBST.FB"_s, 3, u"uwaga"_s,
                     u""_s},
        wiad::Koniec{StanKonca::Niewykonany, std::nullopt, u""_s, u""_s, u""_s, -1, u""_s, u"/tmp/roza.txt"_s},
        wiad::Mapa{u"mapa_punkty"_s, {u"1"_s, u"g"_s, u"1;2"_s}},
    };
    const std::vector<WiadomoscOkna> od_okna{wiad::Stop{}, wiad::Przycisk{ID_TAK}, wiad::Plik{u"/c/\tx"_s},
                                             wiad::BrakPliku{}};
    std::set<QString> rodzaje;
    // Each message's line, read back, is the same message: the same type and the same line again.
    const auto tam_i_z_powrotem = [&rodzaje](const auto& wiadomosci, auto odczytaj) {
        for (const auto& m : wiadomosci) {
            const QByteArray linia = std::visit([](const auto& w) { return Zakoduj(w); }, m).chopped(1);
            SCOPED_TRACE(linia.toStdString());
            rodzaje.insert(QString::fromUtf8(linia.split('\t').front()));
            QString blad;
            const auto z = odczytaj(linia, &blad);
            ASSERT_TRUE(z) << blad.toStdString();
            ASSERT_EQ(z->index(), m.index());
            EXPECT_EQ(std::visit([](const auto& w) { return Zakoduj(w); }, *z).chopped(1), linia);
        }
    };
    tam_i_z_powrotem(od_procesu, Odczytaj_od_procesu);
    tam_i_z_powrotem(od_okna, Odczytaj_od_okna);
    // Every kind of the table is among them (the map's three go through one type).
    for (const Rodzaj& r : Rodzaje_wiadomosci()) {
        if (!QString::fromLatin1(r.nazwa).startsWith(u"mapa_"_s)) {
            EXPECT_TRUE(rodzaje.count(QString::fromLatin1(r.nazwa))) << r.nazwa;
        }
    }
}

// Values a kind's fields cannot hold are refused with the kind's own reason.
TEST(Protokol, ZleWartosciPolOdrzucone) {
    const std::pair<QByteArray, const char*> zle[] = {
        {"sekcja\tinna", "nieznana sekcja"},
        {"postep\t101", "niepoprawny postęp"},
        {"postep\t-1", "niepoprawny postęp"},
        {"komunikat\tx\tt\ts", "niepoprawne flagi komunikatu"},
        {"zyje\t1\tinny", "niepoprawny sygnał życia"},
        {"zyje\tx\t", "niepoprawny sygnał życia"},
        {"koniec\tinny\t\t\t\t\t-1\t\t", "niepoprawny koniec"},
        {"koniec\tukonczony\tinna\t\t\t\t-1\t\t", "niepoprawny koniec"},
        {"koniec\tukonczony\t\t\t\t\tx\t\t", "niepoprawny koniec"},
        {"naglowek\ta\tx\t\tb\t1\t\tc\t1\t\t\t1.0", "niepoprawny nagłówek"},
        {"naglowek\ta\t1\tnie-data\tb\t1\t\tc\t1\t\t\t1.0", "niepoprawny nagłówek"},
    };
    for (const auto& [linia, powod] : zle) {
        SCOPED_TRACE(linia.toStdString());
        QString blad;
        EXPECT_FALSE(Odczytaj_od_procesu(linia, &blad));
        EXPECT_EQ(blad, QString::fromUtf8(powod));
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
        // The count is checked before any field is decoded.
        {"status\tzły \\x\tznak \\y", "pól"},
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

// "stop" sent while a dialog is open (the window closed by a signal): the process counts the
// question as answered "Nie", so the dialog's answer is not sent after the stop.
TEST_F(Klient, PoStopieNicWiecej) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString odebrane = folder.filePath(u"odebrane"_s);
    KlientProcesu* klient = nullptr;
    std::optional<WynikProcesu> wynik;
    ObslugaProcesu o;
    o.komunikat = [&klient](const QString&, const QString&, int) {
        klient->Zatrzymaj();
        return int(ID_TAK);
    };
    o.koniec = [&wynik](const WynikProcesu& w) { wynik = w; };
    KlientProcesu k(o);
    klient = &k;
    ZadanieProcesu zad;
    zad.program = u"/bin/bash"_s;
    zad.argumenty = {u"-c"_s, kPowitanie + uR"(
        printf 'komunikat\t36\tPotwierdzenie\tPorównać?\n'
        while read -r -t 2 l; do printf '%s\n' "$l" >> "$0"; done
        printf 'koniec\tprzerwany\temitory\t\t\t/l.fb\t0\t\t\n')"_s,
                     odebrane};
    zad.termin_stopu_ms = 10000;
    k.Uruchom(zad);
    QElapsedTimer czas;
    czas.start();
    while (!wynik && czas.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_TRUE(wynik);
    QFile f(odebrane);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stop\n"));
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

// A client of the real process written from docs/protokol.md alone: lines in, lines out.
class SurowyKlient {
  public:
    explicit SurowyKlient(const QStringList& argumenty) {
        p_.setProgram(KlientProcesu::Program_domyslny());
        p_.setArguments(argumenty);
        p_.start();
        EXPECT_TRUE(p_.waitForStarted());
    }
    ~SurowyKlient() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(5000);
        }
    }
    // The messages up to the first of kind `rodzaj` (of one of `rodzaje`; that one included); nothing
    // when the process ends or 30 s pass first.
    std::optional<proces::Wiadomosc> Czekaj_na(const QString& rodzaj) { return Czekaj_na(QStringList{rodzaj}); }
    std::optional<proces::Wiadomosc> Czekaj_na(const QStringList& rodzaje) {
        QElapsedTimer czas;
        czas.start();
        while (czas.elapsed() < 30000) {
            while (p_.canReadLine()) {
                const QByteArray linia = p_.readLine().chopped(1);
                QString blad;
                const std::optional<proces::Wiadomosc> w = Odczytaj(linia, Nadawca::Proces, &blad);
                EXPECT_TRUE(w) << blad.toStdString();
                if (!w) return std::nullopt;
                odebrane.push_back(*w);
                if (rodzaje.contains(w->rodzaj)) return w;
            }
            if (p_.state() == QProcess::NotRunning) return std::nullopt;
            p_.waitForReadyRead(100);
        }
        return std::nullopt;
    }
    void Pisz(const QByteArray& dane) {
        p_.write(dane);
        p_.waitForBytesWritten(30000);
    }
    int Wierszy() const {
        return int(std::count_if(odebrane.begin(), odebrane.end(), [](const proces::Wiadomosc& w) {
            return w.rodzaj == u"wiersz"_s || w.rodzaj == u"wiersz_emitora"_s;
        }));
    }
    QByteArray Bledy() {
        p_.waitForReadyRead(20); // lets the process object take what both channels hold
        return bledy_ += p_.readAllStandardError();
    }
    qint64 Pid() const { return p_.processId(); }
    int Kod() {
        p_.waitForFinished(30000);
        return p_.exitCode();
    }
    std::vector<proces::Wiadomosc> odebrane;

  private:
    QProcess p_;
    QByteArray bledy_;
};

// The peak memory of a process (kB), from /proc.
qint64 Szczyt_pamieci_kb(qint64 pid) {
    QFile f(u"/proc/%1/status"_s.arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& w : f.readAll().split('\n'))
        if (w.startsWith("VmHWM:")) return w.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// What a client that is not our window may rely on: the process with a pair whose emitter counts
// differ asks whether to compare anyway.
class Kontrakt : public test::Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        test::Projekty_z_roznicami(p1, p2, 1);
    }
    QStringList Porownaj() const { return {u"--biblioteka"_s, lib, u"--"_s, u"porownaj"_s, p1, p2}; }
    // Rows of the same pair answered "Nie", from the run itself.
    int Wierszy_po_nie() {
        test::RaportTestowy r;
        r.odpowiedz_tak = false;
        Uruchom(r);
        return int(r.wiersze.size());
    }
};

// "stop" while the question is open: the question counts as answered "Nie", the rows so far are
// kept, "koniec" follows at once and still says how many substances were read.
TEST_F(Kontrakt, StopPodczasPytania) {
    SurowyKlient k(Porownaj());
    const std::optional<proces::Wiadomosc> pytanie = k.Czekaj_na(u"komunikat"_s);
    ASSERT_TRUE(pytanie);
    EXPECT_EQ(pytanie->pola[0], QString::number(MB_YESNO_PYTANIE));
    const int przed = k.Wierszy();
    EXPECT_GT(przed, 0);
    QElapsedTimer czas;
    czas.start();
    k.Pisz("stop\n");
    const std::optional<proces::Wiadomosc> koniec = k.Czekaj_na(u"koniec"_s);
    ASSERT_TRUE(koniec) << k.Bledy().toStdString();
    EXPECT_LT(czas.elapsed(), 10000);
    EXPECT_EQ(koniec->pola[0], u"przerwany"_s);
    EXPECT_EQ(koniec->pola[5], u"3"_s); // the library's substances were read before the question
    EXPECT_GE(k.Wierszy(), przed);
    EXPECT_EQ(k.Kod(), 0);
}

// An answer counts only for the open question and only with a value its buttons allow; anything
// else is a protocol error line on standard error that names what was expected and what came, and
// is ignored. A line may end with CR LF.
TEST_F(Kontrakt, OdpowiedzTylkoNaOtwartePytanie) {
    SurowyKlient k(Porownaj());
    ASSERT_TRUE(k.Czekaj_na(u"komunikat"_s));
    // OK to a Yes/No question, then "Nie" with CR LF, then one answer too many.
    k.Pisz("przycisk\t1\nprzycisk\t7\r\nprzycisk\t6\n");
    ASSERT_TRUE(k.Czekaj_na(u"koniec"_s)) << k.Bledy().toStdString();
    EXPECT_EQ(k.Kod(), 0);
    const QString bledy = QString::fromUtf8(k.Bledy());
    EXPECT_TRUE(bledy.contains(u"oczekiwano \"przycisk\" z wartością 6 albo 7, otrzymano \"przycisk 1\"; pominięto"_s))
        << bledy.toStdString();
    EXPECT_TRUE(bledy.contains(u"odpowiedź \"przycisk 6\", gdy żadne pytanie nie czeka na odpowiedź"_s))
        << bledy.toStdString();
    EXPECT_EQ(k.Wierszy(), Wierszy_po_nie());
}

// An answer before any question (here an action that asks nothing) is ignored with its error line;
// the process never writes the user's settings (the window stores the library it reports).
TEST_F(Kontrakt, WczesnaOdpowiedzIUstawieniaNietkniete) {
    const QString ini = Plik_zelvok_ini();
    QFile::remove(ini);
    SurowyKlient k({u"--"_s, u"biblioteka"_s, lib});
    k.Pisz("przycisk\t6\n");
    const std::optional<proces::Wiadomosc> koniec = k.Czekaj_na(u"koniec"_s);
    ASSERT_TRUE(koniec) << k.Bledy().toStdString();
    EXPECT_EQ(koniec->pola[0], u"ukonczony"_s);
    EXPECT_EQ(koniec->pola[4], lib);
    EXPECT_EQ(koniec->pola[5], u"3"_s);
    EXPECT_EQ(k.Kod(), 0);
    EXPECT_TRUE(QString::fromUtf8(k.Bledy()).contains(u"gdy żadne pytanie nie czeka"_s)) << k.Bledy().toStdString();
    EXPECT_FALSE(QFileInfo::exists(ini));
}

// A line longer than the limit is dropped as it comes, in bounded memory, with its error line;
// the process goes on and takes the next line.
TEST_F(Kontrakt, ZaDlugiWierszWBezpiecznejPamieci) {
    SurowyKlient k(Porownaj());
    ASSERT_TRUE(k.Czekaj_na(u"komunikat"_s));
    const qint64 przed = Szczyt_pamieci_kb(k.Pid());
    ASSERT_GT(przed, 0);
    // As long as the line that once grew the process to 310 MB; kept, it would take 200 MB.
    k.Pisz(QByteArray(200 * 1024 * 1024, 'x') + '\n');
    QElapsedTimer czas;
    czas.start();
    while (!k.Bledy().contains("bajtów; pominięto") && czas.elapsed() < 30000) {
    }
    ASSERT_TRUE(k.Bledy().contains("bajtów; pominięto")) << k.Bledy().toStdString();
    EXPECT_LT(Szczyt_pamieci_kb(k.Pid()) - przed, 100 * 1024);
    k.Pisz("przycisk\t7\n");
    ASSERT_TRUE(k.Czekaj_na(u"koniec"_s));
    EXPECT_EQ(k.Wierszy(), Wierszy_po_nie());
}

// Options are checked as the command line checks them, before the process says anything.
TEST_F(Kontrakt, ZlySeparatorOdrzucony) {
    for (const QString& zly : {u"5"_s, u"ab"_s, u"x"_s, u" "_s}) {
        SCOPED_TRACE(zly.toStdString());
        SurowyKlient k({u"--separator"_s, zly, u"--biblioteka"_s, lib, u"--"_s, u"porownaj"_s, p1, p2});
        EXPECT_FALSE(k.Czekaj_na(u"zelvok-protokol"_s));
        EXPECT_EQ(k.Kod(), 2);
        EXPECT_TRUE(k.Bledy().contains("--separator")) << k.Bledy().toStdString();
    }
}

// A crash while the rows flood out and the window does not read: every line the window gets is
// whole (a crash line never lands inside a row), and the process ends with code 2 and its message.
TEST_F(Kontrakt, AwariaWCzasiePowodziWierszy) {
    budowa::ParametryGeneratora g;
    g.emitory = 1500;
    g.zmiany = 1.0; // every emitter differs: rows without end
    const budowa::PlikiPary para = budowa::Generuj_pare(Folder() + u"/powodz"_s, g);
    for (int proba = 0; proba < 3; ++proba) {
        SCOPED_TRACE(proba);
        SurowyKlient k({u"--biblioteka"_s, para.biblioteka, u"--"_s, u"porownaj"_s, para.projekt1, para.projekt2});
        std::optional<proces::Wiadomosc> w = k.Czekaj_na(QStringList{u"wiersz_emitora"_s, u"komunikat"_s});
        ASSERT_TRUE(w);
        if (w->rodzaj == u"komunikat"_s) { // the emitter counts differ: compare anyway
            k.Pisz("przycisk\t6\n");
            ASSERT_TRUE(k.Czekaj_na(u"wiersz_emitora"_s));
        }
        // Not read for a while: the pipe fills and the process's writes wait, in the middle of a line.
        QThread::msleep(400 + 100 * proba);
        ASSERT_EQ(kill(pid_t(k.Pid()), SIGSEGV), 0);
        k.Czekaj_na(u"koniec"_s); // every line the process got out whole is checked as it is read
        EXPECT_EQ(k.Kod(), 2);
        EXPECT_TRUE(k.Bledy().contains("nieoczekiwany błąd (SIGSEGV)")) << k.Bledy().toStdString();
        EXPECT_GT(k.Wierszy(), 0);
    }
}

} // namespace
