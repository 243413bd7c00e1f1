// Termination signals in the window: SIGINT stops a run like "Przerwij"; SIGTERM and SIGHUP close
// the window like its close button (a run in progress is stopped first, open dialogs are closed).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zelvok::gui {

class TfrmPorownaj;

class SygnalyOkna : public QObject {
  public:
    // Expects the signals taken over (Przejmij_sygnaly); watches them while it lives.
    explicit SygnalyOkna(TfrmPorownaj& okno);
    // 128 + the signal that closed the window, 0 when none did.
    int Kod_wyjscia() const { return kod_wyjscia_; }

  private:
    void Odebrano();

    TfrmPorownaj& okno_;
    QSocketNotifier* powiadamiacz_ = nullptr;
    int kod_wyjscia_ = 0;
};

} // namespace zelvok::gui
