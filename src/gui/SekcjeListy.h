// The list's filter by text and section, and the counts of rows by section.
#pragma once

#include "raport/ModelRaportu.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace zelvok::gui {

// Rows shown for a filter text and a section (-1: every section). A text equal to an emitter's
// symbol shows that emitter's rows; any other text shows the rows that contain it (letters without
// regard to case), each emitter's first row kept above its matching rows.
std::vector<bool> Widoczne_wiersze(const std::vector<WierszRaportu>& wiersze, const QString& tekst, int sekcja = -1);

std::array<int, kLiczbaSekcji> Liczby_w_sekcjach(const std::vector<WierszRaportu>& wiersze);
// "Różnice: emitory 480, siatka obliczeniowa 3." or, with no rows, "Brak różnic."
QString Podsumowanie_sekcji(const std::array<int, kLiczbaSekcji>& liczby);

} // namespace zelvok::gui
