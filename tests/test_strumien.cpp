#include "Generator.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "ustawienia/Konfiguracja.h"

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::RaportTestowy;
using zelvok::test::Srodowisko;

namespace {

class Rownowaznosc : public Srodowisko {
  protected:
    // The rows of both readers on the same pair; they must be the same, in the same order.
    void Porownaj_czytniki(const PlikiPary& p) {
        TListaRoznic wiersze[2];
        WynikTestu wyniki[2];
        for (int i = 0; i < 2; ++i) {
            UstawieniaPorownania u;
            u.plik_biblioteki = p.biblioteka;
            u.parametry = Parametry_polaczenia();
            u.odczyt_strumieniowy = i == 0;
            Porownanie porownanie(u);
            RaportTestowy r;
            r.odpowiedz_tak = true;
            wyniki[i] = porownanie.Testuj(p.projekt1, p.projekt2, r);
            wiersze[i] = r.wiersze;
        }
        EXPECT_EQ(wyniki[0], wyniki[1]);
        EXPECT_EQ(wiersze[0], wiersze[1]) << "strumieniowo:\n" << Opisy(wiersze[0]).toStdString();
        EXPECT_FALSE(wiersze[0].empty());
    }
};

TEST_F(Rownowaznosc, LosowePary) {
    for (unsigned ziarno : {1u, 2u, 3u, 7u, 42u}) {
        ParametryGeneratora p;
        p.emitory = 60;
        p.substancje = 3;
        p.okresy = 3;
        p.frakcje = 3;
        p.punkty = 10;
        p.biblioteka = 12;
        p.ziarno = ziarno;
        p.zmiany = 0.3;
        p.osobliwosci = true;
        SCOPED_TRACE(ziarno);
        Porownaj_czytniki(Generuj_pare(Folder() + QStringLiteral("/para%1").arg(ziarno), p));
    }
}

TEST_F(Rownowaznosc, PrzypadkiBrzegowe) {
    // Symbols that repeat in project 1, NULL and blank symbols, trailing blanks, duplicate IDs,
    // child rows of other sources, a NULL first column, rows beyond the counts.
    const QString lib = Plik("b.fb");
    {
        Biblioteka b(lib);
        b.Substancja("a");
        b.Substancja("pył", 801);
    }
    for (const bool drugi : {false, true}) {
        OpcjeProjektu bez_kluczy;
        bez_kluczy.indeksy = false;
        Projekt p(Plik(drugi ? "2.zelvok" : "1.zelvok"), bez_kluczy);
        p.Zaklad({{"ILE_OKRESOW", qint64(2)}});
        p.Okres(2, 1, 0.5);
        const int a = p.Emitor("A", {{"ILE_ZAN", qint64(2)}, {"WYSOKOSC", drugi ? 2.0 : 1.0}});
        p.Emitor("A ", {{"WYSOKOSC", 7.0}}); // the same symbol for the server
        p.Emitor("B", {{"ILE_ZAN", qint64(1)}, {"ILE_FRAKCJI", qint64(3)}});
        p.Wstaw("EMITORY", {{"ID", qint64(3)}, {"SYMBOL", QStringLiteral("C")}, {"WYSOKOSC", 9.0}}); // a repeated ID
        p.Wstaw("EMITORY", {{"ID", qint64(50)}, {"SYMBOL", {}}});
        p.Wstaw("EMITORY", {{"ID", {}}, {"SYMBOL", QStringLiteral("E")}}); // an emitter without an ID
        p.Emitor(" ", {{"NAZWA", QStringLiteral("pusty")}, {"XE", drugi ? 1.0 : 2.0}});
        p.Emitor("", {{"NAZWA", QStringLiteral("pusty 2")}});
        p.Emitor("D", {{"ILE_ZAN", qint64(2)}});
        p.Emisja(a, 1, 1, 1.0);
        p.Emisja(a, 2, drugi ? 2 : 1, 2.0);
        p.Emisja(a, 3, 1, 3.0);
        p.Emisja(a, 1, 2, 4.0, {{"ID_ZRODLA", qint64(1)}});
        p.Emisokres(a, 1, 1, 10);
        p.Emisokres(a, 1, 1, drugi ? 30 : 20); // the last row read wins
        p.Emisokres(a, 2, 3, 10);
        p.Wstaw("EMISOKRES", {{"ID_EMITORA", qint64(a)}, {"NR_KOL_ZAN", qint64(1)}, {"EMAX", 5.0}}); // no period
        p.Frakcja(3, 1, 0, 1, 50);
        p.Frakcja(3, 1, 0, 2, 60, 0, 1);
        p.Frakcja(3, 3, 0, 3, drugi ? 70 : 80);
        p.Frakcja(3, 4, 0, 3, 90);
        p.Wstaw("EMISJA", {{"ID_EMITORA", {}}, {"NR_KOL_ZAN", qint64(1)}});
        p.Wstaw("EMISJA", {{"ID_EMITORA", qint64(7)}, {"NR_KOL_ZAN", qint64(1)}, {"WYBOR", qint64(2)}});
        p.Zatwierdz();
    }
    Porownaj_czytniki({Plik("1.zelvok"), Plik("2.zelvok"), lib});
}

// The run reads every emitter into the same two records. The second emitter has no rows in the
// child tables: nothing of the first one's emissions or fractions may stay in the records, with
// either reader.
TEST_F(Rownowaznosc, RekordEmitoraUzytyPonownie) {
    const QString lib = Plik("b.fb");
    {
        Biblioteka b(lib);
        b.Substancja("a");
        b.Substancja("b");
    }
    for (const bool drugi : {false, true}) {
        Projekt p(Plik(drugi ? "2.zelvok" : "1.zelvok"));
        const int a = p.Emitor("A", {{"ILE_ZAN", qint64(2)}, {"ILE_FRAKCJI", qint64(1)}});
        p.Emisja(a, 1, 1, drugi ? 3.0 : 1.0);
        p.Emisja(a, 2, 2, 2.0);
        p.Emisokres(a, 1, 1, 10, drugi ? 6.0 : 5.0);
        p.Emisokres(a, 2, 1, 10, 7.0);
        p.Frakcja(a, 1, 0, 2.5, drugi ? 60 : 40);
        p.Emitor("B", {{"ILE_ZAN", qint64(2)}, {"ILE_FRAKCJI", qint64(1)}});
        p.Zatwierdz();
    }
    const TListaRoznic oczekiwane = {{"A Udział frakcji pyłu nr 1", "40", "60"},
                                     {"  Emisja roczna dla substancji nr 1\r", "1", "3"},
                                     {"  Emisja maksymalna godzinowa dla substancji nr 1 w okresie 1\r", "5", "6"}};
    for (const bool strumieniowo : {true, false}) {
        SCOPED_TRACE(strumieniowo ? "strumieniowo" : "osobno");
        UstawieniaPorownania u;
        u.plik_biblioteki = lib;
        u.parametry = Parametry_polaczenia();
        u.odczyt_strumieniowy = strumieniowo;
        Porownanie porownanie(u);
        RaportTestowy r;
        EXPECT_EQ(porownanie.Testuj(Plik("1.zelvok"), Plik("2.zelvok"), r), WynikTestu::Ukonczony);
        EXPECT_EQ(r.wiersze, oczekiwane) << Opisy(r.wiersze).toStdString();
    }
}

} // namespace
