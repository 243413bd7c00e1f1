/*
 * Checks the shared helpers through fixed tables of inputs and expected outputs: number text with
 * a chosen decimal separator, rounding and decades, Polish word forms after counts, cleanup of
 * paths from fields, filtering of Qt's options, string helpers, and a compact binary writer paired
 * with its reader. The decimal separator is process-wide state, so the comma fixture sets it
 * before each test and the dot test puts the comma back. The compact tests write every value first
 * and then read them back in the same order from the writer's buffer.
 */
#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Zapis_zwiezly.h"

#include "Drukuj.h"
#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace zelvok;

namespace {

// One table row: the value given to a formatter and the exact UTF-8 text it must produce.
struct Przypadek {
    long double x;
    const char* tekst;
};

class Przecinek : public ::testing::Test {
  protected:
    // Runs before every test of the fixture, so each one starts with a comma whatever the previous
    // test set.
    void SetUp() override { Ustaw_separator_dziesietny(QLatin1Char(',')); }
};

// Per these rows, values from 1e-10 up to 123456789012 are written out in full, while 5e-11,
// 9.9e-11 and 1e15 switch to E notation; 1/3 stops after ten decimals.
TEST_F(Przecinek, LiczbaStrWedlugPrzykladow) {
    const Przypadek przypadki[] = {
        {1.5L, "1,5"},
        {2, "2"},
        {0.1, "0,1"},
        {1.0 / 3.0, "0,3333333333"},
        {1234567.891, "1234567,891"},
        {-0.25, "-0,25"},
        {5e-11, "5E-11"},
        {2e11, "200000000000"},
        {0, "0"},
        {1e-10, "0,0000000001"},
        {1e10, "10000000000"},
        {9.9e-11, "9,9E-11"},
        {10, "10"},
        {100.00005, "100,00005"},
        {-1, "-1"},
        {2.5, "2,5"},
        {3, "3"},
        {1e15, "1E15"},
        {123456789012.0, "123456789012"},
        {0.000012345, "0,000012345"},
    };
    for (const auto& p : przypadki) EXPECT_EQ(LiczbaStr(false, 10, 18, p.x), QString::fromUtf8(p.tekst)) << double(p.x);
    // With the first argument true, zero gives an empty string instead of "0".
    EXPECT_EQ(LiczbaStr(true, 10, 18, 0), QString());
}

TEST_F(Przecinek, LiczbaStrNiepoprawneWartosci) {
    // Values that are not finite come out as words, with a sign only for negative infinity.
    EXPECT_EQ(LiczbaStr(false, 10, 18, NAN), QStringLiteral("NAN"));
    EXPECT_EQ(LiczbaStr(false, 10, 18, INFINITY), QStringLiteral("INF"));
    EXPECT_EQ(LiczbaStr(false, 10, 18, -INFINITY), QStringLiteral("-INF"));
}

// Finite emissions of any size stay finite numbers in the rows: mg/s turned into kg/h.
TEST_F(Przecinek, EmisjaGodzinowaSkrajnaPozostajeLiczba) {
    // EXPECT_EQ on doubles demands the same bits as x * 3.6 / 1000, so 1000 mg/s must give exactly
    // 3.6.
    for (const double x : {0.0, 1000.0, 0.1, 12.345, 1e-300, 7e300})
        EXPECT_EQ(Mg_s_na_kg_h(x), x * 3.6 / 1000) << x; // as computed so far wherever that is finite
    // Here x * 3.6 alone would pass the largest double, yet the result must stay finite: 3.6e305
    // after rounding to four digits.
    EXPECT_EQ(LiczbaStr(false, 10, 18, Zaokr_znaczace(4, Mg_s_na_kg_h(1e308))), QStringLiteral("3,6E305"));
    EXPECT_EQ(LiczbaStr(false, 10, 18, Zaokr_znaczace(4, Mg_s_na_kg_h(-1.7e308))), QStringLiteral("-6,12E305"));
    EXPECT_TRUE(std::isinf(Mg_s_na_kg_h(INFINITY)));
}

// A path from a file field: as typed when it exists (a quote may be part of a file name), else
// without one pair of quotes around it.
TEST(Bibl, SciezkaZPola) {
    // The routine checks whether a path exists, so each case needs real files in a fresh folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString z_cudzyslowem = folder.filePath(QStringLiteral("a\"b.zelvok"));
    const QString zwykly = folder.filePath(QStringLiteral("p r.zelvok"));
    for (const QString& p : {z_cudzyslowem, zwykly}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Rows: an existing name with a quote stays whole; a quoted path loses its outer pair, even
    // when the name inside holds a quote; a missing name with an inner quote is left alone;
    // `""nie""` loses only one pair; a lone quote and an empty string come back unchanged.
    const struct {
        QString wpisana, oczekiwana;
    } przypadki[] = {
        {z_cudzyslowem, z_cudzyslowem},
        {QLatin1Char('"') + zwykly + QLatin1Char('"'), zwykly},
        {QLatin1Char('"') + z_cudzyslowem + QLatin1Char('"'), z_cudzyslowem},
        {folder.filePath(QStringLiteral("brak\"x.zelvok")), folder.filePath(QStringLiteral("brak\"x.zelvok"))},
        {QStringLiteral("\"\"nie\"\""), QStringLiteral("\"nie\"")},
        {QStringLiteral("\""), QStringLiteral("\"")},
        {QString(), QString()},
    };
    for (const auto& p : przypadki) EXPECT_EQ(Sciezka_z_pola(p.wpisana), p.oczekiwana) << p.wpisana.toStdString();
}

TEST_F(Przecinek, LiczbaStrStalaWedlugPrzykladow) {
    // Width 4 before the separator with leading spaces, one decimal: 0.25 gives "   0,3", and
    // 12345.67 is wider than four digits and is not cut.
    const Przypadek przypadki[] = {{8760, "8760,0"}, {730, " 730,0"},  {0.25, "   0,3"}, {12345.67, "12345,7"},
                                   {0.04, "   0,0"}, {0.05, "   0,1"}, {4380, "4380,0"}, {0.501 * 8760, "4388,8"}};
    for (const auto& p : przypadki) EXPECT_EQ(LiczbaStrStala(4, 1, p.x), QString::fromUtf8(p.tekst)) << double(p.x);
}

TEST_F(Przecinek, LiczbaStrZnaczWedlugPrzykladow) {
    // Trailing zeros are dropped: 3.0 gives "3", sqrt(24/π) ≈ 2.7639 gives "2,76", and 0.00001
    // becomes "0".
    const Przypadek przypadki[] = {{1.5, "1,5"},   {2.25, "2,25"},     {12.5, "12,5"},
                                   {0.05, "0,05"}, {0.0012, "0,0012"}, {0.00001, "0"},
                                   {3.0, "3"},     {0, "0"},           {std::sqrt(24 / M_PI), "2,76"}};
    for (const auto& p : przypadki) EXPECT_EQ(LiczbaStrZnacz(3, 2, p.x), QString::fromUtf8(p.tekst)) << double(p.x);
}

TEST(Zaokraglenia, ZaokrZnaczaceWedlugPrzykladow) {
    // With 4, the decimals kept fall as the magnitude grows: five for 0.123456, three for
    // 12.34567, one for 1234.56, none for 250000.7, which rounds up to 250001.
    EXPECT_DOUBLE_EQ(Zaokr_znaczace(4, 0.123456), 0.12346);
    EXPECT_DOUBLE_EQ(Zaokr_znaczace(4, 12.34567), 12.346);
    EXPECT_DOUBLE_EQ(Zaokr_znaczace(4, 1234.56), 1234.6);
    EXPECT_DOUBLE_EQ(Zaokr_znaczace(4, 250000.7), 250001);
    EXPECT_DOUBLE_EQ(Zaokr_znaczace(4, 3.0), 3.0);
    EXPECT_DOUBLE_EQ(Zaokr_znaczace(4, 1000 * 3.6 / 1000), 3.6);
}

// The decade found from the table of bounds is the extended-precision logarithm's, for every double
// around each bound (where the two could part), for doubles spread over the whole range, and
// outside it, of either sign.
TEST(Zaokraglenia, DekadaJakLogarytmRozszerzony) {
    // Reference decade: log10 of |x| in long double, rounded to the nearest integer, so the decade
    // changes at 10^(k−0.5); √10 ≈ 3.162 is the border between 0 and 1.
    const auto wzor = [](double x) {
        return static_cast<int>(std::rint(std::log10(std::fabs(static_cast<long double>(x)))));
    };
    // Adds o to the bit pattern; within one binade of positive doubles that steps o neighbours up
    // or down.
    const auto obok = [](double x, long long o) {
        return std::bit_cast<double>(static_cast<std::uint64_t>(std::bit_cast<long long>(x) + o));
    };
    for (int k = -45; k <= 45; ++k) {
        // The bound is found in long double and then rounded to a double; 6001 neighbours on both
        // sides cover the doubles where the table and the logarithm could disagree.
        const double granica = std::pow(10.0L, k - 0.5L); // near the decade's bound
        for (long long o = -3000; o <= 3000; ++o) {
            const double x = obok(granica, o);
            ASSERT_EQ(Dekada_liczby(x), wzor(x)) << x;
            // A negative number must get the decade of its magnitude.
            ASSERT_EQ(Dekada_liczby(-x), wzor(x)) << -x;
        }
    }
    std::mt19937_64 los(7);
    std::uniform_real_distribution<double> wykladnik(-320, 320);
    for (int i = 0; i < 200000; ++i) {
        // Exponents from −320 to 320 reach subnormals and overflow; zero and infinity have no
        // decade and are skipped.
        const double x = std::pow(10.0, wykladnik(los));
        if (x == 0 || !std::isfinite(x)) continue;
        ASSERT_EQ(Dekada_liczby(x), wzor(x)) << x;
    }
    for (const double x :
         {5e-324, 1e-300, 3.1622776601683794e-41, 3.1622776601683794e40, 1e300, 1.7976931348623157e308})
        EXPECT_EQ(Dekada_liczby(x), wzor(x)) << x;
}

TEST(Zaokraglenia, ZaokrDoKrokuOdZera) {
    // Rounding to a step of 0.1 sends ties away from zero: −0.25 goes to −0.3, not −0.2.
    EXPECT_NEAR(static_cast<double>(Zaokr_do_kroku(0.1L, -0.25L)), -0.3, 1e-15);
    EXPECT_NEAR(static_cast<double>(Zaokr_do_kroku(0.1L, 0.25L)), 0.3, 1e-15);
    EXPECT_NEAR(static_cast<double>(Zaokr_do_kroku(1, 2.4999999L)), 3.0, 1e-15); // within 1/200000 of a half
    // 2.49999 lies 1e-5 below the half, outside the tolerance, so it rounds down.
    EXPECT_NEAR(static_cast<double>(Zaokr_do_kroku(1, 2.49999L)), 2.0, 1e-15);
    // With a zero step the value is rounded to an integer and ties go to even: 2.5 gives 2.
    EXPECT_EQ(static_cast<double>(Zaokr_do_kroku(0, 2.5L)), 2.0); // halves to even without a step
    EXPECT_EQ(Miejsca_znaczace(4, 0), 0);
    EXPECT_EQ(Miejsca_znaczace(3, 123456), 0);
    // The difference of 5e-7 is within 1e-6; 0.001 is not.
    EXPECT_TRUE(Rowne_eps(1e-6, 0.5, 0.5 + 5e-7));
    EXPECT_FALSE(Rowne_eps(1e-6, 0.5, 0.501));
}

TEST(Slowa, LiczebnikiWedlugPrzykladow) {
    // Forms: 1 singular; endings 2–4 except 12–14 the nominative plural; everything else,
    // including 21 and −2, the genitive plural.
    const std::pair<int, const char*> emitory[] = {
        {1, "emitor"},   {2, "emitory"},    {5, "emitorów"},  {12, "emitorów"}, {22, "emitory"},
        {0, "emitorów"}, {112, "emitorów"}, {122, "emitory"}, {-2, "emitorów"}, {21, "emitorów"}};
    for (const auto& [n, s] : emitory) EXPECT_EQ(Slowo_emitor(n), QString::fromUtf8(s)) << n;
    const std::pair<int, const char*> substancje[] = {{1, "substancja"},  {3, "substancje"},  {13, "substancji"},
                                                      {21, "substancji"}, {24, "substancje"}, {11, "substancji"}};
    for (const auto& [n, s] : substancje) EXPECT_EQ(Slowo_substancja(n), QString::fromUtf8(s)) << n;
    EXPECT_EQ(Slowo_punkt(3), QStringLiteral("punkty"));
}

// Every text with a count takes its form from one routine: 1 / 2-4 but not 12-14 / 0 and 5 and more;
// after "z" the genitive, singular only for 1.
TEST(Slowa, FormyPoLiczbie) {
    // Ile writes the number, a space and the form it picks among the three.
    const auto zrodla = [](int n) {
        return Ile(n, QStringLiteral("źródło liniowe"), QStringLiteral("źródła liniowe"),
                   QStringLiteral("źródeł liniowych"));
    };
    const std::pair<int, const char*> przypadki[] = {
        {0, "0 źródeł liniowych"},     {1, "1 źródło liniowe"},
        {2, "2 źródła liniowe"},       {4, "4 źródła liniowe"},
        {5, "5 źródeł liniowych"},     {11, "11 źródeł liniowych"},
        {12, "12 źródeł liniowych"},   {14, "14 źródeł liniowych"},
        {21, "21 źródeł liniowych"},   {22, "22 źródła liniowe"},
        {101, "101 źródeł liniowych"}, {112, "112 źródeł liniowych"},
        {123, "123 źródła liniowe"},   {1000000, "1000000 źródeł liniowych"}};
    for (const auto& [n, s] : przypadki) EXPECT_EQ(zrodla(n), QString::fromUtf8(s)) << n;
    // After "z" the singular genitive serves only 1; every other count takes the plural genitive.
    const std::pair<int, const char*> po_z[] = {
        {0, "z 0 wierszy"}, {1, "z 1 wiersza"}, {2, "z 2 wierszy"}, {5, "z 5 wierszy"}, {21, "z 21 wierszy"}};
    for (const auto& [n, s] : po_z)
        EXPECT_EQ(Z_ilu(n, QStringLiteral("wiersza"), QStringLiteral("wierszy")), QString::fromUtf8(s)) << n;
    EXPECT_EQ(Forma_liczebnika(3, QStringLiteral("pole"), QStringLiteral("pola"), QStringLiteral("pól")),
              QStringLiteral("pola"));
}

// The window's options are read before QApplication: Qt's own are left out, ours and the files stay.
TEST(Opcje, BezOpcjiQt) {
    // Qt's options are removed with their values, whether written as "-platform x", "--platform x"
    // or "-style=fusion"; after "--" nothing is removed, and "-platformx" is not Qt's name, so it
    // stays.
    const struct {
        QStringList argumenty, nasze;
    } przypadki[] = {
        {{u"-platform"_s, u"xcb"_s, u"--foo"_s}, {u"--foo"_s}},
        {{u"--platform"_s, u"offscreen"_s, u"a.zelvok"_s}, {u"a.zelvok"_s}},
        {{u"-style=fusion"_s, u"-reverse"_s, u"--testuj"_s, u"a"_s, u"b"_s}, {u"--testuj"_s, u"a"_s, u"b"_s}},
        {{u"--"_s, u"-platform"_s, u"x"_s}, {u"--"_s, u"-platform"_s, u"x"_s}},
        {{u"-platformx"_s, u"-q"_s}, {u"-platformx"_s, u"-q"_s}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Bez_opcji_qt(p.argumenty), p.nasze) << p.argumenty.join(u' ').toStdString();
    // An unknown option left after filtering is still reported, together with the hint to --help.
    OpcjeProgramu opcje(QStringLiteral("porownaj_projekty"), {{{QStringLiteral("testuj")}}}, 0, 2);
    EXPECT_EQ(opcje.Czytaj(Bez_opcji_qt({u"-platform"_s, u"xcb"_s, u"--foo"_s})),
              QStringLiteral("Nieznana opcja: --foo\nOpis opcji: porownaj_projekty --help"));
}

TEST(Napisy, DopelnijPodzielICudzyslowy) {
    // Dopelnij pads with spaces or cuts to exactly the given width; a negative count of spaces
    // gives an empty string.
    EXPECT_EQ(Dopelnij(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(Dopelnij(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(Spacje(-1), QString());
    QStringList t;
    // Podziel fills the list and returns how many parts it made: a separator at the end adds an
    // empty last part, and an empty input gives one empty part.
    EXPECT_EQ(Podziel(t, QStringLiteral("\t"), QStringLiteral("x\t y")), 2);
    EXPECT_EQ(t, (QStringList{u"x"_s, u" y"_s}));
    EXPECT_EQ(Podziel(t, QStringLiteral("\t"), QString()), 1);
    EXPECT_EQ(t, QStringList{QString()});
    EXPECT_EQ(Podziel(t, QStringLiteral("K"), QStringLiteral("aKbK")), 3);
    EXPECT_EQ(t, (QStringList{u"a"_s, u"b"_s, u""_s}));
    // Only the surrounding quotes go; the leading space inside stays.
    EXPECT_EQ(Bez_cudzyslowow(QStringLiteral("\" /a/b c\"")), QStringLiteral(" /a/b c"));
    // Quotes are added to text with a space that is not already quoted; "ab" has no space and
    // stays bare.
    EXPECT_EQ(W_cudzyslowie(QStringLiteral("a b")), QStringLiteral("\"a b\""));
    EXPECT_EQ(W_cudzyslowie(QStringLiteral("\"a b\"")), QStringLiteral("\"a b\""));
    EXPECT_EQ(W_cudzyslowie(QStringLiteral("ab")), QStringLiteral("ab"));
    // Only ASCII letters change; ł, ó and ź keep their case.
    EXPECT_EQ(Wielkie_ascii(QStringLiteral("warszawa łódź")), QStringLiteral("WARSZAWA łóDź"));
}

TEST(Separator, KropkaGdyTakUstawiono) {
    // EXPECT does not stop the test, so the comma is set back at the end even after a failed
    // check.
    Ustaw_separator_dziesietny(QLatin1Char('.'));
    EXPECT_EQ(LiczbaStr(false, 10, 18, 2.5), QStringLiteral("2.5"));
    EXPECT_EQ(LiczbaStrStala(4, 1, 730), QStringLiteral(" 730.0"));
    Ustaw_separator_dziesietny(QLatin1Char(','));
}

// Doubles and integers kept in few bytes come back bit for bit; short decimal fractions take few.
TEST(ZapisZwiezly, LiczbyWracajaBitWBit) {
    using L = std::numeric_limits<double>;
    // Signed zeros, NaNs with and without a payload, a subnormal and both extremes; all must come
    // back with the same bits.
    std::vector<double> liczby = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  0.3,
                                  0.1 + 0.2,
                                  1234.56,
                                  -12.3456,
                                  1.0 / 3,
                                  4.444416,
                                  1234.56 * 0.0036,
                                  9007199254740991.0,
                                  9007199254740992.0,
                                  1e22,
                                  1e-300,
                                  L::denorm_min(),
                                  L::min(),
                                  L::max(),
                                  -L::max(),
                                  L::infinity(),
                                  -L::infinity(),
                                  L::quiet_NaN(),
                                  std::bit_cast<double>(0x7FF8000000000123ULL)};
    std::mt19937_64 los(7);
    for (int i = 0; i < 20000; ++i) {
        // Any 64 bits at all; the results are compared as bits, so NaNs can be checked too.
        liczby.push_back(std::bit_cast<double>(los())); // any bits at all, NaNs with payloads included
        const double x = std::uniform_real_distribution<double>(-1e6, 1e6)(los);
        // Short decimal fractions of the kind the reader can rebuild from an integer and a scale.
        liczby.push_back(std::round(x * 100) / 100);
        liczby.push_back(std::round(x * 1000) / 1000 * 0.0036);
    }
    // Decimal fractions of every scale kept, from the smallest magnitudes to the largest the scale
    // allows, as the reading divides them.
    for (int e = 0; e <= ZapisZwiezly::kMaksSkala; ++e)
        for (int i = 0; i < 3000; ++i) {
            const double p = std::pow(10.0, e);
            // For i % 16 == 0 the bound is 2^53; every further step divides it by ten, so m ranges
            // over [−bound/2, bound/2).
            const auto granica = static_cast<std::int64_t>(9007199254740992.0 / std::pow(10.0, i % 16));
            const std::int64_t m = static_cast<std::int64_t>(los() % static_cast<std::uint64_t>(granica)) - granica / 2;
            liczby.push_back(static_cast<double>(m) / p);
        }
    const std::vector<std::int64_t> calkowite = {0,     1,      -1,        63,        -64,       64,       -65,
                                                 32767, -32768, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
    // Doubles first, then integers, then one natural number; the reader must take them in that
    // order.
    ZapisZwiezly z;
    for (const double x : liczby) z.Liczba(x);
    for (const std::int64_t c : calkowite) z.Calkowita(c);
    z.Naturalna(UINT64_MAX);
    // The reader works on the writer's bytes, so z must outlive it.
    OdczytZwiezly o(z.Dane());
    for (const double x : liczby) {
        const double y = o.Liczba();
        ASSERT_EQ(std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(x)) << x;
    }
    for (const std::int64_t c : calkowite) EXPECT_EQ(o.Calkowita(), c);
    EXPECT_EQ(o.Naturalna(), UINT64_MAX);
    // After the last value the position is exactly at the end: no byte is left over or read past.
    EXPECT_EQ(o.Pozycja(), z.Dane() + z.Rozmiar());

    const auto rozmiar = [](double x) {
        ZapisZwiezly w;
        w.Liczba(x);
        return w.Rozmiar();
    };
    // Each double takes the smallest scale that gives it back: as many bytes as the plain search
    // over every scale gives.
    const auto najmniejsza_skala = [](double x) -> std::size_t {
        // Only +0.0 has all bits zero; it takes a single byte.
        if (std::bit_cast<std::uint64_t>(x) == 0) return 1;
        // Scales are tried from 0 upward while |x·10^e| stays below 2^53; the first that gives x
        // back bit for bit decides the size, one byte plus the integer's.
        for (int e = 0; std::isfinite(x) && e <= ZapisZwiezly::kMaksSkala; ++e) {
            const double p = std::pow(10.0, e), s = x * p;
            if (!(std::fabs(s) < 9007199254740992.0)) break;
            const auto m = static_cast<std::int64_t>(std::nearbyint(s));
            if (std::bit_cast<std::uint64_t>(static_cast<double>(m) / p) != std::bit_cast<std::uint64_t>(x)) continue;
            ZapisZwiezly c;
            c.Calkowita(m);
            return 1 + c.Rozmiar();
        }
        // Without such a scale the double takes 9 bytes.
        return 9;
    };
    for (const double x : liczby) ASSERT_EQ(rozmiar(x), najmniejsza_skala(x)) << x;
    EXPECT_EQ(rozmiar(0.0), 1u);
    // 5.0 is found at scale 0 with the integer 5: one byte plus one.
    EXPECT_EQ(rozmiar(5.0), 2u);
    // 1234.56 is found at scale 2 with the integer 123456, four bytes in all.
    EXPECT_EQ(rozmiar(1234.56), 4u);
    // −0.0 at scale 0 gives m = 0, which divides back to +0.0 and fails the bit check; 1/3 fits no
    // scale either.
    EXPECT_EQ(rozmiar(-0.0), 9u);
    EXPECT_EQ(rozmiar(1.0 / 3), 9u);
}

} // namespace
