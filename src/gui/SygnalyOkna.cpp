#include "SygnalyOkna.h"

#include "narzedzia/Sygnaly.h"
#include "porownaj_projekty_u.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <csignal>

namespace zelvok::gui {

SygnalyOkna::SygnalyOkna() {
    if (Deskryptor_sygnalow() < 0) return;
    powiadamiacz_ = new QSocketNotifier(Deskryptor_sygnalow(), QSocketNotifier::Read, this);
    connect(powiadamiacz_, &QSocketNotifier::activated, this, &SygnalyOkna::Odebrano);
}

void SygnalyOkna::Odebrano() {
    const int sygnal = Odbierz_sygnal();
    Zapomnij_sygnal();
    if (sygnal == 0) return;
    if (sygnal == SIGINT) {
        if (okno_ && okno_->W_trakcie()) okno_->PrzerwijBtnClick();
        return;
    }
    kod_wyjscia_ = 128 + sygnal;
    // Dialogs first: a question or a file dialog waiting for an answer would hold the run.
    for (int i = 0; i < 16; ++i) {
        QWidget* modalne = QApplication::activeModalWidget();
        if (!modalne || modalne == okno_) break;
        if (auto* dialog = qobject_cast<QDialog*>(modalne))
            dialog->done(QDialog::Rejected);
        else
            modalne->close();
    }
    // A dialog opened from now on (the next start-up message, a question that follows) is closed
    // as soon as it shows.
    if (!filtr_) {
        filtr_ = true;
        qApp->installEventFilter(this);
    }
    if (okno_) okno_->close(); // a run in progress is stopped first; the window closes at its end
}

bool SygnalyOkna::eventFilter(QObject* obiekt, QEvent* zdarzenie) {
    if (zdarzenie->type() == QEvent::Show && kod_wyjscia_ != 0) {
        auto* dialog = qobject_cast<QDialog*>(obiekt);
        if (dialog && dialog->isWindow())
            QMetaObject::invokeMethod(
                dialog,
                [d = QPointer<QDialog>(dialog)] {
                    if (d) d->done(QDialog::Rejected);
                },
                Qt::QueuedConnection);
    }
    return QObject::eventFilter(obiekt, zdarzenie);
}

} // namespace zelvok::gui
