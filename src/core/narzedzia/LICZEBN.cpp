#include "narzedzia/LICZEBN.h"

namespace zelvok {

QString Liczebnik(int n, const QString& rdzen, const QString& koncowka_1, const QString& koncowka_mnoga,
                  const QString& koncowka_2_4) {
    if (n == 1) return rdzen + koncowka_1;
    const int r100 = n % 100;
    if (r100 >= 5 && r100 <= 21) return rdzen + koncowka_mnoga;
    const int r10 = n % 10;
    if (r10 >= 2 && r10 <= 4) return rdzen + koncowka_2_4;
    return rdzen + koncowka_mnoga;
}

QString Slowo_emitor(int n) {
    return Liczebnik(n, QStringLiteral("emitor"), QString(), QStringLiteral("ów"), QStringLiteral("y"));
}
QString Slowo_substancja(int n) {
    return Liczebnik(n, QStringLiteral("substancj"), QStringLiteral("a"), QStringLiteral("i"), QStringLiteral("e"));
}
QString Slowo_punkt(int n) {
    return Liczebnik(n, QStringLiteral("punkt"), QString(), QStringLiteral("ów"), QStringLiteral("y"));
}

} // namespace zelvok
