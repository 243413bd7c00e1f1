/*
 * Tests the database layer against one table with a column of each SQL type. It covers reading
 * values and NULLs through Zapytanie and Pole, packing a row with ZapisZwiezly and showing it
 * again after the cursor has closed, finding columns by name regardless of case and from memory,
 * bound parameters, the read-only transaction, server errors with their SQL codes, reconnecting,
 * and a file that is not a database. The WarstwaBazy fixture builds the table afresh for each test
 * with two rows: ID 1 with a value in every column, and ID 2 with only its ID.
 */
#include "Pomoc.h"
#include "Schemat.h"
#include "baza/Baza.h"
#include "narzedzia/Zapis_zwiezly.h"

#include <bit>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;

using namespace zelvok;
using zelvok::test::Srodowisko;

namespace {

class WarstwaBazy : public Srodowisko {
  protected:
    // The file is written through budowa::Budowniczy; each test then reads it through Baza.
    void SetUp() override {
        Srodowisko::SetUp();
        sciezka = Plik(u"typy.fdb"_s);
        budowa::Budowniczy b(sciezka);
        b.Wykonaj(
            u"CREATE TABLE TYPY (ID INTEGER, S SMALLINT, I INTEGER, B BIGINT, N92 NUMERIC(9,2), N184 NUMERIC(18,4),"
            " D51 DECIMAL(5,1), F FLOAT, DP DOUBLE PRECISION, C CHAR(5), V VARCHAR(20),"
            " VN VARCHAR(20) CHARACTER SET NONE, T BLOB SUB_TYPE TEXT, DT DATE, TS TIMESTAMP, FL CHAR(1))"_s);
        b.Zatwierdz();
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(1)},
                            {u"S"_s, qint64(-7)},
                            {u"I"_s, qint64(123456)},
                            {u"B"_s, qint64(9000000000LL)},
                            {u"N92"_s, 0.3},
                            {u"N184"_s, -12.3456},
                            {u"D51"_s, 2.5},
                            {u"F"_s, 1.5},
                            {u"DP"_s, 0.1},
                            {u"C"_s, QStringLiteral("ab")},
                            {u"V"_s, QStringLiteral("Zażółć gęślą")},
                            {u"VN"_s, QStringLiteral("żółw")},
                            {u"T"_s, QStringLiteral("linia 1\r\nróża")},
                            {u"FL"_s, QStringLiteral("T")}});
        // The UPDATE has no WHERE, so it sets the date and timestamp of every row there is, at
        // this point only ID 1. It must come before ID 2 is inserted, or that row would not be all
        // NULL.
        b.Wykonaj(u"UPDATE TYPY SET DT = '2024-02-29', TS = '2024-02-29 13:45:10'"_s);
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(2)}}); // every other column NULL
        b.Zatwierdz();
    }
    // The database file, placed by Plik in the fixture's folder.
    QString sciezka;
};

TEST_F(WarstwaBazy, TypyWartosciINull) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst(u"SELECT * FROM TYPY ORDER BY ID"_s);
    q.Otworz();
    ASSERT_FALSE(q.Eof());
    // Lower-case "s" finds column S.
    EXPECT_EQ(q.Pole_o_nazwie(u"s"_s).Jako_calkowita(), -7);
    // An INTEGER column also reads as a double.
    EXPECT_EQ(q.Pole_o_nazwie(u"I"_s).Jako_double(), 123456.0);
    EXPECT_EQ(q.Pole_o_nazwie(u"B"_s).Jako_int64(), 9000000000LL);
    EXPECT_EQ(q.Pole_o_nazwie(u"N92"_s).Jako_double(), 0.3); // the stored 30 divided by 100: the double nearest 0.3
    EXPECT_EQ(q.Pole_o_nazwie(u"N184"_s).Jako_double(), -12.3456);
    // NUMERIC(9,2) text keeps both decimals: "0.30", not "0.3".
    EXPECT_EQ(q.Pole_o_nazwie(u"N92"_s).Jako_tekst(), QStringLiteral("0.30"));
    EXPECT_EQ(q.Pole_o_nazwie(u"D51"_s).Jako_calkowita(), 2); // halves to even
    EXPECT_EQ(q.Pole_o_nazwie(u"F"_s).Jako_double(), 1.5);
    EXPECT_EQ(q.Pole_o_nazwie(u"Dp"_s).Jako_double(), 0.1);
    // CHAR(5) comes back padded to five characters: "ab" and three spaces.
    EXPECT_EQ(q.Pole_o_nazwie(u"C"_s).Jako_tekst(), QStringLiteral("ab   "));
    EXPECT_EQ(q.Pole_o_nazwie(u"V"_s).Jako_tekst(), QStringLiteral("Zażółć gęślą"));
    EXPECT_EQ(q.Pole_o_nazwie(u"VN"_s).Jako_tekst(),
              QStringLiteral("żółw")); // raw bytes of a NONE column, read as WIN1250
    EXPECT_EQ(q.Pole_o_nazwie(u"T"_s).Jako_tekst(), QStringLiteral("linia 1\r\nróża"));
    EXPECT_EQ(q.Pole_o_nazwie(u"DT"_s).Jako_tekst(), QStringLiteral("2024-02-29"));
    EXPECT_EQ(q.Pole_o_nazwie(u"TS"_s).Jako_tekst(), QStringLiteral("2024-02-29 13:45:10"));
    EXPECT_TRUE(q.Pole_o_nazwie(u"FL"_s).Jako_flaga());
    EXPECT_FALSE(q.Pole_o_nazwie(u"FL"_s).Jest_null());
    q.Nastepny();
    ASSERT_FALSE(q.Eof());
    // The loop starts at column 1 because column 0, ID, holds 2 in this row. Each NULL reads as 0,
    // 0.0, an empty string and false.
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

// A row kept in few bytes and shown again after the cursor has closed reads exactly as it did:
// every column's NULL, text and number (to the bit), padded texts, extremes and blobs included.
TEST_F(WarstwaBazy, WierszZapisanyZwiezleCzytaSieTakSamo) {
    {
        // Istniejacy opens the file the fixture has already built instead of creating a new one.
        budowa::Budowniczy b(sciezka, budowa::Budowniczy::Istniejacy{});
        // Row 3 holds each integer type's minimum, a negative zero, texts with leading and
        // trailing spaces, an empty blob and a flag that is a space.
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(3)},
                            {u"S"_s, qint64(-32768)},
                            {u"I"_s, qint64(std::numeric_limits<int>::min())},
                            {u"B"_s, qint64(std::numeric_limits<qint64>::min())},
                            {u"N184"_s, 12345678901234.5678},
                            {u"F"_s, -3.25},
                            {u"DP"_s, -0.0},
                            {u"C"_s, QStringLiteral(" a   ")},
                            {u"V"_s, QStringLiteral("b  ")},
                            {u"T"_s, QString()},
                            {u"FL"_s, QStringLiteral(" ")}});
        // Row 4 becomes the pattern. 0.1 + 0.2 is the double just above the one nearest 0.3, so
        // any rounding in the packing would show.
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(4)},
                            {u"B"_s, qint64(std::numeric_limits<qint64>::max())},
                            {u"DP"_s, 0.1 + 0.2},
                            {u"C"_s, QString()},
                            {u"V"_s, QString()}});
        // These are the smallest positive subnormal double and the most negative finite one.
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(5)}, {u"DP"_s, std::numeric_limits<double>::denorm_min()}});
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(6)}, {u"DP"_s, -std::numeric_limits<double>::max()}});
        b.Wstaw(u"TYPY"_s, {{u"ID"_s, qint64(7)}, {u"DP"_s, 1234.56}});
        b.Zatwierdz();
    }
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst(u"SELECT * FROM TYPY ORDER BY ID"_s);
    q.Otworz();
    using Kolumna = std::tuple<std::string, bool, std::string, quint64>; // name, NULL, text, the number's bits
    // Numbers are compared through their bits, so -0.0 differs from 0.0 and a change in the last
    // bit is caught. Columns that are not numbers give 0.
    const auto odczyt = [&q] {
        std::vector<Kolumna> w;
        for (int i = 0; i < q.Liczba_pol(); ++i) {
            const Pole& p = q.Pole_nr(i);
            w.emplace_back(p.Nazwa().toStdString(), p.Jest_null(), p.Jako_tekst().toStdString(),
                           p.Jest_liczba() ? std::bit_cast<quint64>(p.Jako_double()) : 0);
        }
        return w;
    };
    std::vector<std::vector<Kolumna>> wiersze;
    std::vector<std::vector<unsigned char>> zapisane, wobec_wzoru; // the latter against row 4 as the pattern
    std::vector<unsigned char> wzor;
    for (; !q.Eof(); q.Nastepny()) {
        wiersze.push_back(odczyt());
        ZapisZwiezly z;
        q.Zapisz_wiersz(z);
        zapisane.emplace_back(z.Dane(), z.Dane() + z.Rozmiar());
        // Rows come in ID order, so the fourth row read is ID 4, the pattern.
        if (wiersze.size() == 4) wzor = zapisane.back();
    }
    q.Zamknij();
    ASSERT_EQ(wiersze.size(), 7u);
    // Kept against a pattern kept before (the cursor closed since): the first rows, with other
    // values in most columns, and the later ones, which differ from it in few.
    q.Otworz();
    for (; !q.Eof(); q.Nastepny()) {
        ZapisZwiezly z;
        q.Zapisz_wiersz(z, wzor.data());
        wobec_wzoru.emplace_back(z.Dane(), z.Dane() + z.Rozmiar());
    }
    q.Zamknij();
    ASSERT_EQ(wobec_wzoru.size(), 7u);
    EXPECT_LT(wobec_wzoru[4].size(), zapisane[4].size());
    // Row 4 packed against itself leaves only the map of one bit per column. Its 16 columns give
    // (16 + 7) / 8 = 2 bytes.
    EXPECT_EQ(wobec_wzoru[3].size(), (wiersze[3].size() + 7) / 8); // the pattern itself: the map alone
    // Shown in another order than read, so that no column keeps the value of the row before.
    for (std::size_t r = zapisane.size(); r-- > 0;) {
        q.Pokaz_wiersz(zapisane[r].data());
        EXPECT_EQ(odczyt(), wiersze[r]) << "wiersz " << r;
        // A row packed against the pattern is shown again with that same pattern.
        q.Pokaz_wiersz(wobec_wzoru[r].data(), wzor.data());
        EXPECT_EQ(odczyt(), wiersze[r]) << "wiersz wobec wzoru " << r;
    }
    q.Pokaz_wiersz(zapisane[0].data());
    EXPECT_EQ(q.Pole_o_nazwie(u"C"_s).Jako_tekst(), QStringLiteral("ab   "));
    EXPECT_EQ(q.Pole_o_nazwie(u"T"_s).Jako_tekst(), QStringLiteral("linia 1\r\nróża")); // through the blob's ID
    q.Pokaz_wiersz(zapisane[2].data());
    EXPECT_EQ(q.Pole_o_nazwie(u"C"_s).Jako_tekst(), QStringLiteral(" a   "));
    EXPECT_EQ(q.Pole_o_nazwie(u"V"_s).Jako_tekst(), QStringLiteral("b  "));
    // The negative zero of row 3 keeps its sign.
    EXPECT_TRUE(std::signbit(q.Pole_o_nazwie(u"DP"_s).Jako_double()));
    // With no row shown, ID reads as NULL.
    q.Pokaz_brak_wiersza();
    EXPECT_TRUE(q.Pole_o_nazwie(u"ID"_s).Jest_null());
}

TEST_F(WarstwaBazy, PolaPoNazwieBezWzgleduNaWielkoscLiter) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    // The SQL is written in lower case and column V is given the alias Opis; the alias is then
    // found in upper case.
    q.Ustaw_tekst(u"select id, v as Opis from typy where id = 1"_s);
    q.Otworz();
    EXPECT_EQ(q.Pole_o_nazwie(u"OPIS"_s).Jako_tekst(), QStringLiteral("Zażółć gęślą"));
    // Znajdz_pole answers nullptr for a missing name, while Pole_o_nazwie throws BrakPola.
    EXPECT_NE(q.Znajdz_pole(u"opis"_s), nullptr);
    EXPECT_EQ(q.Znajdz_pole(u"BRAK"_s), nullptr);
    EXPECT_THROW(q.Pole_o_nazwie(u"BRAK"_s), BrakPola);
}

// Names asked for again by the same string object are answered from memory: a name whose
// characters change in place, a name asked for again after a new statement, and each kind of
// answer asked for twice must still give the right column.
TEST_F(WarstwaBazy, PolaPoNazwiePowtorzonejNieMylaKolumn) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst(u"select id, i, s from typy where id = 1"_s);
    q.Otworz();
    QChar znaki[] = {u'I', u'D'};
    // fromRawData uses znaki without copying them, so changing znaki changes the text of nazwa
    // while the object stays the same. A remembered answer must therefore follow the characters,
    // not only the object.
    const QString nazwa = QString::fromRawData(znaki, 2); // borrowed characters
    for (int i = 0; i < 2; ++i) EXPECT_EQ(q.Znajdz_pole(nazwa), &q.Pole_nr(0));
    znaki[0] = u'i';
    znaki[1] = u' ';
    EXPECT_EQ(q.Znajdz_pole(QString::fromRawData(znaki, 1)), &q.Pole_nr(1));
    // The trailing space is not trimmed, so "i " matches no column.
    EXPECT_EQ(q.Znajdz_pole(QString::fromRawData(znaki, 2)), nullptr);
    znaki[0] = u'S';
    EXPECT_EQ(q.Znajdz_pole(QString::fromRawData(znaki, 1)), &q.Pole_nr(2));
    // A miss and a hit are each asked twice, so the remembered answer of each kind is used.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(q.Znajdz_pole(u"BRAK"_s), nullptr);
        EXPECT_EQ(q.Pole_o_nazwie(u"s"_s).Jako_calkowita(), -7);
    }
    const QString i_stale = u"I"_s;
    EXPECT_EQ(q.Pole_o_nazwie(i_stale).Jako_calkowita(), 123456);
    q.Ustaw_tekst(u"select s, i from typy where id = 1"_s);
    q.Otworz();
    EXPECT_EQ(q.Znajdz_pole(i_stale), &q.Pole_nr(1));
    EXPECT_EQ(q.Znajdz_pole(nazwa), nullptr); // "S " now
    EXPECT_EQ(q.Pole_o_nazwie(i_stale).Jako_calkowita(), 123456);
}

TEST_F(WarstwaBazy, ParametryWiazaneNieZmieniajaZapytania) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    // A value longer than the column would be truncated by the server; the cast lets it compare.
    q.Ustaw_tekst(u"SELECT COUNT(*) FROM TYPY WHERE V = CAST(? AS VARCHAR(8191))"_s);
    // The value with trailing spaces still counts 1. Both quoted SQL fragments count 0 and stay
    // plain values, and the query after the loop still finds row 1.
    for (const auto& [wartosc, ile] : std::vector<std::pair<QString, int>>{{u"Zażółć gęślą"_s, 1},
                                                                           {u"Zażółć gęślą   "_s, 1},
                                                                           {u"' OR 1=1 --"_s, 0},
                                                                           {u"x'); DELETE FROM TYPY; --"_s, 0}}) {
        q.Ustaw_parametr(1, wartosc);
        q.Otworz();
        EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), ile) << wartosc.toStdString();
        q.Zamknij();
    }
    // Parameters are numbered from 1 and may differ in type. 0.1 matches the DP stored from the
    // same double.
    q.Ustaw_tekst(u"SELECT ID FROM TYPY WHERE I = ? AND DP = ?"_s);
    q.Ustaw_parametr(1, qint64(123456));
    q.Ustaw_parametr(2, 0.1);
    q.Otworz();
    EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), 1);
}

TEST_F(WarstwaBazy, TransakcjaTylkoDoOdczytu) {
    Baza baza;
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst(u"DELETE FROM TYPY"_s);
    // The DELETE is refused, and the count of 2 that follows shows no row went.
    EXPECT_THROW(q.Wykonaj(), BladBazy);
    q.Ustaw_tekst(u"SELECT COUNT(*) FROM TYPY"_s);
    q.Otworz();
    EXPECT_EQ(q.Pole_nr(0).Jako_calkowita(), 2);
}

TEST_F(WarstwaBazy, BledySerweraZKodemSqlIKomunikatem) {
    Baza baza;
    try {
        // A missing file gives SQL code -902 and a message naming the file. Baza stays unconnected
        // and can connect again afterwards.
        baza.Polacz(Plik(u"nie_ma.fdb"_s), ParametryPolaczenia{});
        FAIL() << "brak pliku nie dał błędu";
    } catch (const BladBazy& b) {
        EXPECT_EQ(b.Sqlcode(), -902);
        EXPECT_TRUE(b.Komunikat().contains(QStringLiteral("nie_ma.fdb"))) << b.Komunikat().toStdString();
    }
    EXPECT_FALSE(baza.Polaczona());
    baza.Polacz(sciezka, ParametryPolaczenia{});
    Zapytanie q(baza);
    q.Ustaw_tekst(u"SELECT * FROM NIE_MA_TABELI"_s);
    try {
        q.Otworz();
        FAIL();
    } catch (const BladBazy& b) {
        // An unknown table gives -204 and a message with the table's name.
        EXPECT_EQ(b.Sqlcode(), -204);
        EXPECT_TRUE(b.Komunikat().contains(QStringLiteral("NIE_MA_TABELI")));
    }
}

TEST_F(WarstwaBazy, ZapytanieDzialaPoPonownymPolaczeniu) {
    Baza baza;
    Zapytanie q(baza);
    q.Ustaw_tekst(u"SELECT COUNT(*) FROM TYPY"_s);
    // One Zapytanie outlives three connect and disconnect cycles of its Baza. Once Baza is
    // disconnected, Otworz throws.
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
    QFile f(Plik(u"tekst.zelvok"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 20000 bytes of 'x' under a project's file extension must still be refused with BladBazy.
    f.write(QByteArray(20000, 'x'));
    f.close();
    Baza baza;
    EXPECT_THROW(baza.Polacz(f.fileName(), ParametryPolaczenia{}), BladBazy);
}

} // namespace
