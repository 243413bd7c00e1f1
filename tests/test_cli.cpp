#include "Pomoc.h"
#include "Schemat.h"
#include "baza/Baza.h"
#include "ustawienia/Konfiguracja.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::OpcjeCli;
using zelvok::test::Przebieg;
using zelvok::test::Uruchom_cli;
using zelvok::test::WynikCli;

namespace {

class WierszPolecen : public Przebieg {
  protected:
    QStringList Argumenty(const QStringList& dodatkowe = {}) {
        return QStringList{u"--biblioteka"_s, lib, u"--separator"_s, u","_s} + dodatkowe + QStringList{p1, p2};
    }
    // The pair with differences, project 1 copied to a:b/p.zelvok; the rows of the plain pair.
    void Projekt1_w_folderze_z_dwukropkiem(WynikCli& wzor) {
        Projekty_z_roznicami(1);
        wzor = Uruchom_cli(Argumenty({u"--tak"_s}));
        ASSERT_EQ(wzor.kod, 1);
        ASSERT_TRUE(QDir().mkpath(Plik(u"a:b"_s)));
        ASSERT_TRUE(QFile::copy(p1, Plik(u"a:b/p.zelvok"_s)));
    }
    // The shared folder `wspolny` (sticky, writable by all) with a link planted at `nazwa`, to a file
    // of the test's holding "tajne\n": that file's path.
    QString Podlozone_dowiazanie(const QString& wspolny, const QString& nazwa) {
        EXPECT_TRUE(QDir().mkpath(wspolny));
        ::chmod(QFile::encodeName(wspolny).constData(), 01777);
        const QString ofiara = Plik(u"ofiara.txt"_s);
        QFile f(ofiara);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("tajne\n");
        f.close();
        EXPECT_TRUE(QFile::link(ofiara, wspolny + u'/' + nazwa));
        return ofiara;
    }
    OpcjeCli W_folderze_testu() const { // relative names start from the test's folder
        OpcjeCli o;
        o.folder = Folder();
        return o;
    }
};

TEST_F(WierszPolecen, WyjscieTsvBajtPoBajcieIKodyWyjscia) {
    Projekty_z_roznicami(1);
    const WynikCli nie = Uruchom_cli(Argumenty());
    EXPECT_EQ(nie.kod, 1);
    EXPECT_EQ(nie.wyjscie, QByteArray("Liczba emitor\xC3\xB3w \t2\t1\r\n"));
    EXPECT_TRUE(nie.bledy.contains("Testowanie emitor\xC3\xB3w..."));

    const WynikCli tak = Uruchom_cli(Argumenty({u"--tak"_s}));
    EXPECT_EQ(tak.kod, 1) << tak.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(tak.wyjscie),
              QStringLiteral("Liczba emitorów \t2\t1\r\nE1 Wysokości \t10\t12,5\r\n   Współrzędna X\r\t2\t3\r\n"
                             "Brak w projekcie nr 2 emitora o symbolu: \"E2\"\t\t\r\n"));

    const WynikCli kropka = Uruchom_cli({u"--tak"_s, u"--separator"_s, u"."_s, u"--biblioteka"_s, lib, p1, p2});
    EXPECT_TRUE(kropka.wyjscie.contains("\t12.5\r\n"));
}

TEST_F(WierszPolecen, BezRoznicKod0) {
    for (const QString& plik : {p1, p2}) {
        Projekt p(plik);
        p.Emitor(u"E1"_s);
    }
    const WynikCli w = Uruchom_cli(Argumenty());
    EXPECT_EQ(w.kod, 0) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.isEmpty());
    EXPECT_TRUE(w.bledy.contains("Znaleziono 1 emitor o zgodnych danych."));
}

TEST_F(WierszPolecen, JsonIPlikWyjsciowy) {
    Projekty_z_roznicami(1);
    const QString plik = Plik(u"wynik.json"_s);
    const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s, u"--format"_s, u"json"_s, u"-o"_s, plik}));
    EXPECT_EQ(w.kod, 1);
    EXPECT_TRUE(w.wyjscie.isEmpty());
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    EXPECT_EQ(o[u"wynik"_s].toString(), QStringLiteral("ukonczony"));
    EXPECT_EQ(o[u"podsumowanie"_s].toString(), QString());
    const QJsonArray wiersze = o[u"wiersze"_s].toArray();
    ASSERT_EQ(wiersze.size(), 4);
    EXPECT_EQ(wiersze[2].toObject()[u"opis"_s].toString(), QStringLiteral("   Współrzędna X\r"));
    EXPECT_EQ(wiersze[1].toObject()[u"projekt2"_s].toString(), QStringLiteral("12,5"));
}

TEST_F(WierszPolecen, BledyKod2IWierszeDotadZachowane) {
    Projekty_z_roznicami(1);
    const WynikCli brak_pliku = Uruchom_cli({u"--biblioteka"_s, lib, Plik(u"nie_ma.zelvok"_s), p2});
    EXPECT_EQ(brak_pliku.kod, 2);
    EXPECT_TRUE(brak_pliku.bledy.contains("Informacja: brak pliku: Nie znaleziono pliku: "))
        << brak_pliku.bledy.toStdString();
    // One file in both places (also through a link): compared, with a hint that nothing can differ.
    const QString link = Plik(u"ten_sam.zelvok"_s);
    ASSERT_EQ(symlink(QFile::encodeName(p1).constData(), QFile::encodeName(link).constData()), 0);
    const WynikCli ten_sam = Uruchom_cli({u"--biblioteka"_s, lib, p1, link});
    EXPECT_EQ(ten_sam.kod, 0) << ten_sam.bledy.toStdString();
    EXPECT_TRUE(ten_sam.bledy.contains("Uwaga: oba pola wskazuj\xC4\x85 ten sam plik")) << ten_sam.bledy.toStdString();

    const WynikCli brak_biblioteki = Uruchom_cli({u"--biblioteka"_s, Plik(u"nie_ma.fb"_s), p1, p2});
    EXPECT_EQ(brak_biblioteki.kod, 2);
    EXPECT_TRUE(
        brak_biblioteki.bledy.contains("B\xC5\x82\xC4\x85\x64 podczas pr\xC3\xB3\x62y po\xC5\x82\xC4\x85\x63zenia: "));
    EXPECT_FALSE(brak_biblioteki.bledy.contains("Ponowi\xC4\x87"));

    {
        Projekt p(p2);
        p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 11.0}});
        p.Emitor(u"E2"_s);
        p.Wykonaj(u"DROP TABLE OPCJE_ZANIECZ"_s);
    }
    const WynikCli blad = Uruchom_cli(Argumenty({u"--format"_s, u"json"_s}));
    EXPECT_EQ(blad.kod, 2);
    const QJsonObject o = QJsonDocument::fromJson(blad.wyjscie).object();
    EXPECT_EQ(o[u"wynik"_s].toString(), QStringLiteral("blad"));
    EXPECT_TRUE(o[u"blad"_s].toString().contains(QStringLiteral("OPCJE_ZANIECZ")));
    EXPECT_EQ(o[u"wiersze"_s].toArray().size(), 2); // E1: height and X, before the failing section

    EXPECT_EQ(Uruchom_cli({u"--format"_s, u"xml"_s, p1, p2}).kod, 2);
    EXPECT_EQ(Uruchom_cli({p1}).kod, 2);
    const WynikCli pomoc = Uruchom_cli({u"--help"_s});
    EXPECT_EQ(pomoc.kod, 0);
    EXPECT_TRUE(pomoc.wyjscie.startsWith("U\xC5\xBCycie: porownaj_projekty_cli"));
}

TEST_F(WierszPolecen, PoPrzebieguInnyProcesOtwieraProjektNaWylacznosc) {
    if (!qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER"))
        GTEST_SKIP() << "przez serwer plik otwiera serwer, nie proces";
    Projekty_z_roznicami(1);
    // A command line that opens every file exclusively: the common lock folder is closed to it
    // (FIREBIRD_LOCK names a file), its engine folder is its own (TMPDIR).
    ASSERT_TRUE(QDir().mkpath(Plik(u"tmp"_s)));
    QFile plik_blokad(Plik(u"blokady"_s));
    ASSERT_TRUE(plik_blokad.open(QIODevice::WriteOnly));
    plik_blokad.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"FIREBIRD"_s);
    env.insert(u"FIREBIRD_LOCK"_s, Plik(u"blokady"_s));
    env.insert(u"TMPDIR"_s, Plik(u"tmp"_s));
    OpcjeCli na_wylacznosc;
    na_wylacznosc.srodowisko = env;
    {
        // It is refused while another program's engine holds project 1 exclusively (the engine's
        // lock on the file itself).
        const int otwarta = open(QFile::encodeName(p1).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(otwarta, 0);
        ASSERT_EQ(flock(otwarta, LOCK_EX | LOCK_NB), 0);
        const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s}), na_wylacznosc);
        EXPECT_EQ(w.kod, 2);
        EXPECT_TRUE(QString::fromUtf8(w.bledy).contains(u"wyklucza wspólny dostęp"_s)) << w.bledy.toStdString();
        close(otwarta);
    }
    // A run closes its connections when it ends; its object stays, as the window's does between runs.
    test::RaportTestowy r;
    r.odpowiedz_tak = true;
    ASSERT_EQ(Uruchom(r), StanKonca::Ukonczony);
    const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s}), na_wylacznosc);
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    EXPECT_EQ(QString::fromUtf8(w.wyjscie).count(u"\r\n"_s), 4);
}

QByteArray Skrot(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

TEST_F(WierszPolecen, WyjscieNigdyNaPlikuProjektuAniBiblioteki) {
    Projekty_z_roznicami(1);
    ASSERT_TRUE(QDir().mkpath(Plik(u"pod"_s)));
    ASSERT_TRUE(QFile::link(p2, Plik(u"pod/link.zelvok"_s)));
    ASSERT_TRUE(QFile::link(p1, Plik(u"link1.zelvok"_s)));
    ASSERT_TRUE(QFile::link(lib, Plik(u"pod/biblioteka"_s)));
    ASSERT_EQ(::link(QFile::encodeName(lib).constData(), QFile::encodeName(Plik(u"twarda.fb"_s)).constData()), 0);
    const QByteArray skroty[] = {Skrot(p1), Skrot(p2), Skrot(lib)};
    const struct {
        QString o, opis;
    } przypadki[] = {
        {p1, u"plikiem projektu 1"_s},
        {p2, u"plikiem projektu 2"_s},
        {lib, u"plikiem biblioteki"_s},
        {u"projekt1.zelvok"_s, u"plikiem projektu 1"_s},        // relative, from the test's folder
        {u"pod/../projekt2.zelvok"_s, u"plikiem projektu 2"_s}, // another spelling
        {u"./link1.zelvok"_s, u"plikiem projektu 1"_s},         // a link to it
        {Plik(u"pod/link.zelvok"_s), u"plikiem projektu 2"_s},
        {u"pod/biblioteka"_s, u"plikiem biblioteki"_s},
        {Plik(u"twarda.fb"_s), u"plikiem biblioteki"_s}, // a hard link
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.o.toStdString());
        const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s, u"-o"_s, p.o}), W_folderze_testu());
        EXPECT_EQ(w.kod, 2);
        EXPECT_TRUE(w.wyjscie.isEmpty());
        EXPECT_TRUE(w.bledy.startsWith((u"Plik wyjściowy "_s + p.o + u" jest "_s + p.opis).toUtf8()))
            << w.bledy.toStdString();
        EXPECT_FALSE(w.bledy.contains("Testowanie")); // refused before any work
        EXPECT_EQ(Skrot(p1), skroty[0]);
        EXPECT_EQ(Skrot(p2), skroty[1]);
        EXPECT_EQ(Skrot(lib), skroty[2]);
    }
    // The library named by the settings counts as well.
    Zapisz_plik_biblioteki(lib);
    const WynikCli w = Uruchom_cli({u"-o"_s, u"SUBST.FB"_s, p1, p2}, W_folderze_testu());
    EXPECT_EQ(w.kod, 2);
    EXPECT_EQ(Skrot(lib), skroty[2]);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).filter(u".SUBST"_s), QStringList());
}

TEST_F(WierszPolecen, BledyZapisuKod2ZKomunikatem) {
    Projekty_z_roznicami(1);
    if (QFileInfo::exists(u"/dev/full"_s)) {
        const WynikCli plik = Uruchom_cli(Argumenty({u"--tak"_s, u"-o"_s, u"/dev/full"_s}));
        EXPECT_EQ(plik.kod, 2);
        EXPECT_TRUE(plik.bledy.contains("Nie mo\xC5\xBCna zapisa\xC4\x87 pliku: /dev/full\nBrak miejsca na dysku."))
            << plik.bledy.toStdString();
        OpcjeCli na_pelny_dysk;
        na_pelny_dysk.plik_wyjscia = u"/dev/full"_s;
        const WynikCli wyjscie = Uruchom_cli(Argumenty({u"--tak"_s}), na_pelny_dysk);
        EXPECT_EQ(wyjscie.kod, 2);
        EXPECT_TRUE(
            wyjscie.bledy.contains("B\xC5\x82\xC4\x85\x64 zapisu na standardowe wyj\xC5\x9B\x63ie: Brak miejsca"))
            << wyjscie.bledy.toStdString();
    }
    // Standard output closed by the caller: reported, and the list lands in no file opened later (the
    // engine itself writes to the databases it opens, so their contents are searched for the row).
    OpcjeCli bez_wyjscia;
    bez_wyjscia.przez = {u"/bin/sh"_s, u"-c"_s, u"exec \"$0\" \"$@\" >&-"_s};
    const WynikCli zamkniete = Uruchom_cli({u"--biblioteka"_s, lib, u"--tak"_s, p1, p2}, bez_wyjscia);
    EXPECT_EQ(zamkniete.kod, 2);
    EXPECT_TRUE(zamkniete.bledy.contains("standardowe wyj\xC5\x9B\x63ie: jest zamkni\xC4\x99te."));
    for (const QString& plik : {p1, p2, lib}) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("w \t2\t1\r\n")) << plik.toStdString();
    }

    // A folder that does not exist is found before the comparison.
    const WynikCli brak = Uruchom_cli(Argumenty({u"-o"_s, Plik(u"brak/wynik.tsv"_s)}));
    EXPECT_EQ(brak.kod, 2);
    EXPECT_TRUE(brak.bledy.contains("Folder nie istnieje.")) << brak.bledy.toStdString();
    EXPECT_FALSE(brak.bledy.contains("Testowanie"));

    // A link planted in a shared folder at the output's name: its target stays as it was.
    const QString wspolny = Plik(u"wspolny"_s);
    const QString ofiara = Podlozone_dowiazanie(wspolny, u"wynik.tsv"_s);
    const WynikCli link = Uruchom_cli(Argumenty({u"-o"_s, wspolny + u"/wynik.tsv"_s}));
    EXPECT_EQ(link.kod, 2);
    EXPECT_TRUE(link.bledy.contains("dowi\xC4\x85zanie symboliczne")) << link.bledy.toStdString();
    QFile f(ofiara);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("tajne\n"));

    // A good output replaces the earlier file only when complete; nothing temporary stays.
    const WynikCli dobry = Uruchom_cli(Argumenty({u"--tak"_s, u"-o"_s, Plik(u"wynik.tsv"_s)}));
    EXPECT_EQ(dobry.kod, 1);
    QFile wynik(Plik(u"wynik.tsv"_s));
    ASSERT_TRUE(wynik.open(QIODevice::ReadOnly));
    EXPECT_EQ(wynik.readAll().count("\r\n"), 4);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).filter(u".wynik"_s), QStringList());
}

// Outputs that cannot be written as asked end with code 2 and a message, and nothing lands elsewhere:
// a relative name in a working folder that has been removed, a pipe nobody reads, a reader that has
// gone away.
TEST_F(WierszPolecen, WyjsciaNieDoZapisaniaKod2BezZawieszenia) {
    Projekty_z_roznicami(1);
    const QString usuniety = Plik(u"usuniety"_s);
    ASSERT_TRUE(QDir().mkpath(usuniety));
    OpcjeCli w_usunietym;
    w_usunietym.przez = {u"/bin/sh"_s, u"-c"_s, u"cd \"$1\" && rmdir \"$1\" && shift && exec \"$@\""_s, u"sh"_s,
                         usuniety};
    const QString nazwa = u"wynik-%1.tsv"_s.arg(getpid());
    const WynikCli cwd = Uruchom_cli(Argumenty({u"-o"_s, nazwa}), w_usunietym);
    EXPECT_EQ(cwd.kod, 2) << cwd.bledy.toStdString();
    EXPECT_TRUE(cwd.bledy.contains("Folder nie istnieje.")) << cwd.bledy.toStdString();
    EXPECT_FALSE(QFileInfo::exists(u"/"_s + nazwa));

    const QString potok = Plik(u"potok"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(potok).constData(), 0600), 0);
    OpcjeCli krotko;
    krotko.czas_ms = 20000;
    const WynikCli fifo = Uruchom_cli(Argumenty({u"-o"_s, potok}), krotko);
    EXPECT_EQ(fifo.kod, 2);
    EXPECT_TRUE(fifo.bledy.contains("z kt\xC3\xB3rego nikt nie czyta")) << fifo.bledy.toStdString();

    OpcjeCli czytelnik_odszedl; // the reader ends before the list is written
    czytelnik_odszedl.przez = {u"/bin/bash"_s, u"-c"_s, u"\"$@\" | true; exit ${PIPESTATUS[0]}"_s, u"sh"_s};
    const WynikCli pipe = Uruchom_cli(Argumenty({u"--tak"_s}), czytelnik_odszedl);
    EXPECT_EQ(pipe.kod, 2) << pipe.bledy.toStdString();
    EXPECT_TRUE(pipe.bledy.contains("standardowe wyj\xC5\x9B\x63ie")) << pipe.bledy.toStdString();
}

// Under the C locale (cron, env -i) a project path with Polish letters opens as under UTF-8.
TEST_F(WierszPolecen, PolskieLiteryWSciezceBezLocaleUtf8) {
    Projekty_z_roznicami(1);
    const QString polski = Plik(u"zażółć projekt.zelvok"_s);
    ASSERT_TRUE(QFile::copy(p1, polski));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, u"C"_s);
    OpcjeCli c;
    c.srodowisko = env;
    const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s}).replaceInStrings(p1, polski), c);
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    EXPECT_TRUE(w.wyjscie.startsWith("Liczba emitor\xC3\xB3w \t2\t1\r\n"));
}

// A separator that would read as another number or break the columns is refused.
TEST_F(WierszPolecen, SeparatorMylacyLiczbyOdrzucony) {
    Projekty_z_roznicami(1);
    for (const QString& z : {u"5"_s, u"-"_s, u"+"_s, u"e"_s, u"\t"_s, u" "_s, u"\""_s, u",,"_s}) {
        const WynikCli w = Uruchom_cli({u"--separator"_s, z, u"--biblioteka"_s, lib, p1, p2});
        EXPECT_EQ(w.kod, 2) << z.toStdString();
        EXPECT_TRUE(w.bledy.contains("--separator")) << z.toStdString();
        EXPECT_TRUE(w.wyjscie.isEmpty()) << z.toStdString();
    }
    const WynikCli apostrof = Uruchom_cli({u"--tak"_s, u"--separator"_s, u"'"_s, u"--biblioteka"_s, lib, p1, p2});
    EXPECT_EQ(apostrof.kod, 1);
    EXPECT_TRUE(apostrof.wyjscie.contains("\t12'5\r\n"));
}

TEST_F(WierszPolecen, PodwojnyMyslnikKonczyOpcje) {
    if (!qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER"))
        GTEST_SKIP() << "serwer otrzymuje ścieżkę względną bez zmian";
    Projekty_z_roznicami(1);
    ASSERT_TRUE(QFile::copy(p1, Plik(u"-p.zelvok"_s)));
    const WynikCli w = Uruchom_cli({u"--biblioteka"_s, lib, u"--separator"_s, u","_s, u"--"_s, u"-p.zelvok"_s, p2},
                                   W_folderze_testu());
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    EXPECT_EQ(w.wyjscie, QByteArray("Liczba emitor\xC3\xB3w \t2\t1\r\n"));
    const WynikCli bez = Uruchom_cli({u"--biblioteka"_s, lib, u"-p.zelvok"_s, p2}, W_folderze_testu());
    EXPECT_EQ(bez.kod, 2);
    EXPECT_TRUE(bez.bledy.contains("Nieznana opcja: -p.zelvok"));
    // After "--" even "--tak" is a file name.
    const WynikCli plik = Uruchom_cli({u"--biblioteka"_s, lib, u"--"_s, u"--tak"_s, p2}, W_folderze_testu());
    EXPECT_EQ(plik.kod, 2);
    EXPECT_TRUE(plik.bledy.contains("Nie znaleziono pliku: --tak"));
}

TEST_F(WierszPolecen, SciezkaZDwukropkiemToPlikLokalny) {
    if (!qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER"))
        GTEST_SKIP() << "ścieżka z dwukropkiem dotyczy silnika wbudowanego";
    WynikCli wzor;
    ASSERT_NO_FATAL_FAILURE(Projekt1_w_folderze_z_dwukropkiem(wzor));
    ASSERT_TRUE(QFile::copy(p2, Plik(u"localhost:p.zelvok"_s)));
    QStringList pary[] = {{Plik(u"a:b/p.zelvok"_s), u"localhost:p.zelvok"_s},
                          {u"a:b/p.zelvok"_s, Plik(u"localhost:p.zelvok"_s)}};
    // Another file system than the temporary folder's, where no hard link can be made.
    const QString shm = QStringLiteral("/dev/shm/porownaj-test-%1:x").arg(getpid());
    if (QDir().mkpath(shm) && QFile::copy(p2, shm + u"/q.zelvok"_s)) pary[1][1] = shm + u"/q.zelvok"_s;
    for (const QStringList& para : pary) {
        SCOPED_TRACE(para.join(u" "_s).toStdString());
        const WynikCli w = Uruchom_cli({u"--biblioteka"_s, lib, u"--separator"_s, u","_s, u"--tak"_s, para[0], para[1]},
                                       W_folderze_testu());
        EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie, wzor.wyjscie);
    }
    QDir(shm).removeRecursively();
    // The names made for the engine are gone when the program has ended.
    const QString prywatny =
        QDir::tempPath() + QStringLiteral("/porownaj_projekty-pliki-") + QString::number(geteuid());
    EXPECT_EQ(QDir(prywatny).entryList(QDir::Files), QStringList());
}

// The command line with its standard output on a pseudo-terminal (raw: the bytes as written, no
// CR added before LF) and standard error in a pipe; what the terminal got.
WynikCli Na_terminalu(const QStringList& argumenty) {
    WynikCli w;
    int glowny = -1, podrzedny = -1;
    if (openpty(&glowny, &podrzedny, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return w;
    }
    ::fcntl(glowny, F_SETFD, FD_CLOEXEC);
    ::fcntl(podrzedny, F_SETFD, FD_CLOEXEC);
    termios t{};
    ::tcgetattr(podrzedny, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(podrzedny, TCSANOW, &t);
    QProcess p;
    p.setProgram(test::Sciezka_cli());
    p.setArguments(argumenty);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setChildProcessModifier([podrzedny] { ::dup2(podrzedny, STDOUT_FILENO); });
    p.start();
    ::close(podrzedny);
    // Read until the program's end closes the terminal (EIO), so that a long list never blocks it.
    for (;;) {
        pollfd pf{glowny, POLLIN, 0};
        if (::poll(&pf, 1, 60000) <= 0) {
            ADD_FAILURE() << "the terminal got nothing for a minute";
            break;
        }
        char bufor[4096];
        const ssize_t n = ::read(glowny, bufor, sizeof bufor);
        if (n <= 0) break;
        w.wyjscie.append(bufor, n);
    }
    ::close(glowny);
    EXPECT_TRUE(p.waitForFinished(60000));
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.bledy = p.readAllStandardError();
    return w;
}

// A person at a terminal reads the rows as aligned text (a CR inside a tsv description would move
// the cursor back over the row); a file, a pipe, -o and --format get exactly what they got before.
TEST_F(WierszPolecen, NaTerminaluTekstWPotokuTsv) {
    Projekty_z_roznicami(1);
    const WynikCli tekst = Uruchom_cli(Argumenty({u"--tak"_s, u"--format"_s, u"tekst"_s}));
    const WynikCli tsv = Uruchom_cli(Argumenty({u"--tak"_s}));
    ASSERT_EQ(tekst.kod, 1) << tekst.bledy.toStdString();
    ASSERT_EQ(tsv.kod, 1) << tsv.bledy.toStdString();
    ASSERT_TRUE(tsv.wyjscie.contains("\r\t")); // the description with a CR of its own
    ASSERT_FALSE(tekst.wyjscie.contains('\r'));

    const QString plik = Plik(u"lista.tsv"_s);
    const struct {
        QStringList opcje;
        const QByteArray* na_terminalu; // nullptr: nothing on the terminal
    } przypadki[] = {
        {{}, &tekst.wyjscie},
        {{u"--format"_s, u"tsv"_s}, &tsv.wyjscie},
        {{u"--format=tekst"_s}, &tekst.wyjscie},
        {{u"-o"_s, plik}, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opcje.join(u' ').toStdString());
        const WynikCli w = Na_terminalu(Argumenty(QStringList{u"--tak"_s} + p.opcje));
        EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie, p.na_terminalu ? *p.na_terminalu : QByteArray()) << w.wyjscie.toStdString();
    }
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), tsv.wyjscie); // -o on a terminal: the file as before
    // Into a pipe and into a file the default stays the clipboard's bytes.
    EXPECT_EQ(tsv.wyjscie, QByteArray("Liczba emitor\xC3\xB3w \t2\t1\r\nE1 Wysoko\xC5\x9b\x63i \t10\t12,5\r\n"
                                      "   Wsp\xC3\xB3\xC5\x82rz\xC4\x99\x64na X\r\t2\t3\r\n"
                                      "Brak w projekcie nr 2 emitora o symbolu: \"E2\"\t\t\r\n"));
    OpcjeCli do_pliku;
    do_pliku.plik_wyjscia = Plik(u"przekierowane.tsv"_s);
    EXPECT_EQ(Uruchom_cli(Argumenty({u"--tak"_s}), do_pliku).kod, 1);
    QFile przekierowane(do_pliku.plik_wyjscia);
    ASSERT_TRUE(przekierowane.open(QIODevice::ReadOnly));
    EXPECT_EQ(przekierowane.readAll(), tsv.wyjscie);
}

// Every message once: a run that could not be done shows its reason whole and then ends with the
// bare "Porównania nie wykonano."; a question left without --tak says how it was answered.
TEST_F(WierszPolecen, KazdyKomunikatRaz) {
    Projekty_z_roznicami(1);
    const struct {
        QStringList argumenty;
        const char* komunikat;
    } przypadki[] = {
        {{u"--biblioteka"_s, Plik(u"nie_ma.fb"_s), p1, p2},
         "Nie mo\xC5\xBCna si\xC4\x99 po\xC5\x82\xC4\x85\x63zy\xC4\x87 do biblioteki"},
        {{u"--biblioteka"_s, lib, Plik(u"nie_ma.zelvok"_s), p2}, "Nie znaleziono pliku: "},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        const WynikCli w = Uruchom_cli(p.argumenty);
        EXPECT_EQ(w.kod, 2);
        EXPECT_EQ(w.bledy.count(p.komunikat), 1) << w.bledy.toStdString();
        EXPECT_TRUE(w.bledy.endsWith("\nPor\xC3\xB3wnania nie wykonano.\n")) << w.bledy.toStdString();
    }

    const WynikCli bez_tak = Uruchom_cli(Argumenty());
    EXPECT_EQ(bez_tak.kod, 1);
    const QList<QByteArray> linie = bez_tak.bledy.split('\n');
    const auto pytanie =
        std::find_if(linie.begin(), linie.end(), [](const QByteArray& l) { return l.startsWith("Potwierdzenie: "); });
    ASSERT_NE(pytanie, linie.end()) << bez_tak.bledy.toStdString();
    EXPECT_TRUE(pytanie->contains("mimo r\xC3\xB3\xC5\xBCnej ich liczby?")) << pytanie->toStdString();
    EXPECT_TRUE(pytanie->contains("bez opcji --tak wiersz polece\xC5\x84 odpowiada \"Nie\"")) << pytanie->toStdString();
    EXPECT_EQ(bez_tak.bledy.count("Potwierdzenie"), 1) << bez_tak.bledy.toStdString();
    EXPECT_FALSE(Uruchom_cli(Argumenty({u"--tak"_s})).bledy.contains("Potwierdzenie"));
}

// Option errors end with exit code 2, a Polish message and the hint to --help, before any work;
// "--opcja=wartosc" is an option with its value.
TEST_F(WierszPolecen, BledyOpcji) {
    Projekty_z_roznicami(1);
    const struct {
        QStringList argumenty;
        const char* komunikat;
    } przypadki[] = {
        {{u"--foo"_s, p1, p2}, "Nieznana opcja: --foo"},
        {{u"--biblioteka"_s, lib, u"--format"_s}, "Brak wartości po opcji --format"},
        {{u"--tak=1"_s, p1, p2}, "Opcja --tak nie przyjmuje wartości"},
        {{p1, p2, p2}, "Za dużo argumentów: "},
        {{u"--format=xml"_s, p1, p2}, "Opcja --format przyjmuje tsv, csv, html, tekst, json albo xlsx"},
        {{u"--prog"_s, u"-5"_s, p1, p2}, "Opcja --prog przyjmuje liczbę procent nie mniejszą od zera"},
        {{u"--prog=5%"_s, p1, p2}, "Opcja --prog przyjmuje liczbę procent nie mniejszą od zera"},
        {{u"--prog"_s, p1, p2}, "Opcja --prog przyjmuje liczbę procent"}, // the path taken for the value
        {{u"--format=xlsx"_s, p1, p2}, "Format xlsx zapisuje arkusz tylko do pliku podanego po -o"},
        {{u"--format=xlsx"_s, u"-o"_s, u"/dev/null"_s, p1, p2}, "Format xlsx zapisuje arkusz tylko do pliku"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        const WynikCli w = Uruchom_cli(p.argumenty);
        EXPECT_EQ(w.kod, 2);
        EXPECT_TRUE(QString::fromUtf8(w.bledy).startsWith(QString::fromUtf8(p.komunikat))) << w.bledy.toStdString();
        EXPECT_TRUE(w.bledy.contains("Opis opcji: porownaj_projekty_cli --help")) << w.bledy.toStdString();
        EXPECT_FALSE(w.bledy.contains("Testowanie")) << w.bledy.toStdString();
    }
    const WynikCli rowne = Uruchom_cli({u"--biblioteka="_s + lib, u"--format=json"_s, u"--tak"_s, p1, p2});
    EXPECT_EQ(rowne.kod, 1) << rowne.bledy.toStdString();
    EXPECT_TRUE(rowne.wyjscie.startsWith("{")) << rowne.wyjscie.toStdString();
}

// --prog hides the rows whose numeric change is smaller (never a text row), says how many on standard
// error, and leaves the exit code to every difference; --zmiana adds the change to tsv only when asked.
TEST_F(WierszPolecen, ProgIZmiana) {
    Projekty_z_roznicami(1);
    // The rows: emitters 2 -> 1 (50%), E1's height 10 -> 12,5 (20%), its X 2 -> 3 (33,33%), E2 missing.
    const QByteArray liczba = "Liczba emitor\xC3\xB3w \t2\t1\r\n";
    const QByteArray wysokosc = "E1 Wysoko\xC5\x9B\x63i \t10\t12,5\r\n";
    const QByteArray x = "   Wsp\xC3\xB3\xC5\x82rz\xC4\x99\x64na X\r\t2\t3\r\n";
    const QByteArray brak = "Brak w projekcie nr 2 emitora o symbolu: \"E2\"\t\t\r\n";
    const struct {
        QStringList opcje;
        QByteArray wyjscie;
        const char* komunikat; // on standard error; none without --prog
    } przypadki[] = {
        {{}, liczba + wysokosc + x + brak, nullptr},
        {{u"--prog"_s, u"0"_s},
         liczba + wysokosc + x + brak,
         "Ukryto 0 wierszy ze zmian\xC4\x85 mniejsz\xC4\x85 ni\xC5\xBC 0%."},
        {{u"--prog"_s, u"20"_s}, liczba + wysokosc + x + brak, "Ukryto 0 wierszy"},
        {{u"--prog=20,5"_s}, liczba + x + brak, "Ukryto 1 wiersz ze zmian\xC4\x85 mniejsz\xC4\x85 ni\xC5\xBC 20,5%."},
        {{u"--prog"_s, u"40"_s}, liczba + brak, "Ukryto 2 wiersze ze zmian\xC4\x85 mniejsz\xC4\x85 ni\xC5\xBC 40%."},
        {{u"--prog"_s, u"100"_s}, brak, "Ukryto 3 wiersze"},
        {{u"--zmiana"_s},
         "Liczba emitor\xC3\xB3w \t2\t1\t50\r\nE1 Wysoko\xC5\x9B\x63i \t10\t12,5\t20\r\n"
         "   Wsp\xC3\xB3\xC5\x82rz\xC4\x99\x64na X\r\t2\t3\t33,33\r\n"
         "Brak w projekcie nr 2 emitora o symbolu: \"E2\"\t\t\t\r\n",
         nullptr},
        {{u"--zmiana"_s, u"--prog"_s, u"40"_s},
         "Liczba emitor\xC3\xB3w \t2\t1\t50\r\n"
         "Brak w projekcie nr 2 emitora o symbolu: \"E2\"\t\t\t\r\n",
         "Ukryto 2 wiersze"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opcje.join(u' ').toStdString());
        const WynikCli w = Uruchom_cli(Argumenty(QStringList{u"--tak"_s} + p.opcje));
        EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie, p.wyjscie);
        if (p.komunikat) {
            EXPECT_TRUE(w.bledy.contains(p.komunikat)) << w.bledy.toStdString();
        } else {
            EXPECT_FALSE(w.bledy.contains("Ukryto")) << w.bledy.toStdString();
        }
        // The summary's last line says how the run ended, after the count of hidden rows.
        EXPECT_TRUE(w.bledy.endsWith("Por\xC3\xB3wnanie uko\xC5\x84\x63zone.\n")) << w.bledy.toStdString();
    }
    // -q says nothing about the hidden rows.
    const WynikCli cicho = Uruchom_cli(Argumenty({u"--tak"_s, u"-q"_s, u"--prog"_s, u"40"_s}));
    EXPECT_EQ(cicho.wyjscie, liczba + brak);
    EXPECT_FALSE(cicho.bledy.contains("Ukryto")) << cicho.bledy.toStdString();
}

// The spreadsheet goes through the same output file as every format: never onto a project, never
// through a link planted in a shared folder, never into a missing folder; a good one replaces the
// earlier file whole, with nothing temporary left beside it.
TEST_F(WierszPolecen, ArkuszPrzezTenSamBezpiecznyZapis) {
    Projekty_z_roznicami(1);
    const QString wspolny = Plik(u"wspolny"_s);
    const QString ofiara = Podlozone_dowiazanie(wspolny, u"arkusz.xlsx"_s);
    const qint64 rozmiar_projektu = QFileInfo(p1).size();
    const struct {
        QString o;
        int kod;
        const char* komunikat;
    } przypadki[] = {
        {p1, 2, "jest plikiem projektu 1"},
        {wspolny + u"/arkusz.xlsx"_s, 2, "dowi\xC4\x85zanie symboliczne"},
        {Plik(u"brak/arkusz.xlsx"_s), 2, "Folder nie istnieje."},
        {Plik(u"arkusz.xlsx"_s), 1, nullptr},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.o.toStdString());
        const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s, u"--format"_s, u"xlsx"_s, u"-o"_s, p.o}));
        EXPECT_EQ(w.kod, p.kod) << w.bledy.toStdString();
        EXPECT_TRUE(w.wyjscie.isEmpty());
        if (p.komunikat) {
            EXPECT_TRUE(w.bledy.contains(p.komunikat)) << w.bledy.toStdString();
        }
    }
    QFile f(ofiara), projekt(p1), arkusz(Plik(u"arkusz.xlsx"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly) && projekt.open(QIODevice::ReadOnly) && arkusz.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("tajne\n"));
    // Not the spreadsheet (the engine's own bookkeeping in its header may change, through a server).
    const QByteArray w_projekcie = projekt.readAll();
    EXPECT_EQ(w_projekcie.size(), rozmiar_projektu);
    EXPECT_FALSE(w_projekcie.startsWith("PK"));
    EXPECT_TRUE(arkusz.readAll().startsWith("PK\x03\x04"));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden).filter(u".arkusz"_s), QStringList());
}

// What the command line says while it works: on a terminal one line that rewrites itself, in a
// pipe the sections without a line per emitter, every status with --szczegoly, only the end with -q.
TEST_F(WierszPolecen, PostepNaTerminaluIWPotoku) {
    Projekty_z_roznicami(1);
    const QString script = QStandardPaths::findExecutable(u"script"_s);
    // bez_listy: only standard error on the terminal; projekty: another pair.
    const auto na_terminalu = [&](const QStringList& opcje, bool bez_listy = true, const QStringList& projekty = {}) {
        // script(1) gives the program a pseudo-terminal; what the terminal got comes back on stdout.
        QStringList polecenie{test::Sciezka_cli()};
        polecenie << opcje
                  << (projekty.isEmpty() ? Argumenty({u"--tak"_s})
                                         : QStringList{u"--biblioteka"_s, lib, u"--tak"_s} + projekty);
        QStringList cytowane;
        for (const QString& a : polecenie) cytowane << u"'"_s + QString(a).replace(u"'"_s, u"'\\''"_s) + u"'"_s;
        QProcess p;
        p.start(script, {u"-q"_s, u"-e"_s, u"-c"_s,
                         cytowane.join(u' ') + (bez_listy ? u" 2>&1 >/dev/null"_s : QString()), u"/dev/null"_s});
        EXPECT_TRUE(p.waitForFinished(60000));
        return p.readAllStandardOutput();
    };
    if (!script.isEmpty()) {
        const QByteArray terminal = na_terminalu({});
        EXPECT_TRUE(terminal.contains("\r\x1b[K")) << terminal.toStdString();
        EXPECT_TRUE(terminal.contains("Testowanie emitor\xC3\xB3w... emitor 1")) << terminal.toStdString();
        EXPECT_FALSE(terminal.contains("Odczyt emitora")) << terminal.toStdString();
        EXPECT_TRUE(terminal.contains("Por\xC3\xB3wnanie uko\xC5\x84\x63zone")) << terminal.toStdString();
    }
    if (!script.isEmpty()) {
        // The report and the messages on one terminal: the summary and the end once, the last
        // emitter reached; a pair without differences says so.
        const QByteArray razem = na_terminalu({u"--tak"_s}, false);
        EXPECT_EQ(razem.count("Por\xC3\xB3wnanie uko\xC5\x84\x63zone."), 1) << razem.toStdString();
        EXPECT_EQ(razem.count("Znaleziono 0 emitor"), 0) << razem.toStdString();
        EXPECT_TRUE(razem.contains("emitor 2 z 2")) << razem.toStdString();
        EXPECT_FALSE(razem.contains("Brak r\xC3\xB3\xC5\xBCnic.")) << razem.toStdString();
        const QByteArray bez_roznic = na_terminalu({u"--tak"_s}, false, {p1, p1});
        EXPECT_EQ(bez_roznic.count("Brak r\xC3\xB3\xC5\xBCnic."), 1) << bez_roznic.toStdString();
        EXPECT_EQ(bez_roznic.count("Por\xC3\xB3wnanie uko\xC5\x84\x63zone."), 1) << bez_roznic.toStdString();
        EXPECT_EQ(bez_roznic.count("o zgodnych danych."), 1) << bez_roznic.toStdString();
    }
    const WynikCli potok = Uruchom_cli(Argumenty({u"--tak"_s}));
    EXPECT_EQ(potok.kod, 1);
    EXPECT_FALSE(potok.bledy.contains("Odczyt emitora")) << potok.bledy.toStdString();
    EXPECT_FALSE(potok.bledy.contains("Brak r\xC3\xB3\xC5\xBCnic.")) << potok.bledy.toStdString();
    EXPECT_FALSE(potok.bledy.contains("\x1b[K"));
    EXPECT_TRUE(potok.bledy.contains("Testowanie emitor\xC3\xB3w...\n")) << potok.bledy.toStdString();
    const WynikCli szczegoly = Uruchom_cli(Argumenty({u"--tak"_s, u"--szczegoly"_s}));
    EXPECT_EQ(szczegoly.bledy.count("Odczyt emitora"), 2) << szczegoly.bledy.toStdString();
    const WynikCli cicho = Uruchom_cli(Argumenty({u"--tak"_s, u"-q"_s}));
    EXPECT_EQ(cicho.kod, 1);
    EXPECT_EQ(cicho.wyjscie, potok.wyjscie);
    EXPECT_EQ(cicho.bledy.count('\n'), 1) << cicho.bledy.toStdString();
}

// As git's external diff program for *.zelvok: the report of the two versions with exit 0, an
// added or a deleted project in one line. The library comes from the settings, as always.
TEST_F(WierszPolecen, ProgramRoznicGita) {
    const QString git = QStandardPaths::findExecutable(u"git"_s);
    if (git.isEmpty()) GTEST_SKIP() << "brak programu git";
    Projekty_z_roznicami(1);
    Zapisz_plik_biblioteki(lib);
    const QString repo = Plik(u"repo"_s);
    ASSERT_TRUE(QDir().mkpath(repo));
    const auto wykonaj = [&](const QStringList& argumenty, int* kod = nullptr) {
        QProcess p;
        p.setWorkingDirectory(repo);
        p.start(git, argumenty);
        EXPECT_TRUE(p.waitForFinished(120000)) << argumenty.join(u' ').toStdString();
        if (kod) *kod = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    wykonaj({u"init"_s, u"-q"_s});
    wykonaj({u"config"_s, u"user.email"_s, u"test@example.com"_s});
    wykonaj({u"config"_s, u"user.name"_s, u"test"_s});
    wykonaj({u"config"_s, u"diff.zelvok.command"_s, test::Sciezka_cli()});
    {
        QFile f(repo + u"/.gitattributes"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("*.zelvok diff=zelvok\n");
    }
    ASSERT_TRUE(QFile::copy(p1, repo + u"/proj.zelvok"_s));
    wykonaj({u"add"_s, u"."_s});
    wykonaj({u"commit"_s, u"-q"_s, u"-m"_s, u"1"_s});
    QFile::remove(repo + u"/proj.zelvok"_s);
    ASSERT_TRUE(QFile::copy(p2, repo + u"/proj.zelvok"_s));
    ASSERT_TRUE(QFile::copy(p1, repo + u"/nowy.zelvok"_s));
    wykonaj({u"add"_s, u"."_s});
    wykonaj({u"commit"_s, u"-q"_s, u"-m"_s, u"2"_s});
    int kod = -1;
    const QString roznice = wykonaj({u"diff"_s, u"HEAD~1"_s, u"HEAD"_s}, &kod);
    EXPECT_EQ(kod, 0) << roznice.toStdString();
    EXPECT_TRUE(roznice.contains(u"Nowy plik projektu: nowy.zelvok"_s)) << roznice.toStdString();
    EXPECT_TRUE(roznice.contains(u"Porównanie projektu proj.zelvok: "_s)) << roznice.toStdString();
    EXPECT_TRUE(roznice.contains(u"Liczba emitorów"_s)) << roznice.toStdString();
    EXPECT_TRUE(roznice.contains(u"Wysokości"_s)) << roznice.toStdString();
    EXPECT_FALSE(roznice.contains(u"external diff died"_s)) << roznice.toStdString();
    const QString usuniety = wykonaj({u"diff"_s, u"HEAD"_s, u"HEAD~1"_s, u"--"_s, u"nowy.zelvok"_s}, &kod);
    EXPECT_EQ(kod, 0);
    EXPECT_TRUE(usuniety.contains(u"Usunięty plik projektu: nowy.zelvok"_s)) << usuniety.toStdString();
}

// The private folder for such paths: when its name is taken by something not ours, the run makes
// a folder of its own and still works; what killed runs left in the user's folder is removed.
TEST_F(WierszPolecen, SciezkaZDwukropkiemGdyPrywatnyFolderZajety) {
    if (!qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER"))
        GTEST_SKIP() << "ścieżka z dwukropkiem dotyczy silnika wbudowanego";
    WynikCli wzor;
    ASSERT_NO_FATAL_FAILURE(Projekt1_w_folderze_z_dwukropkiem(wzor));
    const QString tmp = Plik(u"tmp"_s);
    const QString nazwa = tmp + u"/porownaj_projekty-pliki-"_s + QString::number(geteuid());
    const QByteArray n = QFile::encodeName(nazwa);
    const QStringList przypadki = {u"plik"_s, u"link"_s, u"folder innego"_s, u"pozostałości"_s};
    for (const QString& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.toStdString());
        QDir(tmp).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tmp));
        if (przypadek == u"plik"_s) {
            QFile f(nazwa);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else if (przypadek == u"link"_s) {
            ASSERT_EQ(symlink("/", n.constData()), 0);
        } else if (przypadek == u"folder innego"_s) {
            if (geteuid() != 0) continue; // only root can give a folder to another user
            ASSERT_EQ(mkdir(n.constData(), 0777), 0);
            ASSERT_EQ(chown(n.constData(), 65534, 65534), 0);
        } else {
            // A killed run's process folder with its link, and another from a unique folder.
            ASSERT_EQ(mkdir(n.constData(), 0700), 0);
            ASSERT_TRUE(QDir().mkpath(nazwa + u"/p2147483646"_s));
            ASSERT_TRUE(QFile::copy(p1, nazwa + u"/p2147483646/1-2.fdb"_s));
            const QByteArray unikalny = n + "-Abc123";
            ASSERT_EQ(mkdir(unikalny.constData(), 0700), 0);
            ASSERT_EQ(mkdir((unikalny + "/p2147483645").constData(), 0700), 0);
            const timespec dawno[2] = {{1, 0}, {1, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, unikalny.constData(), dawno, 0), 0);
        }
        OpcjeCli opcje = W_folderze_testu();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TMPDIR"_s, tmp);
        opcje.srodowisko = env;
        const WynikCli w =
            Uruchom_cli({u"--biblioteka"_s, lib, u"--separator"_s, u","_s, u"--tak"_s, u"a:b/p.zelvok"_s, p2}, opcje);
        EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie, wzor.wyjscie);
        // What was planted stays as it was; nothing of ours is left.
        const QStringList zostalo =
            QDir(tmp).entryList({u"porownaj_projekty-pliki-*"_s}, QDir::AllEntries | QDir::System | QDir::Hidden);
        EXPECT_EQ(zostalo, QStringList{QFileInfo(nazwa).fileName()});
        const QFileInfo info(nazwa);
        if (przypadek == u"plik"_s) {
            EXPECT_TRUE(info.isFile() && !info.isSymLink());
        }
        if (przypadek == u"link"_s) {
            EXPECT_TRUE(info.isSymLink());
        }
        if (przypadek == u"pozostałości"_s) {
            EXPECT_EQ(QDir(nazwa).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        }
    }
}

// A killed run's copies are found in every base an earlier process may have used (the cache
// folder that takes large files, the runtime folder), not only in the one this run uses.
TEST_F(WierszPolecen, PozostalosciUsuwaneWeWszystkichBazach) {
    if (!qEnvironmentVariableIsEmpty("ZELVOK_TEST_SERWER")) GTEST_SKIP() << "migawki dotyczą silnika wbudowanego";
    Projekty_z_roznicami(1);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    const QString wspolna = u"porownaj_projekty-pliki-"_s + QString::number(geteuid());
    const QString tmp = Plik(u"tmp"_s), podreczny = Plik(u"cache"_s), wykonawczy = Plik(u"run"_s);
    const QStringList pozostale = {podreczny + u"/"_s + wspolna + u"@"_s + QString::fromLocal8Bit(host),
                                   wykonawczy + u"/"_s + wspolna, podreczny + u"/"_s + wspolna};
    for (const QString& folder : pozostale) {
        ASSERT_TRUE(QDir().mkpath(folder + u"/p2147483646"_s));
        for (const QString& f : {folder, folder + u"/p2147483646"_s})
            ASSERT_EQ(chmod(QFile::encodeName(f).constData(), 0700), 0);
        ASSERT_TRUE(QFile::copy(p1, folder + u"/p2147483646/1-2.fdb"_s));
        // A living process's folder (this test's) stays.
        ASSERT_TRUE(QDir().mkpath(folder + u"/p"_s + QString::number(getpid())));
    }
    ASSERT_TRUE(QDir().mkpath(tmp));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TMPDIR"_s, tmp);
    env.insert(u"XDG_CACHE_HOME"_s, podreczny);
    env.insert(u"XDG_RUNTIME_DIR"_s, wykonawczy);
    ASSERT_EQ(chmod(QFile::encodeName(wykonawczy).constData(), 0700), 0);
    OpcjeCli opcje;
    opcje.srodowisko = env;
    const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s}), opcje);
    EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
    for (const QString& folder : pozostale) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{u"p"_s + QString::number(getpid())});
    }
}

// A name with a terminal's escape sequence shows it written out in every error line: the
// comparison, the dump and git's driver, for a file that is missing and one that is damaged.
TEST_F(WierszPolecen, NazwaZSekwencjaSterujacaWypisanaJawnie) {
    Projekty_z_roznicami(1);
    const QString wrogi = Plik(u"p\x1b[31m.zelvok"_s);
    const QString uszkodzony = Plik(u"u\x1b[31m.zelvok"_s);
    {
        QFile f(uszkodzony);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(65536, 'x'));
    }
    const struct {
        const char* nazwa;
        QStringList argumenty;
        int kod;
    } przypadki[] = {
        {"porownanie, brak pliku", {u"--biblioteka"_s, lib, wrogi, p2}, 2},
        {"porownanie, plik uszkodzony", {u"--biblioteka"_s, lib, uszkodzony, p2}, 2},
        {"zrzut, brak pliku", {u"--zrzut"_s, wrogi}, 2},
        {"zrzut, plik uszkodzony", {u"--zrzut"_s, uszkodzony}, 2},
        {"zrzut dla gita, plik uszkodzony", {u"--zrzut"_s, u"--dla-gita"_s, uszkodzony}, 0},
        {"program roznic gita, plik uszkodzony",
         {u"--biblioteka"_s, lib, u"u\x1b[31m.zelvok"_s, uszkodzony, u"1111111111111111111111111111111111111111"_s,
          u"100644"_s, p2, u"2222222222222222222222222222222222222222"_s, u"100644"_s},
         0},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        const WynikCli w = Uruchom_cli(c.argumenty);
        EXPECT_EQ(w.kod, c.kod); // git's driver and textconv never stop git
        EXPECT_FALSE(w.bledy.contains('\x1b')) << w.bledy.toStdString();
        EXPECT_FALSE(w.wyjscie.contains('\x1b')) << w.wyjscie.toStdString();
        EXPECT_TRUE((w.bledy + w.wyjscie).contains("\\033[31m")) << w.bledy.toStdString();
    }
}

// Something that is there but is no regular file is called what it is, with the exit code of a
// missing file.
TEST_F(WierszPolecen, NieZwyklyPlikNazwanyTymCzymJest) {
    Projekty_z_roznicami(1);
    const QString folder = Plik(u"folder.zelvok"_s), potok = Plik(u"potok.zelvok"_s), petla = Plik(u"petla.zelvok"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(mkfifo(QFile::encodeName(potok).constData(), 0600), 0);
    ASSERT_EQ(symlink(QFile::encodeName(petla + u"2"_s).constData(), QFile::encodeName(petla).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(petla).constData(), QFile::encodeName(petla + u"2"_s).constData()), 0);
    const struct {
        QString plik;
        const char* tekst;
    } przypadki[] = {
        {folder, "nie jest zwyk\xC5\x82ym plikiem, tylko folderem."},
        {potok, "nie jest zwyk\xC5\x82ym plikiem, tylko potokiem (FIFO)."},
        {u"/dev/null"_s, "nie jest zwyk\xC5\x82ym plikiem, tylko urz\xC4\x85"
                         "dzeniem."},
        {petla, "zawiera p\xC4\x99tl\xC4\x99 dowi\xC4\x85za\xC5\x84 symbolicznych."},
        {u"/proc/self/status"_s, "nie jest zwyk\xC5\x82ym plikiem, tylko plikiem systemowym"},
    };
    for (const auto& c : przypadki) {
        for (const QStringList& argumenty :
             {QStringList{u"--biblioteka"_s, lib, c.plik, p2}, QStringList{u"--biblioteka"_s, lib, p1, c.plik},
              QStringList{u"--zrzut"_s, c.plik}}) {
            SCOPED_TRACE(argumenty.join(u' ').toStdString());
            const WynikCli w = Uruchom_cli(argumenty);
            EXPECT_EQ(w.kod, 2);
            EXPECT_TRUE(w.bledy.contains(c.tekst)) << w.bledy.toStdString();
            EXPECT_FALSE(w.bledy.contains("Nie znaleziono pliku")) << w.bledy.toStdString();
            EXPECT_FALSE(w.bledy.contains("zmienia\xC5\x82")) << w.bledy.toStdString();
        }
    }
}

// Substance numbers beyond the library: the command line says so as the window does, on standard
// error and in every report that has room for it; git's driver in its report.
TEST_F(WierszPolecen, OstrzezenieOKrotkiejBibliotece) {
    for (const bool drugi : {false, true}) {
        Projekt p(drugi ? p2 : p1);
        const int id = p.Emitor(u"E1"_s, {{u"ILE_ZAN"_s, qint64(1)}});
        p.Emisja(id, 1, drugi ? 2 : 250, 1.0);
    }
    const QByteArray uwaga = "Uwaga: projekt nr 1 u\xC5\xBCywa substancji nr do 250, biblioteka ma ich 3.";
    const struct {
        QStringList opcje;
        bool na_wyjsciu;
    } przypadki[] = {
        {{}, false},
        {{u"--format"_s, u"csv"_s}, true},
        {{u"--format"_s, u"json"_s}, true},
        {{u"--format"_s, u"html"_s}, true},
        {{u"--format"_s, u"tekst"_s}, true},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opcje.join(u' ').toStdString());
        const WynikCli w = Uruchom_cli(Argumenty(QStringList{u"--tak"_s} + c.opcje));
        EXPECT_EQ(w.kod, 1) << w.bledy.toStdString();
        EXPECT_EQ(w.bledy.count(uwaga), 1) << w.bledy.toStdString();
        EXPECT_EQ(w.wyjscie.count(uwaga), c.na_wyjsciu ? 1 : 0) << w.wyjscie.toStdString();
    }
    const WynikCli cicho = Uruchom_cli(Argumenty({u"--tak"_s, u"-q"_s, u"--format"_s, u"json"_s}));
    EXPECT_FALSE(cicho.bledy.contains(uwaga)) << cicho.bledy.toStdString();
    EXPECT_TRUE(cicho.wyjscie.contains("\"ostrzezenie\": \"" + uwaga + "\"")) << cicho.wyjscie.toStdString();
    const WynikCli git =
        Uruchom_cli({u"--biblioteka"_s, lib, u"p.zelvok"_s, p1, u"1111111111111111111111111111111111111111"_s,
                     u"100644"_s, p2, u"2222222222222222222222222222222222222222"_s, u"100644"_s});
    EXPECT_EQ(git.kod, 0) << git.bledy.toStdString();
    EXPECT_EQ(git.wyjscie.count(uwaga), 1) << git.wyjscie.toStdString();
    EXPECT_TRUE(git.bledy.isEmpty()) << git.bledy.toStdString();
}

// Without --format the file named by -o says the form by its extension; a PDF is refused with a
// message (the window writes it), another extension keeps the tsv of before, with a notice.
TEST_F(WierszPolecen, PostacZRozszerzeniaPliku) {
    Projekty_z_roznicami(1);
    const struct {
        const char* plik;
        QByteArray poczatek; // of the file written; empty: nothing written
        int kod;
        const char* komunikat;
    } przypadki[] = {
        {"lista.csv", "\xEF\xBB\xBFsekcja;", 1, nullptr},
        {"lista.CSV", "\xEF\xBB\xBFsekcja;", 1, nullptr},
        {"lista.json", "{", 1, nullptr},
        {"lista.html", "<", 1, nullptr},
        {"lista.htm", "<", 1, nullptr},
        {"lista.txt", "== Emitory ==", 1, nullptr},
        {"lista.tsv", "Liczba emitor\xC3\xB3w \t2\t1\r\n", 1, nullptr},
        {"lista.xlsx", "PK", 1, nullptr},
        {"lista", "Liczba emitor\xC3\xB3w \t2\t1\r\n", 1, nullptr},
        {"lista.lst", "Liczba emitor\xC3\xB3w \t2\t1\r\n", 1, "nie wskazuje postaci listy"},
        {"raport.pdf", QByteArray(), 2, "nie zapisuje raportu PDF"},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.plik);
        const QString plik = Plik(QString::fromLatin1(c.plik));
        const WynikCli w = Uruchom_cli(Argumenty({u"--tak"_s, u"-o"_s, plik}));
        EXPECT_EQ(w.kod, c.kod) << w.bledy.toStdString();
        if (c.komunikat) {
            EXPECT_TRUE(w.bledy.contains(c.komunikat)) << w.bledy.toStdString();
        }
        QFile f(plik);
        if (c.poczatek.isEmpty()) {
            EXPECT_FALSE(f.exists());
            continue;
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.poczatek));
    }
    // --format decides where it is given.
    const QString csv = Plik(u"wymuszony.csv"_s);
    EXPECT_EQ(Uruchom_cli(Argumenty({u"--tak"_s, u"--format"_s, u"tsv"_s, u"-o"_s, csv})).kod, 1);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("Liczba emitor\xC3\xB3w \t2\t1\r\n"));
}

} // namespace
