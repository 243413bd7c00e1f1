/*
 * Works out the package's settings, shared-data and temporary folders from environment variables
 * with fallbacks, and builds its ini file paths from a program name and a subfolder kept in two
 * file-level globals. Start_programu must run first: it sets both globals, which every folder path
 * below depends on, and then copies the default ini and settings files from the program's folder
 * into the user's settings folder wherever no copy exists yet. The library path and the connection
 * parameters are then read through PlikIni, and its message for the user comes back through an
 * optional out-parameter.
 */
#include "ustawienia/Konfiguracja.h"

#include "narzedzia/Zapis_pliku.h"
#include "ustawienia/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zelvok {

namespace {

// Empty until Start_programu sets it, so Folder_ustawien called earlier returns the base folder
// itself.
QString g_podfolder; // the settings subfolder below the application-data folders
QString g_nazwa_programu = QStringLiteral("porownaj_projekty");

// Adds a slash only when there is none: "/a" gives "/a/", "/a/" stays as it is, and an empty
// string becomes "/".
QString Z_separatorem(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString Zmienna(const char* nazwa) { return qEnvironmentVariable(nazwa); }

// Returns empty only when all three sources are empty, and Folder_ustawien then falls back to the
// program's folder.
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

// Drops any folder and only the last extension, then adds ".ini": "baza.sts" gives "baza.ini" and
// "a.b.c" gives "a.b.ini". A name with an empty base such as ".cfg" keeps its whole name, giving
// ".cfg.ini".
QString Z_rozszerzeniem_ini(const QString& nazwa) {
    const QFileInfo fi(nazwa);
    const QString bez = fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return bez + QStringLiteral(".ini");
}

// Copies zrodlo to cel when the source exists and the target does not; an existing target is never
// replaced, not even when it appears during the copy. A failed copy is silent, a planted object at
// the target's name is handed back as the message for the user.
std::optional<Wiadomosc> Kopiuj_jesli_brak(const QString& zrodlo, const QString& cel) {
    const QFileInfo jest(cel);
    // A symbolic link at the target does not stop the copy here; it goes on to the write with
    // tylko_nowy, and that write reports it through podrzucony.
    if (!QFile::exists(zrodlo) || (jest.exists() && !jest.isSymLink())) return std::nullopt;
    QByteArray dane;
    if (Czytaj_plik(zrodlo, dane) != StanOdczytu::Odczytany) return std::nullopt;
    // Creates the target's folder first; if that fails, the failure shows up only as a failed
    // write.
    QDir().mkpath(QFileInfo(cel).absolutePath());
    OpcjeZapisu opcje;
    opcje.tylko_nowy = true;
    QString blad;
    bool podrzucony = false;
    if (!Zapisz_plik(cel, dane, &blad, opcje, &podrzucony) && podrzucony)
        return Wiadomosc{QStringLiteral("Błąd"), blad, MB_OK};
    return std::nullopt;
}

} // namespace

QString Nazwa_programu() { return g_nazwa_programu; }
void Ustaw_nazwe_programu(const QString& nazwa) { g_nazwa_programu = nazwa; }

// Matches substrings of the upper-cased name, so case does not matter; the default name
// "porownaj_projekty" matches none of them.
bool Program_pakietu() {
    const QString n = g_nazwa_programu.toUpper();
    return n.contains(QLatin1String("ZELVOK")) || n.contains(QLatin1String("TORVELIN")) ||
           n.contains(QLatin1String("VASKODEN"));
}

QString Folder_programu() {
    // Follows the /proc/self/exe link to find the executable's folder; if the link cannot be read,
    // it falls back to the current working directory.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString cel = exe.symLinkTarget();
    return Z_separatorem(cel.isEmpty() ? QDir::currentPath() : QFileInfo(cel).absolutePath());
}

QString Folder_ustawien() {
    const QString baza = Folder_danych_uzytkownika();
    if (baza.isEmpty()) return Folder_programu();
    const QString folder = Z_separatorem(baza) + g_podfolder;
    // Created on every call, so the first caller after start-up also gets the folder made.
    QDir().mkpath(folder); // a folder that cannot be created is returned all the same
    return Z_separatorem(folder);
}

QString Folder_wspolny(bool utworz, std::optional<Wiadomosc>* blad) {
    // Unlike Folder_ustawien it creates nothing unless utworz is set, and its message uses "\r" as
    // the line break.
    const QString folder = Z_separatorem(Z_separatorem(Folder_danych_wspolnych()) + g_podfolder);
    if (utworz && !QDir(folder).exists() && !QDir().mkpath(folder) && blad)
        *blad = Wiadomosc{QStringLiteral("Błąd podczas tworzenia podkatalogu"),
                          QStringLiteral("Folder: ") + folder +
                              QStringLiteral("\rMożesz nie mieć uprawnień do tworzenia podkatalogu"),
                          MB_OK};
    return folder;
}

QString Folder_tymczasowy() { return Z_separatorem(QDir::tempPath()); }

// For example, with HOME=/home/u, no override variables and the name "porownaj_projekty":
// "/home/u/.config/MIRTAL KV/Zelvok/porownaj_projekty.ini".
QString Plik_ini_programu() { return Folder_ustawien() + g_nazwa_programu + QStringLiteral(".ini"); }
QString Plik_zelvok_ini() { return Folder_ustawien() + QStringLiteral("zelvok.ini"); }

std::optional<Wiadomosc> Kopiuj_ini(const QString& nazwa, bool wspolny) {
    // The source is always beside the program. For the shared target the shared folder is created
    // first, and any message from that step is not passed on.
    const QString zrodlo = Folder_programu() + Z_rozszerzeniem_ini(nazwa);
    const QString cel = wspolny ? Folder_wspolny(true) + Z_rozszerzeniem_ini(nazwa)
                                : Folder_ustawien() + Z_rozszerzeniem_ini(QFileInfo(nazwa).fileName());
    return Kopiuj_jesli_brak(zrodlo, cel);
}

std::optional<Wiadomosc> Kopiuj_plik_ustawien(const QString& nazwa) {
    // Unlike Kopiuj_ini, the name keeps its own extension, so "baza.sts" is copied under that
    // exact name.
    return Kopiuj_jesli_brak(Folder_programu() + nazwa, Folder_ustawien() + nazwa);
}

std::vector<Wiadomosc> Start_programu(const QString& nazwa_programu) {
    // The name and the subfolder must both be set before the copies below, because they build
    // their target paths from these globals.
    Ustaw_nazwe_programu(nazwa_programu);
    // Every path of the program lies below the package's folder (a settings folder named after the
    // program would only matter for settings read before this point, and there are none).
    g_podfolder = QStringLiteral("MIRTAL KV/Zelvok");
    std::vector<Wiadomosc> wiadomosci;
    // All four copies run whatever happens to the others; only results that carry a message are
    // kept, in the order listed.
    for (const auto& w :
         {Kopiuj_ini(QStringLiteral("zelvok.ini"), false), Kopiuj_ini(QStringLiteral("baza.ini"), false),
          Kopiuj_ini(QStringLiteral("preview.ini"), false), Kopiuj_plik_ustawien(QStringLiteral("baza.sts"))})
        if (w) wiadomosci.push_back(*w);
    return wiadomosci;
}

QString Odczytaj_plik_biblioteki(std::optional<Wiadomosc>* blad) {
    const PlikIni ini(Plik_zelvok_ini());
    // The default path beside the program is used when the key is missing.
    const QString plik = ini.Czytaj(QStringLiteral("BIBLIOTEKA"), QStringLiteral("PLIK"),
                                    Folder_programu() + QStringLiteral("SUBST_WSK_ROZE.FB"));
    if (blad && ini.Do_pokazania()) *blad = ini.Do_pokazania();
    return plik;
}

bool Zapisz_plik_biblioteki(const QString& sciezka, std::optional<Wiadomosc>* blad) {
    const PlikIni ini(Plik_zelvok_ini());
    const bool zapisano = ini.Zapisz(QStringLiteral("BIBLIOTEKA"), QStringLiteral("PLIK"), sciezka);
    if (blad && ini.Do_pokazania()) *blad = ini.Do_pokazania();
    return zapisano;
}

ParametryPolaczenia Parametry_polaczenia(std::optional<Wiadomosc>* blad) {
    const PlikIni ini(Plik_ini_programu());
    ParametryPolaczenia p;
    p.uzytkownik = ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("UZYTKOWNIK"), p.uzytkownik);
    p.haslo = ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("HASLO"), p.haslo);
    p.serwer = ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"), p.serwer);
    bool ok = false;
    // Read as text with an empty default and then parsed: " 30 " gives 30, while "abc", "0" or
    // "-5" fail the check below and keep the default of 20.
    const int czas =
        ini.Czytaj(QStringLiteral("FIREBIRD"), QStringLiteral("CZAS_OCZEKIWANIA"), QString()).trimmed().toInt(&ok);
    if (ok && czas > 0) p.czas_oczekiwania = czas;
    if (blad && ini.Do_pokazania()) *blad = ini.Do_pokazania();
    return p;
}

// Only trzy selects the build's version text; otherwise the result is "?".
QString Wersja_programu(bool trzy) { return trzy ? QStringLiteral(WERSJA_PROGRAMU) : QStringLiteral("?"); }
QString Komentarz_wersji() { return QString(); }

} // namespace zelvok
