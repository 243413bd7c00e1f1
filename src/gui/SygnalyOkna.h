// Termination signals in the window: SIGINT stops a run like "Przerwij"; SIGTERM and SIGHUP end the
// program, also while a message box or a dialog is open (before the window is shown as well): open
// dialogs are closed, a run in progress is asked to stop and the window closes at the
// end of the run; a dialog opened after the signal is closed as soon as it shows.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zelvok::gui {

class TfrmPorownaj;

class SygnalyOkna : public QObject {
  public:
    // Expects the signals taken over (Przejmij_sygnaly); watches them while it lives.
    SygnalyOkna();
    // The window the signals stop and close, from when it exists.
    void Ustaw_okno(TfrmPorownaj* okno) { okno_ = okno; }
    // 128 + the signal that closed the window, 0 when none did.
    int Kod_wyjscia() const { return kod_wyjscia_; }

  protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

  private:
    void Odebrano();

    TfrmPorownaj* okno_ = nullptr;
    QSocketNotifier* powiadamiacz_ = nullptr;
    int kod_wyjscia_ = 0;
    bool filtr_ = false;
};

} // namespace zelvok::gui
