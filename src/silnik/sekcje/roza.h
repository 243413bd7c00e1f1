// The wind rose section: the identifiers of the two projects' wind roses.
#pragma once

#include "sekcje/Sekcja.h"

namespace zelvok {

void Testuj_id_rozy(KontekstSekcji& k);

} // namespace zelvok
