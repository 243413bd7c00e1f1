// An attach made in a worker thread, so that the thread that starts it goes on processing events and
// may stop waiting ("Przerwij", closing the window, a signal) however long a silent server or another
// process's lock keeps the attach waiting.
#pragma once

#include "baza/Baza.h"

#include <QString>
#include <functional>
#include <memory>

namespace zelvok {

class PolaczenieWTle {
  public:
    // Starts the attach (Baza::Polacz) at once; rola names the file in messages about an attach that
    // hangs or crashes the engine.
    PolaczenieWTle(const QString& sciezka, const ParametryPolaczenia& parametry, RolaPliku rola = RolaPliku::Brak);
    // A connection that nobody took is closed. A worker still attaching is not waited for: it ends by
    // itself (the connect timeout bounds it) and closes what it opened; it touches nothing but its
    // own copy of the path and the parameters.
    ~PolaczenieWTle();
    PolaczenieWTle(const PolaczenieWTle&) = delete;
    PolaczenieWTle& operator=(const PolaczenieWTle&) = delete;

    // Waits for the end of the attach; `dalej` runs on the calling thread between waits of at most
    // `co_ile_ms` (not at all when the attach has ended in the first one). False, without waiting any
    // longer, when `dalej` returns false.
    bool Czekaj(const std::function<bool()>& dalej, int co_ile_ms = 20);
    // After the end: hands the connection over to `baza` (its earlier one closed), or throws the
    // error that ended the attach (BladBazy).
    void Przekaz(Baza& baza);

  private:
    struct Stan;
    std::shared_ptr<Stan> stan_;
};

// Waits for the attaches that were given up on, at most until the latest of their time limits (each
// CZAS_OCZEKIWANIA from its start, and a little more). True when none is left; false when one still
// hangs in the client, which must then not be shut down under it. Called by Zamknij_silnik().
// With `czekac` false only says whether none is left (a program ended by a signal does not wait).
bool Zaczekaj_na_polaczenia_w_tle(bool czekac = true);

} // namespace zelvok
