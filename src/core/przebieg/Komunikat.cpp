/*
 * Routes message boxes to the handler installed in a function-local static; without one, it prints
 * them to standard error with carriage returns turned into line feeds, answering questions No and
 * anything else OK.
 */
#include "przebieg/Komunikat.h"

#include <cstdio>

namespace zelvok {

namespace {
ObslugaKomunikatow& Obsluga() {
    static ObslugaKomunikatow obsluga;
    return obsluga;
}
} // namespace

int Komunikat(const QString& tytul, const QString& tekst, int flagi) {
    if (Obsluga()) return Obsluga()(tytul, tekst, flagi);
    QString t = tekst;
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "%s: %s\n", tytul.toUtf8().constData(), t.toUtf8().constData());
    return flagi == MB_YESNO_PYTANIE ? ID_NIE : ID_OK;
}

void Ustaw_obsluge_komunikatow(ObslugaKomunikatow obsluga) { Obsluga() = std::move(obsluga); }

} // namespace zelvok
