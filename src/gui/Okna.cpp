#include "Okna.h"

#include "narzedzia/Komunikat.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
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

int Pokaz_komunikat(const QString& tytul, const QString& tekst, int flagi, QWidget* rodzic) {
    if (Podglad()) return Podglad()(tytul, tekst, flagi);
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(rodzic ? rodzic : QApplication::activeWindow());
    box.setWindowTitle(tytul);
    box.setText(t);
    box.setTextFormat(Qt::PlainText);
    // The whole text, a long path in it too: the box is as wide as its longest line (up to most of
    // the screen), as the label wraps only at blanks.
    if (auto* etykieta = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        int najdluzsza = 0;
        const QFontMetrics miary(etykieta->font());
        for (const QString& linia : t.split(QLatin1Char('\n')))
            najdluzsza = std::max(najdluzsza, miary.horizontalAdvance(linia));
        const QScreen* ekran = box.screen();
        const int najwiecej = ekran ? ekran->availableGeometry().width() * 4 / 5 : 1200;
        etykieta->setMinimumWidth(std::min(najdluzsza + 8, najwiecej));
    }
    if (flagi == MB_YESNO_PYTANIE) {
        box.setIcon(QMessageBox::Question);
        QPushButton* tak = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
        box.setDefaultButton(tak);
        box.exec();
        return box.clickedButton() == tak ? ID_TAK : ID_NIE;
    }
    box.setIcon(flagi == MB_OK_WYKRZYKNIK ? QMessageBox::Warning : QMessageBox::NoIcon);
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
