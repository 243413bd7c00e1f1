/*
 * Tests the emitter record: its derived values and defaults, the comparison of two records,
 * reading one emitter from a project database, and the emitter section of a whole comparison run.
 * Zaklad and Lista build a plant with equal period fractions and a three-substance list. Wzor
 * builds a base record; each table case copies it twice and alters the copies before
 * Porownaj_dane_emitorow fills a difference list. The reader fixture writes projects through
 * Projekt and reads one emitter by symbol with Czytaj_emitor, rebuilding its plant on every call.
 * The run test writes the fixture's two projects and checks the report rows and the summary.
 */
#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/czytaj_emitor.h"
#include "rekordy/emitor_v.h"
#include "sekcje/porownaj_emitory.h"

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;
using zelvok::test::Srodowisko;

namespace {

// Sets ile_okresow to n but gives a fraction only to periods 1..min(n, kMaksOkresow), which are
// 1-based, so a count of 0 leaves every fraction untouched.
TZaklad Zaklad(int n, double ulamek) {
    TZaklad z;
    z.ile_okresow = n;
    for (int i = 1; i <= std::min(n, kMaksOkresow); ++i) z.okresy[i].ulamek = ulamek;
    return z;
}

// Substances are numbered 1 to 3 in list order. The comparison cases rely on number 2 being "pył
// ogółem" and number 3 being "benzen", and on any number outside the list, such as 40, being shown
// as a number.
Tlista_sub Lista() {
    Tlista_sub l;
    for (const auto& [n, e] :
         std::vector<std::pair<const char*, int>>{{"dwutlenek siarki", 10}, {"pył ogółem", 801}, {"benzen", 30}}) {
        T1sub s;
        s.nazwa = QString::fromUtf8(n);
        s.ekop = e;
        l.Add(s);
    }
    return l;
}

TEST(ModelEmitora, WartosciPochodne) {
    TEmitor e;
    e.okragly = false;
    e.wymA = 2;
    e.wymB = -3;
    // The expected value is sqrt(4·6/π), so the sides 2 and -3 enter the area by magnitude and the
    // sign is dropped.
    EXPECT_NEAR(e.Srednica_zastepcza(), std::sqrt(24 / M_PI), 1e-12);
    e.okragly = true;
    // A round outlet uses wymA itself as the diameter.
    EXPECT_EQ(e.Srednica_zastepcza(), 2);
    const TZaklad z = Zaklad(4, 0.25);
    e.Czas_ulamek_Okr[1] = 0.5;
    EXPECT_DOUBLE_EQ(e.Czas_pracy_h(1, z), 1095);
    e.wpis_czas_emisji_w_godz = true;
    // Once hours are flagged as entered, the fraction no longer counts, and no hours were entered
    // here.
    EXPECT_EQ(e.Czas_pracy_h(1, z), 0);
    // A period number outside the plant's range yields 0 rather than reading past it.
    EXPECT_EQ(e.Czas_pracy_h(81, z), 0);
    EXPECT_EQ(Godziny_okresu(z.okresy[1]), 2190);
}

TEST(ModelEmitora, DomyslnePoClear) {
    TEmitor e;
    // Both fields are changed first, so the checks below prove that Clear restores them and does
    // not just leave them at construction values.
    e.Tk[5] = 1;
    e.skladF.ile_frakcji = 7;
    e.Clear();
    // The defaults reach period index 80 as well, not only the first slots.
    EXPECT_EQ(e.Tk[80], 293.0);
    EXPECT_EQ(e.Czas_ulamek_Okr[80], 1.0);
    EXPECT_TRUE(e.okragly && e.stale_parametry && e.wpis_emax_kgh);
    EXPECT_EQ(e.jedn_upr_emi, jukgh);
    EXPECT_EQ(e.skladF.ile_frakcji, 2);
    EXPECT_EQ(e.skladF.gestosc, 2300.0);
    EXPECT_EQ(e.skladF.zakres_g[1], 2.5);
    EXPECT_EQ(e.skladF.Udzial(7, 1), 100.0); // tryb 0: row 1 serves every period
    EXPECT_EQ(e.PowLin.mixH, 500.0);
    EXPECT_EQ(e.PowLin.mindist, 10.0);
    EXPECT_EQ(e.Fcp, 1.3);
    EXPECT_EQ(e.ile_czasow_w_kreatorze, 1);
}

TEST(ModelEmitora, EmisjaRocznaUproszczona) {
    const TZaklad z = Zaklad(2, 0.5);
    TEmitor e;
    e.emisja[1].Emax[1] = 1000;
    e.emisja[1].Emax[2] = 2000;
    e.emisja[1].Emax_kgh[1] = 3.6;
    e.emisja[1].Emax_kgh[2] = 7.2;
    e.emisja[1].Erok = 99;
    e.Czas_ulamek_Okr[1] = e.Czas_ulamek_Okr[2] = 0.5;
    e.ZmiennoscEmisji = zeZmienna;
    // A variable emission has no simplified annual value, so the method returns 0 and ignores both
    // the rates and Erok.
    EXPECT_EQ(e.Oblicz_Erok_uproszcz(1, z), 0);
    e.ZmiennoscEmisji = zeNiezmiennawOkresie;
    // Each period lasts 8760 × 0.5 = 4380 h. Its kg/h rate counts over the whole period and the
    // working fraction is not applied: 15.768 + 31.536 Mg.
    EXPECT_NEAR(e.Oblicz_Erok_uproszcz(1, z), 4380 * 3.6 / 1000 + 4380 * 7.2 / 1000, 1e-9);
    e.ZmiennoscEmisji = zeNiezmiennawCzasie;
    e.jedn_upr_emi = jumgs;
    // Here the working fraction applies, 4380 × 0.5 = 2190 h. With jumgs the kg/h rates are still
    // the ones used.
    EXPECT_NEAR(e.Oblicz_Erok_uproszcz(1, z), 2190 * 3.6 / 1000 + 2190 * 7.2 / 1000, 1e-9);
    e.ZmiennoscEmisji = zeNiezmiennawCzasachWszOkr;
    e.jedn_upr_emi = jukgh;
    // Period 1's rate of 3.6 stands for both periods: 2 × 2190 × 3.6 / 1000 = 15.768 Mg. Period
    // 2's rate of 7.2 is ignored.
    EXPECT_NEAR(e.Oblicz_Erok_uproszcz(1, z), 2 * 2190 * 3.6 / 1000, 1e-9);
    e.jedn_upr_emi = juMg;
    // With the Mg unit the entered Erok is returned unchanged.
    EXPECT_EQ(e.Oblicz_Erok_uproszcz(1, z), 99);
    e.jedn_upr_emi = 7;
    // An unknown unit number yields 0.
    EXPECT_EQ(e.Oblicz_Erok_uproszcz(1, z), 0);
}

// ---- comparison of two records --------------------------------------------------------------

struct Przypadek {
    const char* nazwa;
    // Receives the two copies of Wzor, first then second, and alters either before they are
    // compared.
    std::function<void(TEmitor&, TEmitor&)> zmien;
    // The rows expected in order, each as label, first value, second value; an empty list means
    // the records agree.
    TListaRoznic oczekiwane;
};

// A round point emitter of diameter 1.5 with substances 1 and 2 from Lista, at 1.5 and 3 kg/h in
// periods 1 and 2. The zero in z0 lets the seasonal roughness case show that a pair with a zero
// side is skipped.
TEmitor Wzor() {
    TEmitor e;
    e.symbol = QStringLiteral("E1");
    e.nazwa = QStringLiteral("Kocioł");
    e.Hk = 40;
    e.wymA = 1.5;
    e.Xe = 100000;
    e.Ye = 200;
    e.z0 = {0.5, 0, 0.4};
    e.wyb_zan.ile_zan = 2;
    e.wyb_zan.wybor[1] = 1;
    e.wyb_zan.wybor[2] = 2;
    for (int k = 1; k <= 2; ++k)
        for (int p = 1; p <= 2; ++p) e.emisja[k].Emax_kgh[p] = 1.5 * k;
    return e;
}

TEST(PorownanieEmitorow, TabelaPrzypadkow) {
    const TZaklad z = Zaklad(2, 0.5);
    const Tlista_sub l = Lista();
    const std::vector<Przypadek> przypadki = {
        {"identyczne", [](TEmitor&, TEmitor&) {}, {}},
        {"wysokość dokładnie, współrzędne z tolerancją",
         [](TEmitor&, TEmitor& b) {
             // A difference of 1e-9 in height is still reported, while 0.05 in X stays within
             // tolerance and gives no row.
             b.Hk = 40.000000001;
             b.Xe = 100000.05;
         },
         {{u"E1 Wysokości "_s, u"40"_s, u"40"_s}}}, // exact comparison, shown to 10 significant digits
        {"współrzędna ponad tolerancję",
         [](TEmitor&, TEmitor& b) { b.Xe = 100000.2; },
         {{u"E1 Współrzędna X"_s, u"100000"_s, u"100000,2"_s}}},
        {"1 i -1 różne, drugi wiersz wcięty z CR",
         [](TEmitor& a, TEmitor& b) {
             // 1 and -1 differ, so values are not compared by magnitude. Only the emitter's first
             // row carries its symbol; later rows are indented by three spaces and end in CR.
             a.Vg[1] = 1;
             b.Vg[1] = -1;
             b.Tk[2] = 300;
         },
         {{u"E1 Prędkość gazów, 1 okres"_s, u"1"_s, u"-1"_s},
          {u"   Tmperatura gazów, 2 okres:\r"_s, u"293"_s, u"300"_s}}},
        {"liczba substancji tłumi porównanie substancji i emisji",
         [](TEmitor&, TEmitor& b) {
             // Once the substance counts differ, neither the changed substance number nor the
             // changed rate is reported.
             b.wyb_zan.ile_zan = 3;
             b.wyb_zan.wybor[1] = 3;
             b.emisja[1].Emax_kgh[1] = 9;
         },
         {{u"E1 Liczba substancji "_s, u"2"_s, u"3"_s}}},
        {"inna substancja: nazwy, bez wierszy emisji",
         [](TEmitor&, TEmitor& b) {
             // A different substance in slot 2 is reported by name, and the emission rows of that
             // slot are then skipped.
             b.wyb_zan.wybor[2] = 3;
             b.emisja[2].Emax_kgh[1] = 9;
         },
         {{u"E1 Substancje, nr kolejny 2"_s, u"pył ogółem"_s, u"benzen"_s}}},
        {"substancja spoza listy pokazana numerem",
         [](TEmitor& a, TEmitor& b) {
             a.wyb_zan.wybor[1] = 40;
             b.wyb_zan.wybor[1] = 1;
         },
         {{u"E1 Substancje, nr kolejny 1"_s, u"40"_s, u"1"_s}}},
        {"punktowy i liniowy bez wierszy geometrii",
         [](TEmitor&, TEmitor& b) {
             // When the models differ, the changed vertex count is not reported.
             b.model_teor = Liniowy;
             b.PowLin.Ustaw_ile_wierzch(5);
         },
         {{u"E1 Modele teoretyczne "_s, u"punktowy"_s, u"liniowy"_s}}},
        {"liniowe: kształt, wierzchołki, CALINE",
         [](TEmitor& a, TEmitor& b) {
             // With both records linear, the first record's default geometry shows 0 vertices and
             // a mixing height of 500 against the changed values.
             a.model_teor = b.model_teor = Liniowy;
             b.PowLin.ksztalt_lin = lamany;
             b.PowLin.Ustaw_ile_wierzch(3);
             a.liczyc_caline = true;
             b.PowLin.mixH = 800;
             b.PowLin.sa_pasy_drogi = true;
         },
         {{u"E1 Inny kształt emitora liniowego, opcja nr "_s, u"0"_s, u"1"_s},
          {u"   Liczba wierzchołków\r"_s, u"0"_s, u"3"_s},
          {u"   Opcja CALINE\r"_s, u"tak"_s, u"nie"_s},
          {u"   Opcja wysokości mieszania (CALINE)\r"_s, u"500"_s, u"800"_s},
          {u"   Opcja \"są pasy drogi\"\r"_s, u"nie"_s, u"tak"_s}}},
        {"szorstkość sezonowa tylko gdy obie niezerowe",
         [](TEmitor&, TEmitor& b) {
             b.z0[Grzewczy] = 0.5;
             b.z0[Letni] = 0.3;
         },
         {{u"E1 Aerodyn. szorstkość terenu letni"_s, u"0,4"_s, u"0,3"_s}}},
        {"pył zależny od wiatru tylko w projekcie 2",
         [](TEmitor&, TEmitor& b) {
             // When only one record depends on wind speed, only the option row appears and the
             // multiplier change is skipped.
             b.wyb_zan.zalezy_od_predk[2] = true;
             b.Fmnozn_Emax_szczegol[3] = 2;
         },
         {{u"E1 Opcja \"emisja zależy od prędkości wiatru\""_s, u"nie"_s, u"tak"_s}}},
        {"mnożniki gdy zależy w projekcie 1",
         [](TEmitor& a, TEmitor& b) {
             a.wyb_zan.zalezy_od_predk[2] = b.wyb_zan.zalezy_od_predk[2] = true;
             // The multiplier index is the wind speed in the label, here 11 m/s.
             b.Fmnozn_Emax_szczegol[11] = 2;
         },
         {{u"E1 Mnożnik emisji zależnej od prędkości wiatru 11m/s:"_s, u"0"_s, u"2"_s}}},
        {"2 i 3 frakcje bez wierszy frakcji",
         [](TEmitor&, TEmitor& b) {
             b.skladF.ile_frakcji = 3;
             b.skladF.zakres_d[1] = 1;
         },
         {{u"E1 Liczba frakcji pyłu"_s, u"2"_s, u"3"_s}}},
        {"frakcje: zakres, udział, prędkość",
         [](TEmitor&, TEmitor& b) {
             // The expected order is share, settling speed, then upper range, which differs from
             // the order of assignment here.
             b.skladF.zakres_g[2] = 12;
             b.skladF.udzial[1][1] = 90;
             b.skladF.predk_opad[1] = 0.01;
         },
         {{u"E1 Udział frakcji pyłu nr 1"_s, u"100"_s, u"90"_s},
          {u"   Inna prędkość opadania frakcji pyłu nr 1:\r"_s, u"0"_s, u"0,01"_s},
          {u"   Górny frakcji pyłu nr 2\r"_s, u"10"_s, u"12"_s}}},
        {"średnica i czas emisji",
         [](TEmitor&, TEmitor& b) {
             // The rectangle 1.5 × 2 gives sqrt(4·3/π) ≈ 1.954, shown as 1,95. Period 2's working
             // time drops from 4380 to 4380 × 0.5 = 2190 h.
             b.okragly = false;
             b.wymB = 2;
             b.Czas_ulamek_Okr[2] = 0.5;
         },
         {{u"E1 Średnice: "_s, u"1,5"_s, u"1,95"_s}, {u"   Czas emisji w  2 okresie\r"_s, u"4380"_s, u"2190"_s}}},
        {"emisje: roczna tylko dla zmiennej, godzinowa w okresach",
         [](TEmitor& a, TEmitor& b) {
             // Erok is compared because the default variability in Wzor is variable.
             a.emisja[1].Erok = 1;
             b.emisja[1].Erok = 2;
             b.emisja[2].Emax_kgh[2] = 4;
         },
         {{u"E1 Emisja roczna dla substancji nr 1"_s, u"1"_s, u"2"_s},
          {u"   Emisja maksymalna godzinowa dla substancji nr 2 w okresie 2\r"_s, u"3"_s, u"4"_s}}},
        {"zmienność i jednostka emisji niezmiennej",
         [](TEmitor& a, TEmitor& b) {
             a.ZmiennoscEmisji = zeNiezmiennawRoku;
             b.ZmiennoscEmisji = zeNiezmiennawOkresie;
             b.jedn_upr_emi = juMg;
             a.emisja[1].Erok = 1; // annual emission is not compared for a time-invariant emission
         },
         {{u"E1 Opcja zmienności emisji, opcja nr "_s, u"3"_s, u"2"_s},
          {u"   Jednostka emisji niezmiennej w czasie, nr jedn.\r"_s, u"1"_s, u"2"_s}}},
        {"opcje emitora",
         [](TEmitor&, TEmitor& b) {
             b.zadaszony = true;
             b.stale_parametry = false;
             b.id_grupy = 4;
             b.FPyl_PM25_ze_skladu = true;
         },
         {{u"E1 Opcja \"zadaszony\""_s, u"nie"_s, u"tak"_s},
          {u"   Identyfikator grupy emitorów\r"_s, u"0"_s, u"4"_s},
          {u"   Ocja \"stałe parametry emitora\"\r"_s, u"tak"_s, u"nie"_s},
          {u"   Inna opcja obliczania emisji pyłu PM2,5 ze składu frakcyjnego:\r"_s, u"nie"_s, u"tak"_s}}},
        {"pusty symbol: nazwa zamiast symbolu",
         [](TEmitor& a, TEmitor& b) {
             // A symbol of blanks is replaced by the name in the label.
             a.symbol = QStringLiteral("  ");
             b.Hk = 41;
             b.Ye = 201;
         },
         {{u"Kocioł Wysokości "_s, u"40"_s, u"41"_s}, {u"   Współrzędna Y\r"_s, u"200"_s, u"201"_s}}},
    };
    for (const Przypadek& p : przypadki) {
        TEmitor a = Wzor(), b = Wzor();
        p.zmien(a, b);
        // Starts with a stale row that no expectation contains, so the comparison must replace the
        // list rather than append to it.
        TListaRoznic lista{{u"stary"_s, u""_s, u""_s}};
        // The result is true exactly when no difference row is produced, as checked on the last
        // line of the loop.
        const bool zgodne = Porownaj_dane_emitorow(a, b, lista, z, l);
        EXPECT_EQ(lista, p.oczekiwane) << p.nazwa << "\n" << Opisy(lista).toStdString();
        EXPECT_EQ(zgodne, p.oczekiwane.empty()) << p.nazwa;
    }
}

TEST(PorownanieEmitorow, ZeroOkresowBezWierszyOkresowych) {
    // With no periods, every per-period change below is skipped and the records agree.
    const TZaklad z = Zaklad(0, 0);
    TEmitor a = Wzor(), b = Wzor();
    b.Vg[1] = 3;
    b.Czas_ulamek_Okr[1] = 0.1;
    b.emisja[1].Emax_kgh[1] = 7;
    TListaRoznic lista;
    EXPECT_TRUE(Porownaj_dane_emitorow(a, b, lista, z, Lista()));
}

} // namespace

namespace {

// ---- reader -----------------------------------------------------------------------------------

class CzytanieEmitora : public Srodowisko {
  protected:
    // The plant's fractions are 1/n of the year; std::max keeps a count of 0 from dividing by
    // zero. The plant is kept in zaklad so that a test can reuse it afterwards.
    TEmitor Czytaj(const QString& plik, const QString& symbol, int ile_okresow = 2) {
        Baza b;
        b.Polacz(plik, {});
        Zapytanie q(b);
        zaklad = Zaklad(ile_okresow, 1.0 / std::max(ile_okresow, 1));
        TEmitor e;
        Czytaj_emitor(symbol, q, e, zaklad);
        return e;
    }
    TZaklad zaklad;
};

TEST_F(CzytanieEmitora, OkresyParametrowOgraniczoneDo24) {
    const QString plik = Plik(u"p.zelvok"_s);
    {
        Projekt p(plik);
        Pola pola;
        for (int i = 1; i <= 24; ++i) pola.push_back({QStringLiteral("PREDK%1").arg(i), double(i)});
        p.Emitor(u"E"_s, pola);
    }
    // With 30 periods, values stop at period 24. From period 25 on, speed stays 0 and temperature
    // and working fraction keep their Clear defaults.
    TEmitor e = Czytaj(plik, u"E"_s, 30);
    EXPECT_EQ(e.Vg[24], 24);
    EXPECT_EQ(e.Vg[25], 0);
    EXPECT_EQ(e.Tk[25], 293.0);
    EXPECT_EQ(e.Czas_ulamek_Okr[25], 1.0);
    // With 0 periods only the first speed is read.
    e = Czytaj(plik, u"E"_s, 0);
    EXPECT_EQ(e.Vg[1], 1);
    EXPECT_EQ(e.Vg[2], 0);
}

TEST_F(CzytanieEmitora, ZmiennoscEmisjiZKolumnLubFlag) {
    const QString nowy = Plik(u"nowy.zelvok"_s), stary = Plik(u"stary.zelvok"_s);
    {
        Projekt p(nowy);
        // The column decides, and UPROSZCZ_E is then ignored.
        p.Emitor(u"U"_s, {{u"ZMIENNOSC_EMISJI"_s, QStringLiteral("U")}, {u"UPROSZCZ_E"_s, QStringLiteral("N")}});
        p.Emitor(u"X"_s, {{u"ZMIENNOSC_EMISJI"_s, QStringLiteral("X")}});
        // A blank column falls back to the flags; simplified plus continuous gives an emission
        // invariant over the year.
        p.Emitor(u"R"_s, {{u"ZMIENNOSC_EMISJI"_s, QStringLiteral(" ")},
                          {u"UPROSZCZ_E"_s, QStringLiteral("T")},
                          {u"CIAGLA_EMISJA"_s, QStringLiteral("T")}});
        // A lowercase t does not count as set, so the emission stays variable.
        p.Emitor(u"t"_s, {{u"ZMIENNOSC_EMISJI"_s, {}}, {u"UPROSZCZ_E"_s, QStringLiteral("t")}});
        // An older-format project has no variability column: the flag alone gives invariance
        // within a period, and the newer fields keep their defaults.
        Projekt q(stary, OpcjeProjektu::Starszy());
        q.Emitor(u"O"_s, {{u"UPROSZCZ_E"_s, QStringLiteral("T")}});
    }
    EXPECT_EQ(Czytaj(nowy, u"U"_s).ZmiennoscEmisji, zeNiezmiennawOkresie);
    EXPECT_EQ(Czytaj(nowy, u"X"_s).ZmiennoscEmisji, zeZmienna);
    EXPECT_EQ(Czytaj(nowy, u"R"_s).ZmiennoscEmisji, zeNiezmiennawRoku);
    EXPECT_EQ(Czytaj(nowy, u"t"_s).ZmiennoscEmisji, zeZmienna);
    const TEmitor o = Czytaj(stary, u"O"_s);
    EXPECT_EQ(o.ZmiennoscEmisji, zeNiezmiennawOkresie);
    EXPECT_EQ(o.id_grupy, 0);
    EXPECT_EQ(o.czas_godz[1], 0);
    EXPECT_EQ(o.ile_czasow_w_kreatorze, 1);
}

TEST_F(CzytanieEmitora, EmisjeIPrzeliczenieKgH) {
    const QString plik = Plik(u"p.zelvok"_s);
    {
        Projekt p(plik);
        // A NULL CIEPLO_WL leaves Fcp at its default of 1.3.
        const int a = p.Emitor(u"A"_s, {{u"ILE_ZAN"_s, qint64(2)}, {u"CIEPLO_WL"_s, {}}});
        p.Emisja(a, 1, 3, 5.5, {{u"ZALEZY_OD_PREDK"_s, QStringLiteral("T")}});
        p.Emisja(a, 2, 1, 1.0);
        p.Emisja(a, 3, 2, 9.0);                                // beyond ILE_ZAN
        p.Emisja(a, 1, 2, 7.0, {{u"ID_ZRODLA"_s, qint64(5)}}); // another source
        // A stored kg/h of 0 is recalculated from 1000: 1000 × 3.6 / 1000 = 3.6 kg/h. Row 2's
        // nonzero 2.5 below is kept as stored.
        p.Emisokres(a, 1, 1, 1000, 0);
        p.Emisokres(a, 1, 2, 1000, {}, {});
        p.Emisokres(a, 2, 1, 5, 2.5);
        p.Emisokres(a, 2, 3, 5, 2.5); // beyond the periods
        // For B the stored 123 is replaced by the annual sum over the periods: 4380 × 2 / 1000 +
        // 4380 × 4 / 1000 = 26.28.
        const int b = p.Emitor(
            u"B"_s,
            {{u"ILE_ZAN"_s, qint64(1)}, {u"ZMIENNOSC_EMISJI"_s, QStringLiteral("T")}, {u"JEDN_UPR_E"_s, qint64(1)}});
        p.Emisja(b, 1, 1, 123.0);
        p.Emisokres(b, 1, 1, 0, 2);
        p.Emisokres(b, 1, 2, 0, 4);
    }
    TEmitor a = Czytaj(plik, u"A"_s);
    EXPECT_EQ(a.Fcp, 1.3);
    EXPECT_EQ(a.wyb_zan.wybor[1], 3);
    EXPECT_TRUE(a.wyb_zan.zalezy_od_predk[1]);
    EXPECT_EQ(a.emisja[1].Erok, 5.5);
    EXPECT_EQ(a.wyb_zan.wybor[3], 0);
    EXPECT_EQ(a.emisja[1].Emax_kgh[1], 3.6);
    EXPECT_EQ(a.emisja[1].Emax_kgh[2], 3.6); // NULL converted as well
    EXPECT_EQ(a.emisja[2].Emax_kgh[1], 2.5);
    EXPECT_EQ(a.emisja[2].Emax_kgh[3], 0);
    TEmitor b = Czytaj(plik, u"B"_s); // two periods of 4380 hours, working all the time
    EXPECT_NEAR(b.emisja[1].Erok, 4380 * 2 / 1000.0 + 4380 * 4 / 1000.0, 1e-9);
}

TEST_F(CzytanieEmitora, FrakcjeGeometriaIOutlet) {
    const QString plik = Plik(u"p.zelvok"_s);
    {
        Projekt p(plik);
        // A fraction count of 0 is read as the default of 2; WYMIAR_B is dropped because the
        // emitter is round.
        const int a = p.Emitor(u"A"_s, {{u"ILE_FRAKCJI"_s, qint64(0)},
                                        {u"GEST_PYLU"_s, 1800.0},
                                        {u"WYMIAR_B"_s, 5.0},
                                        {u"ILE_WIERZCH"_s, qint64(4)},
                                        {u"MODEL_TEOR"_s, qint64(0)}});
        p.Frakcja(a, 1, 0, 3, 60, 0.01, 0);
        p.Frakcja(a, 2, 3, 10, 40, 0.02, 1);
        p.Frakcja(a, 2, 3, 11, 40, 0.02, 2); // a later period
        // Three fractions with none written: the second upper range keeps its default of 10 and
        // the third stays 0.
        p.Emitor(u"B"_s, {{u"ILE_FRAKCJI"_s, qint64(3)}, {u"OKRAGLY"_s, QStringLiteral("N")}, {u"WYMIAR_B"_s, 5.0}});
        p.Emitor(u"L"_s, {{u"MODEL_TEOR"_s, qint64(1)},
                          {u"ILE_WIERZCH"_s, qint64(4)},
                          {u"MIN_DIST"_s, 0.0},
                          {u"MIXH"_s, 700.0},
                          {u"CALINE"_s, QStringLiteral("T")},
                          {u"KSZTALT_LIN"_s, qint64(1)}});
    }
    const TEmitor a = Czytaj(plik, u"A"_s);
    EXPECT_EQ(a.skladF.ile_frakcji, 2);
    EXPECT_EQ(a.skladF.gestosc, 1800.0);
    EXPECT_EQ(a.skladF.zakres_g[1], 3);
    EXPECT_EQ(a.skladF.zakres_g[2], 10);
    EXPECT_EQ(a.skladF.Udzial(1, 2), 40);
    EXPECT_EQ(a.wymB, 0);
    EXPECT_EQ(a.PowLin.ile_wierzch(), 0); // a point source keeps a cleared geometry
    const TEmitor b = Czytaj(plik, u"B"_s);
    EXPECT_EQ(b.skladF.ile_frakcji, 3);
    EXPECT_EQ(b.skladF.zakres_g[2], 10);
    EXPECT_EQ(b.skladF.zakres_g[3], 0);
    EXPECT_EQ(b.wymB, 5);
    const TEmitor l = Czytaj(plik, u"L"_s);
    EXPECT_EQ(l.PowLin.ile_wierzch(), 4);
    // A MIN_DIST of 0 is read as 30.
    EXPECT_EQ(l.PowLin.mindist, 30.0);
    EXPECT_EQ(l.PowLin.mixH, 700.0);
    EXPECT_EQ(l.PowLin.ksztalt_lin, lamany);
    EXPECT_TRUE(l.liczyc_caline);
}

TEST_F(CzytanieEmitora, LiczbyPonadPojemnoscRekordu) {
    const QString plik = Plik(u"p.zelvok"_s);
    {
        Projekt p(plik);
        // The counts exceed the rows a record holds. The checks show the counts and the rows
        // within range kept, and a self-comparison with 200 periods and an empty substance list
        // still reporting agreement.
        const int a = p.Emitor(u"A"_s, {{u"ILE_ZAN"_s, qint64(30000)}, {u"ILE_FRAKCJI"_s, qint64(500)}});
        for (int k : {1, 40, 41, 30000}) {
            p.Emisja(a, k, 1, k);
            p.Emisokres(a, k, 1, 1000);
        }
        for (int j : {1, 20, 21, 500}) p.Frakcja(a, j, 0, 1, j, 0);
    }
    const TEmitor a = Czytaj(plik, u"A"_s, 200);
    EXPECT_EQ(a.wyb_zan.ile_zan, 30000);
    EXPECT_EQ(a.emisja[40].Erok, 40);
    EXPECT_EQ(a.skladF.ile_frakcji, 500);
    EXPECT_EQ(a.skladF.Udzial(1, 20), 20);
    TListaRoznic lista;
    EXPECT_TRUE(Porownaj_dane_emitorow(a, a, lista, zaklad, Tlista_sub{}));
}

// ---- the whole emitter section of a run ------------------------------------------------------

TEST_F(Przebieg, EmitoryCalaListaWierszy) {
    // Both projects get the same layout; drugi marks the values that differ in the second one.
    for (const QString& plik : {p1, p2}) {
        const bool drugi = plik == p2;
        Projekt p(plik);
        p.Zaklad({{u"ILE_OKRESOW"_s, qint64(2)}});
        p.Okres(1, 0, 0.5);
        p.Okres(2, 0, 0.5);
        const int a = p.Emitor(
            u"K1"_s,
            {{u"ILE_ZAN"_s, qint64(2)}, {u"WYSOKOSC"_s, drugi ? 41.0 : 40.0}, {u"TEMP2"_s, drugi ? 390.0 : 400.0}});
        p.Emisja(a, 1, 1, 2.0);
        p.Emisja(a, 2, drugi ? 3 : 2, 1.0);
        // K2 is the one emitter with no differences, which the summary counts.
        p.Emitor(u"K2"_s, {{u"NAZWA"_s, QStringLiteral("bez zmian")}});
        p.Emitor(u""_s, {{u"NAZWA"_s, QStringLiteral("Bez symbolu")}, {u"XE"_s, drugi ? 5.0 : 4.0}});
        const int d = p.Emitor(u"D"_s, {{u"ILE_ZAN"_s, qint64(1)}});
        p.Emisja(d, 1, 1, 1.0);
        p.Emisokres(d, 1, 2, 1000, drugi ? 4.0 : 3.6);
        p.Emitor(u"L"_s, {{u"MODEL_TEOR"_s, qint64(1)}, {u"ILE_WIERZCH"_s, qint64(drugi ? 3 : 2)}});
    }
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
    // Rows follow emitter order. The first row of each emitter carries its symbol, or the name
    // when the symbol is empty, and later rows are indented and end in CR.
    const TListaRoznic oczekiwane = {
        {u"K1 Wysokości "_s, u"40"_s, u"41"_s},
        {u"   Tmperatura gazów, 2 okres:\r"_s, u"400"_s, u"390"_s},
        {u"   Substancje, nr kolejny 2\r"_s, u"pył ogółem"_s, u"benzen"_s},
        {u"Bez symbolu Współrzędna X"_s, u"4"_s, u"5"_s},
        {u"D Emisja maksymalna godzinowa dla substancji nr 1 w okresie 2"_s, u"3,6"_s, u"4"_s},
        {u"L Liczba wierzchołków"_s, u"2"_s, u"3"_s},
    };
    EXPECT_EQ(r.wiersze, oczekiwane) << Opisy(r.wiersze).toStdString();
    EXPECT_EQ(r.podsumowanie, QStringLiteral("Znaleziono 1 emitor o zgodnych danych."));
}

} // namespace
