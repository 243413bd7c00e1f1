// porownaj_projekty_generator: writes a synthetic project pair and a library for tests and benchmarks.
#include "Generator.h"
#include "baza/BladBazy.h"
#include "baza/Silnik.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace zelvok::budowa;

int main(int argc, char** argv) {
    int kod = 0;
    {
        QCoreApplication app(argc, argv);
        zelvok::Przygotuj_silnik_wbudowany();
        ParametryGeneratora p;
        QString folder;
        const QStringList a = app.arguments().mid(1);
        for (int i = 0; i < a.size(); ++i) {
            auto liczba = [&](int& cel) { cel = a.value(++i).toInt(); };
            if (a[i] == "--emitory")
                liczba(p.emitory);
            else if (a[i] == "--substancje")
                liczba(p.substancje);
            else if (a[i] == "--okresy")
                liczba(p.okresy);
            else if (a[i] == "--frakcje")
                liczba(p.frakcje);
            else if (a[i] == "--punkty")
                liczba(p.punkty);
            else if (a[i] == "--biblioteka")
                liczba(p.biblioteka);
            else if (a[i] == "--ziarno")
                p.ziarno = a.value(++i).toUInt();
            else if (a[i] == "--zmiany")
                p.zmiany = a.value(++i).toDouble();
            else if (a[i] == "--osobliwosci")
                p.osobliwosci = true;
            else if (!a[i].startsWith('-'))
                folder = a[i];
            else
                folder.clear(), i = static_cast<int>(a.size());
        }
        if (folder.isEmpty()) {
            std::fprintf(stderr, "Użycie: porownaj_projekty_generator [--emitory N] [--substancje N] [--okresy N]\n"
                                 "  [--frakcje N] [--punkty N] [--biblioteka N] [--ziarno N] [--zmiany UDZIAŁ]\n"
                                 "  [--osobliwosci] FOLDER\n");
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
    zelvok::Zamknij_silnik();
    return kod;
}
