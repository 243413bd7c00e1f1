// Fixed-capacity arrays indexed from 1, as the package's records are.
#pragma once

#include <array>

namespace zelvok {

// Elements 1..N; element 0 exists but holds nothing.
template <class T, int N> struct Tablica1 {
    std::array<T, N + 1> e{};
    T& operator[](int i) { return e[static_cast<std::size_t>(i)]; }
    const T& operator[](int i) const { return e[static_cast<std::size_t>(i)]; }
    static constexpr int kPojemnosc = N;
    static constexpr bool W_zakresie(int i) { return i >= 1 && i <= N; }
    void Wypelnij(const T& v) { e.fill(v); }
};

} // namespace zelvok
