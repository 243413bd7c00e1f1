// porownaj_projekty: compares two projects of the "Zelvok FB" package.
#include "ArgumentyOkna.h"
#include "Okna.h"
#include "SygnalyOkna.h"
#include "Tlista.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/Opcje_programu.h"
#include "narzedzia/Pomoc_programu.h"
#include "narzedzia/Sygnaly.h"
#include "narzedzia/Znaki_sterujace.h"
#include "porownaj_projekty_u.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// Errors that no handler catches are shown, and the program goes on running.
class Aplikacja : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* odbiorca, QEvent* zdarzenie) override {
        try {
            return QApplication::notify(odbiorca, zdarzenie);
        } catch (const std::exception& e) {
            zelvok::gui::Pokaz_komunikat(QStringLiteral("Błąd"), QString::fromLocal8Bit(e.what()), 0);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (zelvok::Pomoc_lub_wersja(argc, argv, zelvok::Tekst_pomocy(zelvok::gui::Deklaracja_okna()).constData()))
        return 0;
    {
        // A wrong option is refused before QApplication, which without a display would end the
        // program with its own message; Qt's options (-platform ...) are left for it.
        QStringList wstepne;
        for (int i = 1; i < argc; ++i) wstepne << QString::fromLocal8Bit(argv[i]);
        const QString blad = zelvok::gui::Czytaj_argumenty_okna(zelvok::Bez_opcji_qt(wstepne)).blad;
        if (!blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", zelvok::Znaki_sterujace_jawnie(blad).toUtf8().constData());
            return 2;
        }
    }

    // The window never opens a database: its comparison process prepares the engine for itself.
    zelvok::Przejmij_sygnaly();
    Aplikacja app(argc, argv);
    // Qt has taken its own options (-platform, -style) out of the list by now.
    const zelvok::gui::ArgumentyOkna argumenty = zelvok::gui::Czytaj_argumenty_okna(app.arguments().mid(1));
    if (!argumenty.blad.isEmpty()) { // before anything shows
        std::fprintf(stderr, "%s\n", zelvok::Znaki_sterujace_jawnie(argumenty.blad).toUtf8().constData());
        return 2;
    }
    zelvok::Ustaw_separator_z_locale();
    zelvok::gui::Zainstaluj_polskie_teksty(app);
    // Signals end the program from here on, a start-up message box open or not.
    zelvok::gui::SygnalyOkna sygnaly;
    for (const zelvok::Wiadomosc& w : zelvok::Start_programu(QStringLiteral("porownaj_projekty"))) {
        zelvok::gui::Pokaz_komunikat(w.tytul, w.tekst, w.flagi);
        if (sygnaly.Kod_wyjscia() != 0) return sygnaly.Kod_wyjscia();
    }
    int wynik = 0;
    {
        zelvok::gui::TfrmPorownaj okno(argumenty.sciezki);
        if (sygnaly.Kod_wyjscia() != 0) return sygnaly.Kod_wyjscia(); // during the history's message
        sygnaly.Ustaw_okno(&okno);
        zelvok::gui::frmTLista();
        okno.show();
        // "--testuj" with both paths: the comparison starts once the window is on the screen.
        if (argumenty.testuj && argumenty.sciezki.size() == 2)
            QTimer::singleShot(0, &okno, &zelvok::gui::TfrmPorownaj::TestujBtnClick);
        wynik = app.exec();
        if (sygnaly.Kod_wyjscia() != 0) wynik = sygnaly.Kod_wyjscia();
        sygnaly.Ustaw_okno(nullptr);
    }
    return wynik;
}
