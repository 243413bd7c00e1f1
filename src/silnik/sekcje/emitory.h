// The emitter section: counts, pairing by symbol, reading both emitters and comparing them
// (porownaj_emitory.h).
#pragma once

#include "sekcje/Sekcja.h"

namespace zelvok {

// Ukonczony when the run may go on to the grid; otherwise how it ended.
StanKonca Testuj_emitory(KontekstSekcji& k);

} // namespace zelvok
