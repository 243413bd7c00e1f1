#include "narzedzia/Bibl.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace zelvok {

namespace {

QChar g_separator = QLatin1Char(',');

// A real number as a decimal digit string: value = 0 or d[0].d[1]d[2]... x 10^e.
struct Dziesietna {
    bool ujemna = false;
    std::string cyfry; // empty for zero
    int e = 0;
};

// Rounds the digit string to k significant digits, half away from zero.
Dziesietna Zaokr_cyfry(Dziesietna r, int k) {
    if (r.cyfry.empty()) return r;
    if (k <= 0) {
        // Everything lies below the kept position: only a leading digit of 5 or more survives.
        if (k == 0 && r.cyfry[0] >= '5') {
            r.cyfry = "1";
            r.e += 1;
        } else {
            r.cyfry.clear();
            r.e = 0;
        }
        return r;
    }
    if (static_cast<int>(r.cyfry.size()) <= k) return r;
    const bool w_gore = r.cyfry[k] >= '5';
    r.cyfry.resize(k);
    if (w_gore) {
        int i = k - 1;
        while (i >= 0 && r.cyfry[i] == '9') r.cyfry[i--] = '0';
        if (i < 0) {
            r.cyfry.insert(r.cyfry.begin(), '1');
            r.cyfry.pop_back();
            r.e += 1;
        } else {
            ++r.cyfry[i];
        }
    }
    while (!r.cyfry.empty() && r.cyfry.back() == '0') r.cyfry.pop_back();
    if (r.cyfry.empty()) r.e = 0;
    return r;
}

// The finite value x as 18 significant digits, like the extended-precision conversion of the
// package's number texts; later roundings work on these digits.
Dziesietna Rozloz(Rozszerzona x) {
    Dziesietna r;
    if (x == 0 || !std::isfinite(x)) return r;
    r.ujemna = x < 0;
    char bufor[128];
    std::snprintf(bufor, sizeof bufor, "%.40Le", std::fabs(x));
    std::string s(bufor);
    const auto poz_e = s.find('e');
    r.e = std::stoi(s.substr(poz_e + 1));
    for (std::size_t i = 0; i < poz_e; ++i)
        if (s[i] >= '0' && s[i] <= '9') r.cyfry.push_back(s[i]);
    return Zaokr_cyfry(r, 18);
}

// Fixed-point text with n decimals and "." as the point; rounds half away from zero.
std::string Staloprzecinkowo(Dziesietna r, int n) {
    r = Zaokr_cyfry(r, r.e + 1 + n);
    std::string calk, ulamek;
    for (int i = 0; i <= r.e; ++i) calk.push_back(i < static_cast<int>(r.cyfry.size()) ? r.cyfry[i] : '0');
    if (calk.empty()) calk = "0";
    for (int i = 0; i < n; ++i) {
        const int poz = r.e + 1 + i; // index of this decimal in the digit string
        ulamek.push_back(poz >= 0 && poz < static_cast<int>(r.cyfry.size()) ? r.cyfry[poz] : '0');
    }
    std::string wynik = (r.ujemna && !r.cyfry.empty()) ? "-" : "";
    wynik += calk;
    if (n > 0) wynik += "." + ulamek;
    return wynik;
}

QString Na_separator(const std::string& s) {
    QString q = QString::fromLatin1(s.c_str());
    return Kropka_na_separator(q);
}

QString Wyrownaj_w_prawo(const QString& s, int szer) {
    return s.size() >= szer ? s : QString(szer - s.size(), QLatin1Char(' ')) + s;
}

} // namespace

QChar Separator_dziesietny() { return g_separator; }
void Ustaw_separator_dziesietny(QChar s) { g_separator = s; }
bool Ustaw_separator_z_opcji(const QString& s) {
    if (s.size() != 1) return false;
    const QChar z = s.at(0);
    if (z.isLetterOrNumber() || z.isSpace() || z.category() == QChar::Other_Control || z == QLatin1Char('-') ||
        z == QLatin1Char('+') || z == QLatin1Char('"'))
        return false;
    g_separator = z;
    return true;
}

QString Opis_separatora_z_opcji() {
    return QStringLiteral("Opcja --separator przyjmuje jeden znak, który nie jest cyfrą, literą, znakiem plus ani "
                          "minus, cudzysłowem ani odstępem");
}

void Ustaw_separator_z_locale() {
    const QString kropka = QLocale::system().decimalPoint();
    g_separator = kropka.isEmpty() ? QLatin1Char('.') : kropka.at(0);
}

Rozszerzona Potega10(int n) {
    static const std::array<Rozszerzona, 21> tablica = {1e-10L, 1e-9L, 1e-8L, 1e-7L, 1e-6L, 1e-5L, 1e-4L,
                                                        1e-3L,  1e-2L, 1e-1L, 1e0L,  1e1L,  1e2L,  1e3L,
                                                        1e4L,   1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L};
    if (n >= -10 && n <= 10) return tablica[n + 10];
    const Rozszerzona w = std::pow(10.0L, static_cast<Rozszerzona>(n));
    if (!std::isfinite(w) || w == 0) return 1; // out of the extended range
    return w;
}

QString Kropka_na_separator(const QString& s) {
    if (g_separator == QLatin1Char('.')) return s;
    QString w = s;
    w.replace(QLatin1Char('.'), g_separator);
    return w;
}

Rozszerzona Zaokr_do_kroku(Rozszerzona krok, Rozszerzona x) {
    if (krok > 0) {
        const Rozszerzona h = (krok + krok / 100000) * 0.5L;
        const Rozszerzona t = x > 0 ? (x + h) / krok : (x - h) / krok;
        const Rozszerzona w = krok * std::trunc(t);
        return w == 0 ? 0 : w;
    }
    return std::rint(x); // as nearbyint in the default rounding mode, without saving the FPU state
}

namespace {

// The decade of x: its logarithm rounded to the nearest integer, in extended precision.
Rozszerzona Dekada_rozszerzona(Rozszerzona x) { return std::rint(std::log10(std::fabs(x))); }

} // namespace

int Miejsca_znaczace(int n, Rozszerzona x) {
    if (x == 0) return 0;
    const Rozszerzona r = Dekada_rozszerzona(x);
    if (!std::isfinite(r)) return 0;
    const int w = n - static_cast<int>(r);
    return w < 0 ? 0 : w;
}

namespace {

// The smallest positive double at which rint(log10(a)), taken in extended precision, reaches each
// decade k of a range: then for every double of the range that rounded logarithm is the largest k
// whose bound the double reaches, found by a few comparisons instead of an extended-precision
// logarithm (which is most of the cost of rounding an emission). Each bound is found from the
// logarithm itself, by halving the doubles between 10^(k-1) and 10^k.
class ProgiDekad {
  public:
    static constexpr int kOd = -40, kDo = 40;
    ProgiDekad() {
        for (int k = kOd; k <= kDo; ++k) {
            std::uint64_t dol = Bity(std::pow(10.0, k - 1)), gora = Bity(std::pow(10.0, k));
            while (Rzad(Liczba(dol)) >= k) --dol; // both ends checked, not assumed
            while (Rzad(Liczba(gora)) < k) ++gora;
            while (gora - dol > 1) { // Rzad(dol) < k <= Rzad(gora)
                const std::uint64_t s = dol + (gora - dol) / 2;
                (Rzad(Liczba(s)) >= k ? gora : dol) = s;
            }
            prog_[static_cast<std::size_t>(k - kOd)] = Liczba(gora);
        }
    }
    // rint(log10(a)) for a positive a inside the range; none outside it (or for NaN).
    std::optional<int> Dekada(double a) const {
        if (!(a >= prog_.front() && a < prog_.back())) return std::nullopt;
        const auto p = std::upper_bound(prog_.begin(), prog_.end(), a);
        return static_cast<int>(p - prog_.begin()) - 1 + kOd;
    }
    static int Rzad(double a) { return static_cast<int>(Dekada_rozszerzona(a)); }

  private:
    static std::uint64_t Bity(double a) { return std::bit_cast<std::uint64_t>(a); }
    static double Liczba(std::uint64_t b) { return std::bit_cast<double>(b); }
    std::array<double, kDo - kOd + 1> prog_{};
};

} // namespace

int Dekada_liczby(double x) {
    static const ProgiDekad progi;
    const double a = std::fabs(x);
    if (const std::optional<int> d = progi.Dekada(a)) return *d;
    return ProgiDekad::Rzad(a);
}

double Zaokr_znaczace(int n, double x) {
    if (x == 0 || !std::isfinite(x) || x == std::trunc(x)) return x;
    if (x > 100000) return std::nearbyint(x);
    // Miejsca_znaczace(n, x) without its logarithm.
    const int k = std::max(0, (n > 0 && n < 10 ? n : 5) - Dekada_liczby(x));
    return static_cast<double>(Zaokr_do_kroku(Potega10(-k), x));
}

double Mg_s_na_kg_h(double mg_s) {
    const double w = mg_s * 3.6 / 1000;
    if (std::isfinite(w) || !std::isfinite(mg_s)) return w;
    return static_cast<double>(static_cast<Rozszerzona>(mg_s) * 3.6L / 1000);
}

bool Rowne_eps(double eps, double a, double b) { return std::fabs(a - b) < eps; }

QString Format_ogolny(Rozszerzona x) {
    if (std::isnan(x)) return QStringLiteral("NAN");
    if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const Dziesietna r = Zaokr_cyfry(Rozloz(x), 15);
    if (r.cyfry.empty()) return QStringLiteral("0");
    if (r.e >= -5 && r.e <= 14) {
        const int miejsca = std::max(0, static_cast<int>(r.cyfry.size()) - 1 - r.e);
        return Na_separator(Staloprzecinkowo(r, miejsca));
    }
    std::string s = r.ujemna ? "-" : "";
    s += r.cyfry[0];
    if (r.cyfry.size() > 1) s += "." + r.cyfry.substr(1);
    s += "E" + std::to_string(r.e);
    return Na_separator(s);
}

QString LiczbaStr(bool pusty_zero, int p, int d, Rozszerzona x) {
    if (x == 0) return pusty_zero ? QString() : QStringLiteral("0");
    const Rozszerzona m = std::fabs(x);
    if (!(Potega10(-p) <= m && m <= Potega10(p))) return Format_ogolny(x);
    QString s = Na_separator(Staloprzecinkowo(Zaokr_cyfry(Rozloz(x), p), d));
    while (s.size() >= 2 && s.back() == QLatin1Char('0') && s.at(s.size() - 2) != g_separator) s.chop(1);
    if (s.size() >= 2 && s.back() == QLatin1Char('0') && s.at(s.size() - 2) == g_separator) s.chop(2);
    return s.trimmed();
}

namespace {

// The field text of LiczbaStrZnacz before trimming; empty on any error.
QString Pole_znaczace(int w, int d, Rozszerzona x) {
    if (w < -1 || w >= 40) return Format_ogolny(x);
    if (!std::isfinite(x)) return QString();
    int b = d;
    if (w == -1)
        b = 3;
    else if (d == -1)
        b = Miejsca_znaczace(3, x);
    const int q = b > 0 ? b + 1 : b;
    if (x == 0) return Spacje(w - 1) + QLatin1Char('0') + Spacje(q);
    if (x == std::trunc(x))
        return Wyrownaj_w_prawo(QString::fromLatin1(Staloprzecinkowo(Rozloz(x), 0).c_str()), w) + Spacje(q);
    int W = w + q;
    const Rozszerzona lg = std::nearbyint(std::log10(std::fabs(x)));
    const int e = std::isfinite(lg) ? 2 - static_cast<int>(lg) : b;
    int n = b;
    if (e > b) n = e < W - 2 ? e : W - 2;
    if (b == 0) n = 0;
    if (n < 0) return QString();
    if (n > b) W += n - b;
    QString s = Wyrownaj_w_prawo(QString::fromLatin1(Staloprzecinkowo(Rozloz(x), n).c_str()), W);
    for (int i = s.size() - 1, zamienione = 0; i >= 0 && zamienione < n && s.at(i) == QLatin1Char('0'); --i) {
        s[i] = QLatin1Char(' ');
        ++zamienione;
        if (i > 0 && s.at(i - 1) == QLatin1Char('.')) s[--i] = QLatin1Char(' ');
    }
    return Kropka_na_separator(s);
}

} // namespace

QString LiczbaStrZnacz(int w, int d, Rozszerzona x) { return Pole_znaczace(w, d, x).trimmed(); }

QString LiczbaStrStala(int w, int d, Rozszerzona x) {
    if (d < 0 || d == 255) return Pole_znaczace(w, d, x);
    if (!std::isfinite(x)) return Format_ogolny(x);
    const Rozszerzona v = x == 0 ? 0 : Zaokr_do_kroku(Potega10(-d), x);
    const int szer = w + d + (d > 0 ? 1 : 0);
    return Kropka_na_separator(Wyrownaj_w_prawo(QString::fromLatin1(Staloprzecinkowo(Rozloz(v), d).c_str()), szer));
}

QString Spacje(int n) { return n <= 0 ? QString() : QString(n, QLatin1Char(' ')); }

QString Dopelnij(const QString& s, int n) {
    if (s.size() >= n) return s.left(std::max(n, 0));
    return s + Spacje(n - s.size());
}

int Podziel(QStringList& tablica, const QString& separator, const QString& s) {
    tablica.clear();
    if (separator.isEmpty()) {
        tablica.append(s);
        return 1;
    }
    QString robocza = s + separator;
    do {
        const int poz = robocza.indexOf(separator);
        tablica.append(robocza.left(poz));
        robocza.remove(0, poz + separator.size());
    } while (!robocza.isEmpty());
    return tablica.size();
}

QString Bez_cudzyslowow(const QString& s) {
    QString w = s;
    w.remove(QLatin1Char('"'));
    return w;
}

QString Sciezka_z_pola(const QString& s) {
    if (s.isEmpty() || QFileInfo::exists(s)) return s;
    if (s.size() >= 2 && s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"')) return s.mid(1, s.size() - 2);
    return s;
}

QString W_cudzyslowie(const QString& s) {
    if (!s.contains(QLatin1Char(' '))) return s;
    QString w = s;
    if (!w.startsWith(QLatin1Char('"'))) w.prepend(QLatin1Char('"'));
    if (w.size() < 2 || !w.endsWith(QLatin1Char('"'))) w.append(QLatin1Char('"'));
    return w;
}

QString Wielkie_ascii(const QString& s) {
    QString w = s;
    for (QChar& c : w)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return w;
}

} // namespace zelvok

namespace zelvok {
QString Tekst_staly(Rozszerzona x, int d) {
    if (!std::isfinite(x)) return Format_ogolny(x);
    QString s = Na_separator(Staloprzecinkowo(Rozloz(x), d));
    if (s.startsWith(QLatin1Char('-')) && s.count(QLatin1Char('0')) == s.size() - 1 - (d > 0 ? 1 : 0)) s.remove(0, 1);
    return s;
}
} // namespace zelvok
