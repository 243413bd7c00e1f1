/*
 * Builds small substance libraries with the Biblioteka helper, reads each back through
 * Odczytaj_substancje into a Tlista_sub, and checks what the reading derives from the rows. The
 * derived values checked are the PM2.5 flag and its position, the zone limits, the odorant table,
 * trimmed asbestos names and defaults for NULL columns. It also checks the reading of an older
 * library layout, the error when a required column is absent, and how the list itself answers
 * positions outside it and capitalises names.
 */
#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/odczyt_substancji_osobno.h"
#include "rekordy/substancl.h"

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Srodowisko;

namespace {

class Substancje : public Srodowisko {
  protected:
    // Opens a fresh connection per call, so each test reading starts from a new list with only
    // nr_pylu_PM25 preset.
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
    // The expected flags match names holding "PM" and "2,5" in this case, in either order; a dot,
    // lower case or PM10 gives none.
    const std::pair<const char*, bool> nazwy[] = {
        {"Pył zawieszony PM 2,5", true}, {"PM2,5", true}, {"PM 2.5", false}, {"pm2,5", false}, {"PM10", false},
        {"2,5-dichlorofenol PM", true}};
    for (const auto& [nazwa, znacznik] : nazwy) {
        const QString plik = Plik(u"b.fb"_s);
        {
            Biblioteka b(plik);
            b.Substancja(u"benzen"_s);
            b.Substancja(QString::fromUtf8(nazwa));
            b.Substancja(u"toluen"_s);
        }
        const Tlista_sub l = Czytaj(plik);
        EXPECT_EQ(l.jest_PM25, znacznik) << nazwa;
        // The match is always the second of three substances, hence 2; without one, the preset 99
        // must survive the reading.
        EXPECT_EQ(l.nr_pylu_PM25, znacznik ? 2 : 99) << nazwa;
    }
}

TEST_F(Substancje, StrefyOdorantAzbestIWartosciDomyslne) {
    const QString plik = Plik(u"b.fb"_s);
    {
        Biblioteka b(plik);
        b.Substancja(u"dwutlenek siarki"_s, 10,
                     {{u"D30"_s, 200.0}, {u"D30_PARKI"_s, 0.0}, {u"D24"_s, 0.0}, {u"D24_UZDROW"_s, 7.0}});
        b.Substancja(u"odorant"_s, 0,
                     {{u"FAZA"_s, qint64(2)},
                      {u"D30"_s, 5000.0},
                      {u"MT24_2002"_s, 98.0},
                      {u"MT_2009"_s, 0.5},
                      {u"MT24_2009"_s, 97.0}});
        b.Substancja(u"Azbest (włókien/m3)"_s, 856,
                     {{u"NAZWA_DOP"_s, QStringLiteral("azbestu (włókien/m3) (włókien/m3)")}});
        b.Substancja(u"azbest chryzotylowy (włókien/m3)"_s, 0);
        b.Substancja(u"ujemne"_s, 0,
                     {{u"D30"_s, -1.0}, {u"D30_PARKI"_s, 0.0}, {u"KROTN_D30"_s, qint64(3)}, {u"DOP_CZEST"_s, 0.5}});
        b.Wstaw(u"SUBSTANCJE"_s, {{u"NR"_s, qint64(99)},
                                  {u"NAZWA"_s, QStringLiteral("same NULL")},
                                  {u"KROTN_D30"_s, {}},
                                  {u"KROTN_D24"_s, {}},
                                  {u"DOP_CZEST"_s, {}},
                                  {u"NOWA_NORMA"_s, {}},
                                  {u"D30"_s, {}}});
        b.Substancja(
            u"t"_s, 0,
            {{u"NOWA_NORMA"_s, QStringLiteral("t")}, {u"DA_PO_2010R"_s, QStringLiteral("T")}, {u"DA_2015"_s, 4.0}});
    }
    const Tlista_sub l = Czytaj(plik);
    ASSERT_EQ(l.Count(), 7);
    const T1sub& so2 = *l.Pozycja(1);
    // A zero zone column takes the base D30 of 200, while a zero D24 leaves the first two zones at
    // 0 and the spa zone gets its own 7.
    EXPECT_EQ(so2.D30, (TDopuszczStref{200, 200, 200}));
    EXPECT_EQ(so2.D24, (TDopuszczStref{0, 0, 7}));
    const T1sub& odor = *l.Pozycja(2);
    EXPECT_EQ(odor.D30, (TDopuszczStref{5, 5, 5}));
    EXPECT_EQ(l.tab_odorow[0].perc, 98.0);
    EXPECT_EQ(l.tab_odorow[7].perc, 97.0);
    EXPECT_EQ(l.tab_odorow[7].czest, 0.5);
    // With ekop 856 the unit text is cut from the name, leaving the trailing blank; substance 4
    // has ekop 0 and keeps its unit.
    EXPECT_EQ(l.nazwa(3, false), QStringLiteral("Azbest "));
    EXPECT_EQ(l.Pozycja(3)->nazwa_dop, QStringLiteral("azbestu  (włókien/m3)"));
    EXPECT_EQ(l.ekop(4), 856);
    EXPECT_EQ(l.nazwa(4, false), QStringLiteral("azbest chryzotylowy (włókien/m3)"));
    // A negative base of -1 is not copied into the zero zones.
    EXPECT_EQ(l.Pozycja(5)->D30, (TDopuszczStref{-1, 0, 0}));
    EXPECT_EQ(l.Pozycja(5)->krotn_D30, 3);
    const T1sub& puste = *l.Pozycja(7);
    // An all-NULL row takes the defaults 18, 0 and 0.2.
    EXPECT_EQ(puste.krotn_D30, 18);
    EXPECT_EQ(puste.krotn_D24, 0);
    EXPECT_EQ(puste.dop_czest, 0.2);
    EXPECT_FALSE(puste.nowa_norma);
    // Only an upper-case "T" sets a flag: the lower-case "t" of NOWA_NORMA leaves it false.
    EXPECT_FALSE(l.Pozycja(6)->nowa_norma);
    EXPECT_TRUE(l.Pozycja(6)->Da_po_2010r);
    EXPECT_EQ(l.Pozycja(6)->Da_lata[2015 - kPierwszyRokDa], 4.0);
}

TEST_F(Substancje, StarszaBibliotekaIBrakWymaganejKolumny) {
    const QString starsza = Plik(u"starsza.fb"_s);
    {
        Biblioteka b(starsza, OpcjeBiblioteki{false, {}});
        b.Substancja(u"benzen"_s, 30);
    }
    const Tlista_sub l = Czytaj(starsza);
    ASSERT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Pozycja(1)->nazwa_chem, QString());
    EXPECT_EQ(l.Pozycja(1)->ndec_max, 0);

    const QString bez = Plik(u"bez.fb"_s);
    { Biblioteka b(bez, OpcjeBiblioteki{true, {u"STALA_HENRYEGO"_s}}); }
    EXPECT_EQ(Czytaj(bez).Count(), 0); // an empty table reads fine
    {
        Biblioteka b(bez, OpcjeBiblioteki{true, {u"STALA_HENRYEGO"_s}});
        b.Substancja(u"benzen"_s, 30);
    }
    // Once a row exists, the absent column fails the reading.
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
    // Capitalising leaves a non-ASCII first letter and an empty name as they are.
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
    // Clear empties the list but keeps the PM2.5 position.
    EXPECT_EQ(l.nr_pylu_PM25, 4);
}

} // namespace
