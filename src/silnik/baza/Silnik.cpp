#include "baza/Silnik.h"

#include "narzedzia/Folder_prywatny.h"
#include "narzedzia/Zapis_pliku.h"

#include "baza/Polaczenie_w_tle.h"
#include "narzedzia/Sygnaly.h"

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
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zelvok {

namespace {

QString g_folder;
bool g_wspoldzielony = true;
std::optional<FolderPrywatny> g_prywatny; // held open for the process's life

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
// at the same moment sees the old or the new content, never a half-written one. Every name is
// taken relative to the private folder's descriptor, never through a link.
bool Zapisz_atomowo(int folder, const QByteArray& nazwa, const QByteArray& tresc) {
    const QByteArray tymczasowa = nazwa + ".nowy." + QByteArray::number(getpid());
    unlinkat(folder, tymczasowa.constData(), 0);
    const int fd = openat(folder, tymczasowa.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    for (qsizetype zapisano = 0; ok && zapisano < tresc.size();) {
        const ssize_t n = write(fd, tresc.constData() + zapisano, static_cast<size_t>(tresc.size() - zapisano));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) zapisano += n;
    }
    ok = close(fd) == 0 && ok;
    if (ok) ok = renameat(folder, tymczasowa.constData(), folder, nazwa.constData()) == 0;
    if (!ok) unlinkat(folder, tymczasowa.constData(), 0);
    return ok;
}

bool Tresc_rowna(int folder, const QByteArray& nazwa, const QByteArray& tresc) {
    const Deskryptor fd(openat(folder, nazwa.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.Otwarty() || fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != tresc.size()) return false;
    QByteArray jest(tresc.size(), '\0');
    return pread(fd.fd(), jest.data(), static_cast<size_t>(jest.size()), 0) == jest.size() && jest == tresc;
}

bool Zapisz_gdy_rozny(int folder, const QByteArray& nazwa, const QByteArray& tresc) {
    return Tresc_rowna(folder, nazwa, tresc) || Zapisz_atomowo(folder, nazwa, tresc);
}

bool Dowiaz_gdy_rozny(int folder, const QString& cel, const QByteArray& link) {
    const QByteArray c = QFile::encodeName(cel);
    char jest[4096];
    const ssize_t n = readlinkat(folder, link.constData(), jest, sizeof jest);
    if (n == c.size() && QByteArray(jest, static_cast<qsizetype>(n)) == c) return true;
    const QByteArray tymczasowy = link + ".nowy." + QByteArray::number(getpid());
    unlinkat(folder, tymczasowy.constData(), 0);
    if (symlinkat(c.constData(), folder, tymczasowy.constData()) != 0) return false;
    if (renameat(folder, tymczasowy.constData(), folder, link.constData()) != 0) {
        unlinkat(folder, tymczasowy.constData(), 0);
        return false;
    }
    return true;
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
    const BazaFolderow& baza = Baza_folderow_prywatnych();
    if (baza.sciezka.isEmpty()) return baza.blad;
    QString blad;
    std::optional<FolderPrywatny> folder = FolderPrywatny::Otworz(
        baza.sciezka, QStringLiteral("porownaj_projekty-firebird-") + QString::number(geteuid()), &blad);
    if (!folder) return QStringLiteral("Nie można przygotować folderu silnika bazy danych. ") + blad;
    const QString nie_mozna =
        QStringLiteral("Nie można przygotować folderu silnika bazy danych \"%1\".").arg(folder->Sciezka());

    for (const char* nazwa : {"plugins", "firebird.msg", "plugins.conf", "UDF", "lib"}) {
        const QString cel = zrodlo + QLatin1Char('/') + QLatin1String(nazwa);
        if (QFileInfo::exists(cel) && !Dowiaz_gdy_rozny(folder->fd(), cel, nazwa)) return nie_mozna;
    }
    // The engine does not find the character sets through a linked intl folder or a linked
    // fbintl.conf, so these two files are copied.
    const std::optional<FolderPrywatny> intl = folder->Podfolder(QStringLiteral("intl"), &blad);
    if (!intl) return nie_mozna;
    for (const char* nazwa : {"libfbintl.so", "fbintl.conf"}) {
        QFile zrodlowy(QFileInfo(zrodlo + QStringLiteral("/intl/") + QLatin1String(nazwa)).canonicalFilePath());
        if (zrodlowy.fileName().isEmpty() || !zrodlowy.open(QIODevice::ReadOnly)) continue;
        if (!Zapisz_gdy_rozny(intl->fd(), nazwa, zrodlowy.readAll())) return nie_mozna;
    }

    g_wspoldzielony = Wspolny_folder_blokad_dostepny();
    QByteArray konf = "# Written by porownaj_projekty.\n";
    std::optional<FolderPrywatny> blokady;
    if (g_wspoldzielony) {
        konf += "# The common lock folder is open to this user: files are shared with other processes.\n"
                "ServerMode = SuperClassic\n";
    } else {
        // A lock folder of our own is safe only with the exclusive mode.
        blokady = folder->Podfolder(QStringLiteral("blokady"), &blad);
        if (!blokady) return nie_mozna;
        konf += "# The common lock folder is closed to this user: every file is opened exclusively.\n"
                "ServerMode = Super\n";
    }
    if (!Zapisz_gdy_rozny(folder->fd(), "firebird.conf", konf)) return nie_mozna;
    // The last look before the engine gets the path: still our private folder under that name.
    if (!folder->Nienaruszony() || !intl->Nienaruszony() || (blokady && !blokady->Nienaruszony())) return nie_mozna;
    if (blokady) qputenv("FIREBIRD_LOCK", QFile::encodeName(blokady->Sciezka()));
    g_folder = folder->Sciezka();
    qputenv("FIREBIRD", QFile::encodeName(g_folder));
    g_prywatny.emplace(std::move(*folder));
    return QString();
}

QString Uwaga_o_folderach() { return Baza_folderow_prywatnych().uwaga; }

void Nazwy_plikow_w_utf8() {
    // The client turns a file name from UTF-8 into the locale's character set before it opens the
    // file. Under the C locale (cron, env -i, LC_ALL=C) a name with Polish letters cannot be turned
    // and the file is not opened, while Qt reads names as UTF-8 there too: the engine is told the same.
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool Silnik_wspoldzielony() { return g_wspoldzielony; }
QString Folder_silnika() { return g_folder; }

namespace {

void (*g_przed_zamknieciem)(int) = nullptr;

// The engine asks before it shuts itself down; after a signal the program does that itself, once
// its run has stopped and its connections are closed.
int Potwierdz_zamkniecie(const int powod, const int, void*) { return powod == fb_shutrsn_signal ? 1 : 0; }

} // namespace

void Przejmij_sygnaly_silnika() {
    static std::once_flag raz;
    std::call_once(raz, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, Potwierdz_zamkniecie, fb_shut_confirmation, nullptr);
    });
    Przejmij_sygnaly();
}

void Przed_zamknieciem_silnika(void (*wywolanie)(int kod)) { g_przed_zamknieciem = wywolanie; }

int Zamknij_silnik(int kod) {
    // After SIGTERM, SIGINT or SIGHUP an attach still waiting (a silent server) is not waited for.
    if (!Zaczekaj_na_polaczenia_w_tle(Otrzymany_sygnal() == 0)) {
        std::fflush(nullptr);
        _exit(kod);
    }
    if (g_przed_zamknieciem) g_przed_zamknieciem(kod); // the guard's deadline: a shutdown that waits on a damaged file
    fb_shutdown(0, fb_shutrsn_app_stopped);
    // A folder of this process alone goes with it: what the program put there, through its
    // descriptor, never following a link.
    if (g_prywatny && g_prywatny->Unikalny()) {
        for (const QByteArray& nazwa : g_prywatny->Wpisy()) g_prywatny->Usun(nazwa);
        g_prywatny->Usun_gdy_pusty();
    }
    return kod;
}

} // namespace zelvok
