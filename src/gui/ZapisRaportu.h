// "Zapisz raport…": the list of differences saved as an HTML page, a CSV sheet or a PDF document.
#pragma once

#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace zelvok::gui {

// The report as a PDF document (A4), laid out from the same page as the HTML report.
QByteArray Raport_pdf(const ModelRaportu& m);

// Writes the report in the format the file's extension names (.html/.htm, .csv, .pdf); false with
// the reason in blad when the extension is none of these or the file cannot be written.
bool Zapisz_raport_do_pliku(const ModelRaportu& m, const QString& plik, QString* blad);

// Asks for a file in a Polish save dialog (name "ZapisRaportu"), then writes the report there;
// a failure is shown in a message box. Returns the file written, or an empty text.
QString Zapisz_raport(const ModelRaportu& m, const QString& folder, QWidget* rodzic);

} // namespace zelvok::gui
