#include "Pomoc.h"

#include "Bibl.h"
#include "Komunikat.h"
#include "baza/Silnik.h"

#include <QDir>

namespace zelvok::test {

void Srodowisko::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    qputenv("ZELVOK_FOLDER_UZYTKOWNIKA", QFile::encodeName(dir_.path() + QStringLiteral("/uzytkownik")));
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(dir_.path() + QStringLiteral("/wspolny")));
    Ustaw_separator_dziesietny(QLatin1Char(','));
}

void Srodowisko::TearDown() {}

int RaportTestowy::Komunikat(const QString& t, const QString& s, int flagi) {
    komunikaty.push_back({t, s});
    if (flagi == MB_YESNO_PYTANIE) return odpowiedz_tak ? ID_TAK : ID_NIE;
    return ID_OK;
}

QString Opisy(const TListaRoznic& w) {
    QString t;
    for (const auto& r : w) t += r.opis + QStringLiteral(" | ") + r.projekt1 + QStringLiteral(" | ") + r.projekt2 + '\n';
    return t;
}

} // namespace zelvok::test
