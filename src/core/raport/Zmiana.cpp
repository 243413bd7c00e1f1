/*
 * Reads row values as numbers and measures how far two of them differ, as a fraction of the larger
 * magnitude. The change is turned into the percent text the reports show, and a user's threshold
 * in percent is read. Rows whose numeric change falls below that threshold are filtered out.
 * Liczba_wiersza is the single parser under all of these, and Bez_zer formats every percent text.
 */
#include "raport/Zmiana.h"

#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zelvok {

namespace {

bool Cyfra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The digits from i on, copied; false when there is none.
bool Cyfry(QStringView s, qsizetype& i, std::string& wynik) {
    // Leaves i on the first non-digit, so the caller can go on parsing from there.
    const qsizetype od = i;
    while (i < s.size() && Cyfra(s[i])) wynik += static_cast<char>(s[i++].unicode());
    return i > od;
}

// Text of a non-negative number with at most d decimals, trailing zeros dropped.
QString Bez_zer(double x, int d) {
    // Zeros are stripped only when there is a point, so 100 at d = 2 gives "100.00", then "100.",
    // then "100", while an integer text with no point keeps its zeros.
    QString t = QString::number(x, 'f', d);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return Kropka_na_separator(t);
}

} // namespace

std::optional<double> Liczba_wiersza(QStringView s) {
    std::string t;
    t.reserve(static_cast<std::size_t>(s.size()));
    qsizetype i = 0;
    // Only '-' is copied, because std::from_chars does not accept a leading '+'.
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-')) t += '-';
        ++i;
    }
    if (!Cyfry(s, i, t)) return std::nullopt;
    // Digits are required on both sides of the separator, so "1." and ".5" give none, while
    // "-1,5e3" becomes "-1.5e3" and reads as -1500.
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(',') || s[i] == Separator_dziesietny())) {
        t += '.';
        ++i;
        if (!Cyfry(s, i, t)) return std::nullopt;
    }
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        t += 'e';
        ++i;
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
            if (s[i] == QLatin1Char('-')) t += '-';
            ++i;
        }
        if (!Cyfry(s, i, t)) return std::nullopt;
    }
    // Any character left over, including a blank, makes the text a non-number.
    if (i != s.size()) return std::nullopt;
    double x = 0;
    const auto [koniec, blad] = std::from_chars(t.data(), t.data() + t.size(), x);
    // A value too large for double gives an error from std::from_chars, which gives none.
    if (blad != std::errc() || koniec != t.data() + t.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

std::optional<double> Zmiana_wzgledna(const QString& w1, const QString& w2) {
    const std::optional<double> a = Liczba_wiersza(w1);
    if (!a) return std::nullopt;
    const std::optional<double> b = Liczba_wiersza(w2);
    if (!b) return std::nullopt;
    // For example, 3 and 4 give m = 4 and |0.75 - 1| = 0.25, while -5 and 5 give |-1 - 1| = 2, the
    // top of the range.
    const double m = std::max(std::fabs(*a), std::fabs(*b));
    if (m == 0) return 0.0;
    // Each value divided first: the difference of two large values of opposite signs stays finite.
    return std::fabs(*a / m - *b / m);
}

QString Tekst_zmiany(std::optional<double> zmiana) {
    if (!zmiana) return QString();
    const double p = *zmiana * 100;
    // At 0.01% and above the text keeps two decimals, so 0.125 gives p = 12.5 and the text "12.5"
    // with the program's separator.
    if (p == 0 || p >= 0.01) return Bez_zer(p, 2);
    // Smaller values keep two significant digits. For example, p = 0.0001234 has floor(log10 p) =
    // -4, so d = 5 and the text is "0.00012".
    const int d = 1 - static_cast<int>(std::floor(std::log10(p)));
    return Bez_zer(p, d);
}

std::optional<double> Prog_z_tekstu(const QString& s) {
    const QString t = s.trimmed();
    // Signs are refused here because Liczba_wiersza would accept them. As a result "-0" and "+5"
    // are not thresholds.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) return std::nullopt;
    return Liczba_wiersza(t);
}

bool Ukryty_progiem(std::optional<double> zmiana, double prog_procent) {
    if (!zmiana) return false;
    // A change of 10% found as 9.999999999999998% is still 10%.
    return *zmiana * 100 < prog_procent * (1 - 1e-12);
}

int Ukryj_ponizej_progu(std::vector<WierszRaportu>& wiersze, double prog_procent) {
    // std::remove_if keeps the remaining rows in their original order, and the erased tail is
    // counted before it is dropped.
    const auto koniec = std::remove_if(wiersze.begin(), wiersze.end(), [&](const WierszRaportu& w) {
        return Ukryty_progiem(Zmiana_wiersza(w), prog_procent);
    });
    const int ukryte = static_cast<int>(wiersze.end() - koniec);
    wiersze.erase(koniec, wiersze.end());
    return ukryte;
}

// Six decimals are enough to keep a threshold such as 0.000125 whole.
QString Tekst_progu(double prog_procent) { return Bez_zer(prog_procent, 6); }

QString Opis_ukrytych(int ukryte, double prog_procent) {
    return QStringLiteral("Ukryto ") +
           Ile(ukryte, QStringLiteral("wiersz"), QStringLiteral("wiersze"), QStringLiteral("wierszy")) +
           QStringLiteral(" ze zmianą mniejszą niż ") + Tekst_progu(prog_procent) + QStringLiteral("%.");
}

} // namespace zelvok
