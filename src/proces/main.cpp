// porownaj_projekty_proces: the comparison process of the window. It does one database action of
// the window (a comparison, reading a chosen library, the wind rose export) and speaks the line
// protocol of docs/protokol.md on its standard input and output, so that whatever the engine does
// to this process, the window goes on.
#include "baza/BladBazy.h"
#include "baza/Silnik.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"
#include "narzedzia/Sygnaly.h"
#include "odczyt/numery_substancji.h"
#include "odczyt/odczyt_substancji_osobno.h"
#include "proces/Wiadomosci.h"
#include "proces_potomny/RaportProcesu.h"
#include "przebieg/ZapisPrzebiegu.h"
#include "przebieg/porownanie.h"
#include "straz/Straz.h"
#include "ustawienia/Konfiguracja.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <unistd.h>

using namespace zelvok;
using zelvok::proces::RaportProcesu;

namespace {

// The options, declared once: what is read and what --help says.
const DeklaracjaOpcji& Deklaracja() {
    static const DeklaracjaOpcji d{
        QStringLiteral("porownaj_projekty_proces"),
        "Użycie: porownaj_projekty_proces [opcje] porownaj PROJEKT1 PROJEKT2\n"
        "        porownaj_projekty_proces [opcje] biblioteka PLIK\n"
        "        porownaj_projekty_proces [opcje] roza PROJEKT1\n"
        "Proces porównania okna programu porownaj_projekty: wykonuje jedno działanie na bazach danych\n"
        "i rozmawia z oknem protokołem wierszowym na standardowym wejściu i wyjściu (docs/protokol.md).\n"
        "Nie jest przeznaczony do uruchamiania ręcznie; do skryptów służy porownaj_projekty_cli.\n"
        "\n"
        "Opcje:\n",
        {
            {{QStringLiteral("biblioteka")},
             QStringLiteral("PLIK"),
             "biblioteka substancji i róż wiatrów (domyślnie z ustawień)"},
            {{QStringLiteral("nowe-emitory")}, QString(), "wymienia też emitory, których nie ma w projekcie nr 1"},
            {{QStringLiteral("separator")}, QStringLiteral("ZNAK"), "separator dziesiętny liczb"},
            {{}, QString(), "", "--help, --version"},
        },
        19,
        "",
        0,
        3};
    return d;
}

void Wyslij_koniec(RaportProcesu& r, StanKonca stan, const QString& przyczyna, const UstawieniaPorownania& u,
                   int substancje = -1, const QString& plik = QString(), const ModelRaportu* m = nullptr,
                   const QString& ostrzezenie = QString()) {
    r.Wyslij(proces::Zakoduj(proces::wiad::Koniec{.stan = stan,
                                                  .sekcja_konca = m ? m->sekcja_konca : std::nullopt,
                                                  .podsumowanie = m ? m->podsumowanie : QString(),
                                                  .przyczyna = przyczyna,
                                                  .plik_biblioteki = u.plik_biblioteki,
                                                  .substancje = substancje,
                                                  .ostrzezenie = ostrzezenie,
                                                  .plik = plik}));
}

int Porownaj(RaportProcesu& r, UstawieniaPorownania u, const QString& p1, const QString& p2) {
    u.numery_substancji = true; // a run that reaches its end finds them on its own connections
    Porownanie porownanie(u);
    // The map goes to the window as it comes; the process keeps no copy.
    const ModelRaportu m = Porownaj_projekty(porownanie, p1, p2, r, false);
    r.Wyslij(proces::Zakoduj(proces::wiad::Naglowek{m.naglowek}));
    // The substance numbers the projects use, against the library the run read.
    const int substancje = porownanie.Substancje_wczytane() ? porownanie.Substancje().Count() : -1;
    // A stopped run ends at once: its projects are not opened again.
    const QString ostrzezenie =
        Ostrzezenie_po_przebiegu(porownanie.Najwyzsze_numery_substancji(), substancje, Sciezka_z_pola(p1),
                                 Sciezka_z_pola(p2), porownanie.Ustawienia().parametry, !r.Przerwac());
    Wyslij_koniec(r, m.stan, m.przyczyna, porownanie.Ustawienia(), substancje, QString(), &m, ostrzezenie);
    return 0;
}

// A library the user chose: opened and its substances read; the window stores it when this ends well.
int Biblioteka(RaportProcesu& r, UstawieniaPorownania u, const QString& sciezka) {
    int ile = 0;
    try {
        Baza baza;
        baza.Ustaw_role(RolaPliku::Biblioteka);
        baza.Polacz(sciezka, u.parametry);
        Tlista_sub lista;
        Odczytaj_substancje(baza, lista);
        ile = lista.Count();
    } catch (const BladBazy& b) {
        const QString tekst = QStringLiteral("Nie można się połączyć do biblioteki substancji i róż wiatrów:\r") +
                              sciezka + QStringLiteral("\r\r") + b.Komunikat();
        r.Komunikat(QStringLiteral("Błąd podczas próby połączenia"), tekst, MB_OK);
        Wyslij_koniec(r, StanKonca::Niewykonany, tekst, u);
        return 0;
    }
    u.plik_biblioteki = sciezka; // stored by the window once this action has ended well
    Wyslij_koniec(r, StanKonca::Ukonczony, QString(), u, ile);
    return 0;
}

int Roza(RaportProcesu& r, UstawieniaPorownania u, const QString& p1) {
    Porownanie porownanie(u);
    QString plik;
    try {
        plik = porownanie.Eksportuj_roze(p1, r);
    } catch (const BladBazy& b) {
        r.Komunikat(QStringLiteral("Błąd"), b.Komunikat(), MB_OK);
        Wyslij_koniec(r, StanKonca::Blad, b.Komunikat(), u);
        return 0;
    }
    Wyslij_koniec(r, plik.isEmpty() ? StanKonca::Niewykonany : StanKonca::Ukonczony, QString(), u, -1, plik);
    return 0;
}

int Glowna(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Nazwy_plikow_w_utf8();
    OpcjeProgramu parser(Deklaracja());
    if (const QString blad = parser.Czytaj(app.arguments().mid(1)); !blad.isEmpty()) {
        std::fprintf(stderr, "%s\n", blad.toUtf8().constData());
        return 2;
    }
    const QString biblioteka = QStringLiteral("biblioteka"), nowe = QStringLiteral("nowe-emitory"),
                  separator = QStringLiteral("separator");
    const QStringList arg = parser.Pozycyjne();
    const QString dzialanie = arg.value(0);
    const qsizetype potrzebne = dzialanie == QLatin1String("porownaj") ? 3 : 2;
    if ((dzialanie != QLatin1String("porownaj") && dzialanie != QLatin1String("biblioteka") &&
         dzialanie != QLatin1String("roza")) ||
        arg.size() != potrzebne) {
        std::fprintf(stderr, "Nieznane działanie albo zła liczba argumentów; opis: porownaj_projekty_proces --help\n");
        return 2;
    }
    // The options are checked as the command line checks them, before any work.
    if (parser.Jest(separator) && !Ustaw_separator_z_opcji(parser.Wartosc(separator))) {
        std::fprintf(stderr, "%s\n", Opis_separatora_z_opcji().toUtf8().constData());
        return 2;
    }

    RaportProcesu raport(STDIN_FILENO, STDOUT_FILENO);
    Start_programu(QStringLiteral("porownaj_projekty")); // the window has shown what it says
    UstawieniaPorownania u = UstawieniaPorownania::Z_plikow_ustawien();
    if (parser.Jest(biblioteka)) u.plik_biblioteki = parser.Wartosc(biblioteka);
    u.nowe_emitory = parser.Jest(nowe);
    u.mapa = true; // the window shows the map beside the list
    // The process never writes settings: the library in force goes back in "koniec", and the window
    // stores it.
    u.zapisuj_biblioteke = false;
    u.wskazowka_biblioteki =
        QStringLiteral("\r\rBiblioteka substancji i róż wiatrów to baza pakietu Zelvok FB (zwykle plik "
                       "SUBST_WSK_ROZE.FB; jego położenie podaje plik zelvok.ini pakietu). Po odpowiedzi "
                       "\"Tak\" na następne pytanie można ją wskazać od razu, później przyciskiem "
                       "\"Biblioteka…\".");
    if (const QString blad = Przygotuj_silnik_wbudowany(); !blad.isEmpty()) {
        Wyslij_koniec(raport, StanKonca::Blad, blad, u);
        return 2;
    }
    if (const QString uwaga = Uwaga_o_folderach(); !uwaga.isEmpty()) raport.Status(uwaga, RodzajStatusu::Uwaga);
    Przejmij_sygnaly_silnika();
    UstawieniaStrazy straz;
    straz.protokol = true;
    straz.biblioteka = u.plik_biblioteki;
    straz.projekt1 = Sciezka_z_pola(arg.value(1));
    straz.projekt2 = Sciezka_z_pola(arg.value(2));
    Uruchom_straz(straz);
    raport.wybrano_biblioteke = [straz](const QString& plik) mutable {
        straz.biblioteka = plik;
        Uruchom_straz(straz);
    };

    if (dzialanie == QLatin1String("porownaj")) return Porownaj(raport, u, arg[1], arg[2]);
    if (dzialanie == QLatin1String("biblioteka")) return Biblioteka(raport, u, arg[1]);
    return Roza(raport, u, arg[1]);
}

} // namespace

int main(int argc, char** argv) {
    if (Pomoc_lub_wersja(argc, argv, Tekst_pomocy(Deklaracja()).constData())) return 0;
    return Zamknij_silnik(Glowna(argc, argv));
}
