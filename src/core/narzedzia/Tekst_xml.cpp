/*
 * Escapes text for XML in one pass over the UTF-16 units, deciding each unit by the first test
 * that matches it.
 */
#include "narzedzia/Tekst_xml.h"

namespace zelvok {

QString Tekst_xml(const QString& s) {
    QString t;
    t.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const char16_t u = c.unicode();
        // A high surrogate followed by a low one is copied as a pair and the low unit skipped, so
        // the later isSurrogate test replaces only a lone half with U+FFFD.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            t += c;
            t += s.at(++i);
        } else if (u == u'&') {
            t += QStringLiteral("&amp;");
        } else if (u == u'<') {
            t += QStringLiteral("&lt;");
        } else if (u == u'>') {
            t += QStringLiteral("&gt;");
        } else if (u == u'"') {
            t += QStringLiteral("&quot;");
        } else if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c.isSurrogate() || u == 0xFFFE ||
                   u == 0xFFFF) {
            t += QChar(QChar::ReplacementCharacter);
        } else {
            t += c;
        }
    }
    return t;
}

} // namespace zelvok
