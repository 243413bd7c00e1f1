// Writes a sample pair of projects and a substance library with our schema, for trying the program.
#include "Roza.h"
#include "Schemat.h"
#include "baza/Silnik.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

using namespace zelvok;
using namespace zelvok::budowa;

namespace {

void Biblioteka_przykladowa(const QString& plik) {
    Biblioteka b(plik);
    b.Substancja(QStringLiteral("dwutlenek siarki"), 10, {{"D30", 350.0}, {"DA", 20.0}, {"D24", 125.0}});
    b.Substancja(QStringLiteral("dwutlenek azotu"), 20, {{"D30", 200.0}, {"DA", 40.0}});
    b.Substancja(QStringLiteral("pył ogółem"), 801, {{"D30", 280.0}, {"DA", 50.0}});
    b.Substancja(QStringLiteral("pył zawieszony PM 2,5"), 802, {{"DA", 25.0}});
    b.Substancja(QStringLiteral("benzen"), 30, {{"D30", 30.0}, {"DA", 5.0}});
    b.Substancja(QStringLiteral("tlenek węgla"), 40, {{"D30", 30000.0}});
}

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

void Projekt_przykladowy(const QString& plik, bool drugi) {
    Projekt p(plik);
    p.Zaklad({{"ILE_OKRESOW", qint64(2)},
              {"NR_ROZY", qint64(drugi ? 5 : 3)},
              {"ROZA_NAZWA", drugi ? QStringLiteral("Warszawa-Okęcie") : QStringLiteral("Kraków-Balice")},
              {"OPCJE", QStringLiteral("TTTTTTTNTTTT")},
              {"ROZA", Roza(drugi)},
              {"SKOK_X", drugi ? 50.0 : 100.0},
              {"ILE_DODATK", qint64(drugi ? 3 : 2)}});
    p.Okres(1, 1, 0.5, QStringLiteral("Sezon grzewczy"));
    p.Okres(2, drugi ? 4 : 2, drugi ? 0.501 : 0.5, QStringLiteral("Sezon letni"));
    for (int i = 1; i <= (drugi ? 3 : 2); ++i) p.Punkt(4, i, 100.0 * i, 50.0);
    const int k1 = p.Emitor(QStringLiteral("E1"), {{"NAZWA", QStringLiteral("Kocioł nr 1")},
                                                   {"WYSOKOSC", drugi ? 40.5 : 40.0},
                                                   {"ILE_ZAN", qint64(2)},
                                                   {"ILE_FRAKCJI", qint64(2)},
                                                   {"XE", 1000.0},
                                                   {"YE", 2000.0}});
    p.Emisja(k1, 1, 1, 12.5);
    p.Emisja(k1, 2, 3, drugi ? 4.25 : 4.0);
    for (int okres = 1; okres <= 2; ++okres) {
        p.Emisokres(k1, 1, okres, 1000);
        p.Emisokres(k1, 2, okres, drugi && okres == 2 ? 150 : 120);
    }
    const int k2 =
        p.Emitor(QStringLiteral("E2"), {{"NAZWA", QStringLiteral("Komin suszarni")}, {"ILE_ZAN", qint64(1)}});
    p.Emisja(k2, 1, 2, 1.0);
    p.Emitor(QStringLiteral("L1"), {{"NAZWA", QStringLiteral("Droga dojazdowa")},
                                    {"MODEL_TEOR", qint64(1)},
                                    {"ILE_WIERZCH", qint64(drugi ? 5 : 4)},
                                    {"CALINE", QStringLiteral("T")}});
    if (!drugi) p.Emitor(QStringLiteral("K7"), {{"NAZWA", QStringLiteral("Kotłownia rezerwowa")}});
    for (int nr = 1; nr <= 5; ++nr) p.Opcje_zan(nr, nr <= 3, nr == 1 && drugi ? 8.0 : 6.0);
    p.Zatwierdz();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Przygotuj_silnik_wbudowany();
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "Użycie: porownaj_projekty_przyklady FOLDER_PROJEKTOW PLIK_BIBLIOTEKI\n");
        return 2;
    }
    try {
        QDir().mkpath(args[1]);
        Projekt_przykladowy(args[1] + QStringLiteral("/projekt1.zelvok"), false);
        Projekt_przykladowy(args[1] + QStringLiteral("/projekt2.zelvok"), true);
        Biblioteka_przykladowa(args[2]);
    } catch (const BladBazy& b) {
        std::fprintf(stderr, "Błąd: %s\n", b.Komunikat().toUtf8().constData());
        return 2;
    }
    return 0;
}
