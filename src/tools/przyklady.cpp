// Writes a sample pair of projects and a substance library with our schema, for trying the program.
#include "Roza.h"
#include "Schemat.h"
#include "baza/Silnik.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;

namespace {

// Help text printed for --help; a parse error prints only its usage line.
const char* const kPomoc =
    "Użycie: porownaj_projekty_przyklady FOLDER_PROJEKTOW PLIK_BIBLIOTEKI\n"
    "Zapisuje przykładową parę projektów, FOLDER_PROJEKTOW/projekt1.zelvok i projekt2.zelvok, oraz\n"
    "przykładową bibliotekę substancji PLIK_BIBLIOTEKI, do wypróbowania porownaj_projekty.\n"
    "Pliki o tych nazwach są zastępowane; brakujący folder projektów jest tworzony.\n"
    "\n"
    "Opcje:\n"
    "  --help      wyświetla ten opis\n"
    "  --version   wyświetla wersję programu\n"
    "\n"
    "Przykład:\n"
    "  porownaj_projekty_przyklady ~/przyklady ~/przyklady/SUBST_WSK_ROZE.FB\n"
    "  porownaj_projekty_cli --biblioteka ~/przyklady/SUBST_WSK_ROZE.FB --tak \\\n"
    "      ~/przyklady/projekt1.zelvok ~/przyklady/projekt2.zelvok\n";

// Each call adds one substance with a name, a number and a set of keyed values. Not every
// substance has every key: PM 2,5 has only DA.
void Biblioteka_przykladowa(const QString& plik) {
    Biblioteka b(plik);
    b.Substancja(QStringLiteral("dwutlenek siarki"), 10, {{u"D30"_s, 350.0}, {u"DA"_s, 20.0}, {u"D24"_s, 125.0}});
    b.Substancja(QStringLiteral("dwutlenek azotu"), 20, {{u"D30"_s, 200.0}, {u"DA"_s, 40.0}});
    b.Substancja(QStringLiteral("pył ogółem"), 801, {{u"D30"_s, 280.0}, {u"DA"_s, 50.0}});
    b.Substancja(QStringLiteral("pył zawieszony PM 2,5"), 802, {{u"DA"_s, 25.0}});
    b.Substancja(QStringLiteral("benzen"), 30, {{u"D30"_s, 30.0}, {u"DA"_s, 5.0}});
    b.Substancja(QStringLiteral("tlenek węgla"), 40, {{u"D30"_s, 30000.0}});
}

// Builds a text of four header lines, then, for each of three seasons, its name, 8,5 and 36 lines
// of 12 encoded values joined with K. That makes 4 + 3 × 38 = 118 lines, joined with CRLF. Each
// value is ((i·12 + j) mod 7 + shift) / 432, where shift is 1 for the changed rose: for i = 0 and
// j = 8 that is 1/432, or 2/432 when changed.
QString Roza(bool zmieniona) {
    QStringList l = {QStringLiteral("Róża przykładowa"), QStringLiteral("2024"), QStringLiteral("P"),
                     QStringLiteral("36 sektorów")};
    for (const char* sezon : {"Sezon roczny", "Sezon grzewczy", "Sezon letni"}) {
        l << QString::fromUtf8(sezon) << QStringLiteral("8,5");
        for (int i = 0; i < 36; ++i) {
            QStringList pola;
            for (int j = 0; j < 12; ++j) pola << Koduj_wartosc(((i * 12 + j) % 7 + (zmieniona ? 1 : 0)) / 432.0, true);
            l << pola.join(QLatin1Char('K'));
        }
    }
    return l.join(QStringLiteral("\r\n"));
}

// Both projects come from this one function and differ only where drugi is tested. That covers the
// rose number, name and values, SKOK_X, ILE_DODATK, the second period, a third point, E1's height
// and emissions, L1's vertex count, K7's absence and the first Opcje_zan value.
void Projekt_przykladowy(const QString& plik, bool drugi) {
    Projekt p(plik);
    p.Zaklad({{u"ILE_OKRESOW"_s, qint64(2)},
              {u"NR_ROZY"_s, qint64(drugi ? 5 : 3)},
              {u"ROZA_NAZWA"_s, drugi ? QStringLiteral("Warszawa-Okęcie") : QStringLiteral("Kraków-Balice")},
              {u"OPCJE"_s, QStringLiteral("TTTTTTTNTTTT")},
              {u"ROZA"_s, Roza(drugi)},
              {u"SKOK_X"_s, drugi ? 50.0 : 100.0},
              {u"ILE_DODATK"_s, qint64(drugi ? 3 : 2)}});
    p.Okres(1, 1, 0.5, QStringLiteral("Sezon grzewczy"));
    p.Okres(2, drugi ? 4 : 2, drugi ? 0.501 : 0.5, QStringLiteral("Sezon letni"));
    // Two points in the first project and three in the second, at x = 100, 200 and 300 with y =
    // 50.
    for (int i = 1; i <= (drugi ? 3 : 2); ++i) p.Punkt(4, i, 100.0 * i, 50.0);
    // Emitor returns the key that the later Emisja and Emisokres calls attach to.
    const int k1 = p.Emitor(QStringLiteral("E1"), {{u"NAZWA"_s, QStringLiteral("Kocioł nr 1")},
                                                   {u"WYSOKOSC"_s, drugi ? 40.5 : 40.0},
                                                   {u"ILE_ZAN"_s, qint64(2)},
                                                   {u"ILE_FRAKCJI"_s, qint64(2)},
                                                   {u"XE"_s, 1000.0},
                                                   {u"YE"_s, 2000.0}});
    p.Emisja(k1, 1, 1, 12.5);
    p.Emisja(k1, 2, 3, drugi ? 4.25 : 4.0);
    for (int okres = 1; okres <= 2; ++okres) {
        p.Emisokres(k1, 1, okres, 1000);
        // Only substance 2 in period 2 differs between the projects: 150 against 120.
        p.Emisokres(k1, 2, okres, drugi && okres == 2 ? 150 : 120);
    }
    const int k2 =
        p.Emitor(QStringLiteral("E2"), {{u"NAZWA"_s, QStringLiteral("Komin suszarni")}, {u"ILE_ZAN"_s, qint64(1)}});
    p.Emisja(k2, 1, 2, 1.0);
    // L1's key is not kept, because it gets no emissions.
    p.Emitor(QStringLiteral("L1"), {{u"NAZWA"_s, QStringLiteral("Droga dojazdowa")},
                                    {u"MODEL_TEOR"_s, qint64(1)},
                                    {u"ILE_WIERZCH"_s, qint64(drugi ? 5 : 4)},
                                    {u"CALINE"_s, QStringLiteral("T")}});
    // K7 exists only in the first project, so the second lacks it.
    if (!drugi) p.Emitor(QStringLiteral("K7"), {{u"NAZWA"_s, QStringLiteral("Kotłownia rezerwowa")}});
    // Options for numbers 1 to 5, with the flag true for 1 to 3. Only number 1 in the second
    // project gets 8.0.
    for (int nr = 1; nr <= 5; ++nr) p.Opcje_zan(nr, nr <= 3, nr == 1 && drugi ? 8.0 : 6.0);
    // Zatwierdz is called after all records have been added.
    p.Zatwierdz();
}

} // namespace

int main(int argc, char** argv) {
    if (Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    QCoreApplication app(argc, argv);
    Przygotuj_silnik_wbudowany();
    Nazwy_plikow_w_utf8();
    OpcjeProgramu opcje(QStringLiteral("porownaj_projekty_przyklady"), {}, 2, 2);
    if (const QString blad = opcje.Czytaj(app.arguments().mid(1)); !blad.isEmpty()) {
        std::fprintf(stderr, "%s\nUżycie: porownaj_projekty_przyklady FOLDER_PROJEKTOW PLIK_BIBLIOTEKI\n",
                     blad.toUtf8().constData());
        return 2;
    }
    // An empty first entry lines the positionals up at indexes 1 and 2, as in argv.
    const QStringList args = QStringList{QString()} + opcje.Pozycyjne();
    int kod = 0;
    try {
        // Creates the projects folder if it is missing; the result is not checked.
        QDir().mkpath(args[1]);
        Projekt_przykladowy(args[1] + QStringLiteral("/projekt1.zelvok"), false);
        Projekt_przykladowy(args[1] + QStringLiteral("/projekt2.zelvok"), true);
        Biblioteka_przykladowa(args[2]);
    } catch (const BladBazy& b) {
        std::fprintf(stderr, "Błąd: %s\n", b.Komunikat().toUtf8().constData());
        kod = 2;
    }
    // No engine thread outlives the program's own work.
    return Zamknij_silnik(kod);
}
