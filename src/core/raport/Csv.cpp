#include "raport/Formaty.h"

#include "raport/Zmiana.h"

#include <QRegularExpression>

namespace zelvok {

namespace {

// A spreadsheet runs a cell that begins with "=", "+", "-" or "@" as a formula, and some skip a
// leading tab or carriage return before looking. Texts come from the projects (symbols, names), so
// such a text gets a leading apostrophe, which the spreadsheet shows as text; numbers ("-2,5", "+3")
// stay numbers.
bool Jak_formula(const QString& t) {
    if (t.isEmpty()) return false;
    const QChar c = t.front();
    if (c == QLatin1Char('\t') || c == QLatin1Char('\r')) return true;
    if (c != QLatin1Char('=') && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('@')) return false;
    static const QRegularExpression liczba(QStringLiteral("^[-+]?[0-9]+([.,][0-9]+)?([Ee][-+]?[0-9]+)?$"));
    return !liczba.match(t).hasMatch();
}

QString Pole_csv(const QString& tekst) {
    QString t = Jedna_linia(tekst);
    if (Jak_formula(tekst) || Jak_formula(t)) t.prepend(QLatin1Char('\''));
    const bool cudzyslow = t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) ||
                           (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace()));
    if (!cudzyslow) return t;
    QString w = t;
    w.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + w + QLatin1Char('"');
}

void Rekord(QString& t, const QStringList& pola) {
    for (int i = 0; i < pola.size(); ++i) {
        if (i > 0) t += QLatin1Char(';');
        t += Pole_csv(pola[i]);
    }
    t += QStringLiteral("\r\n");
}

} // namespace

QByteArray Raport_csv(const ModelRaportu& m) {
    QString t;
    Rekord(t, {QStringLiteral("sekcja"), QStringLiteral("emitor"), QStringLiteral("opis"), QStringLiteral("projekt 1"),
               QStringLiteral("projekt 2"), QStringLiteral("zmiana [%]")});
    for (const WierszRaportu& w : m.wiersze)
        Rekord(t, {Klucz_sekcji(w.sekcja), w.emitor, w.opis, w.projekt1, w.projekt2, Tekst_zmiany(Zmiana_wiersza(w))});
    const QString przebieg = Klucz_sekcji(Sekcja::Przebieg);
    if (!m.podsumowanie.trimmed().isEmpty())
        Rekord(t, {przebieg, QString(), m.podsumowanie, QString(), QString(), QString()});
    Rekord(t, {przebieg, QString(), m.Opis_konca(), QString(), QString(), QString()});
    if (m.stan == StanKonca::Blad && !m.przyczyna.isEmpty())
        Rekord(t, {przebieg, QString(), m.przyczyna, QString(), QString(), QString()});
    if (!m.ostrzezenie.isEmpty()) Rekord(t, {przebieg, QString(), m.ostrzezenie, QString(), QString(), QString()});
    return QByteArray("\xEF\xBB\xBF") + t.toUtf8();
}

} // namespace zelvok
