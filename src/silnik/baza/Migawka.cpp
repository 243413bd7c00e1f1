#include "baza/Migawka.h"

#include "baza/BladBazy.h"
#include "baza/Kopia_danych.h"
#include "narzedzia/Folder_prywatny.h"
#include "narzedzia/LICZEBN.h"
#include "narzedzia/Rodzaj_pliku.h"
#include "narzedzia/Zapis_pliku.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <ibase.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <mutex>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace zelvok {

// The folder of this process's snapshots (p<PID>) in the user's common folder of them.
class FolderMigawek {
  public:
    FolderMigawek(FolderPrywatny wspolny, FolderPrywatny procesu)
        : wspolny_(std::move(wspolny)), procesu_(std::move(procesu)),
          rejestr_(wspolny_.fd(), QFile::encodeName(QFileInfo(procesu_.Sciezka()).fileName()), true) {}
    ~FolderMigawek() {
        wspolny_.Usun(QFile::encodeName(QFileInfo(procesu_.Sciezka()).fileName()));
        if (wspolny_.Unikalny()) wspolny_.Usun_gdy_pusty();
    }
    const FolderPrywatny& Procesu() const { return procesu_; }

  private:
    FolderPrywatny wspolny_, procesu_;
    Zarejestrowany rejestr_; // the folder goes when the process ends at once (empty by then)
};

namespace {

bool Proces_zyje(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// Process folders of processes that no longer exist (killed runs) are removed.
void Usun_pozostalosci(const FolderPrywatny& folder) {
    for (const QByteArray& n : folder.Wpisy()) {
        bool ok = false;
        const qint64 pid = n.startsWith('p') ? n.mid(1).toLongLong(&ok) : 0;
        if (ok && pid > 0 && pid != ::getpid() && !Proces_zyje(static_cast<pid_t>(pid))) folder.Usun(n);
    }
}

// What killed runs left in the user's folders `nazwa` and `nazwa-XXXXXX` (unique ones that earlier
// processes made beside a name taken by somebody else) of `baza`; unique folders are removed too
// when a minute old and empty. Nothing is created, and only folders of this user's own are entered.
void Posprzataj(const QString& baza, const QString& nazwa) {
    for (const QString& n : QDir(baza).entryList({nazwa, nazwa + QStringLiteral("-*")},
                                                 QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        const std::optional<FolderPrywatny> dawny = FolderPrywatny::Otworz(baza, n, nullptr, false);
        if (!dawny) continue;
        struct stat st {};
        const bool stary = ::fstat(dawny->fd(), &st) == 0 && st.st_mtime < ::time(nullptr) - 60;
        Usun_pozostalosci(*dawny);
        if (n != nazwa && stary) dawny->Usun_gdy_pusty(); // only when no living run is in it
    }
}

// The user's common folder in `baza` (a unique one beside it when the name is taken by somebody
// else), cleared of what killed runs left, with this process's folder in it.
std::shared_ptr<FolderMigawek> Utworz_folder(const QString& baza, const QString& nazwa, QString* blad) {
    Posprzataj(baza, nazwa);
    std::optional<FolderPrywatny> wspolny = FolderPrywatny::Otworz(baza, nazwa, blad);
    if (!wspolny) return nullptr;
    if (wspolny->Unikalny()) Usun_pozostalosci(*wspolny);
    std::optional<FolderPrywatny> procesu = wspolny->Podfolder(QStringLiteral("p%1").arg(::getpid()), blad);
    if (!procesu) {
        if (wspolny->Unikalny()) wspolny->Usun_gdy_pusty();
        return nullptr;
    }
    return std::make_shared<FolderMigawek>(std::move(*wspolny), std::move(*procesu));
}

QString Nazwa_wspolna() { return QStringLiteral("porownaj_projekty-pliki-") + QString::number(::geteuid()); }

// The disk folder's name: for this machine too (a home folder shared by several machines must not
// lose the folders of another machine's processes).
QString Nazwa_dyskowa() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    QString nazwa = Nazwa_wspolna() + QLatin1Char('@') + QString::fromLocal8Bit(host);
    nazwa.replace(QLatin1Char('/'), QLatin1Char('_'));
    return nazwa;
}

// The user's cache folder when it exists (not made for this).
QString Istniejacy_folder_podreczny() {
    const QString f = Sciezka_pamieci_podrecznej();
    return !f.isEmpty() && QFileInfo(f).isDir() ? f : QString();
}

// A killed run's copies may lie in any base an earlier process used: another TMPDIR's, the
// runtime or cache folder it fell back to, or the disk folder that takes large files. Each is
// cleared once per process, beside the base in use (`uzywana`, cleared when its folder is made).
void Posprzataj_inne_bazy(const QString& uzywana) {
    const QString wspolna = Nazwa_wspolna();
    const QString podreczny = Istniejacy_folder_podreczny();
    QStringList bazy = {qEnvironmentVariable("TMPDIR"), QStringLiteral("/tmp"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
                        podreczny};
    const QString uzywana_kanoniczna = QFileInfo(uzywana).canonicalFilePath();
    QStringList widziane;
    for (const QString& b : bazy) {
        if (b.isEmpty() || QFileInfo(b).isRelative()) continue;
        const QString kanoniczna = QFileInfo(b).canonicalFilePath();
        if (kanoniczna.isEmpty() || kanoniczna == uzywana_kanoniczna || widziane.contains(kanoniczna)) continue;
        widziane << kanoniczna;
        Posprzataj(b, wspolna);
    }
    if (!podreczny.isEmpty()) Posprzataj(podreczny, Nazwa_dyskowa());
}

struct RejestrMigawek {
    std::mutex mutex;
    std::shared_ptr<FolderMigawek> tymczasowy, dyskowy;
    bool tymczasowy_proba = false, dyskowy_proba = false;
    QString blad_tymczasowego;
};
RejestrMigawek& Foldery() {
    static RejestrMigawek r;
    return r;
}

std::shared_ptr<FolderMigawek> Folder_tymczasowy(QString* blad) {
    RejestrMigawek& r = Foldery();
    std::lock_guard blokada(r.mutex);
    if (!r.tymczasowy_proba) {
        r.tymczasowy_proba = true;
        const BazaFolderow& baza = Baza_folderow_prywatnych();
        if (baza.sciezka.isEmpty())
            r.blad_tymczasowego = baza.blad;
        else
            r.tymczasowy = Utworz_folder(baza.sciezka, Nazwa_wspolna(), &r.blad_tymczasowego);
        Posprzataj_inne_bazy(baza.sciezka);
    }
    if (!r.tymczasowy && blad) *blad = r.blad_tymczasowego;
    return r.tymczasowy;
}

// The disk folder for large files: in the user's cache folder (Nazwa_dyskowa()).
std::shared_ptr<FolderMigawek> Folder_dyskowy() {
    RejestrMigawek& r = Foldery();
    std::lock_guard blokada(r.mutex);
    if (!r.dyskowy_proba) {
        r.dyskowy_proba = true;
        const QString podreczny = Folder_pamieci_podrecznej();
        if (!podreczny.isEmpty() && Droga_bezpieczna(QFile::encodeName(podreczny)))
            r.dyskowy = Utworz_folder(podreczny, Nazwa_dyskowa(), nullptr);
    }
    return r.dyskowy;
}

bool W_pamieci(int fd) {
    struct statfs s {};
    return ::fstatfs(fd, &s) == 0 && (s.f_type == TMPFS_MAGIC || s.f_type == RAMFS_MAGIC);
}

// The header page: its size is the 16-bit number at offset 16 of the file's first page.
QByteArray Naglowek(int fd) {
    unsigned char poczatek[18] = {};
    int rozmiar = 8192;
    if (::pread(fd, poczatek, sizeof poczatek, 0) == static_cast<ssize_t>(sizeof poczatek)) {
        const int zapisany = poczatek[16] | (poczatek[17] << 8);
        if (zapisany >= 1024 && zapisany <= 65536 && (zapisany & (zapisany - 1)) == 0) rozmiar = zapisany;
    }
    QByteArray n(rozmiar, '\0');
    const ssize_t przeczytane = ::pread(fd, n.data(), static_cast<size_t>(rozmiar), 0);
    n.resize(przeczytane > 0 ? przeczytane : 0);
    return n;
}

// The change time too: a writer can put the modification time back (an unpacker, rsync -t), but
// nobody can set the change time.
bool Ten_sam_stan(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

enum class Kopia { Gotowa, Zmieniona, BrakMiejsca, Blad };

struct Stan {
    int kod = 0;         // errno of Blad
    qint64 wolne = 0;    // free bytes of BrakMiejsca
    qint64 potrzeba = 0; // the bytes the copy's data needs
};

// One attempt: the copy `nazwa` in `folder` of the file open as `we`, kept only when it is
// consistent.
Kopia Sprobuj(int we, int folder, const QByteArray& nazwa, const OpcjeMigawki& opcje, int proba, Stan& stan) {
    struct stat przed {
    }, po{};
    if (::fstat(we, &przed) != 0) {
        stan.kod = errno;
        return Kopia::Blad;
    }
    const QByteArray naglowek = Naglowek(we);
    ::unlinkat(folder, nazwa.constData(), 0);
    Deskryptor wy(::openat(folder, nazwa.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!wy.Otwarty()) {
        stan.kod = errno;
        return Kopia::Blad;
    }
    Kopia wynik = Kopia::Gotowa;
    if (::ioctl(wy.fd(), FICLONE, we) != 0) {
        // Only the data: a sparse file's holes are neither copied nor counted.
        const std::vector<Odcinek> odcinki = Odcinki_danych(we, przed.st_size);
        stan.potrzeba = 0;
        for (const Odcinek& o : odcinki) stan.potrzeba += o.dlugosc;
        struct statvfs v {};
        if (::fstatvfs(wy.fd(), &v) == 0) {
            stan.wolne = static_cast<qint64>(v.f_bavail) * static_cast<qint64>(v.f_frsize);
            if (stan.wolne < stan.potrzeba + (qint64(1) << 20)) wynik = Kopia::BrakMiejsca;
        }
        if (wynik == Kopia::Gotowa) {
            switch (Kopiuj_odcinki(we, wy.fd(), odcinki, przed.st_size, &stan.kod)) {
            case WynikKopiowania::Gotowa:
                break;
            case WynikKopiowania::Krotsza:
                wynik = Kopia::Zmieniona;
                break;
            case WynikKopiowania::Blad:
                wynik = stan.kod == ENOSPC || stan.kod == EDQUOT ? Kopia::BrakMiejsca : Kopia::Blad;
                break;
            }
        }
    }
    if (wynik == Kopia::Gotowa) {
        if (opcje.po_kopii) opcje.po_kopii(proba);
        // The copy must hold the bytes the file holds after it: the times alone do not tell a
        // writer that put them back or wrote through a shared mapping.
        switch (Porownaj_dane(we, wy.fd(), przed.st_size, &stan.kod)) {
        case WynikPorownania::Rowne:
            break;
        case WynikPorownania::Rozne:
            wynik = Kopia::Zmieniona;
            break;
        case WynikPorownania::Blad:
            wynik = Kopia::Blad;
            break;
        }
    }
    if (wynik == Kopia::Gotowa) {
        const bool bez_zmian = ::fstat(we, &po) == 0 && Ten_sam_stan(przed, po) && Naglowek(we) == naglowek &&
                               Naglowek(wy.fd()) == naglowek;
        if (bez_zmian) return Kopia::Gotowa;
        wynik = Kopia::Zmieniona;
    }
    ::unlinkat(folder, nazwa.constData(), 0);
    return wynik;
}

QString Megabajty(qint64 bajty) { return QString::number((bajty + (1 << 20) - 1) >> 20) + QStringLiteral(" MB"); }

// Why the file cannot be opened, in the words the engine's errors get, with the system's own text.
BladBazy Blad_otwarcia(const QString& sciezka, int kod) {
    QString polski;
    if (kod == ENOENT || kod == ENOTDIR)
        polski = QStringLiteral("Nie znaleziono pliku bazy danych (przy pracy przez serwer: pod tą ścieżką na "
                                "komputerze serwera).");
    else if (kod == EACCES || kod == EPERM)
        polski = QStringLiteral("Brak uprawnień do odczytu pliku.");
    else
        polski = QStringLiteral("Nie można otworzyć pliku.");
    // The codes the engine gives a file it cannot open.
    return BladBazy(polski + QStringLiteral("\r\r") +
                        QStringLiteral("open \"%1\": %2").arg(sciezka, QString::fromUtf8(::strerrordesc_np(kod))),
                    -902, isc_io_error);
}

std::atomic<unsigned> g_numer{0};

} // namespace

Migawka::~Migawka() { Usun(); }

Migawka::Migawka(Migawka&& inna) noexcept
    : folder_(std::move(inna.folder_)), nazwa_(std::move(inna.nazwa_)), kopia_(std::move(inna.kopia_)),
      rejestr_(std::move(inna.rejestr_)), tylko_do_odczytu_(inna.tylko_do_odczytu_) {
    inna.kopia_.clear();
}

Migawka& Migawka::operator=(Migawka&& inna) noexcept {
    if (this != &inna) {
        Usun();
        folder_ = std::move(inna.folder_);
        nazwa_ = std::move(inna.nazwa_);
        kopia_ = std::move(inna.kopia_);
        rejestr_ = std::move(inna.rejestr_);
        tylko_do_odczytu_ = inna.tylko_do_odczytu_;
        inna.kopia_.clear();
    }
    return *this;
}

void Migawka::Usun() noexcept {
    rejestr_.Wyrejestruj();
    if (folder_ && !nazwa_.isEmpty()) folder_->Procesu().Usun(nazwa_);
    folder_.reset();
    nazwa_.clear();
    kopia_.clear();
}

Migawka Migawka::Utworz(const QString& sciezka, const OpcjeMigawki& opcje) {
    const QByteArray zrodlo = QFile::encodeName(sciezka);
    // Not blocking on a pipe planted at the name; the file itself is checked next.
    Deskryptor we(::open(zrodlo.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!we.Otwarty()) throw Blad_otwarcia(sciezka, errno);
    struct stat st {};
    if (::fstat(we.fd(), &st) != 0) throw Blad_otwarcia(sciezka, errno);
    if (!S_ISREG(st.st_mode))
        throw BladBazy(QStringLiteral("Plik nie jest bazą danych Firebird albo jest niepełny lub uszkodzony: \"%1\" "
                                      "nie jest zwykłym plikiem.")
                           .arg(sciezka));
    // A file of /proc or /sys: its size says 0 while it reads as text made on the spot.
    if (Plik_systemowy(we.fd())) throw BladBazy(*Opis_rodzaju(RodzajSciezki::PlikSystemowy, sciezka));

    // An engine that opened the file exclusively (another program's, in the engine's exclusive mode)
    // holds an exclusive lock on it: such a file is not copied while it is held. Engines sharing the
    // file hold shared locks, as this copy does while it reads.
    if (::flock(we.fd(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        throw BladBazy(QStringLiteral("Plik jest otwarty przez inny program w sposób, który wyklucza wspólny dostęp. "
                                      "Spróbuj ponownie, gdy tamten program go zamknie.\r\r") +
                           sciezka,
                       -902, isc_lock_conflict);

    Migawka m;
    // The engine treats a file as read-only for root as well when nobody may write it.
    m.tylko_do_odczytu_ = ::access(zrodlo.constData(), W_OK) != 0
                              ? (errno == EACCES || errno == EROFS || errno == EPERM)
                              : ::geteuid() == 0 && (st.st_mode & 0222) == 0;

    QString blad_folderu;
    std::shared_ptr<FolderMigawek> tymczasowy = Folder_tymczasowy(&blad_folderu);
    std::vector<std::shared_ptr<FolderMigawek>> foldery;
    if (tymczasowy) foldery.push_back(tymczasowy);
    // A large file goes to the disk folder first when the base lies in memory; otherwise that folder
    // is only where a copy goes when the base has no room for it.
    const bool duzy_w_pamieci = tymczasowy && st.st_size > kNaDysk && W_pamieci(tymczasowy->Procesu().fd());
    const auto dodaj_dyskowy = [&foldery](bool na_poczatek) {
        std::shared_ptr<FolderMigawek> dyskowy = Folder_dyskowy();
        if (!dyskowy || W_pamieci(dyskowy->Procesu().fd()) ||
            std::find(foldery.begin(), foldery.end(), dyskowy) != foldery.end())
            return;
        foldery.insert(na_poczatek ? foldery.begin() : foldery.end(), dyskowy);
    };
    if (!tymczasowy || duzy_w_pamieci) dodaj_dyskowy(true);
    if (foldery.empty()) throw BladBazy(blad_folderu);

    const QByteArray nazwa =
        QByteArray::number(++g_numer) + '-' + QByteArray::number(qulonglong(st.st_ino), 16) + ".fdb";
    QString bez_miejsca;
    for (std::size_t i = 0; i < foldery.size(); ++i) {
        const FolderPrywatny& folder = foldery[i]->Procesu();
        Stan stan;
        Kopia wynik = Kopia::Zmieniona;
        for (int proba = 0; proba < std::max(1, opcje.proby) && wynik == Kopia::Zmieniona; ++proba) {
            if (proba > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20 << std::min(proba - 1, 5)));
            wynik = Sprobuj(we.fd(), folder.fd(), nazwa, opcje, proba, stan);
        }
        switch (wynik) {
        case Kopia::Gotowa:
            m.folder_ = foldery[i];
            m.nazwa_ = nazwa;
            m.rejestr_ = Zarejestrowany(folder.fd(), nazwa);
            m.kopia_ = folder.Sciezka() + QLatin1Char('/') + QFile::decodeName(nazwa);
            return m;
        case Kopia::Zmieniona:
            throw BladBazy(QStringLiteral("Plik \"%1\" zmieniał się podczas każdej %2 wykonania jego kopii do "
                                          "porównania: zapisuje go właśnie inny program. Porównanie nie zostało "
                                          "wykonane, aby nie porównywać niespójnej kopii. Spróbuj ponownie, gdy "
                                          "tamten program skończy zapis.")
                               .arg(sciezka)
                               .arg(Z_ilu(std::max(1, opcje.proby), QStringLiteral("próby"), QStringLiteral("prób"))));
        case Kopia::BrakMiejsca:
            if (bez_miejsca.isEmpty())
                bez_miejsca = QStringLiteral("Za mało miejsca na kopię pliku \"%1\" do porównania w folderze \"%2\": "
                                             "potrzeba %3, wolne jest %4. Zwolnij miejsce albo wskaż zmienną TMPDIR "
                                             "folder na innym dysku.")
                                  .arg(sciezka, folder.Sciezka(), Megabajty(stan.potrzeba), Megabajty(stan.wolne));
            if (i + 1 == foldery.size()) dodaj_dyskowy(false); // the cache folder on disk may have room
            break;
        case Kopia::Blad:
            throw BladBazy(QStringLiteral("Nie można wykonać kopii pliku \"%1\" do porównania w folderze \"%2\": %3")
                               .arg(sciezka, folder.Sciezka(), Opis_bledu_systemu(stan.kod)));
        }
    }
    throw BladBazy(bez_miejsca);
}

QString Folder_migawek() {
    const std::shared_ptr<FolderMigawek> f = Folder_tymczasowy(nullptr);
    return f ? f->Procesu().Sciezka() : QString();
}

} // namespace zelvok
