/*
 * Resolves a path to an open folder descriptor and a name in it, and refuses a link or another
 * user's file found in a folder that others can write. ZapisPliku is used as Otworz, then Dopisz
 * any number of times, then Zatwierdz. Otworz creates an exclusive temporary file beside the
 * target and registers it for removal. Zatwierdz flushes it, gives it its mode and renames it onto
 * the target name. Each failure goes through Blad or Podrzucony_obiekt, which set the message and
 * call Porzuc to close the descriptors and remove the temporary file. An existing character device
 * or pipe, when allowed, is written in place instead. Czytaj_plik resolves paths the same way and
 * checks, by device and inode, that the file it opened is the one it examined.
 */
#include "narzedzia/Zapis_pliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvok {

namespace {

// These texts follow the path in messages: kDowiazanie is used for a link at the file's own name,
// and kDowiazanieWyzej for a link in one of the folders on the way.
const char* const kDowiazanie = "W jego miejscu jest dowiązanie symboliczne w folderze, do którego mogą pisać "
                                "także inni użytkownicy. Mogło zostać podłożone.";
const char* const kDowiazanieWyzej = "Na drodze do niego jest dowiązanie symboliczne w folderze, do którego mogą "
                                     "pisać także inni użytkownicy. Mogło zostać podłożone.";
const char* const kCudzy = "Ten plik w folderze wspólnym dla wielu użytkowników należy do innego użytkownika. "
                           "Mógł zostać podłożony.";
const char* const kNieZwykly = "To nie jest zwykły plik.";
const char* const kNiktNieCzyta = "To potok, z którego nikt nie czyta.";

QString Tekst(const char* t) { return QString::fromUtf8(t); }

// A folder counts as shared when its group or others may write it, or when it belongs to a user
// other than us and root. /tmp with mode 1777 counts because S_IWOTH is set; a root-owned 0755
// folder does not.
bool Folder_wspolny_dla_innych(const struct stat& st) {
    const uid_t ja = geteuid();
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (st.st_uid != ja && st.st_uid != 0);
}

// Setting -1 lets Porzuc and the destructor run again without closing a descriptor twice.
void Zamknij(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Where a path leads: the open folder, the name in it, what is there now. Links are followed only
// in folders of our own.
struct Polozenie {
    // Owned by the object and closed in the destructor unless Przejmij_folder hands it over.
    int folder = -1;
    QString sciezka;
    QByteArray nazwa;
    bool wspolny = false;
    bool istnieje = false;
    bool podrzucony = false;
    bool podrzucony_wyzej = false; // a planted link on the way to the file's folder
    // Set when Ustal stops at a device or pipe reached through our own link; Otworz then opens it
    // without O_NOFOLLOW.
    bool urzadzenie_przez_dowiazanie = false;
    // The errno of the failure, or 0. With istnieje false and blad 0, the name is free to create.
    int blad = 0;
    // The lstat of the name itself, or the stat of the target for a device reached through a link.
    struct stat st {};

    Polozenie() = default;
    Polozenie(const Polozenie&) = delete;
    Polozenie& operator=(const Polozenie&) = delete;
    ~Polozenie() { Zamknij(folder); }
    int Przejmij_folder() {
        const int f = folder;
        folder = -1;
        return f;
    }
};

// Used to follow ".." in the path text: "/a/b" gives "/a", and both "/a" and a string without '/'
// give "/".
QString Folder_nadrzedny(const QString& f) {
    const qsizetype u = f.lastIndexOf(QLatin1Char('/'));
    return u <= 0 ? QStringLiteral("/") : f.left(u);
}

// Opens the folder `p` (absolute) one component at a time from "/". A link is followed only where
// it lies in a folder that no other user can write (ours, root's): one met in a shared folder
// could have been planted, and ends the walk with *podrzucony. -1 with errno on failure.
int Otworz_folder(QString p, bool* podrzucony) {
    *podrzucony = false;
    // Each pass starts again from "/" on a path rewritten by one link. After 41 passes, one more
    // link ends the walk with ELOOP.
    for (int dowiazania = 0; dowiazania <= 40; ++dowiazania) {
        int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return -1;
        const QStringList czesci = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString biezacy = QStringLiteral("/");
        bool od_nowa = false;
        for (qsizetype i = 0; i < czesci.size() && !od_nowa; ++i) {
            const QString& c = czesci[i];
            if (c == QLatin1String(".")) continue;
            const QByteArray n = QFile::encodeName(c);
            // O_NOFOLLOW together with O_DIRECTORY makes a link at this name fail with ELOOP or
            // ENOTDIR instead of being followed, so the code below can judge it.
            const int nastepny = ::openat(fd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (nastepny >= 0) {
                ::close(fd);
                fd = nastepny;
                biezacy = c == QLatin1String("..")
                              ? Folder_nadrzedny(biezacy)
                              : (biezacy == QLatin1String("/") ? biezacy + c : biezacy + QLatin1Char('/') + c);
                continue;
            }
            const int blad = errno;
            struct stat sl {
            }, sf{};
            // Any other error, or ENOTDIR for a name that is not a link (a plain file in the
            // path), is returned with the original errno, which is restored after close.
            if ((blad != ELOOP && blad != ENOTDIR) || ::fstatat(fd, n.constData(), &sl, AT_SYMLINK_NOFOLLOW) != 0 ||
                !S_ISLNK(sl.st_mode)) {
                ::close(fd);
                errno = blad;
                return -1;
            }
            // fd is the folder that holds the link. A link in a shared folder is not followed.
            if (::fstat(fd, &sf) != 0 || Folder_wspolny_dla_innych(sf)) {
                ::close(fd);
                *podrzucony = true;
                errno = ELOOP;
                return -1;
            }
            char cel[4096];
            const ssize_t dl = ::readlinkat(fd, n.constData(), cel, sizeof cel - 1);
            ::close(fd);
            if (dl < 0) return -1;
            const QString dokad = QFile::decodeName(QByteArray(cel, static_cast<int>(dl)));
            const QString reszta = czesci.mid(i + 1).join(QLatin1Char('/'));
            // A relative target is taken from the folder that holds the link, and the remaining
            // components are appended. For example, /h/u/l/x with l pointing at ../v becomes
            // /h/u/../v/x, which is walked again from "/".
            p = (dokad.startsWith(QLatin1Char('/')) ? dokad : biezacy + QLatin1Char('/') + dokad) +
                (reszta.isEmpty() ? QString() : QLatin1Char('/') + reszta);
            od_nowa = true;
        }
        if (!od_nowa) return fd;
    }
    errno = ELOOP;
    return -1;
}

// Splits the path into its folder and its last name, opens the folder with Otworz_folder and looks
// at the name without following it. A link at the name in a folder of our own is resolved in the
// text and the loop runs again on the target, up to 32 times, after which the result is ELOOP.
void Ustal(const QString& sciezka, bool urzadzenia, Polozenie& l) {
    // Relative to the working folder, named in full in messages. A working folder that cannot be
    // named (removed, or deeper than a path may be) would turn the name into one under "/".
    QString p = sciezka;
    if (!sciezka.startsWith(QLatin1Char('/'))) {
        const QString biezacy = QDir::currentPath();
        if (!biezacy.startsWith(QLatin1Char('/'))) {
            l.sciezka = sciezka;
            l.blad = ENOENT;
            return;
        }
        p = biezacy + QLatin1Char('/') + sciezka;
    }
    for (int krok = 0; krok < 32; ++krok) {
        const qsizetype ukosnik = p.lastIndexOf(QLatin1Char('/'));
        // For example, "/a/b" gives the folder "/a" and the name "b", and "/b" gives "/" and "b".
        const QString folder = ukosnik < 0 ? QStringLiteral(".") : ukosnik == 0 ? QStringLiteral("/") : p.left(ukosnik);
        const QString nazwa = ukosnik < 0 ? p : p.mid(ukosnik + 1);
        l.sciezka = p;
        // A trailing slash ("/a/") or a last component of "." or ".." names a folder, so it is
        // refused with EISDIR.
        if (nazwa.isEmpty() || nazwa == QLatin1String(".") || nazwa == QLatin1String("..")) {
            l.blad = EISDIR;
            return;
        }
        l.nazwa = QFile::encodeName(nazwa);
        // The folder opened in the previous pass is closed before the folder of the link's target
        // is opened.
        Zamknij(l.folder);
        bool podrzucony = false;
        l.folder = Otworz_folder(folder, &podrzucony);
        struct stat sf {};
        if (podrzucony) {
            // The walk stopped at a link in a folder on the way. l.folder is -1 here.
            l.podrzucony = l.podrzucony_wyzej = true;
            return;
        }
        if (l.folder < 0 || ::fstat(l.folder, &sf) != 0) {
            l.blad = errno;
            return;
        }
        l.wspolny = Folder_wspolny_dla_innych(sf);
        // On ENOENT, blad stays 0 and istnieje stays false: the name is free and will be created.
        if (::fstatat(l.folder, l.nazwa.constData(), &l.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) l.blad = errno;
            return;
        }
        if (!S_ISLNK(l.st.st_mode)) {
            l.istnieje = true;
            return;
        }
        if (l.wspolny) {
            l.podrzucony = true;
            return;
        }
        // Our own link. A device or pipe behind it (/dev/stdout) is opened through it.
        struct stat za {};
        // Only a character device or a FIFO is opened through the link. Any other target is
        // resolved in the text, so its own folder gets opened and checked.
        if (urzadzenia && ::fstatat(l.folder, l.nazwa.constData(), &za, 0) == 0 &&
            (S_ISCHR(za.st_mode) || S_ISFIFO(za.st_mode))) {
            l.st = za;
            l.istnieje = true;
            l.urzadzenie_przez_dowiazanie = true;
            return;
        }
        char cel[4096];
        const ssize_t n = ::readlinkat(l.folder, l.nazwa.constData(), cel, sizeof cel - 1);
        if (n < 0) {
            l.blad = errno;
            return;
        }
        const QString dokad = QFile::decodeName(QByteArray(cel, static_cast<int>(n)));
        p = dokad.startsWith(QLatin1Char('/')) ? dokad : folder + QLatin1Char('/') + dokad;
    }
    l.blad = ELOOP;
}

// The process's umask, read without changing it (another thread may be creating a file).
mode_t Umaska() {
    // Reading /proc avoids umask(), which sets the mask as well as returning it. A line such as
    // "Umask:\t0027" is parsed as octal 027. Without the file or the line, 022 is used.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (QByteArray linia = status.readLine(); !linia.isEmpty(); linia = status.readLine())
            if (linia.startsWith("Umask:")) {
                bool ok = false;
                const uint maska = linia.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return static_cast<mode_t>(maska & 0777);
            }
    return 022;
}

QString Nazwa_tymczasowa(const QByteArray& nazwa) {
    static const char znaki[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // A hidden name: "." plus at most 200 bytes of the name, then "." and 8 random characters from
    // the 62, so at most 210 bytes. For example, "raport.html" gives ".raport.html.aB3dE9xQ".
    QByteArray t = "." + nazwa.left(200) + ".";
    for (int i = 0; i < 8; ++i) t += znaki[QRandomGenerator::global()->bounded(62)];
    return QFile::decodeName(t);
}

} // namespace

bool Folder_prywatny_uzytkownika(const QByteArray& sciezka) {
    struct stat st {};
    // lstat is used, so a link to a folder never qualifies. The check 077 requires that neither
    // group nor others have any permission.
    return ::lstat(sciezka.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
           (st.st_mode & 077) == 0;
}

QString Opis_bledu_systemu(int numer) {
    switch (numer) {
    case ENOSPC:
        return QStringLiteral("Brak miejsca na dysku.");
    case EDQUOT:
        return QStringLiteral("Przekroczony przydział miejsca na dysku.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Brak uprawnień.");
    case ENOENT:
        return QStringLiteral("Folder nie istnieje.");
    case ENOTDIR:
        return QStringLiteral("Część ścieżki nie jest folderem.");
    case EROFS:
        return QStringLiteral("System plików jest tylko do odczytu.");
    case EISDIR:
        return QStringLiteral("To jest folder.");
    case EIO:
        return QStringLiteral("Błąd wejścia-wyjścia.");
    case ENAMETOOLONG:
        return QStringLiteral("Zbyt długa nazwa.");
    case EFBIG:
        return QStringLiteral("Plik jest zbyt duży.");
    case ELOOP:
        return QStringLiteral("Zbyt wiele dowiązań symbolicznych.");
    case EPIPE:
        return QStringLiteral("Odbiorca zamknął potok.");
    default:
        // strerror's text is decoded in the locale's encoding.
        return QString::fromLocal8Bit(std::strerror(numer));
    }
}

ZapisPliku::ZapisPliku(QString sciezka, OpcjeZapisu opcje) : sciezka_(std::move(sciezka)), opcje_(opcje) {}

ZapisPliku::~ZapisPliku() { Porzuc(); }

// The temporary name is removed through folder_, so the folder is closed only after that. Every
// field is reset here, so repeated calls do nothing more.
void ZapisPliku::Porzuc() {
    Zamknij(plik_);
    tymczasowy_.Wyrejestruj();
    if (!nazwa_tymczasowa_.isEmpty() && folder_ >= 0)
        ::unlinkat(folder_, QFile::encodeName(nazwa_tymczasowa_).constData(), 0);
    nazwa_tymczasowa_.clear();
    Zamknij(folder_);
}

bool ZapisPliku::Blad(const QString& tekst, int numer) {
    // The message is a heading with the resolved path (or the given one before resolution), then
    // '\r', then the detail: the given text or the description of numer. numer is 0 only when a
    // text is given.
    komunikat_ = QStringLiteral("Nie można zapisać pliku: ") + (cel_.isEmpty() ? sciezka_ : cel_) + QLatin1Char('\r') +
                 (tekst.isEmpty() ? Opis_bledu_systemu(numer) : tekst);
    Porzuc();
    return false;
}

bool ZapisPliku::Podrzucony_obiekt(const QString& tekst) {
    // Lets callers tell a planted object apart from an ordinary failure.
    podrzucony_ = true;
    komunikat_ = QStringLiteral("Nie zapisano pliku: ") + (cel_.isEmpty() ? sciezka_ : cel_) + QLatin1Char('\r') +
                 tekst + QStringLiteral(" Nic nie zostało zapisane.");
    Porzuc();
    return false;
}

bool ZapisPliku::Otworz() {
    Porzuc();
    komunikat_.clear();
    podrzucony_ = istnial_ = cel_istnieje_ = w_miejscu_ = false;
    Polozenie l;
    Ustal(sciezka_, opcje_.urzadzenia, l);
    cel_ = l.sciezka;
    nazwa_ = QFile::decodeName(l.nazwa);
    wspolny_ = l.wspolny;
    // The folder is taken even when what follows fails, so that Porzuc closes it.
    folder_ = l.Przejmij_folder();
    if (l.podrzucony) return Podrzucony_obiekt(Tekst(l.podrzucony_wyzej ? kDowiazanieWyzej : kDowiazanie));
    if (l.blad) return Blad(QString(), l.blad);
    if (l.istnieje) {
        cel_istnieje_ = true;
        urzadzenie_ = l.st.st_dev;
        wezel_ = l.st.st_ino;
        if (S_ISREG(l.st.st_mode)) {
            // Nothing is opened. istnial_ makes Dopisz and Zatwierdz succeed without writing.
            if (opcje_.tylko_nowy) {
                istnial_ = true;
                Porzuc();
                return true;
            }
            // A regular file of any other user, root included, is refused here; for devices
            // (below) a file of root's is accepted.
            if (wspolny_ && l.st.st_uid != geteuid()) return Podrzucony_obiekt(Tekst(kCudzy));
            // A file made read-only is not replaced, as the shell's ">" would not replace it either.
            if (::faccessat(folder_, l.nazwa.constData(), W_OK, AT_EACCESS) != 0) return Blad(QString(), errno);
            // The permission bits, including setuid, setgid and sticky, are kept so that the
            // replacement gets them in Zatwierdz.
            tryb_celu_ = l.st.st_mode & 07777;
        } else if (S_ISDIR(l.st.st_mode)) {
            return Blad(QString(), EISDIR);
        } else if (opcje_.urzadzenia && (S_ISCHR(l.st.st_mode) || S_ISFIFO(l.st.st_mode))) {
            if (wspolny_ && l.st.st_uid != geteuid() && l.st.st_uid != 0) return Podrzucony_obiekt(Tekst(kCudzy));
            // A device reached through our own link, such as /dev/stdout, must be opened through
            // that link. Otherwise O_NOFOLLOW refuses a link that appeared after the check.
            const int przez = l.urzadzenie_przez_dowiazanie ? 0 : O_NOFOLLOW;
            // Without O_NONBLOCK a pipe nobody reads would hold the open for ever, past any signal.
            plik_ = ::openat(folder_, l.nazwa.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | przez);
            struct stat st {};
            // A FIFO opened write-only and non-blocking with no reader fails with ENXIO.
            if (plik_ < 0 && errno == ENXIO) return Blad(Tekst(kNiktNieCzyta), 0);
            if (plik_ < 0) return Blad(QString(), errno);
            const int flagi = ::fcntl(plik_, F_GETFL);
            // Blocking mode is restored after opening, so that writes wait for a slow reader
            // instead of failing with EAGAIN.
            if (flagi < 0 || ::fcntl(plik_, F_SETFL, flagi & ~O_NONBLOCK) != 0) return Blad(QString(), errno);
            // If the opened object is not the one examined, it was swapped between the check and
            // the open.
            if (::fstat(plik_, &st) != 0 || st.st_dev != l.st.st_dev || st.st_ino != l.st.st_ino)
                return Podrzucony_obiekt(Tekst(kNieZwykly));
            w_miejscu_ = true;
            return true;
        } else {
            return Blad(Tekst(kNieZwykly), 0);
        }
    }
    // Up to 100 random names are tried, and only EEXIST tries again. O_EXCL with O_NOFOLLOW never
    // opens an existing file or a link.
    for (int proba = 0; proba < 100; ++proba) {
        const QString tymczasowa = Nazwa_tymczasowa(l.nazwa);
        // Private while it is written: the target's mode comes at the end.
        plik_ = ::openat(folder_, QFile::encodeName(tymczasowa).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (plik_ >= 0) {
            nazwa_tymczasowa_ = tymczasowa;
            // Registered so that a process ending with _exit still removes the file; Porzuc drops
            // the registration.
            tymczasowy_ = Zarejestrowany(folder_, QFile::encodeName(tymczasowa));
            return true;
        }
        if (errno != EEXIST) return Blad(QString(), errno);
    }
    return Blad(QString(), EEXIST);
}

bool ZapisPliku::Dopisz(const QByteArray& dane) {
    if (istnial_) return true;
    // The file was never opened, or an earlier failure has already called Porzuc.
    if (plik_ < 0) return false;
    const char* p = dane.constData();
    qsizetype zostalo = dane.size();
    // write may take fewer bytes than asked. For 100000 bytes, a first write of 65536 leaves 34464
    // for the next pass.
    while (zostalo > 0) {
        const ssize_t n = ::write(plik_, p, static_cast<size_t>(zostalo));
        if (n < 0) {
            if (errno == EINTR) continue;
            return Blad(QString(), errno);
        }
        p += n;
        zostalo -= n;
    }
    return true;
}

bool ZapisPliku::Zatwierdz() {
    if (istnial_) return true;
    if (plik_ < 0) return false;
    if (w_miejscu_) {
        const int fd = plik_;
        plik_ = -1;
        // Here EINTR from close counts as success.
        if (::close(fd) != 0 && errno != EINTR) return Blad(QString(), errno);
        Porzuc();
        return true;
    }
    // The data reaches the disk before the rename, so the name never points at unwritten data.
    // EINVAL, from a file that cannot be synced, is not counted as an error.
    if (::fsync(plik_) != 0 && errno != EINVAL) return Blad(QString(), errno);
    if (cel_istnieje_) {
        // The replacement takes the target's mode; if that fails, the write fails rather than
        // leave the file at 0600.
        if (::fchmod(plik_, tryb_celu_) != 0) return Blad(QString(), errno);
    } else {
        // A file system without modes (a FAT stick) keeps the private one: no reason to fail.
        ::fchmod(plik_, static_cast<mode_t>(opcje_.uprawnienia & 0777) & ~Umaska());
    }
    const int fd = plik_;
    plik_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return Blad(QString(), errno);
    const QByteArray tymczasowa = QFile::encodeName(nazwa_tymczasowa_);
    const QByteArray nazwa = QFile::encodeName(nazwa_);
    // A new name in a shared folder, or a copy that must not replace anything, is created
    // exclusively: a name that appeared in the meantime is not replaced.
    if (opcje_.tylko_nowy || (wspolny_ && !cel_istnieje_)) {
        int wynik = ::renameat2(folder_, tymczasowa.constData(), folder_, nazwa.constData(), RENAME_NOREPLACE);
        // Where RENAME_NOREPLACE is not supported, a hard link followed by removing the temporary
        // name does the same job, because linkat also fails with EEXIST on an existing name.
        if (wynik != 0 && (errno == EINVAL || errno == ENOSYS)) {
            wynik = ::linkat(folder_, tymczasowa.constData(), folder_, nazwa.constData(), 0);
            if (wynik == 0) ::unlinkat(folder_, tymczasowa.constData(), 0);
        }
        if (wynik != 0) {
            // EEXIST means the name appeared after the check. With tylko_nowy it counts as an
            // existing file and is reported through Istnial(); otherwise it is treated as planted.
            if (errno != EEXIST) return Blad(QString(), errno);
            if (!opcje_.tylko_nowy) return Podrzucony_obiekt(Tekst(kCudzy));
            istnial_ = true;
            Porzuc();
            return true;
        }
    } else if (::renameat(folder_, tymczasowa.constData(), folder_, nazwa.constData()) != 0) {
        return Blad(QString(), errno);
    }
    // The temporary name no longer exists after the rename, so Porzuc must not remove it.
    nazwa_tymczasowa_.clear();
    ::fsync(folder_); // the new name on disk as well; not every file system can do it
    Porzuc();
    return true;
}

bool Zapisz_plik(const QString& sciezka, const QByteArray& dane, QString* komunikat, const OpcjeZapisu& opcje,
                 bool* podrzucony) {
    ZapisPliku z(sciezka, opcje);
    // The chain stops at the first failure. On success the message stays empty, because Otworz
    // clears it.
    const bool ok = z.Otworz() && z.Dopisz(dane) && z.Zatwierdz();
    if (komunikat) *komunikat = z.Komunikat();
    if (podrzucony) *podrzucony = z.Podrzucony();
    return ok;
}

// The source is opened following links. The target is written with tylko_nowy: if it exists,
// whether found by Otworz or appearing before the rename, the result is false with an empty
// message.
bool Kopiuj_plik(const QString& zrodlo, const QString& cel, QString* komunikat) {
    if (komunikat) komunikat->clear();
    const int fd = ::open(QFile::encodeName(zrodlo).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (komunikat)
            *komunikat =
                QStringLiteral("Nie można odczytać pliku: ") + zrodlo + QLatin1Char('\r') + Opis_bledu_systemu(errno);
        return false;
    }
    OpcjeZapisu opcje;
    opcje.tylko_nowy = true;
    ZapisPliku z(cel, opcje);
    bool ok = z.Otworz() && !z.Istnial();
    char bufor[1 << 16];
    while (ok) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        if (n < 0 && errno == EINTR) continue;
        // A read error's message is kept, because the writer's message below fills komunikat only
        // while it is empty. The destructor of z then removes the temporary file.
        if (n < 0 && komunikat)
            *komunikat =
                QStringLiteral("Nie można odczytać pliku: ") + zrodlo + QLatin1Char('\r') + Opis_bledu_systemu(errno);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ok = z.Dopisz(QByteArray::fromRawData(bufor, static_cast<qsizetype>(n)));
    }
    ::close(fd);
    ok = ok && z.Zatwierdz() && !z.Istnial();
    if (!ok && komunikat && komunikat->isEmpty()) *komunikat = z.Komunikat();
    return ok;
}

StanOdczytu Czytaj_plik(const QString& sciezka, QByteArray& dane, QString* komunikat, const OpcjeOdczytu& opcje) {
    dane.clear();
    Polozenie l;
    // Devices are not allowed, so only a regular file is read.
    Ustal(sciezka, false, l);
    auto wynik = [&](StanOdczytu s, const QString& tekst) {
        if (komunikat)
            *komunikat = tekst.isEmpty()
                             ? QString()
                             : (s == StanOdczytu::Podrzucony ? QStringLiteral("Nie odczytano pliku: ")
                                                             : QStringLiteral("Nie można odczytać pliku: ")) +
                                   l.sciezka + QLatin1Char('\r') + tekst;
        return s;
    };
    if (l.podrzucony) return wynik(StanOdczytu::Podrzucony, Tekst(l.podrzucony_wyzej ? kDowiazanieWyzej : kDowiazanie));
    // A missing name, or a missing folder on the way (ENOENT), gives Brak with an empty message.
    if (l.blad == ENOENT || (!l.blad && !l.istnieje)) return wynik(StanOdczytu::Brak, QString());
    if (l.blad) return wynik(StanOdczytu::Blad, Opis_bledu_systemu(l.blad));
    if (!S_ISREG(l.st.st_mode))
        return wynik(l.wspolny ? StanOdczytu::Podrzucony : StanOdczytu::Blad, Tekst(kNieZwykly));
    if (opcje.tylko_wlasne && l.wspolny && l.st.st_uid != geteuid() && l.st.st_uid != 0)
        return wynik(StanOdczytu::Podrzucony, Tekst(kCudzy));
    // O_NONBLOCK keeps the open from waiting if a FIFO was swapped in; the inode check below then
    // rejects it.
    int fd = ::openat(l.folder, l.nazwa.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return wynik(StanOdczytu::Blad, Opis_bledu_systemu(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != l.st.st_dev || st.st_ino != l.st.st_ino || !S_ISREG(st.st_mode)) {
        Zamknij(fd);
        return wynik(StanOdczytu::Podrzucony, Tekst(kNieZwykly));
    }
    // The size is checked here and again while reading, because the file can grow: with the
    // default limit of 64 MiB, one byte over fails.
    if (st.st_size > opcje.limit) {
        Zamknij(fd);
        return wynik(StanOdczytu::Blad, QStringLiteral("Plik jest zbyt duży."));
    }
    char bufor[65536];
    for (;;) {
        const ssize_t n = ::read(fd, bufor, sizeof bufor);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int numer = errno;
            Zamknij(fd);
            dane.clear();
            return wynik(StanOdczytu::Blad, Opis_bledu_systemu(numer));
        }
        if (n == 0) break;
        dane.append(bufor, static_cast<qsizetype>(n));
        if (dane.size() > opcje.limit) {
            Zamknij(fd);
            dane.clear();
            return wynik(StanOdczytu::Blad, QStringLiteral("Plik jest zbyt duży."));
        }
    }
    Zamknij(fd);
    return StanOdczytu::Odczytany;
}

namespace {
// Returns the canonical path if the file exists. Otherwise it returns the canonical folder plus
// the name, or the uncanonical absolute path when the folder does not exist either. For example,
// x/nowy.txt, where x links to /data, gives /data/nowy.txt.
QString Miejsce(const QString& p) {
    const QFileInfo fi(p);
    const QString pelna = fi.canonicalFilePath();
    if (!pelna.isEmpty()) return pelna;
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName();
}
} // namespace

bool Ten_sam_plik(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    // stat follows links. When both paths exist, device and inode decide; otherwise the resolved
    // places are compared as strings.
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return Miejsce(a) == Miejsce(b);
}

} // namespace zelvok
