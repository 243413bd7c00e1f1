/*
 * Builds the printable XHTML page of a comparison as one QString. It starts with a fixed style
 * sheet, a header table of the compared files, and the end, reason, summary and warning
 * paragraphs. Then comes one table per section of Sekcje_raportu, with emitter bands and the
 * section's note under it, and the SVG map last when the model has one. Text taken from the
 * model's rows and header passes through Xml, which puts it on one line and escapes it.
 */
#include "raport/Formaty.h"

#include "mapa/MapaSvg.h"
#include "narzedzia/Tekst_xml.h"
#include "raport/Zmiana.h"

namespace zelvok {

namespace {

// Text for an XHTML page: on one line, escaped, without characters XML does not allow.
QString Xml(const QString& s) { return Tekst_xml(Jedna_linia(s)); }

// An invalid date gives an empty text.
QString Data(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

QString Wiersz_pliku(const QString& nazwa, const OpisPliku& p) {
    QString t = QStringLiteral("<tr><th align=\"left\">") + Xml(nazwa) + QStringLiteral("</th><td>") + Xml(p.sciezka);
    // A negative size marks a path with no file (OpisPliku::Z_pliku leaves it at -1), so only the
    // path and "(brak pliku)" are shown. Otherwise a second line gives the size from
    // Rozmiar_czytelny and the change time.
    if (p.rozmiar < 0)
        t += QStringLiteral(" (brak pliku)");
    else
        t += QStringLiteral("<br/><span class=\"plik\">") + Rozmiar_czytelny(p.rozmiar) +
             QStringLiteral(", zmieniony ") + Data(p.zmieniony) + QStringLiteral("</span>");
    return t + QStringLiteral("</td></tr>\n");
}

QString Komorka_html(const QString& s) {
    // Values that Wyglada_na_liczbe accepts, such as "-2,5" or "1.5e3", get the liczba class and
    // align="right"; other text stays left-aligned.
    if (Wyglada_na_liczbe(s))
        return QStringLiteral("<td class=\"liczba\" align=\"right\">") + Xml(s) + QStringLiteral("</td>");
    return QStringLiteral("<td>") + Xml(s) + QStringLiteral("</td>");
}

// The stan-* rules colour every end state except ukonczony in dark red. Rows and the map avoid
// page breaks inside them.
const char* const kStyl =
    "body { font-family: sans-serif; font-size: 10pt; }\n"
    "h1 { font-size: 14pt; }\n"
    "h2 { font-size: 12pt; margin-top: 1.2em; page-break-after: avoid; }\n"
    "table { border-collapse: collapse; }\n"
    "table.roznice { width: 100%; }\n"
    "table.roznice th, table.roznice td { border: 1px solid #888; padding: 2px 6px; "
    "vertical-align: top; }\n"
    "table.naglowek th, table.naglowek td { padding: 1px 12px 1px 0; text-align: left; vertical-align: top; }\n"
    ".plik { color: #444; font-size: 9pt; }\n"
    "tr.emitor th { background: #e8e8e8; text-align: left; }\n"
    "td.liczba { text-align: right; white-space: nowrap; }\n"
    "tr { page-break-inside: avoid; }\n"
    "thead { display: table-header-group; }\n"
    ".koniec { font-weight: bold; }\n"
    ".stan-zatrzymany, .stan-przerwany, .stan-blad, .stan-niewykonany { color: #a00000; }\n"
    ".uwaga { font-style: italic; }\n"
    "svg.mapa { max-width: 100%; height: auto; page-break-inside: avoid; }\n";

} // namespace

QString Raport_html(const ModelRaportu& m) {
    const NaglowekRaportu& n = m.naglowek;
    QString t;
    t += QStringLiteral("<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"pl\" xml:lang=\"pl\">\n"
                        "<head>\n<meta charset=\"utf-8\"/>\n<title>Porównanie projektów ") +
         Xml(n.projekt1.sciezka) + QStringLiteral(" i ") + Xml(n.projekt2.sciezka) +
         QStringLiteral("</title>\n<style type=\"text/css\">\n") + QString::fromLatin1(kStyl) +
         QStringLiteral("</style>\n</head>\n<body>\n");
    t += QStringLiteral("<h1>Porównanie dwóch projektów pakietu &quot;Zelvok FB&quot;</h1>\n");
    t += QStringLiteral("<table class=\"naglowek\" cellspacing=\"0\" cellpadding=\"2\">\n");
    t += Wiersz_pliku(QStringLiteral("Projekt 1"), n.projekt1);
    t += Wiersz_pliku(QStringLiteral("Projekt 2"), n.projekt2);
    t += Wiersz_pliku(QStringLiteral("Biblioteka"), n.biblioteka);
    t += QStringLiteral("<tr><th align=\"left\">Data porównania</th><td>") + Data(n.data) +
         QStringLiteral("</td></tr>\n<tr><th align=\"left\">Wersja programu</th><td>") + Xml(n.wersja) +
         QStringLiteral("</td></tr>\n</table>\n");

    // The class is "stan-" plus Klucz_stanu, e.g. "stan-zatrzymany", which the style sheet's
    // stan-* rules match.
    const QString klasa_stanu = QStringLiteral("stan-") + Klucz_stanu(m.stan);
    t += QStringLiteral("<p class=\"koniec ") + klasa_stanu + QStringLiteral("\">") + Xml(m.Opis_konca()) +
         QStringLiteral("</p>\n");
    // The reason is printed only for an end by error; in other states it stays off the page.
    if (m.stan == StanKonca::Blad && !m.przyczyna.isEmpty())
        t += QStringLiteral("<p class=\"blad ") + klasa_stanu + QStringLiteral("\">") + Xml(m.przyczyna) +
             QStringLiteral("</p>\n");
    if (!m.podsumowanie.trimmed().isEmpty())
        t += QStringLiteral("<p class=\"podsumowanie\">") + Xml(m.podsumowanie.trimmed()) + QStringLiteral("</p>\n");
    if (!m.ostrzezenie.isEmpty())
        t += QStringLiteral("<p class=\"ostrzezenie\" style=\"color: #a00000; font-weight: bold\">") +
             Xml(m.ostrzezenie) + QStringLiteral("</p>\n");
    // The count covers every row, the przebieg section's rows included.
    t += QStringLiteral("<p>Liczba różnic: ") + QString::number(m.wiersze.size()) + QStringLiteral("</p>\n");

    for (Sekcja s : m.Sekcje_raportu()) {
        const QString tytul = Tytul_sekcji(s);
        t += QStringLiteral("<h2>") + Xml(tytul) + QStringLiteral("</h2>\n");
        // The table is built in its own string and added only when the section had a row, so an
        // empty section gets just its heading and note.
        QString tabela;
        bool pierwszy = true;
        QString emitor;
        for (const WierszRaportu& w : m.wiersze) {
            if (w.sekcja != s) continue;
            // The table's opening tag and head row are written at the section's first matching
            // row.
            if (pierwszy)
                tabela += QStringLiteral("<table class=\"roznice\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                                         "width=\"100%\">\n<thead><tr><th align=\"left\">Opis różnicy</th>"
                                         "<th align=\"left\">Projekt 1</th><th align=\"left\">Projekt 2</th>"
                                         "<th align=\"right\">Zmiana [%]</th></tr>"
                                         "</thead>\n<tbody>\n");
            // A band opens when the row has an emitter and this is the table's first row or the
            // emitter differs from the previous row's. emitor starts empty in each section. Rows
            // with emitters E1, E1, empty, E1 get bands before the first and the fourth: the empty
            // row takes no band but still resets the comparison.
            if (!w.emitor.isEmpty() && (pierwszy || emitor != w.emitor))
                tabela += QStringLiteral("<tr class=\"emitor\"><th colspan=\"4\" align=\"left\">") +
                          Xml(Naglowek_emitora(w.emitor)) + QStringLiteral("</th></tr>\n");
            emitor = w.emitor;
            pierwszy = false;
            // The last cell holds Tekst_zmiany of the row's relative change.
            tabela += QStringLiteral("<tr class=\"wiersz\"><td>") + Xml(w.opis) + QStringLiteral("</td>") +
                      Komorka_html(w.projekt1) + Komorka_html(w.projekt2) +
                      QStringLiteral("<td class=\"liczba zmiana\" align=\"right\">") + Tekst_zmiany(Zmiana_wiersza(w)) +
                      QStringLiteral("</td></tr>\n");
        }
        if (!pierwszy) t += tabela + QStringLiteral("</tbody>\n</table>\n");
        // !pierwszy tells Uwaga_sekcji whether the section had rows, which decides whether it says
        // "Brak różnic.".
        const ModelRaportu::Uwaga uwaga = m.Uwaga_sekcji(s, !pierwszy);
        if (!uwaga.tekst.isEmpty())
            t += (uwaga.nieporownana ? QStringLiteral("<p class=\"uwaga\">") : QStringLiteral("<p>")) + uwaga.tekst +
                 QStringLiteral("</p>\n");
    }
    // The map comes after every section, as the inline SVG element from Mapa_svg_element.
    if (m.mapa) t += QStringLiteral("<h2>Mapa emitorów i siatek</h2>\n") + Mapa_svg_element(*m.mapa);
    t += QStringLiteral("</body>\n</html>\n");
    return t;
}

} // namespace zelvok
