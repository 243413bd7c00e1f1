// Strict readers of the report formats for tests: CSV by RFC 4180 with ';', the HTML page as XML.
#pragma once

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <vector>

namespace zelvok::test {

// A strict reader of RFC 4180 text with ';' between fields: fails on a quote inside an unquoted
// field, on text after a closing quote, on a bare CR or LF, and on a record without CR LF.
struct Csv {
    std::vector<QStringList> rekordy;
    QString blad;
};

inline Csv Czytaj_csv(const QString& t) {
    Csv w;
    QStringList rekord;
    QString pole;
    qsizetype i = 0;
    auto blad = [&](const char* co) {
        w.blad = QString::fromLatin1(co) + QStringLiteral(" at ") + QString::number(i);
        return w;
    };
    while (i < t.size()) {
        pole.clear();
        if (t[i] == QLatin1Char('"')) {
            ++i;
            for (;;) {
                if (i >= t.size()) return blad("unterminated quoted field");
                if (t[i] == QLatin1Char('"')) {
                    if (i + 1 < t.size() && t[i + 1] == QLatin1Char('"')) {
                        pole += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                pole += t[i++];
            }
        } else {
            while (i < t.size() && t[i] != QLatin1Char(';') && t[i] != QLatin1Char('\r') && t[i] != QLatin1Char('\n')) {
                if (t[i] == QLatin1Char('"')) return blad("quote in unquoted field");
                pole += t[i++];
            }
        }
        rekord << pole;
        if (i < t.size() && t[i] == QLatin1Char(';')) {
            ++i;
            continue;
        }
        if (t.mid(i, 2) != QStringLiteral("\r\n")) return blad("record not ended by CR LF");
        i += 2;
        w.rekordy.push_back(rekord);
        rekord.clear();
    }
    return w;
}

// Reads the page as XML: every difference row is a <tr class="wiersz"> with three cells.
struct Strona {
    std::vector<QStringList> wiersze;
    QStringList emitory, sekcje, akapity;
    QString blad;
};

inline Strona Czytaj_html(const QString& html) {
    Strona s;
    QXmlStreamReader r(html);
    QStringList wiersz;
    QString klasa_wiersza;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            if (n == QLatin1String("tr")) {
                klasa_wiersza = r.attributes().value(QLatin1String("class")).toString();
                wiersz.clear();
            } else if (n == QLatin1String("td") && klasa_wiersza == QLatin1String("wiersz")) {
                wiersz << r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (n == QLatin1String("th") && klasa_wiersza == QLatin1String("emitor")) {
                s.emitory << r.readElementText();
            } else if (n == QLatin1String("h2")) {
                s.sekcje << r.readElementText();
            } else if (n == QLatin1String("p")) {
                s.akapity << r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("tr") && klasa_wiersza == QLatin1String("wiersz")) {
            s.wiersze.push_back(wiersz);
            klasa_wiersza.clear();
        }
    }
    if (r.hasError()) s.blad = r.errorString() + QStringLiteral(" line ") + QString::number(r.lineNumber());
    return s;
}

} // namespace zelvok::test
