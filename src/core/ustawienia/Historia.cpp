#include "ustawienia/Historia.h"

#include "narzedzia/Bibl.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QFile>
#include <QSaveFile>

namespace zelvok {

QString Historia::Plik_domyslny() { return Folder_wspolny(true) + QStringLiteral("porównanie_projektow.historia"); }

QString Historia::Wpis(const QString& p1, const QString& p2) { return p1 + QStringLiteral(" \t ") + p2; }

std::pair<QString, QString> Historia::Sciezki(const QString& wpis) {
    const int tab = wpis.indexOf(QLatin1Char('\t'));
    if (tab < 0) return {wpis.trimmed(), QString()};
    return {wpis.left(tab).trimmed(), wpis.mid(tab + 1).trimmed()};
}

bool Historia::Wczytaj() {
    QFile f(plik_);
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    QStringList linie = Dekoduj_plik_tekstowy(f.readAll()).split(QLatin1Char('\n'));
    wpisy_.clear();
    for (QString& l : linie) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        if (!l.isEmpty()) wpisy_ << l;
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

bool Historia::Zapisz() const {
    QSaveFile f(plik_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    QString tekst;
    for (const QString& w : wpisy_) tekst += w + QStringLiteral("\r\n");
    f.write(tekst.toUtf8());
    return f.commit();
}

int Szukaj_w_liscie(const QStringList& pozycje, const QString& fragment, int od) {
    const QString szukany = Wielkie_ascii(fragment);
    for (int i = std::max(od, 0); i < pozycje.size(); ++i)
        if (Wielkie_ascii(pozycje[i]).contains(szukany)) return i;
    return -1;
}

QString Tekst_listy_do_schowka(const QStringList& pozycje) {
    QString tekst;
    int licznik = 1;
    for (const QString& p : pozycje) {
        licznik += static_cast<int>(p.size()) + 3;
        if (licznik >= 12000) break;
        tekst += p + QStringLiteral("\r\n");
    }
    return tekst;
}

} // namespace zelvok
