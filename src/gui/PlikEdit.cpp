#include "PlikEdit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace zelvok::gui {

QString Filtr_qt(const QString& filtr) {
    const QStringList czesci = filtr.split(QLatin1Char('|'));
    QStringList wynik;
    for (int i = 0; i + 1 < czesci.size(); i += 2) {
        QString wzorce = czesci[i + 1];
        wzorce.replace(QLatin1Char(';'), QLatin1Char(' '));
        wynik << czesci[i] + QStringLiteral(" (") + wzorce + QLatin1Char(')');
    }
    return wynik.join(QStringLiteral(";;"));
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
    connect(przycisk_, &QToolButton::clicked, this, &PlikEdit::Przegladaj);
}

void PlikEdit::Przegladaj() {
    const QString biezacy = edit_->text().remove(QLatin1Char('"'));
    const QString folder = biezacy.isEmpty() ? QString() : QFileInfo(biezacy).absolutePath();
    const QString plik = QFileDialog::getOpenFileName(this, QString(), folder, Filtr_qt(filtr_));
    if (!plik.isEmpty()) edit_->setText(plik);
}

} // namespace zelvok::gui
