/*
 * Classifies what a path names with stat and statfs, without opening it, and turns that kind into
 * a Polish message for the user. Dlaczego_nie_plik chains the two steps. Regular files on the
 * kernel's pseudo file systems get a kind of their own. Sciezka_windows looks only at the text.
 */
#include "narzedzia/Rodzaj_pliku.h"

#include <QFile>
#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

namespace zelvok {

namespace {

// File systems whose regular files are made by the kernel when read (their size says nothing).
bool Systemowy(const struct statfs& s) {
    switch (static_cast<unsigned long>(s.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case TRACEFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Sciezka_windows(const QString& s) {
    // Only an ASCII letter followed by a colon and a slash or backslash counts, so "C:" alone or
    // "C:x" does not match.
    const bool litera = s.size() >= 3 && s[0].isLetter() && s[0].unicode() < 128 && s[1] == QLatin1Char(':') &&
                        (s[2] == QLatin1Char('\\') || s[2] == QLatin1Char('/'));
    // Two leading backslashes mark a share name.
    return litera || s.startsWith(QLatin1String("\\\\"));
}

RodzajSciezki Rodzaj_sciezki(const QString& sciezka) {
    const QByteArray p = QFile::encodeName(sciezka);
    struct stat st {};
    // stat follows links, so a link to nothing is Brak, and a loop of links is told apart by
    // ELOOP.
    if (p.isEmpty() || ::stat(p.constData(), &st) != 0)
        return errno == ELOOP ? RodzajSciezki::PetlaDowiazan : RodzajSciezki::Brak;
    if (S_ISDIR(st.st_mode)) return RodzajSciezki::Folder;
    if (S_ISFIFO(st.st_mode)) return RodzajSciezki::Potok;
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return RodzajSciezki::Urzadzenie;
    if (S_ISSOCK(st.st_mode)) return RodzajSciezki::Gniazdo;
    // Anything left that is not a regular file is reported as a device.
    if (!S_ISREG(st.st_mode)) return RodzajSciezki::Urzadzenie;
    struct statfs s {};
    // When statfs fails, the file counts as regular.
    return ::statfs(p.constData(), &s) == 0 && Systemowy(s) ? RodzajSciezki::PlikSystemowy : RodzajSciezki::ZwyklyPlik;
}

// Checks the file that is already open, not whatever its path names now.
bool Plik_systemowy(int fd) {
    struct statfs s {};
    return ::fstatfs(fd, &s) == 0 && Systemowy(s);
}

std::optional<QString> Dlaczego_nie_plik(const QString& sciezka, const QString& nazwa) {
    // An empty `nazwa` makes the messages name the file by its path.
    return Opis_rodzaju(Rodzaj_sciezki(sciezka), nazwa.isEmpty() ? sciezka : nazwa);
}

std::optional<QString> Opis_rodzaju(RodzajSciezki r, const QString& n) {
    const auto nie_zwykly = [&n](const char* czym) {
        return QStringLiteral("\"%1\" nie jest zwykłym plikiem, tylko %2.").arg(n, QString::fromUtf8(czym));
    };
    switch (r) {
    case RodzajSciezki::ZwyklyPlik:
        return std::nullopt;
    case RodzajSciezki::Brak:
        return QStringLiteral("Nie znaleziono pliku: ") + n;
    case RodzajSciezki::Folder:
        return nie_zwykly("folderem");
    case RodzajSciezki::Potok:
        return nie_zwykly("potokiem (FIFO)");
    case RodzajSciezki::Urzadzenie:
        return nie_zwykly("urządzeniem");
    case RodzajSciezki::Gniazdo:
        return nie_zwykly("gniazdem");
    case RodzajSciezki::PlikSystemowy:
        return nie_zwykly("plikiem systemowym jądra (bez zapisanych danych)");
    case RodzajSciezki::PetlaDowiazan:
        return QStringLiteral("Ścieżka \"%1\" zawiera pętlę dowiązań symbolicznych.").arg(n);
    }
    // Reached only for a value outside the enumerators, which is treated like a regular file.
    return std::nullopt;
}

} // namespace zelvok
