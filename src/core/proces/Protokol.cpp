/*
 * Encodes and decodes protocol lines against a fixed table giving each kind its sender and field
 * count. Zakoduj escapes each field, joins the fields with tabs and ends with a line feed.
 * Odczytaj first finds the kind and checks its sender and tab count, and only then unescapes the
 * fields. It rejects bad escapes, raw line breaks and bytes that do not round-trip as UTF-8.
 * Sekcja_z_klucza maps a section key on the wire back through Opisy_sekcji.
 */
#include "proces/Protokol.h"

#include "raport/ModelRaportu.h"

#include <algorithm>
#include <array>

namespace zelvok::proces {

namespace {

// Every message of version 2 (docs/protokol.md).
constexpr Rodzaj kRodzaje[]{
    // The count is the number of fields after the name, so a "wiersz" line has exactly three tabs.
    Rodzaj{kPowitanie, Nadawca::Proces, 1},
    Rodzaj{"status", Nadawca::Proces, 1},
    Rodzaj{"podsumowanie", Nadawca::Proces, 1},
    Rodzaj{"sekcja", Nadawca::Proces, 1},
    Rodzaj{"wiersz", Nadawca::Proces, 3},
    Rodzaj{"wiersz_emitora", Nadawca::Proces, 4},
    Rodzaj{"postep", Nadawca::Proces, 1},
    Rodzaj{"komunikat", Nadawca::Proces, 3},
    Rodzaj{"wybierz_biblioteke", Nadawca::Proces, 1},
    Rodzaj{"historia", Nadawca::Proces, 2},
    Rodzaj{"zyje", Nadawca::Proces, 2},
    Rodzaj{"awaria", Nadawca::Proces, 1},
    Rodzaj{"naglowek", Nadawca::Proces, 11},
    Rodzaj{"koniec", Nadawca::Proces, 8},
    Rodzaj{"mapa_emitor", Nadawca::Proces, 4},
    Rodzaj{"mapa_siatka", Nadawca::Proces, 11},
    Rodzaj{"mapa_punkty", Nadawca::Proces, 3},
    Rodzaj{"stop", Nadawca::Okno, 0},
    Rodzaj{"przycisk", Nadawca::Okno, 1},
    Rodzaj{"plik", Nadawca::Okno, 1},
    Rodzaj{"brak_pliku", Nadawca::Okno, 0},
};

QByteArray Pole(const QString& s) {
    QByteArray wynik;
    const QByteArray utf8 = s.toUtf8();
    wynik.reserve(utf8.size());
    // Escaping byte by byte over UTF-8 works because the four escaped characters are ASCII, and
    // ASCII bytes never occur inside a multibyte sequence.
    for (const char z : utf8) {
        switch (z) {
        case '\\':
            wynik += "\\\\";
            break;
        case '\t':
            wynik += "\\t";
            break;
        case '\n':
            wynik += "\\n";
            break;
        case '\r':
            wynik += "\\r";
            break;
        default:
            wynik += z;
        }
    }
    return wynik;
}

std::optional<QString> Odkoduj_pole(QByteArrayView b) {
    QByteArray wynik;
    wynik.reserve(b.size());
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char z = b[i];
        // A raw line break inside a field is refused, which also catches a carriage return left by
        // CRLF line ends.
        if (z == '\r' || z == '\n') return std::nullopt;
        if (z != '\\') {
            wynik += z;
            continue;
        }
        // A backslash that is the field's last byte has no escape to complete.
        if (++i == b.size()) return std::nullopt;
        switch (b[i]) {
        case '\\':
            wynik += '\\';
            break;
        case 't':
            wynik += '\t';
            break;
        case 'n':
            wynik += '\n';
            break;
        case 'r':
            wynik += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    QString tekst = QString::fromUtf8(wynik);
    // fromUtf8 replaces invalid sequences, so re-encoding differs from the bytes read exactly when
    // they were not valid UTF-8.
    if (tekst.toUtf8() != wynik) return std::nullopt; // not UTF-8
    return tekst;
}

} // namespace

std::span<const Rodzaj> Rodzaje_wiadomosci() { return kRodzaje; }

QByteArray Zakoduj(const QString& rodzaj, const QStringList& pola) {
    QByteArray linia = Pole(rodzaj);
    for (const QString& p : pola) {
        linia += '\t';
        linia += Pole(p);
    }
    linia += '\n';
    return linia;
}

std::optional<Wiadomosc> Odczytaj(const QByteArray& linia, Nadawca nadawca, QString* blad) {
    const auto zle = [blad](const QString& powod) {
        if (blad) *blad = powod;
        return std::nullopt;
    };
    // The kind and the number of fields are checked before any field is decoded: a long line of
    // the wrong shape costs no more than counting its tabs.
    const qsizetype tab = linia.indexOf('\t');
    // With no tab, the whole line is the kind, and a kind with zero fields is expected.
    const std::optional<QString> rodzaj = Odkoduj_pole(QByteArrayView(linia).first(tab < 0 ? linia.size() : tab));
    if (!rodzaj) return zle(QStringLiteral("niepoprawnie zapisane pole nr 1"));
    const auto r = std::find_if(std::begin(kRodzaje), std::end(kRodzaje),
                                [&rodzaj](const Rodzaj& k) { return *rodzaj == QLatin1String(k.nazwa); });
    // left(40) keeps the quoted unknown name short in the error.
    if (r == std::end(kRodzaje)) return zle(QStringLiteral("nieznana wiadomość \"%1\"").arg(rodzaj->left(40)));
    if (r->nadawca != nadawca)
        return zle(QStringLiteral("wiadomość \"%1\" wysłana przez niewłaściwą stronę").arg(*rodzaj));
    // Escaped tabs are written as "\t", so the raw tab count equals the field count exactly.
    const qsizetype pol = linia.count('\t');
    if (pol != r->pol) // a count without a noun after it: right for every number
        return zle(QStringLiteral("wiadomość \"%1\": liczba pól %2 zamiast %3").arg(*rodzaj).arg(pol).arg(r->pol));
    Wiadomosc w;
    w.rodzaj = *rodzaj;
    qsizetype poczatek = tab + 1;
    for (int i = 0; i < r->pol; ++i) {
        // The last field runs to the end of the line; the others end at the next tab.
        const qsizetype koniec = i + 1 < r->pol ? linia.indexOf('\t', poczatek) : linia.size();
        const std::optional<QString> p = Odkoduj_pole(QByteArrayView(linia).sliced(poczatek, koniec - poczatek));
        if (!p) return zle(QStringLiteral("niepoprawnie zapisane pole nr %1").arg(i + 2));
        w.pola.append(*p);
        poczatek = koniec + 1;
    }
    return w;
}

std::optional<Sekcja> Sekcja_z_klucza(const QString& klucz) {
    for (const OpisSekcji& s : Opisy_sekcji())
        if (s.klucz == klucz) return s.sekcja;
    return std::nullopt;
}

} // namespace zelvok::proces
