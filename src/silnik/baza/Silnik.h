// Start-up of the embedded Firebird engine.
#pragma once

#include <QString>

namespace zelvok {

// Gives the Firebird client a private root folder (plugins and messages of the installed engine
// linked in, character sets copied, our firebird.conf) before the first database call. Leaves an
// explicitly set FIREBIRD variable alone.
//
// Processes that open one database file coordinate only through one lock folder. When the
// engine's common lock folder (FIREBIRD_LOCK, else /tmp/firebird) is open to this user, the engine
// runs in the shared mode there, side by side with every other program. Otherwise (an ordinary
// user outside the server's group) it runs in the exclusive mode with a lock folder of its own:
// a file is then held by one process at a time, which the engine enforces with a lock on the
// database file itself, and the program holds files only for the time of a run.
//
// Returns an empty text when the engine is ready, otherwise a Polish message why the private folder
// cannot be made (the program must not go on: the engine's defaults would take files exclusively
// in a folder of the whole machine).
QString Przygotuj_silnik_wbudowany();

// Why the private folders are not in the temporary folder, when they are not (say once); else empty.
QString Uwaga_o_folderach();

// Under the C locale file names go to the engine as UTF-8, as Qt reads them. Called by each front
// once its application object has set the locale, before the first connection.
void Nazwy_plikow_w_utf8();

// Whether a lock folder may be shared with other programs: a real folder (not a link) owned by
// root or by the engine's own system user ("firebird"), or by this user when the FIREBIRD_LOCK
// variable names it, that no other user may write (group write only for that system user's group),
// open to this user, with every lock file in it open to this user. Anything else could hold links
// or files planted by another user.
bool Folder_blokad_do_wspoldzielenia(const QByteArray& folder, bool z_ustawienia);

// True when the engine shares files through the common lock folder, false in the exclusive mode.
bool Silnik_wspoldzielony();

// The private root folder (empty before the start-up or with FIREBIRD set by the user).
QString Folder_silnika();

// Takes the termination signals over (narzedzia/Sygnaly.h) and keeps the database client from
// reacting to SIGINT and SIGTERM on its own: it would shut the whole engine down underneath the
// running program, so that every later call fails and closing a connection spins. The program shuts
// it down itself once its run has stopped. Called by the programs that read projects, after the
// engine's start-up.
void Przejmij_sygnaly_silnika();

// Called by Zamknij_silnik() with the exit code just before the engine's shutdown (the guard sets its
// deadline there); nullptr: nothing.
void Przed_zamknieciem_silnika(void (*wywolanie)(int kod));

// Stops the engine's threads after every connection has been closed; the last call of a program,
// which then returns `kod`. An attach given up on (Polaczenie_w_tle.h) is waited for first, at most
// until its time limit; when one still hangs in the client after that, the engine cannot be shut
// down under it, nor its clean-up at exit run: the process then ends here at once with `kod`, its
// standard streams flushed.
int Zamknij_silnik(int kod = 0);

} // namespace zelvok
