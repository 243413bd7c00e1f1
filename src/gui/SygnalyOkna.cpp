#include "SygnalyOkna.h"

#include "baza/Sygnaly.h"
#include "porownaj_projekty_u.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <csignal>

namespace zelvok::gui {

SygnalyOkna::SygnalyOkna(TfrmPorownaj& okno) : okno_(okno) {
    if (Deskryptor_sygnalow() < 0) return;
    powiadamiacz_ = new QSocketNotifier(Deskryptor_sygnalow(), QSocketNotifier::Read, this);
    connect(powiadamiacz_, &QSocketNotifier::activated, this, &SygnalyOkna::Odebrano);
}

void SygnalyOkna::Odebrano() {
    const int sygnal = Odbierz_sygnal();
    Zapomnij_sygnal();
    if (sygnal == 0) return;
    if (sygnal == SIGINT) {
        if (okno_.W_trakcie()) okno_.PrzerwijBtnClick();
        return;
    }
    kod_wyjscia_ = 128 + sygnal;
    // Dialogs first: a question or a file dialog waiting for an answer would hold the run.
    for (int i = 0; i < 16; ++i) {
        QWidget* modalne = QApplication::activeModalWidget();
        if (!modalne || modalne == &okno_) break;
        if (auto* dialog = qobject_cast<QDialog*>(modalne))
            dialog->reject();
        else
            modalne->close();
    }
    okno_.close();
}

} // namespace zelvok::gui
