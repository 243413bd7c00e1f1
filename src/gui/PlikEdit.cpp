#include "PlikEdit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

namespace zelvok::gui {

QString Filtr_qt(const QString& filtr) {
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    for (int i = 0; i + 1 < czesci.size(); i += 2) {
        QString wzorce = czesci[i + 1];
        wzorce.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString w_nawiasie = QLatin1Char('(') + wzorce + QLatin1Char(')');
        wynik << (czesci[i].trimmed().endsWith(w_nawiasie) ? czesci[i].trimmed()
                                                           : czesci[i] + QLatin1Char(' ') + w_nawiasie);
    }
    return wynik.join(QStringLiteral(";;"));
}

QStringList Pliki_przeciagniete(const QMimeData* dane) {
    QStringList pliki;
    if (!dane || !dane->hasUrls()) return pliki;
    for (const QUrl& u : dane->urls())
        if (u.isLocalFile()) pliki << u.toLocalFile();
    return pliki;
}

PlikEdit::PlikEdit(QWidget* rodzic) : QWidget(rodzic), edit_(new QLineEdit(this)), przycisk_(new QToolButton(this)) {
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    uklad->addWidget(edit_);
    uklad->addWidget(przycisk_);
    przycisk_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    przycisk_->setToolTip(QStringLiteral("Wybierz plik"));
    przycisk_->setFocusPolicy(Qt::NoFocus);
    // Drops of files are taken by the whole widget, so that a dropped file replaces the text.
    edit_->setAcceptDrops(false);
    setAcceptDrops(true);
    connect(przycisk_, &QToolButton::clicked, this, &PlikEdit::Przegladaj);
    edit_->installEventFilter(this);
}

bool PlikEdit::eventFilter(QObject* obiekt, QEvent* e) {
    // Alt with a letter is a button's shortcut (Alt+T: "Testuj"). One whose button is disabled, as
    // while a comparison runs, reaches the edit as a key press: it must not be typed into the path.
    // AltGr (Polish letters) does not come as Alt here; Ctrl+Alt is left as it is.
    if (obiekt == edit_ && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & Qt::AltModifier) && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
            !k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
    }
    return QWidget::eventFilter(obiekt, e);
}

void PlikEdit::dragEnterEvent(QDragEnterEvent* e) {
    if (!Pliki_przeciagniete(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void PlikEdit::dragMoveEvent(QDragMoveEvent* e) {
    if (!Pliki_przeciagniete(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void PlikEdit::dropEvent(QDropEvent* e) {
    const QStringList pliki = Pliki_przeciagniete(e->mimeData());
    if (pliki.isEmpty()) return;
    e->acceptProposedAction();
    edit_->setText(pliki.first());
    edit_->setFocus();
    emit upuszczono(pliki);
}

void PlikEdit::Przegladaj() {
    const QString biezacy = edit_->text().remove(QLatin1Char('"'));
    const QString folder = biezacy.isEmpty() ? QString() : QFileInfo(biezacy).absolutePath();
    // Qt's own dialog, so that it speaks the program's language on every desktop.
    QFileDialog dlg(this, QStringLiteral("Otwórz"), folder, Filtr_qt(filtr_));
    dlg.setObjectName(QStringLiteral("dialogPliku"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    if (!biezacy.isEmpty() && QFileInfo(biezacy).isFile()) dlg.selectFile(biezacy);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    edit_->setText(dlg.selectedFiles().first());
}

} // namespace zelvok::gui
