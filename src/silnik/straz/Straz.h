// The guard of a process that reads projects: whatever the engine does, the process ends in time
// and says why.
//  - A termination signal interrupts the running statements at once (the run then stops at its next
//    check point as after "Przerwij"); if the engine has not returned 2 s later, the process ends with
//    128 + the signal's number after a message.
//  - A call that makes no progress for the configured wait is interrupted; the run then ends with a
//    message naming the file (Opis_zastoju()); if the engine does not return, the process ends with
//    code 2 after that message.
//  - A crash signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) ends the process with code 2 after a
//    message prepared beforehand, naming the file a call was reading.
// Whichever way the guard ends the process, it first removes the files registered for it
// (narzedzia/Sprzatanie.h): an output's temporary file, the snapshots.
#pragma once

#include "baza/Aktywnosc.h"

#include <QString>

namespace zelvok {

struct UstawieniaStrazy {
    // Seconds a call may go without any call returning; 0: no limit.
    int bez_postepu_s = 0;
    // The file names the messages use.
    QString projekt1, projekt2, biblioteka;
    // The process speaks the comparison protocol: a crash also writes its line ("awaria") on
    // standard output.
    bool protokol = false;
};

// Starts the guard (once; a later call only replaces the file names and the wait).
void Uruchom_straz(const UstawieniaStrazy& u);

// The process is ending with `kod`: if it is still there `ms` later (the engine's shutdown can wait
// on a damaged file for ever), it ends with that code at once. Nothing when the guard is not running.
void Termin_wyjscia(int kod, int ms);

// Held around a write of whole protocol lines to standard output; one thread at a time. A crash in
// another thread waits for its end (at most a fifth of a second) before it writes its own line
// there, and writes none when the wait runs out, so that the crash line never lands inside another
// line (a pipe keeps only writes of up to 4 KiB whole).
class ZapisWierszy {
  public:
    ZapisWierszy() noexcept;
    ~ZapisWierszy();
    ZapisWierszy(const ZapisWierszy&) = delete;
    ZapisWierszy& operator=(const ZapisWierszy&) = delete;
};

// Why the guard interrupted a call that made no progress; empty when it did not.
QString Opis_zastoju();

} // namespace zelvok
