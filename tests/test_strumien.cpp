#include "Generator.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/odczyt_strumieniowy.h"
#include "rekordy/emitor_v.h"
#include "rekordy/substancl.h"
#include "sekcje/porownaj_emitory.h"
#include "ustawienia/Konfiguracja.h"

#include <memory>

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

// Both projects read by the worker threads many times over one connection each, some readings
// stopped on the way: every complete reading gives what a reading on this thread gives, a stopped
// one ends at a row batch and leaves the connection fit for the next reading.
TEST_F(Rownowaznosc, OdczytWWatkachWieleRazy) {
    ParametryGeneratora p;
    p.emitory = 300;
    p.substancje = 2;
    p.okresy = 3;
    p.frakcje = 2;
    p.punkty = 5;
    p.biblioteka = 6;
    p.ziarno = 11;
    p.zmiany = 0.3;
    p.osobliwosci = true;
    const PlikiPary para = Generuj_pare(Folder() + QStringLiteral("/para"), p);
    Baza baza1, baza2;
    baza1.Polacz(para.projekt1, Parametry_polaczenia());
    baza2.Polacz(para.projekt2, Parametry_polaczenia());
    TZaklad zaklad;
    zaklad.ile_okresow = p.okresy;
    for (int i = 1; i <= p.okresy; ++i) zaklad.okresy[i].ulamek = 1.0 / p.okresy;
    const Tlista_sub substancje;

    DaneEmitorowProjektu wzor1(baza1), wzor2(baza2);
    PostepOdczytu postep1, postep2;
    ASSERT_TRUE(wzor1.Czytaj(p.okresy, postep1));
    ASSERT_TRUE(wzor2.Czytaj(p.okresy, postep2));
    // The counts of the emitter rows foretell the rows of the child tables exactly, so the progress
    // shown reaches its end.
    EXPECT_EQ(postep1.Wiersze(), postep1.Szacunek());
    EXPECT_EQ(postep2.Wiersze(), postep2.Szacunek());

    auto e1 = std::make_unique<TEmitor>();
    auto e2 = std::make_unique<TEmitor>();
    const auto Jak_wzor = [&](DaneEmitorowProjektu& wzor, DaneEmitorowProjektu& d) {
        ASSERT_EQ(wzor.Symbole(), d.Symbole());
        TListaRoznic roznice;
        for (const QString& s : wzor.Symbole()) {
            ASSERT_EQ(wzor.Liczba(s), d.Liczba(s)) << s.toStdString();
            ASSERT_EQ(wzor.Id(s), d.Id(s)) << s.toStdString();
            wzor.Wypelnij(wzor.Id(s), *e1, zaklad);
            d.Wypelnij(d.Id(s), *e2, zaklad);
            EXPECT_TRUE(Porownaj_dane_emitorow(*e1, *e2, roznice, zaklad, substancje)) << Opisy(roznice).toStdString();
        }
    };

    int pelne = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        DaneEmitorowProjektu d1(baza1), d2(baza2);
        int pytania = 0;
        // Every other reading is stopped at the i-th look of the waiting thread, if it lasts that long.
        if (!Czytaj_oba_projekty(d1, d2, p.okresy, [&](int procent) {
                EXPECT_GE(procent, 0);
                EXPECT_LE(procent, 99);
                return i % 2 == 0 || ++pytania < i / 2;
            }))
            continue;
        ++pelne;
        Jak_wzor(wzor1, d1);
        Jak_wzor(wzor2, d2);
    }
    EXPECT_GE(pelne, 20);

    // Asked to stop before it starts, a reading ends at its first batch of emitter rows.
    DaneEmitorowProjektu zatrzymany(baza1);
    PostepOdczytu stop;
    stop.Zatrzymaj();
    EXPECT_FALSE(zatrzymany.Czytaj(p.okresy, stop));
    EXPECT_EQ(stop.Wiersze(), PostepOdczytu::kPartia);
    DaneEmitorowProjektu po_zatrzymaniu(baza1);
    PostepOdczytu dalej;
    ASSERT_TRUE(po_zatrzymaniu.Czytaj(p.okresy, dalej));
    Jak_wzor(wzor1, po_zatrzymaniu);
}

// A worker's error reaches the waiting thread; a failing reading of one project does not keep the
// other from ending.
TEST_F(Rownowaznosc, BladOdczytuWWatku) {
    {
        Projekt pr(Plik("1.zelvok"));
        pr.Emitor("A");
        pr.Zatwierdz();
    }
    {
        OpcjeProjektu bez_kluczy;
        bez_kluczy.indeksy = false;
        Projekt pr(Plik("2.zelvok"), bez_kluczy);
        pr.Emitor("A");
        pr.Wykonaj(QStringLiteral("DROP TABLE EMISOKRES"));
        pr.Zatwierdz();
    }
    Baza baza1, baza2;
    baza1.Polacz(Plik("1.zelvok"), Parametry_polaczenia());
    baza2.Polacz(Plik("2.zelvok"), Parametry_polaczenia());
    DaneEmitorowProjektu d1(baza1), d2(baza2);
    EXPECT_THROW(Czytaj_oba_projekty(d1, d2, 1, [](int) { return true; }), BladBazy);
    EXPECT_EQ(d1.Liczba(QStringLiteral("A")), 1);
}

} // namespace
