/*
 * Builds the terminal report in two passes. The first turns every row into one-line cells and
 * finds each column's width. The second writes a heading and a dashed rule wherever the section
 * differs from the previous row's, then the padded rows, and after them the summary, the end, an
 * error's reason and the warning. Lines end in LF alone and the result is UTF-8.
 */
#include "raport/Formaty.h"

#include "raport/Zmiana.h"

#include <algorithm>

namespace zelvok {

namespace {

// One line without tabs or other control characters, which would break the columns.
QString Komorka_tekstu(const QString& s) {
    // After Jedna_linia, every control character, tab included, becomes a blank.
    QString t = Jedna_linia(s);
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return t;
}

QString Wyrownaj(const QString& t, qsizetype szerokosc, bool do_prawej) {
    // Qt's justify calls do not cut a longer text by default, so an overlong cell pushes the later
    // columns right.
    return do_prawej ? t.rightJustified(szerokosc, QLatin1Char(' ')) : t.leftJustified(szerokosc, QLatin1Char(' '));
}

} // namespace

QByteArray Raport_tekst(const ModelRaportu& m, bool zmiana) {
    struct Linia {
        QString opis, w1, w2, zmiana;
    };
    const Linia naglowki = {QStringLiteral("Opis różnicy"), QStringLiteral("Projekt 1"), QStringLiteral("Projekt 2"),
                            QStringLiteral("Zmiana [%]")};
    // A row without values (a missing emitter, for example) is free to run past the columns.
    qsizetype szer[4] = {naglowki.opis.size(), naglowki.w1.size(), naglowki.w2.size(), naglowki.zmiana.size()};
    std::vector<Linia> linie;
    linie.reserve(m.wiersze.size());
    for (const WierszRaportu& w : m.wiersze) {
        linie.push_back({Komorka_tekstu(w.opis), Komorka_tekstu(w.projekt1), Komorka_tekstu(w.projekt2),
                         zmiana ? Tekst_zmiany(Zmiana_wiersza(w)) : QString()});
        const Linia& l = linie.back();
        // Rows with both values empty widen no column. The headings still set the minimum widths,
        // e.g. "Projekt 1" keeps column 1 at least 9 wide.
        if (l.w1.isEmpty() && l.w2.isEmpty()) continue;
        szer[0] = std::max(szer[0], l.opis.size());
        szer[1] = std::max(szer[1], l.w1.size());
        szer[2] = std::max(szer[2], l.w2.size());
        szer[3] = std::max(szer[3], l.zmiana.size());
    }

    QString t;
    auto linia = [&](const Linia& l) {
        // A row without values is printed as its description alone.
        if (l.w1.isEmpty() && l.w2.isEmpty()) {
            t += l.opis;
        } else {
            t += Wyrownaj(l.opis, szer[0], false) + QStringLiteral("  ") +
                 Wyrownaj(l.w1, szer[1], Wyglada_na_liczbe(l.w1)) + QStringLiteral("  ") +
                 Wyrownaj(l.w2, szer[2], Wyglada_na_liczbe(l.w2));
            if (zmiana) t += QStringLiteral("  ") + Wyrownaj(l.zmiana, szer[3], true);
        }
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        t += QLatin1Char('\n');
    };
    bool pierwsza = true;
    for (size_t i = 0; i < m.wiersze.size(); ++i) {
        // Headings follow changes between neighbouring rows, so the rows must come grouped by
        // section; a section that returns later gets a second heading.
        if (i == 0 || m.wiersze[i].sekcja != m.wiersze[i - 1].sekcja) {
            if (!pierwsza) t += QLatin1Char('\n');
            pierwsza = false;
            t += QStringLiteral("== ") + Tytul_sekcji(m.wiersze[i].sekcja) + QStringLiteral(" ==\n");
            linia(naglowki);
            // Each dash run has its column's width, so the rule lines up with the padded cells.
            linia({QString(szer[0], QLatin1Char('-')), QString(szer[1], QLatin1Char('-')),
                   QString(szer[2], QLatin1Char('-')), QString(szer[3], QLatin1Char('-'))});
        }
        linia(linie[i]);
    }
    // A blank line separates the last table from the footer only when a table was written.
    if (!pierwsza) t += QLatin1Char('\n');
    if (!m.podsumowanie.trimmed().isEmpty()) t += Komorka_tekstu(m.podsumowanie).trimmed() + QLatin1Char('\n');
    t += Komorka_tekstu(m.Opis_konca()) + QLatin1Char('\n');
    if (m.stan == StanKonca::Blad && !m.przyczyna.isEmpty())
        t += QStringLiteral("Błąd: ") + Komorka_tekstu(m.przyczyna) + QLatin1Char('\n');
    if (!m.ostrzezenie.isEmpty()) t += Komorka_tekstu(m.ostrzezenie) + QLatin1Char('\n');
    return t.toUtf8();
}

} // namespace zelvok
