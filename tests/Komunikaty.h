// Window tests: the messages the window would show, recorded and answered instead.
#pragma once

#include "Okna.h"
#include "narzedzia/Komunikat.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace zelvok::test {

// While it lives, every message box of the window is recorded (caption, text) and answered by
// `odpowiedz`, else "Nie" to a question and "OK" to anything else.
struct Komunikaty {
    std::vector<std::pair<QString, QString>> pokazane;
    std::function<int(const QString&, const QString&, int)> odpowiedz;
    Komunikaty() {
        gui::Ustaw_podglad_komunikatow([this](const QString& t, const QString& s, int f) {
            pokazane.push_back({t, s});
            if (odpowiedz) return odpowiedz(t, s, f);
            return f == MB_YESNO_PYTANIE ? int(ID_NIE) : int(ID_OK);
        });
    }
    ~Komunikaty() { gui::Ustaw_podglad_komunikatow({}); }
    Komunikaty(const Komunikaty&) = delete;
    Komunikaty& operator=(const Komunikaty&) = delete;
};

} // namespace zelvok::test
