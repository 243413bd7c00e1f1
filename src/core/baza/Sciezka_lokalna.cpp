#include "baza/Sciezka_lokalna.h"

#include "baza/BladBazy.h"
#include "narzedzia/Zapis_pliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvok {

namespace {

bool Proces_zyje(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Runs that were killed leave their process folders ("p" + the process number) behind: those of
// processes that no longer exist are removed.
void Usun_pozostalosci(const QString& folder) {
    const QStringList nazwy =
        QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& n : nazwy) {
        bool ok = false;
        const qint64 pid = n.startsWith(QLatin1Char('p')) ? n.mid(1).toLongLong(&ok) : 0;
        if (ok && pid > 0 && pid != ::getpid() && !Proces_zyje(static_cast<pid_t>(pid)))
            QDir(folder + QLatin1Char('/') + n).removeRecursively();
    }
}

// The folder where this process puts its names: <tmp>/porownaj_projekty-pliki-UID/p<PID>, or, when
// somebody else holds that name (a folder, a link or a file not ours), a unique private folder made
// beside it. What earlier runs left in either kind is removed first.
struct FolderProcesu {
    QString wspolny;  // the user's folder, kept
    QString unikalny; // a folder of this process alone, removed at exit ("" when not made)
    QString folder;   // where the names go

    FolderProcesu() {
        QString baza = QDir::tempPath();
        if (baza.contains(QLatin1Char(':'))) baza = QStringLiteral("/tmp");
        const QString przedrostek = QStringLiteral("porownaj_projekty-pliki-") + QString::number(geteuid());
        for (const QString& n :
             QDir(baza).entryList({przedrostek + QStringLiteral("-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
            const QString f = baza + QLatin1Char('/') + n;
            if (!Folder_prywatny_uzytkownika(QFile::encodeName(f))) continue;
            // A minute old: no run that made it a moment ago is about to fill it.
            struct stat st {};
            const bool dawny =
                ::lstat(QFile::encodeName(f).constData(), &st) == 0 && st.st_mtime < ::time(nullptr) - 60;
            Usun_pozostalosci(f);
            if (dawny) ::rmdir(QFile::encodeName(f).constData()); // only when no living run is in it
        }
        wspolny = baza + QLatin1Char('/') + przedrostek;
        const QByteArray w = QFile::encodeName(wspolny);
        ::mkdir(w.constData(), 0700);
        if (Folder_prywatny_uzytkownika(w)) {
            Usun_pozostalosci(wspolny);
        } else {
            QByteArray wzor = w + "-XXXXXX";
            if (!::mkdtemp(wzor.data()))
                throw BladBazy(QStringLiteral("Nie można przygotować prywatnego folderu w: ") + baza);
            wspolny = unikalny = QFile::decodeName(wzor);
        }
        folder = wspolny + QStringLiteral("/p") + QString::number(::getpid());
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 &&
            !Folder_prywatny_uzytkownika(QFile::encodeName(folder)))
            throw BladBazy(QStringLiteral("Nie można przygotować prywatnego folderu: ") + folder);
    }
};

// The names made in this run, removed at exit with the process folder (a link or copy left behind
// would only keep the space).
struct Sprzatanie {
    QMutex mutex;
    QStringList pliki;
    std::optional<FolderProcesu> folder;
    ~Sprzatanie() {
        for (const QString& p : pliki) ::unlink(QFile::encodeName(p).constData());
        if (!folder) return;
        ::rmdir(QFile::encodeName(folder->folder).constData());
        if (!folder->unikalny.isEmpty()) ::rmdir(QFile::encodeName(folder->unikalny).constData());
    }
};
Sprzatanie& Utworzone() {
    static Sprzatanie s;
    return s;
}

QString Folder_prywatny() {
    QMutexLocker blokada(&Utworzone().mutex);
    if (!Utworzone().folder) Utworzone().folder.emplace();
    return Utworzone().folder->folder;
}

bool Ten_sam_stan(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// A copy of a file that nobody changed while it was read (size and modification time the same
// before and after); a few attempts, then failure.
bool Kopia_spojna(const QByteArray& zrodlo, const QString& cel) {
    for (int proba = 0; proba < 3; ++proba) {
        struct stat przed {
        }, po{};
        const int fd = ::open(zrodlo.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &przed) != 0) {
            if (fd >= 0) ::close(fd);
            return false;
        }
        OpcjeZapisu opcje;
        opcje.uprawnienia = 0600;
        ZapisPliku kopia(cel, opcje);
        bool ok = kopia.Otworz();
        char bufor[1 << 16];
        while (ok) {
            const ssize_t n = ::read(fd, bufor, sizeof bufor);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = kopia.Dopisz(QByteArray::fromRawData(bufor, static_cast<qsizetype>(n)));
        }
        const bool bez_zmian = ::fstat(fd, &po) == 0 && Ten_sam_stan(przed, po);
        ::close(fd);
        if (!ok) return false;
        if (bez_zmian) return kopia.Zatwierdz();
        kopia.Porzuc();
    }
    return false;
}

} // namespace

QString Nazwa_dla_silnika_wbudowanego(const QString& sciezka) {
    // The engine makes a relative name absolute first: a colon in the working folder counts too.
    if (!QFileInfo(sciezka).absoluteFilePath().contains(QLatin1Char(':'))) return sciezka;
    const QString pelna = QFileInfo(sciezka).canonicalFilePath();
    struct stat st {};
    const QByteArray zrodlo = QFile::encodeName(pelna);
    if (pelna.isEmpty() || ::stat(zrodlo.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return sciezka;
    const QString folder = Folder_prywatny();
    const QString nazwa = QStringLiteral("%1-%2")
                              .arg(static_cast<qulonglong>(st.st_dev), 0, 16)
                              .arg(static_cast<qulonglong>(st.st_ino), 0, 16);
    const QString link = folder + QLatin1Char('/') + nazwa + QStringLiteral(".fdb");
    const QByteArray l = QFile::encodeName(link);
    struct stat jest {};
    if (::lstat(l.constData(), &jest) == 0 && !(jest.st_dev == st.st_dev && jest.st_ino == st.st_ino))
        ::unlink(l.constData());
    if ((::lstat(l.constData(), &jest) == 0 && jest.st_dev == st.st_dev && jest.st_ino == st.st_ino) ||
        ::link(zrodlo.constData(), l.constData()) == 0) {
        QMutexLocker blokada(&Utworzone().mutex);
        if (!Utworzone().pliki.contains(link)) Utworzone().pliki << link;
        return link;
    }
    // Another file system, or a file the kernel does not let us link: a private copy.
    const QString kopia = folder + QLatin1Char('/') + nazwa + QStringLiteral("-kopia.fdb");
    if (!Kopia_spojna(zrodlo, kopia))
        throw BladBazy(QStringLiteral("Nie można otworzyć pliku, którego ścieżka zawiera dwukropek: ") + sciezka +
                       QStringLiteral("\rPlik zmieniał się w trakcie kopiowania albo nie można go skopiować."));
    QMutexLocker blokada(&Utworzone().mutex);
    if (!Utworzone().pliki.contains(kopia)) Utworzone().pliki << kopia;
    return kopia;
}

} // namespace zelvok
