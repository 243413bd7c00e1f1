#include "ustawienia/Konfiguracja.h"

#include "narzedzia/Zapis_pliku.h"
#include "przebieg/Komunikat.h"
#include "ustawienia/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelvok {

namespace {

QString g_podfolder;
QString g_nazwa_programu = QStringLiteral("porownaj_projekty");

QString Z_separatorem(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString Zmienna(const char* nazwa) { return qEnvironmentVariable(nazwa); }

QString Folder_danych_uzytkownika() {
    QString f = Zmienna("ZELVOK_FOLDER_UZYTKOWNIKA");
    if (f.isEmpty()) f = Zmienna("XDG_CONFIG_HOME");
    if (f.isEmpty()) {
        const QString dom = Zmienna("HOME");
        if (dom.isEmpty()) return QString();
        f = dom + QStringLiteral("/.config");
    }
    return f;
}

QString Folder_danych_wspolnych() {
    const QString f = Zmienna("ZELVOK_FOLDER_WSPOLNY");
    return f.isEmpty() ? QStringLiteral("/var/lib") : f;
}

QString Z_rozszerzeniem_ini(const QString& nazwa) {
    const QFileInfo fi(nazwa);
    const QString bez = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return bez + QStringLiteral(".ini");
}

// Copies zrodlo to cel when the source exists and the target does not; an existing target is never
// replaced, not even when it appears during the copy. A failed copy is silent, a planted object at
// the target's name is reported.
void Kopiuj_jesli_brak(const QString& zrodlo, const QString& cel) {
    const QFileInfo jest(cel);
    if (!QFile::exists(zrodlo) || (jest.exists() && !jest.isSymLink())) return;
    QByteArray dane;
    if (Czytaj_plik(zrodlo, dane) != StanOdczytu::Odczytany) return;
    QDir().mkpath(QFileInfo(cel).absolutePath());
    OpcjeZapisu opcje;
    opcje.tylko_nowy = true;
    QString blad;
    bool podrzucony = false;
    if (!Zapisz_plik(cel, dane, &blad, opcje, &podrzucony) && podrzucony)
        Komunikat(QStringLiteral("Błąd"), blad, MB_OK);
}

} // namespace

QString Podfolder_ustawien() { return g_podfolder; }
void Ustaw_podfolder_ustawien(const QString& podfolder) { g_podfolder = podfolder; }
QString Nazwa_programu() { return g_nazwa_programu; }
void Ustaw_nazwe_programu(const QString& nazwa) { g_nazwa_programu = nazwa; }

bool Program_pakietu() {
    const QString n = g_nazwa_programu.toUpper();
    return n.contains(QLatin1String("ZELVOK")) || n.contains(QLatin1String("TORVELIN")) ||
           n.contains(QLatin1String("VASKODEN"));
}

QString Folder_programu() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString cel = exe.symLinkTarget();
    return Z_separatorem(cel.isEmpty() ? QDir::currentPath() : QFileInfo(cel).absolutePath());
}

QString Folder_ustawien() {
    const QString baza = Folder_danych_uzytkownika();
    if (baza.isEmpty()) return Folder_programu();
    const QString folder = Z_separatorem(baza) + g_podfolder;
    QDir().mkpath(folder); // a folder that cannot be created is returned all the same
    return Z_separatorem(folder);
}

QString Folder_wspolny(bool utworz) {
    const QString folder = Z_separatorem(Z_separatorem(Folder_danych_wspolnych()) + g_podfolder);
    if (utworz && !QDir(folder).exists() && !QDir().mkpath(folder))
        Komunikat(QStringLiteral("Błąd podczas tworzenia podkatalogu"),
                  QStringLiteral("Folder: ") + folder +
                      QStringLiteral("\rMożesz nie mieć uprawnień do tworzenia podkatalogu"),
                  MB_OK);
    return folder;
}

QString Folder_tymczasowy() { return Z_separatorem(QDir::tempPath()); }

QString Plik_ini_programu() { return Folder_ustawien() + g_nazwa_programu + QStringLiteral(".ini"); }
QString Plik_zelvok_ini() { return Folder_ustawien() + QStringLiteral("zelvok.ini"); }

void Kopiuj_ini(const QString& nazwa, bool wspolny) {
    const QString zrodlo = Folder_programu() + Z_rozszerzeniem_ini(nazwa);
    const QString cel = wspolny ? Folder_wspolny(true) + Z_rozszerzeniem_ini(nazwa)
                                : Folder_ustawien() + Z_rozszerzeniem_ini(QFileInfo(nazwa).fileName());
    Kopiuj_jesli_brak(zrodlo, cel);
}

void Kopiuj_plik_ustawien(const QString& nazwa) {
    Kopiuj_jesli_brak(Folder_programu() + nazwa, Folder_ustawien() + nazwa);
}

void Start_programu(const QString& nazwa_programu) {
    Ustaw_nazwe_programu(nazwa_programu);
    // The utility unit first names the folder after the program; the plant records unit then moves
    // every later path below the package folder.
    g_podfolder =
        Program_pakietu() ? QStringLiteral("MIRTAL KV/Zelvok") : QStringLiteral("MIRTAL KV/") + nazwa_programu;
    g_podfolder = QStringLiteral("MIRTAL KV/Zelvok");
    Kopiuj_ini(QStringLiteral("zelvok.ini"), false);
    Kopiuj_ini(QStringLiteral("baza.ini"), false);
    Kopiuj_ini(QStringLiteral("preview.ini"), false);
    Kopiuj_plik_ustawien(QStringLiteral("baza.sts"));
}

QString Odczytaj_plik_biblioteki() {
    return PlikIni(Plik_zelvok_ini())
        .Czytaj(QStringLiteral("BIBLIOTEKA"), QStringLiteral("PLIK"),
                Folder_programu() + QStringLiteral("SUBST_WSK_ROZE.FB"));
}

bool Zapisz_plik_biblioteki(const QString& sciezka) {
    return PlikIni(Plik_zelvok_ini()).Zapisz(QStringLiteral("BIBLIOTEKA"), QStringLiteral("PLIK"), sciezka);
}

ParametryPolaczenia Parametry_polaczenia() {
    const PlikIni ini(Plik_ini_programu());
    ParametryPolaczenia p;
    p.uzytkownik = ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("UZYTKOWNIK"), p.uzytkownik);
    p.haslo = ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("HASLO"), p.haslo);
    p.serwer = ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"), p.serwer);
    bool ok = false;
    const int czas =
        ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("CZAS_OCZEKIWANIA"), QString()).trimmed().toInt(&ok);
    if (ok && czas > 0) p.czas_oczekiwania = czas;
    return p;
}

QString Wersja_programu(bool trzy) { return trzy ? QStringLiteral(WERSJA_PROGRAMU) : QStringLiteral("?"); }
QString Komentarz_wersji() { return QString(); }

} // namespace zelvok
