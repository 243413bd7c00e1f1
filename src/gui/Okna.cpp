#include "Okna.h"

#include "narzedzia/Komunikat.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <algorithm>

namespace zelvok::gui {

namespace {

class PolskieTeksty : public QTranslator {
  public:
    QString translate(const char* kontekst, const char* tekst, const char*, int) const override {
        // The file dialog's own texts (its title "Open" among them) come from Qt's translation.
        if (kontekst && qstrcmp(kontekst, "QFileDialog") == 0) return QString();
        static const QHash<QString, QString> teksty = {
            {QStringLiteral("&Yes"), QStringLiteral("&Tak")},
            {QStringLiteral("Yes"), QStringLiteral("&Tak")},
            {QStringLiteral("&No"), QStringLiteral("&Nie")},
            {QStringLiteral("No"), QStringLiteral("&Nie")},
            {QStringLiteral("OK"), QStringLiteral("&OK")},
            {QStringLiteral("&OK"), QStringLiteral("&OK")},
            {QStringLiteral("Cancel"), QStringLiteral("&Anuluj")},
            {QStringLiteral("&Cancel"), QStringLiteral("&Anuluj")},
            {QStringLiteral("Help"), QStringLiteral("&Pomoc")},
            {QStringLiteral("Abort"), QStringLiteral("Pr&zerwij")},
            {QStringLiteral("Retry"), QStringLiteral("Powtó&rz")},
            {QStringLiteral("Ignore"), QStringLiteral("&Ignoruj")},
            {QStringLiteral("Yes to &All"), QStringLiteral("&Tak wszyst.")},
            {QStringLiteral("N&o to All"), QStringLiteral("N&ie wszyst.")},
            {QStringLiteral("Error"), QStringLiteral("Błąd")},
            {QStringLiteral("Information"), QStringLiteral("Informacja")},
            {QStringLiteral("Question"), QStringLiteral("Pytanie")},
            {QStringLiteral("&Open"), QStringLiteral("&Otwórz")},
            {QStringLiteral("&Save"), QStringLiteral("&Zapisz")},
            {QStringLiteral("Open"), QStringLiteral("&Otwórz")},
            {QStringLiteral("Save"), QStringLiteral("&Zapisz")},
            {QStringLiteral("Close"), QStringLiteral("&Zamknij")},
        };
        const auto it = teksty.constFind(QString::fromUtf8(tekst));
        return it == teksty.constEnd() ? QString() : it.value();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

namespace {
std::function<int(const QString&, const QString&, int)>& Podglad() {
    static std::function<int(const QString&, const QString&, int)> p;
    return p;
}
} // namespace

void Ustaw_podglad_komunikatow(std::function<int(const QString&, const QString&, int)> podglad) {
    Podglad() = std::move(podglad);
}

namespace {

// The widest a message box's text may be on this screen: Qt makes a box at most as wide as the
// screen when the screen is at most 1024 pixels wide, otherwise at most 480 pixels narrower (and
// not over 1000); the icon and the margins take their share of that.
int Najszersza_etykieta(const QMessageBox& box) {
    const QScreen* ekran = box.screen();
    const int szer = ekran ? ekran->availableGeometry().width() : 1024;
    const int pudelko = szer <= 1024 ? szer : std::min(szer - 480, 1000);
    int obok = 0;
    if (const QLayout* u = box.layout()) {
        const QMargins m = u->contentsMargins();
        obok += m.left() + m.right() + std::max(u->spacing(), 6);
    }
    if (const auto* ikona = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        obok += ikona->sizeHint().width();
    return std::max(pudelko - obok - 24, 120);
}

// A word wider than the label (a long path) may break after a slash, or anywhere when a piece is
// still too wide: a zero-width space marks the places, as the label wraps only at breaks.
QString Lamliwy(const QString& tekst, const QFontMetrics& miary, int szer) {
    const QChar przerwa(0x200B);
    QStringList linie = tekst.split(QLatin1Char('\n'));
    for (QString& linia : linie) {
        QStringList slowa = linia.split(QLatin1Char(' '));
        for (QString& slowo : slowa) {
            if (miary.horizontalAdvance(slowo) <= szer) continue;
            QString nowe, kawalek;
            for (const QChar z : slowo) {
                if (!kawalek.isEmpty() && miary.horizontalAdvance(kawalek + z) > szer) {
                    nowe += kawalek + przerwa;
                    kawalek.clear();
                }
                kawalek += z;
                if (z == QLatin1Char('/') || z == QLatin1Char('\\')) {
                    nowe += kawalek + przerwa;
                    kawalek.clear();
                }
            }
            slowo = nowe + kawalek;
        }
        linia = slowa.join(QLatin1Char(' '));
    }
    return linie.join(QLatin1Char('\n'));
}

} // namespace

int Pokaz_komunikat(const QString& tytul, const QString& tekst, int flagi, QWidget* rodzic) {
    if (Podglad()) return Podglad()(tytul, tekst, flagi);
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(rodzic ? rodzic : QApplication::activeWindow());
    box.setWindowTitle(tytul);
    box.setTextFormat(Qt::PlainText);
    box.setIcon(flagi == MB_YESNO_PYTANIE   ? QMessageBox::Question
                : flagi == MB_OK_WYKRZYKNIK ? QMessageBox::Warning
                                            : QMessageBox::NoIcon);
    // The whole text, a long path in it too: the box is as wide as its longest line, but never
    // wider than Qt lets a box be on this screen (a label wider than its box would be cut at the
    // right edge); longer lines wrap at blanks, a long path after its slashes.
    box.setText(t);
    if (auto* etykieta = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        const QFontMetrics miary(etykieta->font());
        const int najwiecej = Najszersza_etykieta(box);
        int najdluzsza = 0;
        for (const QString& linia : t.split(QLatin1Char('\n')))
            najdluzsza = std::max(najdluzsza, miary.horizontalAdvance(linia));
        if (najdluzsza + 8 > najwiecej) box.setText(Lamliwy(t, miary, najwiecej - 8));
        etykieta->setMinimumWidth(std::min(najdluzsza + 8, najwiecej));
    }
    if (flagi == MB_YESNO_PYTANIE) {
        QPushButton* tak = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
        box.setDefaultButton(tak);
        box.exec();
        return box.clickedButton() == tak ? ID_TAK : ID_NIE;
    }
    box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
    box.exec();
    return ID_OK;
}

bool Zaladuj_tlumaczenie_qt(QApplication& app) {
    static QTranslator qt;
    if (!qt.isEmpty()) return true;
    if (!qt.load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&qt);
}

void Zainstaluj_polskie_teksty(QApplication& app) {
    // Qt's Polish texts first; the package's own button texts, installed later, take precedence.
    Zaladuj_tlumaczenie_qt(app);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    static PolskieTeksty tlumacz;
    app.installTranslator(&tlumacz);
}

} // namespace zelvok::gui
