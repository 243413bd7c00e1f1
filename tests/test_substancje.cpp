#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/odczyt_substancji_osobno.h"
#include "rekordy/substancl.h"

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Srodowisko;

namespace {

class Substancje : public Srodowisko {
  protected:
    Tlista_sub Czytaj(const QString& plik) {
        Baza b;
        b.Polacz(plik, {});
        Tlista_sub lista;
        lista.nr_pylu_PM25 = 99; // left from an earlier reading
        Odczytaj_substancje(b, lista);
        return lista;
    }
};

TEST_F(Substancje, ZnacznikPM25WedlugNazw) {
    const std::pair<const char*, bool> nazwy[] = {
        {"Pył zawieszony PM 2,5", true}, {"PM2,5", true}, {"PM 2.5", false}, {"pm2,5", false}, {"PM10", false},
        {"2,5-dichlorofenol PM", true}};
    for (const auto& [nazwa, znacznik] : nazwy) {
        const QString plik = Plik("b.fb");
        {
            Biblioteka b(plik);
            b.Substancja("benzen");
            b.Substancja(QString::fromUtf8(nazwa));
            b.Substancja("toluen");
        }
        const Tlista_sub l = Czytaj(plik);
        EXPECT_EQ(l.jest_PM25, znacznik) << nazwa;
        EXPECT_EQ(l.nr_pylu_PM25, znacznik ? 2 : 99) << nazwa;
    }
}

TEST_F(Substancje, StrefyOdorantAzbestIWartosciDomyslne) {
    const QString plik = Plik("b.fb");
    {
        Biblioteka b(plik);
        b.Substancja("dwutlenek siarki", 10, {{"D30", 200.0}, {"D30_PARKI", 0.0}, {"D24", 0.0}, {"D24_UZDROW", 7.0}});
        b.Substancja(
            "odorant", 0,
            {{"FAZA", qint64(2)}, {"D30", 5000.0}, {"MT24_2002", 98.0}, {"MT_2009", 0.5}, {"MT24_2009", 97.0}});
        b.Substancja("Azbest (włókien/m3)", 856, {{"NAZWA_DOP", QStringLiteral("azbestu (włókien/m3) (włókien/m3)")}});
        b.Substancja("azbest chryzotylowy (włókien/m3)", 0);
        b.Substancja("ujemne", 0, {{"D30", -1.0}, {"D30_PARKI", 0.0}, {"KROTN_D30", qint64(3)}, {"DOP_CZEST", 0.5}});
        b.Wstaw("SUBSTANCJE", {{"NR", qint64(99)},
                               {"NAZWA", QStringLiteral("same NULL")},
                               {"KROTN_D30", {}},
                               {"KROTN_D24", {}},
                               {"DOP_CZEST", {}},
                               {"NOWA_NORMA", {}},
                               {"D30", {}}});
        b.Substancja("t", 0,
                     {{"NOWA_NORMA", QStringLiteral("t")}, {"DA_PO_2010R", QStringLiteral("T")}, {"DA_2015", 4.0}});
    }
    const Tlista_sub l = Czytaj(plik);
    ASSERT_EQ(l.Count(), 7);
    const T1sub& so2 = *l.Pozycja(1);
    EXPECT_EQ(so2.D30, (TDopuszczStref{200, 200, 200}));
    EXPECT_EQ(so2.D24, (TDopuszczStref{0, 0, 7}));
    const T1sub& odor = *l.Pozycja(2);
    EXPECT_EQ(odor.D30, (TDopuszczStref{5, 5, 5}));
    EXPECT_EQ(l.tab_odorow[0].perc, 98.0);
    EXPECT_EQ(l.tab_odorow[7].perc, 97.0);
    EXPECT_EQ(l.tab_odorow[7].czest, 0.5);
    EXPECT_EQ(l.nazwa(3, false), QStringLiteral("Azbest "));
    EXPECT_EQ(l.Pozycja(3)->nazwa_dop, QStringLiteral("azbestu  (włókien/m3)"));
    EXPECT_EQ(l.ekop(4), 856);
    EXPECT_EQ(l.nazwa(4, false), QStringLiteral("azbest chryzotylowy (włókien/m3)"));
    EXPECT_EQ(l.Pozycja(5)->D30, (TDopuszczStref{-1, 0, 0}));
    EXPECT_EQ(l.Pozycja(5)->krotn_D30, 3);
    const T1sub& puste = *l.Pozycja(7);
    EXPECT_EQ(puste.krotn_D30, 18);
    EXPECT_EQ(puste.krotn_D24, 0);
    EXPECT_EQ(puste.dop_czest, 0.2);
    EXPECT_FALSE(puste.nowa_norma);
    EXPECT_FALSE(l.Pozycja(6)->nowa_norma);
    EXPECT_TRUE(l.Pozycja(6)->Da_po_2010r);
    EXPECT_EQ(l.Pozycja(6)->Da_lata[2015 - kPierwszyRokDa], 4.0);
}

TEST_F(Substancje, StarszaBibliotekaIBrakWymaganejKolumny) {
    const QString starsza = Plik("starsza.fb");
    {
        Biblioteka b(starsza, OpcjeBiblioteki{false, {}});
        b.Substancja("benzen", 30);
    }
    const Tlista_sub l = Czytaj(starsza);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Pozycja(1)->nazwa_chem, QString());
    EXPECT_EQ(l.Pozycja(1)->ndec_max, 0);

    const QString bez = Plik("bez.fb");
    { Biblioteka b(bez, OpcjeBiblioteki{true, {"STALA_HENRYEGO"}}); }
    EXPECT_EQ(Czytaj(bez).Count(), 0); // an empty table reads fine
    {
        Biblioteka b(bez, OpcjeBiblioteki{true, {"STALA_HENRYEGO"}});
        b.Substancja("benzen", 30);
    }
    EXPECT_THROW(Czytaj(bez), BrakPola);
}

TEST(ListaSubstancji, PozycjeSpozaListyINazwyZWielkiejLitery) {
    Tlista_sub l;
    EXPECT_EQ(l.nazwa(1, true), QString());
    for (const char* n : {"benzen", "ąkacja", "", "łódź", "Benzen"}) {
        T1sub s;
        s.nazwa = QString::fromUtf8(n);
        s.ekop = 801;
        l.Add(s);
    }
    EXPECT_EQ(l.nazwa(1, true), QStringLiteral("Benzen"));
    EXPECT_EQ(l.nazwa(2, true), QStringLiteral("ąkacja"));
    EXPECT_EQ(l.nazwa(3, true), QString());
    EXPECT_EQ(l.nazwa(0, false), QString());
    EXPECT_EQ(l.nazwa(6, false), QString());
    EXPECT_EQ(l.ekop(0), 0);
    EXPECT_EQ(l.ekop(6), 0);
    EXPECT_EQ(l.ekop(5), 801);
    l.nr_pylu_PM25 = 4;
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.nr_pylu_PM25, 4);
}

} // namespace
