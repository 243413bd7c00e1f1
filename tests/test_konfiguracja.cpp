/*
 * Tests the settings layer: reading and rewriting INI files in place, the folders built from
 * environment variables and the program's name, recognising the package's programs by name,
 * copying settings files on first use, and the database connection parameters. Each test runs in
 * the Srodowisko fixture, whose Plik and Folder give paths inside its own folder. Tests that ask
 * for folders first call Start_programu with a program name, which Plik_ini_programu then uses.
 * The INI tests compare the whole file byte for byte after writing, so any change to untouched
 * lines, line endings or encoding fails them.
 */
#include "Pomoc.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

using namespace zelvok;
using zelvok::test::Srodowisko;

namespace {

// An unreadable or missing file gives an empty array, so the comparison that follows fails rather
// than this helper.
QByteArray Czytaj(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void Zapisz(const QString& p, const QByteArray& d) {
    QFile f(p);
    // In a void helper ASSERT_TRUE only returns from the helper; the failure is still recorded
    // against the test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(d);
}

class Konfiguracja : public Srodowisko {};

TEST_F(Konfiguracja, PlikIniPakietuZmienionyKluczReszteZachowuje) {
    const QString p = Plik(u"zelvok.ini"_s);
    // As the package's programs write it: CR LF, comments, other sections, a Polish key.
    Zapisz(p,
           "; ustawienia pakietu\r\n[Czcionki]\r\nArial=Arial CE\r\n\r\n[BIBLIOTEKA]\r\nPLIK=C:\\Zelvok\\SUBST.FB\r\n"
           "INNY=1\r\n[ARCHIWIZACJA]\r\nPRZYPOMINAĆ=0\r\n");
    PlikIni ini(p);
    // Section and key are looked up regardless of case: lowercase names find [BIBLIOTEKA] and
    // PLIK.
    EXPECT_EQ(ini.Czytaj(u"biblioteka"_s, u"plik"_s), QStringLiteral("C:\\Zelvok\\SUBST.FB"));
    EXPECT_FALSE(ini.Czytaj_bool(u"ARCHIWIZACJA"_s, u"PRZYPOMINAĆ"_s, true));
    EXPECT_EQ(ini.Czytaj_int(u"ARCHIWIZACJA"_s, u"DNI"_s, 7), 7);
    EXPECT_EQ(ini.Czytaj(u"BRAK"_s, u"X"_s, u"dom"_s), QStringLiteral("dom"));
    // The expected text keeps the stored spellings [BIBLIOTEKA] and PLIK, replaced on their own
    // line, not the case passed here.
    ASSERT_TRUE(ini.Zapisz(u"Biblioteka"_s, u"Plik"_s, u"/dane/biblioteka.fb"_s));
    ASSERT_TRUE(ini.Zapisz_int(u"ARCHIWIZACJA"_s, u"DNI"_s, 14));
    ASSERT_TRUE(ini.Zapisz(u"NOWA"_s, u"KLUCZ"_s, u"wartość"_s));
    // A new key goes at the end of its section (DNI after PRZYPOMINAĆ) and a new section at the
    // end of the file, both with CR LF.
    EXPECT_EQ(QString::fromUtf8(Czytaj(p)),
              QStringLiteral("; ustawienia pakietu\r\n[Czcionki]\r\nArial=Arial CE\r\n\r\n[BIBLIOTEKA]\r\n"
                             "PLIK=/dane/biblioteka.fb\r\nINNY=1\r\n[ARCHIWIZACJA]\r\nPRZYPOMINAĆ=0\r\nDNI=14\r\n"
                             "[NOWA]\r\nKLUCZ=wartość\r\n"));
}

TEST_F(Konfiguracja, PlikIniWWin1250CzytanyIZapisywanyWTymKodowaniu) {
    const QString p = Plik(u"stary.ini"_s);
    Zapisz(p, "[ARCHIWIZACJA]\r\nPRZYPOMINA\xC6=1\r\nOPIS=\xB3\xF3\x64\x9F\r\n"); // "PRZYPOMINAĆ", "łódź" in WIN1250
    PlikIni ini(p);
    EXPECT_EQ(ini.Czytaj(u"ARCHIWIZACJA"_s, u"OPIS"_s), QStringLiteral("łódź"));
    EXPECT_TRUE(ini.Czytaj_bool(u"ARCHIWIZACJA"_s, u"PRZYPOMINAĆ"_s, false));
    ASSERT_TRUE(ini.Zapisz(u"ARCHIWIZACJA"_s, u"DNI"_s, u"3"_s));
    // The appended line is written in the same single-byte encoding as the file, and the old lines
    // are left as they were.
    EXPECT_EQ(Czytaj(p), QByteArray("[ARCHIWIZACJA]\r\nPRZYPOMINA\xC6=1\r\nOPIS=\xB3\xF3\x64\x9F\r\nDNI=3\r\n"));
}

TEST_F(Konfiguracja, FolderyZeZmiennychSrodowiskaIPodfolderuPakietu) {
    Start_programu(QStringLiteral("porownaj_projekty"));
    EXPECT_EQ(Folder_ustawien(), Folder() + QStringLiteral("/uzytkownik/MIRTAL KV/Zelvok/"));
    EXPECT_TRUE(QDir(Folder_ustawien()).exists());
    EXPECT_EQ(Folder_wspolny(false), Folder() + QStringLiteral("/wspolny/MIRTAL KV/Zelvok/"));
    // With false the path is only computed; with true the folder is created.
    EXPECT_FALSE(QDir(Folder_wspolny(false)).exists());
    EXPECT_TRUE(QDir(Folder_wspolny(true)).exists());
    EXPECT_EQ(Plik_ini_programu(), Folder_ustawien() + QStringLiteral("porownaj_projekty.ini"));
    EXPECT_TRUE(Folder_programu().endsWith(QLatin1Char('/')));
    // No zelvok.ini: the library lies beside the program.
    EXPECT_EQ(Odczytaj_plik_biblioteki(), Folder_programu() + QStringLiteral("SUBST_WSK_ROZE.FB"));
    ASSERT_TRUE(Zapisz_plik_biblioteki(QStringLiteral("/dane/bibl.fb")));
    EXPECT_EQ(Odczytaj_plik_biblioteki(), QStringLiteral("/dane/bibl.fb"));
}

TEST_F(Konfiguracja, ProgramPakietuRozpoznanyPoNazwie) {
    for (const auto& [nazwa, pakietu] : std::vector<std::pair<QString, bool>>{{u"zelvok_test"_s, true},
                                                                              {u"Torvelin"_s, true},
                                                                              {u"xVASKODENx"_s, true},
                                                                              {u"porownaj_projekty"_s, false}}) {
        Ustaw_nazwe_programu(nazwa);
        EXPECT_EQ(Program_pakietu(), pakietu) << nazwa.toStdString();
    }
    // Restores the name the other tests use, since the name outlives this test.
    Ustaw_nazwe_programu(QStringLiteral("porownaj_projekty"));
}

TEST_F(Konfiguracja, KopiaPrzyPierwszymUzyciuNieNadpisujeKopiiUzytkownika) {
    Start_programu(QStringLiteral("porownaj_projekty"));
    // The process id in the name keeps parallel runs from sharing a file in the program folder.
    const QString nazwa = QStringLiteral("test_kopii_%1.sts").arg(QCoreApplication::applicationPid());
    const QString zrodlo = Folder_programu() + nazwa;
    Zapisz(zrodlo, "pierwsza");
    Kopiuj_plik_ustawien(nazwa);
    Zapisz(zrodlo, "druga");
    // The second copy must leave the user's first copy alone, so "pierwsza" is still expected.
    Kopiuj_plik_ustawien(nazwa);
    // The source lies in the program folder, outside the fixture's folder, so it is removed here.
    QFile::remove(zrodlo);
    EXPECT_EQ(Czytaj(Folder_ustawien() + nazwa), QByteArray("pierwsza"));
}

TEST_F(Konfiguracja, ParametryPolaczeniaDomyslneIZUstawien) {
    Start_programu(QStringLiteral("porownaj_projekty"));
    ParametryPolaczenia p = Parametry_polaczenia();
    EXPECT_EQ(p.uzytkownik, QStringLiteral("SYSDBA"));
    EXPECT_EQ(p.haslo, QStringLiteral("qupfdlonx"));
    EXPECT_TRUE(p.serwer.isEmpty());
    // Each temporary PlikIni writes and is discarded; the next Parametry_polaczenia call reads the
    // stored values, while the user keeps its default.
    PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"SERWER"_s, u"localhost"_s);
    PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"HASLO"_s, u"inne"_s);
    p = Parametry_polaczenia();
    EXPECT_EQ(p.serwer, QStringLiteral("localhost"));
    EXPECT_EQ(p.haslo, QStringLiteral("inne"));
}

} // namespace
