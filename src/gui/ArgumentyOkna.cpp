#include "ArgumentyOkna.h"

namespace zelvok::gui {

ArgumentyOkna Czytaj_argumenty_okna(const QStringList& argumenty) {
    ArgumentyOkna a;
    bool opcje = true;
    for (const QString& arg : argumenty) {
        if (opcje && arg == QLatin1String("--")) {
            opcje = false;
        } else if (opcje && arg == QLatin1String("--testuj")) {
            a.testuj = true;
        } else if (a.sciezki.size() < 2) {
            a.sciezki << arg;
        }
    }
    return a;
}

} // namespace zelvok::gui
