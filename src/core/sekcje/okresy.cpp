// Plant header, calculation periods and the period test.
#include "narzedzia/Bibl.h"
#include "narzedzia/Zapis_pliku.h"
#include "przebieg/Komunikat.h"
#include "przebieg/porownanie.h"

namespace zelvok {

namespace {
// Doubles each single quote and wraps the text in quotes, so O'x becomes 'O''x'; it is used only
// for the diagnostic file.
QString Literal_sql(const QString& s) {
    QString w = s;
    w.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + w + QLatin1Char('\'');
}
} // namespace

// Looks the column up in the Firebird system catalogue, with the table and column bound as
// parameters 1 and 2. The query is closed before and after the lookup, so any earlier result is
// discarded.
bool Czy_jest_pole(Zapytanie& q, const QString& tabela, const QString& kolumna) {
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS"),
                   QStringLiteral("WHERE RDB$RELATION_NAME = ?"), QStringLiteral("AND RDB$FIELD_NAME = ?")});
    q.Ustaw_parametr(1, tabela);
    q.Ustaw_parametr(2, kolumna);
    bool wynik = false;
    try {
        q.Otworz();
        // The answer is true only when the first column of the result holds a non-null, non-empty
        // name.
        wynik = q.Liczba_pol() > 0 && !q.Pole_nr(0).Jest_null() && !q.Pole_nr(0).Jako_tekst().isEmpty();
    } catch (const BladBazy&) {
        // The probe never fails: the statement is left for diagnosis, with its values written in.
        // The working folder may be shared: a planted link or another user's file at the name is
        // reported and left alone; other failures to write the file stay silent, like the probe.
        QString blad;
        bool podrzucony = false;
        // A message is shown only when the write failed because something was planted at the file
        // name.
        if (!Zapisz_plik(
                QStringLiteral("czy_jest_pole.sql"),
                (QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS\r\nWHERE RDB$RELATION_NAME = ") +
                 Literal_sql(tabela) + QStringLiteral("\r\nAND RDB$FIELD_NAME = ") + Literal_sql(kolumna) +
                 QStringLiteral("\r\n"))
                    .toUtf8(),
                &blad, {}, &podrzucony) &&
            podrzucony)
            Komunikat(QStringLiteral("Błąd"), blad, MB_OK);
        wynik = false;
    }
    q.Zamknij();
    return wynik;
}

NaglowekProjektu Odczytaj_naglowek(Zapytanie& q) {
    q.Zamknij();
    // The OPCJE column is checked for first, so that the select never names a column the database
    // lacks.
    const bool sa_opcje = Czy_jest_pole(q, QStringLiteral("ZAKLAD"), QStringLiteral("OPCJE"));
    q.Ustaw_tekst(sa_opcje ? QStringLiteral("select ile_okresow,nr_rozy,roza_nazwa,opcje from zaklad")
                           : QStringLiteral("select ile_okresow,nr_rozy,roza_nazwa from zaklad"));
    q.Otworz();
    NaglowekProjektu n;
    n.ile_okresow = q.Pole_nr(0).Jako_calkowita();
    // When the column is absent, opcje keeps its default value.
    if (const Pole* p = q.Znajdz_pole(QStringLiteral("opcje"))) n.opcje = p->Jako_tekst();
    n.nr_rozy = q.Pole_o_nazwie(QStringLiteral("nr_rozy")).Jako_calkowita();
    n.roza_nazwa = q.Pole_o_nazwie(QStringLiteral("roza_nazwa")).Jako_tekst();
    q.Zamknij();
    return n;
}

bool Odczytaj_okresy(Zapytanie& q, TOkresy& tabela, int ile_okresow) {
    // The table is reset first, so periods the query does not return, or a false result, leave
    // default records.
    tabela.Wypelnij(Tokres1{});
    q.Zamknij();
    q.Ustaw_linie(
        {QStringLiteral("SELECT * FROM OKRESY"), QStringLiteral("WHERE NR_OKRESU<= ") + QString::number(ile_okresow)});
    q.Otworz();
    // An empty result, or a null first field, counts as no periods.
    if (q.Liczba_pol() == 0 || q.Pole_nr(0).Jest_null()) {
        q.Zamknij();
        return false;
    }
    for (; !q.Eof(); q.Nastepny()) {
        const int n = q.Pole_o_nazwie(QStringLiteral("NR_OKRESU")).Jako_calkowita();
        // Only the low byte of the stored season number is kept.
        const auto sezon = static_cast<std::uint8_t>(q.Pole_o_nazwie(QStringLiteral("SEZON")).Jako_int64() & 0xFF);
        const double ulamek = q.Pole_o_nazwie(QStringLiteral("ULAMEK")).Jako_double();
        const QString nazwa = q.Pole_o_nazwie(QStringLiteral("NAZWA")).Jako_tekst().left(100);
        // Rows whose number lies outside the table are skipped instead of being written out of
        // bounds.
        if (!TOkresy::W_zakresie(n)) continue; // outside the period table
        tabela[n] = {sezon, ulamek, nazwa};
    }
    q.Zamknij();
    return true;
}

// Reads both headers, checking Przerwac between the steps. A different period count adds one row,
// writes the summary and stops the test with false.
bool Porownanie::Testuj_okresy() {
    IRaport& raport = *raport_;
    naglowek1_ = Odczytaj_naglowek(IBQuery1);
    if (raport.Przerwac()) return false;
    naglowek2_ = Odczytaj_naglowek(IBQuery2);
    if (naglowek1_.ile_okresow != naglowek2_.ile_okresow) {
        wiersze_->Dodaj_wiersz(QStringLiteral("Niezgodna liczba okresów "), QString::number(naglowek1_.ile_okresow),
                               QString::number(naglowek2_.ile_okresow));
        raport.Podsumowanie(QStringLiteral("Testowanie przerwane."));
        return false;
    }
    if (raport.Przerwac()) return false;
    const int n = naglowek1_.ile_okresow;
    zaklad_.ile_okresow = n;
    TOkresy okresy1, okresy2;
    Odczytaj_okresy(IBQuery1, okresy1, n);
    Odczytaj_okresy(IBQuery2, okresy2, n);
    // The plant record takes its periods from the first project.
    zaklad_.okresy = okresy1;
    // The loop is capped at kMaksOkresow, so a larger stored count cannot index past the table.
    for (int i = 1; i <= std::min(n, kMaksOkresow); ++i) {
        const Tokres1& o1 = okresy1[i];
        const Tokres1& o2 = okresy2[i];
        // Fractions are compared within 1e-6 and reported as hours of a year; for example, 0.5
        // gives 0.5 × 8760 = 4380.0.
        if (!Rowne_eps(1e-6, o1.ulamek, o2.ulamek))
            wiersze_->Dodaj_wiersz(QStringLiteral("Czas trwania okresu nr ") + QString::number(i),
                                   LiczbaStrStala(4, 1, Godziny_okresu(o1)), LiczbaStrStala(4, 1, Godziny_okresu(o2)));
        if (o1.sezon != o2.sezon)
            wiersze_->Dodaj_wiersz(QStringLiteral("Sezon róży wiatrów w okresie nr ") + QString::number(i),
                                   NazwySezonow(o1.sezon), NazwySezonow(o2.sezon));
    }
    return true;
}

} // namespace zelvok
