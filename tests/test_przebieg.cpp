/*
 * Runs the whole comparison of two projects against test database files and checks what the run
 * reports to a RaportTestowy: its end state, difference rows, messages, status texts, progress
 * values, typed events and file history. Each test first writes both projects through Projekt,
 * often by way of Projekty or Projekt_z_okresami, then calls Uruchom or Porownanie::Testuj. The
 * report scripts the user's side: odpowiedz_tak answers yes/no questions, przerwij_gdy stops the
 * run once a condition on the report holds, and wybor_biblioteki picks another library file. The
 * last tests cover the period section and the Czy_jest_pole column probe.
 */
#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/czy_jest_pole.h"
#include "odczyt/numery_substancji.h"
#include "sekcje/okresy.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;

namespace {

// Two projects with the given emitter symbols; every emitter alike in both.
void Projekty(const QString& p1, const QStringList& s1, const QString& p2, const QStringList& s2) {
    // The braced list of two pairs lets one loop build both files the same way. Each emitter gets
    // only a NAZWA field built from its symbol, so emitters with equal symbols have equal data and
    // give no difference row.
    for (const auto& [plik, symbole] : {std::pair{p1, s1}, std::pair{p2, s2}}) {
        Projekt p(plik);
        for (const QString& s : symbole) p.Emitor(s, {{u"NAZWA"_s, QStringLiteral("Emitor ") + s}});
        p.Zatwierdz();
    }
}

// Linear search, because the status and summary lists are short and the checks that use it do not
// depend on position.
bool Zawiera(const std::vector<QString>& v, const QString& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Both files are missing, but the run stops at the first one with a single informational message,
// so the second path is never reported, and the history stays empty.
TEST_F(Przebieg, DwaBrakujacePlikiTylkoPierwszyKomunikat) {
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r, Plik(u"a.zelvok"_s), Plik(u"b.zelvok"_s)), StanKonca::Niewykonany);
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_EQ(r.komunikaty[0].first, QStringLiteral("Informacja: brak pliku "));
    EXPECT_EQ(r.komunikaty[0].second, QStringLiteral("Nie znaleziono pliku: ") + Plik(u"a.zelvok"_s));
    EXPECT_TRUE(r.historia.empty());
}

// The quoted paths must still open, and the emitters of project 2, listed in reverse order, still
// pair up by symbol, so no row appears. With 5 emitters the bar gets one value per emitter, 100 *
// i / 5 for i from 0 to 4, which gives 0, 20, 40, 60 and 80.
TEST_F(Przebieg, SciezkiWCudzyslowachIZgodneLiczbyEmitorow) {
    Projekty(p1, {u"E1"_s, u"E2"_s, u"E3"_s, u"E4"_s, u"E5"_s}, p2, {u"E5"_s, u"E4"_s, u"E3"_s, u"E2"_s, u"E1"_s});
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r, u"\""_s + p1 + u"\""_s, u"\""_s + p2 + u"\""_s), StanKonca::Ukonczony);
    EXPECT_TRUE(r.wiersze.empty()) << Opisy(r.wiersze).toStdString();
    EXPECT_TRUE(Zawiera(r.podsumowania, QStringLiteral("Liczba emitorów: 5 - zgodna ")));
    EXPECT_EQ(r.podsumowanie, QStringLiteral("Znaleziono 5 emitorów o zgodnych danych."));
    // One history entry, whose first part is project 1's path.
    ASSERT_EQ(r.historia.size(), 1u);
    EXPECT_EQ(r.historia[0].first, p1);
    // The first status names the library being read; the last one is an empty string, which clears
    // the status line.
    EXPECT_EQ(r.statusy.front(), QStringLiteral("Odczytywanie ogólnej listy substancji z ") + lib);
    EXPECT_TRUE(Zawiera(r.statusy, QStringLiteral("Znaleziono 3 substancje.")));
    EXPECT_TRUE(Zawiera(r.statusy, QStringLiteral("Odczyt emitora E3")));
    EXPECT_EQ(r.statusy.back(), QString());
    EXPECT_EQ(r.postep, (std::vector<int>{0, 20, 40, 60, 80}));
}

// Project 1 has no emitters, so even with yes as the answer the run stops after two rows: the
// count row (0 against 1) and a row saying project 1 has none. The grid section is never reached,
// so its status never appears.
TEST_F(Przebieg, ProjektBezEmitorow) {
    Projekty(p1, {}, p2, {u"E1"_s});
    RaportTestowy r;
    r.odpowiedz_tak = true;
    EXPECT_EQ(Uruchom(r), StanKonca::Zatrzymany);
    ASSERT_EQ(r.wiersze.size(), 2u) << Opisy(r.wiersze).toStdString();
    EXPECT_EQ(r.wiersze[0], (WierszRoznicy{u"Liczba emitorów "_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(r.wiersze[1], (WierszRoznicy{u"Brak emitorów w I projekcie."_s, u""_s, u""_s}));
    EXPECT_FALSE(Zawiera(r.statusy, QStringLiteral("Testowanie sieci obliczeniowej...")));
}

// The same pair of projects is run twice, once with each answer to the question about unequal
// counts. With the default answer, no, the run stops after the count row and one confirmation
// message. With yes it compares the emitters whose symbols match, reports E2 as missing from
// project 2 and counts one emitter with matching data.
TEST_F(Przebieg, RoznaLiczbaEmitorowOdpowiedzNieITak) {
    Projekty(p1, {u"E1"_s, u"E2"_s}, p2, {u"E1"_s});
    RaportTestowy nie;
    EXPECT_EQ(Uruchom(nie), StanKonca::Zatrzymany);
    EXPECT_EQ(nie.wiersze, (TListaRoznic{{u"Liczba emitorów "_s, u"2"_s, u"1"_s}}));
    ASSERT_EQ(nie.komunikaty.size(), 1u);
    EXPECT_EQ(nie.komunikaty[0].first, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(nie.komunikaty[0].second,
              QStringLiteral("Porównać takie same emitory w obu projektach mimo różnej ich liczby?"));

    RaportTestowy tak;
    tak.odpowiedz_tak = true;
    EXPECT_EQ(Uruchom(tak), StanKonca::Ukonczony);
    EXPECT_EQ(tak.wiersze, (TListaRoznic{{u"Liczba emitorów "_s, u"2"_s, u"1"_s},
                                         {u"Brak w projekcie nr 2 emitora o symbolu: \"E2\""_s, u""_s, u""_s}}));
    EXPECT_EQ(tak.podsumowanie, QStringLiteral("Znaleziono 1 emitor o zgodnych danych."));
}

// What a front reacts to comes as typed events, in the run's order; the status texts only say it.
TEST_F(Przebieg, ZdarzeniaPrzebieguWKolejnosci) {
    // E1, E2, E3 against E1, E3 makes the counts differ, so the question is asked; answering yes
    // lets the run reach its end, so every section's events appear.
    Projekty(p1, {u"E1"_s, u"E2"_s, u"E3"_s}, p2, {u"E1"_s, u"E3"_s});
    RaportTestowy r;
    r.odpowiedz_tak = true;
    ASSERT_EQ(Uruchom(r), StanKonca::Ukonczony);
    // Each event is written as its kind followed by any payload, such as the library path, the
    // substance count or the two emitter counts (project 1's 3, then project 2's 2).
    const std::vector<QString> oczekiwane{u"biblioteka "_s + lib,
                                          u"etap"_s,
                                          u"substancje 3"_s,
                                          u"uwaga"_s, // the library, its substances
                                          u"sekcja okresy"_s,
                                          u"etap"_s, //
                                          u"sekcja emitory"_s,
                                          u"etap"_s,
                                          u"emitory 3 2"_s, // the counts, before the question
                                          u"emitor"_s,
                                          u"emitor"_s,
                                          u"emitor"_s,
                                          u"etap"_s, // project 1's emitters, one by one
                                          u"sekcja siatka"_s,
                                          u"etap"_s,
                                          u"etap"_s, //
                                          u"sekcja tlo"_s,
                                          u"etap"_s, //
                                          u"sekcja roza"_s,
                                          u"etap"_s,
                                          u"etap"_s}; // the end clears the status line
    // The size is printed so a failure shows at a glance whether the lists differ only in length.
    EXPECT_EQ(r.zdarzenia, oczekiwane) << r.zdarzenia.size();
}

// Project 1 has A, B and C'1, and project 2 has B twice and C'1. A gives a missing-symbol row and
// B a duplicate row. C'1, whose symbol contains an apostrophe, is read and compared without any
// row.
TEST_F(Przebieg, SymbolBrakujacyIPowtorzony) {
    Projekty(p1, {u"A"_s, u"B"_s, u"C'1"_s}, p2, {u"B"_s, u"B"_s, u"C'1"_s});
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
    EXPECT_EQ(r.wiersze, (TListaRoznic{{u"Brak w projekcie nr 2 emitora o symbolu: \"A\""_s, u""_s, u""_s},
                                       {u"W projekcie nr 2 występują 2 emitory o symbolu: \"B\""_s, u""_s, u""_s}}));
    // 67 is 2 of 3 in percent, rounded. C'1 is the third of project 1's three emitters, and no
    // values are sent for A or B (0 and 33).
    EXPECT_EQ(r.postep, (std::vector<int>{67})); // only the compared emitter moves the bar
}

// A run asked for them finds each project's highest substance number on its own connections, as a
// connection of its own finds it; not when it was not asked or did not reach its end.
TEST_F(Przebieg, NajwyzszeNumerySubstancjiNaPolaczeniachPrzebiegu) {
    // Each project gets one emitter with two emission rows. The third argument is the substance
    // number, and only the first row counts: project 1 has 250 against 2, so 250; project 2 has 9
    // against 400 on another source, so 9. This shows that 400 was ignored.
    for (const bool drugi : {false, true}) {
        Projekt p(drugi ? p2 : p1);
        const int id = p.Emitor(u"E1"_s, {{u"ILE_ZAN"_s, qint64(2)}});
        p.Emisja(id, 1, drugi ? 9 : 250, 1.0);
        p.Emisja(id, 2, drugi ? 400 : 2, 1.0, {{u"ID_ZRODLA"_s, qint64(1)}}); // another source: not counted
        p.Zatwierdz();
    }
    // The expected values come from Najwyzszy_numer_substancji on a separate connection per file,
    // so the run's numbers are checked against that function as well as against the constants.
    const std::array<int, 2> oczekiwane = {Najwyzszy_numer_substancji(p1, Parametry_polaczenia()),
                                           Najwyzszy_numer_substancji(p2, Parametry_polaczenia())};
    EXPECT_EQ(oczekiwane, (std::array<int, 2>{250, 9}));
    {
        RaportTestowy r;
        EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
        EXPECT_FALSE(Porownanie_testu().Najwyzsze_numery_substancji()); // not asked
    }
    // The flag is set before the Porownanie is built from these settings.
    ustawienia.numery_substancji = true;
    Porownanie porownanie(ustawienia);
    RaportTestowy r;
    EXPECT_EQ(porownanie.Testuj(p1, p2, r), StanKonca::Ukonczony);
    EXPECT_EQ(porownanie.Najwyzsze_numery_substancji(), oczekiwane);
    RaportTestowy przerwany;
    // Stops the run while project 1's first emitter is read. Because the same porownanie object is
    // reused, the check after it shows that an interrupted run discards what the earlier finished
    // run stored.
    przerwany.przerwij_gdy = [](const RaportTestowy& raport) {
        return !raport.statusy.empty() && raport.statusy.back() == QStringLiteral("Odczyt emitora E1");
    };
    EXPECT_EQ(porownanie.Testuj(p1, p2, przerwany), StanKonca::Przerwany);
    EXPECT_FALSE(porownanie.Najwyzsze_numery_substancji()); // the last run's, not the one before
}

// Both projects differ in each emitter's height and in the plant's SKOK_X. Stopping when E2's
// status appears keeps the height rows of E1 and E2 and adds neither E3's row nor a SKOK_X row. So
// the stop takes effect inside the emitter loop, after E2 has been compared.
TEST_F(Przebieg, PrzerwanieWPetliEmitorow) {
    for (const auto& plik : {p1, p2}) {
        Projekt p(plik);
        for (const QString& s : {u"E1"_s, u"E2"_s, u"E3"_s}) p.Emitor(s, {{u"WYSOKOSC"_s, plik == p1 ? 10.0 : 20.0}});
        p.Zaklad({{u"SKOK_X"_s, plik == p1 ? 10.0 : 20.0}});
        p.Zatwierdz();
    }
    RaportTestowy r;
    r.przerwij_gdy = [](const RaportTestowy& raport) {
        return !raport.statusy.empty() && raport.statusy.back() == QStringLiteral("Odczyt emitora E2");
    };
    EXPECT_EQ(Uruchom(r), StanKonca::Przerwany);
    EXPECT_EQ(r.wiersze,
              (TListaRoznic{{u"E1 Wysokości "_s, u"10"_s, u"20"_s}, {u"E2 Wysokości "_s, u"10"_s, u"20"_s}}));
    EXPECT_EQ(r.statusy.back(), QStringLiteral("Odczyt emitora E2"));
}

TEST_F(Przebieg, BibliotekaNieDoOtwarciaINowyPlikZapamietany) {
    Start_programu(QStringLiteral("porownaj_projekty"));
    Projekty(p1, {u"E1"_s}, p2, {u"E1"_s});
    // Kept so that the library choice callback can return to the working file after the bad one.
    const QString dobra = lib;
    RaportTestowy nie;
    // A library path that does not exist: the connection fails, the run asks whether to retry, and
    // the default answer, no, ends it as Niewykonany before any status or history entry.
    ustawienia.plik_biblioteki = Plik(u"brak.fb"_s);
    EXPECT_EQ(Uruchom(nie), StanKonca::Niewykonany);
    ASSERT_EQ(nie.komunikaty.size(), 2u);
    EXPECT_EQ(nie.komunikaty[0].first, QStringLiteral("Błąd podczas próby połączenia"));
    EXPECT_TRUE(nie.komunikaty[0].second.startsWith(
        QStringLiteral("Nie można się połączyć do biblioteki substancji i róż wiatrów:\r") + Plik(u"brak.fb"_s) +
        u"\r\r"_s));
    EXPECT_EQ(nie.komunikaty[1].first, QStringLiteral("Ponowić połączenie"));
    EXPECT_TRUE(nie.statusy.empty());
    EXPECT_TRUE(nie.historia.empty());

    // Yes, a second bad file, then Yes and a working one.
    RaportTestowy tak;
    tak.odpowiedz_tak = true;
    int wybor = 0;
    // The first choice is another missing file and the second is the working one, so the
    // connection fails twice, which gives four messages in all: two failures and two retry
    // questions.
    tak.wybor_biblioteki = [&](QString& s) {
        s = ++wybor == 1 ? Plik(u"tez_brak.fb"_s) : dobra;
        return true;
    };
    EXPECT_EQ(Uruchom(tak), StanKonca::Ukonczony); // the same object, now with the chosen library
    EXPECT_EQ(wybor, 2);
    EXPECT_EQ(tak.komunikaty.size(), 4u); // two failures, two questions
    // After the good choice, the stored library path is the chosen one.
    EXPECT_EQ(Odczytaj_plik_biblioteki(), dobra);
}

// Project 2 is a plain text file with the project extension. Opening it fails with a single error
// naming the file, and the run ends as Niewykonany.
TEST_F(Przebieg, ProjektKtoryNieJestBaza) {
    Projekty(p1, {u"E1"_s}, p2, {u"E1"_s});
    const QString tekst = Plik(u"tekst.zelvok"_s);
    QFile f(tekst);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("To nie jest baza danych.\n");
    f.close();
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r, p1, tekst), StanKonca::Niewykonany);
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_EQ(r.komunikaty[0].first, QStringLiteral("Błąd"));
    EXPECT_TRUE(
        r.komunikaty[0].second.startsWith(QStringLiteral("Błąd podczas połączenia do pliku \"") + tekst + u"\"\r\r"_s));
}

// Project 2 lacks its PUNKTY table, so the run throws BladBazy instead of returning a state. The
// row found before the failure, E1's heights 5 and 6, stays in the report.
TEST_F(Przebieg, BrakTabeliPrzerywaBledemZWierszamiDotad) {
    {
        Projekt p(p1);
        p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 5.0}});
        p.Zatwierdz();
        Projekt q(p2);
        q.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 6.0}});
        q.Wykonaj(u"DROP TABLE PUNKTY"_s);
        q.Zatwierdz();
    }
    RaportTestowy r;
    EXPECT_THROW(Uruchom(r), BladBazy);
    EXPECT_EQ(r.wiersze, (TListaRoznic{{u"E1 Wysokości "_s, u"5"_s, u"6"_s}}));
    // The next run on good projects works.
    Projekty(p1, {u"E1"_s}, p2, {u"E1"_s});
    RaportTestowy r2;
    EXPECT_EQ(Uruchom(r2), StanKonca::Ukonczony);
}

// ---- periods -------------------------------------------------------------------------------

struct Okres {
    // Period number, wind rose season code and the fraction of the year the period lasts, in the
    // order Projekt::Okres takes them.
    int nr, sezon;
    double ulamek;
};

// Builds a project holding only the listed periods and one emitter E1. ILE_OKRESOW is the list
// size unless ile is 0 or more, which lets a test store a count that disagrees with the rows. The
// OKRESY rows are deleted first, so that only the listed periods remain.
void Projekt_z_okresami(const QString& plik, const std::vector<Okres>& okresy, OpcjeProjektu opcje = {}, int ile = -1,
                        const Pola& emitor = {}) {
    Projekt p(plik, opcje);
    p.Zaklad({{u"ILE_OKRESOW"_s, qint64(ile >= 0 ? ile : static_cast<int>(okresy.size()))}});
    p.Wykonaj(u"DELETE FROM OKRESY"_s);
    for (const Okres& o : okresy) p.Okres(o.nr, o.sezon, o.ulamek);
    p.Emitor(u"E1"_s, emitor);
    p.Zatwierdz();
}

// The duration is the year fraction times 8760 hours, shown to one decimal: 0.5 gives 4380,0, and
// 0.501 gives 4388,76, shown as 4388,8. Period 2's extra 5e-7 of a year adds about 0.004 hours and
// gives no row. The season codes read 0 as roczny, 1 as grzewczy and 4 as noc, and 7 shows as
// itself. E1 works 0.5 of period 1's 4380 hours, 2190, against 4380 for project 1's emitter, which
// has no CZAS_OKR1 set.
TEST_F(Przebieg, OkresyCzasTrwaniaISezony) {
    Projekt_z_okresami(p1, {{1, 0, 0.5}, {2, 1, 0.25}, {3, 0, 0.25}});
    // The emitter of project 2 works half of period 1; its hours come from project 1's periods
    // (0.5 of the year, not project 2's 0.501).
    Projekt_z_okresami(p2, {{1, 0, 0.501}, {2, 4, 0.25 + 5e-7}, {3, 7, 0.25}}, OpcjeProjektu::Starszy(), -1,
                       {{u"CZAS_OKR1"_s, 0.5}});
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
    EXPECT_EQ(r.wiersze, (TListaRoznic{{u"Czas trwania okresu nr 1"_s, u"4380,0"_s, u"4388,8"_s},
                                       {u"Sezon róży wiatrów w okresie nr 2"_s, u"grzewczy"_s, u"noc"_s},
                                       {u"Sezon róży wiatrów w okresie nr 3"_s, u"roczny"_s, u"7"_s},
                                       {u"E1 Czas emisji w  1 okresie"_s, u"4380"_s, u"2190"_s}}))
        << Opisy(r.wiersze).toStdString();
}

// 3 periods against 4: the run stops with the single count row, although period 1 differs too, and
// the summary says testing was interrupted.
TEST_F(Przebieg, RoznaLiczbaOkresowJedenWiersz) {
    Projekt_z_okresami(p1, {{1, 0, 0.5}, {2, 0, 0.25}, {3, 0, 0.25}});
    Projekt_z_okresami(p2, {{1, 1, 0.25}, {2, 0, 0.25}, {3, 0, 0.25}, {4, 0, 0.25}});
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Zatrzymany);
    EXPECT_EQ(r.wiersze, (TListaRoznic{{u"Niezgodna liczba okresów "_s, u"3"_s, u"4"_s}}));
    EXPECT_EQ(r.podsumowanie, QStringLiteral("Testowanie przerwane."));
}

// Project 1 has no periods. Project 2 stores a count of 0 and only rows numbered 0, 81 and -5, all
// outside 1 to 80, so nothing is compared and no row appears.
TEST_F(Przebieg, ZeroOkresowIOkresyPozaTablica) {
    Projekt_z_okresami(p1, {});
    Projekt_z_okresami(p2, {{0, 3, 0.5}, {81, 2, 0.5}, {-5, 1, 0.1}}, {}, 0);
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
    EXPECT_TRUE(r.wiersze.empty()) << Opisy(r.wiersze).toStdString();
}

// Both projects store a count of 200, yet only periods up to 80 are compared. Period 80's seasons
// differ (1, grzewczy, against 2, letni), while 81 and 150, present only in project 2, give no
// row, and equal counts give no count row.
TEST_F(Przebieg, LiczbaOkresowPonad80) {
    Projekt_z_okresami(p1, {{1, 0, 0.5}, {80, 1, 0.5}}, {}, 200);
    Projekt_z_okresami(p2, {{1, 0, 0.5}, {80, 2, 0.5}, {81, 2, 0.5}, {150, 2, 0.5}}, {}, 200);
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
    EXPECT_EQ(r.wiersze, (TListaRoznic{{u"Sezon róży wiatrów w okresie nr 80"_s, u"grzewczy"_s, u"letni"_s}}))
        << Opisy(r.wiersze).toStdString();
}

// On the newer project the probe finds ZAKLAD's OPCJE column only under the exact case of its name
// and misses a column that does not exist. A successful probe leaves no czy_jest_pole.sql behind.
// The older project lacks the column, and its header's opcje reads as eight spaces.
TEST_F(Przebieg, KolumnaOpcjiIstniejeTylkoWNowszym) {
    Projekt_z_okresami(p1, {{1, 0, 1.0}});
    Projekt_z_okresami(p2, {{1, 0, 1.0}}, OpcjeProjektu::Starszy());
    Baza b;
    b.Polacz(p1, {});
    Zapytanie q(b);
    EXPECT_TRUE(Czy_jest_pole(q, u"ZAKLAD"_s, u"OPCJE"_s));
    EXPECT_FALSE(Czy_jest_pole(q, u"ZAKLAD"_s, u"opcje"_s));
    EXPECT_FALSE(Czy_jest_pole(q, u"ZAKLAD"_s, u"NIE_MA"_s));
    EXPECT_FALSE(QFile::exists(u"czy_jest_pole.sql"_s));
    Baza b2;
    b2.Polacz(p2, {});
    Zapytanie q2(b2);
    EXPECT_FALSE(Czy_jest_pole(q2, u"ZAKLAD"_s, u"OPCJE"_s));
    EXPECT_EQ(Odczytaj_naglowek(q2).opcje, QStringLiteral("        "));
}

TEST_F(Przebieg, PlikDiagnostycznySondyNiePrzezPodrzuconeDowiazanie) {
    std::optional<Wiadomosc> blad;
    // Saved so that the working folder can be restored before the final checks.
    const QString katalog = QDir::currentPath();
    // The probe fails (no connection) and leaves its statement in the working folder.
    ASSERT_TRUE(QDir::setCurrent(Folder()));
    Baza bez_polaczenia;
    Zapytanie q(bez_polaczenia);
    // With no connection the probe returns false without a message in blad. It writes its
    // statement to czy_jest_pole.sql in the current folder as CRLF lines, with the apostrophe in
    // the column name doubled.
    EXPECT_FALSE(Czy_jest_pole(q, u"ZAKLAD"_s, u"O'PCJE"_s, &blad));
    QFile sql(Plik(u"czy_jest_pole.sql"_s));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
    EXPECT_EQ(sql.readAll(), QByteArray("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS\r\nWHERE RDB$RELATION_NAME = "
                                        "'ZAKLAD'\r\nAND RDB$FIELD_NAME = 'O''PCJE'\r\n"));
    EXPECT_FALSE(blad);

    // A working folder shared with others, where someone planted a link at the file's name.
    const QString wspolny = Plik(u"wspolny"_s);
    ASSERT_TRUE(QDir().mkpath(wspolny));
    ::chmod(QFile::encodeName(wspolny).constData(), 01777);
    // The link points at a path that does not exist yet, so ofiara would appear if the probe wrote
    // through the link.
    ASSERT_TRUE(QFile::link(Plik(u"ofiara"_s), wspolny + u"/czy_jest_pole.sql"_s));
    ASSERT_TRUE(QDir::setCurrent(wspolny));
    // This time the probe does not write, and it reports the failure in blad with the title Błąd
    // and the path it did not save.
    EXPECT_FALSE(Czy_jest_pole(q, u"ZAKLAD"_s, u"OPCJE"_s, &blad));
    // The folder is restored before the assertions, because a failing ASSERT returns from the test
    // and would otherwise leave the process in the shared folder.
    QDir::setCurrent(katalog);
    EXPECT_FALSE(QFileInfo::exists(Plik(u"ofiara"_s)));
    ASSERT_TRUE(blad);
    EXPECT_EQ(blad->tytul, QStringLiteral("Błąd"));
    EXPECT_TRUE(blad->tekst.startsWith(QStringLiteral("Nie zapisano pliku: ")));
    EXPECT_TRUE(blad->tekst.contains(QStringLiteral("/wspolny/czy_jest_pole.sql\r")));
}

} // namespace
