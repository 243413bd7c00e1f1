#include "ustawienia/Historia.h"

#include "narzedzia/Bibl.h"
#include "narzedzia/Zapis_pliku.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QSet>

namespace zelvok {

QString Historia::Plik_domyslny() { return Folder_ustawien() + QStringLiteral("porównanie_projektow.historia"); }

QString Historia::Plik_wspolny() { return Folder_wspolny(false) + QStringLiteral("porównanie_projektow.historia"); }

QString Historia::Wpis(const QString& p1, const QString& p2) { return p1 + QStringLiteral(" \t ") + p2; }

std::pair<QString, QString> Historia::Sciezki(const QString& wpis) {
    const int tab = wpis.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {wpis.trimmed(), QString()};
    return {wpis.left(tab).trimmed(), wpis.mid(tab + 1).trimmed()};
}

namespace {
QStringList Linie(const QByteArray& dane) {
    QStringList wpisy;
    for (QString& l : Dekoduj_plik_tekstowy(dane).split(QLatin1Char('\n'))) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (!l.isEmpty()) wpisy << l;
    }
    return wpisy;
}
} // namespace

bool Historia::Wczytaj() {
    blad_.clear();
    QByteArray dane, wspolne;
    const StanOdczytu wlasna = Czytaj_plik(plik_, dane, &blad_);
    if (wlasna == StanOdczytu::Podrzucony || wlasna == StanOdczytu::Blad) return false;
    // The shared file of earlier versions may belong to another user: it is only read, never
    // written. A link or anything but a plain file at its name is refused with a message; a file
    // that cannot be read is passed over.
    StanOdczytu wspolna = StanOdczytu::Brak;
    QString blad_wspolnej;
    if (!plik_wspolny_.isEmpty() && !Ten_sam_plik(plik_wspolny_, plik_))
        wspolna = Czytaj_plik(plik_wspolny_, wspolne, &blad_wspolnej);
    QStringList wpisy = Linie(dane);
    QSet<QString> klucze;
    for (const QString& w : wpisy) klucze.insert(Wielkie_ascii(w));
    if (wspolna == StanOdczytu::Odczytany)
        for (const QString& w : Linie(wspolne))
            if (!klucze.contains(Wielkie_ascii(w))) {
                klucze.insert(Wielkie_ascii(w));
                wpisy << w;
            }
    wpisy_ = wpisy;
    if (wspolna == StanOdczytu::Podrzucony) {
        blad_ = blad_wspolnej;
        return false;
    }
    return true;
}

bool Historia::Dodaj(const QString& p1, const QString& p2, bool* zapisano) {
    const QString wpis = Wpis(p1, p2);
    const QString klucz = Wielkie_ascii(wpis);
    for (const QString& w : wpisy_)
        if (Wielkie_ascii(w) == klucz) {
            if (zapisano) *zapisano = true;
            return false;
        }
    wpisy_.prepend(wpis);
    const bool ok = Zapisz();
    if (zapisano) *zapisano = ok;
    return true;
}

bool Historia::Zapisz() {
    QString tekst;
    for (const QString& w : wpisy_) tekst += w + QStringLiteral("\r\n");
    // The paths of a user's projects are nobody else's business.
    OpcjeZapisu opcje;
    opcje.uprawnienia = 0600;
    blad_.clear();
    return Zapisz_plik(plik_, tekst.toUtf8(), &blad_, opcje);
}

} // namespace zelvok
