// The options of every program, read with QCommandLineParser: "--opcja wartosc", "--opcja=wartosc",
// "--" before file names, single-dash options read as whole words ("-o", "-q"). Anything the
// program does not know, a missing value or a surplus argument is a Polish message for the user
// (the program then ends with exit code 2).
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvok {

struct OpcjaProgramu {
    QStringList nazwy;           // without dashes: {"o"}, {"format"}
    QString wartosc = QString(); // the name of its value; empty for a switch
};

// The arguments of a program whose QGuiApplication is not built yet, without the options Qt takes
// for itself ("-platform NAZWA", "--style=NAZWA", "-reverse", ...): they can then be checked before
// anything needs a display. Nothing after "--" is taken out.
QStringList Bez_opcji_qt(const QStringList& argumenty);

class OpcjeProgramu {
  public:
    // `program` names the program in the hint to its --help; the positional arguments allowed
    // number from `najmniej` to `najwiecej`.
    OpcjeProgramu(QString program, const std::vector<OpcjaProgramu>& opcje, int najmniej, int najwiecej);

    // The arguments without the program's name. An empty result when they are fine, otherwise the
    // message and the hint, one line each.
    QString Czytaj(const QStringList& argumenty);

    bool Jest(const QString& nazwa) const { return parser_.isSet(nazwa); }
    QString Wartosc(const QString& nazwa) const { return parser_.value(nazwa); }
    QStringList Pozycyjne() const { return parser_.positionalArguments(); }

  private:
    QString Blad(const QString& tekst) const;

    QString program_;
    QCommandLineParser parser_;
    int najmniej_, najwiecej_;
};

} // namespace zelvok
