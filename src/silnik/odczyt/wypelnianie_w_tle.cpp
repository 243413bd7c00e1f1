#include "odczyt/wypelnianie_w_tle.h"

#include "odczyt/odczyt_strumieniowy.h"
#include "rekordy/emitor_v.h"

#include <algorithm>

namespace zelvok {

WypelnianieWTle::WypelnianieWTle(DaneEmitorowProjektu& dane, const TZaklad& zaklad, std::vector<int> id)
    : dane_(dane), zaklad_(zaklad), id_(std::move(id)) {
    if (id_.empty()) return;
    for (std::size_t i = 0; i < std::min(kZapas, id_.size()); ++i) rekordy_.push_back(std::make_unique<TEmitor>());
    watek_ = std::thread([this] { Pracuj(); });
}

WypelnianieWTle::~WypelnianieWTle() {
    if (!watek_.joinable()) return;
    {
        const std::lock_guard l(mutex_);
        koniec_ = true;
    }
    dla_pracownika_.notify_one();
    watek_.join();
}

void WypelnianieWTle::Pracuj() {
    const std::size_t polowa = rekordy_.size() / 2;
    for (std::size_t j = 0; j < id_.size(); ++j) {
        {
            std::unique_lock l(mutex_);
            if (j - oddane_ >= rekordy_.size()) {
                // The ring is full: wait until the caller has freed half of it, so that it is not
                // woken for every record.
                pracownik_czeka_ = true;
                dla_pracownika_.wait(l, [&] { return koniec_ || j - oddane_ <= polowa; });
                pracownik_czeka_ = false;
            }
            if (koniec_) return;
        }
        std::exception_ptr blad;
        try {
            const std::lock_guard w(wypelnianie_);
            dane_.Wypelnij(id_[j], *rekordy_[j % rekordy_.size()], zaklad_);
        } catch (...) {
            blad = std::current_exception();
        }
        bool obudz;
        {
            const std::lock_guard l(mutex_);
            wypelnione_ = j + 1;
            if (blad) {
                blad_ = blad;
                blad_na_ = j;
            }
            obudz = wolajacy_czeka_ && (wypelnione_ >= wolajacy_cel_ || blad);
        }
        if (obudz) dla_wolajacego_.notify_one();
        if (blad) return;
    }
}

const TEmitor& WypelnianieWTle::Nastepny(int id) {
    if (wziete_ >= id_.size() || id_[wziete_] != id) {
        if (!poza_lista_) poza_lista_ = std::make_unique<TEmitor>();
        const std::lock_guard w(wypelnianie_);
        dane_.Wypelnij(id, *poza_lista_, zaklad_);
        return *poza_lista_;
    }
    const std::size_t j = wziete_++;
    const std::size_t polowa = rekordy_.size() / 2;
    std::unique_lock l(mutex_);
    oddane_ = j; // the records before this one are done with
    if (pracownik_czeka_ && wypelnione_ - oddane_ <= polowa) {
        l.unlock();
        dla_pracownika_.notify_one();
        l.lock();
    }
    if (wypelnione_ <= j) {
        // The worker is behind: wait until it is half a ring ahead (or at the list's end, or stopped
        // by an error, which it meets at this record or a later one), so that it is not woken for
        // every record either.
        wolajacy_cel_ = std::min(j + 1 + polowa, id_.size());
        wolajacy_czeka_ = true;
        dla_wolajacego_.wait(l, [&] { return wypelnione_ >= wolajacy_cel_ || blad_; });
        wolajacy_czeka_ = false;
    }
    if (blad_ && blad_na_ == j) std::rethrow_exception(blad_);
    return *rekordy_[j % rekordy_.size()];
}

} // namespace zelvok
