// The developer's export of project 1's stored wind rose: the database and file side around the
// decoder of rekordy/roza.h.
#include "baza/Polaczenie_w_tle.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Zapis_pliku.h"
#include "przebieg/porownanie.h"
#include "rekordy/roza.h"
#include "ustawienia/Konfiguracja.h"

namespace zelvok {

namespace {

QString Odczytaj_zapisana_roze(Zapytanie& q) {
    q.Zamknij();
    q.Ustaw_tekst(QStringLiteral("SELECT ROZA FROM ZAKLAD"));
    q.Otworz();
    const QString zapisana = q.Pole_nr(0).Jako_tekst();
    q.Zamknij();
    return zapisana;
}

} // namespace

QString Porownanie::Eksportuj_roze(const QString& tekst1, IRaport& raport) {
    const QString sciezka = Sciezka_z_pola(tekst1);
    if (!Jest_plik(sciezka, raport)) return QString();
    Zamknij_zapytania();
    const PoPrzebiegu rozlacz(*this);
    // Outside a run nothing may start another one meanwhile: the wait lets no events through.
    PolaczenieWTle proba(sciezka, ustawienia_.parametry, RolaPliku::Projekt1);
    proba.Czekaj([] { return true; });
    if (Polacz_z_projektem(Baza1, proba, sciezka, raport) != Dolaczenie::Jest) return QString();
    const QString zapisana = Odczytaj_zapisana_roze(IBQuery1);
    QStringList linie;
    try {
        linie = Linie_eksportu_rozy(zapisana);
    } catch (const BladRozy& b) {
        raport.Komunikat(b.Tytul(), b.Tekst(), MB_OK);
        return QString();
    }
    // The temporary folder is usually shared by all users: the export never follows a link or
    // replaces another user's file there.
    const QString plik = Folder_tymczasowy() + QStringLiteral("roza.txt");
    QString blad;
    if (!Zapisz_plik(plik, (linie.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), &blad)) {
        raport.Komunikat(QStringLiteral("Błąd"), blad, MB_OK);
        return QString();
    }
    return plik;
}

} // namespace zelvok
