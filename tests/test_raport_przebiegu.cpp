// The result of real runs in every report format: a pair of projects whose texts carry quotes,
// semicolons, tabs, carriage returns and Polish letters, an emitter with several rows, emitters
// only one project has; complete, stopped and failed runs; the option for emitters only project 2
// has, through both readers and on the command line.
#include "CzytnikiRaportow.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "przebieg/ZapisPrzebiegu.h"
#include "raport/Formaty.h"
#include "raport/Zmiana.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;
using namespace zelvok::test;

namespace {

const QString kSymbol = QStringLiteral("Ż\"1;a");            // quote, semicolon, Polish letter
const QString kTab = QStringLiteral("K\t2");                 // a tab in a symbol
const QString kPyl = QStringLiteral("pył;\"ogółem\"\tPM10"); // substance names shown as values
// A carriage return and line feed inside a substance name. It becomes a report value that the
// single-line formats pass through Jedna_linia, and the text format is checked for having no
// carriage return left.
const QString kBenzen = QStringLiteral("benzen\r\nC6H6");

// Fixture over Przebieg that swaps in a three-substance library in SetUp. Para fills p1 and p2,
// Oczekiwane gives the rows a full run must yield from them, and Cli runs the command-line program
// on the pair. Settings changed on ustawienia take effect after Nowe_porownanie.
class RaportPrzebiegu : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Biblioteka b(lib); // replaces the common library
        // These names are what the emission row shows as values, so kPyl and kBenzen carry their
        // awkward characters straight into the report columns.
        b.Substancja(QStringLiteral("dwutlenek siarki"), 10);
        b.Substancja(kPyl, 801);
        b.Substancja(kBenzen, 30);
        b.Zatwierdz();
    }
    // Project 1: the awkward emitters and E3; project 2: the same with changes, then N"1 and N2
    // (twice), which project 1 lacks.
    void Para() {
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1);
            // ILE_ZAN is equal and gives no row. WYSOKOSC 10 against 12.5 and XE 2 against 3 give
            // the two rows under kSymbol, written with a decimal comma as 12,5.
            const int a = p.Emitor(
                kSymbol,
                {{u"ILE_ZAN"_s, qint64(2)}, {u"WYSOKOSC"_s, drugi ? 12.5 : 10.0}, {u"XE"_s, drugi ? 3.0 : 2.0}});
            p.Emisja(a, 1, 1, 1.0);
            // Emission 1 is alike in both projects. Emission 2 differs in its third argument, 2
            // against 3, which gives the row "Substancje, nr kolejny 2" with kPyl against kBenzen.
            p.Emisja(a, 2, drugi ? 3 : 2, 1.0);
            // The tab in kTab reaches both the emitor field and the description unchanged; only XE
            // differs, 4 against 5.
            p.Emitor(kTab, {{u"XE"_s, drugi ? 5.0 : 4.0}});
            // E3 exists only in project 1, and its row is expected whatever nowe_emitory is set
            // to.
            if (!drugi) p.Emitor(QStringLiteral("E3"));
            // These are emitters only project 2 has. N2 is added twice, yet Oczekiwane holds one
            // row for it. The emitter counts become 3 against 5.
            if (drugi) {
                p.Emitor(QStringLiteral("N\"1"));
                p.Emitor(QStringLiteral("N2"));
                p.Emitor(QStringLiteral("N2"));
            }
        }
    }
    // Rows in the order the run gives them. With nowe the rows for emitters missing from project 1
    // are added; they are expected only when nowe_emitory is set.
    static std::vector<WierszRaportu> Oczekiwane(bool nowe) {
        // Follow-up rows of one emitter are indented by the symbol's length plus one. kSymbol has
        // 5 characters, so the indent is 6 spaces.
        const QString wciecie(kSymbol.size() + 1, QLatin1Char(' '));
        const Sekcja e = Sekcja::Emitory;
        std::vector<WierszRaportu> w = {
            {e, {}, QStringLiteral("Liczba emitorów "), QStringLiteral("3"), QStringLiteral("5")},
            {e, kSymbol, kSymbol + QStringLiteral(" Wysokości "), QStringLiteral("10"), QStringLiteral("12,5")},
            {e, kSymbol, wciecie + QStringLiteral("Współrzędna X\r"), QStringLiteral("2"), QStringLiteral("3")},
            {e, kSymbol, wciecie + QStringLiteral("Substancje, nr kolejny 2\r"), kPyl, kBenzen},
            {e, kTab, kTab + QStringLiteral(" Współrzędna X"), QStringLiteral("4"), QStringLiteral("5")},
            {e, QStringLiteral("E3"), QStringLiteral("Brak w projekcie nr 2 emitora o symbolu: \"E3\""), {}, {}},
        };
        if (nowe) {
            w.push_back({e,
                         QStringLiteral("N\"1"),
                         QStringLiteral("Brak w projekcie nr 1 emitora o symbolu: \"N\"1\""),
                         {},
                         {}});
            w.push_back(
                {e, QStringLiteral("N2"), QStringLiteral("Brak w projekcie nr 1 emitora o symbolu: \"N2\""), {}, {}});
        }
        return w;
    }
    // Passes the test library, "," for --separator and the extra arguments before the two project
    // paths, and allows up to 120000 ms.
    test::WynikCli Cli(const QStringList& argumenty) {
        test::OpcjeCli opcje;
        opcje.czas_ms = 120000;
        return test::Uruchom_cli(
            QStringList{QStringLiteral("--biblioteka"), lib, QStringLiteral("--separator"), QStringLiteral(",")} +
                argumenty + QStringList{p1, p2},
            opcje);
    }
};

// ---- the result model fed by the run ----------------------------------------------------------

TEST_F(RaportPrzebiegu, WierszeZSekcjaIEmitoremObaCzytniki) {
    Para();
    // Both readers and both values of nowe_emitory must give the same model. Nowe_porownanie
    // rebuilds the comparison after each change of ustawienia.
    for (const bool strumieniowo : {true, false}) {
        for (const bool nowe : {false, true}) {
            ustawienia.odczyt_strumieniowy = strumieniowo;
            ustawienia.nowe_emitory = nowe;
            Nowe_porownanie();
            RaportTestowy r;
            // Answering yes lets the run go past the emitter count question; without it the run
            // stops there, as the next test shows.
            r.odpowiedz_tak = true;
            const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
            EXPECT_EQ(m.stan, StanKonca::Ukonczony);
            EXPECT_EQ(m.wiersze, Oczekiwane(nowe)) << "streaming " << strumieniowo << " new " << nowe;
            EXPECT_EQ(r.wiersze, m.Lista()) << "the front gets the same rows";
            EXPECT_EQ(m.naglowek.projekt1.sciezka, p1);
            // The header records the project file's size on disk.
            EXPECT_EQ(m.naglowek.projekt2.rozmiar, QFileInfo(p2).size());
            EXPECT_EQ(m.naglowek.biblioteka.sciezka, lib);
            EXPECT_TRUE(m.naglowek.data.isValid());
        }
    }
}

// Without Para, the projects hold only the emitters added here. Project 2 lists A, Z, "B  ", C, so
// the new emitters must come as Z, then C. "B  " matches B despite its trailing blanks, which
// leaves counts of 2 against 4 and no row for B.
TEST_F(RaportPrzebiegu, NoweEmitoryWKolejnosciProjektu2ISpacjeNaKoncuSymbolu) {
    for (const bool drugi : {false, true}) {
        Projekt p(drugi ? p2 : p1);
        p.Emitor(QStringLiteral("A"));
        if (drugi) p.Emitor(QStringLiteral("Z"));
        p.Emitor(drugi ? QStringLiteral("B  ") : QStringLiteral("B")); // the same emitter: trailing blanks
        if (drugi) p.Emitor(QStringLiteral("C"));
    }
    for (const bool strumieniowo : {true, false}) {
        ustawienia.odczyt_strumieniowy = strumieniowo;
        ustawienia.nowe_emitory = true;
        Nowe_porownanie();
        RaportTestowy r;
        r.odpowiedz_tak = true;
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
        EXPECT_EQ(m.stan, StanKonca::Ukonczony);
        EXPECT_EQ(r.wiersze, (TListaRoznic{{u"Liczba emitorów "_s, u"2"_s, u"4"_s},
                                           {u"Brak w projekcie nr 1 emitora o symbolu: \"Z\""_s, u""_s, u""_s},
                                           {u"Brak w projekcie nr 1 emitora o symbolu: \"C\""_s, u""_s, u""_s}}))
            << test::Opisy(r.wiersze).toStdString();
    }
}

TEST_F(RaportPrzebiegu, StanKoncaZatrzymanyPrzerwanyBladNiewykonany) {
    Para();
    {
        RaportTestowy r; // "No" to the emitter count question
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
        // Declining stops the run after its first row, the emitter count, and the end text lists
        // the sections never reached.
        EXPECT_EQ(m.stan, StanKonca::Zatrzymany);
        EXPECT_EQ(m.sekcja_konca, Sekcja::Emitory);
        EXPECT_EQ(m.wiersze.size(), 1u);
        EXPECT_EQ(m.Opis_konca(), QStringLiteral("Porównanie zatrzymane (sekcja: emitory). Nie porównano: siatka "
                                                 "obliczeniowa, tło i opcje substancji, róża wiatrów."));
    }
    {
        RaportTestowy r;
        r.odpowiedz_tak = true;
        // The callback interrupts the run once two rows are held. Inside Emitory this gives
        // Przerwany rather than Zatrzymany.
        r.przerwij_gdy = [](const RaportTestowy& t) { return t.wiersze.size() >= 2; };
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
        EXPECT_EQ(m.stan, StanKonca::Przerwany);
        EXPECT_EQ(m.sekcja_konca, Sekcja::Emitory);
    }
    {
        // Dropping OPCJE_ZANIECZ from p2 is permanent, so the blocks after this one see the
        // damaged project.
        Budowniczy b(p2, Budowniczy::Istniejacy{});
        b.Wykonaj(QStringLiteral("DROP TABLE OPCJE_ZANIECZ"));
        b.Zatwierdz();
    }
    {
        RaportTestowy r;
        r.odpowiedz_tak = true;
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
        // The error is placed in Tlo and every earlier row stays. Only Roza, the section after it,
        // counts as not compared; the failing section is not listed.
        EXPECT_EQ(m.stan, StanKonca::Blad);
        EXPECT_EQ(m.sekcja_konca, Sekcja::Tlo);
        EXPECT_TRUE(m.przyczyna.contains(QStringLiteral("OPCJE_ZANIECZ"))) << m.przyczyna.toStdString();
        EXPECT_EQ(m.wiersze, Oczekiwane(false)) << "rows before the error stay";
        EXPECT_EQ(m.Nieporownane(), std::vector<Sekcja>{Sekcja::Roza});
    }
    {
        RaportTestowy r;
        // A project path with no file gives Niewykonany, with the path in both the end text and
        // przyczyna, and a header size of -1.
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), Plik(QStringLiteral("nie_ma.zelvok")), p2, r);
        EXPECT_EQ(m.stan, StanKonca::Niewykonany);
        EXPECT_EQ(m.Opis_konca(), QStringLiteral("Porównania nie wykonano. Nie znaleziono pliku: ") +
                                      Plik(QStringLiteral("nie_ma.zelvok")));
        EXPECT_EQ(m.przyczyna, QStringLiteral("Nie znaleziono pliku: ") + Plik(QStringLiteral("nie_ma.zelvok")));
        EXPECT_EQ(m.naglowek.projekt1.rozmiar, -1);
    }
}

// A library that cannot be read ends the run before its first section: no section is named as the
// place of the end, every one is listed as not compared, and the header gives the library's time
// from before the engine wrote into the file.
TEST_F(RaportPrzebiegu, BladBibliotekiPrzedPierwszaSekcja) {
    Para();
    // A copy of a project stands in as the library, so reading the library fails with SUBSTANCJE
    // named in przyczyna.
    const QString zla = Plik(QStringLiteral("projekt_zamiast_biblioteki.fb"));
    ASSERT_TRUE(QFile::copy(p1, zla));
    // The same fixed timestamp is set as both access and modification time, so the header's
    // zmieniony can be compared with it exactly.
    const timespec dawno[2] = {{1577836800, 0}, {1577836800, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(zla).constData(), dawno, 0), 0);
    UstawieniaPorownania u = ustawienia;
    u.plik_biblioteki = zla;
    Porownanie porownanie(u);
    RaportTestowy r;
    r.odpowiedz_tak = true;
    const ModelRaportu m = Porownaj_projekty(porownanie, p1, p2, r);
    EXPECT_EQ(m.stan, StanKonca::Blad);
    EXPECT_TRUE(m.przyczyna.contains(QStringLiteral("SUBSTANCJE"))) << m.przyczyna.toStdString();
    EXPECT_FALSE(m.sekcja_konca.has_value());
    EXPECT_EQ(m.Nieporownane().size(), 5u);
    EXPECT_EQ(m.Opis_konca(), QStringLiteral("Porównanie przerwał błąd (przed porównaniem pierwszej sekcji). Nie "
                                             "porównano: okresy obliczeniowe, emitory, siatka obliczeniowa, tło i "
                                             "opcje substancji, róża wiatrów."));
    EXPECT_EQ(m.naglowek.biblioteka.zmieniony, QDateTime::fromSecsSinceEpoch(1577836800));
    const QJsonObject json = QJsonDocument::fromJson(Raport_json(m)).object();
    // With no section to name, the JSON report writes null for sekcja_konca.
    EXPECT_TRUE(json.value(QStringLiteral("sekcja_konca")).isNull());
}

// ---- every format on the command line ------------------------------------------------------------

// The rows as the formats without line breaks show them: sekcja, emitor, opis, projekt 1, projekt 2,
// the change in percent.
std::vector<QStringList> Jednoliniowe(const std::vector<WierszRaportu>& w) {
    std::vector<QStringList> r;
    for (const WierszRaportu& x : w)
        r.push_back({Klucz_sekcji(x.sekcja), x.emitor, Jedna_linia(x.opis), Jedna_linia(x.projekt1),
                     Jedna_linia(x.projekt2), Tekst_zmiany(Zmiana_wiersza(x))});
    return r;
}

QString Ostatnia_linia(const QByteArray& b) {
    // SkipEmptyParts drops the empty piece after a final newline, so the last real line is
    // returned; empty input gives an empty string.
    QStringList l = QString::fromUtf8(b).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return l.isEmpty() ? QString() : l.last();
}

// One command-line case: its arguments, the rows every format must show, the last line of standard
// error and the exit code, 1 for complete and stopped and 2 for failed.
struct Przypadek {
    const char* nazwa;
    QStringList argumenty;
    std::vector<WierszRaportu> wiersze;
    QString koniec;
    int kod;
};

TEST_F(RaportPrzebiegu, KazdyFormatWierszeIKoniecPrzebieguUkonczonyZatrzymanyBlad) {
    Para();
    const QString ukonczony = QStringLiteral("Porównanie ukończone.");
    const QString zatrzymany = QStringLiteral("Porównanie zatrzymane (sekcja: emitory). Nie porównano: siatka "
                                              "obliczeniowa, tło i opcje substancji, róża wiatrów.");
    const QString blad = QStringLiteral("Porównanie przerwał błąd (sekcja: tło i opcje substancji). Nie porównano: "
                                        "róża wiatrów.");
    // The order matters: "failed" drops OPCJE_ZANIECZ from p2, so it must come last for the other
    // cases to see an intact project. "stopped" passes no --tak, so the emitter count question is
    // declined and only the first row is expected.
    std::vector<Przypadek> przypadki = {
        {"complete", {QStringLiteral("--tak"), QStringLiteral("--nowe-emitory")}, Oczekiwane(true), ukonczony, 1},
        {"stopped", {}, {Oczekiwane(false).front()}, zatrzymany, 1},
        {"failed", {QStringLiteral("--tak")}, Oczekiwane(false), blad, 2},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        if (QLatin1String(p.nazwa) == QLatin1String("failed")) {
            Budowniczy b(p2, Budowniczy::Istniejacy{});
            b.Wykonaj(QStringLiteral("DROP TABLE OPCJE_ZANIECZ"));
            b.Zatwierdz();
        }
        // Runs one format with the case's arguments, checks the exit code and the last line of
        // standard error, and returns the result for the format's own checks.
        const auto uruchom = [&](const char* format) {
            const test::WynikCli w =
                Cli(p.argumenty + QStringList{QStringLiteral("--format"), QString::fromLatin1(format)});
            EXPECT_EQ(w.kod, p.kod) << format << ": " << w.bledy.toStdString();
            // Standard error ends with how the run ended.
            EXPECT_EQ(Ostatnia_linia(w.bledy), p.koniec) << format;
            return w;
        };

        // tsv: the clipboard text, unchanged by the new options.
        const TListaRoznic lista(p.wiersze.begin(), p.wiersze.end());
        EXPECT_EQ(uruchom("tsv").wyjscie, Tekst_schowka(lista).toUtf8());

        // csv: read back by a strict reader, exactly the rows, then the end.
        const QByteArray csv = uruchom("csv").wyjscie;
        // The csv output starts with a three-byte prefix, which is cut off before parsing.
        ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
        const Csv c = Czytaj_csv(QString::fromUtf8(csv.mid(3)));
        ASSERT_TRUE(c.blad.isEmpty()) << c.blad.toStdString();
        std::vector<QStringList> oczekiwane = Jednoliniowe(p.wiersze);
        // Record 0 is the header, then one record per row, then at least one end record, hence at
        // least the row count plus 2.
        ASSERT_GE(c.rekordy.size(), oczekiwane.size() + 2);
        EXPECT_EQ(std::vector<QStringList>(c.rekordy.begin() + 1, c.rekordy.begin() + 1 + qsizetype(oczekiwane.size())),
                  oczekiwane);
        QStringList koniec_csv;
        // Each record after the rows must be of kind "przebieg". Their third fields hold the end
        // texts, and one of them must be the case's end.
        for (auto it = c.rekordy.begin() + 1 + qsizetype(oczekiwane.size()); it != c.rekordy.end(); ++it) {
            EXPECT_EQ((*it)[0], QStringLiteral("przebieg"));
            koniec_csv << (*it)[2];
        }
        EXPECT_TRUE(koniec_csv.contains(p.koniec)) << koniec_csv.join(u'|').toStdString();

        // html: every row once, in order, and the end.
        const Strona h = Czytaj_html(QString::fromUtf8(uruchom("html").wyjscie));
        ASSERT_TRUE(h.blad.isEmpty()) << h.blad.toStdString();
        std::vector<QStringList> wiersze_html;
        // The html table has no section or emitor column, so the expected rows drop their first
        // two fields.
        for (const QStringList& w : oczekiwane) wiersze_html.push_back(w.mid(2));
        EXPECT_EQ(h.wiersze, wiersze_html);
        EXPECT_TRUE(h.akapity.contains(p.koniec));

        // tekst: no carriage return, each description on one line, the end last.
        const QString t = QString::fromUtf8(uruchom("tekst").wyjscie);
        EXPECT_FALSE(t.contains(QLatin1Char('\r')));
        for (const QStringList& w : oczekiwane) {
            // The text format shows tabs as spaces and drops trailing blanks, so the description
            // is adjusted the same way; "Liczba emitorów " loses its final space. Counting it
            // after a newline checks that it starts a line and appears exactly once.
            QString opis = w[2];
            opis.replace(QLatin1Char('\t'), QLatin1Char(' '));
            while (opis.endsWith(QLatin1Char(' '))) opis.chop(1);
            EXPECT_EQ(t.count(QLatin1Char('\n') + opis), 1) << opis.toStdString();
        }
        // In a failed run the end text is followed by a "Błąd: " line, so it need not be last.
        EXPECT_TRUE(t.endsWith(p.koniec + QLatin1Char('\n')) ||
                    t.contains(QLatin1Char('\n') + p.koniec + QStringLiteral("\nBłąd: ")));

        // json: the old keys and the new ones.
        const QJsonObject o = QJsonDocument::fromJson(uruchom("json").wyjscie).object();
        for (const char* klucz : {"wiersze", "podsumowanie", "wynik", "koniec", "nieporownane", "naglowek"})
            EXPECT_TRUE(o.contains(QLatin1String(klucz))) << klucz;
        EXPECT_EQ(o[QLatin1String("koniec")].toString(), p.koniec);
        const QJsonArray w = o[QLatin1String("wiersze")].toArray();
        ASSERT_EQ(w.size(), qsizetype(p.wiersze.size()));
        for (qsizetype i = 0; i < w.size(); ++i) {
            const QJsonObject r = w[i].toObject();
            const WierszRaportu& e = p.wiersze[size_t(i)];
            // Each JSON row is rebuilt as a WierszRaportu with the expected section and compared
            // whole. The section is then checked on its own as its key string.
            EXPECT_EQ(
                WierszRaportu({e.sekcja, r[QLatin1String("emitor")].toString(), r[QLatin1String("opis")].toString(),
                               r[QLatin1String("projekt1")].toString(), r[QLatin1String("projekt2")].toString()}),
                e);
            EXPECT_EQ(r[QLatin1String("sekcja")].toString(), Klucz_sekcji(e.sekcja));
        }
    }
    // An unknown format gives exit code 2, and standard error names the accepted formats.
    const test::WynikCli zla = Cli({QStringLiteral("--format"), QStringLiteral("xls")});
    EXPECT_EQ(zla.kod, 2);
    EXPECT_TRUE(zla.bledy.contains("tsv, csv, html, tekst, json albo xlsx"));
}

} // namespace
