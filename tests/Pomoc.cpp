#include "Pomoc.h"

#include "baza/Silnik.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include "Schemat.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace zelvok::test {

void Srodowisko::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    qputenv("ZELVOK_FOLDER_UZYTKOWNIKA", QFile::encodeName(dir_.path() + QStringLiteral("/uzytkownik")));
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(dir_.path() + QStringLiteral("/wspolny")));
    Ustaw_separator_dziesietny(QLatin1Char(','));
    Start_programu(QStringLiteral("porownaj_projekty"));
    // The suite runs a second time with the projects opened through a Firebird server.
    const QString serwer = qEnvironmentVariable("ZELVOK_TEST_SERWER");
    if (!serwer.isEmpty())
        PlikIni(Plik_ini_programu()).Zapisz(QStringLiteral("FIREBIRD"), QStringLiteral("SERWER"), serwer);
}

int RaportTestowy::Komunikat(const QString& t, const QString& s, int flagi) {
    komunikaty.push_back({t, s});
    if (flagi == MB_YESNO_PYTANIE) return odpowiedz_tak ? ID_TAK : ID_NIE;
    return ID_OK;
}

QString Opisy(const TListaRoznic& w) {
    QString t;
    for (const auto& r : w)
        t += r.opis + QStringLiteral(" | ") + r.projekt1 + QStringLiteral(" | ") + r.projekt2 + u'\n';
    return t;
}

} // namespace zelvok::test

namespace zelvok::test {

void Przebieg::SetUp() {
    Srodowisko::SetUp();
    lib = Plik(u"SUBST.FB"_s);
    p1 = Plik(u"projekt1.zelvok"_s);
    p2 = Plik(u"projekt2.zelvok"_s);
    budowa::Biblioteka b(lib);
    b.Substancja(QStringLiteral("dwutlenek siarki"), 10);
    b.Substancja(QStringLiteral("pył ogółem"), 801);
    b.Substancja(QStringLiteral("benzen"), 30);
    b.Zatwierdz();
    ustawienia.plik_biblioteki = lib;
    ustawienia.parametry = Parametry_polaczenia();
}

Porownanie& Przebieg::Porownanie_testu() {
    if (!porownanie_) porownanie_ = std::make_unique<Porownanie>(ustawienia);
    return *porownanie_;
}

WynikTestu Przebieg::Uruchom(RaportTestowy& r, const QString& a, const QString& b) {
    return Porownanie_testu().Testuj(a.isEmpty() ? p1 : a, b.isEmpty() ? p2 : b, r);
}

} // namespace zelvok::test
