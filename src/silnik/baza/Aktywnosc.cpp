#include "baza/Aktywnosc.h"

#include "baza/Baza.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <firebird/Interface.h>
#include <ibase.h>
#include <mutex>
#include <vector>

namespace zelvok {

namespace {

std::atomic<int> g_w_toku[kLiczbaRol];
std::atomic<std::int64_t> g_ukonczone{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<std::int64_t>::is_always_lock_free,
              "read by signal handlers");

// The role of the call this thread is in (for the crash handler, which runs on the crashing thread).
thread_local int g_rola_watku = 0;

std::mutex g_mutex;
std::vector<Firebird::IAttachment*> g_polaczenia;
std::atomic<bool> g_anulowano{false};

} // namespace

Wywolanie::Wywolanie(RolaPliku rola) noexcept : rola_(static_cast<int>(rola)), poprzednia_(g_rola_watku) {
    g_w_toku[rola_].fetch_add(1, std::memory_order_relaxed);
    if (rola_ != 0) g_rola_watku = rola_;
}

Wywolanie::~Wywolanie() {
    g_rola_watku = poprzednia_;
    g_w_toku[rola_].fetch_sub(1, std::memory_order_relaxed);
    g_ukonczone.fetch_add(1, std::memory_order_relaxed);
}

std::int64_t Ukonczone_wywolania() noexcept { return g_ukonczone.load(std::memory_order_relaxed); }

unsigned Pliki_w_wywolaniu() noexcept {
    unsigned pliki = 0;
    for (int r = 1; r < kLiczbaRol; ++r)
        if (g_w_toku[r].load(std::memory_order_relaxed) > 0) pliki |= 1u << r;
    return pliki;
}

RolaPliku Plik_w_wywolaniu_watku() noexcept { return static_cast<RolaPliku>(g_rola_watku); }

void Zarejestruj_polaczenie(Firebird::IAttachment* a) {
    const std::lock_guard blokada(g_mutex);
    g_polaczenia.push_back(a);
}

void Wyrejestruj_polaczenie(Firebird::IAttachment* a) noexcept {
    const std::lock_guard blokada(g_mutex);
    std::erase(g_polaczenia, a);
}

void Anuluj_operacje() noexcept {
    g_anulowano = true;
    // Under the lock: a connection is not detached while its statement is being interrupted.
    const std::lock_guard blokada(g_mutex);
    for (Firebird::IAttachment* a : g_polaczenia) {
        Wlasny<Firebird::IStatus> status(Master()->getStatus());
        Firebird::CheckStatusWrapper st(status.get());
        a->cancelOperation(&st, fb_cancel_raise); // nothing running: the engine says so, and that is fine
    }
}

bool Anulowano() noexcept { return g_anulowano.load(); }
void Zapomnij_anulowanie() noexcept { g_anulowano = false; }

bool Blad_anulowania(long gdscode) noexcept { return gdscode == isc_cancelled; }

} // namespace zelvok
