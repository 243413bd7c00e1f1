// The report of a comparison in the formats people and scripts read.
#pragma once

#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace zelvok {

enum class FormatRaportu { Tsv, Csv, Html, Tekst, Json };
std::optional<FormatRaportu> Format_z_nazwy(const QString& nazwa); // "tsv", "csv", "html", "tekst", "json"

// Exactly the clipboard text: description, tab, value 1, tab, value 2, CR LF per row.
QByteArray Raport_tsv(const ModelRaportu& m);
// RFC 4180 with ';' between fields, CR LF after records, UTF-8 with a byte-order mark; columns
// sekcja, emitor, opis, projekt 1, projekt 2; the summary and the end as rows of the section
// "przebieg". No field holds a line break.
QByteArray Raport_csv(const ModelRaportu& m);
// One self-contained, printable page (well-formed XHTML) with the header data, the end, and the
// rows grouped by section and emitter.
QString Raport_html(const ModelRaportu& m);
// Aligned columns for a terminal, a heading per section, the summary and the end last.
QByteArray Raport_tekst(const ModelRaportu& m);
// An object with "wiersze" (opis, projekt1, projekt2, sekcja, emitor), "podsumowanie", "wynik",
// "koniec", "nieporownane", "naglowek" and, after an error, "blad".
QByteArray Raport_json(const ModelRaportu& m);

QByteArray Raport_w_formacie(FormatRaportu f, const ModelRaportu& m);

} // namespace zelvok
