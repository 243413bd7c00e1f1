#include "Pomoc.h"
#include "Roza.h"
#include "Schemat.h"
#include "narzedzia/Bibl.h"
#include "rekordy/roza.h"
#include <QDir>
#include <sys/stat.h>

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;

namespace {

// Both projects get one identical emitter; `zmien` adjusts each project (drugi: project 2).
class Sekcje : public Przebieg {
  protected:
    TListaRoznic Porownaj(const std::function<void(Projekt&, bool drugi)>& zmien, OpcjeProjektu o1 = {},
                          OpcjeProjektu o2 = {}) {
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1, drugi ? o2 : o1);
            p.Emitor("E1");
            zmien(p, drugi);
            p.Zatwierdz();
        }
        RaportTestowy r;
        EXPECT_EQ(Uruchom(r), WynikTestu::Ukonczony);
        return r.wiersze;
    }
};

TEST_F(Sekcje, SiatkaProstokatnaRozniSieTylkoSkokiemX) {
    const auto w = Porownaj([](Projekt& p, bool d) { p.Zaklad({{"SKOK_X", d ? 50.0 : 100.0}}); });
    EXPECT_EQ(w, (TListaRoznic{{"Inny skok sieci X:", "100", "50"}})) << Opisy(w).toStdString();
}

TEST_F(Sekcje, SiatkaRecznaPrzeciwProstokatnej) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"KSZTALT_SIATKI", qint64(d ? 1 : 2)}, {"POCZ_X", d ? 5.0 : 0.0}});
    });
    EXPECT_EQ(w,
              (TListaRoznic{{"Inny rodzaj sieci obliczeniowej: ", "Siatka wpisywana ręcznie ", "Siatka prostokątna"}}));
}

TEST_F(Sekcje, StalaSzorstkoscZUzupelnieniemSezonow) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"JAK_SZORSTK", qint64(1)}, {"STALA_SZORSTK", 0.5}, {"Z0_ZIMA", d ? 0.3 : 0.0}, {"Z0_LATO", 0.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{"Inna stała szorstkość w sieci, sezon grzewczy", "0,5", "0,3"}}));
}

TEST_F(Sekcje, SzorstkoscWgEmitorowPrzeciwStalej) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"JAK_SZORSTK", qint64(d ? 1 : 0)}, {"STALA_SZORSTK", d ? 0.7 : 0.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{"Inna opcja szorskości terenu w sieci:", "0", "1"}}));
}

TEST_F(Sekcje, PunktyDodatkoweKatIUkrywanie) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"ILE_DODATK", qint64(d ? 12 : 10)},
                  {"ALFA", d ? 30.0 : 0.0},
                  {"UKRYC_WEWN", QString(d ? "N" : "T")},
                  {"ILE_PKTOW", qint64(2)}});
        for (int i = 1; i <= 12; ++i) p.Punkt(4, i, i, i, {{"OPIS", QStringLiteral("punkt %1").arg(i)}});
        for (int i = -1; i <= 3; ++i) p.Punkt(3, i, i, i);
    });
    EXPECT_EQ(w, (TListaRoznic{{"Inna liczba punktów w dodatkowej siatce:", "10", "12"},
                               {"Inna opcja ukrycia punktów wewn. granic zakładu", "tak", "nie"}}));
    const auto k = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"KSZTALT_SIATKI", qint64(3)}, {"ALFA", d ? 30.0 : 0.0}});
    });
    EXPECT_EQ(k, (TListaRoznic{{"Inny kąt siatki:", "0", "30"}}));
}

TEST_F(Sekcje, SiatkiPrzyDrodze) {
    const auto pas = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"KSZTALT_SIATKI", qint64(4)},
                  {"SZER_PASA_SIATKI", d ? 150.0 : 100.0},
                  {"SIATKA_DYSPX", qint64(d ? 3 : 1)}});
    });
    EXPECT_EQ(pas, (TListaRoznic{{"Inny rozmiar pasa siatki wzdłuż drogi:", "100", "150"}}));
    const auto punkty = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"KSZTALT_SIATKI", qint64(5)},
                  {"SIATKA_MIN_DY", d ? 5.0 : 10.0},
                  {"SIATKA_DYSPX", qint64(d ? 3 : 1)},
                  {"SIATKA_DYSPY", qint64(d ? 4 : 1)},
                  {"SIATKA_ODL_WZDL", d ? 25.0 : 20.0},
                  {"SIATKA_ODL_POPRZ", d ? 15.0 : 10.0}});
    });
    EXPECT_EQ(punkty, (TListaRoznic{{"Inna minimalna odległość punktów od drogi: ", "10", "5"},
                                    {"Inna opcja zagęszczenia punktów siatki - wzdłuż drogi:", "1", "3"},
                                    {"Inna opcja zagęszczenia punktów siatki - w poprzek drogi:", "1", "4"},
                                    {"Inny odstęp między punktami wzdłuż drogi:", "20", "25"},
                                    {"Inny odstęp między punktami w poprzek drogi:", "10", "15"}}));
}

TEST_F(Sekcje, StarszyZakladBezKolumnOpcjonalnych) {
    // Project 1 lacks the optional columns and reads the defaults: 10, 1, 1, 20, 10, 100.
    const auto w = Porownaj(
        [](Projekt& p, bool d) {
            p.Zaklad({{"KSZTALT_SIATKI", qint64(5)}});
            if (d) p.Zaklad({{"SIATKA_MIN_DY", 10.0}, {"SIATKA_ODL_POPRZ", 12.0}});
        },
        OpcjeProjektu::Starszy());
    EXPECT_EQ(w, (TListaRoznic{{"Inny odstęp między punktami w poprzek drogi:", "10", "12"}}))
        << Opisy(w).toStdString();
}

// ---- background ----------------------------------------------------------------------------

TEST_F(Sekcje, TloObliczaneWJednymProjekcie) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"OPCJE", QStringLiteral("TTTTTTTNTTTT")}});
        p.Opcje_zan(1, false, 5); // computed in neither: no rows
        p.Opcje_zan(2, !d, d ? 0.0 : 3.0, {{"KOMA_MAX", qint64(d ? 2 : 4)}});
        p.Opcje_zan(3, true, 0.02 + (d ? 1e-9 : 0)); // within the tolerance
        p.Opcje_zan(7, true, d ? 1.0 : 2.0);         // not in the library
    });
    EXPECT_EQ(w, (TListaRoznic{{"Substancja: pył ogółem jest obliczana w sieci:", "tak", "nie"},
                               {"Inne tło dla: pył ogółem", "3", "0"},
                               {"Inna liczba cyfr dziesiętnych dla stężeń maksymalnych, pył ogółem", "4", "2"}}))
        << Opisy(w).toStdString();
}

TEST_F(Sekcje, LiteryOpcjiIStezeniaZalozone) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"OPCJE", QString(d ? "TTTTTTTT" : "TTTTTTTN")}});
        p.Opcje_zan(1, true, 1,
                    {{"ILE_STEZ_Z", qint64(d ? 1 : 8)}, {"ST1", 1.0}, {"ST2", 2.0}, {"ST6", d ? 0.0 : 6.0}});
    });
    EXPECT_EQ(w, (TListaRoznic{{"Opcja wpisywania stężeń założonych: ", "N", "T"},
                               {"Inne stężenie założone dla: dwutlenek siarki nr 2", "2", "0"},
                               {"Inne stężenie założone dla: dwutlenek siarki nr 6", "6", "0"}}))
        << Opisy(w).toStdString();
}

TEST_F(Sekcje, ProjektBezKolumnyOpcji) {
    const auto w = Porownaj(
        [](Projekt& p, bool d) {
            if (d) p.Zaklad({{"OPCJE", QStringLiteral("TTTTTTTN")}});
            p.Opcje_zan(1, true, 1, {{"ILE_STEZ_Z", qint64(1)}, {"ST1", d ? 2.0 : 1.0}});
        },
        OpcjeProjektu::Starszy());
    EXPECT_EQ(w, (TListaRoznic{{"Opcja wpisywania stężeń założonych: ", " ", "N"}})) << Opisy(w).toStdString();
}

// ---- wind rose -----------------------------------------------------------------------------

TEST_F(Sekcje, IdentyfikatoryRoz) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad(
            {{"NR_ROZY", qint64(d ? 5 : 3)}, {"ROZA_NAZWA", d ? QStringLiteral("Łódź") : QStringLiteral("Kraków")}});
    });
    EXPECT_EQ(w, (TListaRoznic{{"Identyfikatory róż wiatrów: ", "3 Kraków", "5 Łódź"}}));
    const auto nazwy = Porownaj([](Projekt& p, bool d) { p.Zaklad({{"ROZA_NAZWA", QString(d ? "B" : "A")}}); });
    EXPECT_TRUE(nazwy.empty());
}

QString Zapisana_roza(bool procent, const std::function<double(int, int, int)>& wartosc) {
    QStringList l = {"Nagłówek", "2024", procent ? "P" : "C", "36"};
    for (int s = 0; s < 3; ++s) {
        l << QStringLiteral("Sezon %1").arg(s) << "12,5";
        for (int i = 0; i < 36; ++i) {
            QStringList pola;
            for (int j = 0; j < 12; ++j) pola << Koduj_wartosc(wartosc(s, i, j), procent);
            pola << "ZZ"; // fields beyond the twelfth are ignored
            l << pola.join('K');
        }
    }
    return l.join("\r\n");
}

TEST(EksportRozy, PostacCalkowitaIUlamkowa) {
    Ustaw_separator_dziesietny(QLatin1Char(','));
    const QStringList c =
        Linie_eksportu_rozy(Zapisana_roza(false, [](int s, int i, int j) { return s * 1000 + i * 12 + j - 5; }));
    ASSERT_EQ(c.size(), 121);
    EXPECT_EQ(c[0], "Nagłówek");
    EXPECT_EQ(c[4], "Sezon 0");
    EXPECT_EQ(c[5], "T.ot 12,5");
    EXPECT_EQ(c[6], "-5 \t-4 \t-3 \t-2 \t-1 \t0 \t1 \t2 \t3 \t4 \t5 \t6 \t");
    EXPECT_EQ(c[42], "Suma: 90936"); // the sum of 0..431 less 5 each
    EXPECT_EQ(c[120], QStringLiteral("Suma: %1").arg(2000 * 432 + 90936));

    const QStringList p =
        Linie_eksportu_rozy(Zapisana_roza(true, [](int, int i, int j) { return (i * 12 + j) / 1000.0; }));
    ASSERT_EQ(p.size(), 121);
    EXPECT_TRUE(p[7].startsWith("0,0120 \t0,0130 \t")) << p[7].toStdString();
    // The sum of the unrounded decoded values, each n / C for its stored n.
    double suma = 0;
    for (int k = 0; k < 432; ++k) suma += Dekoduj_wartosc(Koduj_wartosc(k / 1000.0, true), true);
    EXPECT_EQ(p[42], "Suma: " + Tekst_staly(suma, 4));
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
    EXPECT_EQ(komunikat(QString()), QStringLiteral("Brak danych o róży wiatrów"));
    EXPECT_EQ(komunikat("a\nb\nc\nd"), QStringLiteral("Brak danych o róży wiatrów"));
    EXPECT_EQ(komunikat(dobra.section("\r\n", 0, 100)),
              QStringLiteral("Zapisana róża wiatrów jest niepełna: ma 101 linii, a potrzeba 118."));
    QStringList krotka = dobra.split("\r\n");
    krotka[10] = "1K2K3";
    EXPECT_EQ(komunikat(krotka.join("\n")),
              QStringLiteral("Wiersz nr 11 zapisanej róży wiatrów ma mniej niż 12 wartości."));
    QStringList zla = dobra.split("\r\n");
    zla[20].replace(0, 1, "G");
    EXPECT_TRUE(komunikat(zla.join("\r"))
                    .startsWith(QStringLiteral("Wiersz nr 21 zapisanej róży wiatrów ma wartość, która nie jest")));
    EXPECT_EQ(Dekoduj_wartosc("FFFFFFFF", false), -1.0 - kStalaRozy);
    EXPECT_THROW(Dekoduj_wartosc("", false), BladRozy);
    EXPECT_THROW(Dekoduj_wartosc("123456789", false), BladRozy);
}

TEST_F(Sekcje, EksportRozyZProjektu) {
    qputenv("TMPDIR", QFile::encodeName(Folder()));
    Porownaj([](Projekt& p, bool) { p.Zaklad({{"ROZA", Zapisana_roza(false, [](int, int, int) { return 2; })}}); });
    RaportTestowy r;
    const QString plik = Porownanie_testu().Eksportuj_roze(p1, r);
    EXPECT_EQ(plik, Folder() + "/roza.txt");
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 121);
    { Projekt p(p2); }
    RaportTestowy pusty;
    EXPECT_TRUE(Porownanie_testu().Eksportuj_roze(p2, pusty).isEmpty());
    ASSERT_EQ(pusty.komunikaty.size(), 1u);
    EXPECT_EQ(pusty.komunikaty[0], (std::pair<QString, QString>{"Informacja", "Brak danych o róży wiatrów"}));
    qunsetenv("TMPDIR");
}

TEST_F(Sekcje, EksportRozyNiePrzezPodrzuconeDowiazanie) {
    // The temporary folder is shared by all users; another one planted roza.txt there.
    const QString wspolny = Plik("tmp");
    ASSERT_TRUE(QDir().mkpath(wspolny));
    ::chmod(QFile::encodeName(wspolny).constData(), 01777);
    const QString ofiara = Plik("ofiara");
    {
        QFile f(ofiara);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne\n");
    }
    ::chmod(QFile::encodeName(ofiara).constData(), 0600);
    ASSERT_TRUE(QFile::link(ofiara, wspolny + "/roza.txt"));
    qputenv("TMPDIR", QFile::encodeName(wspolny));
    Porownaj([](Projekt& p, bool) { p.Zaklad({{"ROZA", Zapisana_roza(false, [](int, int, int) { return 2; })}}); });
    RaportTestowy r;
    EXPECT_TRUE(Porownanie_testu().Eksportuj_roze(p1, r).isEmpty()); // nothing to open
    qunsetenv("TMPDIR");
    ASSERT_EQ(r.komunikaty.size(), 1u);
    EXPECT_EQ(r.komunikaty[0].first, QStringLiteral("Błąd"));
    EXPECT_TRUE(r.komunikaty[0].second.startsWith(QStringLiteral("Nie zapisano pliku: ") + wspolny + "/roza.txt"));
    QFile f(ofiara);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("tajne\n"));
    EXPECT_TRUE(QFileInfo(wspolny + "/roza.txt").isSymLink());
}

// ---- every section in one run ----------------------------------------------------------------

TEST_F(Sekcje, CalyPrzebiegWKolejnosciSekcji) {
    const auto w = Porownaj([](Projekt& p, bool d) {
        p.Zaklad({{"ILE_OKRESOW", qint64(2)}, {"SKOK_Y", d ? 20.0 : 10.0}, {"NR_ROZY", qint64(d ? 2 : 1)}});
        p.Okres(1, 0, 0.5);
        p.Okres(2, d ? 2 : 1, 0.5);
        p.Emitor("E2", {{"WYSOKOSC", d ? 3.0 : 2.0}});
        p.Opcje_zan(3, d);
    });
    const TListaRoznic oczekiwane = {
        {"Sezon róży wiatrów w okresie nr 2", "grzewczy", "letni"},
        {"E2 Wysokości ", "2", "3"},
        {"Inny skok sieci Y:", "10", "20"},
        {"Substancja: benzen jest obliczana w sieci:", "nie", "tak"},
        {"Inne tło dla: benzen", "0", "0"},
        {"Identyfikatory róż wiatrów: ", "1 Róża standardowa", "2 Róża standardowa"},
    };
    // The background row with equal values must not appear.
    TListaRoznic bez_tla = oczekiwane;
    bez_tla.erase(bez_tla.begin() + 4);
    EXPECT_EQ(w, bez_tla) << Opisy(w).toStdString();
}

} // namespace
