// porownaj_projekty: compares two projects of the "Zelvok FB" package.
#include "narzedzia/Bibl.h"
#include "ustawienia/Konfiguracja.h"
#include "Okna.h"
#include "Tlista.h"
#include "baza/BladBazy.h"
#include "baza/Silnik.h"
#include "porownaj_projekty_u.h"

#include <QApplication>

namespace {

// Errors that no handler catches are shown, and the program goes on running.
class Aplikacja : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* odbiorca, QEvent* zdarzenie) override {
        try {
            return QApplication::notify(odbiorca, zdarzenie);
        } catch (const zelvok::BladBazy& b) {
            zelvok::gui::Pokaz_komunikat(QStringLiteral("Błąd"), b.Komunikat(), 0);
        } catch (const std::exception& e) {
            zelvok::gui::Pokaz_komunikat(QStringLiteral("Błąd"), QString::fromLocal8Bit(e.what()), 0);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    zelvok::Przygotuj_silnik_wbudowany();
    Aplikacja app(argc, argv);
    zelvok::Ustaw_separator_z_locale();
    zelvok::gui::Zainstaluj_polskie_teksty(app);
    zelvok::Start_programu(QStringLiteral("porownaj_projekty"));
    int wynik = 0;
    {
        zelvok::gui::TfrmPorownaj okno(app.arguments().mid(1, 2));
        zelvok::gui::frmTLista();
        okno.show();
        wynik = app.exec();
    }
    zelvok::Zamknij_silnik();
    return wynik;
}
