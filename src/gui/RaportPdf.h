// The report as a PDF document (A4), drawn row by row: every difference row whole on one page, the
// same column widths in every section, the table's head again on every page. Safe to call off the
// GUI thread.
#pragma once

#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <functional>

namespace zelvok::gui {

// Called now and then with the rows drawn so far; returning false cancels (the result is empty then).
using PostepZapisu = std::function<bool(qsizetype zrobione, qsizetype wszystkie)>;

QByteArray Raport_pdf(const ModelRaportu& m, const PostepZapisu& postep = {});

} // namespace zelvok::gui
