// Polish noun forms for counts.
#pragma once

#include <QString>

namespace zelvok {

QString Liczebnik(int n, const QString& rdzen, const QString& koncowka_1, const QString& koncowka_mnoga,
                  const QString& koncowka_2_4);
QString Slowo_emitor(int n);
QString Slowo_substancja(int n);
QString Slowo_punkt(int n);

} // namespace zelvok
