/*
 * Creates private folders (owned by the effective user, with no rights for group or others) under
 * a base folder chosen once per process, and empties and removes their entries without following
 * links. The base is TMPDIR or /tmp, otherwise XDG_RUNTIME_DIR or the cache folder, each taken
 * only when every folder on its path from / can be changed by nobody but root or this user, or
 * carries the sticky bit. FolderPrywatny keeps descriptors of its folder and of the parent, plus
 * the folder's device and inode, so later checks and removals act only while that same folder is
 * still in place. Work goes through descriptors opened one folder at a time (openat, mkdirat,
 * unlinkat), not through whole paths.
 */
#include "narzedzia/Folder_prywatny.h"

#include "narzedzia/Zapis_pliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvok {

// Only a valid descriptor is closed; -1 marks one given away by a move or one whose open failed.
Deskryptor::~Deskryptor() {
    if (fd_ >= 0) ::close(fd_);
}

// The descriptor held so far is closed before taking the other's, and the other is left at -1, so
// exactly one destructor closes it; the self-check keeps a descriptor from being closed while it
// is kept.
Deskryptor& Deskryptor::operator=(Deskryptor&& inny) noexcept {
    if (this != &inny) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = inny.fd_;
        inny.fd_ = -1;
    }
    return *this;
}

namespace {

// O_NOFOLLOW and O_DIRECTORY make the open fail on a link or a non-folder in the last component;
// O_CLOEXEC keeps the descriptor out of child processes.
constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Example: /tmp owned by root with mode 1777 passes through the sticky bit; a 0777 folder without
// it fails, since others could rename entries in it.
bool Nikt_inny_nie_zmienia(const struct stat& st) {
    const bool wlasciciel = st.st_uid == 0 || st.st_uid == ::geteuid();
    const bool zamkniety = (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
    return S_ISDIR(st.st_mode) && wlasciciel && zamkniety;
}

// Stricter than the path check: the owner must be this user exactly, and the 077 mask must be
// empty.
bool Prywatny(const struct stat& st) {
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

QString Nazwa_uzytkowa(const QString& sciezka) { return QDir::cleanPath(QFileInfo(sciezka).absoluteFilePath()); }

// The folder's path without links, when it is a folder this process may write in.
QString Folder_do_zapisu(const QString& sciezka) {
    if (sciezka.isEmpty() || QFileInfo(sciezka).isRelative()) return QString();
    char bufor[PATH_MAX];
    if (!::realpath(QFile::encodeName(sciezka).constData(), bufor)) return QString();
    struct stat st {};
    if (::stat(bufor, &st) != 0 || !S_ISDIR(st.st_mode) || ::access(bufor, W_OK | X_OK) != 0) return QString();
    return QFile::decodeName(QByteArray(bufor));
}

bool Dobra_baza(const QString& f) {
    return !f.isEmpty() && !f.contains(QLatin1Char(':')) && Droga_bezpieczna(QFile::encodeName(f));
}

BazaFolderow Wybierz_baze() {
    BazaFolderow b;
    QString tymczasowy = QStringLiteral("/tmp");
    if (qEnvironmentVariableIsSet("TMPDIR")) {
        const QString tmpdir = qEnvironmentVariable("TMPDIR");
        const QString f = Folder_do_zapisu(tmpdir);
        // A TMPDIR that is set but empty, unusable or resolving to / is an error, not a reason to
        // fall back to /tmp.
        if (tmpdir.isEmpty() || f.isEmpty() || f == QLatin1String("/")) {
            b.blad =
                QStringLiteral("Folder plików tymczasowych wskazany zmienną TMPDIR (\"%1\") nie istnieje, nie jest "
                               "folderem albo nie można w nim zapisywać. Wskaż zmienną TMPDIR istniejący folder "
                               "z prawem zapisu albo usuń ją.")
                    .arg(tmpdir);
            return b;
        }
        tymczasowy = f;
    } else {
        tymczasowy = Folder_do_zapisu(tymczasowy);
    }
    if (Dobra_baza(tymczasowy)) {
        b.sciezka = tymczasowy;
        return b;
    }
    QStringList inne;
    inne << Folder_do_zapisu(qEnvironmentVariable("XDG_RUNTIME_DIR")) << Folder_pamieci_podrecznej();
    for (const QString& f : std::as_const(inne)) {
        if (!Dobra_baza(f)) continue;
        b.sciezka = f;
        const QString powod = tymczasowy.contains(QLatin1Char(':'))
                                  ? QStringLiteral("jego ścieżka zawiera dwukropek, którego silnik bazy danych nie "
                                                   "przyjmuje")
                                  : QStringLiteral("inni użytkownicy mogą w nim (lub w folderze nad nim) zmieniać "
                                                   "nazwy cudzych plików, bo nie ma bitu \"sticky\"");
        b.uwaga = QStringLiteral("Folder plików tymczasowych \"%1\" nie nadaje się na prywatne foldery programu (%2); "
                                 "program używa folderu \"%3\".")
                      .arg(tymczasowy.isEmpty() ? qEnvironmentVariable("TMPDIR") : tymczasowy, powod, f);
        return b;
    }
    b.blad = QStringLiteral("Nie znaleziono bezpiecznego folderu na prywatne pliki programu: folder plików "
                            "tymczasowych \"%1\" mogą zmieniać inni użytkownicy, a folderów XDG_RUNTIME_DIR i "
                            "~/.cache nie ma albo też nie są bezpieczne. Wskaż zmienną TMPDIR własny folder.")
                 .arg(tymczasowy);
    return b;
}

// The names in the folder open as `folder` (not . and ..), read through a descriptor of its own.
std::vector<QByteArray> Nazwy_w(int folder) {
    std::vector<QByteArray> nazwy;
    // The listing uses a duplicate so closedir closes the duplicate and leaves the caller's
    // descriptor open; a failed duplicate gives -1, fdopendir fails and the list is empty.
    if (DIR* katalog = ::fdopendir(::fcntl(folder, F_DUPFD_CLOEXEC, 0))) {
        ::rewinddir(katalog); // the duplicate shares the position of earlier listings
        while (const dirent* w = ::readdir(katalog))
            if (std::strcmp(w->d_name, ".") != 0 && std::strcmp(w->d_name, "..") != 0) nazwy.emplace_back(w->d_name);
        ::closedir(katalog);
    }
    return nazwy;
}

// Empties and removes the entry `nazwa` of the folder `folder`, never following a link; folders of
// other users are left alone. Depth-bounded: nothing of ours is nested deeper.
bool Usun_wpis(int folder, const char* nazwa, int glebokosc) {
    struct stat st {};
    // An entry already gone counts as removed; without following links, a link is a non-folder and
    // is unlinked itself.
    if (::fstatat(folder, nazwa, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(folder, nazwa, 0) == 0 || errno == ENOENT;
    // Another user's folder, or one nested more than 8 levels below the start, is not entered.
    if (st.st_uid != ::geteuid() || glebokosc > 8) return false;
    Deskryptor d(::openat(folder, nazwa, kFolder));
    struct stat otwarty {};
    // The opened folder must have the device and inode stat saw, so a folder swapped in between
    // the two calls is not emptied.
    if (!d.Otwarty() || ::fstat(d.fd(), &otwarty) != 0 || otwarty.st_dev != st.st_dev || otwarty.st_ino != st.st_ino)
        return false;
    bool ok = true;
    // ok is placed after the call so every entry is tried even after a failure, while the result
    // stays false if any failed.
    for (const QByteArray& n : Nazwy_w(d.fd())) ok = Usun_wpis(d.fd(), n.constData(), glebokosc + 1) && ok;
    // Removing the folder fails when anything is left in it.
    return ::unlinkat(folder, nazwa, AT_REMOVEDIR) == 0 && ok;
}

} // namespace

bool Droga_bezpieczna(const QByteArray& sciezka) {
    // Example: "/tmp/x" checks /, then tmp opened from /, then x opened from tmp; each checked
    // folder is the very one the next component is opened from.
    if (!sciezka.startsWith('/')) return false;
    Deskryptor folder(::open("/", kFolder));
    struct stat st {};
    if (!folder.Otwarty() || ::fstat(folder.fd(), &st) != 0 || !Nikt_inny_nie_zmienia(st)) return false;
    for (const QByteArray& czesc : sciezka.split('/')) {
        if (czesc.isEmpty() || czesc == ".") continue;
        // ".." could lead back above a folder already checked, so the whole path is refused.
        if (czesc == "..") return false;
        Deskryptor nastepny(::openat(folder.fd(), czesc.constData(), kFolder));
        if (!nastepny.Otwarty() || ::fstat(nastepny.fd(), &st) != 0 || !Nikt_inny_nie_zmienia(st)) return false;
        folder = std::move(nastepny);
    }
    return true;
}

const BazaFolderow& Baza_folderow_prywatnych() {
    // Chosen on first use only; a later change of TMPDIR is not seen.
    static const BazaFolderow baza = Wybierz_baze();
    return baza;
}

QString Sciezka_pamieci_podrecznej() {
    const QString f = qEnvironmentVariable("XDG_CACHE_HOME");
    // XDG_CACHE_HOME counts only when absolute; otherwise HOME/.cache, and nothing when HOME is
    // missing or relative.
    if (!f.isEmpty() && !QFileInfo(f).isRelative()) return f;
    const QString dom = qEnvironmentVariable("HOME");
    if (dom.isEmpty() || QFileInfo(dom).isRelative()) return QString();
    return dom + QStringLiteral("/.cache");
}

QString Folder_pamieci_podrecznej() {
    QString f = Sciezka_pamieci_podrecznej();
    if (f.isEmpty()) return QString();
    f = Nazwa_uzytkowa(f);
    // A failed mkdir is not reported here; it shows as an empty result of Folder_do_zapisu.
    if (!QFileInfo::exists(f)) ::mkdir(QFile::encodeName(f).constData(), 0700);
    return Folder_do_zapisu(f);
}

std::optional<FolderPrywatny> FolderPrywatny::Otworz(const QString& baza, const QString& nazwa, QString* blad,
                                                     bool unikalny_gdy_zajety) {
    Deskryptor rodzic(::open(QFile::encodeName(baza).constData(), kFolder));
    if (!rodzic.Otwarty()) {
        if (blad) *blad = QStringLiteral("Nie można otworzyć folderu \"%1\": %2").arg(baza, Opis_bledu_systemu(errno));
        return std::nullopt;
    }
    return W_folderze(std::move(rodzic), baza, nazwa, blad, unikalny_gdy_zajety);
}

std::optional<FolderPrywatny> FolderPrywatny::Podfolder(const QString& nazwa, QString* blad) const {
    // The parent descriptor is a duplicate so the subfolder owns one of its own; a subfolder never
    // falls back to a unique name.
    return W_folderze(Deskryptor(::fcntl(fd(), F_DUPFD_CLOEXEC, 0)), sciezka_, nazwa, blad, false);
}

std::optional<FolderPrywatny> FolderPrywatny::W_folderze(Deskryptor rodzic, const QString& baza, const QString& nazwa,
                                                         QString* blad, bool unikalny_gdy_zajety) {
    FolderPrywatny f;
    f.rodzic_ = std::move(rodzic);
    f.nazwa_ = QFile::encodeName(nazwa);
    // An existing name is accepted here; whether it is a private folder of this user is checked
    // after opening.
    if (::mkdirat(f.rodzic_.fd(), f.nazwa_.constData(), 0700) != 0 && errno != EEXIST) {
        if (blad)
            *blad =
                QStringLiteral("Nie można utworzyć folderu \"%1/%2\": %3").arg(baza, nazwa, Opis_bledu_systemu(errno));
        return std::nullopt;
    }
    f.fd_ = Deskryptor(::openat(f.rodzic_.fd(), f.nazwa_.constData(), kFolder));
    struct stat st {};
    if (!f.fd_.Otwarty() || ::fstat(f.fd_.fd(), &st) != 0 || !Prywatny(st)) {
        // Somebody else's object holds the name: a folder of this process alone, beside it.
        if (!unikalny_gdy_zajety) {
            if (blad)
                *blad = QStringLiteral("Folder \"%1/%2\" nie jest prywatnym folderem użytkownika.").arg(baza, nazwa);
            return std::nullopt;
        }
        static const char znaki[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        bool zrobiony = false;
        // Up to 100 names of the form nazwa-XXXXXX, 6 characters of 62; a name that exists already
        // leads to another try, any other error stops the search.
        for (int proba = 0; proba < 100 && !zrobiony; ++proba) {
            QByteArray n = QFile::encodeName(nazwa) + '-';
            for (int i = 0; i < 6; ++i) n += znaki[QRandomGenerator::global()->bounded(62)];
            if (::mkdirat(f.rodzic_.fd(), n.constData(), 0700) == 0) {
                f.nazwa_ = n;
                zrobiony = true;
            } else if (errno != EEXIST) {
                break;
            }
        }
        f.fd_ = Deskryptor(zrobiony ? ::openat(f.rodzic_.fd(), f.nazwa_.constData(), kFolder) : -1);
        if (!f.fd_.Otwarty() || ::fstat(f.fd_.fd(), &st) != 0 || !Prywatny(st)) {
            if (blad)
                *blad = QStringLiteral("Nie można przygotować prywatnego folderu w \"%1\": %2")
                            .arg(baza, Opis_bledu_systemu(errno));
            return std::nullopt;
        }
        f.unikalny_ = true;
    }
    // The device and inode recorded here let Nienaruszony, Usun and Usun_gdy_pusty recognise the
    // same folder later.
    f.urzadzenie_ = st.st_dev;
    f.wezel_ = st.st_ino;
    f.sciezka_ = baza + QLatin1Char('/') + QFile::decodeName(f.nazwa_);
    return std::optional<FolderPrywatny>(std::move(f));
}

// False once the open folder stops being private, or the path sciezka_ (not followed if a link) no
// longer names that folder, for example after a rename or a replacement.
bool FolderPrywatny::Nienaruszony() const {
    struct stat st {
    }, pod_nazwa{};
    return fd_.Otwarty() && ::fstat(fd(), &st) == 0 && Prywatny(st) && st.st_dev == urzadzenie_ &&
           st.st_ino == wezel_ && ::lstat(QFile::encodeName(sciezka_).constData(), &pod_nazwa) == 0 &&
           pod_nazwa.st_dev == urzadzenie_ && pod_nazwa.st_ino == wezel_;
}

std::vector<QByteArray> FolderPrywatny::Wpisy() const { return Nazwy_w(fd()); }

bool FolderPrywatny::Usun(const QByteArray& nazwa) const {
    struct stat st {};
    // Only one plain entry name is accepted, so removal stays inside this folder, and only while
    // the folder is still private and the same one.
    if (nazwa.isEmpty() || nazwa.contains('/') || nazwa == "." || nazwa == ".." || ::fstat(fd(), &st) != 0 ||
        !Prywatny(st) || st.st_dev != urzadzenie_ || st.st_ino != wezel_)
        return false;
    return Usun_wpis(fd(), nazwa.constData(), 0);
}

void FolderPrywatny::Usun_gdy_pusty() const {
    struct stat st {};
    // Removal by name through the parent happens only while the name still points to the recorded
    // folder; AT_REMOVEDIR fails on a non-empty folder, so its contents stay, and the result is
    // not checked.
    if (!rodzic_.Otwarty() || ::fstatat(rodzic_.fd(), nazwa_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        st.st_dev != urzadzenie_ || st.st_ino != wezel_)
        return;
    ::unlinkat(rodzic_.fd(), nazwa_.constData(), AT_REMOVEDIR);
}

} // namespace zelvok
