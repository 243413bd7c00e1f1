// The report of a comparison in the formats people and scripts read.
#pragma once

#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvok {

enum class FormatRaportu { Tsv, Csv, Html, Tekst, Json, Xlsx };
// "tsv", "csv", "html", "tekst", "json", "xlsx"
std::optional<FormatRaportu> Format_z_nazwy(const QString& nazwa);
// The form a file's extension asks for, in any letter case: .tsv, .csv, .html and .htm, .txt (tekst),
// .json, .xlsx; nullopt for another extension or none.
std::optional<FormatRaportu> Format_z_rozszerzenia(const QString& plik);

// Exactly the clipboard text: description, tab, value 1, tab, value 2, CR LF per row. With `zmiana`
// the relative change in percent (Tekst_zmiany) follows as a fourth field.
QByteArray Raport_tsv(const ModelRaportu& m, bool zmiana = false);
// RFC 4180 with ';' between fields, CR LF after records, UTF-8 with a byte-order mark; columns
// sekcja, emitor, opis, projekt 1, projekt 2, zmiana [%]; the summary and the end as rows of the
// section "przebieg". No field holds a line break.
QByteArray Raport_csv(const ModelRaportu& m);
// One self-contained, printable page (well-formed XHTML) with the header data, the end, and the
// rows grouped by section and emitter, the change in percent in their last column.
QString Raport_html(const ModelRaportu& m);
// Aligned columns for a terminal, a heading per section, the summary and the end last; with
// `zmiana` a fourth column "Zmiana [%]".
QByteArray Raport_tekst(const ModelRaportu& m, bool zmiana = false);
// An object with "wiersze" (opis, projekt1, projekt2, sekcja, emitor, zmiana: the change in percent
// as a number or null), "podsumowanie", "wynik", "koniec", "nieporownane", "naglowek" and, after an
// error, "blad".
QByteArray Raport_json(const ModelRaportu& m);

// The report in a format; `zmiana`: the change column in tsv and tekst too (the other formats always
// have it). An xlsx report that could not be made is empty: Raport_xlsx (raport/Xlsx.h) says why.
QByteArray Raport_w_formacie(FormatRaportu f, const ModelRaportu& m, bool zmiana = false);

} // namespace zelvok
