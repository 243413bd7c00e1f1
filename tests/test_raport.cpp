// The report formats on a result with awkward texts: an emitter with several rows, quotes,
// semicolons, tabs, carriage returns and Polish letters.
#include "CzytnikiRaportow.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Tekst_xml.h"
#include "raport/Formaty.h"
#include "raport/Wiersze.h"
#include "raport/Zmiana.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace zelvok;
using namespace zelvok::test;
using namespace Qt::StringLiterals;

namespace {

// Builds the model most tests share: headers for both projects and the library, seven rows with
// awkward texts, the given end state and end section, and a cause only for Blad. The library's
// size of -1 marks a missing file. The numeric pairs 0,5/0,25, 2/3, 10/12,5 and -2,5E-12/3 yield a
// change value, while the substance texts, the empty values and the grid texts do not.
ModelRaportu Przyklad(StanKonca stan = StanKonca::Ukonczony, Sekcja sekcja = Sekcja::Roza) {
    ModelRaportu m;
    m.naglowek.projekt1 = {QStringLiteral("/dane/stary \"projekt\".zelvok"), 12345,
                           QDateTime(QDate(2026, 3, 1), QTime(8, 30))};
    m.naglowek.projekt2 = {QStringLiteral("/dane/nowy;żółw.zelvok"), 23456, QDateTime(QDate(2026, 3, 2), QTime(9, 0))};
    m.naglowek.biblioteka = {QStringLiteral("/dane/SUBST_WSK_ROZE.FB"), -1, {}};
    m.naglowek.data = QDateTime(QDate(2026, 3, 3), QTime(10, 15, 30));
    m.naglowek.wersja = QStringLiteral("1.0.0");
    // One symbol holding a quote, a semicolon and a Polish letter, used both as the rows' emitter
    // and inside their descriptions.
    const QString sym = QStringLiteral("E\"1;ż");
    m.wiersze = {
        {Sekcja::Okresy, {}, QStringLiteral("Okres nr 1, ułamek roku"), QStringLiteral("0,5"), QStringLiteral("0,25")},
        {Sekcja::Emitory, {}, QStringLiteral("Liczba emitorów "), QStringLiteral("2"), QStringLiteral("3")},
        {Sekcja::Emitory, sym, sym + QStringLiteral(" Wysokości "), QStringLiteral("10"), QStringLiteral("12,5")},
        {Sekcja::Emitory, sym, QStringLiteral("       Współrzędna X\r"), QStringLiteral("-2,5E-12"),
         QStringLiteral("3")},
        {Sekcja::Emitory, sym, QStringLiteral("       Substancje, nr kolejny 1\r"),
         QStringLiteral("pył\togółem; \"PM\""), QStringLiteral("benzen\r\nC6H6")},
        {Sekcja::Emitory,
         QStringLiteral("E2"),
         QStringLiteral("Brak w projekcie nr 2 emitora o symbolu: \"E2\""),
         {},
         {}},
        {Sekcja::Siatka, {}, QStringLiteral("Rodzaj siatki <&>"), QStringLiteral("tak"), QStringLiteral("nie")},
    };
    m.stan = stan;
    m.sekcja_konca = sekcja;
    m.podsumowanie = QStringLiteral("Znaleziono 2 emitory o zgodnych danych.");
    // The cause contains two carriage returns in a row, which the CSV later shows as two spaces.
    if (stan == StanKonca::Blad) m.przyczyna = QStringLiteral("Tabela \"OPCJE_ZANIECZ\"\r\rnie istnieje");
    return m;
}

// The rows as the text formats must show them: one line each, nothing else changed; the change in
// percent last.
std::vector<QStringList> Oczekiwane_wiersze(const ModelRaportu& m) {
    // One record per model row in CSV column order: section key, emitter, then the description and
    // both values made single-line by Jedna_linia, then the change as text.
    std::vector<QStringList> w;
    for (const WierszRaportu& r : m.wiersze)
        w.push_back({Klucz_sekcji(r.sekcja), r.emitor, Jedna_linia(r.opis), Jedna_linia(r.projekt1),
                     Jedna_linia(r.projekt2), Tekst_zmiany(Zmiana_wiersza(r))});
    return w;
}

// Two numbers are equal when they differ by less than a millionth of their mean; a number equals
// itself unless it is infinite or not a number (those always show as a difference).
TEST(Raport, LiczbyRowneJakRoznicaWzgledna) {
    using L = std::numeric_limits<double>;
    // The values cover zero of both signs, the smallest normal and subnormal doubles, the largest
    // finite ones, near-equal pairs, both infinities and NaN. Every ordered pair is checked
    // against the reference rule.
    const double wartosci[] = {
        0.0,      -0.0,      1.0,          -1.0,  1.0000001, 1.000001, 1e-300,        L::min(),       L::denorm_min(),
        L::max(), -L::max(), L::max() / 2, 1e308, 123.456,   123.4561, L::infinity(), -L::infinity(), L::quiet_NaN()};
    // The relative difference to the mean, in percent, must be below 0.0001. So 1 against
    // 1.0000001 is about 1e-5 percent, equal, and 1 against 1.00001 is about 1e-3 percent, not
    // equal. A zero sum, as for 0 and -0 or x and -x, falls back to exact equality. For max and
    // max the sum overflows to infinity, but 0 over infinity is 0, so they are equal. Infinity
    // minus infinity is NaN, which is never below the limit.
    const auto wedlug_sredniej = [](double a, double b) {
        const double s = a + b;
        if (s == 0) return a == b;
        return std::fabs(a - b) / std::fabs(s) * 2 * 100 < 0.0001;
    };
    for (const double a : wartosci)
        for (const double b : wartosci) EXPECT_EQ(Liczby_rowne(a, b), wedlug_sredniej(a, b)) << a << " " << b;
    EXPECT_TRUE(Liczby_rowne(L::max(), L::max()));
    EXPECT_FALSE(Liczby_rowne(L::infinity(), L::infinity()));
    EXPECT_FALSE(Liczby_rowne(L::quiet_NaN(), L::quiet_NaN()));
    EXPECT_TRUE(Liczby_rowne(1.0, 1.0000001));
    EXPECT_FALSE(Liczby_rowne(1.0, 1.00001));
}

TEST(Raport, JednaLiniaUsuwaZnakKoncaWierszaEmitoraIInneLamieWiersza) {
    // Only a trailing carriage return is dropped outright; any other break becomes one space, with
    // CRLF counting as a single break, and tabs stay.
    EXPECT_EQ(Jedna_linia(QStringLiteral("   X\r")), QStringLiteral("   X"));
    EXPECT_EQ(Jedna_linia(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a b c d"));
    EXPECT_EQ(Jedna_linia(QStringLiteral("a\tb")), QStringLiteral("a\tb"));
}

// Each state names the section it ended in and lists every later section as not compared. A
// finished run lists none. Blad at Roza, the last section, has nothing after it. A run that never
// started appends its cause and lists all five sections.
TEST(Raport, OpisKoncaKazdegoStanu) {
    EXPECT_EQ(Przyklad().Opis_konca(), QStringLiteral("Porównanie ukończone."));
    EXPECT_TRUE(Przyklad().Nieporownane().empty());
    const ModelRaportu z = Przyklad(StanKonca::Zatrzymany, Sekcja::Okresy);
    EXPECT_EQ(z.Opis_konca(), QStringLiteral("Porównanie zatrzymane (sekcja: okresy obliczeniowe). Nie porównano: "
                                             "emitory, siatka obliczeniowa, tło i opcje substancji, róża wiatrów."));
    EXPECT_EQ(Przyklad(StanKonca::Przerwany, Sekcja::Tlo).Opis_konca(),
              QStringLiteral("Porównanie przerwane przez użytkownika (sekcja: tło i opcje substancji). Nie porównano: "
                             "róża wiatrów."));
    EXPECT_EQ(Przyklad(StanKonca::Blad, Sekcja::Roza).Opis_konca(),
              QStringLiteral("Porównanie przerwał błąd (sekcja: róża wiatrów)."));
    ModelRaportu n = Przyklad(StanKonca::Niewykonany);
    n.przyczyna = QStringLiteral("Nie znaleziono pliku: /x.zelvok");
    EXPECT_EQ(n.Opis_konca(), QStringLiteral("Porównania nie wykonano. Nie znaleziono pliku: /x.zelvok"));
    EXPECT_TRUE(QString::fromUtf8(Raport_tekst(n))
                    .endsWith(QStringLiteral("Porównania nie wykonano. Nie znaleziono pliku: /x.zelvok\n")));
    EXPECT_EQ(n.Nieporownane().size(), 5u);
}

TEST(Raport, TsvToDokladnieTekstSchowka) {
    const ModelRaportu m = Przyklad();
    EXPECT_EQ(Raport_tsv(m), Tekst_schowka(m.Lista()).toUtf8());
    // The X-coordinate row keeps its trailing carriage return before the tab, because tsv rows are
    // not made single-line.
    EXPECT_TRUE(Raport_tsv(m).contains("       Wsp\xC3\xB3\xC5\x82rz\xC4\x99\x64na X\r\t-2,5E-12\t3\r\n"));
}

// For three end states the CSV must parse under Czytaj_csv's strict rules: a header record, one
// record per model row, then 'przebieg' records for the summary, the end description and, for Blad
// only, the cause with its breaks turned into spaces.
TEST(Raport, CsvCzytanyScislePrzezCzytnikRfc4180) {
    for (StanKonca stan : {StanKonca::Ukonczony, StanKonca::Zatrzymany, StanKonca::Blad}) {
        const ModelRaportu m = Przyklad(stan, Sekcja::Emitory);
        const QByteArray b = Raport_csv(m);
        // The file starts with a three-byte prefix, which the next line skips before decoding the
        // rest as UTF-8.
        ASSERT_TRUE(b.startsWith("\xEF\xBB\xBF"));
        const QString t = QString::fromUtf8(b.mid(3));
        EXPECT_EQ(t.count(QLatin1Char('\r')), t.count(QStringLiteral("\r\n"))) << "CR only as part of a record end";
        const Csv csv = Czytaj_csv(t);
        ASSERT_TRUE(csv.blad.isEmpty()) << csv.blad.toStdString();
        std::vector<QStringList> oczekiwane = {{QStringLiteral("sekcja"), QStringLiteral("emitor"),
                                                QStringLiteral("opis"), QStringLiteral("projekt 1"),
                                                QStringLiteral("projekt 2"), QStringLiteral("zmiana [%]")}};
        for (const QStringList& w : Oczekiwane_wiersze(m)) oczekiwane.push_back(w);
        oczekiwane.push_back({QStringLiteral("przebieg"), {}, m.podsumowanie, {}, {}, {}});
        oczekiwane.push_back({QStringLiteral("przebieg"), {}, m.Opis_konca(), {}, {}, {}});
        if (stan == StanKonca::Blad)
            oczekiwane.push_back(
                {QStringLiteral("przebieg"), {}, QStringLiteral("Tabela \"OPCJE_ZANIECZ\"  nie istnieje"), {}, {}, {}});
        EXPECT_EQ(csv.rekordy, oczekiwane);
        // The change of each row: 0,5 to 0,25, 2 to 3, 10 to 12,5, -2,5E-12 to 3; none for texts.
        QStringList zmiany;
        // Records 1 to 7 follow the header at index 0, and the change is each record's last field.
        // It is the difference over the larger value, in percent, with two decimals at most. 0,5
        // to 0,25 is 0,25/0,5 = 50; 2 to 3 is 1/3 = 33,33; 10 to 12,5 is 2,5/12,5 = 20; -2,5E-12
        // to 3 rounds to 100.
        for (std::size_t i = 1; i <= m.wiersze.size(); ++i) zmiany << csv.rekordy[i].back();
        EXPECT_EQ(zmiany, QStringList({u"50"_s, u"33,33"_s, u"20"_s, u"100"_s, u""_s, u""_s, u""_s}));
    }
}

// Texts from a project that a spreadsheet would run as a formula are kept as text; numbers, also
// negative ones, stay numbers.
TEST(Raport, CsvNieUruchamiaFormulZProjektu) {
    // Each case pairs a project text with how it must appear in the file. Texts starting with =,
    // +, -, @, a tab or a carriage return get a leading apostrophe unless they read as numbers,
    // such as -2,5, -2,5E-12 or +3. A lone '-' is not a number and is prefixed, while 'E-1' starts
    // with a letter and stays. A carriage return still earns the apostrophe although it shows as a
    // space. A field containing quotes is itself quoted, with its quotes doubled and the
    // apostrophe inside.
    const struct {
        const char* tekst;
        const char* w_pliku;
    } przypadki[] = {
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1+cmd", "'+1+cmd"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-2,5", "-2,5"},
        {"-2,5E-12", "-2,5E-12"},
        {"+3", "+3"},
        {"-", "'-"},
        {"E-1", "E-1"},
        {"\t=1+1", "'\t=1+1"},
        {"\r=1+1", "' =1+1"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        ModelRaportu m;
        // The text is both the emitter and project 1's value, and project 2 is empty. So the
        // record ends with two empty fields, project 2 and the change, before CRLF.
        m.wiersze = {{Sekcja::Emitory, QString::fromUtf8(p.tekst), QStringLiteral("opis"), QString::fromUtf8(p.tekst),
                      QString()}};
        const QString t = QString::fromUtf8(Raport_csv(m).mid(3));
        const QString w = QString::fromUtf8(p.w_pliku);
        EXPECT_TRUE(
            t.contains(QStringLiteral("\r\nemitory;") + w + QStringLiteral(";opis;") + w + QStringLiteral(";;\r\n")))
            << t.toStdString();
    }
}

// Without --zmiana the three columns as ever; with it the change in percent as a fourth column.
TEST(Raport, TekstWyrownanyBezZnakowPowrotuKaretki) {
    // Fixes the decimal separator to a comma, so that numbers in the report match the expected
    // texts.
    Ustaw_separator_dziesietny(QLatin1Char(','));
    for (const bool zmiana : {false, true}) {
        SCOPED_TRACE(zmiana);
        // Description, project 1 and project 2, plus the change when zmiana is set.
        const int kolumn = zmiana ? 4 : 3;
        const ModelRaportu m = Przyklad(StanKonca::Zatrzymany, Sekcja::Siatka);
        const QString t = QString::fromUtf8(Raport_tekst(m, zmiana));
        if (!zmiana) {
            // The default argument must give the same bytes as zmiana set to false.
            EXPECT_EQ(Raport_tekst(m), t.toUtf8());
        }
        EXPECT_FALSE(t.contains(QLatin1Char('\r')));
        EXPECT_FALSE(t.contains(QLatin1Char('\t')));
        EXPECT_EQ(t.contains(QStringLiteral("Zmiana [%]")), zmiana);
        // Every row with values, cut at the columns the dashed line under the heading marks, gives
        // back its texts (trailing blanks aside); rows without values stand whole on their line.
        std::vector<QStringList> oczekiwane;
        for (const QStringList& w : Oczekiwane_wiersze(m)) {
            // mid(2, kolumn) drops the section key and the emitter, keeping the description, both
            // values and, for four columns, the change.
            QStringList r = w.mid(2, kolumn);
            for (QString& k : r) {
                // The text report holds no tabs, so tabs in the expected texts become spaces, and
                // trailing blanks are trimmed as the parsing below trims them.
                k.replace(QLatin1Char('\t'), QLatin1Char(' '));
                while (k.endsWith(QLatin1Char(' '))) k.chop(1);
            }
            oczekiwane.push_back(r);
        }
        const QStringList linie = t.split(QLatin1Char('\n'));
        // kol holds each column's start and szer its width, both read from the dashed line.
        qsizetype kol[4] = {}, szer[4] = {};
        size_t n = 0;
        for (const QString& l : linie) {
            // Skips section headings, the column-title line and blank lines, which carry no row.
            if (l.startsWith(QStringLiteral("== ")) || l.startsWith(QStringLiteral("Opis różnicy")) || l.isEmpty())
                continue;
            // Dash runs are separated by two spaces, so each column starts two past the previous
            // one's end: widths 30 and 5 put the columns at 0 and 32.
            if (l.startsWith(QLatin1Char('-'))) {
                const QStringList kreski = l.split(QStringLiteral("  "));
                ASSERT_EQ(kreski.size(), kolumn);
                for (int k = 0; k < kolumn; ++k) {
                    kol[k] = k == 0 ? 0 : kol[k - 1] + szer[k - 1] + 2;
                    szer[k] = kreski[k].size();
                }
                continue;
            }
            // Stops at the summary lines that follow the last row.
            if (n == oczekiwane.size()) break;
            const QStringList& e = oczekiwane[n++];
            // A row without values, such as the missing emitter, fills its line unpadded.
            if (e[1].isEmpty() && e[2].isEmpty()) {
                EXPECT_EQ(l, e[0]);
                continue;
            }
            QStringList komorki;
            // The description is cut at the first column's width, and its padding is then dropped.
            QString opis = l.left(szer[0]);
            while (opis.endsWith(QLatin1Char(' '))) opis.chop(1);
            komorki << opis;
            for (int k = 1; k < kolumn; ++k) {
                if (k == 3 && l.size() <= kol[k] - 2) { // no change: the line ends with project 2's column
                    komorki << QString();
                    continue;
                }
                // Every value column must be preceded by the two-space gap.
                EXPECT_EQ(l.mid(kol[k] - 2, 2), QStringLiteral("  ")) << l.toStdString();
                // The last column is read to the end of the line, and the others at their width.
                komorki << (k + 1 < kolumn ? l.mid(kol[k], szer[k]) : l.mid(kol[k])).trimmed();
            }
            EXPECT_EQ(komorki, e);
        }
        EXPECT_EQ(n, oczekiwane.size());
        EXPECT_TRUE(t.contains(QStringLiteral("\n\n== Siatka obliczeniowa ==\n")));
        EXPECT_TRUE(t.endsWith(m.podsumowanie + QLatin1Char('\n') + m.Opis_konca() + QLatin1Char('\n')));
        // Numbers stand right-aligned in their column, texts left-aligned; the change right-aligned.
        const QString wys = linie.filter(QStringLiteral("Wysokości")).value(0);
        EXPECT_EQ(wys.mid(kol[1], szer[1]), QStringLiteral("10").rightJustified(szer[1]));
        if (zmiana) {
            EXPECT_TRUE(wys.endsWith(QStringLiteral("  ") + QStringLiteral("20").rightJustified(szer[3])));
        }
        const QString siatka = linie.filter(QStringLiteral("Rodzaj siatki")).value(0);
        // tak is a text, so it is padded on the right.
        EXPECT_EQ(siatka.mid(kol[1], szer[1]), QStringLiteral("tak").leftJustified(szer[1]));
    }
}

// tsv stays the clipboard's text; --zmiana adds the change as a fourth field, empty for texts.
TEST(Raport, TsvZKolumnaZmianyNaZyczenie) {
    Ustaw_separator_dziesietny(QLatin1Char(','));
    const ModelRaportu m = Przyklad();
    // Without the flag, Raport_w_formacie gives exactly the output of the tsv and text functions.
    EXPECT_EQ(Raport_w_formacie(FormatRaportu::Tsv, m), Tekst_schowka(m.Lista()).toUtf8());
    EXPECT_EQ(Raport_w_formacie(FormatRaportu::Tekst, m), Raport_tekst(m));
    QString oczekiwany;
    // With the flag, each line is the description, both values and the change, tab-separated and
    // CRLF-ended. The raw texts are used, not Jedna_linia, so any breaks inside them stay.
    for (const WierszRaportu& w : m.wiersze)
        oczekiwany +=
            w.opis + u'\t' + w.projekt1 + u'\t' + w.projekt2 + u'\t' + Tekst_zmiany(Zmiana_wiersza(w)) + u"\r\n"_s;
    EXPECT_EQ(Raport_w_formacie(FormatRaportu::Tsv, m, true), oczekiwany.toUtf8());
    const QStringList linie = oczekiwany.split(QStringLiteral("\r\n"));
    // The third line (index 2) is the height row, where 10 to 12,5 gives a change of 20.
    EXPECT_EQ(linie[2], QStringLiteral("E\"1;ż Wysokości \t10\t12,5\t20"));
}

// The page must parse, carry each row once with its single-line texts, and group rows under one
// heading per emitter and per section, in order. Stopped by the user in Emitory, it marks that
// section as unfinished and the three later ones as not compared.
TEST(Raport, HtmlPoprawnyKazdyWierszRazPogrupowanyNaglowek) {
    const ModelRaportu m = Przyklad(StanKonca::Przerwany, Sekcja::Emitory);
    const QString html = Raport_html(m);
    const Strona s = Czytaj_html(html);
    ASSERT_TRUE(s.blad.isEmpty()) << s.blad.toStdString();
    std::vector<QStringList> oczekiwane;
    for (const QStringList& w : Oczekiwane_wiersze(m)) oczekiwane.push_back(w.mid(2));
    EXPECT_EQ(s.wiersze, oczekiwane);
    EXPECT_EQ(s.emitory, QStringList({QStringLiteral("Emitor E\"1;ż"), QStringLiteral("Emitor E2")}));
    EXPECT_EQ(s.sekcje, QStringList({QStringLiteral("Okresy obliczeniowe"), QStringLiteral("Emitory"),
                                     QStringLiteral("Siatka obliczeniowa"), QStringLiteral("Tło i opcje substancji"),
                                     QStringLiteral("Róża wiatrów")}));
    EXPECT_TRUE(s.akapity.contains(m.Opis_konca()));
    EXPECT_TRUE(s.akapity.contains(m.podsumowanie));
    EXPECT_TRUE(s.akapity.contains(QStringLiteral("Tej sekcji nie porównano do końca.")));
    EXPECT_EQ(s.akapity.count(QStringLiteral("Nie porównano.")), 3); // grid, background, rose
    // The expected fragments cover escaped quotes and markup, the size 12345 shown as 12,3 kB, the
    // missing library noted as such, and the number cell aligned right.
    for (const char* tekst :
         {"/dane/stary &quot;projekt&quot;.zelvok", "12,3 kB, zmieniony 2026-03-01 08:30:00", "/dane/nowy;żółw.zelvok",
          "/dane/SUBST_WSK_ROZE.FB (brak pliku)", "2026-03-03 10:15:30", "1.0.0",
          "<td class=\"liczba\" align=\"right\">-2,5E-12</td>", "Rodzaj siatki &lt;&amp;&gt;"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(tekst))) << tekst;
    // No carriage return may survive anywhere in the page.
    EXPECT_FALSE(html.contains(QLatin1Char('\r')));

    // After a finished run nothing is marked as not compared, and the two sections without rows,
    // background and rose, say there are no differences.
    const Strona bez = Czytaj_html(Raport_html(Przyklad()));
    EXPECT_EQ(bez.akapity.count(QStringLiteral("Nie porównano.")), 0);
    EXPECT_EQ(bez.akapity.count(QStringLiteral("Brak różnic.")), 2); // background and rose
}

// File sizes in the report headers, for people.
TEST(Raport, RozmiarCzytelny) {
    // Steps of 1000 with one decimal, rounded. 999949 gives 999,9 kB, but 999950 would round to
    // 1000,0 kB and so moves up to 1,0 MB. TB is the largest unit, so bigger sizes stay in TB, as
    // 7000,0 TB shows.
    Ustaw_separator_dziesietny(QLatin1Char(','));
    const std::pair<qint64, const char*> przypadki[] = {
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1,0 kB"},
        {12345, "12,3 kB"},
        {999949, "999,9 kB"},
        {999950, "1,0 MB"},
        {1736704, "1,7 MB"},
        {863715328, "863,7 MB"},
        {2500000000, "2,5 GB"},
        {5000000000000, "5,0 TB"},
        {7000000000000000, "7000,0 TB"},
    };
    for (const auto& [bajty, tekst] : przypadki) EXPECT_EQ(Rozmiar_czytelny(bajty), QString::fromUtf8(tekst)) << bajty;
}

// A control character and a lone high surrogate in emitter symbols must not break the page, which
// is sent through UTF-8 encoding and decoding, as a saved file would be.
TEST(Raport, HtmlZnakiSterujaceZProjektuNieLamiaStrony) {
    ModelRaportu m = Przyklad();
    m.wiersze.push_back({Sekcja::Emitory, QStringLiteral("A\x01"), QStringLiteral("A\x01 Wysokości "), {}, {}});
    // Half of a surrogate pair in a damaged symbol: in the page as U+FFFD, as in the map, not as
    // the '?' that encoding it to UTF-8 would leave.
    const QString pol = QStringLiteral("B") + QChar(0xD800);
    m.wiersze.push_back({Sekcja::Emitory, pol, pol + QStringLiteral(" Wysokości "), u"1"_s, u"2"_s});
    const Strona s = Czytaj_html(QString::fromUtf8(Raport_html(m).toUtf8()));
    EXPECT_TRUE(s.blad.isEmpty()) << s.blad.toStdString();
    // The heading is built with Naglowek_emitora, so the expected text follows the page's own
    // format.
    EXPECT_TRUE(s.emitory.contains(Naglowek_emitora(QStringLiteral("B\uFFFD")))) << s.emitory.join(u'|').toStdString();
}

// What XML 1.0 cannot carry becomes U+FFFD; markup characters are escaped; whole pairs and the
// three allowed control characters stay.
TEST(Raport, TekstXml) {
    // z is the replacement character; wysoki and niski are a high and a low surrogate.
    const QChar z(QChar::ReplacementCharacter), wysoki(0xD800), niski(0xDC00);
    const QString usmiech = QString::fromUtf8("\xF0\x9F\x98\x80");
    // Markup characters are escaped, except the apostrophe. Tab, newline and carriage return stay.
    // Other controls, U+FFFE and U+FFFF become U+FFFD, while U+FFFD itself stays. A surrogate is
    // kept only when a high one is directly followed by a low one: in high, high, low only the
    // first is replaced, and low then high loses both. In ']]>' only the '>' needs escaping.
    const std::pair<QString, QString> przypadki[] = {
        {u"a&b<c>\"d'"_s, u"a&amp;b&lt;c&gt;&quot;d'"_s},
        {u"\t\n\r"_s, u"\t\n\r"_s},
        {u"C\x01\x1b]]>"_s, u"C"_s + z + z + u"]]&gt;"_s},
        {QString(QChar(0xFFFE)) + QChar(0xFFFF) + QChar(0xFFFD), QString(3, z)},
        {u"B"_s + wysoki, u"B"_s + z},
        {QString(niski) + u"x"_s, z + u"x"_s},
        {QString(wysoki) + wysoki + niski, z + QString(wysoki) + niski},
        {QString(niski) + wysoki, QString(2, z)},
        {u"D"_s + usmiech, u"D"_s + usmiech},
    };
    for (const auto& [we, wy] : przypadki) EXPECT_EQ(Tekst_xml(we), wy) << we.toStdString();
}

// A Blad run ending in Tlo leaves only Roza uncompared, and the summary, cause and end description
// appear under their own keys.
TEST(Raport, JsonZachowujeDotychczasoweKluczeIDodajeSekcjeIEmitor) {
    const ModelRaportu m = Przyklad(StanKonca::Blad, Sekcja::Tlo);
    const QJsonObject o = QJsonDocument::fromJson(Raport_json(m)).object();
    EXPECT_EQ(o[QLatin1String("wynik")].toString(), QStringLiteral("blad"));
    EXPECT_EQ(o[QLatin1String("podsumowanie")].toString(), m.podsumowanie);
    EXPECT_EQ(o[QLatin1String("blad")].toString(), m.przyczyna);
    EXPECT_EQ(o[QLatin1String("koniec")].toString(), m.Opis_konca());
    EXPECT_EQ(o[QLatin1String("sekcja_konca")].toString(), QStringLiteral("tlo"));
    EXPECT_EQ(o[QLatin1String("nieporownane")].toArray(), QJsonArray({QStringLiteral("roza")}));
    const QJsonArray w = o[QLatin1String("wiersze")].toArray();
    ASSERT_EQ(w.size(), qsizetype(m.wiersze.size()));
    for (qsizetype i = 0; i < w.size(); ++i) {
        // QJsonObject::keys returns keys sorted, which fixes the order expected here.
        const QJsonObject r = w[i].toObject();
        EXPECT_EQ(r.keys(),
                  QStringList({QStringLiteral("emitor"), QStringLiteral("opis"), QStringLiteral("projekt1"),
                               QStringLiteral("projekt2"), QStringLiteral("sekcja"), QStringLiteral("zmiana")}));
        const WierszRaportu& e = m.wiersze[size_t(i)];
        // The change in percent as a number, null for texts and a missing value.
        const std::optional<double> zmiana = Zmiana_wiersza(e);
        if (zmiana) {
            EXPECT_DOUBLE_EQ(r[QLatin1String("zmiana")].toDouble(), *zmiana * 100);
        } else {
            EXPECT_TRUE(r[QLatin1String("zmiana")].isNull());
        }
        EXPECT_EQ(r[QLatin1String("opis")].toString(), e.opis); // the display text, carriage return included
        EXPECT_EQ(r[QLatin1String("projekt1")].toString(), e.projekt1);
        EXPECT_EQ(r[QLatin1String("sekcja")].toString(), Klucz_sekcji(e.sekcja));
        EXPECT_EQ(r[QLatin1String("emitor")].toString(), e.emitor);
    }
    const QJsonObject n = o[QLatin1String("naglowek")].toObject();
    // Sizes are plain numbers, and the library's size of -1 leaves out the rozmiar key altogether.
    EXPECT_EQ(n[QLatin1String("projekt1")].toObject()[QLatin1String("rozmiar")].toInt(), 12345);
    EXPECT_FALSE(n[QLatin1String("biblioteka")].toObject().contains(QLatin1String("rozmiar")));
    EXPECT_EQ(n[QLatin1String("wersja")].toString(), QStringLiteral("1.0.0"));
}

TEST(Raport, JsonZmianaWProcentach) {
    const QJsonArray w = QJsonDocument::fromJson(Raport_json(Przyklad())).object()[QLatin1String("wiersze")].toArray();
    // The values follow Przyklad's row order: 0,5 to 0,25 gives 50, 2 to 3 gives 100/3, 10 to 12,5
    // gives 20, and -2,5E-12 to 3 gives 100 within 1e-9. They are followed by null for the
    // substance texts, the missing emitter and the grid texts.
    const std::optional<double> oczekiwane[] = {50.0, 100.0 / 3, 20.0, 100.0, {}, {}, {}};
    ASSERT_EQ(w.size(), qsizetype(std::size(oczekiwane)));
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QJsonValue z = w[i].toObject()[QLatin1String("zmiana")];
        const std::optional<double>& e = oczekiwane[i];
        EXPECT_EQ(z.isDouble(), e.has_value()) << i;
        if (e) {
            EXPECT_NEAR(z.toDouble(), *e, 1e-9) << i;
        } else {
            EXPECT_TRUE(z.isNull()) << i;
        }
    }
}

TEST(Raport, NazwyFormatow) {
    // Names must match exactly in lower case; upper case or an unknown name such as xml yields no
    // format.
    EXPECT_EQ(Format_z_nazwy(QStringLiteral("csv")), FormatRaportu::Csv);
    EXPECT_EQ(Format_z_nazwy(QStringLiteral("tekst")), FormatRaportu::Tekst);
    EXPECT_EQ(Format_z_nazwy(QStringLiteral("tsv")), FormatRaportu::Tsv);
    EXPECT_FALSE(Format_z_nazwy(QStringLiteral("xml")));
    EXPECT_FALSE(Format_z_nazwy(QStringLiteral("CSV")));
}

} // namespace
