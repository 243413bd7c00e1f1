/*
 * Asks the database catalogue whether a table, or a column of a table, exists, using the caller's
 * query. Each probe closes the query first and closes it again before returning, so whatever the
 * query held before is lost. Czy_jest_pole turns any error other than a cancellation into false
 * and writes its statement, with the values spelled out, to a file. Czy_jest_tabela lets errors
 * through.
 */
#include "odczyt/czy_jest_pole.h"

#include "baza/Baza.h"
#include "narzedzia/Zapis_pliku.h"

namespace zelvok {

namespace {
// Doubles each quote so the value reads back as one SQL literal: O'Brien becomes 'O''Brien'.
QString Literal_sql(const QString& s) {
    QString w = s;
    w.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + w + QLatin1Char('\'');
}
} // namespace

bool Czy_jest_pole(Zapytanie& q, const QString& tabela, const QString& kolumna, std::optional<Wiadomosc>* blad) {
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS"),
                   QStringLiteral("WHERE RDB$RELATION_NAME = ?"), QStringLiteral("AND RDB$FIELD_NAME = ?")});
    q.Ustaw_parametr(1, tabela);
    q.Ustaw_parametr(2, kolumna);
    bool wynik = false;
    try {
        q.Otworz();
        wynik = q.Liczba_pol() > 0 && !q.Pole_nr(0).Jest_null() && !q.Pole_nr(0).Jako_tekst().isEmpty();
    } catch (const BladBazy& b) {
        // A cancellation is passed on to the caller instead of being answered with false.
        if (Blad_anulowania(b.Gdscode())) throw; // stopped: nothing to diagnose
        // The statement is left for diagnosis, with its values written in.
        QString tekst;
        bool podrzucony = false;
        // The message reaches *blad only when the write was refused and the out flag podrzucony is
        // set.
        if (!Zapisz_plik(
                QStringLiteral("czy_jest_pole.sql"),
                (QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS\r\nWHERE RDB$RELATION_NAME = ") +
                 Literal_sql(tabela) + QStringLiteral("\r\nAND RDB$FIELD_NAME = ") + Literal_sql(kolumna) +
                 QStringLiteral("\r\n"))
                    .toUtf8(),
                &tekst, {}, &podrzucony) &&
            podrzucony && blad)
            *blad = Wiadomosc{QStringLiteral("Błąd"), tekst, MB_OK};
        wynik = false;
    }
    q.Zamknij();
    return wynik;
}

bool Czy_jest_tabela(Zapytanie& q, const QString& tabela) {
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?")});
    q.Ustaw_parametr(1, tabela);
    q.Otworz();
    const bool jest = !q.Eof();
    q.Zamknij();
    return jest;
}

} // namespace zelvok
