/*
 * Turns each protocol message type into its line, and parses lines from the process or the window
 * back into typed messages. Each Zakoduj overload names the kind and lists its fields in a fixed
 * order for the generic Zakoduj. The readers pass the line to the generic Odczytaj for the sender,
 * then convert and validate each field by position. Fields are indexed without bounds checks, so
 * each kind's field count here must match what Odczytaj accepts for it. A field that fails
 * conversion yields nothing, with a Polish reason in *blad through Zle.
 */
#include "proces/Wiadomosci.h"

#include <QDateTime>

namespace zelvok::proces {

namespace {

// An invalid time is written as an empty field, which Plik_z_pol and the header reader take as no
// time rather than as an error.
QString Czas(const QDateTime& t) { return t.isValid() ? t.toString(Qt::ISODateWithMs) : QString(); }
QDateTime Czas_z_pola(const QString& p) { return QDateTime::fromString(p, Qt::ISODateWithMs); }

// Three fields per file, in the order path, size, time; Plik_z_pol reads them back from the same
// offsets.
QStringList Pola_pliku(const OpisPliku& o) { return {o.sciezka, QString::number(o.rozmiar), Czas(o.zmieniony)}; }

// Reads the three fields that start at index i: the size must be an integer, and the time may be
// empty but must otherwise parse.
std::optional<OpisPliku> Plik_z_pol(const QStringList& p, int i) {
    OpisPliku o;
    bool liczba = false;
    o.sciezka = p[i];
    o.rozmiar = p[i + 1].toLongLong(&liczba);
    o.zmieniony = Czas_z_pola(p[i + 2]);
    if (!liczba || (!p[i + 2].isEmpty() && !o.zmieniony.isValid())) return std::nullopt;
    return o;
}

std::optional<int> Liczba(const QString& p) {
    bool jest = false;
    const int n = p.toInt(&jest);
    return jest ? std::optional<int>(n) : std::nullopt;
}

// Stores the reason only when the caller gave a place for it, so blad may be null.
template <class T> std::optional<T> Zle(QString* blad, const QString& powod) {
    if (blad) *blad = powod;
    return std::nullopt;
}

} // namespace

QByteArray Zakoduj(const wiad::Powitanie& m) {
    return Zakoduj(QString::fromLatin1(kPowitanie), {QString::number(m.wersja)});
}
QByteArray Zakoduj(const wiad::Status& m) { return Zakoduj(QStringLiteral("status"), {m.tekst}); }
QByteArray Zakoduj(const wiad::Podsumowanie& m) { return Zakoduj(QStringLiteral("podsumowanie"), {m.tekst}); }
QByteArray Zakoduj(const wiad::Sekcja_& m) { return Zakoduj(QStringLiteral("sekcja"), {Klucz_sekcji(m.sekcja)}); }
QByteArray Zakoduj(const wiad::Wiersz& m) { return Zakoduj(QStringLiteral("wiersz"), {m.opis, m.w1, m.w2}); }
QByteArray Zakoduj(const wiad::WierszEmitora& m) {
    return Zakoduj(QStringLiteral("wiersz_emitora"), {m.symbol, m.opis, m.w1, m.w2});
}
QByteArray Zakoduj(const wiad::Postep& m) { return Zakoduj(QStringLiteral("postep"), {QString::number(m.procent)}); }
QByteArray Zakoduj(const wiad::Komunikat& m) {
    return Zakoduj(QStringLiteral("komunikat"), {QString::number(m.flagi), m.tytul, m.tekst});
}
QByteArray Zakoduj(const wiad::WybierzBiblioteke& m) {
    return Zakoduj(QStringLiteral("wybierz_biblioteke"), {m.sciezka});
}
QByteArray Zakoduj(const wiad::Historia& m) { return Zakoduj(QStringLiteral("historia"), {m.sciezka1, m.sciezka2}); }
QByteArray Zakoduj(const wiad::Zyje& m) {
    return Zakoduj(QStringLiteral("zyje"), {QString::number(m.wywolania), Klucze_plikow(m.pliki)});
}
QByteArray Zakoduj(const wiad::Awaria& m) { return Zakoduj(QStringLiteral("awaria"), {Klucz_roli(m.rola)}); }
// Fields 0–2, 3–5 and 6–8 hold project 1, project 2 and the library, 9 the date and 10 the
// version: the offsets the naglowek reader uses.
QByteArray Zakoduj(const wiad::Naglowek& m) {
    const NaglowekRaportu& n = m.naglowek;
    return Zakoduj(QStringLiteral("naglowek"), Pola_pliku(n.projekt1) + Pola_pliku(n.projekt2) +
                                                   Pola_pliku(n.biblioteka) + QStringList{Czas(n.data), n.wersja});
}
QByteArray Zakoduj(const wiad::Koniec& m) {
    // Eight fields; no end section is written as an empty second field.
    return Zakoduj(QStringLiteral("koniec"),
                   {Klucz_stanu(m.stan), m.sekcja_konca ? Klucz_sekcji(*m.sekcja_konca) : QString(), m.podsumowanie,
                    m.przyczyna, m.plik_biblioteki, QString::number(m.substancje), m.ostrzezenie, m.plik});
}
QByteArray Zakoduj(const wiad::Mapa& m) { return Zakoduj(m.rodzaj, m.pola); }
QByteArray Zakoduj(const wiad::Stop&) { return Zakoduj(QStringLiteral("stop")); }
QByteArray Zakoduj(const wiad::Przycisk& m) {
    return Zakoduj(QStringLiteral("przycisk"), {QString::number(m.wartosc)});
}
QByteArray Zakoduj(const wiad::Plik& m) { return Zakoduj(QStringLiteral("plik"), {m.sciezka}); }
QByteArray Zakoduj(const wiad::BrakPliku&) { return Zakoduj(QStringLiteral("brak_pliku")); }

std::optional<WiadomoscProcesu> Odczytaj_od_procesu(const QByteArray& linia, QString* blad) {
    using W = WiadomoscProcesu;
    const std::optional<Wiadomosc> w = Odczytaj(linia, Nadawca::Proces, blad);
    if (!w) return std::nullopt;
    const QString& r = w->rodzaj;
    const QStringList& p = w->pola;
    if (r == QLatin1String(kPowitanie)) {
        // Only that the version is a number is checked here; a numeric version other than
        // kWersjaProtokolu still comes back as Powitanie.
        const std::optional<int> wersja = Liczba(p[0]);
        if (!wersja)
            return Zle<W>(
                blad,
                QStringLiteral("nieobsługiwana wersja %1 (obsługiwana: %2)").arg(p[0].left(20)).arg(kWersjaProtokolu));
        return wiad::Powitanie{*wersja};
    }
    if (r == QLatin1String("status")) return wiad::Status{p[0]};
    if (r == QLatin1String("podsumowanie")) return wiad::Podsumowanie{p[0]};
    if (r == QLatin1String("sekcja")) {
        const std::optional<Sekcja> s = Sekcja_z_klucza(p[0]);
        if (!s) return Zle<W>(blad, QStringLiteral("nieznana sekcja"));
        return wiad::Sekcja_{*s};
    }
    if (r == QLatin1String("wiersz")) return wiad::Wiersz{p[0], p[1], p[2]};
    if (r == QLatin1String("wiersz_emitora")) return wiad::WierszEmitora{p[0], p[1], p[2], p[3]};
    if (r == QLatin1String("postep")) {
        const std::optional<int> n = Liczba(p[0]);
        // Progress outside 0 to 100 is rejected, matching Postep's range.
        if (!n || *n < 0 || *n > 100) return Zle<W>(blad, QStringLiteral("niepoprawny postęp"));
        return wiad::Postep{*n};
    }
    if (r == QLatin1String("komunikat")) {
        const std::optional<int> flagi = Liczba(p[0]);
        if (!flagi) return Zle<W>(blad, QStringLiteral("niepoprawne flagi komunikatu"));
        return wiad::Komunikat{*flagi, p[1], p[2]};
    }
    if (r == QLatin1String("wybierz_biblioteke")) return wiad::WybierzBiblioteke{p[0]};
    if (r == QLatin1String("historia")) return wiad::Historia{p[0], p[1]};
    if (r == QLatin1String("zyje")) {
        bool liczba = false;
        // Both fields are converted before the check, so one error text covers a bad call count
        // and a bad key list; an empty key list is the empty set.
        const qint64 n = p[0].toLongLong(&liczba);
        const std::optional<unsigned> pliki = Pliki_z_kluczy(p[1]);
        if (!liczba || !pliki) return Zle<W>(blad, QStringLiteral("niepoprawny sygnał życia"));
        return wiad::Zyje{n, *pliki};
    }
    if (r == QLatin1String("awaria")) {
        // A role this client does not know still ends the action as a crash, naming no file.
        return wiad::Awaria{Rola_z_klucza(p[0]).value_or(RolaPliku::Brak)};
    }
    if (r == QLatin1String("naglowek")) {
        wiad::Naglowek m;
        // Offsets 0, 3 and 6 mirror the three fields per file that Pola_pliku writes; field 9 is
        // the date and 10 the version.
        const std::optional<OpisPliku> p1 = Plik_z_pol(p, 0), p2 = Plik_z_pol(p, 3), b = Plik_z_pol(p, 6);
        m.naglowek.data = Czas_z_pola(p[9]);
        // As with file times, an empty date is accepted and stays invalid in the result.
        if (!p1 || !p2 || !b || (!p[9].isEmpty() && !m.naglowek.data.isValid()))
            return Zle<W>(blad, QStringLiteral("niepoprawny nagłówek"));
        m.naglowek.projekt1 = *p1;
        m.naglowek.projekt2 = *p2;
        m.naglowek.biblioteka = *b;
        m.naglowek.wersja = p[10];
        return m;
    }
    if (r == QLatin1String("koniec")) {
        wiad::Koniec m;
        const std::optional<StanKonca> stan = Stan_z_klucza(p[0]);
        // An empty second field means no end section; a non-empty one that names no known section
        // fails the check below.
        m.sekcja_konca = p[1].isEmpty() ? std::optional<Sekcja>() : Sekcja_z_klucza(p[1]);
        const std::optional<int> substancje = Liczba(p[5]);
        if (!stan || (!p[1].isEmpty() && !m.sekcja_konca) || !substancje)
            return Zle<W>(blad, QStringLiteral("niepoprawny koniec"));
        m.stan = *stan;
        m.podsumowanie = p[2];
        m.przyczyna = p[3];
        m.plik_biblioteki = p[4];
        m.substancje = *substancje;
        m.ostrzezenie = p[6];
        m.plik = p[7];
        return m;
    }
    return wiad::Mapa{r, p}; // the table of kinds lets nothing else through
}

std::optional<WiadomoscOkna> Odczytaj_od_okna(const QByteArray& linia, QString* blad) {
    const std::optional<Wiadomosc> w = Odczytaj(linia, Nadawca::Okno, blad);
    if (!w) return std::nullopt;
    const QString& r = w->rodzaj;
    if (r == QLatin1String("stop")) return wiad::Stop{};
    if (r == QLatin1String("przycisk")) {
        // A value that is not a number answers no question: the process says what it expected.
        return wiad::Przycisk{Liczba(w->pola[0]).value_or(-1)};
    }
    if (r == QLatin1String("plik")) return wiad::Plik{w->pola[0]};
    // Every other kind that Odczytaj accepts from the window ends here as BrakPliku.
    return wiad::BrakPliku{};
}

} // namespace zelvok::proces
