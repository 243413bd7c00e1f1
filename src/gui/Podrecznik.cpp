/*
 * Finds the user's manual by trying fixed places in order and opens it through a replaceable
 * opener, falling back to the desktop's handler. On failure it shows a message that either lists
 * the places it tried or names the file that could not be opened.
 */
#include "Podrecznik.h"

#include "Okna.h"
#include "narzedzia/Komunikat.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zelvok::gui {

namespace {

std::function<bool(const QUrl&)>& Otwieranie() {
    // This is a function-local static, so an opener set through Ustaw_otwieranie_podrecznika stays
    // in force for the rest of the run.
    static std::function<bool(const QUrl&)> f;
    return f;
}

QStringList Miejsca_podrecznika() {
    // Installed: <prefix>/libexec/porownaj_projekty/ holds the programs, <prefix>/share/doc/... the manual.
    const QDir program(QCoreApplication::applicationDirPath());
    // The order decides which copy wins: first the installed copy two levels above the program's
    // folder, then the system documentation folder, then the source tree named at build time.
    return {QDir::cleanPath(program.filePath(QStringLiteral("../../share/doc/porownaj_projekty/podrecznik.md"))),
            QStringLiteral("/usr/share/doc/porownaj_projekty/podrecznik.md"), QStringLiteral(PODRECZNIK_W_ZRODLACH)};
}

} // namespace

QString Sciezka_podrecznika() {
    for (const QString& p : Miejsca_podrecznika())
        if (QFileInfo(p).isFile()) return p;
    return QString();
}

void Otworz_podrecznik(QWidget* rodzic) {
    const QString p = Sciezka_podrecznika();
    const QUrl adres = QUrl::fromLocalFile(p);
    // An empty path never reaches the opener, and a failed opening falls through to the message
    // below.
    if (!p.isEmpty() && (Otwieranie() ? Otwieranie()(adres) : QDesktopServices::openUrl(adres))) return;
    Pokaz_komunikat(QStringLiteral("Podręcznik"),
                    p.isEmpty() ? QStringLiteral("Nie znaleziono podręcznika programu. Szukano w:\r") +
                                      Miejsca_podrecznika().join(QLatin1Char('\r'))
                                : QStringLiteral("Nie można otworzyć podręcznika programu: ") + p +
                                      QStringLiteral("\rOtwórz go w przeglądarce albo edytorze tekstu."),
                    MB_OK, rodzic);
}

void Ustaw_otwieranie_podrecznika(std::function<bool(const QUrl&)> otworz) { Otwieranie() = std::move(otworz); }

} // namespace zelvok::gui
