/*
 * Recognises git's external-diff arguments at the end of the argument list, quotes names for
 * header lines as git does, and turns file names given as bytes into paths that can be opened.
 * Jako_wywolanie_gita validates the hex and mode slots through Hex_gita and Tryb_gita.
 * Nazwa_jak_w_gicie walks the name with Dlugosc_utf8, so valid multibyte letters pass whole and
 * any other byte is escaped. Sciezka_do_otwarcia and Bajty_pozycyjnych together recover the exact
 * bytes of positional arguments and open those that decoding would change.
 */
#include "Wywolanie_gita.h"

#include "narzedzia/Znaki_sterujace.h"

#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>

namespace zelvok {

namespace {

bool Hex_gita(const QByteArray& a) {
    // Forty or sixty-four lowercase hex digits, or the single "." git gives for a missing side.
    static const QRegularExpression hex(QStringLiteral("^([0-9a-f]{40}|[0-9a-f]{64}|\\.)$"));
    return hex.match(QString::fromLatin1(a)).hasMatch();
}

bool Tryb_gita(const QByteArray& a) {
    // Six octal digits such as 100644, or ".".
    static const QRegularExpression tryb(QStringLiteral("^([0-7]{6}|\\.)$"));
    return tryb.match(QString::fromLatin1(a)).hasMatch();
}

// git's seven arguments from index i on.
bool Siedem_gita(const std::vector<QByteArray>& a, std::size_t i) {
    // Only the hex and mode slots are checked; the paths at i, i+1 and i+4 may be anything.
    return Hex_gita(a[i + 2]) && Tryb_gita(a[i + 3]) && Hex_gita(a[i + 5]) && Tryb_gita(a[i + 6]);
}

// The length of the valid UTF-8 sequence at `i`, 0 when there is none.
int Dlugosc_utf8(const QByteArray& s, qsizetype i) {
    // Past the end b gives 0, which fails every continuation range, so a truncated sequence yields
    // 0.
    const auto b = [&](qsizetype k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = b(i);
    if (c < 0x80) return 1;
    int n = 0;
    unsigned od = 0x80, doo = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) od = 0xA0;
        if (c == 0xED) doo = 0x9F; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) od = 0x90;
        if (c == 0xF4) doo = 0x8F;
    } else {
        // C0, C1, F5 to FF and a lone continuation byte 80 to BF start no sequence.
        return 0;
    }
    // E0 A0 80 gives 3, while the overlong E0 9F BF gives 0 because 9F is below od.
    if (b(i + 1) < od || b(i + 1) > doo) return 0;
    for (int k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

} // namespace

// Lines of git's text are separated by \n, so "copy from" must start the text or follow a newline.
bool WywolanieGita::Skopiowany() const { return opis.contains("\ncopy from ") || opis.startsWith("copy from "); }

int WywolanieGita::Podobienstwo() const {
    static const QRegularExpression podobienstwo(QStringLiteral("(?:^|\\n)similarity index (\\d+)%"));
    const QRegularExpressionMatch m = podobienstwo.match(QString::fromUtf8(opis));
    // "similarity index 90%" gives 90.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::optional<WywolanieGita> Jako_wywolanie_gita(const std::vector<QByteArray>& a) {
    const std::size_t n = a.size();
    WywolanieGita g;
    std::size_t i = 0;
    // The nine-argument form is tried first and needs a non-empty new path; with n = 9, i = 0,
    // a[7] is the new path and a[8] git's text.
    if (n >= 9 && Siedem_gita(a, n - 9) && !a[n - 2].isEmpty()) {
        i = n - 9;
        g.nowa_sciezka = a[n - 2];
        g.opis = a[n - 1];
        g.liczba_argumentow = 9;
    } else if (n >= 7 && Siedem_gita(a, n - 7)) {
        i = n - 7;
    } else {
        return std::nullopt;
    }
    g.sciezka = a[i];
    g.stary = a[i + 1];
    g.stary_hex = QString::fromLatin1(a[i + 2]);
    g.nowy = a[i + 4];
    g.nowy_hex = QString::fromLatin1(a[i + 5]);
    // A "." hex marks the missing side: added when the old one is missing, deleted when the new
    // one is.
    g.dodany = g.stary_hex == QLatin1String(".");
    g.usuniety = g.nowy_hex == QLatin1String(".");
    return g;
}

QByteArray Nazwa_jak_w_gicie(const QByteArray& nazwa) {
    QByteArray w;
    bool cytowac = false;
    for (qsizetype i = 0; i < nazwa.size();) {
        const auto c = static_cast<unsigned char>(nazwa[i]);
        // dl is above 1 only for a valid multibyte sequence; ASCII gives 1 and an invalid byte 0,
        // both handled one byte at a time.
        const int dl = Dlugosc_utf8(nazwa, i);
        if (dl > 1) { // a letter beyond ASCII, as it is
            w += nazwa.mid(i, dl);
            i += dl;
            continue;
        }
        ++i;
        if (c == '"' || c == '\\') {
            w += '\\';
            w += static_cast<char>(c);
            cytowac = true;
        } else if (c < 0x20 || c >= 0x7F) { // a control character, DEL, a byte outside UTF-8
            w += Bajt_jawnie(c);
            cytowac = true;
        } else {
            w += static_cast<char>(c);
        }
    }
    // a"b becomes "a\"b" with quotes; a plain ASCII name comes back unquoted.
    return cytowac ? '"' + w + '"' : w;
}

QString Sciezka_do_otwarcia(const QByteArray& bajty) {
    const QString tekst = QFile::decodeName(bajty);
    // A name that survives decoding and re-encoding unchanged is opened by its text.
    if (QFile::encodeName(tekst) == bajty) return tekst;
    // The file is opened here by its bytes and named through the descriptor, which this process
    // keeps open to its end. The engine never gets the name: it reads a snapshot under a plain name.
    const int fd = ::open(bajty.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // On failure the decoded text is returned, so the later open fails and names it.
    if (fd < 0) return tekst;
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

std::vector<QByteArray> Bajty_pozycyjnych(const QStringList& pozycyjne, const std::vector<QByteArray>& argumenty) {
    // Each entry starts as its re-encoded text, so a positional without a matching raw argument
    // still has bytes.
    std::vector<QByteArray> w(static_cast<std::size_t>(pozycyjne.size()));
    for (qsizetype j = pozycyjne.size() - 1; j >= 0; --j)
        w[static_cast<std::size_t>(j)] = QFile::encodeName(pozycyjne[j]);
    auto a = argumenty.rbegin();
    // Positionals {a, b} with arguments {--tak, a, b}: b fills slot 1, a slot 0, and the loop
    // stops at j < 0 before reaching --tak.
    for (qsizetype j = pozycyjne.size() - 1; j >= 0 && a != argumenty.rend(); ++a)
        if (QFile::decodeName(*a) == pozycyjne[j]) w[static_cast<std::size_t>(j--)] = *a;
    return w;
}

} // namespace zelvok
