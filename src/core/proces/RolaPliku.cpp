/*
 * Converts file roles to and from their protocol keys, packs a bit set of roles into a
 * comma-separated key list and back, and builds the message texts that name the file of a role or
 * the files of a set. Sets are walked in kKolejnoscRol's order, so keys and descriptions come out
 * as project 1, project 2, then the library.
 */
#include "proces/RolaPliku.h"

#include <QStringList>

namespace zelvok {

QString Klucz_roli(RolaPliku r) {
    switch (r) {
    case RolaPliku::Biblioteka:
        return QStringLiteral("biblioteka");
    case RolaPliku::Projekt1:
        return QStringLiteral("projekt1");
    case RolaPliku::Projekt2:
        return QStringLiteral("projekt2");
    case RolaPliku::Brak:
        break;
    }
    return QString();
}

std::optional<RolaPliku> Rola_z_klucza(const QString& klucz) {
    for (RolaPliku r : {RolaPliku::Brak, RolaPliku::Biblioteka, RolaPliku::Projekt1, RolaPliku::Projekt2})
        if (Klucz_roli(r) == klucz) return r;
    return std::nullopt;
}

QString Klucze_plikow(unsigned pliki) {
    QStringList klucze;
    for (RolaPliku r : kKolejnoscRol)
        if (W_wywolaniu(pliki, r)) klucze << Klucz_roli(r);
    return klucze.join(QLatin1Char(','));
}

std::optional<unsigned> Pliki_z_kluczy(const QString& klucze) {
    unsigned pliki = 0;
    // An empty text is the empty set, not an error; without this, split() would yield one empty
    // piece, which the loop would reject.
    if (klucze.isEmpty()) return pliki;
    for (const QString& k : klucze.split(QLatin1Char(','))) {
        const std::optional<RolaPliku> r = Rola_z_klucza(k);
        // A piece that names no known role, or names Brak, rejects the whole list rather than
        // being skipped.
        if (!r || *r == RolaPliku::Brak) return std::nullopt;
        // Sets the role's bit, the same one W_wywolaniu tests: "projekt1,biblioteka" gives
        // (1<<2)|(1<<1) = 6.
        pliki |= 1u << static_cast<int>(*r);
    }
    return pliki;
}

QString Opis_pliku(RolaPliku rola, const QString& sciezka) {
    switch (rola) {
    case RolaPliku::Projekt1:
        return QStringLiteral("pliku projektu nr 1: ") + sciezka;
    case RolaPliku::Projekt2:
        return QStringLiteral("pliku projektu nr 2: ") + sciezka;
    case RolaPliku::Biblioteka:
        return QStringLiteral("biblioteki substancji i róż wiatrów: ") + sciezka;
    case RolaPliku::Brak:
        break;
    }
    return sciezka;
}

QString Opis_plikow(unsigned pliki, const QString& projekt1, const QString& projekt2, const QString& biblioteka) {
    QStringList opisy;
    for (RolaPliku r : kKolejnoscRol)
        if (W_wywolaniu(pliki, r))
            opisy << Opis_pliku(r, r == RolaPliku::Projekt1   ? projekt1
                                   : r == RolaPliku::Projekt2 ? projekt2
                                                              : biblioteka);
    return opisy.join(QStringLiteral(" lub "));
}

} // namespace zelvok
