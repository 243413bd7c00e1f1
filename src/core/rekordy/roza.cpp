/*
 * Turns a stored wind rose into the lines of its text export. Linie_eksportu_rozy splits the
 * stored text into lines and checks that there are enough of them. It copies the four header lines
 * unchanged, then handles three seasons. For each season it copies two lines and rebuilds 36 data
 * lines, whose hexadecimal fields Dekoduj_wartosc turns into numbers. Every failure is thrown as
 * BladRozy carrying the message for the user.
 */
#include "rekordy/roza.h"

#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"

#include <QRegularExpression>

namespace zelvok {

namespace {
constexpr int kLiniiNaglowka = 4;
constexpr int kLiniiDanychSezonu = 36;
constexpr int kLiniiSezonu = 2 + kLiniiDanychSezonu;
// Each season has a name line, a line that gets the "T.ot " prefix and 36 data lines, so 4 + 3 ×
// 38 = 118 lines are needed; any lines after these are ignored.
constexpr int kPotrzebnychLinii = kLiniiNaglowka + 3 * kLiniiSezonu; // 118

QString Blad_linii(int nr, const QString& tresc) {
    return QStringLiteral("Wiersz nr ") + QString::number(nr) + QStringLiteral(" zapisanej róży wiatrów ") + tresc;
}
} // namespace

// Accepts 1 to 8 hex digits only. The unsigned parse is reinterpreted as int32, so "FFFFFFFF"
// gives −1. In percent mode the result is n / kStalaRozy, otherwise n − kStalaRozy; for example,
// "0" gives −27183.
double Dekoduj_wartosc(const QString& pole, bool procent) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!hex.match(pole).hasMatch())
        throw BladRozy(QStringLiteral("Informacja"),
                       QStringLiteral("Wartość \"") + pole +
                           QStringLiteral("\" zapisanej róży wiatrów nie jest liczbą szesnastkową."));
    const auto n = static_cast<std::int32_t>(pole.toUInt(nullptr, 16));
    return procent ? static_cast<double>(n) / kStalaRozy : static_cast<double>(n) - kStalaRozy;
}

QStringList Linie_eksportu_rozy(const QString& zapisana_roza) {
    QString tekst = zapisana_roza;
    // CRLF must be replaced before a lone CR, otherwise each CRLF would become two line breaks.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList we = tekst.split(QLatin1Char('\n'));
    // A final line break would otherwise leave an empty last element that counts as a line.
    if (!tekst.isEmpty() && tekst.endsWith(QLatin1Char('\n'))) we.removeLast();
    // Texts of 1 to 4 lines count as having no data; from 5 to 117 lines the message states how
    // many lines are present.
    if (tekst.isEmpty() || we.size() < 5)
        throw BladRozy(QStringLiteral("Informacja"), QStringLiteral("Brak danych o róży wiatrów"));
    if (we.size() < kPotrzebnychLinii)
        throw BladRozy(QStringLiteral("Informacja"), QStringLiteral("Zapisana róża wiatrów jest niepełna: ma ") +
                                                         Ile(static_cast<int>(we.size()), QStringLiteral("linię"),
                                                             QStringLiteral("linie"), QStringLiteral("linii")) +
                                                         QStringLiteral(", a potrzeba ") +
                                                         QString::number(kPotrzebnychLinii) + QLatin1Char('.'));
    QStringList wy = we.mid(0, kLiniiNaglowka);
    // A third header line of "P" selects fractions printed with 4 decimals; anything else prints
    // whole numbers.
    const bool procent = we[2] == QLatin1String("P");
    const int miejsca = procent ? 4 : 0;
    int nr = kLiniiNaglowka;
    for (int sezon = 0; sezon < 3; ++sezon) {
        double suma = 0;
        wy << we[nr++];
        wy << QStringLiteral("T.ot ") + we[nr++];
        for (int i = 0; i < kLiniiDanychSezonu; ++i, ++nr) {
            QStringList pola;
            // Fields are split on "K"; only the first 12 are used and any extra fields are
            // ignored.
            Podziel(pola, QStringLiteral("K"), we[nr]);
            if (pola.size() < 12)
                throw BladRozy(QStringLiteral("Informacja"),
                               Blad_linii(nr + 1, QStringLiteral("ma mniej niż 12 wartości.")));
            QString linia;
            for (int j = 0; j < 12; ++j) {
                double v;
                try {
                    v = Dekoduj_wartosc(pola[j], procent);
                } catch (const BladRozy& b) {
                    // The error is rethrown with the 1-based line number and the faulty field,
                    // keeping the original title.
                    throw BladRozy(
                        b.Tytul(),
                        Blad_linii(nr + 1, QStringLiteral("ma wartość, która nie jest liczbą szesnastkową: \"") +
                                               pola[j] + QStringLiteral("\".")));
                }
                linia += Tekst_staly(v, miejsca) + QStringLiteral(" \t");
                suma += v;
            }
            wy << linia;
        }
        // The sum covers all 36 × 12 = 432 decoded values of the season; each season adds 39
        // output lines, so the export has 4 + 3 × 39 = 121 lines.
        wy << QStringLiteral("Suma: ") + Tekst_staly(suma, miejsca);
    }
    return wy;
}

} // namespace zelvok
