#include "narzedzia/Sprzatanie.h"

#include <array>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zelvok {

namespace {

// A fixed table: a signal handler may read it, and nothing in it is ever freed. A slot is Wolne,
// taken by one thread while it is filled or emptied (Zajete), or Gotowe to be removed.
enum StanMiejsca : int { Wolne, Zajete, Gotowe };

struct MiejsceRejestru {
    std::atomic<int> stan{Wolne};
    std::atomic<unsigned long> kolejnosc{0};
    int folder = -1;
    bool katalog = false;
    char nazwa[256] = {};
};

std::array<MiejsceRejestru, 32> g_miejsca;
std::atomic<unsigned long> g_licznik{0};

} // namespace

Zarejestrowany::Zarejestrowany(int folder, const QByteArray& nazwa, bool katalog) noexcept {
    if (folder < 0 || nazwa.isEmpty() || nazwa.size() >= static_cast<qsizetype>(sizeof MiejsceRejestru::nazwa)) return;
    for (int i = 0; i < static_cast<int>(g_miejsca.size()); ++i) {
        MiejsceRejestru& m = g_miejsca[static_cast<std::size_t>(i)];
        int wolne = Wolne;
        if (!m.stan.compare_exchange_strong(wolne, Zajete)) continue;
        m.folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (m.folder < 0) {
            m.stan = Wolne;
            return;
        }
        std::memcpy(m.nazwa, nazwa.constData(), static_cast<std::size_t>(nazwa.size()));
        m.nazwa[nazwa.size()] = '\0';
        m.katalog = katalog;
        m.kolejnosc = ++g_licznik;
        m.stan = Gotowe;
        miejsce_ = i;
        return;
    }
    // A full table: the name is removed only by its owner, as it was before the table existed.
}

Zarejestrowany& Zarejestrowany::operator=(Zarejestrowany&& inny) noexcept {
    if (this != &inny) {
        Wyrejestruj();
        miejsce_ = inny.miejsce_;
        inny.miejsce_ = -1;
    }
    return *this;
}

void Zarejestrowany::Wyrejestruj() noexcept {
    if (miejsce_ < 0) return;
    MiejsceRejestru& m = g_miejsca[static_cast<std::size_t>(miejsce_)];
    miejsce_ = -1;
    int gotowe = Gotowe;
    if (!m.stan.compare_exchange_strong(gotowe, Zajete)) return;
    ::close(m.folder);
    m.folder = -1;
    m.stan = Wolne;
}

void Usun_zarejestrowane() noexcept {
    // The latest first: a folder goes after the names in it.
    unsigned long ponizej = ~0UL;
    for (;;) {
        int najnowszy = -1;
        unsigned long numer = 0;
        for (int i = 0; i < static_cast<int>(g_miejsca.size()); ++i) {
            const MiejsceRejestru& m = g_miejsca[static_cast<std::size_t>(i)];
            const unsigned long k = m.kolejnosc.load();
            if (m.stan.load() == Gotowe && k < ponizej && k > numer) {
                numer = k;
                najnowszy = i;
            }
        }
        if (najnowszy < 0) return;
        MiejsceRejestru& m = g_miejsca[static_cast<std::size_t>(najnowszy)];
        ::unlinkat(m.folder, m.nazwa, m.katalog ? AT_REMOVEDIR : 0);
        ponizej = numer;
    }
}

} // namespace zelvok
