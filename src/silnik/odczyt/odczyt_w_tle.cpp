/*
 * Runs each reading job on its own std::thread, catching any exception there and storing it with
 * the end flag under one mutex. The waiting thread polls with Czekaj between calls to its
 * callback, and can rethrow the stored error with Zglos_blad once the worker has ended. Stopping
 * goes through the shared PostepOdczytu flag, which the job checks at each row batch.
 * Procent_odczytu combines the workers' row counts into one share.
 */
#include "odczyt/odczyt_w_tle.h"

#include <algorithm>
#include <chrono>

namespace zelvok {

WatekOdczytu::WatekOdczytu(Praca praca) {
    // The thread starts in the constructor body, after postep_ and the other members exist.
    watek_ = std::thread([this, praca = std::move(praca)] {
        std::exception_ptr blad;
        try {
            praca(postep_);
        } catch (...) {
            blad = std::current_exception();
        }
        // The error and the end flag are set together under the lock before the notify, so a
        // waiter that sees the end also sees the error.
        std::lock_guard<std::mutex> l(mutex_);
        blad_ = blad;
        zakonczony_ = true;
        koniec_.notify_all();
    });
}

// Without the stop request, destruction would wait for the whole reading to finish.
WatekOdczytu::~WatekOdczytu() {
    Zatrzymaj();
    if (watek_.joinable()) watek_.join();
}

bool WatekOdczytu::Zakonczony() const {
    std::lock_guard<std::mutex> l(mutex_);
    return zakonczony_;
}

bool WatekOdczytu::Czekaj(int ms) {
    std::unique_lock<std::mutex> l(mutex_);
    return koniec_.wait_for(l, std::chrono::milliseconds(ms), [this] { return zakonczony_; });
}

void WatekOdczytu::Zglos_blad() const {
    std::exception_ptr blad;
    {
        std::lock_guard<std::mutex> l(mutex_);
        blad = blad_;
    }
    if (blad) std::rethrow_exception(blad);
}

bool Czekaj_na_watki(std::initializer_list<WatekOdczytu*> watki, const std::function<bool()>& dalej, int co_ile_ms) {
    const auto zatrzymaj = [&] {
        for (WatekOdczytu* z : watki) z->Zatrzymaj();
        // Each worker stops at its next row batch.
        for (WatekOdczytu* z : watki)
            while (!z->Czekaj(co_ile_ms)) {
            }
        return false;
    };
    // Once at the start whatever the timing, then while the workers read.
    if (!dalej()) return zatrzymaj();
    // Workers are waited for in turn; `dalej` keeps running every `co_ile_ms` as long as any of
    // them is still working.
    for (WatekOdczytu* w : watki)
        while (!w->Czekaj(co_ile_ms))
            if (!dalej()) return zatrzymaj();
    return true;
}

bool Obie_naraz(WatekOdczytu::Praca pierwsza, WatekOdczytu::Praca druga, const std::function<bool()>& dalej) {
    WatekOdczytu w1(std::move(pierwsza));
    WatekOdczytu w2(std::move(druga));
    // On stop, the stored errors are not rethrown.
    if (!Czekaj_na_watki({&w1, &w2}, dalej)) return false;
    w1.Zglos_blad();
    w2.Zglos_blad();
    return true;
}

int Procent_odczytu(std::initializer_list<const WatekOdczytu*> watki) {
    qint64 wiersze = 0, szacunek = 0;
    for (const WatekOdczytu* w : watki) {
        const qint64 s = w->Postep().Szacunek();
        if (s <= 0) return 0; // not known yet for every worker
        szacunek += s;
        // Rows are capped at each estimate, e.g. estimates 1000 and 3000 with rows 1200 and 600
        // give (1000+600)*100/4000 = 40.
        wiersze += std::min(w->Postep().Wiersze(), s);
    }
    return static_cast<int>(std::min<qint64>(99, wiersze * 100 / szacunek));
}

} // namespace zelvok
