#include "Generator.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "odczyt/czytaj_emitor.h"
#include "odczyt/odczyt_strumieniowy.h"
#include "odczyt/wiersze_paczkami.h"
#include "odczyt/wypelnianie_w_tle.h"
#include "rekordy/emitor_v.h"
#include "rekordy/substancl.h"
#include "sekcje/porownaj_emitory.h"
#include "ustawienia/Konfiguracja.h"

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Opisy;
using zelvok::test::RaportTestowy;
using zelvok::test::Srodowisko;

namespace {

// A pair small enough for many runs: 3 substances, 3 periods and 3 fractions per emitter, 30 % of
// the emitters changed.
ParametryGeneratora Mala_para(int emitory, unsigned ziarno) {
    ParametryGeneratora p;
    p.emitory = emitory;
    p.substancje = 3;
    p.okresy = 3;
    p.frakcje = 3;
    p.punkty = 10;
    p.biblioteka = 12;
    p.ziarno = ziarno;
    p.zmiany = 0.3;
    return p;
}

// While it lives, child tables come in packs wherever packs can be used, however few their rows.
class PaczkiZawsze {
  public:
    PaczkiZawsze() : poprzednio_(PaczkiWierszy::Ustaw_najmniej_wierszy(0)) {}
    ~PaczkiZawsze() { PaczkiWierszy::Ustaw_najmniej_wierszy(poprzednio_); }
    PaczkiZawsze(const PaczkiZawsze&) = delete;
    PaczkiZawsze& operator=(const PaczkiZawsze&) = delete;

  private:
    qint64 poprzednio_;
};

class Rownowaznosc : public Srodowisko {
  protected:
    // The rows of the per-emitter reader and of the one-pass reader on the same pair, the latter
    // once with the child tables in packs and once as it reads a pair this small (plainly); they
    // must be the same, in the same order (and some, unless the pair has no differences).
    void Porownaj_czytniki(const PlikiPary& p, bool z_roznicami = true) {
        const char* const nazwy[] = {"osobno", "strumieniowo w paczkach", "strumieniowo"};
        TListaRoznic wiersze[3];
        StanKonca wyniki[3];
        for (int i = 0; i < 3; ++i) {
            UstawieniaPorownania u;
            u.plik_biblioteki = p.biblioteka;
            u.parametry = Parametry_polaczenia();
            u.odczyt_strumieniowy = i > 0;
            std::optional<PaczkiZawsze> paczki;
            if (i == 1) paczki.emplace();
            Porownanie porownanie(u);
            RaportTestowy r;
            r.odpowiedz_tak = true;
            wyniki[i] = porownanie.Testuj(p.projekt1, p.projekt2, r);
            wiersze[i] = r.wiersze;
        }
        for (int i = 1; i < 3; ++i) {
            SCOPED_TRACE(nazwy[i]);
            EXPECT_EQ(wyniki[i], wyniki[0]);
            EXPECT_EQ(wiersze[i], wiersze[0]) << nazwy[i] << ":\n" << Opisy(wiersze[i]).toStdString();
        }
        EXPECT_EQ(!wiersze[0].empty(), z_roznicami);
    }
};

TEST_F(Rownowaznosc, LosowePary) {
    for (unsigned ziarno : {1u, 2u, 3u, 7u, 42u}) {
        ParametryGeneratora p = Mala_para(60, ziarno);
        p.osobliwosci = true;
        SCOPED_TRACE(ziarno);
        Porownaj_czytniki(Generuj_pare(Folder() + QStringLiteral("/para%1").arg(ziarno), p));
    }
}

TEST_F(Rownowaznosc, PrzypadkiBrzegowe) {
    // Symbols that repeat in project 1, NULL and blank symbols, trailing blanks, duplicate IDs,
    // child rows of other sources, a NULL first column, rows beyond the counts.
    const QString lib = Plik(u"b.fb"_s);
    {
        Biblioteka b(lib);
        b.Substancja(u"a"_s);
        b.Substancja(u"pył"_s, 801);
    }
    for (const bool drugi : {false, true}) {
        OpcjeProjektu bez_kluczy;
        bez_kluczy.indeksy = false;
        Projekt p(Plik(drugi ? u"2.zelvok"_s : u"1.zelvok"_s), bez_kluczy);
        p.Zaklad({{u"ILE_OKRESOW"_s, qint64(2)}});
        p.Okres(2, 1, 0.5);
        const int a = p.Emitor(u"A"_s, {{u"ILE_ZAN"_s, qint64(2)}, {u"WYSOKOSC"_s, drugi ? 2.0 : 1.0}});
        p.Emitor(u"A "_s, {{u"WYSOKOSC"_s, 7.0}}); // the same symbol for the server
        p.Emitor(u"B"_s, {{u"ILE_ZAN"_s, qint64(1)}, {u"ILE_FRAKCJI"_s, qint64(3)}});
        p.Wstaw(u"EMITORY"_s,
                {{u"ID"_s, qint64(3)}, {u"SYMBOL"_s, QStringLiteral("C")}, {u"WYSOKOSC"_s, 9.0}}); // a repeated ID
        p.Wstaw(u"EMITORY"_s, {{u"ID"_s, qint64(50)}, {u"SYMBOL"_s, {}}});
        p.Wstaw(u"EMITORY"_s, {{u"ID"_s, {}}, {u"SYMBOL"_s, QStringLiteral("E")}}); // an emitter without an ID
        // An ID whose first row has a symbol met before, and a later row of it a symbol of its own.
        p.Wstaw(u"EMITORY"_s, {{u"ID"_s, qint64(20)}, {u"SYMBOL"_s, QStringLiteral("A")}, {u"WYSOKOSC"_s, 5.0}});
        p.Wstaw(u"EMITORY"_s,
                {{u"ID"_s, qint64(20)}, {u"SYMBOL"_s, QStringLiteral("F")}, {u"WYSOKOSC"_s, drugi ? 6.0 : 8.0}});
        p.Emitor(u" "_s, {{u"NAZWA"_s, QStringLiteral("pusty")}, {u"XE"_s, drugi ? 1.0 : 2.0}});
        p.Emitor(u""_s, {{u"NAZWA"_s, QStringLiteral("pusty 2")}});
        p.Emitor(u"D"_s, {{u"ILE_ZAN"_s, qint64(2)}});
        p.Emisja(a, 1, 1, 1.0);
        p.Emisja(a, 2, drugi ? 2 : 1, 2.0);
        p.Emisja(a, 3, 1, 3.0);
        p.Emisja(a, 1, 2, 4.0, {{u"ID_ZRODLA"_s, qint64(1)}});
        p.Emisokres(a, 1, 1, 10);
        p.Emisokres(a, 1, 1, drugi ? 30 : 20); // the last row read wins
        p.Emisokres(a, 2, 3, 10);
        p.Wstaw(u"EMISOKRES"_s,
                {{u"ID_EMITORA"_s, qint64(a)}, {u"NR_KOL_ZAN"_s, qint64(1)}, {u"EMAX"_s, 5.0}}); // no period
        p.Frakcja(3, 1, 0, 1, 50);
        p.Frakcja(3, 1, 0, 2, 60, 0, 1);
        p.Frakcja(3, 3, 0, 3, drugi ? 70 : 80);
        p.Frakcja(3, 4, 0, 3, 90);
        // Fraction rows the statement leaves out: another type, none, a later period, none, another
        // source; each would change fraction 2 of B were it kept.
        const Pola wyjatki[] = {{{u"TYP"_s, qint64(1)}},
                                {{u"TYP"_s, {}}},
                                {{u"NR_OKRESU"_s, qint64(2)}},
                                {{u"NR_OKRESU"_s, {}}},
                                {{u"ID_ZRODLA"_s, qint64(1)}}};
        for (const Pola& wyjatek : wyjatki) {
            Pola pola = {{u"ID_EMITORA"_s, qint64(3)}, {u"NR_FRAKCJI"_s, qint64(2)},
                         {u"NR_OKRESU"_s, qint64(1)},  {u"TYP"_s, qint64(0)},
                         {u"ID_ZRODLA"_s, qint64(0)},  {u"UDZIAL"_s, drugi ? 11.0 : 12.0}};
            for (const auto& [kolumna, wartosc] : wyjatek)
                for (auto& pole : pola)
                    if (pole.first == kolumna) pole.second = wartosc;
            p.Wstaw(u"FRAKCJE"_s, pola);
        }
        p.Wstaw(u"EMISJA"_s, {{u"ID_EMITORA"_s, {}}, {u"NR_KOL_ZAN"_s, qint64(1)}});
        p.Wstaw(u"EMISJA"_s, {{u"ID_EMITORA"_s, qint64(7)}, {u"NR_KOL_ZAN"_s, qint64(1)}, {u"WYBOR"_s, qint64(2)}});
        p.Zatwierdz();
    }
    Porownaj_czytniki({Plik(u"1.zelvok"_s), Plik(u"2.zelvok"_s), lib});
}

// The child tables come several rows per fetch where the table allows it and plainly where it does
// not; either way both readers must give the same rows. Each case reshapes the child tables of both
// projects of a pair whose tables span several fetches.
TEST_F(Rownowaznosc, TabeleInnegoKsztaltu) {
    struct Przypadek {
        const char* nazwa;
        QStringList ddl; // each statement committed on its own
        int w_paczce;    // EMISOKRES rows per fetch; 0: read plainly
    };
    const std::vector<Przypadek> przypadki = {
        // a first column of its own, NULL in some rows: whether an emitter's rows count depends on it
        {"pierwsza kolumna tekstowa",
         {u"ALTER TABLE EMISOKRES ADD UWAGI VARCHAR(20)"_s, u"ALTER TABLE EMISOKRES ALTER UWAGI POSITION 1"_s,
          u"UPDATE EMISOKRES SET UWAGI = 'x' WHERE MOD(ID_EMITORA, 3) > 0 OR NR_OKRESU > 1"_s,
          u"ALTER TABLE EMISJA ADD UWAGI CHAR(3)"_s, u"ALTER TABLE EMISJA ALTER UWAGI POSITION 1"_s,
          u"UPDATE EMISJA SET UWAGI = 'x' WHERE MOD(ID_EMITORA, 4) > 0 OR NR_KOL_ZAN > 1"_s},
         PaczkiWierszy::kNajwiecej},
        // a blob cannot travel in a pack: the table is read plainly
        {"pierwsza kolumna blob",
         {u"ALTER TABLE EMISOKRES ADD UWAGI BLOB SUB_TYPE TEXT"_s, u"ALTER TABLE EMISOKRES ALTER UWAGI POSITION 1"_s,
          u"UPDATE EMISOKRES SET UWAGI = 'x' WHERE MOD(ID_EMITORA, 3) > 0"_s},
         0},
        // names written back into the block exactly: lower case, quotes and statement text inside
        {"nazwy w cudzyslowie",
         {u"ALTER TABLE EMISOKRES ALTER COLUMN EMAX TO \"emax\""_s, u"ALTER TABLE EMISOKRES ADD \"A\"\"B\" INTEGER"_s,
          u"ALTER TABLE EMISOKRES ALTER \"A\"\"B\" POSITION 1"_s,
          u"UPDATE EMISOKRES SET \"A\"\"B\" = ID_EMITORA WHERE MOD(ID_EMITORA, 2) = 0"_s,
          u"ALTER TABLE EMISOKRES ADD \"x\"\") AS BEGIN END --\" INTEGER"_s,
          u"ALTER TABLE FRAKCJE ALTER COLUMN UDZIAL TO \"udzial\""_s},
         PaczkiWierszy::kNajwiecej},
        // wide rows: two to a pack
        {"szerokie wiersze", {u"ALTER TABLE EMISOKRES ADD OPIS CHAR(6000)"_s, u"UPDATE EMISOKRES SET OPIS = 'o'"_s}, 2},
        // a view in place of the table
        {"widok",
         {u"CREATE TABLE EMISOKRES_T (ID_EMITORA INTEGER, NR_KOL_ZAN SMALLINT, NR_OKRESU SMALLINT, "
          u"ID_ZRODLA INTEGER, EMAX DOUBLE PRECISION, EMAX_KGH DOUBLE PRECISION, UDZ_EMPYLU DOUBLE PRECISION)"_s,
          u"INSERT INTO EMISOKRES_T SELECT ID_EMITORA, NR_KOL_ZAN, NR_OKRESU, ID_ZRODLA, EMAX, EMAX_KGH, "
          u"UDZ_EMPYLU FROM EMISOKRES"_s,
          u"DROP TABLE EMISOKRES"_s, u"CREATE VIEW EMISOKRES AS SELECT * FROM EMISOKRES_T"_s},
         PaczkiWierszy::kNajwiecej},
    };
    int nr = 0;
    for (const Przypadek& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.nazwa);
        const PlikiPary para = Generuj_pare(Folder() + QStringLiteral("/ksztalt%1").arg(++nr), Mala_para(40, 5));
        for (const QString& plik : {para.projekt1, para.projekt2})
            for (const QString& sql : przypadek.ddl) { // a connection each: a table being dropped is in no statement
                Budowniczy b(plik, Budowniczy::Istniejacy{});
                b.Wykonaj(sql);
                b.Zatwierdz();
            }
        Porownaj_czytniki(para);
        Baza baza;
        baza.Polacz(para.projekt1, Parametry_polaczenia());
        Zapytanie q(baza);
        q.Ustaw_tekst(u"SELECT * FROM EMISOKRES"_s);
        q.Otworz();
        const PaczkiWierszy paczki(baza, u"EMISOKRES"_s, q);
        EXPECT_EQ(paczki.Gotowe() ? paczki.Wierszy() : 0, przypadek.w_paczce);
    }
}

// A row that cannot be read fails the reading as a plain read fails, with the same message: a pack
// holding it is not an error of its own, and a value is named by its column, not by the pack's.
TEST_F(Rownowaznosc, BladWierszaJakPrzyZwyklymOdczycie) {
    struct Przypadek {
        const char* nazwa;
        QString ddl;
        QString komunikat; // empty: the message of the plain SELECT *
    };
    // Both fail for the rows of the last emitter only, well after the first packs.
    const std::vector<Przypadek> przypadki = {
        // A stored text the connection's character set cannot hold fails in the engine at its row.
        {"znaki spoza WIN1250",
         u"ALTER TABLE EMISOKRES ADD NAPIS VARCHAR(4) CHARACTER SET UTF8;"
         "UPDATE EMISOKRES SET NAPIS = CAST(x'E4B8AD' AS VARCHAR(4) CHARACTER SET UTF8) WHERE ID_EMITORA = 30"_s,
         {}},
        {"wartosc nie liczba", u"UPDATE EMISOKRES SET EMAX = 'abc' WHERE ID_EMITORA = 30"_s,
         u"Wartość \"abc\" pola EMAX nie jest liczbą"_s},
    };
    int nr = 0;
    for (const Przypadek& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.nazwa);
        const QString plik = Plik(QStringLiteral("blad%1.zelvok").arg(++nr));
        {
            OpcjeProjektu o;
            o.indeksy = false;
            Projekt pr(plik, o);
            pr.Wykonaj(u"ALTER TABLE EMISOKRES ALTER EMAX TYPE VARCHAR(30)"_s);
            pr.Zatwierdz();
            for (int e = 1; e <= 30; ++e) {
                const int id = pr.Emitor(QStringLiteral("E%1").arg(e), {{u"ILE_ZAN"_s, qint64(2)}});
                for (int k = 1; k <= 2; ++k)
                    for (int okres = 1; okres <= 2; ++okres) pr.Emisokres(id, k, okres, 10.0 * e + k);
            }
            pr.Zatwierdz();
            for (const QString& polecenie : przypadek.ddl.split(QLatin1Char(';'))) {
                pr.Wykonaj(polecenie);
                pr.Zatwierdz();
            }
        }
        Baza baza;
        baza.Polacz(plik, Parametry_polaczenia());
        Zapytanie q(baza);
        q.Ustaw_tekst(u"SELECT * FROM EMISOKRES"_s);
        q.Otworz();
        QString zwykly = przypadek.komunikat, w_paczkach;
        {
            PaczkiWierszy paczki(baza, u"EMISOKRES"_s, q);
            ASSERT_TRUE(paczki.Gotowe()) << "the table must come in packs";
            try {
                for (; !paczki.Eof(); paczki.Nastepny()) {
                }
            } catch (const BladBazy& b) {
                w_paczkach = b.Komunikat();
            }
        }
        if (zwykly.isEmpty()) {
            try {
                for (; !q.Eof(); q.Nastepny()) {
                }
            } catch (const BladBazy& b) {
                zwykly = b.Komunikat();
            }
            ASSERT_FALSE(zwykly.isEmpty()) << "the plain read must fail";
            EXPECT_NE(w_paczkach, zwykly)
                << "the packs fail with a message of their own, which must not reach the user";
        }
        q.Zamknij();
        DaneEmitorowProjektu d(baza);
        PostepOdczytu postep;
        try {
            d.Czytaj(2, postep);
            ADD_FAILURE() << "the reading must fail";
        } catch (const BladBazy& b) {
            EXPECT_EQ(b.Komunikat(), zwykly);
        }
    }
}

// The run reads every emitter into the same two records. The second emitter has no rows in the
// child tables: nothing of the first one's emissions or fractions may stay in the records, with
// either reader.
TEST_F(Rownowaznosc, RekordEmitoraUzytyPonownie) {
    const QString lib = Plik(u"b.fb"_s);
    {
        Biblioteka b(lib);
        b.Substancja(u"a"_s);
        b.Substancja(u"b"_s);
    }
    for (const bool drugi : {false, true}) {
        Projekt p(Plik(drugi ? u"2.zelvok"_s : u"1.zelvok"_s));
        const int a = p.Emitor(u"A"_s, {{u"ILE_ZAN"_s, qint64(2)}, {u"ILE_FRAKCJI"_s, qint64(1)}});
        p.Emisja(a, 1, 1, drugi ? 3.0 : 1.0);
        p.Emisja(a, 2, 2, 2.0);
        p.Emisokres(a, 1, 1, 10, drugi ? 6.0 : 5.0);
        p.Emisokres(a, 2, 1, 10, 7.0);
        p.Frakcja(a, 1, 0, 2.5, drugi ? 60 : 40);
        p.Emitor(u"B"_s, {{u"ILE_ZAN"_s, qint64(2)}, {u"ILE_FRAKCJI"_s, qint64(1)}});
        p.Zatwierdz();
    }
    const TListaRoznic oczekiwane = {
        {u"A Udział frakcji pyłu nr 1"_s, u"40"_s, u"60"_s},
        {u"  Emisja roczna dla substancji nr 1\r"_s, u"1"_s, u"3"_s},
        {u"  Emisja maksymalna godzinowa dla substancji nr 1 w okresie 1\r"_s, u"5"_s, u"6"_s}};
    for (const bool strumieniowo : {true, false}) {
        SCOPED_TRACE(strumieniowo ? "strumieniowo" : "osobno");
        UstawieniaPorownania u;
        u.plik_biblioteki = lib;
        u.parametry = Parametry_polaczenia();
        u.odczyt_strumieniowy = strumieniowo;
        Porownanie porownanie(u);
        RaportTestowy r;
        EXPECT_EQ(porownanie.Testuj(Plik(u"1.zelvok"_s), Plik(u"2.zelvok"_s), r), StanKonca::Ukonczony);
        EXPECT_EQ(r.wiersze, oczekiwane) << Opisy(r.wiersze).toStdString();
    }
}

// A row of a substance number beyond the emitter's count (here a BIGINT that the substance's
// integer cuts to 1) is kept, as the statement returns it, but it leaves nothing in the record for
// the next emitter read into it: with either reader, emitter B read after A equals B read alone.
TEST_F(Rownowaznosc, RekordBezPozostalosciPoprzedniegoEmitora) {
    const QString plik = Plik(u"1.zelvok"_s);
    {
        Projekt p(plik);
        p.Wykonaj(u"ALTER TABLE EMISJA ALTER NR_KOL_ZAN TYPE BIGINT"_s);
        p.Zatwierdz();
        const int a = p.Emitor(u"A"_s, {{u"ILE_ZAN"_s, qint64(0)}, {u"ZMIENNOSC_EMISJI"_s, u"Z"_s}});
        p.Wstaw(u"EMISJA"_s, {{u"ID_EMITORA"_s, qint64(a)},
                              {u"NR_KOL_ZAN"_s, qint64(-4294967295)},
                              {u"ID_ZRODLA"_s, qint64(0)},
                              {u"WYBOR"_s, qint64(1)},
                              {u"EROK"_s, 5.0}});
        p.Emitor(u"B"_s, {{u"ILE_ZAN"_s, qint64(1)}, {u"ZMIENNOSC_EMISJI"_s, u"Z"_s}});
        p.Zatwierdz();
    }
    Baza baza;
    baza.Polacz(plik, Parametry_polaczenia());
    TZaklad zaklad;
    zaklad.ile_okresow = 1;
    zaklad.okresy[1].ulamek = 1;
    const Tlista_sub substancje;
    DaneEmitorowProjektu d(baza);
    PostepOdczytu postep;
    ASSERT_TRUE(d.Czytaj(1, postep));
    auto po_a = std::make_unique<TEmitor>(), sam = std::make_unique<TEmitor>();
    TListaRoznic roznice;
    d.Wypelnij(d.Id(u"A"_s), *po_a, zaklad);
    d.Wypelnij(d.Id(u"B"_s), *po_a, zaklad);
    d.Wypelnij(d.Id(u"B"_s), *sam, zaklad);
    EXPECT_TRUE(Porownaj_dane_emitorow(*po_a, *sam, roznice, zaklad, substancje)) << Opisy(roznice).toStdString();
    Zapytanie q(baza);
    Czytaj_emitor(u"A"_s, q, *po_a, zaklad);
    Czytaj_emitor(u"B"_s, q, *po_a, zaklad);
    EXPECT_TRUE(Porownaj_dane_emitorow(*po_a, *sam, roznice, zaklad, substancje)) << Opisy(roznice).toStdString();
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
    const PaczkiZawsze paczki; // the threads read the packs' statements too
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

    // Records filled ahead on a worker are those filled here, in the list's order, whatever the
    // timing; an ID out of the list's order is filled on the spot; a filler dropped in the middle of
    // its list (a stopped run) ends.
    std::vector<int> lista;
    for (const QString& s : wzor1.Symbole())
        if (wzor1.Liczba(s) == 1) lista.push_back(wzor1.Id(s));
    ASSERT_GT(lista.size(), 100u);
    for (const std::size_t koniec : {lista.size(), std::size_t{0}, std::size_t{1}, std::size_t{7}, lista.size() / 2}) {
        SCOPED_TRACE(koniec);
        WypelnianieWTle w(wzor1, zaklad, lista);
        TListaRoznic roznice;
        const auto sprawdz = [&](int id) {
            const TEmitor& gotowy = w.Nastepny(id);
            po_zatrzymaniu.Wypelnij(id, *e1, zaklad); // the same rows, another reader: not the worker's
            ASSERT_EQ(gotowy.FId, id);
            EXPECT_TRUE(Porownaj_dane_emitorow(gotowy, *e1, roznice, zaklad, substancje))
                << Opisy(roznice).toStdString();
        };
        for (std::size_t j = 0; j < koniec; ++j) {
            if (j == 5) sprawdz(lista[j + 1]); // once out of order: the list then goes on
            sprawdz(lista[j]);
        }
    }
}

// One record stands for both emitters of a pair only when both were kept with the same values, IDs
// aside. Each case changes project 2 of a pair of equal projects: the pairs it touches are no longer
// the same, all others still are, and wherever they are, the two records filled compare without a
// difference; the whole run gives the rows of the per-emitter reader.
TEST_F(Rownowaznosc, JedenRekordDlaTychSamychDanych) {
    struct Przypadek {
        const char* nazwa;
        QStringList sql;        // on project 2, each committed on its own
        QStringList inne;       // the symbols no longer the same
        bool wszystkie = false; // none is
    };
    const auto id = [](const char* symbol) {
        return QStringLiteral("(SELECT ID FROM EMITORY WHERE SYMBOL = '%1')").arg(QLatin1String(symbol));
    };
    const std::vector<Przypadek> przypadki = {
        {"kopia", {}, {}},
        {"wartosc emitora", {u"UPDATE EMITORY SET WYSOKOSC = WYSOKOSC + 1 WHERE SYMBOL = 'E5'"_s}, {u"E5"_s}},
        // the first row kept is the pattern the others are kept against
        {"emitor wzorcowy", {u"UPDATE EMITORY SET WYSOKOSC = WYSOKOSC + 2 WHERE SYMBOL = 'E1'"_s}, {u"E1"_s}},
        {"emisja w okresie",
         {u"UPDATE EMISOKRES SET EMAX = EMAX + 1 WHERE NR_OKRESU = 2 AND NR_KOL_ZAN = 1 AND ID_EMITORA = "_s +
          id("E7")},
         {u"E7"_s}},
        {"emisja",
         {u"UPDATE EMISJA SET EROK = EROK + 1 WHERE NR_KOL_ZAN = 2 AND ID_EMITORA = "_s + id("E8")},
         {u"E8"_s}},
        {"frakcja",
         {u"UPDATE FRAKCJE SET UDZIAL = UDZIAL + 1 WHERE NR_FRAKCJI = 3 AND ID_EMITORA = "_s + id("E9")},
         {u"E9"_s}},
        {"wiersz frakcji mniej",
         {u"DELETE FROM FRAKCJE WHERE NR_FRAKCJI = 3 AND ID_EMITORA = "_s + id("E10")},
         {u"E10"_s}},
        // kept against the same pattern: the rows differ in their ID alone
        {"inne ID jednego emitora",
         {u"UPDATE EMISJA SET ID_EMITORA = 1000 WHERE ID_EMITORA = "_s + id("E4"),
          u"UPDATE EMISOKRES SET ID_EMITORA = 1000 WHERE ID_EMITORA = "_s + id("E4"),
          u"UPDATE FRAKCJE SET ID_EMITORA = 1000 WHERE ID_EMITORA = "_s + id("E4"),
          u"UPDATE EMITORY SET ID = 1000 WHERE SYMBOL = 'E4'"_s},
         {}},
        {"inne ID",
         {u"UPDATE EMITORY SET ID = ID + 1000"_s, u"UPDATE EMISJA SET ID_EMITORA = ID_EMITORA + 1000"_s,
          u"UPDATE EMISOKRES SET ID_EMITORA = ID_EMITORA + 1000"_s,
          u"UPDATE FRAKCJE SET ID_EMITORA = ID_EMITORA + 1000"_s},
         {}},
        // the same bytes in the same places, under each other's names
        {"inny uklad",
         {u"ALTER TABLE EMITORY ALTER COLUMN XE TO X_TMP"_s, u"ALTER TABLE EMITORY ALTER COLUMN YE TO XE"_s,
          u"ALTER TABLE EMITORY ALTER COLUMN X_TMP TO YE"_s},
         {},
         true},
    };
    ParametryGeneratora g = Mala_para(30, 3);
    g.zmiany = 0;
    TZaklad zaklad;
    zaklad.ile_okresow = g.okresy;
    for (int i = 1; i <= g.okresy; ++i) zaklad.okresy[i].ulamek = 1.0 / g.okresy;
    const Tlista_sub substancje;
    auto e1 = std::make_unique<TEmitor>();
    auto e2 = std::make_unique<TEmitor>();
    int nr = 0;
    for (const Przypadek& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.nazwa);
        const PlikiPary para = Generuj_pare(Folder() + QStringLiteral("/rowne%1").arg(++nr), g);
        for (const QString& sql : przypadek.sql) {
            Budowniczy b(para.projekt2, Budowniczy::Istniejacy{});
            b.Wykonaj(sql);
            b.Zatwierdz();
        }
        Baza baza1, baza2;
        baza1.Polacz(para.projekt1, Parametry_polaczenia());
        baza2.Polacz(para.projekt2, Parametry_polaczenia());
        DaneEmitorowProjektu d1(baza1), d2(baza2);
        PostepOdczytu postep1, postep2;
        ASSERT_TRUE(d1.Czytaj(g.okresy, postep1));
        ASSERT_TRUE(d2.Czytaj(g.okresy, postep2));
        const RowneDane rowne(d1, d2);
        ASSERT_EQ(d1.Symbole().size(), g.emitory);
        for (const QString& s : d1.Symbole()) {
            SCOPED_TRACE(s.toStdString());
            ASSERT_EQ(d2.Liczba(s), 1);
            const bool te_same = rowne(d1.Id(s), d2.Id(s));
            EXPECT_EQ(te_same, !przypadek.wszystkie && !przypadek.inne.contains(s));
            if (!te_same) continue;
            d1.Wypelnij(d1.Id(s), *e1, zaklad);
            d2.Wypelnij(d2.Id(s), *e2, zaklad);
            TListaRoznic roznice;
            EXPECT_TRUE(Porownaj_dane_emitorow(*e1, *e2, roznice, zaklad, substancje)) << Opisy(roznice).toStdString();
        }
        Porownaj_czytniki(para, przypadek.wszystkie || !przypadek.inne.isEmpty());
    }
}

// A worker's error reaches the waiting thread; a failing reading of one project does not keep the
// other from ending.
TEST_F(Rownowaznosc, BladOdczytuWWatku) {
    {
        Projekt pr(Plik(u"1.zelvok"_s));
        pr.Emitor(u"A"_s);
        pr.Zatwierdz();
    }
    {
        OpcjeProjektu bez_kluczy;
        bez_kluczy.indeksy = false;
        Projekt pr(Plik(u"2.zelvok"_s), bez_kluczy);
        pr.Emitor(u"A"_s);
        pr.Wykonaj(QStringLiteral("DROP TABLE EMISOKRES"));
        pr.Zatwierdz();
    }
    Baza baza1, baza2;
    baza1.Polacz(Plik(u"1.zelvok"_s), Parametry_polaczenia());
    baza2.Polacz(Plik(u"2.zelvok"_s), Parametry_polaczenia());
    DaneEmitorowProjektu d1(baza1), d2(baza2);
    EXPECT_THROW(Czytaj_oba_projekty(d1, d2, 1, [](int) { return true; }), BladBazy);
    EXPECT_EQ(d1.Liczba(QStringLiteral("A")), 1);
}

} // namespace
