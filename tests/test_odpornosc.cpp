#include "Pomoc.h"
#include "Schemat.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cmath>
#include <random>
#include <unistd.h>

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;

namespace {

void Zapisz(const QString& plik, const QByteArray& dane) {
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dane);
}

QByteArray Losowe_bajty(int n, unsigned ziarno) {
    std::mt19937 g(ziarno);
    QByteArray b(n, '\0');
    for (char& c : b) c = static_cast<char>(g() & 0xFF);
    return b;
}

// The logical content of a database: every row of every table of ours, as text.
QByteArray Skrot(const QString& plik) {
    Baza b;
    b.Polacz(plik, {});
    Zapytanie t(b);
    t.Ustaw_tekst("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    QCryptographicHash h(QCryptographicHash::Sha256);
    QStringList tabele;
    for (t.Otworz(); !t.Eof(); t.Nastepny()) tabele << t.Pole_nr(0).Jako_tekst();
    for (const QString& tabela : tabele) {
        Zapytanie q(b);
        q.Ustaw_tekst("SELECT * FROM " + tabela);
        h.addData(tabela.toUtf8());
        for (q.Otworz(); !q.Eof(); q.Nastepny())
            for (int i = 0; i < q.Liczba_pol(); ++i)
                h.addData((q.Pole_nr(i).Jest_null() ? QStringLiteral("<null>") : q.Pole_nr(i).Jako_tekst()).toUtf8() +
                          '|');
    }
    return h.result();
}

class Odpornosc : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1);
            p.Zaklad({{"ILE_OKRESOW", qint64(2)}});
            p.Okres(2, 1, 0.5);
            const int a = p.Emitor("A", {{"ILE_ZAN", qint64(1)}, {"WYSOKOSC", drugi ? 2.0 : 1.0}});
            p.Emisja(a, 1, 1, 1.0);
            p.Emisokres(a, 1, 1, 10);
            p.Emitor("B", {{"ILE_FRAKCJI", qint64(2)}});
            p.Frakcja(2, 1, 0, 2.5, 40);
            p.Punkt(3, 1, 1, 1);
            p.Opcje_zan(1, true, 1);
        }
        dobre = {{"A Wysokości ", "1", "2"}};
    }
    // A run on the given pair; a failure must be a message or a database error, and the same
    // object must then compare a good pair.
    std::string Uruchom_zly(const QString& a, const QString& b, const QString& biblioteka = QString()) {
        RaportTestowy r;
        r.odpowiedz_tak = true;
        std::string opis;
        try {
            // A library of its own needs an object of its own; projects go through the test's object.
            std::unique_ptr<Porownanie> inne;
            if (!biblioteka.isEmpty()) {
                UstawieniaPorownania u = ustawienia;
                u.plik_biblioteki = biblioteka;
                inne = std::make_unique<Porownanie>(u);
            }
            const WynikTestu w = (inne ? *inne : Porownanie_testu()).Testuj(a, b, r);
            opis = w == WynikTestu::Niewykonany ? "komunikat" : "ukonczony";
            if (w == WynikTestu::Niewykonany) {
                EXPECT_FALSE(r.komunikaty.empty());
            }
        } catch (const BladBazy& e) {
            EXPECT_FALSE(e.Komunikat().isEmpty());
            opis = "blad";
        }
        RaportTestowy dobry;
        EXPECT_EQ(Uruchom(dobry), WynikTestu::Ukonczony);
        EXPECT_EQ(dobry.wiersze, dobre) << Opisy(dobry.wiersze).toStdString();
        return opis;
    }
    int Kod_cli(const QString& a, const QString& b, const QString& biblioteka = QString()) {
        QProcess p;
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral(SCIEZKA_CLI), {"--tak", "--biblioteka", biblioteka.isEmpty() ? lib : biblioteka, a, b});
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_FALSE(p.readAllStandardError().isEmpty());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // A copy of project 2 changed by `zmien`.
    QString Kopia_projektu(const QString& nazwa, const std::function<void(Budowniczy&)>& zmien) {
        const QString plik = Plik(nazwa);
        QFile::remove(plik);
        EXPECT_TRUE(QFile::copy(p2, plik));
        Budowniczy b(plik, Budowniczy::Istniejacy{});
        zmien(b);
        b.Zatwierdz();
        return plik;
    }
    TListaRoznic dobre;
};

} // namespace

namespace {

TEST_F(Odpornosc, ZlePlikiProjektow) {
    Zapisz(Plik("pusty.zelvok"), {});
    Zapisz(Plik("losowy.zelvok"), Losowe_bajty(65536, 5));
    Zapisz(Plik("tekst.zelvok"), QByteArray("[BIBLIOTEKA]\r\nPLIK=x\r\n").repeated(500));
    QFile dobry(p2);
    ASSERT_TRUE(dobry.open(QIODevice::ReadOnly));
    const QByteArray calosc = dobry.readAll();
    Zapisz(Plik("obciety.zelvok"), calosc.left(calosc.size() / 2));
    Zapisz(Plik("naglowek.zelvok"), calosc.left(1024));
    QDir().mkpath(Plik("katalog.zelvok"));
    {
        Budowniczy inny(Plik("inny.zelvok"));
        inny.Wykonaj("CREATE TABLE FAKTURY (NR INTEGER, KWOTA NUMERIC(15,2))");
    }
    int przypadki = 0;
    for (const char* nazwa : {"pusty.zelvok", "losowy.zelvok", "tekst.zelvok", "obciety.zelvok", "naglowek.zelvok",
                              "katalog.zelvok", "inny.zelvok"}) {
        SCOPED_TRACE(nazwa);
        const std::string wynik = Uruchom_zly(p1, Plik(nazwa));
        EXPECT_NE(wynik, "ukonczony");
        EXPECT_EQ(Kod_cli(p1, Plik(nazwa)), 2);
        ++przypadki;
    }
    EXPECT_EQ(przypadki, 7);
}

TEST_F(Odpornosc, BrakPrawDoOdczytu) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const QString plik = Plik("zamkniety.zelvok");
    QFile::copy(p2, plik);
    QFile::setPermissions(plik, QFileDevice::WriteOwner);
    EXPECT_NE(Uruchom_zly(p1, plik), "ukonczony");
}

TEST_F(Odpornosc, ProjektOtwartyWylacznieWInnymProcesie) {
    // isql of the installed engine in its default mode opens the file exclusively.
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD", "/usr/lib/x86_64-linux-gnu/firebird/3.0");
    isql.setProcessEnvironment(env);
    isql.start("isql-fb", {"-q", p2});
    if (!isql.waitForStarted(10000)) GTEST_SKIP() << "brak isql-fb";
    isql.write("select count(*) from emitory;\n");
    ASSERT_TRUE(isql.waitForReadyRead(20000));
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), WynikTestu::Niewykonany);
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_TRUE(r.komunikaty[0].second.startsWith(QStringLiteral("Błąd podczas połączenia do pliku \"") + p2));
    EXPECT_EQ(Kod_cli(p1, p2), 2);
    isql.closeWriteChannel();
    isql.waitForFinished(20000);
    RaportTestowy dobry;
    EXPECT_EQ(Uruchom(dobry), WynikTestu::Ukonczony);
}

TEST_F(Odpornosc, BrakujaceTabeleIKolumny) {
    const std::vector<std::pair<const char*, QStringList>> kolumny = {
        {"ZAKLAD",
         {"ILE_OKRESOW", "NR_ROZY", "ROZA_NAZWA", "KSZTALT_SIATKI", "JAK_SZORSTK", "STALA_SZORSTK", "ILE_PKTOW",
          "ILE_DODATK", "ALFA", "UKRYC_WEWN", "POCZ_X", "SKOK_X", "KONIEC_X", "POCZ_Y", "SKOK_Y", "KONIEC_Y"}},
        {"OKRESY", {"NR_OKRESU", "SEZON", "ULAMEK", "NAZWA"}},
        {"EMITORY", {"SYMBOL",
                     "NAZWA",
                     "MODEL_TEOR",
                     "ZADASZONY",
                     "BOCZNY",
                     "OKRAGLY",
                     "WYSOKOSC",
                     "WYMIAR_A",
                     "WYMIAR_B",
                     "PREDK1",
                     "TEMP2",
                     "CIEPLO_WL",
                     "ILE_ZAN",
                     "XE",
                     "YE",
                     "Z0",
                     "Z0_GRZ",
                     "Z0_LAT",
                     "ODL_BUD",
                     "WYS_BUD",
                     "XBUD",
                     "YBUD",
                     "MNOZN_EMAX11",
                     "MIN_PREDK_UN",
                     "WPIS_CZASU",
                     "WPIS_EMISWOKR",
                     "EMAX_KGH",
                     "ILE_FRAKCJI",
                     "GEST_PYLU",
                     "PREDKOSC_OBL",
                     "NR_WZORCA_FR",
                     "CZAS_OKR1",
                     "VN_SUCHE",
                     "VN_WILG",
                     "ILE_ZIARN",
                     "WSP_KSZT",
                     "NR_WSP_KSZT",
                     "UPROSZCZ_E",
                     "JEDN_UPR_E",
                     "STALE_PARAM",
                     "METODY_SZORSTK",
                     "ILE_POW_R",
                     "ILE_POW_G",
                     "ILE_POW_L",
                     "KREAT_EMAX_PROP",
                     "ILE_WARIANT_EMI"}},
        {"EMISJA", {"ID_EMITORA", "NR_KOL_ZAN", "ID_ZRODLA", "WYBOR", "EROK", "STEZ", "ZALEZY_OD_PREDK"}},
        {"EMISOKRES", {"ID_EMITORA", "NR_KOL_ZAN", "NR_OKRESU", "ID_ZRODLA", "EMAX", "EMAX_KGH", "UDZ_EMPYLU"}},
        {"FRAKCJE",
         {"ID_EMITORA", "NR_FRAKCJI", "NR_OKRESU", "ID_ZRODLA", "TYP", "ZAKRES_D", "ZAKRES_G", "UDZIAL", "PREDK_OPAD"}},
        {"PUNKTY", {"TYP", "NR_PUNKTU", "X", "Y", "Z0_ROK", "Z0_GRZ", "Z0_LAT", "OBSZAR"}},
        {"OPCJE_ZANIECZ", {"NR_ZAN", "TYP", "OBLICZANE", "TLO", "ILE_STEZ_Z", "KOMA_MAX", "KOMA_SR"}},
    };
    int bledy = 0, wszystkie = 0;
    QStringList bez_bledu;
    for (const auto& [tabela, lista] : kolumny) {
        QStringList zmiany = {QStringLiteral("DROP TABLE ") + tabela};
        for (const QString& k : lista) zmiany << QStringLiteral("ALTER TABLE %1 DROP %2").arg(tabela, k);
        for (const QString& zmiana : zmiany) {
            SCOPED_TRACE(zmiana.toStdString());
            const QString plik = Kopia_projektu("bez.zelvok", [&](Budowniczy& b) {
                if (zmiana.startsWith("ALTER TABLE EMITORY DROP SYMBOL")) b.Wykonaj("DROP INDEX EMITORY_SYMBOL");
                if (zmiana.startsWith("DROP TABLE EMITORY") || zmiana.contains("EMITORY DROP ID"))
                    b.Wykonaj("ALTER TABLE EMITORY DROP CONSTRAINT INTEG_3");
                if (zmiana.startsWith("DROP TABLE EMISJA") || zmiana.contains("EMISJA DROP ID_EMITORA"))
                    b.Wykonaj("DROP INDEX EMISJA_EMITOR");
                if (zmiana.startsWith("DROP TABLE EMISOKRES") || zmiana.contains("EMISOKRES DROP ID_EMITORA"))
                    b.Wykonaj("DROP INDEX EMISOKRES_EMITOR");
                if (zmiana.startsWith("DROP TABLE FRAKCJE") || zmiana.contains("FRAKCJE DROP ID_EMITORA"))
                    b.Wykonaj("DROP INDEX FRAKCJE_EMITOR");
                b.Wykonaj(zmiana);
            });
            const std::string wynik = Uruchom_zly(p1, plik);
            if (wynik == "blad")
                ++bledy;
            else
                bez_bledu << zmiana;
            ++wszystkie;
        }
    }
    // A missing column fails only where it is read: UPROSZCZ_E is not read while ZMIENNOSC_EMISJI
    // holds a letter, and no point is read while ILE_PKTOW is 0.
    EXPECT_EQ(bledy + bez_bledu.size(), wszystkie);
    EXPECT_EQ(bez_bledu.join(';').toStdString(),
              "ALTER TABLE EMITORY DROP UPROSZCZ_E;ALTER TABLE PUNKTY DROP X;ALTER TABLE PUNKTY DROP Y;ALTER TABLE "
              "PUNKTY DROP "
              "Z0_ROK;ALTER TABLE PUNKTY DROP Z0_GRZ;ALTER TABLE PUNKTY DROP Z0_LAT;ALTER TABLE PUNKTY DROP OBSZAR");
}

TEST_F(Odpornosc, WartosciNullIAbsurdalne) {
    const QString nulle = Kopia_projektu("null.zelvok", [](Budowniczy& b) {
        for (const char* t : {"ZAKLAD", "OKRESY", "EMISJA", "EMISOKRES", "FRAKCJE", "PUNKTY", "OPCJE_ZANIECZ"}) {
            Baza& baza = b.Polaczenie();
            Zapytanie q(baza);
            q.Ustaw_tekst(QStringLiteral("SELECT * FROM ") + t);
            q.Otworz();
            QStringList przypisania;
            for (int i = 0; i < q.Liczba_pol(); ++i)
                if (q.Pole_nr(i).Nazwa() != "NR_OKRESU") przypisania << q.Pole_nr(i).Nazwa() + " = NULL"; // NOT NULL
            q.Zamknij();
            b.Wykonaj(QStringLiteral("UPDATE %1 SET %2").arg(t, przypisania.join(',')));
        }
        b.Wykonaj("UPDATE EMITORY SET NAZWA = NULL, WYSOKOSC = NULL, OKRAGLY = NULL, ILE_ZAN = NULL, CIEPLO_WL = NULL, "
                  "ZMIENNOSC_EMISJI = NULL, METODY_SZORSTK = NULL, MIN_DIST = NULL, ILE_FRAKCJI = NULL");
    });
    EXPECT_NE(Uruchom_zly(p1, nulle), "blad");
    const QString absurd = Kopia_projektu("absurd.zelvok", [](Budowniczy& b) {
        b.Wykonaj("DROP INDEX EMITORY_SYMBOL");
        b.Wykonaj("ALTER TABLE EMITORY ALTER SYMBOL TYPE VARCHAR(10000)");
        b.Zatwierdz();
        b.Wykonaj("UPDATE EMITORY SET ILE_ZAN = 32000, ILE_FRAKCJI = 500, MODEL_TEOR = 300, WYSOKOSC = -1e300, "
                  "JEDN_UPR_E = -7, ZMIENNOSC_EMISJI = 'T', ILE_ZIARN = 1e300, MIN_DIST = -1e300");
        b.Wykonaj("UPDATE ZAKLAD SET KSZTALT_SIATKI = 999, JAK_SZORSTK = -1, ILE_PKTOW = 2000000000, ILE_DODATK = -5");
        b.Wykonaj("INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK) VALUES (0, 200, 1e300)");
        b.Wykonaj("INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK) VALUES (-5, 9, -1)");
        b.Wykonaj("INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK) VALUES (81, 9, 1)");
        b.Wykonaj("INSERT INTO EMISJA (ID_EMITORA, NR_KOL_ZAN, WYBOR) VALUES (1, 32000, 5)");
        b.Wykonaj("INSERT INTO EMISOKRES (ID_EMITORA, NR_KOL_ZAN, NR_OKRESU, EMAX) VALUES (1, 1, 32000, 1)");
        b.Wykonaj("INSERT INTO FRAKCJE (ID_EMITORA, NR_FRAKCJI, ZAKRES_D) VALUES (2, 500, 1)");
        b.Wykonaj("INSERT INTO OPCJE_ZANIECZ (NR_ZAN, OBLICZANE, ILE_STEZ_Z) VALUES (-1, 'T', 32000)");
        b.Wykonaj("INSERT INTO OPCJE_ZANIECZ (NR_ZAN, OBLICZANE, ILE_STEZ_Z) VALUES (2, 'T', 32000)");
        b.Wykonaj("INSERT INTO PUNKTY (TYP, NR_PUNKTU) VALUES (3, -2147483647)");
        b.Wykonaj("INSERT INTO EMITORY (ID, SYMBOL) VALUES (100, ?)", {QString(10000, 'x')});
        b.Wykonaj("INSERT INTO EMITORY (ID, SYMBOL) VALUES (101, ?)", {QStringLiteral("x'); DELETE FROM EMITORY; --")});
        b.Wykonaj("INSERT INTO EMITORY (ID, SYMBOL) VALUES (102, '')");
    });
    EXPECT_NE(Uruchom_zly(p1, absurd), "blad");
    const QString nan = Kopia_projektu("nan.zelvok", [](Budowniczy& b) {
        const double n = std::nan(""), inf = HUGE_VAL;
        b.Wykonaj(
            "UPDATE EMITORY SET WYSOKOSC = ?, XE = ?, YE = ?, WYMIAR_A = ?, OKRAGLY = 'N', ILE_ZIARN = ?, MIN_DIST = ?",
            {n, inf, -inf, n, inf, n});
        b.Wykonaj("UPDATE OKRESY SET ULAMEK = ?", {n});
        b.Wykonaj("UPDATE EMISOKRES SET EMAX = ?, EMAX_KGH = 0", {inf});
        b.Wykonaj("UPDATE ZAKLAD SET SKOK_X = ?, ILE_OKRESOW = 2", {n});
        b.Wykonaj("UPDATE OPCJE_ZANIECZ SET TLO = ?", {-inf});
    });
    RaportTestowy r;
    r.odpowiedz_tak = true;
    EXPECT_EQ(Uruchom(r, p1, nan), WynikTestu::Ukonczony);
    EXPECT_NE(Opisy(r.wiersze).indexOf("Wysokości  | 1 | NAN"), -1) << Opisy(r.wiersze).toStdString();
    EXPECT_NE(Opisy(r.wiersze).indexOf("Czas trwania okresu nr 1 | 8760,0 | NAN"), -1)
        << Opisy(r.wiersze).toStdString();
    EXPECT_NE(Uruchom_zly(absurd, absurd), "blad");
    const QString okresy =
        Kopia_projektu("okresy.zelvok", [](Budowniczy& b) { b.Wykonaj("UPDATE ZAKLAD SET ILE_OKRESOW = 200"); });
    EXPECT_NE(Uruchom_zly(okresy, okresy), "blad");
}

TEST_F(Odpornosc, ZlaBiblioteka) {
    Zapisz(Plik("losowa.fb"), Losowe_bajty(20000, 9));
    {
        Budowniczy b(Plik("bez_tabeli.fb"));
        b.Wykonaj("CREATE TABLE INNA (X INTEGER)");
    }
    for (const char* nazwa : {"nie_ma.fb", "losowa.fb", "bez_tabeli.fb"}) {
        SCOPED_TRACE(nazwa);
        EXPECT_NE(Uruchom_zly(p1, p2, Plik(nazwa)), "ukonczony");
        EXPECT_EQ(Kod_cli(p1, p2, Plik(nazwa)), 2);
    }
}

TEST_F(Odpornosc, NicNieJestZapisywane) {
    const QByteArray s1 = Skrot(p1), s2 = Skrot(p2), sl = Skrot(lib);
    RaportTestowy pelny;
    EXPECT_EQ(Uruchom(pelny), WynikTestu::Ukonczony);
    RaportTestowy przerwany;
    przerwany.przerwij_gdy = [](const RaportTestowy& r) {
        return !r.statusy.empty() && r.statusy.back().startsWith("Odczyt");
    };
    EXPECT_EQ(Uruchom(przerwany), WynikTestu::Przerwany);
    const QString zepsuty = Kopia_projektu("zepsuty.zelvok", [](Budowniczy& b) { b.Wykonaj("DROP TABLE PUNKTY"); });
    RaportTestowy nieudany;
    EXPECT_THROW(Uruchom(nieudany, p1, zepsuty), BladBazy);
    ustawienia.odczyt_strumieniowy = false;
    Nowe_porownanie();
    RaportTestowy referencyjny;
    EXPECT_EQ(Uruchom(referencyjny), WynikTestu::Ukonczony);
    EXPECT_EQ(Kod_cli(p1, p2), 1);
    EXPECT_EQ(Skrot(p1), s1);
    EXPECT_EQ(Skrot(p2), s2);
    EXPECT_EQ(Skrot(lib), sl);
}

TEST_F(Odpornosc, LosoweWartosci) {
    std::mt19937 g(2024);
    auto los = [&](int od, int do_) { return od + static_cast<int>(g() % static_cast<unsigned>(do_ - od + 1)); };
    const double dziwne[] = {0, -1, 1e-300, 1e300, -1e300, 0.5, 1e10, -0.0, 3.0e-11};
    for (int runda = 0; runda < 6; ++runda) {
        SCOPED_TRACE(runda);
        QString pliki[2];
        for (int i = 0; i < 2; ++i) {
            pliki[i] = Plik(QStringLiteral("los%1_%2.zelvok").arg(runda).arg(i));
            Projekt p(pliki[i]);
            const int okresy = los(-3, 90);
            p.Zaklad({{"ILE_OKRESOW", qint64(runda % 2 ? okresy : 5)},
                      {"KSZTALT_SIATKI", qint64(los(-2, 9))},
                      {"JAK_SZORSTK", qint64(los(-1, 3))},
                      {"ILE_DODATK", qint64(los(-5, 5))},
                      {"OPCJE", QString(los(0, 12), QChar('N'))}});
            for (int o = 0; o < 6; ++o) p.Okres(los(-2, 85), los(-1, 9), dziwne[g() % 9]);
            for (int e = 0; e < 8; ++e) {
                const int id = p.Emitor(QStringLiteral("E%1'%2").arg(los(0, 6)).arg(QString(los(0, 3), ' ')),
                                        {{"ILE_ZAN", qint64(los(-2, 45))},
                                         {"ILE_FRAKCJI", qint64(los(-2, 25))},
                                         {"MODEL_TEOR", qint64(los(-1, 4))},
                                         {"WYSOKOSC", dziwne[g() % 9]},
                                         {"JEDN_UPR_E", qint64(los(-1, 3))},
                                         {"ZMIENNOSC_EMISJI", QString(QChar("ZTURWX "[los(0, 6)]))}});
                for (int k = 0; k < 6; ++k) {
                    p.Emisja(id, los(-1, 42), los(-1, 5), dziwne[g() % 9]);
                    p.Emisokres(id, los(-1, 42), los(-1, 82), dziwne[g() % 9], dziwne[g() % 9]);
                    p.Frakcja(id, los(-1, 22), dziwne[g() % 9], dziwne[g() % 9], dziwne[g() % 9], 0, los(-1, 2));
                }
            }
            for (int k = 0; k < 5; ++k)
                p.Opcje_zan(los(-1, 5), g() % 2, dziwne[g() % 9], {{"ILE_STEZ_Z", qint64(los(-3, 9))}});
        }
        // Both readers get through and agree, row for row.
        TListaRoznic wiersze[2];
        for (const bool strumieniowo : {true, false}) {
            ustawienia.odczyt_strumieniowy = strumieniowo;
            Nowe_porownanie();
            RaportTestowy r;
            r.odpowiedz_tak = true;
            EXPECT_NO_THROW(Uruchom(r, pliki[0], pliki[1]));
            wiersze[strumieniowo] = r.wiersze;
        }
        EXPECT_EQ(wiersze[0], wiersze[1]);
        EXPECT_FALSE(wiersze[0].empty());
    }
}

} // namespace

namespace {

TEST_F(Odpornosc, PrzezSerwerHasloNigdzieNiePokazane) {
    if (qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER")) GTEST_SKIP() << "tylko z serwerem Firebird";
    ASSERT_FALSE(Parametry_polaczenia().serwer.isEmpty());
    const QString haslo = QStringLiteral("Tajne-haslo-123");
    PlikIni(Plik_ini_programu()).Zapisz("FIREBIRD", "HASLO", haslo);
    RaportTestowy r;
    ustawienia.parametry = Parametry_polaczenia();
    EXPECT_EQ(Uruchom(r), WynikTestu::Niewykonany); // the server refuses the password
    ASSERT_FALSE(r.komunikaty.empty());
    for (const auto& [tytul, tekst] : r.komunikaty) EXPECT_FALSE(tekst.contains(haslo)) << tekst.toStdString();
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(SCIEZKA_CLI), {"--format", "json", "--biblioteka", lib, p1, p2});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_FALSE(p.readAllStandardError().contains(haslo.toUtf8()));
    EXPECT_FALSE(p.readAllStandardOutput().contains(haslo.toUtf8()));
    PlikIni(Plik_ini_programu()).Zapisz("FIREBIRD", "HASLO", "qupfdlonx");
}

} // namespace
