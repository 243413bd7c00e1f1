/*
 * Makes control characters in a text visible for a terminal. Znaki_sterujace_jawnie copies the
 * text up to its first control character, then replaces each control character with the C escapes
 * Bajt_jawnie gives for its UTF-8 bytes.
 */
#include "narzedzia/Znaki_sterujace.h"

namespace zelvok {

namespace {

// A tab or carriage return counts, so it turns into \t or \r; only the line feed passes through.
bool Sterujacy(char16_t c) { return (c < 0x20 && c != u'\n') || (c >= 0x7F && c <= 0x9F); }

} // namespace

QByteArray Bajt_jawnie(unsigned char c) {
    switch (c) {
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default: {
        // Three octal digits, high bits first: 0x1B gives \033.
        const char osemkowo[] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)), static_cast<char>('0' + ((c >> 3) & 7)),
                                 static_cast<char>('0' + (c & 7))};
        return QByteArray(osemkowo, sizeof osemkowo);
    }
    }
}

QString Znaki_sterujace_jawnie(const QString& tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && !Sterujacy(tekst[i].unicode())) ++i;
    // Nothing to escape: the input itself is returned.
    if (i == tekst.size()) return tekst;
    QString w = tekst.left(i);
    // A C1 character is two UTF-8 bytes, so U+0085 becomes \302\205.
    for (; i < tekst.size(); ++i) {
        if (!Sterujacy(tekst[i].unicode())) {
            w += tekst[i];
            continue;
        }
        // The character's UTF-8 bytes (one below DEL), as git writes a byte it quotes.
        for (const char b : QString(tekst[i]).toUtf8()) w += QLatin1String(Bajt_jawnie(static_cast<unsigned char>(b)));
    }
    return w;
}

} // namespace zelvok
