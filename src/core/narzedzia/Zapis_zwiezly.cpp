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
// library (this runs up to eleven times for every double kept). Zero may come out as +0 for -0.
inline double Najblizsza_calkowita(double s) {
    if (!(std::fabs(s) < kDwaDo52)) return s;
    const double c = std::copysign(kDwaDo52, s);
    return (s + c) - c;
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
    if (std::isfinite(v)) {
        // The smallest scale whose integer gives the same bits back through the very conversion and
        // division the reading does (so -0 and values that no short fraction gives stay as their 8
        // bytes).
        for (int e = 0; e <= kMaksSkala; ++e) {
            const double s = v * kPotegi[static_cast<std::size_t>(e)];
            if (!(std::fabs(s) < kDwaDo53)) break;
            const double r = Najblizsza_calkowita(s);
            // m / 10^e can give v back only when v * 10^e lies within a few units in the last
            // place of m (each of the two roundings moves it by at most half of one): the costly
            // division is skipped where it cannot succeed.
            if (std::fabs(s - r) > std::fabs(s) * 1e-15) continue;
            const auto m = static_cast<std::int64_t>(r);
            if (std::bit_cast<std::uint64_t>(static_cast<double>(m) / kPotegi[static_cast<std::size_t>(e)]) == bity) {
                *Miejsce(1) = static_cast<unsigned char>(kSkala0 + e);
                ++rozmiar_;
                Calkowita(m);
                return;
            }
        }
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
