/*
 * Reads the plant header and the numbered calculation periods from each project's database and
 * compares the two projects' periods. Testuj_okresy first reads both headers into the shared
 * context and stops the run when the numbers of periods differ. It then reads both period tables
 * up to that number and adds a row for each period whose length or wind-rose season differs. Every
 * reader closes the query before setting new text and again after reading, so the next reader can
 * reuse the same Zapytanie. Project 1's periods become the periods of the shared plant record.
 */
#include "sekcje/okresy.h"

#include "baza/Baza.h"
#include "narzedzia/Bibl.h"
#include "odczyt/czy_jest_pole.h"

namespace zelvok {

NaglowekProjektu Odczytaj_naglowek(Zapytanie& q, std::optional<Wiadomosc>* blad) {
    q.Zamknij();
    // The OPCJE column is selected only when Czy_jest_pole finds it, so a database without it
    // still gets a valid select; any message from that check goes to *blad.
    const bool sa_opcje = Czy_jest_pole(q, QStringLiteral("ZAKLAD"), QStringLiteral("OPCJE"), blad);
    q.Ustaw_tekst(sa_opcje ? QStringLiteral("select ile_okresow,nr_rozy,roza_nazwa,opcje from zaklad")
                           : QStringLiteral("select ile_okresow,nr_rozy,roza_nazwa from zaklad"));
    q.Otworz();
    NaglowekProjektu n;
    n.ile_okresow = q.Pole_nr(0).Jako_calkowita();
    // Znajdz_pole gives null when opcje was not selected, and opcje then keeps its default.
    if (const Pole* p = q.Znajdz_pole(QStringLiteral("opcje"))) n.opcje = p->Jako_tekst();
    n.nr_rozy = q.Pole_o_nazwie(QStringLiteral("nr_rozy")).Jako_calkowita();
    n.roza_nazwa = q.Pole_o_nazwie(QStringLiteral("roza_nazwa")).Jako_tekst();
    q.Zamknij();
    return n;
}

bool Odczytaj_okresy(Zapytanie& q, TOkresy& tabela, int ile_okresow) {
    // Every slot is reset first, so a period that has no row keeps the default value.
    tabela.Wypelnij(Tokres1{});
    q.Zamknij();
    q.Ustaw_linie(
        {QStringLiteral("SELECT * FROM OKRESY"), QStringLiteral("WHERE NR_OKRESU<= ") + QString::number(ile_okresow)});
    q.Otworz();
    // An empty result (no fields, or a null first field) returns false and leaves the table all
    // defaults.
    if (q.Liczba_pol() == 0 || q.Pole_nr(0).Jest_null()) {
        q.Zamknij();
        return false;
    }
    for (; !q.Eof(); q.Nastepny()) {
        const int n = q.Pole_o_nazwie(QStringLiteral("NR_OKRESU")).Jako_calkowita();
        // Only the low byte of SEZON is kept.
        const auto sezon = static_cast<std::uint8_t>(q.Pole_o_nazwie(QStringLiteral("SEZON")).Jako_int64() & 0xFF);
        const double ulamek = q.Pole_o_nazwie(QStringLiteral("ULAMEK")).Jako_double();
        const QString nazwa = q.Pole_o_nazwie(QStringLiteral("NAZWA")).Jako_tekst().left(100);
        if (!TOkresy::W_zakresie(n)) continue; // outside the period table
        tabela[n] = {sezon, ulamek, nazwa};
    }
    q.Zamknij();
    return true;
}

bool Testuj_okresy(KontekstSekcji& k) {
    IRaport& raport = k.raport;
    std::optional<Wiadomosc> blad;
    // Shows the message left by the last header read, if there is one, and clears it so it is not
    // shown twice.
    const auto pokaz = [&] {
        if (blad) raport.Komunikat(blad->tytul, blad->tekst, blad->flagi);
        blad.reset();
    };
    k.naglowek1 = Odczytaj_naglowek(k.IBQuery1, &blad);
    pokaz();
    if (raport.Przerwac()) return false;
    k.naglowek2 = Odczytaj_naglowek(k.IBQuery2, &blad);
    pokaz();
    // When the period counts differ, the per-period comparison would pair unrelated periods, so a
    // row and a summary are written and the run stops.
    if (k.naglowek1.ile_okresow != k.naglowek2.ile_okresow) {
        k.wiersze.Dodaj_wiersz(QStringLiteral("Niezgodna liczba okresów "), QString::number(k.naglowek1.ile_okresow),
                               QString::number(k.naglowek2.ile_okresow));
        raport.Podsumowanie(QStringLiteral("Testowanie przerwane."));
        return false;
    }
    if (raport.Przerwac()) return false;
    const int n = k.naglowek1.ile_okresow;
    k.zaklad.ile_okresow = n;
    TOkresy okresy1, okresy2;
    Odczytaj_okresy(k.IBQuery1, okresy1, n);
    Odczytaj_okresy(k.IBQuery2, okresy2, n);
    k.zaklad.okresy = okresy1;
    // Periods are numbered from 1, and the bound stops at kMaksOkresow so a header count larger
    // than the table cannot index past it.
    for (int i = 1; i <= std::min(n, kMaksOkresow); ++i) {
        const Tokres1& o1 = okresy1[i];
        const Tokres1& o2 = okresy2[i];
        // Fractions within 1e-6 of each other count as equal; the row shows each period's hours
        // from Godziny_okresu, formatted by LiczbaStrStala(4, 1, ...).
        if (!Rowne_eps(1e-6, o1.ulamek, o2.ulamek))
            k.wiersze.Dodaj_wiersz(QStringLiteral("Czas trwania okresu nr ") + QString::number(i),
                                   LiczbaStrStala(4, 1, Godziny_okresu(o1)), LiczbaStrStala(4, 1, Godziny_okresu(o2)));
        if (o1.sezon != o2.sezon)
            k.wiersze.Dodaj_wiersz(QStringLiteral("Sezon róży wiatrów w okresie nr ") + QString::number(i),
                                   NazwySezonow(o1.sezon), NazwySezonow(o2.sezon));
    }
    return true;
}

} // namespace zelvok
