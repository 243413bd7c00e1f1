// porownaj_projekty_generator: writes a synthetic project pair and a library for tests and benchmarks.
#include "Generator.h"
#include "baza/BladBazy.h"
#include "baza/Silnik.h"
#include "narzedzia/Pomoc_programu.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace Qt::StringLiterals;

using namespace zelvok::budowa;

namespace {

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

int main(int argc, char** argv) {
    if (zelvok::Pomoc_lub_wersja(argc, argv, kPomoc)) return 0;
    int kod = 0;
    {
        QCoreApplication app(argc, argv);
        zelvok::Przygotuj_silnik_wbudowany();
        zelvok::Nazwy_plikow_w_utf8();
        ParametryGeneratora p;
        QString folder;
        const QStringList a = app.arguments().mid(1);
        for (int i = 0; i < a.size(); ++i) {
            auto liczba = [&](int& cel) { cel = a.value(++i).toInt(); };
            if (a[i] == u"--emitory"_s)
                liczba(p.emitory);
            else if (a[i] == u"--substancje"_s)
                liczba(p.substancje);
            else if (a[i] == u"--okresy"_s)
                liczba(p.okresy);
            else if (a[i] == u"--frakcje"_s)
                liczba(p.frakcje);
            else if (a[i] == u"--punkty"_s)
                liczba(p.punkty);
            else if (a[i] == u"--biblioteka"_s)
                liczba(p.biblioteka);
            else if (a[i] == u"--ziarno"_s)
                p.ziarno = a.value(++i).toUInt();
            else if (a[i] == u"--zmiany"_s)
                p.zmiany = a.value(++i).toDouble();
            else if (a[i] == u"--osobliwosci"_s)
                p.osobliwosci = true;
            else if (!a[i].startsWith(u'-'))
                folder = a[i];
            else
                folder.clear(), i = static_cast<int>(a.size());
        }
        if (folder.isEmpty()) {
            std::fprintf(stderr, "Użycie: porownaj_projekty_generator [--emitory N] [--substancje N] [--okresy N]\n"
                                 "  [--frakcje N] [--punkty N] [--biblioteka N] [--ziarno N] [--zmiany UDZIAŁ]\n"
                                 "  [--osobliwosci] FOLDER\n"
                                 "Opis opcji: porownaj_projekty_generator --help\n");
            return 2;
        }
        QElapsedTimer t;
        t.start();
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
