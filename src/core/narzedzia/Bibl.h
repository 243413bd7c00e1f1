// Number texts and small string routines shared by the whole program.
#pragma once

#include <QString>
#include <QStringList>

namespace zelvok {

using Rozszerzona = long double; // extended precision of the number routines

// Decimal separator of the user's regional settings, taken once at start-up.
QChar Separator_dziesietny();
void Ustaw_separator_dziesietny(QChar s);
void Ustaw_separator_z_locale(); // from the system locale, at start-up
// Takes the separator a user asked for (an option); false when it is not one character or is one
// that would make another number or break the columns (a digit, a letter, a sign, a blank, a
// quotation mark, a control character): nothing is changed then.
bool Ustaw_separator_z_opcji(const QString& s);
// What such an option must be, for its error message.
QString Opis_separatora_z_opcji();

Rozszerzona Potega10(int n);
QString Kropka_na_separator(const QString& s);
Rozszerzona Zaokr_do_kroku(Rozszerzona krok, Rozszerzona x);
int Miejsca_znaczace(int n, Rozszerzona x);
double Zaokr_znaczace(int n, double x);
// rint(log10(|x|)) taken in extended precision, as Miejsca_znaczace takes it, for a finite x other
// than 0; the same for every such double, found faster.
int Dekada_liczby(double x);
// An emission in mg/s as kg/h (x 3.6 / 1000); a finite value stays finite even where x 3.6 alone
// leaves the range of double.
double Mg_s_na_kg_h(double mg_s);
bool Rowne_eps(double eps, double a, double b);

QString Format_ogolny(Rozszerzona x); // the general format: 15 significant digits
QString LiczbaStr(bool pusty_zero, int p, int d, Rozszerzona x);
QString LiczbaStrStala(int w, int d, Rozszerzona x);
QString LiczbaStrZnacz(int w, int d, Rozszerzona x);

// Text of a real number as every difference row shows it.
inline QString Tekst_liczby(double x) { return LiczbaStr(false, 10, 18, x); }

QString Spacje(int n);
QString Dopelnij(const QString& s, int n);
int Podziel(QStringList& tablica, const QString& separator, const QString& s);
QString Bez_cudzyslowow(const QString& s);
// A path typed or pasted into a file field: used as typed when something exists there; otherwise
// without one pair of double quotes around the whole of it (a path pasted with its quotes).
QString Sciezka_z_pola(const QString& s);
QString W_cudzyslowie(const QString& s);

// Upper case of the letters a..z only; every other character stays as it is.
QString Wielkie_ascii(const QString& s);

// x rounded half away from zero to d decimals, with the decimal separator ("###0", "##0.0000").
QString Tekst_staly(Rozszerzona x, int d);

} // namespace zelvok
