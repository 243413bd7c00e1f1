/*
 * Builds the check box that adds the emitters missing from project 1 to the list. It loads its
 * state from the program's settings file and writes each toggle straight back there.
 */
#include "OpcjaNowychEmitorow.h"

#include "Okna.h"
#include "narzedzia/Komunikat.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QCheckBox>

namespace zelvok::gui {

namespace {
const QString kSekcja = QStringLiteral("POROWNANIE");
const QString kKlucz = QStringLiteral("NOWE_EMITORY");
} // namespace

QCheckBox* Utworz_opcje_nowych_emitorow(QWidget* rodzic) {
    auto* pole = new QCheckBox(QStringLiteral("Wymień też emitory, których nie ma w projekcie nr 1"), rodzic);
    pole->setObjectName(QStringLiteral("NoweEmitoryChk"));
    pole->setToolTip(QStringLiteral("Po emitorach projektu nr 1 dopisuje wiersze \"Brak w projekcie nr 1 emitora o "
                                    "symbolu: ...\" w kolejności projektu nr 2"));
    // An absent key gives false, so the option starts off.
    pole->setChecked(PlikIni(Plik_ini_programu()).Czytaj_bool(kSekcja, kKlucz, false));
    QObject::connect(pole, &QCheckBox::toggled, pole, [pole](bool wlaczona) {
        const PlikIni ini(Plik_ini_programu());
        // A new PlikIni is opened on each toggle. A failed write shows the file's path in a
        // message box, and the box stays as the user set it.
        if (!ini.Zapisz_bool(kSekcja, kKlucz, wlaczona))
            Pokaz_komunikat(QStringLiteral("Błąd"),
                            QStringLiteral("Nie można zapisać ustawień w pliku:\r") + ini.Sciezka(), MB_OK, pole);
    });
    return pole;
}

} // namespace zelvok::gui
