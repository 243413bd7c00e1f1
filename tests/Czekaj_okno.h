// Window tests: the window's run goes on in the comparison process and ends in the event loop;
// a test waits for that end by turning the loop itself (the window never does).
#pragma once

#include "porownaj_projekty_u.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zelvok::test {

// Turns the event loop until the window's action has ended; false after `ms` without an end.
inline bool Czekaj_na_koniec(const gui::TfrmPorownaj& okno, int ms = 120000) {
    QElapsedTimer czas;
    czas.start();
    while (okno.W_trakcie() && czas.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return !okno.W_trakcie();
}

// Until the report being saved has been written.
inline bool Czekaj_na_zapis(const gui::TfrmPorownaj& okno, int ms = 120000) {
    QElapsedTimer czas;
    czas.start();
    while (okno.Zapis_w_toku() && czas.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return !okno.Zapis_w_toku();
}

// "Testuj", and the run's end.
inline void Testuj(gui::TfrmPorownaj& okno) {
    okno.TestujBtnClick();
    Czekaj_na_koniec(okno);
}

} // namespace zelvok::test
