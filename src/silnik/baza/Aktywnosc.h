// What the engine is doing for this process, readable from any thread and from a signal handler:
// which of the compared files a call is waiting in, and how many calls have returned. The guard of
// the process (Straz.h) and the comparison process's heartbeat read it; the database layer writes it.
#pragma once

#include "proces/RolaPliku.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace Firebird {
class IAttachment;
}

namespace zelvok {

// Marks one engine call on a connection of the given role for its duration.
class Wywolanie {
  public:
    explicit Wywolanie(RolaPliku rola) noexcept;
    ~Wywolanie();
    Wywolanie(const Wywolanie&) = delete;
    Wywolanie& operator=(const Wywolanie&) = delete;

  private:
    int rola_, poprzednia_;
};

// Engine calls that have returned since start-up (any role).
std::int64_t Ukonczone_wywolania() noexcept;
// The files calls are waiting in at this moment, one bit per role (1 << RolaPliku); 0 when no call
// is in progress. Several files are in calls at once while the projects are attached or read
// together, and an engine that hangs on one file can keep the others' calls waiting too: messages
// then name all of them. Async-signal-safe.
unsigned Pliki_w_wywolaniu() noexcept;
// The file of the call the calling thread is in (Brak outside a call). Async-signal-safe: the crash
// handler, which runs on the crashing thread, names that thread's file.
RolaPliku Plik_w_wywolaniu_watku() noexcept;

// Open connections that Anuluj_operacje() may interrupt. The database layer registers an
// attachment once attached and unregisters it before it detaches.
void Zarejestruj_polaczenie(Firebird::IAttachment* a);
void Wyrejestruj_polaczenie(Firebird::IAttachment* a) noexcept;
// Interrupts the statement each open connection is running (it then fails with the engine's
// "operation was cancelled"); from any thread except a signal handler. Afterwards Anulowano() is true
// until Zapomnij_anulowanie().
void Anuluj_operacje() noexcept;
bool Anulowano() noexcept;
void Zapomnij_anulowanie() noexcept;

// The engine's error code of a cancelled statement.
bool Blad_anulowania(long gdscode) noexcept;

} // namespace zelvok
