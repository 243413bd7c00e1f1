// Window tests: the screens the offscreen platform shows them (set up in main_testow.cpp).
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zelvok::test {

// The test screen of that width (1366 or 1024; 800 is the one windows start on), or null.
inline QScreen* Ekran_o_szerokosci(int szerokosc) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().width() == szerokosc) return s;
    return nullptr;
}

// A window placed on a screen before it is shown, `odstep` pixels from its upper left corner.
inline void Na_ekranie(QWidget& okno, QScreen* ekran, QPoint odstep = {20, 20}) {
    okno.setScreen(ekran);
    okno.move(ekran->availableGeometry().topLeft() + odstep);
}

} // namespace zelvok::test
