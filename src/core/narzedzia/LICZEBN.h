// Polish noun forms for counts.
#pragma once

#include <QString>

namespace zelvok {

// The form of a noun (with its adjectives) after the number n, as subject or object: jeden for 1
// ("1 źródło liniowe"), dwa_cztery for 2-4, 22-24, ... but not 12-14 ("2 źródła liniowe"), piec for
// 0, 5-21, 25-31, ... ("5 źródeł liniowych").
QString Forma_liczebnika(int n, const QString& jeden, const QString& dwa_cztery, const QString& piec);
// The number and that form: "2 źródła liniowe".
QString Ile(int n, const QString& jeden, const QString& dwa_cztery, const QString& piec);
// After "z" (genitive, "żaden z ..."): "z 1 wiersza", "z 2 wierszy", "z 5 wierszy".
QString Z_ilu(int n, const QString& dopelniacz_1, const QString& dopelniacz_mnogi);

QString Liczebnik(int n, const QString& rdzen, const QString& koncowka_1, const QString& koncowka_mnoga,
                  const QString& koncowka_2_4);
QString Slowo_emitor(int n);
QString Slowo_substancja(int n);
QString Slowo_punkt(int n);

} // namespace zelvok
