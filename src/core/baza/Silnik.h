// Start-up of the embedded Firebird engine.
#pragma once

namespace zelvok {

// Makes the embedded engine share database files with other processes (its default mode opens
// them exclusively): gives the client a private root folder whose firebird.conf selects the shared
// mode, with the installed engine's plugins and character sets linked in. Leaves an explicitly set
// FIREBIRD variable alone. Must run before the first database call.
void Przygotuj_silnik_wbudowany();

// Stops the engine's threads after every connection has been closed; the last call of a program.
void Zamknij_silnik();

} // namespace zelvok
