// The size of a change: the numbers of a row, the relative change, its text, the threshold that
// hides small changes, and the message that says how many rows it hid.
#include "narzedzia/Bibl.h"
#include "narzedzia/Folder_prywatny.h"
#include "raport/Formaty.h"
#include "raport/Xlsx.h"
#include "raport/Zmiana.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zelvok;
using namespace Qt::StringLiterals;

namespace {

// The decimal separator is state outside the test object. Resetting it to a comma before and after
// each test keeps a test that switches to ';' or '.' from affecting the next one.
class Zmiana : public ::testing::Test {
  protected:
    void SetUp() override { Ustaw_separator_dziesietny(QLatin1Char(',')); }
    void TearDown() override { Ustaw_separator_dziesietny(QLatin1Char(',')); }
};

// A value is a number exactly when the reports already align it as one; --separator's own
// character counts as a decimal separator too.
TEST_F(Zmiana, LiczbaWierszaJakWygladaNaLiczbe) {
    // Each text must give the expected number or none. Its numeric look must agree with whether it
    // parses, except for "1,5E400", which overflows double and is left out of that check.
    const struct {
        const char* tekst;
        std::optional<double> liczba;
    } przypadki[] = {
        {"12,5", 12.5},   {"12.5", 12.5},  {"-2,5E-12", -2.5e-12},
        {"+3", 3.0},      {"0", 0.0},      {"-0", 0.0},
        {"1E300", 1e300}, {"7e+2", 700.0}, {"1,5E400", {}}, // beyond double
        {"", {}},         {"tak", {}},     {"nie", {}},
        {"12,", {}},      {",5", {}},      {"1 000", {}},
        {" 5", {}},       {"5 ", {}},      {"1,2,3", {}},
        {"E5", {}},       {"5E", {}},      {"--5", {}},
        {"12;5", {}},     {"INF", {}},     {"NAN", {}},
        {"٣", {}}, // a digit, but not one the rows write
    };
    for (const auto& p : przypadki) {
        const QString t = QString::fromUtf8(p.tekst);
        SCOPED_TRACE(p.tekst);
        EXPECT_EQ(Liczba_wiersza(t), p.liczba);
        if (t != u"1,5E400"_s) {
            EXPECT_EQ(Liczba_wiersza(t).has_value(), Wyglada_na_liczbe(t));
        }
    }
    Ustaw_separator_dziesietny(QLatin1Char(';'));
    EXPECT_EQ(Liczba_wiersza(u"12;5"_s), 12.5);
    EXPECT_EQ(Liczba_wiersza(u"12,5"_s), 12.5);
}

// The change is the difference divided by the larger absolute value. For example, 10 and 12,5 give
// 2.5/12.5 = 0.2, -5 and 0 give 5/5 = 1, and -1 and 1 give 2/1 = 2. Two zeros give 0 rather than a
// division by zero. An empty or non-numeric side gives no change.
TEST_F(Zmiana, ZmianaWzglednaDoWiekszejZWartosci) {
    const struct {
        const char *w1, *w2;
        std::optional<double> zmiana;
    } przypadki[] = {
        {"10", "12,5", 0.2}, {"12,5", "10", 0.2},
        {"2", "1", 0.5},     {"0", "0", 0.0},
        {"0", "-0", 0.0},    {"0", "5", 1.0},
        {"-5", "0", 1.0},    {"-1", "1", 2.0},
        {"100", "90", 0.1},  {"-2,5E-12", "3", 1.0 + 2.5e-12 / 3},
        {"tak", "nie", {}},  {"2", "", {}},
        {"", "2", {}},       {"", "", {}},
        {"5", "pył", {}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.w1) + " | " + p.w2);
        const std::optional<double> z = Zmiana_wzgledna(QString::fromUtf8(p.w1), QString::fromUtf8(p.w2));
        ASSERT_EQ(z.has_value(), p.zmiana.has_value());
        if (z) {
            EXPECT_DOUBLE_EQ(*z, *p.zmiana);
        }
    }
    // Values near the end of the range of double: their difference is beyond it, the change is not.
    EXPECT_EQ(Zmiana_wzgledna(u"1,7E308"_s, u"-1,7E308"_s), 2.0);
    // The row's two values 4 and 5 give 1/5 = 0.2. value_or(-1) makes a missing result fail the
    // check.
    EXPECT_DOUBLE_EQ(Zmiana_wiersza({u"a"_s, u"4"_s, u"5"_s}).value_or(-1), 0.2);
}

// Fractions are shown as percents with trailing zeros dropped: 0.2 gives "20" and 0.125 gives
// "12,5". Very small changes keep more places, so 1.234e-6 gives "0,00012". Rounding can reach a
// whole number, as 0.99999 gives "100". No value gives empty text, and the separator follows the
// current setting.
TEST_F(Zmiana, TekstZmianyWProcentachZSeparatorem) {
    const std::pair<std::optional<double>, const char*> przypadki[] = {
        {0.2, "20"},      {0.125, "12,5"},    {1.0 / 3, "33,33"},    {2.0, "200"},     {0.0, "0"},
        {0.0001, "0,01"}, {0.00009, "0,009"}, {1.234e-6, "0,00012"}, {0.99999, "100"}, {std::nullopt, ""},
    };
    for (const auto& [z, tekst] : przypadki) EXPECT_EQ(Tekst_zmiany(z), QString::fromUtf8(tekst)) << tekst;
    Ustaw_separator_dziesietny(QLatin1Char('.'));
    EXPECT_EQ(Tekst_zmiany(0.125), u"12.5"_s);
}

// A comma or a dot, surrounding blanks and zero are accepted. Signs, a percent sign, words and
// empty text give no threshold.
TEST_F(Zmiana, ProgZTekstu) {
    const std::pair<const char*, std::optional<double>> przypadki[] = {
        {"5", 5.0}, {"2,5", 2.5}, {"0.5", 0.5}, {" 10 ", 10.0}, {"0", 0.0},
        {"-1", {}}, {"+1", {}},   {"", {}},     {"5%", {}},     {"pięć", {}},
    };
    for (const auto& [tekst, prog] : przypadki) EXPECT_EQ(Prog_z_tekstu(QString::fromUtf8(tekst)), prog) << tekst;
}

// Only a numeric change below the threshold is hidden; a change equal to it stays, and so does
// every row that is not numeric, in its order.
TEST_F(Zmiana, ProgUkrywaTylkoMniejszeZmianyLiczbowe) {
    const std::vector<WierszRaportu> wiersze = {
        {Sekcja::Emitory, {}, u"Liczba emitorów "_s, u"2"_s, u"1"_s},           // 50%
        {Sekcja::Emitory, u"E1"_s, u"E1 Wysokości "_s, u"10"_s, u"12,5"_s},     // 20%
        {Sekcja::Emitory, u"E1"_s, u"   Współrzędna X\r"_s, u"100"_s, u"90"_s}, // 10%
        {Sekcja::Emitory, u"E1"_s, u"   Nazwa\r"_s, u"komin"_s, u"komin 2"_s},
        {Sekcja::Emitory, u"E2"_s, u"Brak w projekcie nr 2 emitora o symbolu: \"E2\""_s, {}, {}},
        {Sekcja::Siatka, {}, u"Rodzaj siatki"_s, u"tak"_s, u"nie"_s},
        {Sekcja::Tlo, {}, u"Tło"_s, u"0"_s, u"0"_s}, // 0%
    };
    // Thresholds are in percent, and a row is hidden only when its change is strictly below the
    // threshold. At 10 the 10% row (index 2) stays, and at 10.0001 it goes. The 0% row (index 6)
    // goes at any positive threshold. Rows 3 to 5 have no numeric change and stay at every
    // threshold.
    const struct {
        double prog;
        std::vector<int> zostaja;
    } przypadki[] = {
        {0, {0, 1, 2, 3, 4, 5, 6}}, {0.0001, {0, 1, 2, 3, 4, 5}}, {10, {0, 1, 2, 3, 4, 5}}, {10.0001, {0, 1, 3, 4, 5}},
        {20, {0, 1, 3, 4, 5}},      {50, {0, 3, 4, 5}},           {50.01, {3, 4, 5}},       {1000, {3, 4, 5}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.prog);
        std::vector<WierszRaportu> w = wiersze;
        // The copy is filtered in place, and the return value must equal the number of rows
        // removed.
        const int ukryte = Ukryj_ponizej_progu(w, p.prog);
        std::vector<WierszRaportu> oczekiwane;
        for (int i : p.zostaja) oczekiwane.push_back(wiersze[static_cast<std::size_t>(i)]);
        EXPECT_EQ(w, oczekiwane);
        EXPECT_EQ(ukryte, static_cast<int>(wiersze.size() - p.zostaja.size()));
    }
}

TEST_F(Zmiana, OpisUkrytychZFormamiLiczebnika) {
    // Polish plural forms: "wiersz" for 1, "wiersze" for 2–4 except 12–14 (so 22 gives wiersze),
    // and "wierszy" otherwise, including 0, 12 and 115. The threshold is printed with the decimal
    // comma.
    const std::pair<int, const char*> przypadki[] = {
        {0, "Ukryto 0 wierszy ze zmianą mniejszą niż 2,5%."},
        {1, "Ukryto 1 wiersz ze zmianą mniejszą niż 2,5%."},
        {2, "Ukryto 2 wiersze ze zmianą mniejszą niż 2,5%."},
        {5, "Ukryto 5 wierszy ze zmianą mniejszą niż 2,5%."},
        {12, "Ukryto 12 wierszy ze zmianą mniejszą niż 2,5%."},
        {22, "Ukryto 22 wiersze ze zmianą mniejszą niż 2,5%."},
        {115, "Ukryto 115 wierszy ze zmianą mniejszą niż 2,5%."},
    };
    for (const auto& [n, tekst] : przypadki) EXPECT_EQ(Opis_ukrytych(n, 2.5), QString::fromUtf8(tekst));
    // A whole threshold is printed without decimals, and 0.125 keeps all three places.
    EXPECT_EQ(Tekst_progu(5), u"5"_s);
    EXPECT_EQ(Tekst_progu(0.125), u"0,125"_s);
}

// The workbook is a zip archive; the same comparison gives the same bytes, and nothing is left in
// the private folder it was made in.
TEST_F(Zmiana, ArkuszPowtarzalnyINicNieZostawia) {
    ModelRaportu m;
    // A fixed report date keeps the two builds comparable byte for byte.
    m.naglowek.data = QDateTime(QDate(2026, 3, 3), QTime(10, 15, 30));
    m.wiersze = {{Sekcja::Emitory, u"E1"_s, u"E1 Wysokości "_s, u"10"_s, u"12,5"_s},
                 {Sekcja::Emitory, u"=E2"_s, u"=SUMA(A1)\x01"_s, u"tak"_s, u"nie"_s}};
    QString blad;
    const std::optional<QByteArray> a = Raport_xlsx(m, &blad);
    ASSERT_TRUE(a) << blad.toStdString();
    // "PK\x03\x04" is the zip local-file signature.
    EXPECT_TRUE(a->startsWith("PK\x03\x04"));
    EXPECT_EQ(Raport_xlsx(m), a);
    EXPECT_EQ(Raport_w_formacie(FormatRaportu::Xlsx, m), *a);
    // The private folder's name ends with the effective user id. It must still exist and be empty,
    // hidden entries included.
    const QDir folder(Baza_folderow_prywatnych().sciezka + u"/porownaj_projekty-arkusze-"_s +
                      QString::number(geteuid()));
    ASSERT_TRUE(folder.exists());
    EXPECT_TRUE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << folder.entryList().join(u' ').toStdString();
}

// Texts that a spreadsheet would take for a formula or that XML cannot carry, read back by openpyxl
// (python3-openpyxl): texts stay texts, numbers are numbers, the change a fraction in a percent
// format, empty values empty cells, the run's end below the rows.
TEST_F(Zmiana, ArkuszCzytanyPrzezOpenpyxl) {
    // /usr/bin/python3 is used when present; otherwise python3 is looked up in PATH.
    const QString python = QFileInfo::exists(u"/usr/bin/python3"_s) ? u"/usr/bin/python3"_s : u"python3"_s;
    ModelRaportu m;
    m.naglowek.data = QDateTime(QDate(2026, 3, 3), QTime(10, 15, 30));
    m.wiersze = {{Sekcja::Emitory, u"=E2"_s, u"=SUMA(A1)\x01 i\r\nnowa linia\r"_s, u"-2,5E-12"_s, u"+3"_s},
                 {Sekcja::Emitory, u"E2"_s, u"Brak w projekcie nr 2 emitora o symbolu: \"E2\""_s, {}, {}},
                 {Sekcja::Siatka, {}, u"Rodzaj siatki"_s, u"tak"_s, u"@nie"_s}};
    m.podsumowanie = u"Znaleziono 2 emitory o zgodnych danych."_s;
    const std::optional<QByteArray> a = Raport_xlsx(m);
    ASSERT_TRUE(a);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile plik(dir.filePath(u"r.xlsx"_s));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly) && plik.write(*a) == a->size());
    plik.close();
    QProcess p;
    // For each row of the "Różnice" sheet the script prints, as JSON, each cell's value, openpyxl
    // data type and number format.
    p.start(python, {u"-c"_s, uR"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])["Różnice"]
print(json.dumps([[[c.value, c.data_type, c.number_format] for c in r] for r in ws.iter_rows()]))
)"_s,
                     plik.fileName()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString() << " (python3-openpyxl missing?)";
    const QJsonArray w = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    // There are six rows: a header, three data rows, the summary and the end description. The
    // columns are section, symbol, description, the two values and the change.
    ASSERT_EQ(w.size(), 6);
    const auto komorka = [&](int r, int k) { return w[r].toArray()[k].toArray(); };
    const auto tekst = [&](int r, int k) { return komorka(r, k)[0].toString(); };
    EXPECT_EQ(tekst(1, 0), u"Emitory"_s);
    EXPECT_EQ(tekst(1, 1), u"=E2"_s);
    // Data type "s" means the text is stored as a string, not as a formula.
    EXPECT_EQ(komorka(1, 1)[1].toString(), u"s"_s);
    // In this output the control character becomes a space, CR LF becomes one space, and the final
    // carriage return is gone.
    EXPECT_EQ(tekst(1, 2), u"=SUMA(A1)  i nowa linia"_s);
    EXPECT_EQ(komorka(1, 3)[0].toDouble(), -2.5e-12);
    EXPECT_EQ(komorka(1, 3)[1].toString(), u"n"_s);
    EXPECT_EQ(komorka(1, 4)[0].toDouble(), 3.0);
    // The change is stored as a fraction, 1 + 2.5e-12/3; its number format holds the percent sign.
    EXPECT_DOUBLE_EQ(komorka(1, 5)[0].toDouble(), 1 + 2.5e-12 / 3);
    EXPECT_TRUE(komorka(1, 5)[2].toString().contains(u'%'));
    // A row with no values has empty cells for both values and the change.
    for (int k : {3, 4, 5}) EXPECT_TRUE(komorka(2, k)[0].isNull()) << k;
    EXPECT_EQ(tekst(3, 0), u"Siatka obliczeniowa"_s);
    EXPECT_EQ(tekst(3, 4), u"@nie"_s);
    // "tak" against "@nie" is not numeric, so the change cell stays empty.
    EXPECT_TRUE(komorka(3, 5)[0].isNull());
    EXPECT_EQ(tekst(4, 0), u"Przebieg porównania"_s);
    EXPECT_EQ(tekst(4, 2), m.podsumowanie);
    EXPECT_EQ(tekst(5, 2), m.Opis_konca());
}

} // namespace
