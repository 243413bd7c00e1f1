/*
 * Converts between WIN1250 bytes and Qt's Unicode strings through iconv. Input that is pure ASCII
 * skips iconv, since those bytes mean the same in WIN1250, UTF-8 and Latin-1. Each public function
 * holds one thread_local Konwerter for its direction. Konwertuj grows the output buffer as needed
 * and writes a replacement for each byte iconv rejects.
 */
#include "narzedzia/Kodowanie.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>
#include <string>

namespace zelvok {

namespace {

class Konwerter {
  public:
    // When iconv_open fails it returns (iconv_t)-1, and the constructor throws. So any Konwerter
    // that exists holds a usable descriptor, and the destructor closes it without a check.
    Konwerter(const char* do_kodu, const char* z_kodu) : cd_(iconv_open(do_kodu, z_kodu)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv nie obsługuje ") + z_kodu + " -> " + do_kodu);
    }
    ~Konwerter() { iconv_close(cd_); }
    // Copies are forbidden because two of them would close the same descriptor twice.
    Konwerter(const Konwerter&) = delete;
    Konwerter& operator=(const Konwerter&) = delete;

    // Converts the whole input; a byte that cannot be converted becomes `zastepczy`.
    std::string Konwertuj(const char* dane, std::size_t dlugosc, const std::string& zastepczy) {
        std::string wynik;
        // The buffer starts at 4 bytes per input byte plus 16. When that is not enough, the E2BIG
        // branch below doubles it.
        wynik.resize(dlugosc * 4 + 16);
        char* we = const_cast<char*>(dane);
        std::size_t zostalo_we = dlugosc;
        char* wy = wynik.data();
        std::size_t zostalo_wy = wynik.size();
        // Resets the descriptor's shift state. A thread_local descriptor may still hold state from
        // an earlier call that stopped on an error.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        while (zostalo_we > 0) {
            if (iconv(cd_, &we, &zostalo_we, &wy, &zostalo_wy) != static_cast<std::size_t>(-1)) break;
            if (errno == E2BIG) {
                // Resizing may move the buffer, so the offset of wy is saved and wy is rebuilt
                // after. Example: 20 bytes written into 36 gives a buffer of 72, wy at data+20,
                // and 52 bytes left.
                const std::size_t uzyte = wy - wynik.data();
                wynik.resize(wynik.size() * 2);
                wy = wynik.data() + uzyte;
                zostalo_wy = wynik.size() - uzyte;
                continue;
            }
            // An invalid or incomplete sequence: put the replacement and go past one byte.
            const std::size_t uzyte = wy - wynik.data();
            // Cuts the string to what was written, then appends the replacement. The next resize
            // reserves room for the rest of the input again.
            wynik.resize(uzyte);
            wynik += zastepczy;
            wynik.resize(wynik.size() + zostalo_we * 4 + 16);
            wy = wynik.data() + uzyte + zastepczy.size();
            zostalo_wy = wynik.size() - uzyte - zastepczy.size();
            // On a rejected sequence, iconv leaves the input pointer at its start. Stepping one
            // byte means each byte of an incomplete multibyte sequence gets its own replacement.
            ++we;
            --zostalo_we;
        }
        // Drops the unused tail of the buffer.
        wynik.resize(wy - wynik.data());
        return wynik;
    }

  private:
    iconv_t cd_;
};

bool Tylko_ascii(const char* dane, int dlugosc) {
    for (int i = 0; i < dlugosc; ++i)
        if (static_cast<unsigned char>(dane[i]) >= 0x80) return false;
    return true;
}

} // namespace

QString Z_win1250(const char* dane, int dlugosc) {
    if (dlugosc <= 0) return QString();
    // ASCII reads the same in Latin-1, and fromLatin1 is cheaper than a round trip through iconv.
    if (Tylko_ascii(dane, dlugosc)) return QString::fromLatin1(dane, dlugosc);
    // A conversion descriptor keeps state between calls: every thread that converts has its own.
    thread_local Konwerter konwerter("UTF-8", "WINDOWS-1250");
    const std::string utf8 = konwerter.Konwertuj(dane, dlugosc, "\xEF\xBF\xBD");
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray Na_win1250(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    // UTF-8 that is all ASCII is already valid WIN1250 and is returned unchanged.
    if (Tylko_ascii(utf8.constData(), utf8.size())) return utf8;
    thread_local Konwerter konwerter("WINDOWS-1250", "UTF-8");
    QByteArray wynik;
    // Convert character by character so that one unrepresentable character becomes one "?".
    for (const QChar *p = s.constData(), *k = p + s.size(); p < k; ++p) {
        // A surrogate pair is converted as one character, so it yields one "?" instead of two. A
        // high surrogate in the last position is taken alone.
        int n = (p->isHighSurrogate() && p + 1 < k) ? 2 : 1;
        const QByteArray znak = QString(p, n).toUtf8();
        if (znak.size() == 1) {
            wynik += znak;
        } else {
            std::string w = konwerter.Konwertuj(znak.constData(), znak.size(), "?");
            // Every WIN1250 character is one byte. A result of any other length, such as several
            // "?" from the bytes of one rejected character, becomes a single "?".
            wynik += (w.size() == 1) ? QByteArray(w.data(), 1) : QByteArray("?");
        }
        // Together with the loop's ++p, this steps past both halves of a surrogate pair.
        p += n - 1;
    }
    return wynik;
}

} // namespace zelvok
