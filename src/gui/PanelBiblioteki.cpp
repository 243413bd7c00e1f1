#include "PanelBiblioteki.h"

#include "narzedzia/LICZEBN.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace zelvok::gui {

PanelBiblioteki::PanelBiblioteki(QWidget* rodzic)
    : QWidget(rodzic), etykieta_(new QLabel(this)), przycisk_(new QPushButton(QStringLiteral("&Biblioteka..."), this)) {
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(6);
    etykieta_->setObjectName(QStringLiteral("bibliotekaLbl"));
    etykieta_->setTextFormat(Qt::PlainText);
    etykieta_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    przycisk_->setObjectName(QStringLiteral("BibliotekaBtn"));
    przycisk_->setToolTip(QStringLiteral("Wybierz plik biblioteki substancji i róż wiatrów"));
    uklad->addWidget(etykieta_, 1);
    uklad->addWidget(przycisk_);
    connect(przycisk_, &QPushButton::clicked, this, &PanelBiblioteki::wybierz);
}

void PanelBiblioteki::Pokaz(const QString& sciezka, int ile) {
    sciezka_ = sciezka;
    ile_ = ile;
    Odswiez();
}

void PanelBiblioteki::Ostrzezenie(const QString& tekst) {
    ostrzezenie_ = tekst;
    Odswiez();
}

QString PanelBiblioteki::Tekst() const {
    QString t = QStringLiteral("Biblioteka: ") + sciezka_;
    if (ile_ >= 0)
        t +=
            QStringLiteral(" (") + QString::number(ile_) + QLatin1Char(' ') + Slowo_substancja(ile_) + QLatin1Char(')');
    return t;
}

void PanelBiblioteki::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Odswiez();
}

void PanelBiblioteki::Odswiez() {
    // The path is shortened in its middle; the count stays readable.
    const QString licznik = ile_ >= 0 ? QStringLiteral(" (") + QString::number(ile_) + QLatin1Char(' ') +
                                            Slowo_substancja(ile_) + QLatin1Char(')')
                                      : QString();
    const QString poczatek = QStringLiteral("Biblioteka: ");
    const QString znak = ostrzezenie_.isEmpty() ? QString() : QStringLiteral(" \u26A0");
    const QFontMetrics fm(etykieta_->font());
    const int miejsce = std::max(etykieta_->width() - fm.horizontalAdvance(poczatek + licznik + znak) - 4, 20);
    etykieta_->setText(poczatek + fm.elidedText(sciezka_, Qt::ElideMiddle, miejsce) + licznik + znak);
    etykieta_->setToolTip(ostrzezenie_.isEmpty() ? Tekst() : Tekst() + QLatin1Char('\n') + ostrzezenie_);
    QPalette p = palette();
    if (!ostrzezenie_.isEmpty()) p.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    etykieta_->setPalette(p);
}

} // namespace zelvok::gui
