// The emitter records of one project filled ahead, on a worker thread of their own, in the order the
// comparison will ask for them. Filling a record from the kept rows is most of the comparison's work
// once both projects are read; with each project's records filled by a worker, the calling thread
// only compares, and the three share the cores. A record is filled exactly as
// DaneEmitorowProjektu::Wypelnij fills it; only the time changes. The worker stays a few records
// ahead and waits for the caller when it is further ahead, so a busy machine slows the run down
// without wasting the cores in spinning.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvok {

class DaneEmitorowProjektu;
class TEmitor;
class TZaklad;

class WypelnianieWTle {
  public:
    // `id` are the emitters to fill, in the order Nastepny() will take them.
    WypelnianieWTle(DaneEmitorowProjektu& dane, const TZaklad& zaklad, std::vector<int> id);
    ~WypelnianieWTle(); // the worker ends, also in the middle of the list
    WypelnianieWTle(const WypelnianieWTle&) = delete;
    WypelnianieWTle& operator=(const WypelnianieWTle&) = delete;

    // The next emitter of the list, filled; valid until the next call. `id` should be the list's
    // next; any other is filled here, on the calling thread, and the list stays where it was. The
    // filling's error is thrown here.
    const TEmitor& Nastepny(int id);

  private:
    static constexpr std::size_t kZapas = 8; // records filled ahead at most

    void Pracuj();

    DaneEmitorowProjektu& dane_;
    const TZaklad& zaklad_;
    const std::vector<int> id_;
    std::vector<std::unique_ptr<TEmitor>> rekordy_; // kZapas in a ring
    std::unique_ptr<TEmitor> poza_lista_;

    std::mutex wypelnianie_; // held while the project's reader fills a record: it fills one at a time
    std::mutex mutex_;
    std::condition_variable dla_pracownika_, dla_wolajacego_;
    std::size_t wypelnione_ = 0; // records of the list filled
    std::size_t oddane_ = 0;     // records of the list given out and done with
    std::size_t blad_na_ = 0;    // with `blad_`: the record whose filling failed
    std::exception_ptr blad_;
    bool koniec_ = false;
    bool pracownik_czeka_ = false, wolajacy_czeka_ = false;
    std::size_t wolajacy_cel_ = 0; // the records filled the waiting caller wakes up at
    std::size_t wziete_ = 0;       // the caller's position in the list
    std::thread watek_;
};

} // namespace zelvok
