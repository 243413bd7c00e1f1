/*
 * Robustness tests for comparing two projects against a substance library. Each test damages its
 * input (random or truncated files, a folder, an unrelated database, dropped tables and columns,
 * NULL, NaN and absurd values, a file held open by another process, bad libraries) and checks that
 * a run ends cleanly. A clean end is a message, a database error or a complete result, never a
 * crash or a wrong row. The fixture builds two small projects that differ in one value, so the
 * good pair has a single known difference in `dobre`. Uruchom_zly_z_raportem runs a bad pair and
 * then reruns the good pair on the test's comparison object, proving the failure left nothing
 * behind in it. Other tests check that no run writes to its inputs, that both readers agree on
 * random data, and how a database server treats passwords and paths.
 */
#include "Pomoc.h"
#include "Schemat.h"
#include "narzedzia/Rodzaj_pliku.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <random>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;

namespace {

// Truncates and writes the file. An ASSERT failure inside this void helper only returns from the
// helper, so the calling test goes on to its next check. An empty `dane` leaves an empty file.
void Zapisz(const QString& plik, const QByteArray& dane) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dane);
}

// Fills n bytes with the low byte of each Mersenne Twister draw. The same seed gives the same
// bytes on every run, so a failing case repeats exactly.
QByteArray Losowe_bajty(int n, unsigned ziarno) {
    std::mt19937 g(ziarno);
    QByteArray b(n, '\0');
    for (char& c : b) c = static_cast<char>(g() & 0xFF);
    return b;
}

// The logical content of a database: every row of every table of ours, as text.
QByteArray Skrot(const QString& plik) {
    // Only tables with RDB$SYSTEM_FLAG = 0 are read, sorted by name, so the engine's own catalog
    // does not enter the hash and the table order is fixed.
    Baza b;
    b.Polacz(plik, {});
    Zapytanie t(b);
    t.Ustaw_tekst(u"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"_s);
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList tabele;
    // All table names are collected before any table query is opened, so only one result set is
    // walked at a time.
    for (t.Otworz(); !t.Eof(); t.Nastepny()) tabele << t.Pole_nr(0).Jako_tekst();
    for (const QString& tabela : tabele) {
        Zapytanie q(b);
        q.Ustaw_tekst(u"SELECT * FROM "_s + tabela);
        // The table name is hashed ahead of its rows, and each field ends with '|', so values
        // cannot run into one another or move between tables unseen.
        h.addData(tabela.toUtf8());
        for (q.Otworz(); !q.Eof(); q.Nastepny())
            for (int i = 0; i < q.Liczba_pol(); ++i)
                h.addData((q.Pole_nr(i).Jest_null() ? QStringLiteral("<null>") : q.Pole_nr(i).Jako_tekst()).toUtf8() +
                          '|');
    }
    return h.result();
}

// Fixture for bad-input runs: SetUp fills p1 and p2, and the helpers run bad pairs, the command
// line and changed copies of project 2.
class Odpornosc : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        // Both projects get the same plant, period, emitters, emission, fraction, point and
        // options. The only difference is emitter A's WYSOKOSC: 1.0 in project 1 and 2.0 in
        // project 2.
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1);
            p.Zaklad({{u"ILE_OKRESOW"_s, qint64(2)}});
            p.Okres(2, 1, 0.5);
            const int a = p.Emitor(u"A"_s, {{u"ILE_ZAN"_s, qint64(1)}, {u"WYSOKOSC"_s, drugi ? 2.0 : 1.0}});
            p.Emisja(a, 1, 1, 1.0);
            p.Emisokres(a, 1, 1, 10);
            p.Emitor(u"B"_s, {{u"ILE_FRAKCJI"_s, qint64(2)}});
            p.Frakcja(2, 1, 0, 2.5, 40);
            p.Punkt(3, 1, 1, 1);
            p.Opcje_zan(1, true, 1);
        }
        // The one row the good pair must give: A's height, 1 against 2. Every recheck of the good
        // pair compares its rows with this list.
        dobre = {{u"A Wysokości "_s, u"1"_s, u"2"_s}};
    }
    // How a run on a bad pair ended: "ukonczony", "komunikat" (not run, with a message) or "blad"
    // (a database error, its text in `blad`); the report holds the rows and messages.
    struct Koniec {
        std::string stan;
        QString blad;
        RaportTestowy raport;
    };
    // A run on the given pair; a failure must be a message or a database error, and the same
    // object must then compare a good pair.
    Koniec Uruchom_zly_z_raportem(const QString& a, const QString& b, const QString& biblioteka = QString()) {
        Koniec k;
        k.raport.odpowiedz_tak = true;
        try {
            // A library of its own needs an object of its own; projects go through the test's object.
            std::unique_ptr<Porownanie> inne;
            // A different library needs its own Porownanie built from a copy of the settings. The
            // test's settings and object stay on `lib`, so the good-pair rerun below still uses
            // the fixture's library.
            if (!biblioteka.isEmpty()) {
                UstawieniaPorownania u = ustawienia;
                u.plik_biblioteki = biblioteka;
                inne = std::make_unique<Porownanie>(u);
            }
            // Only Niewykonany counts as "komunikat", and it must have left at least one message.
            // Every other end state, Przerwany included, is recorded as "ukonczony".
            const StanKonca w = (inne ? *inne : Porownanie_testu()).Testuj(a, b, k.raport);
            k.stan = w == StanKonca::Niewykonany ? "komunikat" : "ukonczony";
            if (w == StanKonca::Niewykonany) {
                EXPECT_FALSE(k.raport.komunikaty.empty());
            }
        } catch (const BladBazy& e) {
            EXPECT_FALSE(e.Komunikat().isEmpty());
            k.stan = "blad";
            k.blad = e.Komunikat();
        }
        // After the bad pair, the test's own object must still compare p1 with p2 completely and
        // give exactly `dobre`. This shows a failed run leaves no state that spoils the next one.
        RaportTestowy dobry;
        EXPECT_EQ(Uruchom(dobry), StanKonca::Ukonczony);
        EXPECT_EQ(dobry.wiersze, dobre) << Opisy(dobry.wiersze).toStdString();
        return k;
    }
    // Shorthand for checks that need only the end state.
    std::string Uruchom_zly(const QString& a, const QString& b, const QString& biblioteka = QString()) {
        return Uruchom_zly_z_raportem(a, b, biblioteka).stan;
    }
    // Runs the command-line program with --tak, the given library (or `lib`) and the pair, under a
    // 120 s limit. Every call expects output on the error stream, and the exit code is returned
    // for the caller to check.
    int Kod_cli(const QString& a, const QString& b, const QString& biblioteka = QString()) {
        test::OpcjeCli opcje;
        opcje.czas_ms = 120000;
        const test::WynikCli w =
            test::Uruchom_cli({u"--tak"_s, u"--biblioteka"_s, biblioteka.isEmpty() ? lib : biblioteka, a, b}, opcje);
        EXPECT_FALSE(w.bledy.isEmpty());
        return w.kod;
    }
    // A copy of project 2 changed by `zmien`.
    QString Kopia_projektu(const QString& nazwa, const std::function<void(Budowniczy&)>& zmien) {
        // An older file of that name is removed first, because QFile::copy does not overwrite. The
        // changes are then made and committed in the copy only, so p2 stays as built.
        const QString plik = Plik(nazwa);
        QFile::remove(plik);
        EXPECT_TRUE(QFile::copy(p2, plik));
        Budowniczy b(plik, Budowniczy::Istniejacy{});
        zmien(b);
        b.Zatwierdz();
        return plik;
    }
    // The expected rows of the good pair, set in SetUp.
    TListaRoznic dobre;
};

} // namespace

namespace {

TEST_F(Odpornosc, ZlePlikiProjektow) {
    // The bad inputs: an empty file and 64 KiB of seeded random bytes. Then 500 repeats of an
    // INI-like text, the first half and the first 1024 bytes of a real project, a folder with a
    // project's name, and a valid database with an unrelated table.
    Zapisz(Plik(u"pusty.zelvok"_s), {});
    Zapisz(Plik(u"losowy.zelvok"_s), Losowe_bajty(65536, 5));
    Zapisz(Plik(u"tekst.zelvok"_s), QByteArray("[BIBLIOTEKA]\r\nPLIK=x\r\n").repeated(500));
    QFile dobry(p2);
    ASSERT_TRUE(dobry.open(QIODevice::ReadOnly));
    const QByteArray calosc = dobry.readAll();
    Zapisz(Plik(u"obciety.zelvok"_s), calosc.left(calosc.size() / 2));
    Zapisz(Plik(u"naglowek.zelvok"_s), calosc.left(1024));
    QDir().mkpath(Plik(u"katalog.zelvok"_s));
    {
        // The builder lives only inside this block, so it is gone before any run opens the file.
        Budowniczy inny(Plik(u"inny.zelvok"_s));
        inny.Wykonaj(u"CREATE TABLE FAKTURY (NR INTEGER, KWOTA NUMERIC(15,2))"_s);
    }
    // A file that is no database (or a damaged one) is not opened: one message naming it, no rows.
    for (const QString& nazwa :
         {u"pusty.zelvok"_s, u"losowy.zelvok"_s, u"tekst.zelvok"_s, u"obciety.zelvok"_s, u"naglowek.zelvok"_s}) {
        SCOPED_TRACE(nazwa.toStdString());
        // Each damaged file as project 2 must give "komunikat" with exactly one message titled
        // "Błąd". Its text must start with the connection error naming the file. There must be no
        // rows, and the command line must exit with 2.
        const Koniec k = Uruchom_zly_z_raportem(p1, Plik(nazwa));
        EXPECT_EQ(k.stan, "komunikat");
        ASSERT_EQ(k.raport.komunikaty.size(), 1u);
        EXPECT_EQ(k.raport.komunikaty[0].first, QStringLiteral("Błąd"));
        EXPECT_TRUE(
            k.raport.komunikaty[0].second.startsWith(u"Błąd podczas połączenia do pliku \""_s + Plik(nazwa) + u"\""_s))
            << k.raport.komunikaty[0].second.toStdString();
        EXPECT_TRUE(k.raport.wiersze.empty());
        EXPECT_EQ(Kod_cli(p1, Plik(nazwa)), 2);
    }
    // A folder is no file, and is called what it is.
    const Koniec katalog = Uruchom_zly_z_raportem(p1, Plik(u"katalog.zelvok"_s));
    EXPECT_EQ(katalog.stan, "komunikat");
    EXPECT_EQ(katalog.raport.komunikaty, (std::vector<std::pair<QString, QString>>{
                                             {u"Błąd"_s, u"\""_s + Plik(u"katalog.zelvok"_s) +
                                                             u"\" nie jest zwykłym plikiem, tylko folderem."_s}}));
    EXPECT_EQ(Kod_cli(p1, Plik(u"katalog.zelvok"_s)), 2);
    // A database without our tables is said to be no project before any section reads it; the
    // library given as a project is named as such.
    const Koniec inny = Uruchom_zly_z_raportem(p1, Plik(u"inny.zelvok"_s));
    EXPECT_EQ(inny.stan, "komunikat");
    ASSERT_EQ(inny.raport.komunikaty.size(), 1u);
    EXPECT_EQ(inny.raport.komunikaty[0].second, u"Plik \""_s + Plik(u"inny.zelvok"_s) +
                                                    u"\" nie jest projektem pakietu \"Zelvok FB\": nie ma w nim "
                                                    u"tabeli ZAKLAD z danymi zakładu."_s);
    EXPECT_TRUE(inny.raport.wiersze.empty());
    EXPECT_EQ(Kod_cli(p1, Plik(u"inny.zelvok"_s)), 2);
    // The library passed as project 1 is named as a library. The check is by a fragment of the
    // text, not the whole message.
    const Koniec biblioteka = Uruchom_zly_z_raportem(lib, p2);
    EXPECT_EQ(biblioteka.stan, "komunikat");
    ASSERT_EQ(biblioteka.raport.komunikaty.size(), 1u);
    EXPECT_TRUE(biblioteka.raport.komunikaty[0].second.contains(u"To biblioteka substancji i róż wiatrów"_s))
        << biblioteka.raport.komunikaty[0].second.toStdString();
    EXPECT_EQ(Kod_cli(lib, p2), 2);
}

TEST_F(Odpornosc, BrakPrawDoOdczytu) {
    // Root ignores permission bits, so the file would still be readable and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString plik = Plik(u"zamkniety.zelvok"_s);
    QFile::copy(p2, plik);
    // Only the owner's write bit is left, so an ordinary user cannot read the copy. Either a
    // message or a database error is accepted.
    QFile::setPermissions(plik, QFileDevice::WriteOwner);
    EXPECT_NE(Uruchom_zly(p1, plik), "ukonczony");
}

TEST_F(Odpornosc, ProjektOtwartyWylacznieWInnymProcesie) {
    // isql of the installed engine in its default mode opens the file exclusively.
    QProcess isql;
    // FIREBIRD points isql at the engine folder given by FOLDER_SILNIKA_FIREBIRD. If isql-fb
    // cannot be started, the test is skipped rather than failed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"FIREBIRD"_s, QStringLiteral(FOLDER_SILNIKA_FIREBIRD));
    isql.setProcessEnvironment(env);
    isql.start(u"isql-fb"_s, {u"-q"_s, p2});
    if (!isql.waitForStarted(10000)) GTEST_SKIP() << "brak isql-fb";
    // A query is sent and its answer awaited, so p2 is surely open in isql before the comparison
    // tries it.
    isql.write("select count(*) from emitory;\n");
    ASSERT_TRUE(isql.waitForReadyRead(20000));
    RaportTestowy r;
    // While isql holds p2, the run must end Niewykonany with one connection-error message naming
    // p2, and the command line must exit with 2.
    EXPECT_EQ(Uruchom(r), StanKonca::Niewykonany);
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_TRUE(r.komunikaty[0].second.startsWith(QStringLiteral("Błąd podczas połączenia do pliku \"") + p2));
    EXPECT_EQ(Kod_cli(p1, p2), 2);
    // Closing isql's input lets it exit. Once it has finished, the same pair must compare
    // completely again.
    isql.closeWriteChannel();
    isql.waitForFinished(20000);
    RaportTestowy dobry;
    EXPECT_EQ(Uruchom(dobry), StanKonca::Ukonczony);
}

TEST_F(Odpornosc, BrakujaceTabeleIKolumny) {
    // For each table: the whole table is dropped once, then each listed column alone, each on a
    // fresh copy of project 2.
    const std::vector<std::pair<QString, QStringList>> kolumny = {
        {u"ZAKLAD"_s,
         {u"ILE_OKRESOW"_s, u"NR_ROZY"_s, u"ROZA_NAZWA"_s, u"KSZTALT_SIATKI"_s, u"JAK_SZORSTK"_s, u"STALA_SZORSTK"_s,
          u"ILE_PKTOW"_s, u"ILE_DODATK"_s, u"ALFA"_s, u"UKRYC_WEWN"_s, u"POCZ_X"_s, u"SKOK_X"_s, u"KONIEC_X"_s,
          u"POCZ_Y"_s, u"SKOK_Y"_s, u"KONIEC_Y"_s}},
        {u"OKRESY"_s, {u"NR_OKRESU"_s, u"SEZON"_s, u"ULAMEK"_s, u"NAZWA"_s}},
        {u"EMITORY"_s,
         {u"SYMBOL"_s,
          u"NAZWA"_s,
          u"MODEL_TEOR"_s,
          u"ZADASZONY"_s,
          u"BOCZNY"_s,
          u"OKRAGLY"_s,
          u"WYSOKOSC"_s,
          u"WYMIAR_A"_s,
          u"WYMIAR_B"_s,
          u"PREDK1"_s,
          u"TEMP2"_s,
          u"CIEPLO_WL"_s,
          u"ILE_ZAN"_s,
          u"XE"_s,
          u"YE"_s,
          u"Z0"_s,
          u"Z0_GRZ"_s,
          u"Z0_LAT"_s,
          u"ODL_BUD"_s,
          u"WYS_BUD"_s,
          u"XBUD"_s,
          u"YBUD"_s,
          u"MNOZN_EMAX11"_s,
          u"MIN_PREDK_UN"_s,
          u"WPIS_CZASU"_s,
          u"WPIS_EMISWOKR"_s,
          u"EMAX_KGH"_s,
          u"ILE_FRAKCJI"_s,
          u"GEST_PYLU"_s,
          u"PREDKOSC_OBL"_s,
          u"NR_WZORCA_FR"_s,
          u"CZAS_OKR1"_s,
          u"VN_SUCHE"_s,
          u"VN_WILG"_s,
          u"ILE_ZIARN"_s,
          u"WSP_KSZT"_s,
          u"NR_WSP_KSZT"_s,
          u"UPROSZCZ_E"_s,
          u"JEDN_UPR_E"_s,
          u"STALE_PARAM"_s,
          u"METODY_SZORSTK"_s,
          u"ILE_POW_R"_s,
          u"ILE_POW_G"_s,
          u"ILE_POW_L"_s,
          u"KREAT_EMAX_PROP"_s,
          u"ILE_WARIANT_EMI"_s}},
        {u"EMISJA"_s,
         {u"ID_EMITORA"_s, u"NR_KOL_ZAN"_s, u"ID_ZRODLA"_s, u"WYBOR"_s, u"EROK"_s, u"STEZ"_s, u"ZALEZY_OD_PREDK"_s}},
        {u"EMISOKRES"_s,
         {u"ID_EMITORA"_s, u"NR_KOL_ZAN"_s, u"NR_OKRESU"_s, u"ID_ZRODLA"_s, u"EMAX"_s, u"EMAX_KGH"_s, u"UDZ_EMPYLU"_s}},
        {u"FRAKCJE"_s,
         {u"ID_EMITORA"_s, u"NR_FRAKCJI"_s, u"NR_OKRESU"_s, u"ID_ZRODLA"_s, u"TYP"_s, u"ZAKRES_D"_s, u"ZAKRES_G"_s,
          u"UDZIAL"_s, u"PREDK_OPAD"_s}},
        {u"PUNKTY"_s, {u"TYP"_s, u"NR_PUNKTU"_s, u"X"_s, u"Y"_s, u"Z0_ROK"_s, u"Z0_GRZ"_s, u"Z0_LAT"_s, u"OBSZAR"_s}},
        {u"OPCJE_ZANIECZ"_s,
         {u"NR_ZAN"_s, u"TYP"_s, u"OBLICZANE"_s, u"TLO"_s, u"ILE_STEZ_Z"_s, u"KOMA_MAX"_s, u"KOMA_SR"_s}},
    };
    // A missing column fails only where it is read: UPROSZCZ_E is not read while ZMIENNOSC_EMISJI
    // holds a letter, and no point is read while ILE_PKTOW is 0. Those runs are complete.
    const QStringList nieczytane = {u"ALTER TABLE EMITORY DROP UPROSZCZ_E"_s, u"ALTER TABLE PUNKTY DROP X"_s,
                                    u"ALTER TABLE PUNKTY DROP Y"_s,           u"ALTER TABLE PUNKTY DROP Z0_ROK"_s,
                                    u"ALTER TABLE PUNKTY DROP Z0_GRZ"_s,      u"ALTER TABLE PUNKTY DROP Z0_LAT"_s,
                                    u"ALTER TABLE PUNKTY DROP OBSZAR"_s};
    // The first change drops the whole table, then there is one ALTER per column. Kopia_projektu
    // reuses the name bez.zelvok, so each change starts from a clean copy of p2.
    for (const auto& [tabela, lista] : kolumny) {
        QStringList zmiany = {QStringLiteral("DROP TABLE ") + tabela};
        for (const QString& k : lista) zmiany << QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, k);
        for (const QString& zmiana : zmiany) {
            SCOPED_TRACE(zmiana.toStdString());
            // Indexes and the constraint that depend on a dropped column or table are removed
            // first, so that the drop itself can run.
            const QString plik = Kopia_projektu(u"bez.zelvok"_s, [&](Budowniczy& b) {
                if (zmiana.startsWith(u"ALTER TABLE EMITORY DROP SYMBOL"_s)) b.Wykonaj(u"DROP INDEX EMITORY_SYMBOL"_s);
                if (zmiana.startsWith(u"DROP TABLE EMITORY"_s) || zmiana.contains(u"EMITORY DROP ID"_s))
                    b.Wykonaj(u"ALTER TABLE EMITORY DROP CONSTRAINT INTEG_3"_s);
                if (zmiana.startsWith(u"DROP TABLE EMISJA"_s) || zmiana.contains(u"EMISJA DROP ID_EMITORA"_s))
                    b.Wykonaj(u"DROP INDEX EMISJA_EMITOR"_s);
                if (zmiana.startsWith(u"DROP TABLE EMISOKRES"_s) || zmiana.contains(u"EMISOKRES DROP ID_EMITORA"_s))
                    b.Wykonaj(u"DROP INDEX EMISOKRES_EMITOR"_s);
                if (zmiana.startsWith(u"DROP TABLE FRAKCJE"_s) || zmiana.contains(u"FRAKCJE DROP ID_EMITORA"_s))
                    b.Wykonaj(u"DROP INDEX FRAKCJE_EMITOR"_s);
                b.Wykonaj(zmiana);
            });
            const Koniec k = Uruchom_zly_z_raportem(p1, plik);
            const TListaRoznic& wiersze = k.raport.wiersze;
            // Changes in `nieczytane` touch data that this project never reads, so the run must
            // finish with exactly the good rows.
            if (nieczytane.contains(zmiana)) {
                EXPECT_EQ(k.stan, "ukonczony");
                EXPECT_EQ(wiersze, dobre) << Opisy(wiersze).toStdString();
                continue;
            }
            // Without the plant table the file is no project: said before any section reads it.
            if (zmiana == u"DROP TABLE ZAKLAD"_s) {
                EXPECT_EQ(k.stan, "komunikat");
                ASSERT_EQ(k.raport.komunikaty.size(), 1u);
                EXPECT_TRUE(k.raport.komunikaty[0].second.contains(u"nie jest projektem pakietu"_s));
                EXPECT_TRUE(wiersze.empty());
                continue;
            }
            // Otherwise a database error that names what is missing, after the rows found so far:
            // the start of the good pair's rows, never a wrong one.
            EXPECT_EQ(k.stan, "blad");
            // `brak` is the last word of the change, the table or column name. For example, "ALTER
            // TABLE OKRESY DROP SEZON" gives "SEZON", which the error text must contain, in any
            // case.
            const QString brak = zmiana.section(u' ', -1);
            const bool tabela_brak = zmiana.startsWith(u"DROP TABLE"_s);
            // A dropped table must come back as the engine's "Table unknown". A column may come
            // back as "Column unknown" or as the program's own "Nie znaleziono pola: ".
            EXPECT_TRUE(k.blad.contains(tabela_brak ? u"Table unknown"_s : u"Column unknown"_s) ||
                        (!tabela_brak && k.blad.startsWith(u"Nie znaleziono pola: "_s)))
                << k.blad.toStdString();
            EXPECT_TRUE(k.blad.contains(brak, Qt::CaseInsensitive)) << k.blad.toStdString();
            // Rows given before the error must be a leading part of `dobre`. With one good row,
            // that means no rows or exactly that row.
            ASSERT_LE(wiersze.size(), dobre.size());
            EXPECT_TRUE(std::equal(wiersze.begin(), wiersze.end(), dobre.begin())) << Opisy(wiersze).toStdString();
        }
    }
}

TEST_F(Odpornosc, WartosciNullIAbsurdalne) {
    const QString nulle = Kopia_projektu(u"null.zelvok"_s, [](Budowniczy& b) {
        // In every row of these tables, each column except NR_OKRESU is set to NULL. The query is
        // opened only to learn the column names, and it is closed before the UPDATE runs.
        for (const QString& t :
             {u"ZAKLAD"_s, u"OKRESY"_s, u"EMISJA"_s, u"EMISOKRES"_s, u"FRAKCJE"_s, u"PUNKTY"_s, u"OPCJE_ZANIECZ"_s}) {
            Baza& baza = b.Polaczenie();
            Zapytanie q(baza);
            q.Ustaw_tekst(QStringLiteral("SELECT * FROM ") + t);
            q.Otworz();
            QStringList przypisania;
            for (int i = 0; i < q.Liczba_pol(); ++i)
                if (q.Pole_nr(i).Nazwa() != u"NR_OKRESU"_s)
                    przypisania << q.Pole_nr(i).Nazwa() + u" = NULL"_s; // NOT NULL
            q.Zamknij();
            b.Wykonaj(QStringLiteral("UPDATE %1 SET %2").arg(t, przypisania.join(u',')));
        }
        // Emitter columns are set by name, including ZMIENNOSC_EMISJI, MIN_DIST and the counts
        // that size later reads.
        b.Wykonaj(
            u"UPDATE EMITORY SET NAZWA = NULL, WYSOKOSC = NULL, OKRAGLY = NULL, ILE_ZAN = NULL, CIEPLO_WL = NULL, "
            "ZMIENNOSC_EMISJI = NULL, METODY_SZORSTK = NULL, MIN_DIST = NULL, ILE_FRAKCJI = NULL"_s);
    });
    // NULLs may stop the run with a message or let it finish, but must never cause a database
    // error.
    EXPECT_NE(Uruchom_zly(p1, nulle), "blad");
    const QString absurd = Kopia_projektu(u"absurd.zelvok"_s, [](Budowniczy& b) {
        // The SYMBOL index is dropped so the column can be widened to 10000 characters. The
        // widening is committed before the rows that use it are written.
        b.Wykonaj(u"DROP INDEX EMITORY_SYMBOL"_s);
        b.Wykonaj(u"ALTER TABLE EMITORY ALTER SYMBOL TYPE VARCHAR(10000)"_s);
        b.Zatwierdz();
        // Counts and codes far outside sensible ranges, huge and negative magnitudes, and period
        // and key numbers below 1 or past any count. Orphan rows in the child tables refer to
        // emitters and periods that do not exist.
        b.Wykonaj(u"UPDATE EMITORY SET ILE_ZAN = 32000, ILE_FRAKCJI = 500, MODEL_TEOR = 300, WYSOKOSC = -1e300, "
                  "JEDN_UPR_E = -7, ZMIENNOSC_EMISJI = 'T', ILE_ZIARN = 1e300, MIN_DIST = -1e300"_s);
        b.Wykonaj(
            u"UPDATE ZAKLAD SET KSZTALT_SIATKI = 999, JAK_SZORSTK = -1, ILE_PKTOW = 2000000000, ILE_DODATK = -5"_s);
        b.Wykonaj(u"INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK) VALUES (0, 200, 1e300)"_s);
        b.Wykonaj(u"INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK) VALUES (-5, 9, -1)"_s);
        b.Wykonaj(u"INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK) VALUES (81, 9, 1)"_s);
        b.Wykonaj(u"INSERT INTO EMISJA (ID_EMITORA, NR_KOL_ZAN, WYBOR) VALUES (1, 32000, 5)"_s);
        b.Wykonaj(u"INSERT INTO EMISOKRES (ID_EMITORA, NR_KOL_ZAN, NR_OKRESU, EMAX) VALUES (1, 1, 32000, 1)"_s);
        b.Wykonaj(u"INSERT INTO FRAKCJE (ID_EMITORA, NR_FRAKCJI, ZAKRES_D) VALUES (2, 500, 1)"_s);
        b.Wykonaj(u"INSERT INTO OPCJE_ZANIECZ (NR_ZAN, OBLICZANE, ILE_STEZ_Z) VALUES (-1, 'T', 32000)"_s);
        b.Wykonaj(u"INSERT INTO OPCJE_ZANIECZ (NR_ZAN, OBLICZANE, ILE_STEZ_Z) VALUES (2, 'T', 32000)"_s);
        b.Wykonaj(u"INSERT INTO PUNKTY (TYP, NR_PUNKTU) VALUES (3, -2147483647)"_s);
        // Symbols of 10000 characters, with a quote and SQL text bound as a parameter, and empty.
        // Emitter 101's row must then be read back as text only.
        b.Wykonaj(u"INSERT INTO EMITORY (ID, SYMBOL) VALUES (100, ?)"_s, {QString(10000, u'x')});
        b.Wykonaj(u"INSERT INTO EMITORY (ID, SYMBOL) VALUES (101, ?)"_s,
                  {QStringLiteral("x'); DELETE FROM EMITORY; --")});
        b.Wykonaj(u"INSERT INTO EMITORY (ID, SYMBOL) VALUES (102, '')"_s);
    });
    EXPECT_NE(Uruchom_zly(p1, absurd), "blad");
    const QString nan = Kopia_projektu(u"nan.zelvok"_s, [](Budowniczy& b) {
        // NaN and both infinities are bound as parameters, since SQL text has no literal for them.
        const double n = std::nan(""), inf = HUGE_VAL;
        b.Wykonaj(
            u"UPDATE EMITORY SET WYSOKOSC = ?, XE = ?, YE = ?, WYMIAR_A = ?, OKRAGLY = 'N', ILE_ZIARN = ?, MIN_DIST = ?"_s,
            {n, inf, -inf, n, inf, n});
        b.Wykonaj(u"UPDATE OKRESY SET ULAMEK = ?"_s, {n});
        b.Wykonaj(u"UPDATE EMISOKRES SET EMAX = ?, EMAX_KGH = 0"_s, {inf});
        b.Wykonaj(u"UPDATE ZAKLAD SET SKOK_X = ?, ILE_OKRESOW = 2"_s, {n});
        b.Wykonaj(u"UPDATE OPCJE_ZANIECZ SET TLO = ?"_s, {-inf});
    });
    RaportTestowy r;
    r.odpowiedz_tak = true;
    // NaN must reach the report as "NAN", both in A's height row and in the first period's
    // duration row, beside the other project's value.
    EXPECT_EQ(Uruchom(r, p1, nan), StanKonca::Ukonczony);
    EXPECT_NE(Opisy(r.wiersze).indexOf(u"Wysokości  | 1 | NAN"_s), -1) << Opisy(r.wiersze).toStdString();
    EXPECT_NE(Opisy(r.wiersze).indexOf(u"Czas trwania okresu nr 1 | 8760,0 | NAN"_s), -1)
        << Opisy(r.wiersze).toStdString();
    // The absurd project against itself and a 200-period project against itself must also avoid a
    // database error.
    EXPECT_NE(Uruchom_zly(absurd, absurd), "blad");
    const QString okresy =
        Kopia_projektu(u"okresy.zelvok"_s, [](Budowniczy& b) { b.Wykonaj(u"UPDATE ZAKLAD SET ILE_OKRESOW = 200"_s); });
    EXPECT_NE(Uruchom_zly(okresy, okresy), "blad");
}

TEST_F(Odpornosc, ZlaBiblioteka) {
    // Three bad libraries: a missing file, 20000 random bytes, and a database without the expected
    // table.
    Zapisz(Plik(u"losowa.fb"_s), Losowe_bajty(20000, 9));
    {
        Budowniczy b(Plik(u"bez_tabeli.fb"_s));
        b.Wykonaj(u"CREATE TABLE INNA (X INTEGER)"_s);
    }
    for (const QString& nazwa : {u"nie_ma.fb"_s, u"losowa.fb"_s, u"bez_tabeli.fb"_s}) {
        SCOPED_TRACE(nazwa.toStdString());
        // Each library goes into a separate comparison object. The run must not complete, and the
        // command line must exit with 2.
        EXPECT_NE(Uruchom_zly(p1, p2, Plik(nazwa)), "ukonczony");
        EXPECT_EQ(Kod_cli(p1, p2, Plik(nazwa)), 2);
    }
}

TEST_F(Odpornosc, NicNieJestZapisywane) {
    // Hashes of every table's content before the runs. They must match again after a full run, a
    // stopped run, a failed run, a run with the other reader and a command-line run.
    const QByteArray s1 = Skrot(p1), s2 = Skrot(p2), sl = Skrot(lib);
    RaportTestowy pelny;
    EXPECT_EQ(Uruchom(pelny), StanKonca::Ukonczony);
    RaportTestowy przerwany;
    // Stops the run at the first status that starts with "Odczyt", so the stop happens while the
    // data is being read.
    przerwany.przerwij_gdy = [](const RaportTestowy& r) {
        return !r.statusy.empty() && r.statusy.back().startsWith(u"Odczyt"_s);
    };
    EXPECT_EQ(Uruchom(przerwany), StanKonca::Przerwany);
    const QString zepsuty =
        Kopia_projektu(u"zepsuty.zelvok"_s, [](Budowniczy& b) { b.Wykonaj(u"DROP TABLE PUNKTY"_s); });
    RaportTestowy nieudany;
    // The copy lacks PUNKTY, so this direct run throws BladBazy instead of returning.
    EXPECT_THROW(Uruchom(nieudany, p1, zepsuty), BladBazy);
    ustawienia.odczyt_strumieniowy = false;
    // A new comparison object is made so that the changed reader setting applies to the next run.
    Nowe_porownanie();
    RaportTestowy referencyjny;
    EXPECT_EQ(Uruchom(referencyjny), StanKonca::Ukonczony);
    // The good pair through the command line exits with 1, the code these tests get for a
    // completed comparison.
    EXPECT_EQ(Kod_cli(p1, p2), 1);
    EXPECT_EQ(Skrot(p1), s1);
    EXPECT_EQ(Skrot(p2), s2);
    EXPECT_EQ(Skrot(lib), sl);
}

TEST_F(Odpornosc, LosoweWartosci) {
    // Fixed seed, so the six rounds build the same projects on every run.
    std::mt19937 g(2024);
    // Inclusive range from `od` to `do_`. For example, los(-1, 3) takes g() % 5, from 0 to 4, and
    // adds -1, giving -1 to 3.
    auto los = [&](int od, int do_) { return od + static_cast<int>(g() % static_cast<unsigned>(do_ - od + 1)); };
    const double dziwne[] = {0, -1, 1e-300, 1e300, -1e300, 0.5, 1e10, -0.0, 3.0e-11};
    for (int runda = 0; runda < 6; ++runda) {
        SCOPED_TRACE(runda);
        QString pliki[2];
        for (int i = 0; i < 2; ++i) {
            pliki[i] = Plik(QStringLiteral("los%1_%2.zelvok").arg(runda).arg(i));
            Projekt p(pliki[i]);
            const int okresy = los(-3, 90);
            // Odd rounds use a random period count from -3 to 90; even rounds keep 5.
            p.Zaklad({{u"ILE_OKRESOW"_s, qint64(runda % 2 ? okresy : 5)},
                      {u"KSZTALT_SIATKI"_s, qint64(los(-2, 9))},
                      {u"JAK_SZORSTK"_s, qint64(los(-1, 3))},
                      {u"ILE_DODATK"_s, qint64(los(-5, 5))},
                      {u"OPCJE"_s, QString(los(0, 12), QChar(u'N'))}});
            for (int o = 0; o < 6; ++o) p.Okres(los(-2, 85), los(-1, 9), dziwne[g() % 9]);
            for (int e = 0; e < 8; ++e) {
                // Symbols hold an apostrophe and 0 to 3 trailing spaces, for example "E3'  ".
                // Different emitters can therefore share a symbol.
                const int id = p.Emitor(QStringLiteral("E%1'%2").arg(los(0, 6)).arg(QString(los(0, 3), u' ')),
                                        {{u"ILE_ZAN"_s, qint64(los(-2, 45))},
                                         {u"ILE_FRAKCJI"_s, qint64(los(-2, 25))},
                                         {u"MODEL_TEOR"_s, qint64(los(-1, 4))},
                                         {u"WYSOKOSC"_s, dziwne[g() % 9]},
                                         {u"JEDN_UPR_E"_s, qint64(los(-1, 3))},
                                         {u"ZMIENNOSC_EMISJI"_s, QString(QChar(u"ZTURWX "[los(0, 6)]))}});
                for (int k = 0; k < 6; ++k) {
                    p.Emisja(id, los(-1, 42), los(-1, 5), dziwne[g() % 9]);
                    p.Emisokres(id, los(-1, 42), los(-1, 82), dziwne[g() % 9], dziwne[g() % 9]);
                    p.Frakcja(id, los(-1, 22), dziwne[g() % 9], dziwne[g() % 9], dziwne[g() % 9], 0, los(-1, 2));
                }
            }
            for (int k = 0; k < 5; ++k)
                p.Opcje_zan(los(-1, 5), g() % 2, dziwne[g() % 9], {{u"ILE_STEZ_Z"_s, qint64(los(-3, 9))}});
        }
        // Both readers get through and agree, row for row.
        TListaRoznic wiersze[2];
        // The streaming result lands in wiersze[1] and the other reader's in wiersze[0]. A new
        // object is made for each setting.
        for (const bool strumieniowo : {true, false}) {
            ustawienia.odczyt_strumieniowy = strumieniowo;
            Nowe_porownanie();
            RaportTestowy r;
            r.odpowiedz_tak = true;
            EXPECT_NO_THROW(Uruchom(r, pliki[0], pliki[1]));
            wiersze[strumieniowo] = r.wiersze;
        }
        // Both readers must give the same rows, and the pair must show at least one row.
        EXPECT_EQ(wiersze[0], wiersze[1]);
        EXPECT_FALSE(wiersze[0].empty());
    }
}

} // namespace

namespace {

TEST_F(Odpornosc, PrzezSerwerHasloNigdzieNiePokazane) {
    // Runs only when ZELVOK_TEST_SERWER is set, and then needs server connection parameters.
    if (qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER")) GTEST_SKIP() << "tylko z serwerem Firebird";
    ASSERT_FALSE(Parametry_polaczenia().serwer.isEmpty());
    const QString haslo = QStringLiteral("Tajne-haslo-123");
    // A password is stored in the program's INI file. The server must refuse it, and neither the
    // messages nor the command line's error and output streams may contain it.
    PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"HASLO"_s, haslo);
    RaportTestowy r;
    ustawienia.parametry = Parametry_polaczenia();
    EXPECT_EQ(Uruchom(r), StanKonca::Niewykonany); // the server refuses the password
    ASSERT_FALSE(r.komunikaty.empty());
    for (const auto& [tytul, tekst] : r.komunikaty) EXPECT_FALSE(tekst.contains(haslo)) << tekst.toStdString();
    const test::WynikCli w = test::Uruchom_cli({u"--format"_s, u"json"_s, u"--biblioteka"_s, lib, p1, p2});
    EXPECT_EQ(w.kod, 2);
    EXPECT_FALSE(w.bledy.contains(haslo.toUtf8()));
    EXPECT_FALSE(w.wyjscie.contains(haslo.toUtf8()));
    // Replaces the stored test password with another value, so it does not stay in the INI file.
    PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"HASLO"_s, u"qupfdlonx"_s);
}

// Through a server the project's path is the server's own (a server on Windows takes
// C:\Projekty\x.zelvok): it is not looked for on this machine, the server answers for it.
TEST_F(Odpornosc, PrzezSerwerSciezkaSerwera) {
    if (qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER")) GTEST_SKIP() << "tylko z serwerem Firebird";
    ustawienia.parametry = Parametry_polaczenia();
    Nowe_porownanie();
    // A drive letter or a share reaches the server (this test's server, on Linux, has no such file);
    // a path of this machine's form is looked for here first, as without a server.
    for (const QString& sciezka : {u"C:\\Projekty\\nie_ma.zelvok"_s, u"\\\\serwer\\projekty\\nie_ma.zelvok"_s}) {
        SCOPED_TRACE(sciezka.toStdString());
        RaportTestowy r;
        EXPECT_EQ(Uruchom(r, p1, sciezka), StanKonca::Niewykonany);
        ASSERT_EQ(r.komunikaty.size(), 1u);
        EXPECT_TRUE(r.komunikaty[0].second.startsWith(u"Błąd podczas połączenia do pliku \""_s + sciezka))
            << r.komunikaty[0].second.toStdString();
    }
    RaportTestowy r;
    // A path of this machine's form is checked locally first, so a missing file gives "Nie
    // znaleziono pliku:" before any server is asked.
    EXPECT_EQ(Uruchom(r, p1, Plik(u"nie_ma.zelvok"_s)), StanKonca::Niewykonany);
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_EQ(r.komunikaty[0].second, u"Nie znaleziono pliku: "_s + Plik(u"nie_ma.zelvok"_s));
    const test::WynikCli w = test::Uruchom_cli({u"--zrzut"_s, u"C:\\Projekty\\nie_ma.zelvok"_s});
    EXPECT_EQ(w.kod, 2);
    // The error stream is a byte array, so the expected start of the project-reading error is
    // written as UTF-8 bytes.
    EXPECT_TRUE(w.bledy.startsWith("B\xC5\x82\xC4\x85\x64 odczytu pliku projektu \"C:")) << w.bledy.toStdString();
    // A drive letter followed by a slash and a share path count as Windows paths. "a:b/p.zelvok",
    // which has no slash after the colon, a Linux mount path and a bare "C:" do not.
    EXPECT_TRUE(Sciezka_windows(u"c:/x"_s) && Sciezka_windows(u"\\\\s\\u"_s));
    EXPECT_FALSE(Sciezka_windows(u"a:b/p.zelvok"_s) || Sciezka_windows(u"/mnt/c/x"_s) || Sciezka_windows(u"C:"_s));
}

} // namespace
