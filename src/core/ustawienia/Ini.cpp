/*
 * Reads and edits settings files line by line, loading the file again on every call without
 * caching it. Czytaj_linie reads the file only when it belongs to the user or root, decodes it as
 * UTF-8 or WIN1250 and splits it into lines. Czytaj scans the sections for the key. Zapisz edits
 * the list of lines and writes it back in the encoding the file was read in. Messages about
 * planted files go into the object's do_pokazania_ for the caller to show.
 */
#include "ustawienia/Ini.h"

#include "narzedzia/Kodowanie.h"
#include "narzedzia/Zapis_pliku.h"

#include <QMutex>
#include <QSet>
#include <QStringConverter>
#include <QStringList>

namespace zelvok {

namespace {

// A settings file in a folder that others may write is read only when it is our own (or root's):
// a planted file could send the password to another server. A planted object found by a read is
// handed out once per file (into *do_pokazania); a write reports it every time (its caller does,
// given stan_zapisu).
QStringList Czytaj_linie(const QString& sciezka, bool* utf8, std::optional<Wiadomosc>* do_pokazania,
                         StanOdczytu* stan_zapisu = nullptr, QString* blad_zapisu = nullptr) {
    QByteArray dane;
    QString blad;
    OpcjeOdczytu opcje;
    opcje.tylko_wlasne = true;
    const StanOdczytu stan = Czytaj_plik(sciezka, dane, &blad, opcje);
    if (stan_zapisu) {
        *stan_zapisu = stan;
        *blad_zapisu = blad;
    } else if (stan == StanOdczytu::Podrzucony) {
        // These statics are shared by all PlikIni objects and threads, so each path is reported
        // once per run.
        static QMutex mutex;
        static QSet<QString> zgloszone;
        QMutexLocker blokada(&mutex);
        if (!zgloszone.contains(sciezka)) {
            zgloszone.insert(sciezka);
            blokada.unlock();
            *do_pokazania = Wiadomosc{QStringLiteral("Błąd"), blad, MB_OK};
        }
    }
    // Any state other than a successful read gives no lines, so reads fall back to their defaults.
    if (stan != StanOdczytu::Odczytany) return {};
    const QString tekst = Dekoduj_plik_tekstowy(dane, utf8);
    QStringList linie = tekst.split(QLatin1Char('\n'));
    for (QString& l : linie)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    // This drops the empty element left by the final line break.
    if (!linie.isEmpty() && linie.back().isEmpty()) linie.pop_back();
    return linie;
}

// Takes the text between '[' and the first ']', so "[ab]x" gives "ab"; a line with no ']' is not a
// section header.
bool Jest_sekcja(const QString& linia, QString* nazwa) {
    const QString t = linia.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']'))) return false;
    *nazwa = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

// The line is split at its first '=', so a value may itself contain '='.
bool Jest_klucz(const QString& linia, const QString& klucz, QString* wartosc) {
    const int rowne = linia.indexOf(QLatin1Char('='));
    if (rowne < 0) return false;
    if (linia.left(rowne).trimmed().compare(klucz, Qt::CaseInsensitive) != 0) return false;
    if (wartosc) *wartosc = linia.mid(rowne + 1).trimmed();
    return true;
}

} // namespace

QString Dekoduj_plik_tekstowy(const QByteArray& dane, bool* byl_utf8) {
    // A stateless decoder reports invalid UTF-8 through hasError, and the text is then decoded as
    // WIN1250 instead; a leading byte order mark is removed only from UTF-8 text.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString tekst = utf8.decode(dane);
    const bool ok = !utf8.hasError();
    if (byl_utf8) *byl_utf8 = ok;
    if (ok) {
        if (tekst.startsWith(QChar(0xFEFF))) tekst.remove(0, 1);
        return tekst;
    }
    return Z_win1250(dane);
}

QString PlikIni::Czytaj(const QString& sekcja, const QString& klucz, const QString& domyslna) const {
    QString biezaca;
    bool w_sekcji = false;
    // The first matching key wins. A repeated section name is searched again each time its header
    // appears.
    for (const QString& l : Czytaj_linie(sciezka_, nullptr, &do_pokazania_)) {
        if (Jest_sekcja(l, &biezaca)) {
            w_sekcji = biezaca.compare(sekcja, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString w;
        if (w_sekcji && Jest_klucz(l, klucz, &w)) return w;
    }
    return domyslna;
}

int PlikIni::Czytaj_int(const QString& sekcja, const QString& klucz, int domyslna) const {
    bool ok = false;
    // A missing or non-numeric value makes toInt fail, so the default is returned.
    const int w = Czytaj(sekcja, klucz).toInt(&ok);
    return ok ? w : domyslna;
}

bool PlikIni::Czytaj_bool(const QString& sekcja, const QString& klucz, bool domyslna) const {
    // Any non-zero number reads as true.
    return Czytaj_int(sekcja, klucz, domyslna ? 1 : 0) != 0;
}

bool PlikIni::Zapisz(const QString& sekcja, const QString& klucz, const QString& wartosc) const {
    bool utf8 = true, podrzucony = false;
    QString blad;
    StanOdczytu stan = StanOdczytu::Brak;
    QStringList linie = Czytaj_linie(sciezka_, &utf8, &do_pokazania_, &stan, &blad);
    // A file that cannot be read is not replaced by one that holds only this key.
    if (stan == StanOdczytu::Podrzucony) do_pokazania_ = Wiadomosc{QStringLiteral("Błąd"), blad, MB_OK};
    if (stan == StanOdczytu::Podrzucony || stan == StanOdczytu::Blad) return false;
    const QString nowa = klucz + QLatin1Char('=') + wartosc;
    int koniec_sekcji = -1; // where a missing key of the section goes
    bool zapisane = false;
    QString biezaca;
    bool w_sekcji = false;
    // Editing stops at the header that follows the first matching section. koniec_sekcji points
    // just past the last non-blank line of that section, so with "[A]", "x=1", "", "[B]" a new key
    // is inserted at index 2, before the blank line.
    for (int i = 0; i < linie.size() && !zapisane; ++i) {
        if (Jest_sekcja(linie[i], &biezaca)) {
            if (w_sekcji) break;
            w_sekcji = biezaca.compare(sekcja, Qt::CaseInsensitive) == 0;
            if (w_sekcji) koniec_sekcji = i + 1;
            continue;
        }
        if (!w_sekcji) continue;
        if (Jest_klucz(linie[i], klucz, nullptr)) {
            // The key keeps the spelling the file already had.
            linie[i] = linie[i].left(linie[i].indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + wartosc;
            zapisane = true;
        } else if (!linie[i].trimmed().isEmpty()) {
            koniec_sekcji = i + 1;
        }
    }
    if (!zapisane) {
        if (koniec_sekcji >= 0) {
            linie.insert(koniec_sekcji, nowa);
        } else {
            // A section that is missing is appended at the end of the file together with the key.
            linie << QLatin1Char('[') + sekcja + QLatin1Char(']') << nowa;
        }
    }
    // Lines are always written with CRLF endings and a final line break; a file that did not exist
    // is written as UTF-8.
    const QString tekst = linie.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    if (Zapisz_plik(sciezka_, utf8 ? tekst.toUtf8() : Na_win1250(tekst), &blad, {}, &podrzucony)) return true;
    // A planted object found on write is reported every time, unlike one found on read.
    if (podrzucony) do_pokazania_ = Wiadomosc{QStringLiteral("Błąd"), blad, MB_OK};
    return false;
}

} // namespace zelvok
