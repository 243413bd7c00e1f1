// The window's command line: up to two project paths and "--testuj", which starts the comparison
// as soon as the window is shown ("--" ends the options: later arguments are paths).
#pragma once

#include "narzedzia/Opcje_programu.h"

#include <QStringList>

namespace zelvok::gui {

struct ArgumentyOkna {
    QStringList sciezki; // at most two
    bool testuj = false;
    QString blad; // an unknown option or a third path: the message for the user (exit code 2)
};

// The window's options, declared once: what is read and what --help says (Tekst_pomocy).
const DeklaracjaOpcji& Deklaracja_okna();

// argumenty: without the program's name.
ArgumentyOkna Czytaj_argumenty_okna(const QStringList& argumenty);

} // namespace zelvok::gui
