// The probe for an optional column of a project table.
#pragma once

#include "narzedzia/Komunikat.h"

#include <QString>
#include <optional>

namespace zelvok {

class Zapytanie;

// Whether the table of the query's database has the column. The probe never fails: after an error
// it writes its statement to "czy_jest_pole.sql" in the working folder and answers false. The
// working folder may be shared: a planted link or another user's file at that name is left alone
// and *blad (when given) receives the message for the user; other failures to write stay silent.
bool Czy_jest_pole(Zapytanie& q, const QString& tabela, const QString& kolumna,
                   std::optional<Wiadomosc>* blad = nullptr);

// Whether the query's database has the table (its catalogue asked; an error is thrown on).
bool Czy_jest_tabela(Zapytanie& q, const QString& tabela);

} // namespace zelvok
