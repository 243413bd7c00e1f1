// Access to the projects on a real desktop: one snapshot per project, read-only files, the engine's
// private folder, parallel starts, ordinary users, server paths and silent servers.
#include "LicznikInterfejsow.h"
#include "Pomoc.h"
#include "Schemat.h"

#include "baza/Baza.h"
#include "baza/Polaczenie_w_tle.h"
#include "baza/Silnik.h"
#include "przebieg/ZapisPrzebiegu.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Przebieg;
using zelvok::test::RaportTestowy;
using zelvok::test::WynikCli;

namespace {

class Dostep : public Przebieg {
  protected:
    // Twenty emitters with one emission each, the same in both projects.
    void Rowne_projekty(int ile = 20) {
        for (const QString& plik : {p1, p2}) {
            Projekt p(plik);
            for (int i = 1; i <= ile; ++i) {
                const int id =
                    p.Emitor(QStringLiteral("E%1").arg(i), {{u"WYSOKOSC"_s, 10.0}, {u"ILE_ZAN"_s, qint64(1)}});
                p.Emisja(id, 1, 1, 5.0);
            }
        }
    }
    // The environment of a program started by a user: without the engine folder of this test process.
    static QProcessEnvironment Srodowisko_uzytkownika() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("FIREBIRD"));
        env.remove(QStringLiteral("FIREBIRD_LOCK"));
        return env;
    }
    QProcess* Cli(const QStringList& argumenty, const QProcessEnvironment& env = Srodowisko_uzytkownika(),
                  const QString& folder = QString()) {
        test::OpcjeCli opcje;
        opcje.srodowisko = env;
        opcje.folder = folder;
        procesy_.push_back(test::Start_cli(argumenty, opcje));
        return procesy_.back().get();
    }
    static WynikCli Czekaj(QProcess* p, int ms = 60000) { return test::Czekaj_na_cli(*p, ms); }
    WynikCli Uruchom_cli(const QStringList& argumenty, const QProcessEnvironment& env = Srodowisko_uzytkownika()) {
        return Czekaj(Cli(argumenty, env));
    }
    QStringList Argumenty() const { return {u"--tak"_s, u"--biblioteka"_s, lib, p1, p2}; }
    void TearDown() override {
        for (auto& p : procesy_)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }
    std::vector<std::unique_ptr<QProcess>> procesy_;
};

TEST_F(Dostep, ZmianyZatwierdzoneWTrakcieNieMieszajaStanow) {
    Rowne_projekty();
    // Another program changes every height and every emission of project 2 in one transaction,
    // after the run has opened project 2 but before it reads the emitters.
    bool zmieniono = false;
    RaportTestowy r;
    r.przerwij_gdy = [&](const RaportTestowy& raport) {
        // The library is read while events are processed too: wait until both projects are open,
        // which the period test's status text follows.
        const bool projekty_otwarte = std::find(raport.statusy.begin(), raport.statusy.end(),
                                                QStringLiteral("Testowanie okresów")) != raport.statusy.end();
        if (projekty_otwarte && !zmieniono) {
            zmieniono = true;
            Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
            pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 12"));
            pisarz.Wykonaj(QStringLiteral("UPDATE EMISJA SET EROK = 7"));
            pisarz.Zatwierdz();
        }
        return false;
    };
    ASSERT_EQ(Uruchom(r), StanKonca::Ukonczony);
    ASSERT_TRUE(zmieniono);
    EXPECT_TRUE(r.wiersze.empty()) << test::Opisy(r.wiersze).toStdString();

    // The next run sees the committed state whole: both changes of every emitter.
    RaportTestowy po;
    ASSERT_EQ(Uruchom(po), StanKonca::Ukonczony);
    const QString opisy = test::Opisy(po.wiersze);
    EXPECT_EQ(opisy.count(QStringLiteral("Wysokości")), 20) << opisy.toStdString();
    EXPECT_EQ(opisy.count(QStringLiteral("| 5 | 7")), 20) << opisy.toStdString();
}

TEST_F(Dostep, PoPrzebieguNicNieZostajeOtwarte) {
    Rowne_projekty(2);
    RaportTestowy r;
    ASSERT_EQ(Uruchom(r), StanKonca::Ukonczony);
    // No snapshot of ours is left: a writer's change is seen by the next run at once, and the
    // project can be changed without waiting for us.
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    RaportTestowy po;
    ASSERT_EQ(Uruchom(po), StanKonca::Ukonczony);
    EXPECT_EQ(test::Opisy(po.wiersze).count(QStringLiteral("Wysokości")), 2);
}

TEST_F(Dostep, DwadziesciaRownoczesnychStartow) {
    Rowne_projekty(2);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    // A fresh temporary folder: every process finds the engine's private folder missing or half made.
    const QString tmp = Plik(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    QProcessEnvironment env = Srodowisko_uzytkownika();
    env.insert(u"TMPDIR"_s, tmp);
    std::vector<QProcess*> procesy;
    for (int i = 0; i < 20; ++i) procesy.push_back(Cli(Argumenty(), env));
    for (QProcess* p : procesy) {
        const WynikCli w = Czekaj(p, 120000);
        EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
        EXPECT_EQ(QString::fromUtf8(w.wyjscie).count(QStringLiteral("\r\n")), 2);
    }
}

TEST_F(Dostep, NieuzytecznyFolderTymczasowy) {
    Rowne_projekty(1);
    const QString plik = Plik(QStringLiteral("plik"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const QString& tmpdir : {Plik(QStringLiteral("nie_ma")), plik, QString(), QStringLiteral("/")}) {
        QProcessEnvironment env = Srodowisko_uzytkownika();
        env.insert(u"TMPDIR"_s, tmpdir);
        const WynikCli w = Uruchom_cli(Argumenty(), env);
        EXPECT_EQ(w.kod, 2) << tmpdir.toStdString();
        EXPECT_TRUE(w.bledy.contains("TMPDIR")) << w.bledy.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/porownaj_projekty-firebird-") + QString::number(geteuid())));
}

TEST_F(Dostep, FolderSilnikaZajetyPrzezKogosInnego) {
    Rowne_projekty(1);
    const QString tmp = Plik(QStringLiteral("tmp"));
    const QString zajety = tmp + QStringLiteral("/porownaj_projekty-firebird-") + QString::number(geteuid());
    ASSERT_TRUE(QDir().mkpath(zajety));
    // Open to others: a folder that anybody could have planted must not choose the engine's plugins.
    ASSERT_EQ(chmod(QFile::encodeName(zajety).constData(), 0777), 0);
    QProcessEnvironment env = Srodowisko_uzytkownika();
    env.insert(u"TMPDIR"_s, tmp);
    const WynikCli w = Uruchom_cli(Argumenty(), env);
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(QDir(zajety).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // The folder of that one process is gone after it; the user's snapshot folder stays, empty.
    const QString migawki = QStringLiteral("porownaj_projekty-pliki-") + QString::number(geteuid());
    QStringList pozostale = QDir(tmp).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    pozostale.removeOne(migawki); // not made when a server reads the files
    EXPECT_EQ(pozostale, QStringList{QFileInfo(zajety).fileName()});
    EXPECT_TRUE(QDir(tmp + QLatin1Char('/') + migawki).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(Dostep, ProjektTylkoDoOdczytuNaZamontowanymFolderze) {
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        GTEST_SKIP() << "a read-only mount needs root and unshare";
    if (!qEnvironmentVariable("ZELVOK_TEST_SERWER").isEmpty()) GTEST_SKIP() << "the server opens the files itself";
    Rowne_projekty(2);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    const QByteArray p2_przed = [&] {
        QFile f(p2);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::setPermissions(p2, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // The test's folder is mounted read-only in a mount namespace of the command line alone.
    QProcess p;
    p.setProgram(QStringLiteral("unshare"));
    const QString polecenie =
        QStringLiteral("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\" --tak --biblioteka \"$3\" "
                       "\"$4\" \"$5\"");
    p.setArguments({u"-m"_s, u"--propagation"_s, u"private"_s, u"sh"_s, u"-c"_s, polecenie, u"sh"_s, Folder(),
                    test::Sciezka_cli(), lib, p1, p2});
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray bledy = p.readAllStandardError();
    if (bledy.contains("mount:") || bledy.contains("unshare:")) GTEST_SKIP() << bledy.toStdString();
    EXPECT_EQ(p.exitCode(), 1) << bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).count(QStringLiteral("Wysokości")), 2);
    EXPECT_TRUE(bledy.contains("kopi\xC4\x99 tymczasow\xC4\x85")) << bledy.toStdString();
    QFile f(p2);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), p2_przed);
    // The copies are gone.
    const QString folder_silnika = QDir::tempPath() + QStringLiteral("/porownaj_projekty-firebird-0");
    EXPECT_TRUE(QDir(folder_silnika).entryList({QStringLiteral("kopia-*")}, QDir::Files).isEmpty());
}

TEST_F(Dostep, ProjektIBibliotekaZPrawamiTylkoDoOdczytu) {
    // A server opens the files itself, with its own rights.
    if (!qEnvironmentVariable("ZELVOK_TEST_SERWER").isEmpty()) GTEST_SKIP() << "the server opens the files itself";
    Rowne_projekty(2);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    const auto czytelne = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString& plik : {lib, p2}) ASSERT_TRUE(QFile::setPermissions(plik, czytelne)); // mode 444
    RaportTestowy r;
    ASSERT_EQ(Uruchom(r), StanKonca::Ukonczony) << r.komunikaty.size();
    EXPECT_EQ(test::Opisy(r.wiersze).count(QStringLiteral("Wysokości")), 2);
    int kopie = 0;
    for (const QString& s : r.statusy) kopie += s.contains(QStringLiteral("kopię tymczasową")) ? 1 : 0;
    EXPECT_EQ(kopie, 2);
    EXPECT_TRUE(QDir(Folder_silnika()).entryList({QStringLiteral("kopia-*")}, QDir::Files).isEmpty());
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(p2).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// An ordinary user: made for the test, outside the engine's group, with nothing but the set-up.
class ZwyklyUzytkownik : public Dostep {
  protected:
    void SetUp() override {
        Dostep::SetUp();
        if (!qEnvironmentVariable("ZELVOK_TEST_SERWER").isEmpty()) GTEST_SKIP() << "the server opens the files itself";
        if (geteuid() != 0) GTEST_SKIP() << "making a user needs root";
        if (QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            GTEST_SKIP() << "useradd or setpriv missing";
        if (!getpwnam(kNazwa)) {
            QProcess::execute(QStringLiteral("useradd"), {u"--system"_s, u"--no-create-home"_s, u"--shell"_s,
                                                          u"/usr/sbin/nologin"_s, QString::fromLatin1(kNazwa)});
        }
        const passwd* pw = getpwnam(kNazwa);
        if (!pw) GTEST_SKIP() << "useradd failed";
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
        // The user must reach the test's files through every folder above them.
        for (QString f = Folder(); f != QLatin1String("/"); f = QFileInfo(f).path()) {
            struct stat st {};
            if (stat(QFile::encodeName(f).constData(), &st) != 0) GTEST_SKIP();
            if (f == Folder()) continue;
            if (!(st.st_mode & S_IXOTH)) GTEST_SKIP() << "the user cannot reach " << f.toStdString();
        }
        chmod(QFile::encodeName(Folder()).constData(), 0755);
        domowy_ = Plik(QStringLiteral("dom"));
        QDir().mkpath(domowy_ + QStringLiteral("/tmp"));
        for (const QString& f : {domowy_, domowy_ + QStringLiteral("/tmp")})
            if (chown(QFile::encodeName(f).constData(), uid_, gid_) != 0) GTEST_SKIP();
    }
    WynikCli Jako_uzytkownik(const QStringList& argumenty, const QList<QPair<QString, QString>>& zmienne = {}) {
        QProcessEnvironment env = Srodowisko_uzytkownika();
        env.insert(u"HOME"_s, domowy_);
        env.insert(u"TMPDIR"_s, domowy_ + QStringLiteral("/tmp"));
        env.remove(u"XDG_RUNTIME_DIR"_s);
        env.remove(u"XDG_CACHE_HOME"_s);
        for (const auto& [nazwa, wartosc] : zmienne) env.insert(nazwa, wartosc);
        env.insert(u"ZELVOK_FOLDER_UZYTKOWNIKA"_s, domowy_);
        env.insert(u"ZELVOK_FOLDER_WSPOLNY"_s, domowy_);
        env.remove(u"FIREBIRD"_s);
        env.remove(u"FIREBIRD_LOCK"_s);
        // Under the sanitizers the leak suppressions lie in our checkout, which the other user may
        // not reach: they get a copy of their own.
        const QString lsan = env.value(u"LSAN_OPTIONS"_s);
        const QRegularExpression plik_supp(u"suppressions=([^:]+)"_s);
        if (const auto m = plik_supp.match(lsan); m.hasMatch()) {
            const QString kopia = Folder() + u"/lsan.supp"_s;
            QFile::remove(kopia);
            if (QFile::copy(m.captured(1), kopia)) {
                QFile::setPermissions(kopia, QFileDevice::ReadOwner | QFileDevice::ReadOther);
                env.insert(u"LSAN_OPTIONS"_s, QString(lsan).replace(m.capturedStart(1), m.capturedLength(1), kopia));
            }
        }
        test::OpcjeCli opcje;
        opcje.srodowisko = env;
        opcje.przez = {u"setpriv"_s, u"--reuid"_s,          QString::number(uid_),
                       u"--regid"_s, QString::number(gid_), u"--clear-groups"_s};
        return test::Uruchom_cli(argumenty, opcje);
    }
    static constexpr const char* kNazwa = "porownaj-test";
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QString domowy_;
};

// A lock folder another user could have made or can write is never shared: its links and files
// could be the engine's lock files. Root's and the engine user's folders closed to others are.
TEST_F(ZwyklyUzytkownik, ObcyFolderBlokadNieJestWspoldzielony) {
    const passwd* silnik = getpwnam("firebird");
    const struct {
        const char* nazwa;
        uid_t wlasciciel;
        gid_t grupa;
        mode_t tryb;
        bool z_ustawienia, oczekiwane;
    } przypadki[] = {
        {"innego_0777", uid_, gid_, 0777, false, false},
        {"innego_0700_z_ustawien", uid_, gid_, 0700, true, false},
        {"roota_0777", 0, 0, 01777, false, false},
        {"roota_grupa_innego_0775", 0, gid_, 0775, false, false},
        {"roota_0755", 0, 0, 0755, false, true},
        {"roota_0770", 0, 0, 0770, false, true},
        {"silnika_0770", silnik ? silnik->pw_uid : 0, silnik ? silnik->pw_gid : 0, 0770, false, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QByteArray f = QFile::encodeName(Plik(QString::fromLatin1(p.nazwa)));
        ASSERT_EQ(mkdir(f.constData(), 0700), 0);
        ASSERT_EQ(chown(f.constData(), p.wlasciciel, p.grupa), 0);
        ASSERT_EQ(chmod(f.constData(), p.tryb), 0);
        EXPECT_EQ(Folder_blokad_do_wspoldzielenia(f, p.z_ustawienia), p.oczekiwane);
    }
    // A link to a good folder is not that folder.
    const QByteArray link = QFile::encodeName(Plik(u"link"_s));
    ASSERT_EQ(symlink(QFile::encodeName(Plik(u"roota_0755"_s)).constData(), link.constData()), 0);
    EXPECT_FALSE(Folder_blokad_do_wspoldzielenia(link, false));

    // The other user made the folder first, open to all, with a link to a file of ours planted in
    // it: the run takes its own lock folder, leaves the planted folder as it was and works.
    Rowne_projekty(2);
    const QString obcy = Plik(u"obcy_folder_blokad"_s);
    const QString ofiara = Plik(u"ofiara.txt"_s);
    {
        QFile f(ofiara);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nietkniete\n");
    }
    ASSERT_TRUE(QDir().mkdir(obcy));
    ASSERT_EQ(symlink(QFile::encodeName(ofiara).constData(), QFile::encodeName(obcy + u"/pulapka"_s).constData()), 0);
    ASSERT_EQ(lchown(QFile::encodeName(obcy + u"/pulapka"_s).constData(), uid_, gid_), 0);
    ASSERT_EQ(chown(QFile::encodeName(obcy).constData(), uid_, gid_), 0);
    ASSERT_EQ(chmod(QFile::encodeName(obcy).constData(), 0777), 0);
    QProcessEnvironment env = Srodowisko_uzytkownika();
    env.insert(u"FIREBIRD_LOCK"_s, obcy);
    const WynikCli w = Uruchom_cli(Argumenty(), env);
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(QDir(obcy).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"pulapka"_s});
    QFile f(ofiara);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("nietkniete\n"));
}

TEST_F(ZwyklyUzytkownik, PorownujeTakzePlikiTylkoDoOdczytu) {
    Rowne_projekty(2);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    const auto czytelne = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString& plik : {lib, p1})
        QFile::setPermissions(plik, czytelne | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    QFile::setPermissions(p2, czytelne); // mode 444
    const WynikCli w = Jako_uzytkownik(Argumenty());
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).count(QStringLiteral("Wysokości")), 2) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains("kopi\xC4\x99 tymczasow\xC4\x85")) << w.bledy.toStdString();
    // A second run of the same user, and a run of ours meanwhile, work as well.
    EXPECT_EQ(Jako_uzytkownik(Argumenty()).kod, 1);
    const WynikCli nasz = Uruchom_cli(Argumenty());
    EXPECT_EQ(nasz.kod, 1) << nasz.bledy.toStdString();
}

// A temporary folder that other users may write without the sticky bit lets them rename any name in
// it: the engine's folder, the snapshots and their clean-up then go to the user's own folders, and
// the run says once why. Nothing of the user's is made in the open folder; what another user planted
// there at our names (a folder with its own plugins.conf) is neither used nor removed.
TEST_F(ZwyklyUzytkownik, FolderTymczasowyBezStickyNieJestUzywany) {
    Rowne_projekty(1);
    const auto czytelne = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString& plik : {lib, p1, p2})
        QFile::setPermissions(plik, czytelne | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    const QString otwarty = Plik(u"otwarty"_s);
    ASSERT_TRUE(QDir().mkdir(otwarty));
    ASSERT_EQ(chmod(QFile::encodeName(otwarty).constData(), 0777), 0);
    const QString podlozony = otwarty + u"/porownaj_projekty-firebird-"_s + QString::number(uid_);
    ASSERT_TRUE(QDir().mkpath(podlozony));
    {
        QFile f(podlozony + u"/plugins.conf"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Plugin = Obcy\n");
    }
    const QStringList przed = QDir(otwarty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const WynikCli w = Jako_uzytkownik(Argumenty(), {{u"TMPDIR"_s, otwarty}});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    const QString bledy = QString::fromUtf8(w.bledy);
    EXPECT_EQ(bledy.count(u"Uwaga: Folder plików tymczasowych \""_s + otwarty), 1) << w.bledy.toStdString();
    EXPECT_TRUE(bledy.contains(u"sticky"_s)) << w.bledy.toStdString();
    EXPECT_EQ(QDir(otwarty).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), przed);
    EXPECT_TRUE(QFileInfo::exists(podlozony + u"/plugins.conf"_s));
    // The user's cache folder took them, and keeps no snapshot after the run.
    const QString pamiec = domowy_ + u"/.cache/porownaj_projekty-pliki-"_s + QString::number(uid_);
    EXPECT_TRUE(QFileInfo(pamiec).isDir());
    EXPECT_TRUE(QDir(pamiec).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// An output file its owner made read-only is not replaced (root may, as with the shell's ">").
TEST_F(ZwyklyUzytkownik, NieZastepujeWyjsciaTylkoDoOdczytu) {
    Rowne_projekty(1);
    const auto czytelne = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    for (const QString& plik : {lib, p1, p2})
        QFile::setPermissions(plik, czytelne | QFileDevice::WriteOwner | QFileDevice::WriteOther);
    const QString cel = domowy_ + QStringLiteral("/wynik.tsv");
    {
        QFile f(cel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stare\n");
    }
    ASSERT_EQ(chown(QFile::encodeName(cel).constData(), uid_, gid_), 0);
    ASSERT_TRUE(QFile::setPermissions(cel, czytelne));
    const WynikCli w = Jako_uzytkownik(Argumenty() + QStringList{u"-o"_s, cel});
    EXPECT_EQ(w.kod, 2) << w.bledy.toStdString();
    EXPECT_TRUE(w.bledy.contains("Brak uprawnie\xC5\x84")) << w.bledy.toStdString();
    QFile f(cel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stare\n"));
    // Writable again: replaced.
    ASSERT_TRUE(QFile::setPermissions(cel, czytelne | QFileDevice::WriteOwner));
    EXPECT_EQ(Jako_uzytkownik(Argumenty() + QStringList{u"-o"_s, cel}).kod, 0);
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_NE(f.readAll(), QByteArray("stare\n"));
}

TEST_F(Dostep, MilczacySerwerKonczySiePoUstawionymCzasie) {
    Rowne_projekty(1);
    test::MilczacySerwer serwer;
    ASSERT_NE(serwer.Port(), 0);
    PlikIni ini(Plik_ini_programu());
    ini.Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"), QStringLiteral("127.0.0.1/%1").arg(serwer.Port()));
    ini.Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("CZAS_OCZEKIWANIA"), QStringLiteral("2"));
    // Ended by the setting, far below the client's own three minutes.
    const WynikCli w = Czekaj(Cli(Argumenty()), 30000);
    EXPECT_EQ(w.kod, 2);
    EXPECT_TRUE(w.bledy.contains("nie odpowiedzia\xC5\x82")) << w.bledy.toStdString();
}

// What a project's database triggers would write on connecting and disconnecting: the symbols
// and the trace table, read with the triggers off.
QString Stan_projektu(const QString& plik, const ParametryPolaczenia& parametry) {
    Baza b;
    b.Polacz(plik, parametry);
    EXPECT_FALSE(b.Wyzwalacze_wlaczone());
    QString stan;
    for (const char* sql : {"SELECT SYMBOL FROM EMITORY ORDER BY SYMBOL", "SELECT COUNT(*) FROM SLAD"}) {
        Zapytanie q(b);
        q.Ustaw_tekst(QString::fromLatin1(sql));
        for (q.Otworz(); !q.Eof(); q.Nastepny()) stan += q.Pole_nr(0).Jako_tekst() + QLatin1Char(' ');
        q.Zamknij();
    }
    return stan;
}

// Triggers of a project that write when a program connects or disconnects do not run for our
// reading: the data stay as they were, the rows are those of the data.
TEST_F(Dostep, WyzwalaczeProjektuNieZmieniajaDanych) {
    Rowne_projekty(2);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(u"CREATE TABLE SLAD (N INTEGER)"_s);
        pisarz.Zatwierdz();
        pisarz.Wykonaj(u"CREATE TRIGGER PO_POLACZENIU ON CONNECT AS BEGIN "
                       "UPDATE EMITORY SET SYMBOL = 'ZMIENIONY' WHERE SYMBOL = 'E1'; "
                       "INSERT INTO SLAD VALUES (1); END"_s);
        pisarz.Wykonaj(u"CREATE TRIGGER PRZY_ROZLACZENIU ON DISCONNECT AS BEGIN INSERT INTO SLAD VALUES (2); END"_s);
        pisarz.Zatwierdz();
    } // its own disconnect fired the second one once
    const ParametryPolaczenia parametry = Parametry_polaczenia();
    const QString przed = Stan_projektu(p2, parametry);
    ASSERT_EQ(przed, u"E1 E2 1 "_s);
    for (int i = 0; i < 2; ++i) {
        const WynikCli w = Uruchom_cli(Argumenty());
        EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
        EXPECT_FALSE(w.bledy.contains("wyzwalaczy")) << w.bledy.toStdString();
    }
    RaportTestowy r;
    EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
    EXPECT_EQ(Stan_projektu(p2, parametry), przed);

    // A user who is neither the owner nor SYSDBA may not turn them off: the file is still attached.
    if (parametry.serwer.isEmpty()) {
        ParametryPolaczenia inny = parametry;
        inny.uzytkownik = u"JAN"_s;
        Baza b;
        b.Polacz(p1, inny);
        EXPECT_TRUE(b.Wyzwalacze_wlaczone());
    }
}

// A computed column the comparison does not use is never evaluated, by either reader: a
// generator it advances stays where it was, and the rows are those without such columns.
TEST_F(Dostep, KolumnyWyliczaneNieSaObliczane) {
    Rowne_projekty(3);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(u"UPDATE EMITORY SET WYSOKOSC = 11 WHERE SYMBOL = 'E2'"_s);
        pisarz.Zatwierdz();
    }
    const auto wiersze = [this](bool strumieniowy) {
        RaportTestowy r;
        ustawienia.odczyt_strumieniowy = strumieniowy;
        Nowe_porownanie();
        EXPECT_EQ(Uruchom(r), StanKonca::Ukonczony);
        return r.wiersze;
    };
    const auto bez = wiersze(true);
    ASSERT_FALSE(bez.empty());
    const auto licznik = [](const QString& plik) {
        Baza b;
        b.Polacz(plik, Parametry_polaczenia());
        Zapytanie q(b);
        q.Ustaw_tekst(u"SELECT GEN_ID(G_LICZNIK, 0) FROM RDB$DATABASE"_s);
        q.Otworz();
        return q.Pole_nr(0).Jako_int64();
    };
    for (const QString& plik : {p1, p2, lib}) {
        Budowniczy pisarz(plik, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(u"CREATE SEQUENCE G_LICZNIK"_s);
        pisarz.Zatwierdz();
        const QStringList tabele = plik == lib
                                       ? QStringList{u"SUBSTANCJE"_s}
                                       : QStringList{u"EMITORY"_s, u"EMISJA"_s, u"EMISOKRES"_s, u"FRAKCJE"_s,
                                                     u"OKRESY"_s,  u"ZAKLAD"_s, u"PUNKTY"_s,    u"OPCJE_ZANIECZ"_s};
        for (const QString& t : tabele)
            pisarz.Wykonaj(u"ALTER TABLE "_s + t + u" ADD LICZNIK COMPUTED BY (GEN_ID(G_LICZNIK, 1))"_s);
        pisarz.Zatwierdz();
    }
    EXPECT_EQ(wiersze(true), bez);
    EXPECT_EQ(wiersze(false), bez);
    const WynikCli w = Uruchom_cli(Argumenty());
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    for (const QString& plik : {p1, p2, lib}) EXPECT_EQ(licznik(plik), 0) << plik.toStdString();
}

// The common failures are told in Polish first, the engine's own text after it as detail.
TEST_F(Dostep, AwarieSilnikaPoPolskuZTekstemSilnikaPotem) {
    Rowne_projekty(1);
    const QString krotki = Plik(u"krotki.zelvok"_s), pusty = Plik(u"pusty.zelvok"_s), losowy = Plik(u"losowy.zelvok"_s);
    {
        QFile p(p2), k(krotki), e(pusty), l(losowy);
        ASSERT_TRUE(p.open(QIODevice::ReadOnly) && k.open(QIODevice::WriteOnly) && e.open(QIODevice::WriteOnly) &&
                    l.open(QIODevice::WriteOnly));
        k.write(p.read(100));
        QByteArray smieci(20000, '\0');
        for (int i = 0; i < smieci.size(); ++i) smieci[i] = static_cast<char>((i * 7919) % 251);
        l.write(smieci);
    }
    // A port where nothing listens.
    int wolny = 0;
    {
        const int g = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t dl = sizeof a;
        ASSERT_EQ(bind(g, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(getsockname(g, reinterpret_cast<sockaddr*>(&a), &dl), 0);
        wolny = ntohs(a.sin_port);
        close(g);
    }
    const struct {
        QString serwer, projekt;
        const char *polski, *silnika;
    } przypadki[] = {
        {QString(), krotki, "nie jest bazą danych Firebird albo jest niepełny", "File size is less than expected"},
        {QString(), pusty, "nie jest bazą danych Firebird albo jest niepełny", "File size is less than expected"},
        {QString(), losowy, "nie jest bazą danych Firebird albo jest niepełny", "not a valid database"},
        {u"127.0.0.1/%1"_s.arg(wolny), p2, "odmówił połączenia", "Failed to establish a connection"},
        {u"nie-ma-takiego-komputera.invalid"_s, p2, "Nie znaleziono komputera", "Failed to locate host"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.polski);
        if (p.serwer.isEmpty() && !qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER")) continue;
        PlikIni ini(Plik_ini_programu());
        ini.Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"), p.serwer);
        const WynikCli w = Uruchom_cli({u"--tak"_s, u"--biblioteka"_s, lib, p1, p.projekt});
        EXPECT_EQ(w.kod, 2);
        const QString bledy = QString::fromUtf8(w.bledy);
        const qsizetype polski = bledy.indexOf(QString::fromUtf8(p.polski));
        const qsizetype silnika = bledy.indexOf(QString::fromUtf8(p.silnika));
        EXPECT_GE(polski, 0) << w.bledy.toStdString();
        EXPECT_GT(silnika, polski) << w.bledy.toStdString();
        if (!p.serwer.isEmpty()) {
            EXPECT_TRUE(bledy.contains(u"--biblioteka PLIK"_s)) << w.bledy.toStdString();
        }
    }
}

// Every status, provider and parameter builder the layer obtains is released again, however an
// attach, a statement or a run fails: a missing file, a file that is not a database, a file that
// another opener holds, through the server also a wrong password; a statement that does not
// prepare, a parameter that cannot be built; a run whose library fails, retried with another file.
TEST_F(Dostep, InterfejsyZwalnianePoBledach) {
    Rowne_projekty(1);
    const QString nie_baza = Plik(QStringLiteral("nie_baza.fdb"));
    {
        QFile f(nie_baza);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    }
    const QString zajety = Plik(QStringLiteral("zajety.zelvok"));
    ASSERT_TRUE(QFile::copy(p1, zajety));
    const int blokada = open(QFile::encodeName(zajety).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(blokada, 0);
    ASSERT_EQ(flock(blokada, LOCK_EX | LOCK_NB), 0);
    ParametryPolaczenia zle_haslo = ustawienia.parametry;
    zle_haslo.haslo = QStringLiteral("niepoprawne");
    const bool przez_serwer = !ustawienia.parametry.serwer.isEmpty();

    test::LicznikInterfejsow licznik;
    for (int i = 0; i < 10; ++i) {
        for (const QString& plik : {Plik(QStringLiteral("nie_ma.zelvok")), nie_baza, zajety}) {
            Baza b;
            EXPECT_THROW(b.Polacz(plik, ustawienia.parametry), BladBazy) << plik.toStdString();
        }
        if (przez_serwer) {
            Baza b;
            EXPECT_THROW(b.Polacz(p1, zle_haslo), BladBazy);
        }
        Baza b;
        b.Polacz(p1, ustawienia.parametry);
        Zapytanie brak_tabeli(b);
        brak_tabeli.Ustaw_tekst(QStringLiteral("SELECT * FROM NIE_MA_TAKIEJ_TABELI"));
        EXPECT_THROW(brak_tabeli.Otworz(), BladBazy);
        Zapytanie za_dlugi(b);
        za_dlugi.Ustaw_tekst(QStringLiteral("SELECT COUNT(*) FROM EMITORY WHERE SYMBOL = CAST(? AS VARCHAR(10))"));
        za_dlugi.Ustaw_parametr(1, QString(40000, QLatin1Char('x')));
        EXPECT_THROW(za_dlugi.Otworz(), BladBazy);
    }
    ustawienia.plik_biblioteki = Plik(QStringLiteral("brak.FB"));
    Nowe_porownanie();
    RaportTestowy r;
    r.odpowiedz_tak = true;
    int wybory = 0;
    r.wybor_biblioteki = [&](QString& s) {
        s = nie_baza;
        return ++wybory == 1;
    };
    EXPECT_EQ(Uruchom(r), StanKonca::Niewykonany);
    EXPECT_EQ(wybory, 2);
    close(blokada);
    // The run attached both projects beside the library; what it did not take is closed by the
    // workers themselves.
    ASSERT_TRUE(Zaczekaj_na_polaczenia_w_tle());

    EXPECT_GT(licznik.Wydane(), 100); // the layer did go through the counter
    EXPECT_EQ(licznik.Statusy(), 0);
    EXPECT_EQ(licznik.Dostawcy(), 0);
    EXPECT_EQ(licznik.Budowniczowie(), 0);
}

// Asks to stop at the run's third check, as "Przerwij" pressed while the run waits does (the run's
// first checks are those of its waiting for the attaches).
class RaportPrzerywany : public RaportTestowy {
  public:
    mutable int sprawdzenia = 0;
    bool Przerwac() const override { return ++sprawdzenia >= 3; }
};

TEST_F(Dostep, PrzerwanieCzekaniaNaMilczacySerwer) {
    Rowne_projekty(1);
    // How an abort before the first section ends today: during the reading of the library.
    QString koniec_przerwania;
    {
        RaportTestowy r;
        r.przerwij_gdy = [](const RaportTestowy& t) {
            return !t.statusy.empty() && t.statusy.back().startsWith(QStringLiteral("Odczytywanie ogólnej listy"));
        };
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
        ASSERT_EQ(m.stan, StanKonca::Przerwany);
        koniec_przerwania = m.Opis_konca();
    }
    const ParametryPolaczenia dzialajace = ustawienia.parametry;
    test::MilczacySerwer serwer;
    ASSERT_NE(serwer.Port(), 0);
    ustawienia.parametry.serwer = QStringLiteral("127.0.0.1/%1").arg(serwer.Port());
    // A limit that the stop must not wait for.
    ustawienia.parametry.czas_oczekiwania = 120;
    Nowe_porownanie();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        RaportPrzerywany r;
        QElapsedTimer czas;
        czas.start();
        const ModelRaportu m = Porownaj_projekty(Porownanie_testu(), p1, p2, r);
        EXPECT_LT(czas.elapsed(), 60000) << "the run waited for the server's limit";
        EXPECT_EQ(m.stan, StanKonca::Przerwany);
        EXPECT_EQ(m.Opis_konca(), koniec_przerwania);
        EXPECT_GE(r.sprawdzenia, 3);
        EXPECT_TRUE(r.komunikaty.empty());
        EXPECT_TRUE(r.wiersze.empty());
        EXPECT_TRUE(r.historia.empty()); // the library never connected
    }
    // The attaches still waiting for the silent server do not stand in the way of a later run.
    ustawienia.parametry = dzialajace;
    Nowe_porownanie();
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    RaportTestowy po;
    EXPECT_EQ(Uruchom(po), StanKonca::Ukonczony);
    EXPECT_EQ(test::Opisy(po.wiersze).count(QStringLiteral("Wysokości")), 1) << test::Opisy(po.wiersze).toStdString();
}

TEST_F(Dostep, WzgledneSciezkiPrzezSerwer) {
    if (qEnvironmentVariable("ZELVOK_TEST_SERWER").isEmpty()) GTEST_SKIP() << "only through the test server";
    Rowne_projekty(2);
    {
        Budowniczy pisarz(p2, Budowniczy::Istniejacy{});
        pisarz.Wykonaj(QStringLiteral("UPDATE EMITORY SET WYSOKOSC = 11"));
        pisarz.Zatwierdz();
    }
    QProcess* p = Cli({u"--tak"_s, u"--biblioteka"_s, QStringLiteral("SUBST.FB"), QStringLiteral("projekt1.zelvok"),
                       QStringLiteral("./projekt2.zelvok")},
                      Srodowisko_uzytkownika(), Folder());
    const WynikCli w = Czekaj(p);
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).count(QStringLiteral("Wysokości")), 2);
}

} // namespace
