/*
 * Builds Qt's command-line parser from declared options, renders their help text, and strips Qt's
 * own toolkit options from an argument list. A program declares DeklaracjaOpcji once. Tekst_pomocy
 * makes --help from it, and OpcjeProgramu registers the same names. Czytaj then parses, checks how
 * many positional arguments there are, and turns each failure into a Polish message. Blad adds the
 * same --help hint to every message.
 */
#include "narzedzia/Opcje_programu.h"

#include <QRegularExpression>

namespace zelvok {

OpcjeProgramu::OpcjeProgramu(QString program, const std::vector<OpcjaProgramu>& opcje, int najmniej, int najwiecej)
    : program_(std::move(program)), najmniej_(najmniej), najwiecej_(najwiecej) {
    // In this mode "-o" or "-platform" is looked up as a whole option name, not as a cluster of
    // one-letter flags.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // --help and --version are answered before (Pomoc_lub_wersja); here they only must not be errors.
    parser_.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser_.addOption(QCommandLineOption(QStringLiteral("version")));
    for (const OpcjaProgramu& o : opcje)
        if (!o.nazwy.isEmpty()) parser_.addOption(QCommandLineOption(o.nazwy, QString(), o.wartosc));
}

QByteArray Tekst_pomocy(const DeklaracjaOpcji& d) {
    QByteArray t = d.przed;
    for (const OpcjaProgramu& o : d.opcje) {
        QByteArray etykieta = o.etykieta;
        if (!o.etykieta) {
            QStringList nazwy;
            // One-letter names get one dash and longer ones two, so {"o", "output"} gives "-o,
            // --output".
            for (const QString& n : o.nazwy) nazwy << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
            etykieta = nazwy.join(QStringLiteral(", ")).toUtf8();
            if (!o.wartosc.isEmpty()) etykieta += ' ' + o.wartosc.toUtf8();
        }
        const QList<QByteArray> linie = QByteArray(o.opis).split('\n');
        t += "  " + etykieta;
        if (!linie.front().isEmpty())
            t += QByteArray(std::max<qsizetype>(1, d.szerokosc - etykieta.size()), ' ') + linie.front();
        t += '\n';
        // Later lines are indented by the two leading spaces plus the column. They line up under
        // the first line's text only when the label fits the column.
        for (qsizetype i = 1; i < linie.size(); ++i) t += QByteArray(2 + d.szerokosc, ' ') + linie[i] + '\n';
    }
    return t + d.po;
}

QStringList Bez_opcji_qt(const QStringList& argumenty) {
    // QGuiApplication's and QApplication's own options, with one dash or two.
    static const QStringList z_wartoscia = {QStringLiteral("platform"),
                                            QStringLiteral("platformpluginpath"),
                                            QStringLiteral("platformtheme"),
                                            QStringLiteral("plugin"),
                                            QStringLiteral("qwindowgeometry"),
                                            QStringLiteral("qwindowicon"),
                                            QStringLiteral("qwindowtitle"),
                                            QStringLiteral("geometry"),
                                            QStringLiteral("title"),
                                            QStringLiteral("display"),
                                            QStringLiteral("name"),
                                            QStringLiteral("session"),
                                            QStringLiteral("style"),
                                            QStringLiteral("stylesheet"),
                                            QStringLiteral("qmljsdebugger"),
                                            QStringLiteral("screen")};
    static const QStringList przelaczniki = {QStringLiteral("reverse"),     QStringLiteral("nograb"),
                                             QStringLiteral("dograb"),      QStringLiteral("sync"),
                                             QStringLiteral("widgetcount"), QStringLiteral("testability")};
    QStringList wynik;
    for (qsizetype i = 0; i < argumenty.size(); ++i) {
        const QString& a = argumenty[i];
        if (a == QLatin1String("--")) {
            // Everything from "--" on, the "--" itself included, passes through untouched.
            wynik += argumenty.mid(i);
            break;
        }
        const QString nazwa = a.startsWith(QLatin1String("--")) ? a.mid(2)
                              : a.startsWith(QLatin1Char('-'))  ? a.mid(1)
                                                                : QString();
        // "--style=fusion" gives "style". A name without '=' stays whole.
        const QString bez_wartosci = nazwa.section(QLatin1Char('='), 0, 0);
        if (!nazwa.isEmpty() && z_wartoscia.contains(bez_wartosci)) {
            // "-style fusion" drops two arguments and "--style=fusion" drops one. When the name is
            // the last argument, i steps past the end and the loop ends.
            if (!nazwa.contains(QLatin1Char('='))) ++i; // its value is the next argument
            continue;
        }
        // Switches are compared by the whole name, so "--reverse=1" is kept.
        if (!nazwa.isEmpty() && przelaczniki.contains(nazwa)) continue;
        wynik << a;
    }
    return wynik;
}

QString OpcjeProgramu::Blad(const QString& tekst) const {
    return tekst + QStringLiteral("\nOpis opcji: ") + program_ + QStringLiteral(" --help");
}

QString OpcjeProgramu::Czytaj(const QStringList& argumenty) {
    // parse expects argv[0] first, so the program's name is prepended.
    if (!parser_.parse(QStringList{program_} + argumenty)) {
        const QStringList nieznane = parser_.unknownOptionNames();
        if (!nieznane.isEmpty()) {
            // As it was typed: "--foo", "-p.zelvok".
            const QString nazwa = nieznane.first();
            // The parser reports unknown names without dashes. The typed arguments before "--" are
            // searched so the message shows the name as written.
            for (const QString& a : argumenty) {
                if (a == QLatin1String("--")) break;
                const QString bez = a.section(QLatin1Char('='), 0, 0);
                if (bez == QLatin1String("--") + nazwa || bez == QLatin1Char('-') + nazwa)
                    return Blad(QStringLiteral("Nieznana opcja: ") + bez);
            }
            // When no argument matches, the name is shown with two dashes.
            return Blad(QStringLiteral("Nieznana opcja: --") + nazwa);
        }
        // "Missing value after '--format'.", "Unexpected value after '--testuj'."
        static const QRegularExpression nazwa_opcji(QStringLiteral("'([^']*)'"));
        // Takes the option's name from the first single-quoted part of the parser's English error
        // text. When there is none, the name stays empty.
        const QRegularExpressionMatch m = nazwa_opcji.match(parser_.errorText());
        const QString nazwa = m.hasMatch() ? m.captured(1) : QString();
        if (parser_.errorText().startsWith(QLatin1String("Unexpected value"))) // "--testuj=1"
            return Blad(QStringLiteral("Opcja ") + nazwa + QStringLiteral(" nie przyjmuje wartości"));
        // Any other parse error is reported as a missing value.
        return Blad(QStringLiteral("Brak wartości po opcji ") + nazwa);
    }
    const QStringList pozycyjne = parser_.positionalArguments();
    if (pozycyjne.size() > najwiecej_)
        return Blad(QStringLiteral("Za dużo argumentów: ") + pozycyjne.mid(najwiecej_).join(QLatin1Char(' ')));
    if (pozycyjne.size() < najmniej_) return Blad(QStringLiteral("Za mało argumentów."));
    // An empty result means success. After it, Jest, Wartosc and Pozycyjne read what was parsed.
    return QString();
}

} // namespace zelvok
