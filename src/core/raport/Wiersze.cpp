#include "raport/Wiersze.h"

#include "narzedzia/Bibl.h"

#include <cmath>

namespace zelvok {

QString NieTak(bool b) { return b ? QStringLiteral("tak") : QStringLiteral("nie"); }

bool Liczby_rowne(double a, double b) {
    // Most numbers compared are equal: no division for them. The same answer as below: equal
    // finite numbers differ by 0 (their sum may overflow, which still gives 0); equal infinities
    // give NaN below and count as different.
    if (a == b && std::isfinite(a)) return true;
    const double s = a + b;
    if (s == 0) return a == b;
    const double r = std::fabs(a - b) / std::fabs(s) * 2 * 100;
    return r < 0.0001;
}

void Porownywarka::Porownaj_liczby(const QString& d, double a, double b) const {
    if (!Liczby_rowne(a, b)) dodaj_(d, Tekst_liczby(a), Tekst_liczby(b));
}

bool Porownywarka::Porownaj_calkowite(const QString& d, long long a, long long b, const QString& t1,
                                      const QString& t2) const {
    if (a == b) return true;
    if (!t1.isEmpty())
        dodaj_(d, t1, t2);
    else
        dodaj_(d, QString::number(a), QString::number(b));
    return false;
}

bool Porownywarka::Porownaj_opcje(const QString& d, bool a, bool b) const {
    if (a == b) return true;
    dodaj_(d, NieTak(a), NieTak(b));
    return false;
}

} // namespace zelvok

namespace zelvok {
QString Tekst_schowka(const TListaRoznic& lista) {
    QString t;
    for (const WierszRoznicy& w : lista)
        t += w.opis + QLatin1Char('\t') + w.projekt1 + QLatin1Char('\t') + w.projekt2 + QStringLiteral("\r\n");
    return t;
}
} // namespace zelvok
