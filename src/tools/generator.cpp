// porownaj_projekty_generator: writes a synthetic project pair and a library for tests and benchmarks.
#include "Generator.h"
#include "baza/BladBazy.h"
#include "baza/Silnik.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <type_traits>

using namespace Qt::StringLiterals;

using namespace zelvok::budowa;

namespace {

// Help text for --help, also pointed to by each bad-value message.
const char* const kPomoc =
    "Użycie: porownaj_projekty_generator [opcje] FOLDER\n"
    "Zapisuje syntetyczną parę projektów dowolnej wielkości z biblioteką substancji, do testów i pomiarów:\n"
    "FOLDER/projekt1.zelvok, FOLDER/projekt2.zelvok i FOLDER/biblioteka.fb (pliki o tych nazwach są\n"
    "zastępowane). Ta sama liczba w --ziarno daje zawsze te same pliki.\n"
    "\n"
    "Opcje (w nawiasach wartości domyślne):\n"
    "  --emitory N        liczba emitorów projektu 1 (100)\n"
    "  --substancje N     liczba substancji każdego emitora (10)\n"
    "  --okresy N         liczba okresów obliczeniowych (12)\n"
    "  --frakcje N        liczba frakcji pyłu każdego emitora (4)\n"
    "  --punkty N         liczba punktów siatki obliczeniowej (200)\n"
    "  --biblioteka N     liczba substancji w bibliotece (300)\n"
    "  --ziarno N         ziarno liczb losowych (1)\n"
    "  --zmiany UDZIAŁ    jaka część emitorów projektu 2 różni się od projektu 1, liczba od 0 do 1\n"
    "                     z kropką dziesiętną (0.02): każdy taki emitor ma zmienioną wysokość, emisję\n"
    "                     maksymalną, substancję, model obliczeniowy z liczbą wierzchołków albo\n"
    "                     położenie z temperaturą, albo w projekcie 2 brak go lub występuje dwa razy;\n"
    "                     0 daje dwa projekty o tych samych emitorach\n"
    "  --osobliwosci      projekt 2 ma starszy schemat (bez kolumn opcjonalnych), a wśród emitorów\n"
    "                     zmienionych przez --zmiany są też symbole z końcowymi spacjami i puste\n"
    "  --help             wyświetla ten opis\n"
    "  --version          wyświetla wersję programu\n"
    "\n"
    "Ścieżki utworzonych plików i czas pracy trafiają na standardowe wyjście błędów.\n";

} // namespace

// The QCoreApplication lives in an inner block, so it is destroyed before Zamknij_silnik runs.
int main(int argc, char** argv) {
    if (zelvok::Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    int kod = 0;
    {
        QCoreApplication app(argc, argv);
        zelvok::Przygotuj_silnik_wbudowany();
        zelvok::Nazwy_plikow_w_utf8();
        ParametryGeneratora p;
        zelvok::OpcjeProgramu opcje(u"porownaj_projekty_generator"_s,
                                    {{{u"emitory"_s}, u"N"_s},
                                     {{u"substancje"_s}, u"N"_s},
                                     {{u"okresy"_s}, u"N"_s},
                                     {{u"frakcje"_s}, u"N"_s},
                                     {{u"punkty"_s}, u"N"_s},
                                     {{u"biblioteka"_s}, u"N"_s},
                                     {{u"ziarno"_s}, u"N"_s},
                                     {{u"zmiany"_s}, u"UDZIAL"_s},
                                     {{u"osobliwosci"_s}}},
                                    1, 1);
        // The parse error, if any, is stored in blad. Each liczba call below returns early once
        // blad is set, so only the first error is reported.
        QString blad = opcje.Czytaj(app.arguments().mid(1));
        // Each number as given, whole (or a share from 0 to 1 for --zmiany).
        const auto liczba = [&](const QString& nazwa, auto& cel) {
            if (!blad.isEmpty() || !opcje.Jest(nazwa)) return;
            bool ok = false;
            const QString t = opcje.Wartosc(nazwa);
            if constexpr (std::is_same_v<std::decay_t<decltype(cel)>, double>) {
                cel = t.toDouble(&ok);
                ok = ok && cel >= 0 && cel <= 1;
            } else if constexpr (std::is_same_v<std::decay_t<decltype(cel)>, unsigned>) {
                cel = t.toUInt(&ok);
            } else {
                cel = t.toInt(&ok);
                ok = ok && cel >= 0;
            }
            // The message names the option and the value exactly as given.
            if (!ok)
                blad = u"Zła wartość opcji --"_s + nazwa + u": "_s + t +
                       u"\nOpis opcji: porownaj_projekty_generator --help"_s;
        };
        liczba(u"emitory"_s, p.emitory);
        liczba(u"substancje"_s, p.substancje);
        liczba(u"okresy"_s, p.okresy);
        liczba(u"frakcje"_s, p.frakcje);
        liczba(u"punkty"_s, p.punkty);
        liczba(u"biblioteka"_s, p.biblioteka);
        liczba(u"ziarno"_s, p.ziarno);
        liczba(u"zmiany"_s, p.zmiany);
        p.osobliwosci = opcje.Jest(u"osobliwosci"_s);
        // Any bad option ends the program with code 2 before anything is written.
        if (!blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", blad.toUtf8().constData());
            return 2;
        }
        const QString folder = opcje.Pozycyjne().value(0);
        QElapsedTimer t;
        t.start();
        // Database errors from generation become a message and code 2. On success the three paths
        // and the elapsed seconds go to stderr.
        try {
            const PlikiPary pliki = Generuj_pare(folder, p);
            std::fprintf(stderr, "%s\n%s\n%s\n(%.1f s)\n", qPrintable(pliki.projekt1), qPrintable(pliki.projekt2),
                         qPrintable(pliki.biblioteka), t.elapsed() / 1000.0);
        } catch (const zelvok::BladBazy& b) {
            std::fprintf(stderr, "Błąd: %s\n", b.Komunikat().toUtf8().constData());
            kod = 2;
        }
    }
    return zelvok::Zamknij_silnik(kod);
}
