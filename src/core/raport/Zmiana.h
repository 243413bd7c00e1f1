// The size of a change: how much the two values of a difference row differ, relative to the larger
// of them, when both are numbers as the rows show them.
#pragma once

#include "raport/ModelRaportu.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace zelvok {

// A value of a row read as a number: an optional sign, digits, a decimal separator (the program's,
// a point or a comma) with digits after it, an exponent; the texts Wyglada_na_liczbe takes, and
// those written with a separator chosen by --separator. None for a text, a flag ("tak", "nie"), an
// empty value or a number beyond the range of double.
std::optional<double> Liczba_wiersza(QStringView s);

// |a - b| / max(|a|, |b|), from 0 to 2; 0 for two zeros. None when a value is not a number.
std::optional<double> Zmiana_wzgledna(const QString& w1, const QString& w2);
inline std::optional<double> Zmiana_wiersza(const WierszRoznicy& w) { return Zmiana_wzgledna(w.projekt1, w.projekt2); }

// The change in percent as the reports show it, with the program's decimal separator: two decimals
// at most ("12,5", "33,33", "100"), two significant digits below a hundredth ("0,00012"); empty for
// none.
QString Tekst_zmiany(std::optional<double> zmiana);

// A threshold in percent as a user types it ("5", "2,5", "0.5"); none for anything else or a
// negative or infinite value.
std::optional<double> Prog_z_tekstu(const QString& s);

// Whether a threshold in percent hides a row of this change: only a numeric change smaller than
// the threshold (a change equal to it, up to the rounding of the division, stays).
bool Ukryty_progiem(std::optional<double> zmiana, double prog_procent);

// Takes out the rows a threshold hides; the number taken out.
int Ukryj_ponizej_progu(std::vector<WierszRaportu>& wiersze, double prog_procent);

// "Ukryto 3 wiersze ze zmianą mniejszą niż 5%."
QString Opis_ukrytych(int ukryte, double prog_procent);

// The threshold's text: "5", "2,5".
QString Tekst_progu(double prog_procent);

} // namespace zelvok
