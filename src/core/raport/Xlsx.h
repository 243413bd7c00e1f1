// The spreadsheet report (.xlsx), written by libxlsxwriter: a workbook with a sheet per part of
// the report. Today one sheet, "Różnice": sekcja, emitor, opis, projekt 1, projekt 2, zmiana; values
// that are numbers stored as numbers (a spreadsheet shows them with its own decimal separator), the
// change as a fraction in a percent format, texts as texts; the header row frozen, with an
// autofilter; the run's summary and end below the rows, as in the csv report.
#pragma once

#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvok {

inline const QString kArkuszRoznic = QStringLiteral("Różnice");

// The workbook's bytes. The library writes to a file: it is made in a private folder of this user
// (with the library's own temporary files) and removed once read. None with a Polish *blad when it
// could not be made (no private folder, more rows than a sheet holds, a write error).
std::optional<QByteArray> Raport_xlsx(const ModelRaportu& m, QString* blad = nullptr);

} // namespace zelvok
