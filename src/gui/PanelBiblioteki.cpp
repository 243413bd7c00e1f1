/*
 * Shows the state of the substance library in one label next to a button that only emits wybierz.
 * Pokaz, Ostrzezenie and Sprawdzaj_plik each store their part of the state and call Odswiez. Each
 * resize calls Odswiez too, so the label is rebuilt from sciezka_, ile_, ostrzezenie_ and
 * sprawdzaj_ whenever any of them changes. Odswiez fits the text to the label's width and keeps
 * the full wording from Tekst in the tooltip and the accessible name; a missing library or a
 * warning turns the text red.
 */
#include "PanelBiblioteki.h"

#include "narzedzia/LICZEBN.h"

#include <QDir>
#include <QFileInfo>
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
    // The Ignored horizontal policy lets the label shrink below its text width, so a long path
    // never widens the panel; Odswiez shortens the text instead.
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

void PanelBiblioteki::Sprawdzaj_plik(bool sprawdzaj) {
    sprawdzaj_ = sprawdzaj;
    Odswiez();
}

bool PanelBiblioteki::Brak_pliku() const {
    // A blank or whitespace-only path counts as missing whatever sprawdzaj_ says; a non-blank path
    // is checked on disk only when sprawdzaj_ is set.
    return sciezka_.trimmed().isEmpty() || (sprawdzaj_ && !QFileInfo(sciezka_).isFile());
}

QString PanelBiblioteki::Tekst() const {
    if (sciezka_.trimmed().isEmpty())
        return QStringLiteral("Nie wskazano biblioteki substancji i róż wiatrów (zwykle plik SUBST_WSK_ROZE.FB). "
                              "Wybierz ją przyciskiem \"Biblioteka…\".");
    if (Brak_pliku())
        return QStringLiteral("Nie znaleziono pliku biblioteki substancji i róż wiatrów: ") +
               QDir::toNativeSeparators(sciezka_) + QStringLiteral(". Wybierz go przyciskiem \"Biblioteka…\".");
    QString t = QStringLiteral("Biblioteka: ") + sciezka_;
    // A negative count means the library has not been read yet and adds nothing; Slowo_substancja
    // gives the word form that matches the number.
    if (ile_ >= 0)
        t +=
            QStringLiteral(" (") + QString::number(ile_) + QLatin1Char(' ') + Slowo_substancja(ile_) + QLatin1Char(')');
    return t;
}

void PanelBiblioteki::resizeEvent(QResizeEvent* e) {
    // The base class handles the event first, then Odswiez fits the text to the new width.
    QWidget::resizeEvent(e);
    Odswiez();
}

void PanelBiblioteki::Odswiez() {
    // The label's width as the panel's layout gives it (also before that layout has run).
    const int szerokosc = std::max(width() - przycisk_->sizeHint().width() - layout()->spacing(), 20);
    QPalette p = palette();
    if (Brak_pliku()) {
        // Said before any run, in the longest words that fit the label; the whole text, with the
        // path, is the tooltip.
        const QStringList warianty =
            sciezka_.trimmed().isEmpty()
                ? QStringList{QStringLiteral("Brak biblioteki: wybierz ją przyciskiem \"Biblioteka…\" \u26A0"),
                              QStringLiteral("Brak biblioteki: wybierz \"Biblioteka…\" \u26A0"),
                              QStringLiteral("Brak biblioteki: \"Biblioteka…\" \u26A0")}
                : QStringList{QStringLiteral("Brak pliku biblioteki: wybierz go przyciskiem \"Biblioteka…\" \u26A0"),
                              QStringLiteral("Brak pliku biblioteki: wybierz \"Biblioteka…\" \u26A0"),
                              QStringLiteral("Brak pliku biblioteki: \"Biblioteka…\" \u26A0"),
                              QStringLiteral("Brak biblioteki: \"Biblioteka…\" \u26A0")};
        const QFontMetrics fm(etykieta_->font());
        QString krotki = warianty.last();
        // The variants are ordered from longest to shortest and the first that fits is used; if
        // none fits, the last and shortest one is elided at its end.
        for (const QString& w : warianty)
            if (fm.horizontalAdvance(w) <= szerokosc) {
                krotki = w;
                break;
            }
        etykieta_->setText(fm.elidedText(krotki, Qt::ElideRight, szerokosc));
        // The tooltip holds the full Tekst and, when a warning is set, the warning on its own
        // line.
        etykieta_->setToolTip(ostrzezenie_.isEmpty() ? Tekst() : Tekst() + QLatin1Char('\n') + ostrzezenie_);
        etykieta_->setAccessibleName(Tekst());
        p.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
        etykieta_->setPalette(p);
        return;
    }
    // The path is shortened in its middle; the count stays readable.
    const QString licznik = ile_ >= 0 ? QStringLiteral(" (") + QString::number(ile_) + QLatin1Char(' ') +
                                            Slowo_substancja(ile_) + QLatin1Char(')')
                                      : QString();
    const QString poczatek = QStringLiteral("Biblioteka: ");
    const QString znak = ostrzezenie_.isEmpty() ? QString() : QStringLiteral(" \u26A0");
    const QFontMetrics fm(etykieta_->font());
    // The path gets the width left after the prefix, the count and the warning mark, less 4
    // pixels, and never less than 20. With a 300-pixel label and 120 pixels of fixed text, the
    // path is elided in its middle to 176 pixels.
    const int miejsce = std::max(szerokosc - fm.horizontalAdvance(poczatek + licznik + znak) - 4, 20);
    etykieta_->setText(poczatek + fm.elidedText(sciezka_, Qt::ElideMiddle, miejsce) + licznik + znak);
    etykieta_->setToolTip(ostrzezenie_.isEmpty() ? Tekst() : Tekst() + QLatin1Char('\n') + ostrzezenie_);
    etykieta_->setAccessibleName(Tekst());
    // The palette is copied from the panel on each call, so when there is no warning the text
    // colour goes back to normal.
    if (!ostrzezenie_.isEmpty()) p.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x00));
    etykieta_->setPalette(p);
}

} // namespace zelvok::gui
