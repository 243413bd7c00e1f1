#include "baza/Polaczenie_w_tle.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace zelvok {

namespace {

using Zegar = std::chrono::steady_clock;

// The workers that have not ended yet, and when the last of them must have ended at the latest.
struct Rejestr {
    std::mutex mutex;
    std::condition_variable zmiana;
    int zywe = 0;
    Zegar::time_point termin{};
};

Rejestr& Rejestr_polaczen() {
    // Never destroyed: a worker given up on may end while the process is already ending.
    static Rejestr* const rejestr = new Rejestr;
    return *rejestr;
}

// What the worker's connect timeout allows, and a little more for the attach around it.
constexpr auto kZapas = std::chrono::seconds(2);

} // namespace

struct PolaczenieWTle::Stan {
    std::mutex mutex;
    std::condition_variable koniec;
    bool zakonczone = false;
    std::exception_ptr blad;
    Baza baza;
};

PolaczenieWTle::PolaczenieWTle(const QString& sciezka, const ParametryPolaczenia& parametry, RolaPliku rola)
    : stan_(std::make_shared<Stan>()) {
    stan_->baza.Ustaw_role(rola);
    const int sekundy =
        parametry.czas_oczekiwania > 0 ? parametry.czas_oczekiwania : ParametryPolaczenia{}.czas_oczekiwania;
    Rejestr& rejestr = Rejestr_polaczen();
    {
        const std::lock_guard<std::mutex> l(rejestr.mutex);
        ++rejestr.zywe;
        rejestr.termin = std::max(rejestr.termin, Zegar::now() + std::chrono::seconds(sekundy) + kZapas);
    }
    try {
        std::thread([stan = stan_, sciezka, parametry]() mutable {
            std::exception_ptr blad;
            try {
                stan->baza.Polacz(sciezka, parametry);
            } catch (...) {
                blad = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> l(stan->mutex);
                stan->blad = blad;
                stan->zakonczone = true;
                stan->koniec.notify_all();
            }
            // Given up on: the connection that nobody will take is closed here, in the worker.
            stan.reset();
            Rejestr& r = Rejestr_polaczen();
            const std::lock_guard<std::mutex> l(r.mutex);
            --r.zywe;
            r.zmiana.notify_all();
        }).detach();
    } catch (...) {
        const std::lock_guard<std::mutex> l(rejestr.mutex);
        --rejestr.zywe;
        throw;
    }
}

PolaczenieWTle::~PolaczenieWTle() = default;

bool PolaczenieWTle::Czekaj(const std::function<bool()>& dalej, int co_ile_ms) {
    std::unique_lock<std::mutex> l(stan_->mutex);
    while (!stan_->koniec.wait_for(l, std::chrono::milliseconds(co_ile_ms), [this] { return stan_->zakonczone; })) {
        l.unlock();
        const bool czekac = dalej();
        l.lock();
        if (!czekac) return false;
    }
    return true;
}

void PolaczenieWTle::Przekaz(Baza& baza) {
    std::exception_ptr blad;
    {
        std::unique_lock<std::mutex> l(stan_->mutex);
        stan_->koniec.wait(l, [this] { return stan_->zakonczone; });
        blad = stan_->blad;
    }
    if (blad) std::rethrow_exception(blad);
    baza.Przejmij(stan_->baza);
}

bool Zaczekaj_na_polaczenia_w_tle(bool czekac) {
    Rejestr& r = Rejestr_polaczen();
    std::unique_lock<std::mutex> l(r.mutex);
    if (!czekac) return r.zywe == 0;
    const Zegar::time_point termin = r.termin;
    return r.zmiana.wait_until(l, termin, [&r] { return r.zywe == 0; });
}

} // namespace zelvok
