// Files of this process that must not outlive it: the temporary file an output is written into
// before it takes its name, the snapshots of the compared files. Their owners remove them on an
// ordinary end; a process that ends at once (a crash, a stall or a signal the engine does not answer,
// where the guard calls _exit) removes what is still registered with Usun_zarejestrowane(), which
// uses only calls that are safe in a signal handler.
#pragma once

#include <QByteArray>

namespace zelvok {

// A registered name: removed from the registry (not from the disk) when the object goes.
class Zarejestrowany {
  public:
    Zarejestrowany() = default;
    // `folder`: an open folder (duplicated, so the caller may close its own); `nazwa`: a name in it.
    // `katalog`: the name is an (empty by then) folder, removed after the names registered later.
    Zarejestrowany(int folder, const QByteArray& nazwa, bool katalog = false) noexcept;
    ~Zarejestrowany() { Wyrejestruj(); }
    Zarejestrowany(Zarejestrowany&& inny) noexcept : miejsce_(inny.miejsce_) { inny.miejsce_ = -1; }
    Zarejestrowany& operator=(Zarejestrowany&& inny) noexcept;
    Zarejestrowany(const Zarejestrowany&) = delete;
    Zarejestrowany& operator=(const Zarejestrowany&) = delete;

    void Wyrejestruj() noexcept;

  private:
    int miejsce_ = -1;
};

// Removes every registered name, the latest first. Safe in a signal handler; for a process that
// ends with _exit.
void Usun_zarejestrowane() noexcept;

} // namespace zelvok
