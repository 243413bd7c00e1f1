// Files written and read by the program: never through a planted link or over another user's file in
// a shared folder; written whole or not at all; the history of each user of a machine.
#include "Pomoc.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Zapis_pliku.h"
#include "ustawienia/Historia.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using zelvok::test::Srodowisko;

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty one compare alike.
QByteArray Tresc(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// SHA-256 of the contents, used to show that a victim's file is unchanged byte for byte; an
// unreadable file hashes like empty contents.
QByteArray Skrot(const QString& p) { return QCryptographicHash::hash(Tresc(p), QCryptographicHash::Sha256); }
// Creates or truncates the file, writes the bytes, then sets the mode explicitly so the result
// does not depend on the umask; a failed open records a fatal failure and returns from this helper
// only, not from the calling test.
void Utworz(const QString& p, const QByteArray& d, int tryb = 0644) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d);
    f.close();
    ::chmod(QFile::encodeName(p).constData(), static_cast<mode_t>(tryb));
}
// Permission bits of the path itself through lstat, so a link is not followed to its target; -1
// when nothing exists at the path.
int Tryb(const QString& p) {
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}
bool Jest_dowiazaniem(const QString& p) { return QFileInfo(p).isSymLink(); }

// Fixture with a sticky, world-writable folder standing for a shared folder, and a private 0600
// file outside it that planted links point at.
class Zapis : public Srodowisko {
  protected:
    void SetUp() override {
        Srodowisko::SetUp();
        wspolny = Plik(u"wspolny"_s);
        ASSERT_TRUE(QDir().mkpath(wspolny));
        ::chmod(QFile::encodeName(wspolny).constData(), 01777); // like /tmp
        // Because the victim's file is outside the shared folder, any change to its contents or
        // mode can only come through a link.
        ofiara = Plik(u"ofiara.txt"_s);
        Utworz(ofiara, "dane ofiary\n", 0600);
    }
    // A symbolic link planted at name in the shared folder, pointing at the victim's file.
    QString Podrzuc(const QString& nazwa, const QString& cel) {
        // The name is not checked for being free: callers remove their links before planting the
        // same name again.
        const QString link = wspolny + QLatin1Char('/') + nazwa;
        EXPECT_TRUE(QFile::link(cel, link));
        return link;
    }
    QString wspolny, ofiara;
};

// Every writer of the program, given the file's path: whether it wrote and what it said.
struct Pisarz {
    const char* nazwa;
    // Takes the target path and an out-parameter for the message meant for the user; returns
    // whether the file was written.
    std::function<bool(const QString&, QString&)> zapisz;
};

// Built once as a function-local static, so every test walking it sees the same five writers in
// the same order.
const std::vector<Pisarz>& Pisarze() {
    static const std::vector<Pisarz> p = {
        {"Zapisz_plik", [](const QString& s, QString& k) { return Zapisz_plik(s, "nowe\n", &k); }},
        {"historia",
         [](const QString& s, QString& k) {
             Historia h(s);
             // Starts true, so a refusal is seen only when Dodaj itself reports that nothing was
             // written.
             bool zapisano = true;
             h.Dodaj(u"/a/1.zelvok"_s, u"/a/2.zelvok"_s, &zapisano);
             k = h.Blad();
             return zapisano;
         }},
        {"ini",
         [](const QString& s, QString& k) {
             const PlikIni ini(s);
             const bool ok = ini.Zapisz(u"BIBLIOTEKA"_s, u"PLIK"_s, u"/x.fb"_s);
             // The message is the text of Do_pokazania when there is one, otherwise empty.
             k = ini.Do_pokazania() ? ini.Do_pokazania()->tekst : QString();
             return ok;
         }},
        {"kopia przy pierwszym uzyciu",
         [](const QString& s, QString& k) {
             OpcjeZapisu o;
             // With tylko_nowy an existing file is left as it is, as the test of whole-or-nothing
             // writes shows.
             o.tylko_nowy = true;
             return Zapisz_plik(s, "kopia\n", &k, o);
         }},
        {"kopia pliku bazy",
         [](const QString& s, QString& k) { return Kopiuj_plik(QCoreApplication::applicationFilePath(), s, &k); }},
    };
    return p;
}

// Each writer meets three traps in turn: a link to an existing file, a dangling link, and a link
// standing for a folder higher in the path.
TEST_F(Zapis, DowiazaniePodrzuconeWeWspolnymFolderzeNieJestNigdyZapisywane) {
    for (const Pisarz& p : Pisarze()) {
        SCOPED_TRACE(p.nazwa);
        const QByteArray przed = Skrot(ofiara);
        const QString link = Podrzuc(QStringLiteral("plik.txt"), ofiara);
        QString komunikat;
        EXPECT_FALSE(p.zapisz(link, komunikat));
        EXPECT_TRUE(komunikat.contains(QStringLiteral("dowiązanie symboliczne"))) << komunikat.toStdString();
        EXPECT_TRUE(komunikat.contains(link)) << komunikat.toStdString();
        EXPECT_EQ(Skrot(ofiara), przed);
        EXPECT_EQ(Tryb(ofiara), 0600);
        EXPECT_TRUE(Jest_dowiazaniem(link)); // not replaced either

        // A dangling link would make us create a file of the planter's choice.
        const QString cel = Plik(u"nowy_plik_ofiary"_s);
        const QString wiszacy = Podrzuc(QStringLiteral("wiszacy.txt"), cel);
        // Only the result and the missing target are checked here; the message from this call is
        // not.
        EXPECT_FALSE(p.zapisz(wiszacy, komunikat));
        EXPECT_FALSE(QFileInfo::exists(cel));
        QFile::remove(link);
        QFile::remove(wiszacy);
        // The shared folder must be empty again, so the refused writes left no temporary file
        // behind either.
        EXPECT_EQ(QDir(wspolny).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

        // A planted link to a folder of the victim's, further up the path: nothing written there.
        const QString folder_ofiary = Plik(u"folder_ofiary"_s);
        ASSERT_TRUE(QDir().mkpath(folder_ofiary + u"/pod"_s));
        Utworz(folder_ofiary + u"/pod/plik.txt"_s, "dane ofiary\n", 0600);
        const QByteArray w_folderze = Skrot(folder_ofiary + u"/pod/plik.txt"_s);
        // The link is a middle component of the path, so both an existing file and a new name
        // below it must be refused.
        const QString link_folderu = Podrzuc(QStringLiteral("folder"), folder_ofiary);
        for (const QString& droga : {link_folderu + u"/pod/plik.txt"_s, link_folderu + u"/pod/nowy.txt"_s}) {
            EXPECT_FALSE(p.zapisz(droga, komunikat)) << droga.toStdString();
            EXPECT_TRUE(komunikat.contains(QStringLiteral("dowiązanie symboliczne"))) << komunikat.toStdString();
        }
        EXPECT_EQ(Skrot(folder_ofiary + u"/pod/plik.txt"_s), w_folderze);
        EXPECT_EQ(QDir(folder_ofiary + u"/pod"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{u"plik.txt"_s});
        QFile::remove(link_folderu);
        // Removed so that the next writer gets a fresh folder with the same names.
        QDir(folder_ofiary).removeRecursively();
    }
}

// The user's own links to folders, in the user's own folders, are followed as always.
TEST_F(Zapis, WlasneDowiazanieDoFolderuJestUszanowane) {
    const QString prawdziwy = Plik(u"raporty/2026"_s);
    ASSERT_TRUE(QDir().mkpath(prawdziwy));
    ASSERT_TRUE(QFile::link(prawdziwy, Plik(u"biezace"_s)));
    // A relative link target, resolved against the link's own folder, i.e. the test folder's
    // raporty.
    ASSERT_TRUE(QFile::link(u"raporty"_s, Plik(u"wzgledny"_s)));
    QString k;
    EXPECT_TRUE(Zapisz_plik(Plik(u"biezace/a.txt"_s), "a\n", &k)) << k.toStdString();
    // Goes through the relative link and a `..` step and must still land in raporty/2026/b.txt.
    EXPECT_TRUE(Zapisz_plik(Plik(u"wzgledny/2026/../2026/b.txt"_s), "b\n", &k)) << k.toStdString();
    EXPECT_EQ(Tresc(prawdziwy + u"/a.txt"_s), QByteArray("a\n"));
    EXPECT_EQ(Tresc(prawdziwy + u"/b.txt"_s), QByteArray("b\n"));
}

TEST_F(Zapis, WeWlasnymFolderzeDowiazanieUzytkownikaJestUszanowane) {
    // ~/.config/... -> a file in the user's own repository of settings
    const QString prawdziwy = Plik(u"prawdziwy.ini"_s);
    // Mode 0640 is set here so the test can check that replacing the file keeps it.
    Utworz(prawdziwy, "[INNA]\r\nA=1\r\n", 0640);
    const QString link = Plik(u"zelvok.ini"_s);
    ASSERT_TRUE(QFile::link(prawdziwy, link));
    ASSERT_TRUE(PlikIni(link).Zapisz(u"BIBLIOTEKA"_s, u"PLIK"_s, u"/x.fb"_s));
    EXPECT_TRUE(Jest_dowiazaniem(link));
    // The new section is appended after the existing one, with CRLF line ends, and the written
    // file is the link's target.
    EXPECT_EQ(Tresc(prawdziwy), QByteArray("[INNA]\r\nA=1\r\n[BIBLIOTEKA]\r\nPLIK=/x.fb\r\n"));
    EXPECT_EQ(Tryb(prawdziwy), 0640); // the replaced file keeps its mode
    EXPECT_EQ(PlikIni(link).Czytaj(u"BIBLIOTEKA"_s, u"PLIK"_s), QStringLiteral("/x.fb"));
}

TEST_F(Zapis, NowyPlikCalyAlboWcaleBezPlikowTymczasowych) {
    const QString p = Plik(u"lista.txt"_s);
    QString k;
    ASSERT_TRUE(Zapisz_plik(p, "pierwsza\n", &k)) << k.toStdString();
    // The umask can be read only by setting it, so it is restored at once; a new file gets 0666
    // without the mask bits, e.g. 022 gives 0644.
    const mode_t maska = ::umask(0);
    ::umask(maska);
    EXPECT_EQ(Tryb(p), 0666 & ~static_cast<int>(maska));
    ASSERT_TRUE(Zapisz_plik(p, "druga\n", &k));
    EXPECT_EQ(Tresc(p), QByteArray("druga\n"));

    // Abandoned in the middle: the earlier file stays whole and no temporary file remains.
    {
        // Leaving this block without finishing the write must discard the temporary file and keep
        // the earlier contents.
        ZapisPliku z(p);
        ASSERT_TRUE(z.Otworz());
        ASSERT_TRUE(z.Dopisz("trzecia, nigdy"));
        // Three files: ofiara.txt, lista.txt and the temporary one; the shared folder is a
        // directory and QDir::Files leaves it out.
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).size(), 3); // the temporary file
    }
    EXPECT_EQ(Tresc(p), QByteArray("druga\n"));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), (QStringList{u"lista.txt"_s, u"ofiara.txt"_s}));

    // A copy made on first use never replaces the user's own file.
    OpcjeZapisu nowy;
    nowy.tylko_nowy = true;
    // Reports success although nothing was written, since a file already exists.
    EXPECT_TRUE(Zapisz_plik(p, "kopia\n", &k, nowy));
    EXPECT_EQ(Tresc(p), QByteArray("druga\n"));

    // A copy of a database file: never over an existing one.
    EXPECT_FALSE(Kopiuj_plik(ofiara, p, &k));
    EXPECT_TRUE(k.isEmpty());
    EXPECT_EQ(Tresc(p), QByteArray("druga\n"));
    EXPECT_TRUE(Kopiuj_plik(ofiara, Plik(u"kopia.txt"_s), &k));
    EXPECT_EQ(Tresc(Plik(u"kopia.txt"_s)), QByteArray("dane ofiary\n"));
    QFile::remove(Plik(u"kopia.txt"_s));

    EXPECT_FALSE(Zapisz_plik(Plik(u"brak/folderu.txt"_s), "x", &k));
    // The message joins the path and the reason with a carriage return.
    EXPECT_EQ(k, QStringLiteral("Nie można zapisać pliku: ") + Plik(u"brak/folderu.txt"_s) +
                     QStringLiteral("\rFolder nie istnieje."));
    // The folder itself and a path ending in a slash are both refused.
    EXPECT_FALSE(Zapisz_plik(Folder(), "x", &k));
    EXPECT_FALSE(Zapisz_plik(Plik(u"wspolny/"_s), "x", &k));
}

TEST_F(Zapis, BladZapisuNaUrzadzeniuZgloszony) {
    // Writes to /dev/full always fail for lack of space, so the write error must be reported, not
    // only the open.
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "brak /dev/full";
    OpcjeZapisu o;
    // urzadzenia lets the file be written in place as a device instead of being refused as not a
    // regular file.
    o.urzadzenia = true;
    QString k;
    EXPECT_FALSE(Zapisz_plik(QStringLiteral("/dev/full"), "x", &k, o));
    EXPECT_EQ(k, QStringLiteral("Nie można zapisać pliku: /dev/full\rBrak miejsca na dysku."));
    EXPECT_TRUE(Zapisz_plik(QStringLiteral("/dev/null"), "x", &k, o));
    // Without that option a device is no file to replace.
    EXPECT_FALSE(Zapisz_plik(QStringLiteral("/dev/null"), "x", &k));
    EXPECT_TRUE(k.endsWith(QStringLiteral("To nie jest zwykły plik.")));
}

TEST_F(Zapis, OdczytNiePodazaZaPodrzuconymDowiazaniemINieCzekaNaPotoku) {
    QByteArray dane;
    QString k;
    const QString link = Podrzuc(QStringLiteral("historia"), ofiara);
    EXPECT_EQ(Czytaj_plik(link, dane, &k), StanOdczytu::Podrzucony);
    EXPECT_TRUE(dane.isEmpty());
    EXPECT_TRUE(k.startsWith(QStringLiteral("Nie odczytano pliku: ") + link));

    const QString potok = wspolny + QStringLiteral("/potok");
    ASSERT_EQ(::mkfifo(QFile::encodeName(potok).constData(), 0666), 0);
    // A FIFO counts as planted too, and is reported without blocking, which a plain read of a FIFO
    // with no writer would do.
    EXPECT_EQ(Czytaj_plik(potok, dane, &k), StanOdczytu::Podrzucony);

    EXPECT_EQ(Czytaj_plik(Plik(u"nie_ma"_s), dane, &k), StanOdczytu::Brak);
    EXPECT_EQ(Czytaj_plik(ofiara, dane, &k), StanOdczytu::Odczytany);
    EXPECT_EQ(dane, QByteArray("dane ofiary\n"));

    // Settings read through a planted link would let another user choose the server and so
    // receive the password: the defaults are used and the user is told once.
    const QString ini = Podrzuc(QStringLiteral("porownaj_projekty.ini"), ofiara);
    // Two readers of the same planted file: both fall back to the defaults, but only the first
    // carries a message.
    const PlikIni pierwszy(ini), drugi(ini);
    EXPECT_EQ(pierwszy.Czytaj(u"FIREBIRD"_s, u"SERWER"_s, u"brak"_s), QStringLiteral("brak"));
    EXPECT_EQ(drugi.Czytaj(u"FIREBIRD"_s, u"HASLO"_s, u"brak"_s), QStringLiteral("brak"));
    ASSERT_TRUE(pierwszy.Do_pokazania());
    EXPECT_TRUE(pierwszy.Do_pokazania()->tekst.startsWith(QStringLiteral("Nie odczytano pliku: ") + ini));
    EXPECT_FALSE(drugi.Do_pokazania()); // told once
}

TEST_F(Zapis, CudzyPlikWeWspolnymFolderze) {
    if (geteuid() != 0) GTEST_SKIP() << "tylko root może nadać plik innemu użytkownikowi";
    const QString cudzy = wspolny + QStringLiteral("/roza.txt");
    Utworz(cudzy, "cudze\n", 0666);
    // Giving a file to another uid needs root, hence the skip above.
    ASSERT_EQ(::chown(QFile::encodeName(cudzy).constData(), 65534, 65534), 0);
    QString k;
    bool podrzucony = false;
    // Default options; the last argument reports whether the refusal was for a planted or foreign
    // file.
    EXPECT_FALSE(Zapisz_plik(cudzy, "moje\n", &k, {}, &podrzucony));
    EXPECT_TRUE(podrzucony);
    EXPECT_TRUE(k.contains(QStringLiteral("należy do innego użytkownika"))) << k.toStdString();
    EXPECT_EQ(Tresc(cudzy), QByteArray("cudze\n"));

    // Settings of another user are not read in a shared folder; a shared history is.
    Utworz(cudzy, "[FIREBIRD]\r\nSERWER=zly.example\r\n", 0644);
    const PlikIni ustawienia(cudzy);
    // Empty even though the file sets the server, since another user's settings are not read in a
    // shared folder.
    EXPECT_EQ(ustawienia.Czytaj(u"FIREBIRD"_s, u"SERWER"_s), QString());
    EXPECT_TRUE(ustawienia.Do_pokazania());
    QByteArray dane;
    // A plain read accepts the same file.
    EXPECT_EQ(Czytaj_plik(cudzy, dane), StanOdczytu::Odczytany);
}

TEST_F(Zapis, TenSamPlikRoznieZapisany) {
    const QString a = Plik(u"a.zelvok"_s);
    Utworz(a, "a");
    Utworz(Plik(u"b.zelvok"_s), "b");
    ASSERT_TRUE(QDir().mkpath(Plik(u"pod"_s)));
    ASSERT_TRUE(QFile::link(a, Plik(u"pod/link.zelvok"_s)));
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(Plik(u"twardy.zelvok"_s)).constData()), 0);
    const QString katalog = QDir::currentPath();
    // From here relative paths resolve against pod, so "../a.zelvok" and "link.zelvok" both name
    // a.
    ASSERT_TRUE(QDir::setCurrent(Plik(u"pod"_s)));
    const struct {
        QString inna;
        bool ten_sam;
    } przypadki[] = {
        {a, true},
        {Plik(u"pod/../a.zelvok"_s), true},
        {QStringLiteral("../a.zelvok"), true},
        {QStringLiteral("link.zelvok"), true},
        {Plik(u"twardy.zelvok"_s), true},
        {Plik(u"b.zelvok"_s), false},
        {Plik(u"nie_ma.zelvok"_s), false},
    };
    // Same file means the same identity: a symlink, a hard link and a path with `..` all match,
    // another file or a missing one does not.
    for (const auto& p : przypadki) EXPECT_EQ(Ten_sam_plik(a, p.inna), p.ten_sam) << p.inna.toStdString();
    // Two paths to the same missing file still count as the same, since they resolve to the same
    // name.
    EXPECT_TRUE(Ten_sam_plik(Plik(u"nie_ma.zelvok"_s), QStringLiteral("../pod/../nie_ma.zelvok")));
    QDir::setCurrent(katalog);
}

// ---- history -----------------------------------------------------------------------------------

TEST_F(Zapis, HistoriaWlasnaZWpisamiDawnejWspolnej) {
    Start_programu(QStringLiteral("porownaj_projekty"));
    EXPECT_EQ(Historia::Plik_domyslny(), Folder_ustawien() + QStringLiteral("porównanie_projektow.historia"));
    // The shared folder is no longer created just for the history; the test makes it itself.
    EXPECT_FALSE(QFileInfo::exists(Folder_wspolny(false))); // no longer created for the history
    ASSERT_TRUE(QDir().mkpath(Folder_wspolny(false)));
    Utworz(Historia::Plik_wspolny(), "/s/1 \t /s/2\r\n/a/1 \t /a/2\r\n");
    Historia h(Historia::Plik_domyslny(), Historia::Plik_wspolny());
    ASSERT_TRUE(h.Wczytaj());
    // Entries keep the order of the shared file, one per CRLF-ended line.
    EXPECT_EQ(h.Wpisy(), (QStringList{u"/s/1 \t /s/2"_s, u"/a/1 \t /a/2"_s}));
    bool zapisano = false;
    EXPECT_TRUE(h.Dodaj(u"/n/1"_s, u"/n/2"_s, &zapisano));
    EXPECT_TRUE(zapisano) << h.Blad().toStdString();
    // "/A/1" is taken as a duplicate of "/a/1", so the comparison ignores case.
    EXPECT_FALSE(h.Dodaj(u"/A/1"_s, u"/A/2"_s, &zapisano)); // already there through the shared file
    EXPECT_EQ(Tryb(Historia::Plik_domyslny()), 0600);
    // The new pair goes first, followed by the entries taken over from the shared file, which
    // itself is not written.
    EXPECT_EQ(Tresc(Historia::Plik_domyslny()), QByteArray("/n/1 \t /n/2\r\n/s/1 \t /s/2\r\n/a/1 \t /a/2\r\n"));
    EXPECT_EQ(Tresc(Historia::Plik_wspolny()), QByteArray("/s/1 \t /s/2\r\n/a/1 \t /a/2\r\n"));

    Utworz(Historia::Plik_wspolny(), "/s/3 \t /s/4\r\n");
    Historia druga(Historia::Plik_domyslny(), Historia::Plik_wspolny());
    ASSERT_TRUE(druga.Wczytaj());
    // A new entry in the shared file is added at the end on the next load.
    EXPECT_EQ(druga.Wpisy(), (QStringList{u"/n/1 \t /n/2"_s, u"/s/1 \t /s/2"_s, u"/a/1 \t /a/2"_s, u"/s/3 \t /s/4"_s}));

    // A link planted in the shared folder instead of the old file: reported, nothing read from it,
    // the user's own entries kept.
    ::chmod(QFile::encodeName(Folder_wspolny(false)).constData(), 01777);
    QFile::remove(Historia::Plik_wspolny());
    Utworz(ofiara, "/tajne/1 \t /tajne/2\r\n", 0600);
    ASSERT_TRUE(QFile::link(ofiara, Historia::Plik_wspolny()));
    Historia trzecia(Historia::Plik_domyslny(), Historia::Plik_wspolny());
    // Loading fails because of the link, yet the three own entries stay and nothing of the
    // victim's file appears.
    EXPECT_FALSE(trzecia.Wczytaj());
    EXPECT_TRUE(trzecia.Blad().contains(QStringLiteral("dowiązanie symboliczne")));
    EXPECT_EQ(trzecia.Wpisy().size(), 3);
    EXPECT_FALSE(trzecia.Wpisy().join(QString()).contains(QStringLiteral("tajne")));
}

// Run by the test below as the second user: adds one pair to that user's history.
TEST(HistoriaInnegoUzytkownika, Dodaj) {
    // The pair comes as "first|second"; without the variable this test is skipped.
    const QString para = qEnvironmentVariable("ZELVOK_TEST_DODAJ_DO_HISTORII");
    if (para.isEmpty()) GTEST_SKIP() << "uruchamiany tylko przez test dwóch użytkowników";
    Start_programu(QStringLiteral("porownaj_projekty"));
    Historia h(Historia::Plik_domyslny(), Historia::Plik_wspolny());
    ASSERT_TRUE(h.Wczytaj()) << h.Blad().toStdString();
    bool zapisano = false;
    h.Dodaj(para.section(QLatin1Char('|'), 0, 0), para.section(QLatin1Char('|'), 1, 1), &zapisano);
    ASSERT_TRUE(zapisano) << h.Blad().toStdString();
}

TEST_F(Zapis, DwochUzytkownikowDodajeDoHistorii) {
    const QString useradd = QStandardPaths::findExecutable(QStringLiteral("useradd"), {u"/usr/sbin"_s, u"/sbin"_s});
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (geteuid() != 0 || useradd.isEmpty() || setpriv.isEmpty()) GTEST_SKIP() << "potrzebny root, useradd i setpriv";
    // The user name includes the pid, so parallel runs do not collide.
    const QString nazwa = QStringLiteral("pp_hist_%1").arg(getpid());
    if (QProcess::execute(useradd, {u"--no-create-home"_s, u"--shell"_s, u"/usr/sbin/nologin"_s, nazwa}) != 0)
        GTEST_SKIP() << "nie można utworzyć użytkownika";
    // The destructor removes the user on every way out of the test, including a failed ASSERT.
    struct Usun {
        QString n;
        ~Usun() { QProcess::execute(QStringLiteral("userdel"), {n}); }
    } usun{nazwa};
    QProcess id;
    id.start(QStringLiteral("id"), {u"-u"_s, nazwa});
    id.waitForFinished();
    // toUInt gives 0 when the output cannot be parsed, which the check below catches.
    const uid_t uid = id.readAllStandardOutput().trimmed().toUInt();
    ASSERT_GT(uid, 0u);

    // The machine: a shared folder with the history an earlier version made (mode 0644, owned by
    // the first user), the second user's own settings folder.
    for (QString f = Folder(); f.startsWith(QDir::tempPath() + QLatin1Char('/')); f = QFileInfo(f).path())
        ::chmod(QFile::encodeName(f).constData(), 0755);
    const QString wspolny_folder = wspolny + QStringLiteral("/MIRTAL KV/Zelvok");
    ASSERT_TRUE(QDir().mkpath(wspolny_folder));
    ::chmod(QFile::encodeName(wspolny_folder).constData(), 01777);
    const QString dawna = wspolny_folder + QStringLiteral("/porównanie_projektow.historia");
    Utworz(dawna, "/dawne/1 \t /dawne/2\r\n", 0644);
    const QString dom = Plik(u"dom_drugiego"_s);
    ASSERT_TRUE(QDir().mkpath(dom));
    // The second user's home is owned by that user so the history can be created there.
    ASSERT_EQ(::chown(QFile::encodeName(dom).constData(), uid, static_cast<gid_t>(-1)), 0);

    QProcess drugi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"ZELVOK_FOLDER_UZYTKOWNIKA"_s, dom);
    env.insert(u"ZELVOK_FOLDER_WSPOLNY"_s, wspolny);
    env.insert(u"TMPDIR"_s, dom);
    env.insert(u"HOME"_s, dom);
    env.insert(u"ZELVOK_TEST_DODAJ_DO_HISTORII"_s, u"/b/1.zelvok|/b/2.zelvok"_s);
    drugi.setProcessEnvironment(env);
    // setpriv runs this same test binary under the second uid and gid with no extra groups,
    // limited to the Dodaj test.
    drugi.start(setpriv,
                {u"--reuid"_s, QString::number(uid), u"--regid"_s, QString::number(uid), u"--clear-groups"_s, u"--"_s,
                 QCoreApplication::applicationFilePath(), u"--gtest_filter=HistoriaInnegoUzytkownika.Dodaj"_s});
    ASSERT_TRUE(drugi.waitForFinished(60000));
    EXPECT_EQ(drugi.exitCode(), 0) << drugi.readAllStandardOutput().toStdString()
                                   << drugi.readAllStandardError().toStdString();
    const QString jego = dom + QStringLiteral("/MIRTAL KV/Zelvok/porównanie_projektow.historia");
    // The second user's own history holds the new pair first, then the entries of the older shared
    // file.
    EXPECT_EQ(Tresc(jego), QByteArray("/b/1.zelvok \t /b/2.zelvok\r\n/dawne/1 \t /dawne/2\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(jego).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, uid);
    // Created private to its owner, mode 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The first user adds too, in the own folder; the old shared file is only read.
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(wspolny));
    Historia moja(Historia::Plik_domyslny(), Historia::Plik_wspolny());
    ASSERT_TRUE(moja.Wczytaj());
    bool zapisano = false;
    moja.Dodaj(u"/a/1.zelvok"_s, u"/a/2.zelvok"_s, &zapisano);
    EXPECT_TRUE(zapisano) << moja.Blad().toStdString();
    EXPECT_EQ(Tresc(Historia::Plik_domyslny()), QByteArray("/a/1.zelvok \t /a/2.zelvok\r\n/dawne/1 \t /dawne/2\r\n"));
    // The older shared file is only read, never rewritten.
    EXPECT_EQ(Tresc(dawna), QByteArray("/dawne/1 \t /dawne/2\r\n"));
}

} // namespace
