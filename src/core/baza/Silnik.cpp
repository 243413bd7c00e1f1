#include "Silnik.h"

#include "narzedzia/Zapis_pliku.h"

#include "Straz.h"

#include "Polaczenie_w_tle.h"
#include "Sygnaly.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <firebird/Interface.h>
#include <ibase.h>
#include <langinfo.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zelvok {

namespace {

QString g_folder;
bool g_wspoldzielony = true;
bool g_unikalny = false; // a folder of this process alone, removed at the end

// The installed engine's root: <folder of the libfbclient we run with>/firebird/3.0 on Debian (or
// that folder's parent, when libfbclient is the engine's own lib/libfbclient), else the folder the
// build found.
QString Katalog_firebirda() {
    QStringList kandydaci;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) != 0 && info.dli_fname) {
        const QString lib = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
        kandydaci << lib + QStringLiteral("/firebird/3.0") << lib + QStringLiteral("/..");
    }
#ifdef FOLDER_SILNIKA_FIREBIRD
    kandydaci << QStringLiteral(FOLDER_SILNIKA_FIREBIRD);
#endif
    for (const QString& kandydat : std::as_const(kandydaci))
        if (QFileInfo::exists(kandydat + QStringLiteral("/plugins"))) return QFileInfo(kandydat).canonicalFilePath();
    return QString();
}

// The engine's own system user, whose server creates the common lock folder.
bool Uzytkownik_silnika(uid_t* uid, gid_t* gid) {
    std::vector<char> bufor(16384);
    passwd pw{};
    passwd* wynik = nullptr;
    if (getpwnam_r("firebird", &pw, bufor.data(), bufor.size(), &wynik) != 0 || !wynik) return false;
    *uid = pw.pw_uid;
    *gid = pw.pw_gid;
    return true;
}

// The common lock folder (FIREBIRD_LOCK, else /tmp/firebird) may be used when it can be trusted and
// is open to this user. A missing folder is made by the engine itself, with the right owner only
// when we are root.
bool Wspolny_folder_blokad_dostepny() {
    const QByteArray ustawiony = qgetenv("FIREBIRD_LOCK");
    const QByteArray folder = ustawiony.isEmpty() ? QByteArray("/tmp/firebird") : ustawiony;
    struct stat st {};
    if (lstat(folder.constData(), &st) != 0) return errno == ENOENT && geteuid() == 0;
    return Folder_blokad_do_wspoldzielenia(folder, !ustawiony.isEmpty());
}

// Puts a file in place by renaming a finished temporary one over it, so that a process starting
// at the same moment sees the old or the new content, never a half-written one.
bool Zapisz_atomowo(const QString& cel, const QByteArray& tresc) {
    QByteArray wzor = QFile::encodeName(cel) + ".XXXXXX";
    const int fd = mkstemp(wzor.data());
    if (fd < 0) return false;
    bool ok = fchmod(fd, 0600) == 0;
    for (qsizetype zapisano = 0; ok && zapisano < tresc.size();) {
        const ssize_t n = write(fd, tresc.constData() + zapisano, static_cast<size_t>(tresc.size() - zapisano));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) zapisano += n;
    }
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(wzor.constData(), QFile::encodeName(cel).constData()) == 0;
    if (!ok) unlink(wzor.constData());
    return ok;
}

bool Tresc_rowna(const QString& plik, const QByteArray& tresc) {
    QFileInfo info(plik);
    if (info.isSymLink() || !info.isFile() || info.size() != tresc.size()) return false;
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) && f.readAll() == tresc;
}

bool Zapisz_gdy_rozny(const QString& cel, const QByteArray& tresc) {
    return Tresc_rowna(cel, tresc) || Zapisz_atomowo(cel, tresc);
}

bool Dowiaz_gdy_rozny(const QString& cel, const QString& link) {
    if (QFileInfo(link).symLinkTarget() == cel) return true;
    const QByteArray tymczasowy = QFile::encodeName(link) + ".nowy." + QByteArray::number(getpid());
    unlink(tymczasowy.constData());
    if (symlink(QFile::encodeName(cel).constData(), tymczasowy.constData()) != 0) return false;
    if (rename(tymczasowy.constData(), QFile::encodeName(link).constData()) != 0) {
        unlink(tymczasowy.constData());
        return false;
    }
    return true;
}

QString Opis_bledu_systemu(int kod) { return QString::fromLocal8Bit(std::strerror(kod)); }

// The private root: <TMPDIR or /tmp>/porownaj_projekty-firebird-UID, or a unique folder beside it
// when that name is taken by somebody else.
QString Utworz_folder(QString& blad) {
    QString baza = QStringLiteral("/tmp");
    if (qEnvironmentVariableIsSet("TMPDIR")) {
        const QString tmpdir = qEnvironmentVariable("TMPDIR");
        const QFileInfo info(tmpdir);
        if (tmpdir.isEmpty() || info.isRelative() || QDir::cleanPath(tmpdir) == QLatin1String("/") || !info.isDir() ||
            access(QFile::encodeName(tmpdir).constData(), W_OK | X_OK) != 0) {
            blad = QStringLiteral("Folder plików tymczasowych wskazany zmienną TMPDIR (\"%1\") nie istnieje, nie jest "
                                  "folderem albo nie można w nim zapisywać. Wskaż zmienną TMPDIR istniejący folder "
                                  "z prawem zapisu albo usuń ją.")
                       .arg(tmpdir);
            return QString();
        }
        baza = QDir::cleanPath(info.absoluteFilePath());
    }
    const QString nazwa = baza + QStringLiteral("/porownaj_projekty-firebird-") + QString::number(geteuid());
    const QByteArray f = QFile::encodeName(nazwa);
    if (mkdir(f.constData(), 0700) == 0 || (errno == EEXIST && Folder_prywatny_uzytkownika(f))) return nazwa;
    if (errno != EEXIST) {
        blad = QStringLiteral("Nie można utworzyć folderu silnika bazy danych \"%1\": %2")
                   .arg(nazwa, Opis_bledu_systemu(errno));
        return QString();
    }
    // Somebody else's file or folder holds the name: a folder of this process alone.
    QByteArray wzor = f + "-XXXXXX";
    if (!mkdtemp(wzor.data())) {
        blad = QStringLiteral("Nie można utworzyć folderu silnika bazy danych w \"%1\": %2")
                   .arg(baza, Opis_bledu_systemu(errno));
        return QString();
    }
    g_unikalny = true;
    return QFile::decodeName(wzor);
}

} // namespace

bool Folder_blokad_do_wspoldzielenia(const QByteArray& folder, bool z_ustawienia) {
    struct stat st {};
    if (lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    uid_t uid_silnika = 0;
    gid_t gid_silnika = 0;
    const bool jest_silnik = Uzytkownik_silnika(&uid_silnika, &gid_silnika);
    const bool wlasciciel =
        st.st_uid == 0 || (jest_silnik && st.st_uid == uid_silnika) || (z_ustawienia && st.st_uid == geteuid());
    if (!wlasciciel || (st.st_mode & S_IWOTH) != 0) return false;
    if ((st.st_mode & S_IWGRP) != 0 && !(st.st_gid == 0 || (jest_silnik && st.st_gid == gid_silnika))) return false;
    if (access(folder.constData(), R_OK | W_OK | X_OK) != 0) return false;
    DIR* d = opendir(folder.constData());
    if (!d) return false;
    bool wszystkie = true;
    while (const dirent* w = readdir(d)) {
        if (std::strcmp(w->d_name, ".") == 0 || std::strcmp(w->d_name, "..") == 0) continue;
        const QByteArray plik = folder + '/' + w->d_name;
        // The engine removes a database's lock files when its last user leaves, at any moment.
        if (access(plik.constData(), R_OK | W_OK) != 0 && errno != ENOENT) {
            wszystkie = false;
            break;
        }
    }
    closedir(d);
    return wszystkie;
}

QString Przygotuj_silnik_wbudowany() {
    if (qEnvironmentVariableIsSet("FIREBIRD")) return QString();
    const QString zrodlo = Katalog_firebirda();
    if (zrodlo.isEmpty()) return QString(); // no engine installed: connections report it themselves
    QString blad;
    const QString folder = Utworz_folder(blad);
    if (folder.isEmpty()) return blad;
    const QString nie_mozna = QStringLiteral("Nie można przygotować folderu silnika bazy danych \"%1\".").arg(folder);

    for (const char* nazwa : {"plugins", "firebird.msg", "plugins.conf", "UDF", "lib"}) {
        const QString cel = zrodlo + QLatin1Char('/') + QLatin1String(nazwa);
        if (QFileInfo::exists(cel) && !Dowiaz_gdy_rozny(cel, folder + QLatin1Char('/') + QLatin1String(nazwa)))
            return nie_mozna;
    }
    // The engine does not find the character sets through a linked intl folder or a linked
    // fbintl.conf, so these two files are copied.
    mkdir(QFile::encodeName(folder + QStringLiteral("/intl")).constData(), 0700);
    for (const char* nazwa : {"intl/libfbintl.so", "intl/fbintl.conf"}) {
        QFile zrodlowy(QFileInfo(zrodlo + QLatin1Char('/') + QLatin1String(nazwa)).canonicalFilePath());
        if (zrodlowy.fileName().isEmpty() || !zrodlowy.open(QIODevice::ReadOnly)) continue;
        if (!Zapisz_gdy_rozny(folder + QLatin1Char('/') + QLatin1String(nazwa), zrodlowy.readAll())) return nie_mozna;
    }

    g_wspoldzielony = Wspolny_folder_blokad_dostepny();
    QByteArray konf = "# Written by porownaj_projekty.\n";
    if (g_wspoldzielony) {
        konf += "# The common lock folder is open to this user: files are shared with other processes.\n"
                "ServerMode = SuperClassic\n";
    } else {
        // A lock folder of our own is safe only with the exclusive mode.
        const QString blokady = folder + QStringLiteral("/blokady");
        const QByteArray b = QFile::encodeName(blokady);
        if (mkdir(b.constData(), 0700) != 0 && !(errno == EEXIST && Folder_prywatny_uzytkownika(b))) return nie_mozna;
        qputenv("FIREBIRD_LOCK", b);
        konf += "# The common lock folder is closed to this user: every file is opened exclusively.\n"
                "ServerMode = Super\n";
    }
    if (!Zapisz_gdy_rozny(folder + QStringLiteral("/firebird.conf"), konf)) return nie_mozna;
    g_folder = folder;
    qputenv("FIREBIRD", QFile::encodeName(folder));
    return QString();
}

void Nazwy_plikow_w_utf8() {
    // The client turns a file name from UTF-8 into the locale's character set before it opens the
    // file. Under the C locale (cron, env -i, LC_ALL=C) a name with Polish letters cannot be turned
    // and the file is not opened, while Qt reads names as UTF-8 there too: the engine is told the same.
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool Silnik_wspoldzielony() { return g_wspoldzielony; }
QString Folder_silnika() { return g_folder; }

int Zamknij_silnik(int kod) {
    // After SIGTERM, SIGINT or SIGHUP an attach still waiting (a silent server) is not waited for.
    if (!Zaczekaj_na_polaczenia_w_tle(Otrzymany_sygnal() == 0)) {
        std::fflush(nullptr);
        _exit(kod);
    }
    Termin_wyjscia(kod, 5000); // a shutdown that waits on a damaged file does not keep the process
    fb_shutdown(0, fb_shutrsn_app_stopped);
    if (g_unikalny && !g_folder.isEmpty()) QDir(g_folder).removeRecursively();
    return kod;
}

} // namespace zelvok
