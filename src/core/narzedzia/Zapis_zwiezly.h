// Values kept in memory in few bytes and read back exactly: integers as variable-length numbers,
// doubles that are short decimal fractions as their digits, texts without their padding. What is
// read back is bit for bit what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zelvok {

class ZapisZwiezly {
  public:
    void Naturalna(std::uint64_t v); // 7 bits a byte
    void Calkowita(std::int64_t v);  // small magnitudes of either sign in few bytes
    // A double in 1 byte when it is +0, otherwise as m / 10^e (e = 0..kMaksSkala) when that gives it
    // back exactly, otherwise as its 8 bytes.
    void Liczba(double v);
    void Bajty(const void* dane, std::size_t n);

    const unsigned char* Dane() const { return bajty_.data(); }
    std::size_t Rozmiar() const { return bajty_.size(); }
    void Wyczysc() { bajty_.clear(); }

    static constexpr int kMaksSkala = 10;

  private:
    std::vector<unsigned char> bajty_;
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
