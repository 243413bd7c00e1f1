/*
 * Writes the comparison as an indented JSON object. It holds one object per row, the keys of the
 * uncompared sections, the end state as a key and as text, and a header with the three files, the
 * date and the program version. The keys for the end section, error, reason and warning appear
 * only in the states that carry them.
 */
#include "raport/Formaty.h"

#include "raport/Zmiana.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zelvok {

namespace {

QJsonObject Plik(const OpisPliku& p) {
    QJsonObject o{{QStringLiteral("sciezka"), p.sciezka}};
    // Size and change time are added only for an existing file (size not -1); a missing file is
    // just its path.
    if (p.rozmiar >= 0) {
        o.insert(QStringLiteral("rozmiar"), static_cast<double>(p.rozmiar));
        o.insert(QStringLiteral("zmieniony"), p.zmieniony.toString(Qt::ISODate));
    }
    return o;
}

} // namespace

QByteArray Raport_json(const ModelRaportu& m) {
    QJsonArray wiersze;
    for (const WierszRaportu& w : m.wiersze) {
        const std::optional<double> zmiana = Zmiana_wiersza(w);
        // Zmiana_wiersza's value is multiplied by 100, so 0.25 is written as 25; a row without a
        // change gets JSON null.
        wiersze.append(QJsonObject{{QStringLiteral("opis"), w.opis},
                                   {QStringLiteral("projekt1"), w.projekt1},
                                   {QStringLiteral("projekt2"), w.projekt2},
                                   {QStringLiteral("sekcja"), Klucz_sekcji(w.sekcja)},
                                   {QStringLiteral("emitor"), w.emitor},
                                   {QStringLiteral("zmiana"), zmiana ? QJsonValue(*zmiana * 100) : QJsonValue()}});
    }
    QJsonArray nieporownane;
    for (Sekcja s : m.Nieporownane()) nieporownane.append(Klucz_sekcji(s));
    const NaglowekRaportu& n = m.naglowek;
    QJsonObject o{{QStringLiteral("wiersze"), wiersze},
                  {QStringLiteral("podsumowanie"), m.podsumowanie},
                  {QStringLiteral("wynik"), Klucz_stanu(m.stan)},
                  {QStringLiteral("koniec"), m.Opis_konca()},
                  {QStringLiteral("nieporownane"), nieporownane},
                  {QStringLiteral("naglowek"), QJsonObject{{QStringLiteral("projekt1"), Plik(n.projekt1)},
                                                           {QStringLiteral("projekt2"), Plik(n.projekt2)},
                                                           {QStringLiteral("biblioteka"), Plik(n.biblioteka)},
                                                           {QStringLiteral("data"), n.data.toString(Qt::ISODate)},
                                                           {QStringLiteral("wersja"), n.wersja}}}};
    // Only a run that ended early (zatrzymany, przerwany, blad) gets "sekcja_konca". It is null
    // when that run ended before its first section.
    if (m.stan != StanKonca::Ukonczony && m.stan != StanKonca::Niewykonany)
        o.insert(QStringLiteral("sekcja_konca"),
                 m.sekcja_konca ? QJsonValue(Klucz_sekcji(*m.sekcja_konca)) : QJsonValue());
    if (m.stan == StanKonca::Blad) o.insert(QStringLiteral("blad"), m.przyczyna);
    // "przyczyna" is written whenever a reason is set, so after an error the same text appears
    // under both "blad" and "przyczyna".
    if (!m.przyczyna.isEmpty()) o.insert(QStringLiteral("przyczyna"), m.przyczyna);
    if (!m.ostrzezenie.isEmpty()) o.insert(QStringLiteral("ostrzezenie"), m.ostrzezenie);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace zelvok
