// The command line with git: as the external diff program (diff.zelvok.command) and as the text of
// one project (--zrzut, for diff.zelvok.textconv).
#include "Pomoc.h"
#include "Schemat.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::Przebieg;
using zelvok::test::Uruchom_cli;
using zelvok::test::WynikCli;

namespace {

struct WynikGita {
    int kod = -1;
    QByteArray wyjscie, bledy;
};

// Copies a file to a name given in bytes (Qt would not keep a name that is not UTF-8).
bool Kopiuj_pod_nazwe(const QString& zrodlo, const QByteArray& cel) {
    QFile we(zrodlo);
    if (!we.open(QIODevice::ReadOnly)) return false;
    const QByteArray dane = we.readAll();
    const int fd = ::open(cel.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const bool ok = ::write(fd, dane.constData(), static_cast<size_t>(dane.size())) == dane.size();
    return ::close(fd) == 0 && ok;
}

QString W_apostrofach(const QString& s) { return u"'"_s + QString(s).replace(u"'"_s, u"'\\''"_s) + u"'"_s; }

// A repository in the test's folder whose *.zelvok files use the driver "zelvok".
class Git : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        git_ = QStandardPaths::findExecutable(u"git"_s);
        if (git_.isEmpty()) GTEST_SKIP() << "brak programu git";
        repo_ = Plik(u"repo"_s);
        ASSERT_TRUE(QDir().mkpath(repo_));
        Wykonaj({u"init"_s, u"-q"_s});
        Wykonaj({u"config"_s, u"user.email"_s, u"test@example.com"_s});
        Wykonaj({u"config"_s, u"user.name"_s, u"test"_s});
        Wykonaj({u"config"_s, u"core.quotepath"_s, u"false"_s});
        QFile f(repo_ + u"/.gitattributes"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("*.zelvok diff=zelvok\n");
    }
    WynikGita Wykonaj(const QStringList& argumenty) {
        QProcess p;
        p.setWorkingDirectory(repo_);
        p.start(git_, argumenty);
        EXPECT_TRUE(p.waitForFinished(120000)) << argumenty.join(u' ').toStdString();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }
    // diff.zelvok.command: the command line with the given options before git's arguments.
    void Polecenie_roznic(const QStringList& opcje = {}) {
        QStringList polecenie{W_apostrofach(test::Sciezka_cli())};
        for (const QString& o : opcje) polecenie << W_apostrofach(o);
        Wykonaj({u"config"_s, u"diff.zelvok.command"_s, polecenie.join(u' ')});
    }
    void Zatwierdz(const QString& opis) {
        Wykonaj({u"add"_s, u"-A"_s});
        Wykonaj({u"commit"_s, u"-q"_s, u"-m"_s, opis});
    }
    QString W_repo(const QString& nazwa) const { return repo_ + u'/' + nazwa; }
    void Wstaw(const QString& projekt, const QString& nazwa) {
        QFile::remove(W_repo(nazwa));
        ASSERT_TRUE(QFile::copy(projekt, W_repo(nazwa)));
    }
    QString git_, repo_;
};

// Options in diff.zelvok.command stand before git's seven arguments; the header names the file, the
// versions and the library used; standard error stays empty.
TEST_F(Git, OpcjeWPoleceniuIBibliotekaWNaglowku) {
    Projekty_z_roznicami();
    Polecenie_roznic({u"--biblioteka"_s, lib, u"--separator"_s, u","_s}); // no library in the settings
    Wstaw(p1, u"proj.zelvok"_s);
    Zatwierdz(u"1"_s);
    Wstaw(p2, u"proj.zelvok"_s);
    const WynikGita w = Wykonaj({u"diff"_s});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.bledy, QByteArray());
    const QString tekst = QString::fromUtf8(w.wyjscie);
    EXPECT_TRUE(tekst.startsWith(u"Porównanie projektu proj.zelvok: "_s)) << w.wyjscie.toStdString();
    EXPECT_TRUE(tekst.contains(u"\nBiblioteka: "_s + lib + u'\n')) << w.wyjscie.toStdString();
    EXPECT_TRUE(tekst.contains(u"E1 Wysokości"_s)) << w.wyjscie.toStdString();
    EXPECT_TRUE(tekst.contains(u"12,5"_s)) << w.wyjscie.toStdString(); // --separator reached the comparison
    EXPECT_TRUE(tekst.contains(u"Porównanie ukończone."_s)) << w.wyjscie.toStdString();

    // An option the driver cannot honour is refused with code 2, and git says so.
    Polecenie_roznic({u"--biblioteka"_s, lib, u"-o"_s, Plik(u"wynik.txt"_s)});
    const WynikGita o = Wykonaj({u"diff"_s});
    EXPECT_NE(o.kod, 0);
    EXPECT_TRUE(o.bledy.contains("-o i --mapa")) << o.bledy.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Plik(u"wynik.txt"_s)));
}

// git's nine-argument form: a renamed project, as it was (nothing to compare) and changed.
TEST_F(Git, PrzeniesionyProjektDziewiecArgumentow) {
    Projekty_z_roznicami();
    Polecenie_roznic({u"--biblioteka"_s, lib});
    Wstaw(p1, u"stary.zelvok"_s);
    Zatwierdz(u"1"_s);
    Wykonaj({u"mv"_s, u"stary.zelvok"_s, u"nowy.zelvok"_s});
    const WynikGita bez_zmian = Wykonaj({u"diff"_s, u"--cached"_s, u"-M"_s});
    EXPECT_EQ(bez_zmian.kod, 0) << bez_zmian.bledy.toStdString();
    EXPECT_EQ(bez_zmian.bledy, QByteArray());
    EXPECT_TRUE(bez_zmian.wyjscie.startsWith("Por\xC3\xB3wnanie projektu nowy.zelvok (dawniej: stary.zelvok, "
                                             "podobie\xC5\x84stwo 100%): "))
        << bez_zmian.wyjscie.toStdString();
    EXPECT_TRUE(bez_zmian.wyjscie.contains("Tre\xC5\x9B\xC4\x87 pliku bez zmian.")) << bez_zmian.wyjscie.toStdString();
    Zatwierdz(u"2"_s);
    Wstaw(p2, u"nowy.zelvok"_s);
    Zatwierdz(u"3"_s);
    const WynikGita zmieniony = Wykonaj({u"diff"_s, u"-M10%"_s, u"HEAD~2"_s, u"HEAD"_s});
    EXPECT_EQ(zmieniony.kod, 0) << zmieniony.bledy.toStdString();
    EXPECT_EQ(zmieniony.bledy, QByteArray());
    EXPECT_TRUE(zmieniony.wyjscie.startsWith("Por\xC3\xB3wnanie projektu nowy.zelvok (dawniej: stary.zelvok"))
        << zmieniony.wyjscie.toStdString();
    EXPECT_TRUE(QString::fromUtf8(zmieniony.wyjscie).contains(u"E1 Wysokości"_s)) << zmieniony.wyjscie.toStdString();
}

// Any name git gives opens, a name that is not UTF-8 included, and the header quotes it as git
// quotes names (core.quotePath=false), keeping Polish letters and writing bytes outside UTF-8 in
// octal.
TEST_F(Git, NazwyPlikowJakoBajtyICytowaneJakWGicie) {
    Projekty_z_roznicami();
    Polecenie_roznic({u"--biblioteka"_s, lib});
    const struct {
        QByteArray nazwa, w_naglowku;
    } przypadki[] = {
        {"\xff.zelvok", "\"\\377.zelvok\""},
        {"a\tb.zelvok", "\"a\\tb.zelvok\""},
        {"nowa\nlinia.zelvok", "\"nowa\\nlinia.zelvok\""},
        {"z\"cudzys\xC5\x82owem.zelvok", "\"z\\\"cudzys\xC5\x82owem.zelvok\""},
        {"uko\xC5\x9bnik\\.zelvok", "\"uko\xC5\x9bnik\\\\.zelvok\""},
        {"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9bl\xC4\x85.zelvok",
         "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9bl\xC4\x85.zelvok"},
    };
    const QByteArray folder = QFile::encodeName(repo_) + '/';
    for (const auto& p : przypadki) ASSERT_TRUE(Kopiuj_pod_nazwe(p1, folder + p.nazwa)) << p.nazwa.toStdString();
    Zatwierdz(u"1"_s);
    for (const auto& p : przypadki) ASSERT_TRUE(Kopiuj_pod_nazwe(p2, folder + p.nazwa));
    const WynikGita w = Wykonaj({u"diff"_s});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_EQ(w.bledy, QByteArray());
    for (const auto& p : przypadki)
        EXPECT_TRUE(w.wyjscie.contains("Por\xC3\xB3wnanie projektu " + p.w_naglowku + ": "))
            << p.w_naglowku.toStdString() << "\n"
            << w.wyjscie.toStdString();
    // Every one compared: its rows are there.
    EXPECT_EQ(w.wyjscie.count("E1 Wysoko\xC5\x9b\x63i"), std::size(przypadki)) << w.wyjscie.toStdString();
    EXPECT_TRUE(QString::fromUtf8(w.wyjscie).isValidUtf16());
    EXPECT_FALSE(w.wyjscie.contains('\xff'));
    for (const auto& p : przypadki) ::unlink((folder + p.nazwa).constData()); // QDir cannot name it
}

// `git diff` only reads the project in the work tree: its bytes and modification time stay. (The
// engine writes its bookkeeping into the header page of every file it attaches; this holds once
// every attachment reads a private snapshot of the file.)
TEST_F(Git, PlikWDrzewieRoboczymNietkniety) {
    Projekty_z_roznicami();
    Polecenie_roznic({u"--biblioteka"_s, lib});
    Wstaw(p1, u"proj.zelvok"_s);
    Zatwierdz(u"1"_s);
    Wstaw(p2, u"proj.zelvok"_s);
    const QByteArray nazwa = QFile::encodeName(W_repo(u"proj.zelvok"_s));
    const timespec dawno[2] = {{1000000000, 123456789}, {1000000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, nazwa.constData(), dawno, 0), 0);
    const auto stan = [&] {
        QFile f(W_repo(u"proj.zelvok"_s));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        struct stat st {};
        EXPECT_EQ(::stat(nazwa.constData(), &st), 0);
        return std::tuple{QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex().toStdString(),
                          static_cast<long long>(st.st_mtim.tv_sec), static_cast<long long>(st.st_mtim.tv_nsec)};
    };
    const auto przed = stan();
    const WynikGita w = Wykonaj({u"diff"_s});
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(QString::fromUtf8(w.wyjscie).contains(u"E1 Wysokości"_s)) << w.wyjscie.toStdString();
    EXPECT_EQ(stan(), przed);
}

// The textconv way: git log -p and git diff show the changed value lines of the text, without
// --ext-diff; --stat names the changed file.
TEST_F(Git, TekstProjektuDlaTextconv) {
    Projekty_z_roznicami();
    Wykonaj({u"config"_s, u"diff.zelvok.textconv"_s, W_apostrofach(test::Sciezka_cli()) + u" --zrzut"_s});
    Wykonaj({u"config"_s, u"diff.zelvok.cachetextconv"_s, u"true"_s});
    Wstaw(p1, u"proj.zelvok"_s);
    Zatwierdz(u"1"_s);
    Wstaw(p2, u"proj.zelvok"_s);
    Zatwierdz(u"2"_s);
    const WynikGita log = Wykonaj({u"log"_s, u"-p"_s, u"-1"_s});
    EXPECT_EQ(log.kod, 0) << log.bledy.toStdString();
    EXPECT_TRUE(log.wyjscie.contains("\n-emitor \"E1\": WYSOKOSC = 10\n+emitor \"E1\": WYSOKOSC = 12.5\n"))
        << log.wyjscie.toStdString();
    EXPECT_TRUE(log.wyjscie.contains("\n-emitor \"E1\": XE = 2\n+emitor \"E1\": XE = 3\n"))
        << log.wyjscie.toStdString();
    EXPECT_EQ(log.bledy, QByteArray());
    const WynikGita stat = Wykonaj({u"diff"_s, u"--stat"_s, u"HEAD~1"_s, u"HEAD"_s});
    EXPECT_TRUE(stat.wyjscie.contains("proj.zelvok")) << stat.wyjscie.toStdString();
    // The cached text is used again (git notes it under refs/notes/textconv/zelvok).
    EXPECT_EQ(Wykonaj({u"log"_s, u"-p"_s, u"-1"_s}).wyjscie, log.wyjscie);
    EXPECT_EQ(Wykonaj({u"show-ref"_s, u"refs/notes/textconv/zelvok"_s}).kod, 0);
}

// --zrzut: the same bytes on every run, and two projects that differ in one value differ in that
// line alone.
TEST_F(Git, ZrzutStalyIRoznyJednymWierszem) {
    const QString a = Plik(u"a.zelvok"_s), b = Plik(u"b.zelvok"_s);
    for (const QString& plik : {a, b}) {
        Projekt p(plik);
        p.Okres(1, 1, 0.5, u"zima"_s);
        p.Okres(2, 2, 0.5, u"lato"_s);
        p.Zaklad({{u"ILE_OKRESOW"_s, qint64{2}}, {u"ROZA_NAZWA"_s, u"Kraków \"Balice\"\t1"_s}});
        const int k = p.Emitor(u"K2"_s, {{u"ILE_ZAN"_s, qint64{2}}, {u"ILE_FRAKCJI"_s, qint64{1}}});
        p.Emisja(k, 2, 1, 4.25);
        p.Emisja(k, 1, 1, 1);
        p.Emisokres(k, 2, 2, plik == a ? 0.15 : 0.16);
        p.Emisokres(k, 2, 1, 0.15);
        p.Emisokres(k, 3, 1, 9); // beyond ILE_ZAN: not read
        p.Frakcja(k, 1, 0, 2.5, 1);
        p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 40.0}});
        p.Opcje_zan(1, true, 6);
        p.Zatwierdz();
    }
    const WynikCli raz = Uruchom_cli({u"--zrzut"_s, a});
    const WynikCli dwa = Uruchom_cli({u"--zrzut"_s, a});
    ASSERT_EQ(raz.kod, 0) << raz.bledy.toStdString();
    EXPECT_EQ(raz.bledy, QByteArray());
    EXPECT_EQ(raz.wyjscie, dwa.wyjscie);
    EXPECT_TRUE(raz.wyjscie.contains("zaklad: ROZA_NAZWA = \"Krak\xC3\xB3w \\\"Balice\\\"\\0111\"\n"))
        << raz.wyjscie.toStdString();
    // Emitters by symbol, their rows by number.
    EXPECT_LT(raz.wyjscie.indexOf("emitor \"E1\": NAZWA"), raz.wyjscie.indexOf("emitor \"K2\": NAZWA"));
    EXPECT_LT(raz.wyjscie.indexOf("emitor \"K2\" emisja 1: EROK = 1\n"),
              raz.wyjscie.indexOf("emitor \"K2\" emisja 2: EROK = 4.25\n"));
    EXPECT_LT(raz.wyjscie.indexOf("emitor \"K2\" emisja 2 okres 1: EMAX = 0.15\n"),
              raz.wyjscie.indexOf("emitor \"K2\" emisja 2 okres 2: EMAX = 0.15\n"));
    EXPECT_TRUE(raz.wyjscie.contains("emitor \"K2\" frakcja 1: ZAKRES_G = 2.5\n")) << raz.wyjscie.toStdString();
    EXPECT_FALSE(raz.wyjscie.contains("emisja 3")) << raz.wyjscie.toStdString();
    // Written under another locale, and to a file with -o: the same bytes.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C"_s);
    test::OpcjeCli c;
    c.srodowisko = env;
    EXPECT_EQ(Uruchom_cli({u"--zrzut"_s, a}, c).wyjscie, raz.wyjscie);
    ASSERT_EQ(Uruchom_cli({u"--zrzut"_s, u"-o"_s, Plik(u"a.txt"_s), a}).kod, 0);
    QFile plik(Plik(u"a.txt"_s));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(plik.readAll(), raz.wyjscie);

    const WynikCli drugi = Uruchom_cli({u"--zrzut"_s, b});
    ASSERT_EQ(drugi.kod, 0) << drugi.bledy.toStdString();
    const QList<QByteArray> la = raz.wyjscie.split('\n'), lb = drugi.wyjscie.split('\n');
    ASSERT_EQ(la.size(), lb.size());
    QList<QByteArray> rozne;
    for (qsizetype i = 0; i < la.size(); ++i)
        if (la[i] != lb[i]) rozne << la[i] << lb[i];
    EXPECT_EQ(rozne, (QList<QByteArray>{"emitor \"K2\" emisja 2 okres 2: EMAX = 0.15",
                                        "emitor \"K2\" emisja 2 okres 2: EMAX = 0.16"}));
}

// Every number is written so that it reads back as the same double.
TEST_F(Git, LiczbyZrzutuWracajaTeSame) {
    const double liczby[] = {
        0.1,  1.0 / 3,           -2.5e17, 1e22, 5e-324, 1.7976931348623157e308, 100000000, -0.0, 12.5, 4503599627370497,
        1e-7, 9007199254740993.0};
    {
        Projekt p(p1);
        int i = 0;
        for (const double v : liczby) p.Emitor(u"E%1"_s.arg(++i, 2, 10, QLatin1Char('0')), {{u"WYSOKOSC"_s, v}});
        p.Zatwierdz();
    }
    const WynikCli w = Uruchom_cli({u"--zrzut"_s, p1});
    ASSERT_EQ(w.kod, 0) << w.bledy.toStdString();
    int i = 0;
    for (const double v : liczby) {
        const QByteArray przed = "emitor \"E" + QByteArray::number(++i).rightJustified(2, '0') + "\": WYSOKOSC = ";
        const qsizetype poczatek = w.wyjscie.indexOf(przed);
        ASSERT_GE(poczatek, 0) << przed.toStdString();
        const qsizetype od = poczatek + przed.size();
        const QByteArray tekst = w.wyjscie.mid(od, w.wyjscie.indexOf('\n', od) - od);
        double odczytana = 1;
        const auto r = std::from_chars(tekst.constData(), tekst.constData() + tekst.size(), odczytana);
        EXPECT_EQ(r.ptr, tekst.constData() + tekst.size()) << tekst.toStdString();
        EXPECT_EQ(std::memcmp(&odczytana, &v, sizeof v), 0) << tekst.toStdString() << " != " << v;
    }
    EXPECT_TRUE(w.wyjscie.contains("WYSOKOSC = 100000000\n"));
    EXPECT_TRUE(w.wyjscie.contains("WYSOKOSC = 0.1\n"));
    EXPECT_TRUE(w.wyjscie.contains("WYSOKOSC = -0\n"));
}

// --zrzut's errors: exit code 2 and a Polish message, nothing on standard output.
TEST_F(Git, ZrzutBledyKod2) {
    Projekty_z_roznicami();
    const struct {
        QStringList argumenty;
        const char* komunikat;
    } przypadki[] = {
        {{u"--zrzut"_s, Plik(u"nie_ma.zelvok"_s)}, "Nie znaleziono pliku: "},
        {{u"--zrzut"_s}, "Po --zrzut podaj jeden plik projektu."},
        {{u"--zrzut"_s, p1, p2}, "Po --zrzut podaj jeden plik projektu."},
        {{u"--zrzut"_s, u"--format"_s, u"json"_s, p1}, "Opcja --format nie dzia\xC5\x82\x61 z --zrzut."},
        {{u"--zrzut"_s, u"-o"_s, p1, p1}, "Plik wyj\xC5\x9b\x63iowy "},
        {{u"--zrzut"_s, lib}, "B\xC5\x82\xC4\x85\x64 odczytu pliku projektu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        const WynikCli w = Uruchom_cli(p.argumenty);
        EXPECT_EQ(w.kod, 2);
        EXPECT_TRUE(w.bledy.startsWith(p.komunikat)) << w.bledy.toStdString();
        EXPECT_TRUE(w.wyjscie.isEmpty()) << w.wyjscie.toStdString();
    }
}

// git stops at the first file whose driver or textconv fails ("external diff died"), hiding every
// file after it: a project that cannot be compared or read says why in git's output instead, and
// the files around it are still shown. Without a library configured, and with a damaged version.
TEST_F(Git, JedenProjektNieZatrzymujeGita) {
    Projekty_z_roznicami();
    const QString uszkodzony = Plik(u"uszkodzony.zelvok"_s);
    {
        QFile f(uszkodzony);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(70000, 'z'));
    }
    for (const QString& n : {u"a.zelvok"_s, u"m.zelvok"_s, u"z.zelvok"_s}) Wstaw(p1, n);
    Zatwierdz(u"1"_s);
    Wykonaj({u"mv"_s, u"a.zelvok"_s, u"b.zelvok"_s});
    Wstaw(p2, u"b.zelvok"_s);
    Wstaw(uszkodzony, u"m.zelvok"_s);
    Wstaw(p2, u"z.zelvok"_s);
    Zatwierdz(u"2"_s);

    // No library anywhere: every pair says why it was not compared, git ends well.
    Polecenie_roznic();
    const WynikGita bez_biblioteki = Wykonaj({u"diff"_s, u"-M"_s, u"HEAD~1"_s, u"HEAD"_s});
    EXPECT_EQ(bez_biblioteki.kod, 0) << bez_biblioteki.bledy.toStdString();
    EXPECT_FALSE(bez_biblioteki.bledy.contains("external diff died")) << bez_biblioteki.bledy.toStdString();
    for (const char* naglowek : {"Por\xC3\xB3wnanie projektu b.zelvok (dawniej: a.zelvok",
                                 "Por\xC3\xB3wnanie projektu m.zelvok", "Por\xC3\xB3wnanie projektu z.zelvok"})
        EXPECT_TRUE(bez_biblioteki.wyjscie.contains(naglowek)) << naglowek << "\n"
                                                               << bez_biblioteki.wyjscie.toStdString();
    EXPECT_EQ(bez_biblioteki.wyjscie.count("Por\xC3\xB3wnania nie wykonano"), 3)
        << bez_biblioteki.wyjscie.toStdString();

    // A damaged version between two good files: theirs are compared, its own says why.
    Polecenie_roznic({u"--biblioteka"_s, lib});
    const WynikGita uszkodzona = Wykonaj({u"diff"_s, u"-M"_s, u"HEAD~1"_s, u"HEAD"_s});
    EXPECT_EQ(uszkodzona.kod, 0) << uszkodzona.bledy.toStdString();
    EXPECT_EQ(uszkodzona.wyjscie.count("E1 Wysoko\xC5\x9b\x63i"), 2) << uszkodzona.wyjscie.toStdString();
    EXPECT_EQ(uszkodzona.wyjscie.count("Por\xC3\xB3wnania nie wykonano"), 1) << uszkodzona.wyjscie.toStdString();
    EXPECT_TRUE(uszkodzona.wyjscie.contains("nie jest baz\xC4\x85 danych Firebird"))
        << uszkodzona.wyjscie.toStdString();

    // The textconv way with --dla-gita: the damaged version's text says why, the others' lines show.
    Wykonaj({u"config"_s, u"--unset"_s, u"diff.zelvok.command"_s});
    Wykonaj({u"config"_s, u"diff.zelvok.textconv"_s, W_apostrofach(test::Sciezka_cli()) + u" --zrzut --dla-gita"_s});
    const WynikGita log = Wykonaj({u"log"_s, u"-p"_s, u"-M"_s, u"-1"_s});
    EXPECT_EQ(log.kod, 0) << log.bledy.toStdString();
    EXPECT_TRUE(log.wyjscie.contains("+# Nie mo\xC5\xBCna odczyta\xC4\x87 projektu ")) << log.wyjscie.toStdString();
    EXPECT_EQ(log.wyjscie.count("+emitor \"E1\": WYSOKOSC = 12.5\n"), 2) << log.wyjscie.toStdString();
}

} // namespace
