#include "Pomoc.h"
#include "Schemat.h"
#include "baza/Baza.h"

#include <cmath>

using namespace zelvok;
using zelvok::test::Srodowisko;

namespace {

class WarstwaBazy : public Srodowisko {
  protected:
    void SetUp() override {
        Srodowisko::SetUp();
        sciezka = Plik("typy.fdb");
        budowa::Budowniczy b(sciezka);
        b.Wykonaj(
            "CREATE TABLE TYPY (ID INTEGER, S SMALLINT, I INTEGER, B BIGINT, N92 NUMERIC(9,2), N184 NUMERIC(18,4),"
            " D51 DECIMAL(5,1), F FLOAT, DP DOUBLE PRECISION, C CHAR(5), V VARCHAR(20),"
            " VN VARCHAR(20) CHARACTER SET NONE, T BLOB SUB_TYPE TEXT, DT DATE, TS TIMESTAMP, FL CHAR(1))");
        b.Zatwierdz();
        b.Wstaw("TYPY", {{"ID", qint64(1)},
                         {"S", qint64(-7)},
                         {"I", qint64(123456)},
                         {"B", qint64(9000000000LL)},
                         {"N92", 0.3},
                         {"N184", -12.3456},
                         {"D51", 2.5},
                         {"F", 1.5},
                         {"DP", 0.1},
                         {"C", QStringLiteral("ab")},
                         {"V", QStringLiteral("Zażółć gęślą")},
                         {"VN", QStringLiteral("żółw")},
                         {"T", QStringLiteral("linia 1\r\nróża")},
                         {"FL", QStringLiteral("T")}});
        b.Wykonaj("UPDATE TYPY SET DT = '2024-02-29', TS = '2024-02-29 13:45:10'");
        b.Wstaw("TYPY", {{"ID", qint64(2)}}); // every other column NULL
        b.Zatwierdz();
    }
    QString sciezka;
};

TEST_F(WarstwaBazy, TypyWartosciINull) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst("SELECT * FROM TYPY ORDER BY ID");
    q.Otworz();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.Pole_o_nazwie("s").Jako_calkowita(), -7);
    EXPECT_EQ(q.Pole_o_nazwie("I").Jako_double(), 123456.0);
    EXPECT_EQ(q.Pole_o_nazwie("B").Jako_int64(), 9000000000LL);
    EXPECT_EQ(q.Pole_o_nazwie("N92").Jako_double(), 0.3); // the stored 30 divided by 100: the double nearest 0.3
    EXPECT_EQ(q.Pole_o_nazwie("N184").Jako_double(), -12.3456);
    EXPECT_EQ(q.Pole_o_nazwie("N92").Jako_tekst(), QStringLiteral("0.30"));
    EXPECT_EQ(q.Pole_o_nazwie("D51").Jako_calkowita(), 2); // halves to even
    EXPECT_EQ(q.Pole_o_nazwie("F").Jako_double(), 1.5);
    EXPECT_EQ(q.Pole_o_nazwie("Dp").Jako_double(), 0.1);
    EXPECT_EQ(q.Pole_o_nazwie("C").Jako_tekst(), QStringLiteral("ab   "));
    EXPECT_EQ(q.Pole_o_nazwie("V").Jako_tekst(), QStringLiteral("Zażółć gęślą"));
    EXPECT_EQ(q.Pole_o_nazwie("VN").Jako_tekst(),
              QStringLiteral("żółw")); // raw bytes of a NONE column, read as WIN1250
    EXPECT_EQ(q.Pole_o_nazwie("T").Jako_tekst(), QStringLiteral("linia 1\r\nróża"));
    EXPECT_EQ(q.Pole_o_nazwie("DT").Jako_tekst(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(q.Pole_o_nazwie("TS").Jako_tekst(), QStringLiteral("2024-02-29 13:45:10"));
    EXPECT_TRUE(q.Pole_o_nazwie("FL").Jako_flaga());
    EXPECT_FALSE(q.Pole_o_nazwie("FL").Jest_null());
    q.Nastepny();
    ASSERT_FALSE(q.Eof());
    for (int i = 1; i < q.Liczba_pol(); ++i) {
        const Pole& p = q.Pole_nr(i);
        EXPECT_TRUE(p.Jest_null()) << p.Nazwa().toStdString();
        EXPECT_EQ(p.Jako_int64(), 0);
        EXPECT_EQ(p.Jako_double(), 0.0);
        EXPECT_EQ(p.Jako_tekst(), QString());
        EXPECT_FALSE(p.Jako_flaga());
    }
    q.Nastepny();
    EXPECT_TRUE(q.Eof());
    EXPECT_TRUE(q.Pole_nr(0).Jest_null()); // past the last row
}

TEST_F(WarstwaBazy, PolaPoNazwieBezWzgleduNaWielkoscLiter) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst("select id, v as Opis from typy where id = 1");
    q.Otworz();
    EXPECT_EQ(q.Pole_o_nazwie("OPIS").Jako_tekst(), QStringLiteral("Zażółć gęślą"));
    EXPECT_NE(q.Znajdz_pole("opis"), nullptr);
    EXPECT_EQ(q.Znajdz_pole("BRAK"), nullptr);
    EXPECT_THROW(q.Pole_o_nazwie("BRAK"), BrakPola);
}

TEST_F(WarstwaBazy, ParametryWiazaneNieZmieniajaZapytania) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    // A value longer than the column would be truncated by the server; the cast lets it compare.
    q.Ustaw_tekst("SELECT COUNT(*) FROM TYPY WHERE V = CAST(? AS VARCHAR(8191))");
    for (const auto& [wartosc, ile] : std::vector<std::pair<QString, int>>{
             {"Zażółć gęślą", 1}, {"Zażółć gęślą   ", 1}, {"' OR 1=1 --", 0}, {"x'); DELETE FROM TYPY; --", 0}}) {
        q.Ustaw_parametr(1, wartosc);
        q.Otworz();
        EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), ile) << wartosc.toStdString();
        q.Zamknij();
    }
    q.Ustaw_tekst("SELECT ID FROM TYPY WHERE I = ? AND DP = ?");
    q.Ustaw_parametr(1, qint64(123456));
    q.Ustaw_parametr(2, 0.1);
    q.Otworz();
    EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), 1);
}

TEST_F(WarstwaBazy, TransakcjaTylkoDoOdczytu) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst("DELETE FROM TYPY");
    EXPECT_THROW(q.Wykonaj(), BladBazy);
    q.Ustaw_tekst("SELECT COUNT(*) FROM TYPY");
    q.Otworz();
    EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), 2);
}

TEST_F(WarstwaBazy, BledySerweraZKodemSqlIKomunikatem) {
    Baza baza;
    try {
        baza.Polacz(Plik("nie_ma.fdb"), ParametryPolaczenia{});
        FAIL() << "brak pliku nie dał błędu";
    } catch (const BladBazy& b) {
        EXPECT_EQ(b.Sqlcode(), -902);
        EXPECT_TRUE(b.Komunikat().contains(QStringLiteral("nie_ma.fdb"))) << b.Komunikat().toStdString();
    }
    EXPECT_FALSE(baza.Polaczona());
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst("SELECT * FROM NIE_MA_TABELI");
    try {
        q.Otworz();
        FAIL();
    } catch (const BladBazy& b) {
        EXPECT_EQ(b.Sqlcode(), -204);
        EXPECT_TRUE(b.Komunikat().contains(QStringLiteral("NIE_MA_TABELI")));
    }
}

TEST_F(WarstwaBazy, ZapytanieDzialaPoPonownymPolaczeniu) {
    Baza baza;
    Zapytanie q(baza);
    q.Ustaw_tekst("SELECT COUNT(*) FROM TYPY");
    for (int i = 0; i < 3; ++i) {
        baza.Polacz(sciezka, ParametryPolaczenia{});
        q.Otworz();
        EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), 2);
        q.Zamknij();
        baza.Rozlacz();
    }
    EXPECT_THROW(q.Otworz(), BladBazy);
}

TEST_F(WarstwaBazy, PlikKtoryNieJestBaza) {
    QFile f(Plik("tekst.zelvok"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(20000, 'x'));
    f.close();
    Baza baza;
    EXPECT_THROW(baza.Polacz(f.fileName(), ParametryPolaczenia{}), BladBazy);
}

} // namespace
