// Values kept in memory in few bytes and read back exactly: integers as variable-length numbers,
// doubles that are short decimal fractions as their digits, texts without their padding. What is
// read back is bit for bit what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace zelvok {

class ZapisZwiezly {
  public:
    ZapisZwiezly() = default;
    ZapisZwiezly(ZapisZwiezly&& z) noexcept
        : bajty_(std::move(z.bajty_)), rozmiar_(std::exchange(z.rozmiar_, 0)),
          pojemnosc_(std::exchange(z.pojemnosc_, 0)) {}
    ZapisZwiezly& operator=(ZapisZwiezly&& z) noexcept {
        bajty_ = std::move(z.bajty_);
        rozmiar_ = std::exchange(z.rozmiar_, 0);
        pojemnosc_ = std::exchange(z.pojemnosc_, 0);
        return *this;
    }

    void Naturalna(std::uint64_t v) { // 7 bits a byte
        unsigned char* p = Miejsce(10);
        unsigned char* const poczatek = p;
        for (; v >= 0x80; v >>= 7) *p++ = static_cast<unsigned char>(v | 0x80);
        *p++ = static_cast<unsigned char>(v);
        rozmiar_ += static_cast<std::size_t>(p - poczatek);
    }
    void Calkowita(std::int64_t v) { // small magnitudes of either sign in few bytes
        Naturalna((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    // A double in 1 byte when it is +0, otherwise as m / 10^e (e = 0..kMaksSkala) when that gives it
    // back exactly, otherwise as its 8 bytes.
    void Liczba(double v);
    void Bajty(const void* dane, std::size_t n);

    const unsigned char* Dane() const { return bajty_.get(); }
    std::size_t Rozmiar() const { return rozmiar_; }
    void Wyczysc() { rozmiar_ = 0; }

    static constexpr int kMaksSkala = 10;

  private:
    // Room for n more bytes at the end, where the next bytes go (written straight, not one by one
    // through a container: this runs for every value of every row kept).
    unsigned char* Miejsce(std::size_t n) {
        if (pojemnosc_ - rozmiar_ < n) Powieksz(n);
        return bajty_.get() + rozmiar_;
    }
    void Powieksz(std::size_t n);
    std::unique_ptr<unsigned char[]> bajty_;
    std::size_t rozmiar_ = 0, pojemnosc_ = 0;
};

// Reads what ZapisZwiezly wrote, in the same order; the caller knows where it ends.
class OdczytZwiezly {
  public:
    explicit OdczytZwiezly(const unsigned char* dane) : p_(dane) {}
    std::uint64_t Naturalna();
    std::int64_t Calkowita();
    double Liczba();
    const unsigned char* Bajty(std::size_t n) {
        const unsigned char* b = p_;
        p_ += n;
        return b;
    }
    const unsigned char* Pozycja() const { return p_; }

  private:
    const unsigned char* p_;
};

} // namespace zelvok
