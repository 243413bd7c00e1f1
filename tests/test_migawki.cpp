// Read-only to the last byte: every action of the programs leaves the projects and the library as
// they were (bytes and modification time), the engine reads consistent snapshots only, and the
// private folders cannot be swapped or used to remove anything but our own names.
#include "Pomoc.h"
#include "Schemat.h"

#include "baza/BladBazy.h"
#include "baza/Migawka.h"
#include "narzedzia/Folder_prywatny.h"
#include "narzedzia/Komunikat.h"
#include "proces/KlientProcesu.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zelvok;

namespace {

// What a file is: its bytes and its modification time to the nanosecond.
struct StanPliku {
    QByteArray skrot;
    qint64 s = 0, ns = 0, rozmiar = 0;
    bool operator==(const StanPliku&) const = default;
};

StanPliku Stan(const QString& plik) {
    StanPliku s;
    struct stat st {};
    if (stat(QFile::encodeName(plik).constData(), &st) != 0) return s;
    s.s = st.st_mtim.tv_sec;
    s.ns = st.st_mtim.tv_nsec;
    s.rozmiar = st.st_size;
    QFile f(plik);
    if (f.open(QIODevice::ReadOnly)) s.skrot = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    return s;
}

class Migawki : public test::Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Projekty_z_roznicami();
        // Modification times older than any write of this test would leave.
        for (const QString& plik : {lib, p1, p2}) {
            const timespec dawno[2] = {{1'600'000'000, 123'456'789}, {1'600'000'000, 123'456'789}};
            utimensat(AT_FDCWD, QFile::encodeName(plik).constData(), dawno, 0);
        }
    }
    // A job of the comparison process, waited for.
    std::optional<proces::WynikProcesu> Proces(const QStringList& argumenty) {
        std::optional<proces::WynikProcesu> wynik;
        proces::ObslugaProcesu o;
        o.komunikat = [](const QString&, const QString&, int flagi) {
            return int(flagi == MB_YESNO_PYTANIE ? ID_TAK : ID_OK);
        };
        o.koniec = [&wynik](const proces::WynikProcesu& w) { wynik = w; };
        proces::KlientProcesu k(o);
        proces::ZadanieProcesu z;
        z.program = proces::KlientProcesu::Program_domyslny();
        z.argumenty = argumenty;
        z.projekt1 = p1;
        z.projekt2 = p2;
        z.biblioteka = lib;
        k.Uruchom(z);
        QElapsedTimer czas;
        czas.start();
        while (!wynik && czas.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return wynik;
    }
};

TEST_F(Migawki, KazdeDzialanieZostawiaPlikiBezZmian) {
    const bool przez_serwer = !qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER");
    const std::vector<StanPliku> przed = {Stan(lib), Stan(p1), Stan(p2)};
    const struct {
        const char* nazwa;
        std::function<bool()> dzialanie;
    } dzialania[] = {{"wiersz poleceń",
                      [&] {
                          return test::Uruchom_cli({u"--tak"_s, u"--biblioteka"_s, lib, p1, p2}).kod == 1;
                      }},
                     {"wiersz poleceń, json i mapa",
                      [&] {
                          return test::Uruchom_cli({u"--tak"_s, u"--format"_s, u"json"_s, u"--mapa"_s, Plik(u"m.svg"_s),
                                                    u"--biblioteka"_s, lib, p1, p2})
                                     .kod == 1;
                      }},
                     {"proces porównania",
                      [&] {
                          const auto w = Proces({u"--biblioteka"_s, lib, u"--"_s, u"porownaj"_s, p1, p2});
                          return w && w->stan == StanKonca::Ukonczony;
                      }},
                     {"sprawdzenie biblioteki",
                      [&] {
                          const auto w = Proces({u"--"_s, u"biblioteka"_s, lib});
                          return w && w->stan == StanKonca::Ukonczony;
                      }},
                     {"eksport róży wiatrów",
                      [&] {
                          return Proces({u"--biblioteka"_s, lib, u"--"_s, u"roza"_s, p1}).has_value();
                      }},
                     {"przebieg w procesie", [&] {
                          test::RaportTestowy r;
                          r.odpowiedz_tak = true;
                          return Uruchom(r) == StanKonca::Ukonczony;
                      }}};
    for (const auto& d : dzialania) {
        SCOPED_TRACE(d.nazwa);
        EXPECT_TRUE(d.dzialanie());
        const std::vector<StanPliku> po = {Stan(lib), Stan(p1), Stan(p2)};
        if (przez_serwer) continue; // a server keeps its own files' headers (documented)
        EXPECT_TRUE(po[0] == przed[0]) << "biblioteka";
        EXPECT_TRUE(po[1] == przed[1]) << "projekt 1";
        EXPECT_TRUE(po[2] == przed[2]) << "projekt 2";
    }
    // No snapshot is left behind by any of them.
    const QString migawki = Folder_migawek();
    if (!migawki.isEmpty()) {
        EXPECT_EQ(QDir(migawki).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

// A file that changes while it is copied is copied again; one that changes all the time is not
// compared at all, with a message that names it.
TEST_F(Migawki, PlikZmienianyPodczasKopiowania) {
    const auto dopisz = [this](int) {
        QFile f(p2);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(8192, '\0'));
    };
    {
        OpcjeMigawki opcje;
        opcje.po_kopii = [&](int proba) {
            if (proba == 0) dopisz(proba);
        };
        const Migawka m = Migawka::Utworz(p2, opcje);
        ASSERT_FALSE(m.Pusta());
        // The copy is the file as it is after the change, not a mix.
        EXPECT_EQ(Stan(m.Sciezka()).skrot, Stan(p2).skrot);
    }
    {
        OpcjeMigawki opcje;
        opcje.proby = 4;
        opcje.po_kopii = dopisz;
        try {
            (void)Migawka::Utworz(p2, opcje);
            FAIL() << "a file changing all the time was copied";
        } catch (const BladBazy& b) {
            EXPECT_TRUE(b.Komunikat().contains(p2)) << b.Komunikat().toStdString();
            EXPECT_TRUE(b.Komunikat().contains(u"zmieniał się podczas każdej z 4 prób"_s))
                << b.Komunikat().toStdString();
        }
    }
    // Only the header page rewritten in place, size and time put back: still seen.
    {
        OpcjeMigawki opcje;
        opcje.proby = 2;
        opcje.po_kopii = [this](int proba) {
            struct stat st {};
            ASSERT_EQ(stat(QFile::encodeName(p1).constData(), &st), 0);
            const int fd = open(QFile::encodeName(p1).constData(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            const char licznik = static_cast<char>(proba + 1);
            ASSERT_EQ(pwrite(fd, &licznik, 1, 100), 1);
            close(fd);
            const timespec czasy[2] = {st.st_atim, st.st_mtim};
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(p1).constData(), czasy, 0), 0);
        };
        EXPECT_THROW((void)Migawka::Utworz(p1, opcje), BladBazy);
    }
    // What a killed run would leave is gone: nothing of these snapshots stays in the folder.
    EXPECT_EQ(QDir(Folder_migawek()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A writer that leaves no trace in the modification time: one that puts the time back after its
// write (an unpacker, rsync -t --inplace) and one that writes through a shared mapping (no time
// changes at all). The copy is taken again, and it holds the file's bytes as they are afterwards.
TEST_F(Migawki, ZmianaBezSladuWCzasieModyfikacji) {
    const QByteArray plik = QFile::encodeName(p1);
    struct stat st {};
    ASSERT_EQ(stat(plik.constData(), &st), 0);
    const off_t strona = (st.st_size / 2) & ~off_t(4095); // inside the data, far from the header page
    const int fd = open(plik.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    char* mapa =
        static_cast<char*>(mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    ASSERT_NE(mapa, MAP_FAILED);
    // The mapped page is written once before: later writes to it raise no fault and touch no time.
    mapa[strona + 7] = 'x';
    const struct {
        const char* nazwa;
        std::function<void(char)> zapisz;
    } pisarze[] = {{"zapis z cofnietym czasem",
                    [&](char c) {
                        struct stat przed {};
                        ASSERT_EQ(fstat(fd, &przed), 0);
                        ASSERT_EQ(pwrite(fd, &c, 1, strona + 9), 1);
                        const timespec czasy[2] = {przed.st_atim, przed.st_mtim};
                        ASSERT_EQ(futimens(fd, czasy), 0);
                    }},
                   {"zapis przez wspolne odwzorowanie", [&](char c) { mapa[strona + 7] = c; }}};
    char znak = 'a';
    for (const auto& p : pisarze) {
        SCOPED_TRACE(p.nazwa);
        OpcjeMigawki opcje;
        opcje.po_kopii = [&](int proba) {
            if (proba == 0) p.zapisz(++znak);
        };
        const Migawka m = Migawka::Utworz(p1, opcje);
        ASSERT_FALSE(m.Pusta());
        EXPECT_EQ(Stan(m.Sciezka()).skrot, Stan(p1).skrot);
    }
    munmap(mapa, static_cast<size_t>(st.st_size));
    close(fd);
}

// A sparse file is copied by its data: the copy keeps the holes, and a hole larger than the free
// space of the snapshots' folder does not count against it.
TEST_F(Migawki, RzadkiPlikKopiowanyBezDziur) {
    const QByteArray plik = QFile::encodeName(p1);
    struct stat st {};
    ASSERT_EQ(stat(plik.constData(), &st), 0);
    QFile oryginal(p1);
    ASSERT_TRUE(oryginal.open(QIODevice::ReadOnly));
    const QByteArray poczatek = oryginal.readAll();
    oryginal.close();
    const QString folder = Folder_migawek();
    ASSERT_FALSE(folder.isEmpty());
    struct statvfs v {};
    ASSERT_EQ(statvfs(QFile::encodeName(folder).constData(), &v), 0);
    const qint64 wolne = static_cast<qint64>(v.f_bavail) * static_cast<qint64>(v.f_frsize);
    // A tail of holes beyond the free space (and at least 3 GB), with a page of data at its end.
    const qint64 rozmiar = (std::max(wolne, qint64(3) << 30) + (qint64(1) << 30)) & ~qint64(65535);
    if (truncate(plik.constData(), rozmiar) != 0) GTEST_SKIP() << "the file system takes no file of this size";
    {
        const int fd = open(plik.constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(pwrite(fd, "koniec", 6, rozmiar - 4096), 6);
        close(fd);
    }
    const Migawka m = Migawka::Utworz(p1);
    ASSERT_FALSE(m.Pusta());
    struct stat kopia {};
    ASSERT_EQ(stat(QFile::encodeName(m.Sciezka()).constData(), &kopia), 0);
    EXPECT_EQ(kopia.st_size, rozmiar);
    EXPECT_LT(qint64(kopia.st_blocks) * 512, qint64(st.st_size) + (qint64(16) << 20));
    QFile f(m.Sciezka());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(poczatek.size()), poczatek);
    ASSERT_TRUE(f.seek(rozmiar - 4096 - 4096));
    EXPECT_EQ(f.read(4096 + 6), QByteArray(4096, '\0') + "koniec");
}

// ---------------------------------------------------------------------------------------------
// Private folders.

class FolderyPrywatne : public test::Srodowisko {};

TEST_F(FolderyPrywatne, DrogaBezpiecznaTylkoGdyNiktInnyNieZmieniaNazw) {
    const struct {
        const char* nazwa;
        mode_t tryb;
        bool oczekiwane;
    } przypadki[] = {
        {"wlasny_0755", 0755, true},
        {"wlasny_0700", 0700, true},
        {"dla_wszystkich_sticky", 01777, true},
        {"dla_wszystkich_bez_sticky", 0777, false},
        {"dla_grupy_bez_sticky", 0775, false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QByteArray f = QFile::encodeName(Plik(QString::fromLatin1(p.nazwa)));
        ASSERT_EQ(mkdir(f.constData(), 0700), 0);
        ASSERT_EQ(chmod(f.constData(), p.tryb), 0);
        EXPECT_EQ(Droga_bezpieczna(f), p.oczekiwane);
        // A folder inside inherits the danger of the way to it.
        const QByteArray w = f + "/w";
        ASSERT_EQ(mkdir(w.constData(), 0700), 0);
        EXPECT_EQ(Droga_bezpieczna(w), p.oczekiwane);
    }
    if (geteuid() == 0) {
        // Another user's folder, even closed to others, is theirs to rearrange.
        const QByteArray obcy = QFile::encodeName(Plik(u"obcy"_s));
        ASSERT_EQ(mkdir(obcy.constData(), 0755), 0);
        ASSERT_EQ(chown(obcy.constData(), 65534, 65534), 0);
        EXPECT_FALSE(Droga_bezpieczna(obcy));
    }
    // A link on the way is not followed.
    const QByteArray link = QFile::encodeName(Plik(u"link"_s));
    ASSERT_EQ(symlink(QFile::encodeName(Plik(u"wlasny_0755"_s)).constData(), link.constData()), 0);
    EXPECT_FALSE(Droga_bezpieczna(link));
}

// A folder swapped at its name after it was opened is no longer ours: the path is not handed on,
// and nothing is removed through the name.
TEST_F(FolderyPrywatne, PodmienionyFolderWykryty) {
    QString blad;
    std::optional<FolderPrywatny> f = FolderPrywatny::Otworz(Folder(), u"prywatny"_s, &blad);
    ASSERT_TRUE(f) << blad.toStdString();
    EXPECT_TRUE(f->Nienaruszony());
    ASSERT_EQ(
        rename(QFile::encodeName(Plik(u"prywatny"_s)).constData(), QFile::encodeName(Plik(u"odsuniety"_s)).constData()),
        0);
    ASSERT_TRUE(QDir().mkdir(Plik(u"prywatny"_s)));
    ASSERT_EQ(chmod(QFile::encodeName(Plik(u"prywatny"_s)).constData(), 0700), 0);
    EXPECT_FALSE(f->Nienaruszony());
    // Opening the name again does not take the swapped-in folder when it is open to others.
    ASSERT_EQ(chmod(QFile::encodeName(Plik(u"prywatny"_s)).constData(), 0777), 0);
    std::optional<FolderPrywatny> nowy = FolderPrywatny::Otworz(Folder(), u"prywatny"_s, &blad);
    ASSERT_TRUE(nowy);
    EXPECT_TRUE(nowy->Unikalny());
    EXPECT_NE(nowy->Sciezka(), Plik(u"prywatny"_s));
}

// The clean-up never follows a link: a link planted in place of a file or a folder of ours is
// removed itself, what it points to stays.
TEST_F(FolderyPrywatne, SprzatanieNieIdziePoDowiazaniach) {
    const QString cel = Plik(u"cel"_s);
    ASSERT_TRUE(QDir().mkpath(cel + u"/w"_s));
    {
        QFile f(cel + u"/w/plik"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zostaje");
    }
    QString blad;
    std::optional<FolderPrywatny> f = FolderPrywatny::Otworz(Folder(), u"prywatny"_s, &blad);
    ASSERT_TRUE(f) << blad.toStdString();
    const QString p = f->Sciezka();
    ASSERT_TRUE(QDir().mkpath(p + u"/p1/q"_s));
    ASSERT_EQ(symlink(QFile::encodeName(cel).constData(), QFile::encodeName(p + u"/p1/link"_s).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(cel).constData(), QFile::encodeName(p + u"/p2"_s).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(cel + u"/w/plik"_s).constData(), QFile::encodeName(p + u"/p3"_s).constData()),
              0);
    for (const QByteArray n : {"p1", "p2", "p3"}) EXPECT_TRUE(f->Usun(n)) << n.constData();
    EXPECT_TRUE(QDir(p).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    QFile zostal(cel + u"/w/plik"_s);
    ASSERT_TRUE(zostal.open(QIODevice::ReadOnly));
    EXPECT_EQ(zostal.readAll(), QByteArray("zostaje"));
    // Names that leave the folder are refused.
    for (const QByteArray n : {"", ".", "..", "../cel", "p/../.."}) EXPECT_FALSE(f->Usun(n)) << n.constData();
    EXPECT_TRUE(QFileInfo::exists(cel + u"/w/plik"_s));
}

} // namespace
