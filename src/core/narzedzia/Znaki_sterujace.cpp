#include "narzedzia/Znaki_sterujace.h"

namespace zelvok {

namespace {

bool Sterujacy(char16_t c) { return (c < 0x20 && c != u'\n') || (c >= 0x7F && c <= 0x9F); }

} // namespace

QString Znaki_sterujace_jawnie(const QString& tekst) {
    qsizetype i = 0;
    while (i < tekst.size() && !Sterujacy(tekst[i].unicode())) ++i;
    if (i == tekst.size()) return tekst;
    QString w = tekst.left(i);
    for (; i < tekst.size(); ++i) {
        const char16_t c = tekst[i].unicode();
        if (!Sterujacy(c)) {
            w += tekst[i];
            continue;
        }
        switch (c) {
        case u'\a':
            w += QLatin1String("\\a");
            break;
        case u'\b':
            w += QLatin1String("\\b");
            break;
        case u'\t':
            w += QLatin1String("\\t");
            break;
        case u'\v':
            w += QLatin1String("\\v");
            break;
        case u'\f':
            w += QLatin1String("\\f");
            break;
        case u'\r':
            w += QLatin1String("\\r");
            break;
        default: {
            // The character's UTF-8 bytes, as git writes a byte it quotes.
            const QByteArray bajty = QString(QChar(c)).toUtf8();
            for (const char b : bajty)
                w +=
                    QLatin1Char('\\') + QStringLiteral("%1").arg(static_cast<unsigned char>(b), 3, 8, QLatin1Char('0'));
        }
        }
    }
    return w;
}

} // namespace zelvok
