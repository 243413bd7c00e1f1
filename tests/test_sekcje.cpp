/*
 * Checks how the comparison reports the grid, background and wind rose sections, and how a stored
 * wind rose is exported. The Sekcje fixture builds both projects through one callback that gets
 * drugi, commits them, runs a full comparison and returns the rows. Each test therefore states
 * only the fields that differ and the exact rows, in order, that must result. Zapisana_roza writes
 * a rose text in the stored layout. The EksportRozy tests feed that text to Linie_eksportu_rozy
 * directly, and the export tests put it in ROZA and call Eksportuj_roze with TMPDIR pointed at a
 * test folder.
 */
#include "Pomoc.h"
#include "Roza.h"
#include "Schemat.h"
#include "narzedzia/Bibl.h"
#include "rekordy/roza.h"
#include <QDir>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;

namespace {

// Both projects get one identical emitter; `zmien` adjusts each project (drugi: project 2).
class Sekcje : public Przebieg {
  protected:
    // o1 and o2 choose each project's file layout, such as OpcjeProjektu::Starszy for one without
    // the optional columns. The run must end Ukonczony, and only the rows the front received are
    // returned.
    TListaRoznic Porownaj(const std::function<void(Projekt&, bool drugi)>& zmien, OpcjeProjektu o1 = {},
                          OpcjeProjektu o2 = {}) {
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1, drugi ? o2 : o1);
            p.Emitor(u"E1"_s);
            zmien(p, drugi);
            p.Zatwierdz();
        }
        RaportTestowy r;
        EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
        return r.wiersze;
    }
};

TEST_F(Sekcje, SiatkaProstokatnaRozniSieTylkoSkokiemX) {
    // Only SKOK_X differs, 100 against 50, so exactly one row appears.
    const auto w = Porownaj([](Projekt& p, bool d) { p.Zaklad({{u"SKOK_X"_s, d ? 50.0 : 100.0}}); });
    EXPECT_EQ(w, (TListaRoznic{{u"Inny skok sieci X:"_s, u"100"_s, u"50"_s}})) << Opisy(w).toStdString();
}

TEST_F(Sekcje, SiatkaRecznaPrzeciwProstokatnej) {
    // The grid shapes differ, 2 against 1, and so does POCZ_X, yet only the shape row is expected.
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"KSZTALT_SIATKI"_s, qint64(d ? 1 : 2)}, {u"POCZ_X"_s, d ? 5.0 : 0.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{u"Inny rodzaj sieci obliczeniowej: "_s, u"Siatka wpisywana ręcznie "_s,
                                u"Siatka prostokątna"_s}}));
}

TEST_F(Sekcje, StalaSzorstkoscZUzupelnieniemSezonow) {
    // With constant roughness, a zero season value reads as STALA_SZORSTK. Winter is therefore 0.5
    // in project 1 against 0.3. Summer is zero in both, becomes 0.5 in both and gives no row.
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"JAK_SZORSTK"_s, qint64(1)},
                  {u"STALA_SZORSTK"_s, 0.5},
                  {u"Z0_ZIMA"_s, d ? 0.3 : 0.0},
                  {u"Z0_LATO"_s, 0.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{u"Inna stała szorstkość w sieci, sezon grzewczy"_s, u"0,5"_s, u"0,3"_s}}));
}

TEST_F(Sekcje, SzorstkoscWgEmitorowPrzeciwStalej) {
    // The roughness option differs, 0 against 1, and only its row appears; the differing
    // STALA_SZORSTK adds none.
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"JAK_SZORSTK"_s, qint64(d ? 1 : 0)}, {u"STALA_SZORSTK"_s, d ? 0.7 : 0.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{u"Inna opcja szorskości terenu w sieci:"_s, u"0"_s, u"1"_s}}));
}

TEST_F(Sekcje, PunktyDodatkoweKatIUkrywanie) {
    // The count, 10 against 12, and hiding, T against N, give rows shown as tak and nie. ALFA
    // differs too but gives no row with this shape, and the points are written alike in both
    // projects.
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"ILE_DODATK"_s, qint64(d ? 12 : 10)},
                  {u"ALFA"_s, d ? 30.0 : 0.0},
                  {u"UKRYC_WEWN"_s, d ? u"N"_s : u"T"_s},
                  {u"ILE_PKTOW"_s, qint64(2)}});
        for (int i = 1; i <= 12; ++i) p.Punkt(4, i, i, i, {{u"OPIS"_s, QStringLiteral("punkt %1").arg(i)}});
        for (int i = -1; i <= 3; ++i) p.Punkt(3, i, i, i);
    });
    EXPECT_EQ(w, (TListaRoznic{{u"Inna liczba punktów w dodatkowej siatce:"_s, u"10"_s, u"12"_s},
                               {u"Inna opcja ukrycia punktów wewn. granic zakładu"_s, u"tak"_s, u"nie"_s}}));
    // With KSZTALT_SIATKI 3, the same ALFA difference does give the angle row.
    const auto k = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"KSZTALT_SIATKI"_s, qint64(3)}, {u"ALFA"_s, d ? 30.0 : 0.0}});
    });
    EXPECT_EQ(k, (TListaRoznic{{u"Inny kąt siatki:"_s, u"0"_s, u"30"_s}}));
}

TEST_F(Sekcje, SiatkiPrzyDrodze) {
    // Shape 4 reports only the strip width; SIATKA_DYSPX differs as well but gives no row.
    const auto pas = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"KSZTALT_SIATKI"_s, qint64(4)},
                  {u"SZER_PASA_SIATKI"_s, d ? 150.0 : 100.0},
                  {u"SIATKA_DYSPX"_s, qint64(d ? 3 : 1)}});
    });
    EXPECT_EQ(pas, (TListaRoznic{{u"Inny rozmiar pasa siatki wzdłuż drogi:"_s, u"100"_s, u"150"_s}}));
    // Shape 5 reports all five road-point settings in this order, the minimum distance first.
    const auto punkty = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"KSZTALT_SIATKI"_s, qint64(5)},
                  {u"SIATKA_MIN_DY"_s, d ? 5.0 : 10.0},
                  {u"SIATKA_DYSPX"_s, qint64(d ? 3 : 1)},
                  {u"SIATKA_DYSPY"_s, qint64(d ? 4 : 1)},
                  {u"SIATKA_ODL_WZDL"_s, d ? 25.0 : 20.0},
                  {u"SIATKA_ODL_POPRZ"_s, d ? 15.0 : 10.0}});
    });
    EXPECT_EQ(punkty, (TListaRoznic{{u"Inna minimalna odległość punktów od drogi: "_s, u"10"_s, u"5"_s},
                                    {u"Inna opcja zagęszczenia punktów siatki - wzdłuż drogi:"_s, u"1"_s, u"3"_s},
                                    {u"Inna opcja zagęszczenia punktów siatki - w poprzek drogi:"_s, u"1"_s, u"4"_s},
                                    {u"Inny odstęp między punktami wzdłuż drogi:"_s, u"20"_s, u"25"_s},
                                    {u"Inny odstęp między punktami w poprzek drogi:"_s, u"10"_s, u"15"_s}}));
}

TEST_F(Sekcje, StarszyZakladBezKolumnOpcjonalnych) {
    // Project 1 lacks the optional columns and reads the defaults: 10, 1, 1, 20, 10, 100.
    const auto w = Porownaj(
        [](Projekt& p, bool d) {
            p.Zaklad({{u"KSZTALT_SIATKI"_s, qint64(5)}});
            // Project 2 sets SIATKA_MIN_DY to 10, equal to the default, so it gives no row.
            // SIATKA_ODL_POPRZ is 12 against the default 10 and gives the only row.
            if (d) p.Zaklad({{u"SIATKA_MIN_DY"_s, 10.0}, {u"SIATKA_ODL_POPRZ"_s, 12.0}});
        },
        OpcjeProjektu::Starszy());
    EXPECT_EQ(w, (TListaRoznic{{u"Inny odstęp między punktami w poprzek drogi:"_s, u"10"_s, u"12"_s}}))
        << Opisy(w).toStdString();
}

// ---- background ----------------------------------------------------------------------------

TEST_F(Sekcje, TloObliczaneWJednymProjekcie) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"OPCJE"_s, QStringLiteral("TTTTTTTNTTTT")}});
        p.Opcje_zan(1, false, 5); // computed in neither: no rows
        // Substance 2 is computed only in project 1, with background 3 against 0 and KOMA_MAX 4
        // against 2. That gives three rows; the background row appears even though project 2 does
        // not compute the substance.
        p.Opcje_zan(2, !d, d ? 0.0 : 3.0, {{u"KOMA_MAX"_s, qint64(d ? 2 : 4)}});
        p.Opcje_zan(3, true, 0.02 + (d ? 1e-9 : 0)); // within the tolerance
        p.Opcje_zan(7, true, d ? 1.0 : 2.0);         // not in the library
    });
    EXPECT_EQ(w,
              (TListaRoznic{{u"Substancja: pył ogółem jest obliczana w sieci:"_s, u"tak"_s, u"nie"_s},
                            {u"Inne tło dla: pył ogółem"_s, u"3"_s, u"0"_s},
                            {u"Inna liczba cyfr dziesiętnych dla stężeń maksymalnych, pył ogółem"_s, u"4"_s, u"2"_s}}))
        << Opisy(w).toStdString();
}

TEST_F(Sekcje, LiteryOpcjiIStezeniaZalozone) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"OPCJE"_s, d ? u"TTTTTTTT"_s : u"TTTTTTTN"_s}});
        // ST2 is 2 in both projects, yet project 2 shows 0: with ILE_STEZ_Z 1, the values past the
        // first read as 0. ST6 gives 6 against 0, and ILE_STEZ_Z itself gives no row.
        p.Opcje_zan(
            1, true, 1,
            {{u"ILE_STEZ_Z"_s, qint64(d ? 1 : 8)}, {u"ST1"_s, 1.0}, {u"ST2"_s, 2.0}, {u"ST6"_s, d ? 0.0 : 6.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{u"Opcja wpisywania stężeń założonych: "_s, u"N"_s, u"T"_s},
                               {u"Inne stężenie założone dla: dwutlenek siarki nr 2"_s, u"2"_s, u"0"_s},
                               {u"Inne stężenie założone dla: dwutlenek siarki nr 6"_s, u"6"_s, u"0"_s}}))
        << Opisy(w).toStdString();
}

TEST_F(Sekcje, ProjektBezKolumnyOpcji) {
    // The older project has no OPCJE column and shows a blank for the letter, against N. ST1
    // differs, 1 against 2, yet no concentration row is expected.
    const auto w = Porownaj(
        [](Projekt& p, bool d) {
            if (d) p.Zaklad({{u"OPCJE"_s, QStringLiteral("TTTTTTTN")}});
            p.Opcje_zan(1, true, 1, {{u"ILE_STEZ_Z"_s, qint64(1)}, {u"ST1"_s, d ? 2.0 : 1.0}});
        },
        OpcjeProjektu::Starszy());
    EXPECT_EQ(w, (TListaRoznic{{u"Opcja wpisywania stężeń założonych: "_s, u" "_s, u"N"_s}})) << Opisy(w).toStdString();
}

// ---- wind rose -----------------------------------------------------------------------------

TEST_F(Sekcje, IdentyfikatoryRoz) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        // Differing rose numbers give one row that joins the number and name for each project;
        // differing names alone give none.
        p.Zaklad({{u"NR_ROZY"_s, qint64(d ? 5 : 3)},
                  {u"ROZA_NAZWA"_s, d ? QStringLiteral("Łódź") : QStringLiteral("Kraków")}});
    });
    EXPECT_EQ(w, (TListaRoznic{{u"Identyfikatory róż wiatrów: "_s, u"3 Kraków"_s, u"5 Łódź"_s}}));
    const auto nazwy = Porownaj([](Projekt& p, bool d) { p.Zaklad({{u"ROZA_NAZWA"_s, d ? u"B"_s : u"A"_s}}); });
    EXPECT_TRUE(nazwy.empty());
}

// Builds four header lines, then for each season a title, a "12,5" line and 36 lines of 12 values.
// The values are encoded by Koduj_wartosc and joined with "K". That is 4 + 3 × 38 = 118 lines,
// joined with CRLF; the third line is P for percent, C otherwise.
QString Zapisana_roza(bool procent, const std::function<double(int, int, int)>& wartosc) {
    QStringList l = {u"Nagłówek"_s, u"2024"_s, procent ? u"P"_s : u"C"_s, u"36"_s};
    for (int s = 0; s < 3; ++s) {
        l << QStringLiteral("Sezon %1").arg(s) << u"12,5"_s;
        for (int i = 0; i < 36; ++i) {
            QStringList pola;
            for (int j = 0; j < 12; ++j) pola << Koduj_wartosc(wartosc(s, i, j), procent);
            pola << u"ZZ"_s; // fields beyond the twelfth are ignored
            l << pola.join(u'K');
        }
    }
    return l.join(u"\r\n"_s);
}

// The export has 121 lines: the 4 header lines, then per season a title, "T.ot" with the stored
// number, 36 rows and a sum, 4 + 3 × 39. Season 0 runs from c[4] to c[42], and season 2 adds 2000
// to each of its 432 values.
TEST(EksportRozy, PostacCalkowitaIUlamkowa) {
    Ustaw_separator_dziesietny(QLatin1Char(','));
    const QStringList c =
        Linie_eksportu_rozy(Zapisana_roza(false, [](int s, int i, int j) { return s * 1000 + i * 12 + j - 5; }));
    ASSERT_EQ(c.size(), 121);
    EXPECT_EQ(c[0], u"Nagłówek"_s);
    EXPECT_EQ(c[4], u"Sezon 0"_s);
    EXPECT_EQ(c[5], u"T.ot 12,5"_s);
    EXPECT_EQ(c[6], u"-5 \t-4 \t-3 \t-2 \t-1 \t0 \t1 \t2 \t3 \t4 \t5 \t6 \t"_s);
    EXPECT_EQ(c[42], u"Suma: 90936"_s); // the sum of 0..431 less 5 each
    EXPECT_EQ(c[120], QStringLiteral("Suma: %1").arg(2000 * 432 + 90936));

    const QStringList p =
        Linie_eksportu_rozy(Zapisana_roza(true, [](int, int i, int j) { return (i * 12 + j) / 1000.0; }));
    ASSERT_EQ(p.size(), 121);
    EXPECT_TRUE(p[7].startsWith(u"0,0120 \t0,0130 \t"_s)) << p[7].toStdString();
    // The sum of the unrounded decoded values, each n / C for its stored n.
    double suma = 0;
    for (int k = 0; k < 432; ++k) suma += Dekoduj_wartosc(Koduj_wartosc(k / 1000.0, true), true);
    EXPECT_EQ(p[42], u"Suma: "_s + Tekst_staly(suma, 4));
}

TEST(EksportRozy, TekstyKtorychNieMoznaWyeksportowac) {
    const QString dobra = Zapisana_roza(false, [](int, int, int) { return 1; });
    const auto komunikat = [](const QString& t) {
        try {
            Linie_eksportu_rozy(t);
        } catch (const BladRozy& b) {
            return b.Tekst();
        }
        return QString();
    };
    // Empty text and four lines both count as no rose data. 101 lines, kept by section from 0 to
    // 100, count as incomplete.
    EXPECT_EQ(komunikat(QString()), QStringLiteral("Brak danych o róży wiatrów"));
    EXPECT_EQ(komunikat(u"a\nb\nc\nd"_s), QStringLiteral("Brak danych o róży wiatrów"));
    EXPECT_EQ(komunikat(dobra.section(u"\r\n"_s, 0, 100)),
              QStringLiteral("Zapisana róża wiatrów jest niepełna: ma 101 linii, a potrzeba 118."));
    // Line index 10 is given three values; the message counts lines from 1, hence nr 11. Here the
    // lines end in LF alone, and in the next case in bare CR.
    QStringList krotka = dobra.split(u"\r\n"_s);
    krotka[10] = u"1K2K3"_s;
    EXPECT_EQ(komunikat(krotka.join(u"\n"_s)),
              QStringLiteral("Wiersz nr 11 zapisanej róży wiatrów ma mniej niż 12 wartości."));
    QStringList zla = dobra.split(u"\r\n"_s);
    // A G at the start of line index 20 makes a value that cannot be decoded, reported as nr 21.
    zla[20].replace(0, 1, u"G"_s);
    EXPECT_TRUE(komunikat(zla.join(u"\r"_s))
                    .startsWith(QStringLiteral("Wiersz nr 21 zapisanej róży wiatrów ma wartość, która nie jest")));
    EXPECT_EQ(Dekoduj_wartosc(u"FFFFFFFF"_s, false), -1.0 - kStalaRozy);
    EXPECT_THROW(Dekoduj_wartosc(u""_s, false), BladRozy);
    EXPECT_THROW(Dekoduj_wartosc(u"123456789"_s, false), BladRozy);
}

TEST_F(Sekcje, EksportRozyZProjektu) {
    // TMPDIR decides where Eksportuj_roze writes roza.txt; here it points at the test folder and
    // is unset at the end.
    qputenv("TMPDIR", QFile::encodeName(Folder()));
    Porownaj([](Projekt& p, bool) { p.Zaklad({{u"ROZA"_s, Zapisana_roza(false, [](int, int, int) { return 2; })}}); });
    RaportTestowy r;
    const QString plik = Porownanie_testu().Eksportuj_roze(p1, r);
    EXPECT_EQ(plik, Folder() + u"/roza.txt"_s);
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 121);
    { Projekt p(p2); }
    RaportTestowy pusty;
    EXPECT_TRUE(Porownanie_testu().Eksportuj_roze(p2, pusty).isEmpty());
    ASSERT_EQ(pusty.komunikaty.size(), 1u);
    EXPECT_EQ(pusty.komunikaty[0], (std::pair<QString, QString>{u"Informacja"_s, u"Brak danych o róży wiatrów"_s}));
    qunsetenv("TMPDIR");
}

TEST_F(Sekcje, EksportRozyNiePrzezPodrzuconeDowiazanie) {
    // The temporary folder is shared by all users; another one planted roza.txt there.
    const QString wspolny = Plik(u"tmp"_s);
    ASSERT_TRUE(QDir().mkpath(wspolny));
    ::chmod(QFile::encodeName(wspolny).constData(), 01777);
    const QString ofiara = Plik(u"ofiara"_s);
    {
        QFile f(ofiara);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne\n");
    }
    ::chmod(QFile::encodeName(ofiara).constData(), 0600);
    ASSERT_TRUE(QFile::link(ofiara, wspolny + u"/roza.txt"_s));
    qputenv("TMPDIR", QFile::encodeName(wspolny));
    Porownaj([](Projekt& p, bool) { p.Zaklad({{u"ROZA"_s, Zapisana_roza(false, [](int, int, int) { return 2; })}}); });
    RaportTestowy r;
    // The export must not write through the link: it returns an empty path and reports one Błąd
    // message that names roza.txt.
    EXPECT_TRUE(Porownanie_testu().Eksportuj_roze(p1, r).isEmpty()); // nothing to open
    // TMPDIR is unset before the assertions, so a failing one cannot leave it set.
    qunsetenv("TMPDIR");
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_EQ(r.komunikaty[0].first, QStringLiteral("Błąd"));
    EXPECT_TRUE(r.komunikaty[0].second.startsWith(QStringLiteral("Nie zapisano pliku: ") + wspolny + u"/roza.txt"_s));
    QFile f(ofiara);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The linked file keeps its contents, and the link stays in place.
    EXPECT_EQ(f.readAll(), QByteArray("tajne\n"));
    EXPECT_TRUE(QFileInfo(wspolny + u"/roza.txt"_s).isSymLink());
}

// ---- every section in one run ----------------------------------------------------------------

TEST_F(Sekcje, CalyPrzebiegWKolejnosciSekcji) {
    // One run over every section: rows come in section order, periods, emitters, grid, background,
    // wind rose. Period 2's season, 1 against 2, shows as grzewczy against letni.
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{u"ILE_OKRESOW"_s, qint64(2)}, {u"SKOK_Y"_s, d ? 20.0 : 10.0}, {u"NR_ROZY"_s, qint64(d ? 2 : 1)}});
        p.Okres(1, 0, 0.5);
        p.Okres(2, d ? 2 : 1, 0.5);
        p.Emitor(u"E2"_s, {{u"WYSOKOSC"_s, d ? 3.0 : 2.0}});
        p.Opcje_zan(3, d);
    });
    const TListaRoznic oczekiwane = {
        {u"Sezon róży wiatrów w okresie nr 2"_s, u"grzewczy"_s, u"letni"_s},
        {u"E2 Wysokości "_s, u"2"_s, u"3"_s},
        {u"Inny skok sieci Y:"_s, u"10"_s, u"20"_s},
        {u"Substancja: benzen jest obliczana w sieci:"_s, u"nie"_s, u"tak"_s},
        {u"Inne tło dla: benzen"_s, u"0"_s, u"0"_s},
        {u"Identyfikatory róż wiatrów: "_s, u"1 Róża standardowa"_s, u"2 Róża standardowa"_s},
    };
    // The background row with equal values must not appear.
    TListaRoznic bez_tla = oczekiwane;
    bez_tla.erase(bez_tla.begin() + 4);
    EXPECT_EQ(w, bez_tla) << Opisy(w).toStdString();
}

} // namespace
