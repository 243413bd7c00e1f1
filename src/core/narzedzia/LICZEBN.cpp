/*
 * Chooses Polish noun forms after a count from its last digits and builds phrases with them. Ile,
 * Liczebnik and the Slowo_ functions all go through Forma_liczebnika. Z_ilu has its own rule:
 * singular for 1, plural otherwise.
 */
#include "narzedzia/LICZEBN.h"

namespace zelvok {

QString Forma_liczebnika(int n, const QString& jeden, const QString& dwa_cztery, const QString& piec) {
    if (n == 1) return jeden;
    const int r100 = n % 100;
    // Last two digits from 5 to 21, which includes 12–14, take the "many" form. For example, 112
    // gives piec and 122 gives dwa_cztery.
    if (r100 >= 5 && r100 <= 21) return piec;
    const int r10 = n % 10;
    if (r10 >= 2 && r10 <= 4) return dwa_cztery;
    // Zero ends here. So do negative counts, since their remainders are negative and never fall in
    // 2–4.
    return piec;
}

QString Ile(int n, const QString& jeden, const QString& dwa_cztery, const QString& piec) {
    return QString::number(n) + QLatin1Char(' ') + Forma_liczebnika(n, jeden, dwa_cztery, piec);
}

QString Z_ilu(int n, const QString& dopelniacz_1, const QString& dopelniacz_mnogi) {
    return QStringLiteral("z ") + QString::number(n) + QLatin1Char(' ') + (n == 1 ? dopelniacz_1 : dopelniacz_mnogi);
}

QString Liczebnik(int n, const QString& rdzen, const QString& koncowka_1, const QString& koncowka_mnoga,
                  const QString& koncowka_2_4) {
    // Liczebnik takes the plural ending before the 2–4 ending, so the two are swapped into
    // Forma_liczebnika's order. For example, Slowo_punkt(3) gives "punkty" and Slowo_punkt(12)
    // gives "punktów".
    return rdzen + Forma_liczebnika(n, koncowka_1, koncowka_2_4, koncowka_mnoga);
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
