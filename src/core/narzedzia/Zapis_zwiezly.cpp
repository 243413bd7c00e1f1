#include "narzedzia/Zapis_zwiezly.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace zelvok {

namespace {

// The first byte of a double: +0, a decimal fraction of scale 0..kMaksSkala, or the 8 bytes.
constexpr unsigned char kZero = 0;
constexpr unsigned char kSkala0 = 1;
constexpr unsigned char kSurowa = 0xFF;

constexpr std::array<double, ZapisZwiezly::kMaksSkala + 1> kPotegi = [] {
    std::array<double, ZapisZwiezly::kMaksSkala + 1> p{};
    double w = 1;
    for (double& x : p) {
        x = w; // exact: 10^e for e <= 22 is a double
        w *= 10;
    }
    return p;
}();

constexpr double kDwaDo53 = 9007199254740992.0; // every integer up to here is exact as a double
constexpr double kDwaDo52 = 4503599627370496.0; // from here on every double is an integer

// The nearest integer, halves to even (as rint in the default rounding mode), of |s| < 2^53: adding
// and taking away 2^52 leaves the integer the addition rounded to, without a call into the maths
// library (this runs for every double kept). Zero may come out as +0 for -0.
inline double Najblizsza_calkowita(double s) {
    if (!(std::fabs(s) < kDwaDo52)) return s;
    const double c = std::copysign(kDwaDo52, s);
    return (s + c) - c;
}

// The scale of v found from v * 10^kMaksSkala alone, where that product is small enough: were
// v = m / 10^e for some e <= kMaksSkala, the product would be the integer M = m * 10^(kMaksSkala - e)
// but for the two roundings (of the division that gives v and of the product), under 2.3e-16 of
// it together. Below 2^49 that is under a tenth of a unit: M is the nearest integer, the only one
// so near, and the smallest such e is kMaksSkala less the decimal zeros M ends with (m / 10 would
// give the same value at e - 1 were m to end with one). So one multiplication, a few integer
// divisions and one check stand for the search over every scale: Znana with the scale, Zadna when
// no scale gives v back, Nieznana when v is too large to tell so (the search then decides).
struct Skala {
    enum Stan { Nieznana, Zadna, Znana } stan;
    int e = 0;
    std::int64_t m = 0;
};
inline Skala Skala_wprost(double v) {
    const double s = v * kPotegi[ZapisZwiezly::kMaksSkala];
    if (!(std::fabs(s) < kDwaDo52 / 8)) return {Skala::Nieznana};
    const double r = Najblizsza_calkowita(s);
    if (std::fabs(s - r) > std::fabs(s) * 1e-15) return {Skala::Zadna};
    auto m = static_cast<std::int64_t>(r);
    int e = ZapisZwiezly::kMaksSkala;
    for (; e > 0 && m % 10 == 0; --e) m /= 10;
    if (std::bit_cast<std::uint64_t>(static_cast<double>(m) / kPotegi[static_cast<std::size_t>(e)]) !=
        std::bit_cast<std::uint64_t>(v))
        return {Skala::Zadna};
    return {Skala::Znana, e, m};
}

} // namespace

void ZapisZwiezly::Powieksz(std::size_t n) {
    const std::size_t pojemnosc = std::max({std::size_t{64}, rozmiar_ + n, 2 * pojemnosc_});
    auto nowe = std::make_unique_for_overwrite<unsigned char[]>(pojemnosc);
    if (rozmiar_ > 0) std::memcpy(nowe.get(), bajty_.get(), rozmiar_);
    bajty_ = std::move(nowe);
    pojemnosc_ = pojemnosc;
}

void ZapisZwiezly::Liczba(double v) {
    const auto bity = std::bit_cast<std::uint64_t>(v);
    if (bity == 0) {
        *Miejsce(1) = kZero;
        ++rozmiar_;
        return;
    }
    Skala skala{Skala::Zadna};
    if (std::isfinite(v)) skala = Skala_wprost(v);
    // Too large for that: the smallest scale whose integer gives the same bits back through the very
    // conversion and division the reading does (so -0 and values that no short fraction gives stay
    // as their 8 bytes).
    for (int e = 0; skala.stan == Skala::Nieznana && e <= kMaksSkala; ++e) {
        const double s = v * kPotegi[static_cast<std::size_t>(e)];
        if (!(std::fabs(s) < kDwaDo53)) break;
        const double r = Najblizsza_calkowita(s);
        // m / 10^e can give v back only when v * 10^e lies within a few units in the last place of
        // m (each of the two roundings moves it by at most half of one): the costly division is
        // skipped where it cannot succeed.
        if (std::fabs(s - r) > std::fabs(s) * 1e-15) continue;
        const auto m = static_cast<std::int64_t>(r);
        if (std::bit_cast<std::uint64_t>(static_cast<double>(m) / kPotegi[static_cast<std::size_t>(e)]) == bity)
            skala = {Skala::Znana, e, m};
    }
    if (skala.stan == Skala::Znana) {
        *Miejsce(1) = static_cast<unsigned char>(kSkala0 + skala.e);
        ++rozmiar_;
        Calkowita(skala.m);
        return;
    }
    *Miejsce(1) = kSurowa;
    ++rozmiar_;
    Bajty(&bity, sizeof bity);
}

void ZapisZwiezly::Bajty(const void* dane, std::size_t n) {
    if (n == 0) return;
    std::memcpy(Miejsce(n), dane, n);
    rozmiar_ += n;
}

std::uint64_t OdczytZwiezly::Naturalna() {
    std::uint64_t v = 0;
    for (int przesun = 0;; przesun += 7) {
        const unsigned char b = *p_++;
        v |= static_cast<std::uint64_t>(b & 0x7F) << przesun;
        if (!(b & 0x80)) return v;
    }
}

std::int64_t OdczytZwiezly::Calkowita() {
    const std::uint64_t z = Naturalna();
    return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
}

double OdczytZwiezly::Liczba() {
    const unsigned char rodzaj = *p_++;
    if (rodzaj == kZero) return 0.0;
    if (rodzaj == kSurowa) {
        std::uint64_t bity;
        std::memcpy(&bity, Bajty(sizeof bity), sizeof bity);
        return std::bit_cast<double>(bity);
    }
    return static_cast<double>(Calkowita()) / kPotegi[static_cast<std::size_t>(rodzaj - kSkala0)];
}

} // namespace zelvok
