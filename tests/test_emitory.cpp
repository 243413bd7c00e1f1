#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/czytaj_emitor.h"
#include "rekordy/emitor_v.h"
#include "sekcje/porownaj_emitory.h"

#include <cmath>
#include <functional>

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;
using zelvok::test::Srodowisko;

namespace {

TZaklad Zaklad(int n, double ulamek) {
    TZaklad z;
    z.ile_okresow = n;
    for (int i = 1; i <= std::min(n, kMaksOkresow); ++i) z.okresy[i].ulamek = ulamek;
    return z;
}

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
    EXPECT_NEAR(e.Srednica_zastepcza(), std::sqrt(24 / M_PI), 1e-12);
    e.okragly = true;
    EXPECT_EQ(e.Srednica_zastepcza(), 2);
    const TZaklad z = Zaklad(4, 0.25);
    e.Czas_ulamek_Okr[1] = 0.5;
    EXPECT_DOUBLE_EQ(e.Czas_pracy_h(1, z), 1095);
    e.wpis_czas_emisji_w_godz = true;
    EXPECT_EQ(e.Czas_pracy_h(1, z), 0);
    EXPECT_EQ(e.Czas_pracy_h(81, z), 0);
    EXPECT_EQ(Godziny_okresu(z.okresy[1]), 2190);
}

TEST(ModelEmitora, DomyslnePoClear) {
    TEmitor e;
    e.Tk[5] = 1;
    e.skladF.ile_frakcji = 7;
    e.Clear();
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
    EXPECT_EQ(e.Oblicz_Erok_uproszcz(1, z), 0);
    e.ZmiennoscEmisji = zeNiezmiennawOkresie;
    EXPECT_NEAR(e.Oblicz_Erok_uproszcz(1, z), 4380 * 3.6 / 1000 + 4380 * 7.2 / 1000, 1e-9);
    e.ZmiennoscEmisji = zeNiezmiennawCzasie;
    e.jedn_upr_emi = jumgs;
    EXPECT_NEAR(e.Oblicz_Erok_uproszcz(1, z), 2190 * 3.6 / 1000 + 2190 * 7.2 / 1000, 1e-9);
    e.ZmiennoscEmisji = zeNiezmiennawCzasachWszOkr;
    e.jedn_upr_emi = jukgh;
    EXPECT_NEAR(e.Oblicz_Erok_uproszcz(1, z), 2 * 2190 * 3.6 / 1000, 1e-9);
    e.jedn_upr_emi = juMg;
    EXPECT_EQ(e.Oblicz_Erok_uproszcz(1, z), 99);
    e.jedn_upr_emi = 7;
    EXPECT_EQ(e.Oblicz_Erok_uproszcz(1, z), 0);
}

// ---- comparison of two records --------------------------------------------------------------

struct Przypadek {
    const char* nazwa;
    std::function<void(TEmitor&, TEmitor&)> zmien;
    TListaRoznic oczekiwane;
};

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
             b.Hk = 40.000000001;
             b.Xe = 100000.05;
         },
         {{"E1 Wysokości ", "40", "40"}}}, // exact comparison, shown to 10 significant digits
        {"współrzędna ponad tolerancję",
         [](TEmitor&, TEmitor& b) { b.Xe = 100000.2; },
         {{"E1 Współrzędna X", "100000", "100000,2"}}},
        {"1 i -1 różne, drugi wiersz wcięty z CR",
         [](TEmitor& a, TEmitor& b) {
             a.Vg[1] = 1;
             b.Vg[1] = -1;
             b.Tk[2] = 300;
         },
         {{"E1 Prędkość gazów, 1 okres", "1", "-1"}, {"   Tmperatura gazów, 2 okres:\r", "293", "300"}}},
        {"liczba substancji tłumi porównanie substancji i emisji",
         [](TEmitor&, TEmitor& b) {
             b.wyb_zan.ile_zan = 3;
             b.wyb_zan.wybor[1] = 3;
             b.emisja[1].Emax_kgh[1] = 9;
         },
         {{"E1 Liczba substancji ", "2", "3"}}},
        {"inna substancja: nazwy, bez wierszy emisji",
         [](TEmitor&, TEmitor& b) {
             b.wyb_zan.wybor[2] = 3;
             b.emisja[2].Emax_kgh[1] = 9;
         },
         {{"E1 Substancje, nr kolejny 2", "pył ogółem", "benzen"}}},
        {"substancja spoza listy pokazana numerem",
         [](TEmitor& a, TEmitor& b) {
             a.wyb_zan.wybor[1] = 40;
             b.wyb_zan.wybor[1] = 1;
         },
         {{"E1 Substancje, nr kolejny 1", "40", "1"}}},
        {"punktowy i liniowy bez wierszy geometrii",
         [](TEmitor&, TEmitor& b) {
             b.model_teor = Liniowy;
             b.PowLin.Ustaw_ile_wierzch(5);
         },
         {{"E1 Modele teoretyczne ", "punktowy", "liniowy"}}},
        {"liniowe: kształt, wierzchołki, CALINE",
         [](TEmitor& a, TEmitor& b) {
             a.model_teor = b.model_teor = Liniowy;
             b.PowLin.ksztalt_lin = lamany;
             b.PowLin.Ustaw_ile_wierzch(3);
             a.liczyc_caline = true;
             b.PowLin.mixH = 800;
             b.PowLin.sa_pasy_drogi = true;
         },
         {{"E1 Inny kształt emitora liniowego, opcja nr ", "0", "1"},
          {"   Liczba wierzchołków\r", "0", "3"},
          {"   Opcja CALINE\r", "tak", "nie"},
          {"   Opcja wysokości mieszania (CALINE)\r", "500", "800"},
          {"   Opcja \"są pasy drogi\"\r", "nie", "tak"}}},
        {"szorstkość sezonowa tylko gdy obie niezerowe",
         [](TEmitor&, TEmitor& b) {
             b.z0[Grzewczy] = 0.5;
             b.z0[Letni] = 0.3;
         },
         {{"E1 Aerodyn. szorstkość terenu letni", "0,4", "0,3"}}},
        {"pył zależny od wiatru tylko w projekcie 2",
         [](TEmitor&, TEmitor& b) {
             b.wyb_zan.zalezy_od_predk[2] = true;
             b.Fmnozn_Emax_szczegol[3] = 2;
         },
         {{"E1 Opcja \"emisja zależy od prędkości wiatru\"", "nie", "tak"}}},
        {"mnożniki gdy zależy w projekcie 1",
         [](TEmitor& a, TEmitor& b) {
             a.wyb_zan.zalezy_od_predk[2] = b.wyb_zan.zalezy_od_predk[2] = true;
             b.Fmnozn_Emax_szczegol[11] = 2;
         },
         {{"E1 Mnożnik emisji zależnej od prędkości wiatru 11m/s:", "0", "2"}}},
        {"2 i 3 frakcje bez wierszy frakcji",
         [](TEmitor&, TEmitor& b) {
             b.skladF.ile_frakcji = 3;
             b.skladF.zakres_d[1] = 1;
         },
         {{"E1 Liczba frakcji pyłu", "2", "3"}}},
        {"frakcje: zakres, udział, prędkość",
         [](TEmitor&, TEmitor& b) {
             b.skladF.zakres_g[2] = 12;
             b.skladF.udzial[1][1] = 90;
             b.skladF.predk_opad[1] = 0.01;
         },
         {{"E1 Udział frakcji pyłu nr 1", "100", "90"},
          {"   Inna prędkość opadania frakcji pyłu nr 1:\r", "0", "0,01"},
          {"   Górny frakcji pyłu nr 2\r", "10", "12"}}},
        {"średnica i czas emisji",
         [](TEmitor&, TEmitor& b) {
             b.okragly = false;
             b.wymB = 2;
             b.Czas_ulamek_Okr[2] = 0.5;
         },
         {{"E1 Średnice: ", "1,5", "1,95"}, {"   Czas emisji w  2 okresie\r", "4380", "2190"}}},
        {"emisje: roczna tylko dla zmiennej, godzinowa w okresach",
         [](TEmitor& a, TEmitor& b) {
             a.emisja[1].Erok = 1;
             b.emisja[1].Erok = 2;
             b.emisja[2].Emax_kgh[2] = 4;
         },
         {{"E1 Emisja roczna dla substancji nr 1", "1", "2"},
          {"   Emisja maksymalna godzinowa dla substancji nr 2 w okresie 2\r", "3", "4"}}},
        {"zmienność i jednostka emisji niezmiennej",
         [](TEmitor& a, TEmitor& b) {
             a.ZmiennoscEmisji = zeNiezmiennawRoku;
             b.ZmiennoscEmisji = zeNiezmiennawOkresie;
             b.jedn_upr_emi = juMg;
             a.emisja[1].Erok = 1; // annual emission is not compared for a time-invariant emission
         },
         {{"E1 Opcja zmienności emisji, opcja nr ", "3", "2"},
          {"   Jednostka emisji niezmiennej w czasie, nr jedn.\r", "1", "2"}}},
        {"opcje emitora",
         [](TEmitor&, TEmitor& b) {
             b.zadaszony = true;
             b.stale_parametry = false;
             b.id_grupy = 4;
             b.FPyl_PM25_ze_skladu = true;
         },
         {{"E1 Opcja \"zadaszony\"", "nie", "tak"},
          {"   Identyfikator grupy emitorów\r", "0", "4"},
          {"   Ocja \"stałe parametry emitora\"\r", "tak", "nie"},
          {"   Inna opcja obliczania emisji pyłu PM2,5 ze składu frakcyjnego:\r", "nie", "tak"}}},
        {"pusty symbol: nazwa zamiast symbolu",
         [](TEmitor& a, TEmitor& b) {
             a.symbol = QStringLiteral("  ");
             b.Hk = 41;
             b.Ye = 201;
         },
         {{"Kocioł Wysokości ", "40", "41"}, {"   Współrzędna Y\r", "200", "201"}}},
    };
    for (const Przypadek& p : przypadki) {
        TEmitor a = Wzor(), b = Wzor();
        p.zmien(a, b);
        TListaRoznic lista{{"stary", "", ""}};
        const bool zgodne = Porownaj_dane_emitorow(a, b, lista, z, l);
        EXPECT_EQ(lista, p.oczekiwane) << p.nazwa << "\n" << Opisy(lista).toStdString();
        EXPECT_EQ(zgodne, p.oczekiwane.empty()) << p.nazwa;
    }
}

TEST(PorownanieEmitorow, ZeroOkresowBezWierszyOkresowych) {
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
    const QString plik = Plik("p.zelvok");
    {
        Projekt p(plik);
        Pola pola;
        for (int i = 1; i <= 24; ++i) pola.push_back({QStringLiteral("PREDK%1").arg(i), double(i)});
        p.Emitor("E", pola);
    }
    TEmitor e = Czytaj(plik, "E", 30);
    EXPECT_EQ(e.Vg[24], 24);
    EXPECT_EQ(e.Vg[25], 0);
    EXPECT_EQ(e.Tk[25], 293.0);
    EXPECT_EQ(e.Czas_ulamek_Okr[25], 1.0);
    e = Czytaj(plik, "E", 0);
    EXPECT_EQ(e.Vg[1], 1);
    EXPECT_EQ(e.Vg[2], 0);
}

TEST_F(CzytanieEmitora, ZmiennoscEmisjiZKolumnLubFlag) {
    const QString nowy = Plik("nowy.zelvok"), stary = Plik("stary.zelvok");
    {
        Projekt p(nowy);
        p.Emitor("U", {{"ZMIENNOSC_EMISJI", QStringLiteral("U")}, {"UPROSZCZ_E", QStringLiteral("N")}});
        p.Emitor("X", {{"ZMIENNOSC_EMISJI", QStringLiteral("X")}});
        p.Emitor("R", {{"ZMIENNOSC_EMISJI", QStringLiteral(" ")},
                       {"UPROSZCZ_E", QStringLiteral("T")},
                       {"CIAGLA_EMISJA", QStringLiteral("T")}});
        p.Emitor("t", {{"ZMIENNOSC_EMISJI", {}}, {"UPROSZCZ_E", QStringLiteral("t")}});
        Projekt q(stary, OpcjeProjektu::Starszy());
        q.Emitor("O", {{"UPROSZCZ_E", QStringLiteral("T")}});
    }
    EXPECT_EQ(Czytaj(nowy, "U").ZmiennoscEmisji, zeNiezmiennawOkresie);
    EXPECT_EQ(Czytaj(nowy, "X").ZmiennoscEmisji, zeZmienna);
    EXPECT_EQ(Czytaj(nowy, "R").ZmiennoscEmisji, zeNiezmiennawRoku);
    EXPECT_EQ(Czytaj(nowy, "t").ZmiennoscEmisji, zeZmienna);
    const TEmitor o = Czytaj(stary, "O");
    EXPECT_EQ(o.ZmiennoscEmisji, zeNiezmiennawOkresie);
    EXPECT_EQ(o.id_grupy, 0);
    EXPECT_EQ(o.czas_godz[1], 0);
    EXPECT_EQ(o.ile_czasow_w_kreatorze, 1);
}

TEST_F(CzytanieEmitora, EmisjeIPrzeliczenieKgH) {
    const QString plik = Plik("p.zelvok");
    {
        Projekt p(plik);
        const int a = p.Emitor("A", {{"ILE_ZAN", qint64(2)}, {"CIEPLO_WL", {}}});
        p.Emisja(a, 1, 3, 5.5, {{"ZALEZY_OD_PREDK", QStringLiteral("T")}});
        p.Emisja(a, 2, 1, 1.0);
        p.Emisja(a, 3, 2, 9.0);                             // beyond ILE_ZAN
        p.Emisja(a, 1, 2, 7.0, {{"ID_ZRODLA", qint64(5)}}); // another source
        p.Emisokres(a, 1, 1, 1000, 0);
        p.Emisokres(a, 1, 2, 1000, {}, {});
        p.Emisokres(a, 2, 1, 5, 2.5);
        p.Emisokres(a, 2, 3, 5, 2.5); // beyond the periods
        const int b = p.Emitor(
            "B", {{"ILE_ZAN", qint64(1)}, {"ZMIENNOSC_EMISJI", QStringLiteral("T")}, {"JEDN_UPR_E", qint64(1)}});
        p.Emisja(b, 1, 1, 123.0);
        p.Emisokres(b, 1, 1, 0, 2);
        p.Emisokres(b, 1, 2, 0, 4);
    }
    TEmitor a = Czytaj(plik, "A");
    EXPECT_EQ(a.Fcp, 1.3);
    EXPECT_EQ(a.wyb_zan.wybor[1], 3);
    EXPECT_TRUE(a.wyb_zan.zalezy_od_predk[1]);
    EXPECT_EQ(a.emisja[1].Erok, 5.5);
    EXPECT_EQ(a.wyb_zan.wybor[3], 0);
    EXPECT_EQ(a.emisja[1].Emax_kgh[1], 3.6);
    EXPECT_EQ(a.emisja[1].Emax_kgh[2], 3.6); // NULL converted as well
    EXPECT_EQ(a.emisja[2].Emax_kgh[1], 2.5);
    EXPECT_EQ(a.emisja[2].Emax_kgh[3], 0);
    TEmitor b = Czytaj(plik, "B"); // two periods of 4380 hours, working all the time
    EXPECT_NEAR(b.emisja[1].Erok, 4380 * 2 / 1000.0 + 4380 * 4 / 1000.0, 1e-9);
}

TEST_F(CzytanieEmitora, FrakcjeGeometriaIOutlet) {
    const QString plik = Plik("p.zelvok");
    {
        Projekt p(plik);
        const int a = p.Emitor("A", {{"ILE_FRAKCJI", qint64(0)},
                                     {"GEST_PYLU", 1800.0},
                                     {"WYMIAR_B", 5.0},
                                     {"ILE_WIERZCH", qint64(4)},
                                     {"MODEL_TEOR", qint64(0)}});
        p.Frakcja(a, 1, 0, 3, 60, 0.01, 0);
        p.Frakcja(a, 2, 3, 10, 40, 0.02, 1);
        p.Frakcja(a, 2, 3, 11, 40, 0.02, 2); // a later period
        p.Emitor("B", {{"ILE_FRAKCJI", qint64(3)}, {"OKRAGLY", QStringLiteral("N")}, {"WYMIAR_B", 5.0}});
        p.Emitor("L", {{"MODEL_TEOR", qint64(1)},
                       {"ILE_WIERZCH", qint64(4)},
                       {"MIN_DIST", 0.0},
                       {"MIXH", 700.0},
                       {"CALINE", QStringLiteral("T")},
                       {"KSZTALT_LIN", qint64(1)}});
    }
    const TEmitor a = Czytaj(plik, "A");
    EXPECT_EQ(a.skladF.ile_frakcji, 2);
    EXPECT_EQ(a.skladF.gestosc, 1800.0);
    EXPECT_EQ(a.skladF.zakres_g[1], 3);
    EXPECT_EQ(a.skladF.zakres_g[2], 10);
    EXPECT_EQ(a.skladF.Udzial(1, 2), 40);
    EXPECT_EQ(a.wymB, 0);
    EXPECT_EQ(a.PowLin.ile_wierzch(), 0); // a point source keeps a cleared geometry
    const TEmitor b = Czytaj(plik, "B");
    EXPECT_EQ(b.skladF.ile_frakcji, 3);
    EXPECT_EQ(b.skladF.zakres_g[2], 10);
    EXPECT_EQ(b.skladF.zakres_g[3], 0);
    EXPECT_EQ(b.wymB, 5);
    const TEmitor l = Czytaj(plik, "L");
    EXPECT_EQ(l.PowLin.ile_wierzch(), 4);
    EXPECT_EQ(l.PowLin.mindist, 30.0);
    EXPECT_EQ(l.PowLin.mixH, 700.0);
    EXPECT_EQ(l.PowLin.ksztalt_lin, lamany);
    EXPECT_TRUE(l.liczyc_caline);
}

TEST_F(CzytanieEmitora, LiczbyPonadPojemnoscRekordu) {
    const QString plik = Plik("p.zelvok");
    {
        Projekt p(plik);
        const int a = p.Emitor("A", {{"ILE_ZAN", qint64(30000)}, {"ILE_FRAKCJI", qint64(500)}});
        for (int k : {1, 40, 41, 30000}) {
            p.Emisja(a, k, 1, k);
            p.Emisokres(a, k, 1, 1000);
        }
        for (int j : {1, 20, 21, 500}) p.Frakcja(a, j, 0, 1, j, 0);
    }
    const TEmitor a = Czytaj(plik, "A", 200);
    EXPECT_EQ(a.wyb_zan.ile_zan, 30000);
    EXPECT_EQ(a.emisja[40].Erok, 40);
    EXPECT_EQ(a.skladF.ile_frakcji, 500);
    EXPECT_EQ(a.skladF.Udzial(1, 20), 20);
    TListaRoznic lista;
    EXPECT_TRUE(Porownaj_dane_emitorow(a, a, lista, zaklad, Tlista_sub{}));
}

// ---- the whole emitter section of a run ------------------------------------------------------

TEST_F(Przebieg, EmitoryCalaListaWierszy) {
    for (const QString& plik : {p1, p2}) {
        const bool drugi = plik == p2;
        Projekt p(plik);
        p.Zaklad({{"ILE_OKRESOW", qint64(2)}});
        p.Okres(1, 0, 0.5);
        p.Okres(2, 0, 0.5);
        const int a = p.Emitor(
            "K1", {{"ILE_ZAN", qint64(2)}, {"WYSOKOSC", drugi ? 41.0 : 40.0}, {"TEMP2", drugi ? 390.0 : 400.0}});
        p.Emisja(a, 1, 1, 2.0);
        p.Emisja(a, 2, drugi ? 3 : 2, 1.0);
        p.Emitor("K2", {{"NAZWA", QStringLiteral("bez zmian")}});
        p.Emitor("", {{"NAZWA", QStringLiteral("Bez symbolu")}, {"XE", drugi ? 5.0 : 4.0}});
        const int d = p.Emitor("D", {{"ILE_ZAN", qint64(1)}});
        p.Emisja(d, 1, 1, 1.0);
        p.Emisokres(d, 1, 2, 1000, drugi ? 4.0 : 3.6);
        p.Emitor("L", {{"MODEL_TEOR", qint64(1)}, {"ILE_WIERZCH", qint64(drugi ? 3 : 2)}});
    }
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), WynikTestu::Ukonczony);
    const TListaRoznic oczekiwane = {
        {"K1 Wysokości ", "40", "41"},
        {"   Tmperatura gazów, 2 okres:\r", "400", "390"},
        {"   Substancje, nr kolejny 2\r", "pył ogółem", "benzen"},
        {"Bez symbolu Współrzędna X", "4", "5"},
        {"D Emisja maksymalna godzinowa dla substancji nr 1 w okresie 2", "3,6", "4"},
        {"L Liczba wierzchołków", "2", "3"},
    };
    EXPECT_EQ(r.wiersze, oczekiwane) << Opisy(r.wiersze).toStdString();
    EXPECT_EQ(r.podsumowanie, QStringLiteral("Znaleziono 1 emitor o zgodnych danych."));
}

} // namespace
