/*
 * Picks a report format from a file's extension or from a given name, and builds the report bytes
 * in that format. Raport_w_formacie is the one switch that sends each format to its writer; the
 * tsv writer lives here and writes row by row.
 */
#include "raport/Formaty.h"

#include "raport/Xlsx.h"
#include "raport/Zmiana.h"

namespace zelvok {

std::optional<FormatRaportu> Format_z_rozszerzenia(const QString& plik) {
    static const std::pair<const char*, FormatRaportu> rozszerzenia[] = {
        {"tsv", FormatRaportu::Tsv},  {"csv", FormatRaportu::Csv},   {"html", FormatRaportu::Html},
        {"htm", FormatRaportu::Html}, {"txt", FormatRaportu::Tekst}, {"json", FormatRaportu::Json},
        {"xlsx", FormatRaportu::Xlsx}};
    // Only the text after the last dot counts. A dot followed later by '/' lies in a directory
    // name, so "dane.old/wynik" has no extension and gives nullopt. "Raport.CSV" gives Csv after
    // toLower.
    const qsizetype kropka = plik.lastIndexOf(QLatin1Char('.'));
    if (kropka < 0 || plik.indexOf(QLatin1Char('/'), kropka) >= 0) return std::nullopt;
    const QString r = plik.mid(kropka + 1).toLower();
    for (const auto& [n, f] : rozszerzenia)
        if (r == QLatin1String(n)) return f;
    return std::nullopt;
}

std::optional<FormatRaportu> Format_z_nazwy(const QString& nazwa) {
    static const std::pair<const char*, FormatRaportu> formaty[] = {
        {"tsv", FormatRaportu::Tsv},     {"csv", FormatRaportu::Csv},   {"html", FormatRaportu::Html},
        {"tekst", FormatRaportu::Tekst}, {"json", FormatRaportu::Json}, {"xlsx", FormatRaportu::Xlsx}};
    // Names match exactly and only in lower case. The text format is named "tekst", while its
    // extension is ".txt".
    for (const auto& [n, f] : formaty)
        if (nazwa == QLatin1String(n)) return f;
    return std::nullopt;
}

// The clipboard's text, made as UTF-8 row by row: a list of a million rows is not held twice more.
QByteArray Raport_tsv(const ModelRaportu& m, bool zmiana) {
    // Only one line per row is written: no header, summary or end lines.
    QByteArray t;
    for (const WierszRaportu& w : m.wiersze) {
        t += w.opis.toUtf8();
        t += '\t';
        t += w.projekt1.toUtf8();
        t += '\t';
        t += w.projekt2.toUtf8();
        if (zmiana) {
            t += '\t';
            t += Tekst_zmiany(Zmiana_wiersza(w)).toUtf8();
        }
        t += "\r\n";
    }
    return t;
}

QByteArray Raport_w_formacie(FormatRaportu f, const ModelRaportu& m, bool zmiana) {
    switch (f) {
    case FormatRaportu::Tsv:
        return Raport_tsv(m, zmiana);
    case FormatRaportu::Csv:
        return Raport_csv(m);
    case FormatRaportu::Html:
        return Raport_html(m).toUtf8();
    case FormatRaportu::Tekst:
        return Raport_tekst(m, zmiana);
    case FormatRaportu::Xlsx:
        // A failed xlsx build turns into an empty array here rather than nullopt.
        return Raport_xlsx(m).value_or(QByteArray());
    case FormatRaportu::Json:
        // Json breaks out of the switch to the return below, so any value outside the enum also
        // gets the json report.
        break;
    }
    return Raport_json(m);
}

} // namespace zelvok
