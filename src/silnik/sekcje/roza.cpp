/*
 * Compares the two projects' wind-rose identifiers taken from the headers in the context and adds
 * one row with number and name when they differ.
 */
#include "sekcje/roza.h"

namespace zelvok {

void Testuj_id_rozy(KontekstSekcji& k) {
    k.raport.Status(QStringLiteral("Testowanie id róży wiatrów..."), RodzajStatusu::Etap);
    if (k.naglowek1.nr_rozy != k.naglowek2.nr_rozy)
        k.wiersze.Dodaj_wiersz(QStringLiteral("Identyfikatory róż wiatrów: "),
                               QString::number(k.naglowek1.nr_rozy) + QLatin1Char(' ') + k.naglowek1.roza_nazwa,
                               QString::number(k.naglowek2.nr_rozy) + QLatin1Char(' ') + k.naglowek2.roza_nazwa);
}

} // namespace zelvok
