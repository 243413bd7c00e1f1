// Reading a database in a worker thread, on a connection that nothing else uses meanwhile, while
// the thread that started it goes on processing events and watching the abort flag. The worker
// only fills its own data; whoever waits for it reads them after it has ended.
#pragma once

#include <QtGlobal>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <thread>

namespace zelvok {

// Shared by a reading and the thread that waits for it.
class PostepOdczytu {
  public:
    // Rows a reading fetches between two looks at the stop request.
    static constexpr int kPartia = 256;

    void Zatrzymaj() noexcept { zatrzymaj_.store(true, std::memory_order_relaxed); }
    bool Zatrzymany() const noexcept { return zatrzymaj_.load(std::memory_order_relaxed); }

    // The reading counts the rows it has fetched and, once it can, says how many it expects.
    void Dodaj_wiersze(qint64 n) noexcept { wiersze_.fetch_add(n, std::memory_order_relaxed); }
    void Ustaw_szacunek(qint64 n) noexcept { szacunek_.store(n, std::memory_order_relaxed); }
    qint64 Wiersze() const noexcept { return wiersze_.load(std::memory_order_relaxed); }
    qint64 Szacunek() const noexcept { return szacunek_.load(std::memory_order_relaxed); }

  private:
    std::atomic<bool> zatrzymaj_{false};
    std::atomic<qint64> wiersze_{0};
    std::atomic<qint64> szacunek_{0};
};

class WatekOdczytu {
  public:
    using Praca = std::function<void(PostepOdczytu&)>;
    explicit WatekOdczytu(Praca praca); // starts the worker
    ~WatekOdczytu();                    // asks the worker to stop and waits for it
    WatekOdczytu(const WatekOdczytu&) = delete;
    WatekOdczytu& operator=(const WatekOdczytu&) = delete;

    void Zatrzymaj() noexcept { postep_.Zatrzymaj(); }
    const PostepOdczytu& Postep() const { return postep_; }
    bool Zakonczony() const;
    // Waits at most `ms` milliseconds for the end; true when the worker has ended.
    bool Czekaj(int ms);
    // After the end: the error that ended the work, thrown again on the calling thread.
    void Zglos_blad() const;

  private:
    PostepOdczytu postep_;
    mutable std::mutex mutex_;
    std::condition_variable koniec_;
    bool zakonczony_ = false;
    std::exception_ptr blad_;
    std::thread watek_;
};

// Waits for all the workers. `dalej` runs on the calling thread (events, progress) once at the
// start and then between waits of at most `co_ile_ms`; when it returns false every worker is asked
// to stop, all of them are waited for, and the result is false.
bool Czekaj_na_watki(std::initializer_list<WatekOdczytu*> watki, const std::function<bool()>& dalej,
                     int co_ile_ms = 20);

// `pierwsza` and `druga` at once, each in a worker, while `dalej` runs as for Czekaj_na_watki; false
// when it said stop. Then the error of `pierwsza` is thrown, if any, else that of `druga`: as were
// they done one after the other (two projects, each on its own connection).
bool Obie_naraz(WatekOdczytu::Praca pierwsza, WatekOdczytu::Praca druga, const std::function<bool()>& dalej);

// The share of the expected rows that the workers have read, 0..99 (0 while nothing is known).
int Procent_odczytu(std::initializer_list<const WatekOdczytu*> watki);

} // namespace zelvok
