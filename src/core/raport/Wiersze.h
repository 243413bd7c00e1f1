// Difference rows and the routines that compare two values and add a row when they differ.
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace zelvok {

struct WierszRoznicy {
    QString opis, projekt1, projekt2;
    bool operator==(const WierszRoznicy&) const = default;
};
using TListaRoznic = std::vector<WierszRoznicy>;

QString NieTak(bool b);

// Reals are equal when they differ by less than a ten-thousandth of a percent of their mean;
// when their sum is 0 only equal values are.
bool Liczby_rowne(double a, double b);

// The row routines over a row sink: the run's list or one emitter's list of differences.
class Porownywarka {
  public:
    using Dodaj = std::function<void(const QString& opis, const QString& w1, const QString& w2)>;
    explicit Porownywarka(Dodaj dodaj) : dodaj_(std::move(dodaj)) {}

    void Dodaj_wiersz(const QString& d, const QString& w1, const QString& w2) const { dodaj_(d, w1, w2); }
    void Porownaj_liczby(const QString& d, double a, double b) const;
    bool Porownaj_calkowite(const QString& d, long long a, long long b, const QString& t1 = QString(),
                            const QString& t2 = QString()) const;
    bool Porownaj_opcje(const QString& d, bool a, bool b) const;

    // The same with the description built only when a row is added (descriptions with numbers are
    // costly to build for every compared value of a large project).
    template <class Opis> void Porownaj_liczby_z(Opis&& d, double a, double b) const {
        if (!Liczby_rowne(a, b)) Porownaj_liczby(d(), a, b);
    }

  private:
    Dodaj dodaj_;
};

// The list as the clipboard gets it: description, tab, value 1, tab, value 2, CR LF per row.
QString Tekst_schowka(const TListaRoznic& lista);

} // namespace zelvok
