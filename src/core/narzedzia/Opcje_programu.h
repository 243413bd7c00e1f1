// The options of every program, read with QCommandLineParser: "--opcja wartosc", "--opcja=wartosc",
// "--" before file names, single-dash options read as whole words ("-o", "-q"). Anything the
// program does not know, a missing value or a surplus argument is a Polish message for the user
// (the program then ends with exit code 2).
#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvok {

struct OpcjaProgramu {
    QStringList nazwy;           // without dashes: {"o"}, {"format"}; none: a line of the help only
    QString wartosc = QString(); // the name of its value; empty for a switch
    // The help's text: its first line beside the option, the next ones under the first.
    const char* opis = "";
    const char* etykieta = nullptr; // the help's label when it is not the names and the value ("--")
};

// A program's options declared once: what OpcjeProgramu reads and what --help shows.
struct DeklaracjaOpcji {
    QString program;
    const char* przed;                // the help up to and with "Opcje:"
    std::vector<OpcjaProgramu> opcje; // in the help's order
    int szerokosc = 19;               // of the labels' column
    const char* po = "";              // the help after the options
    int najmniej = 0, najwiecej = 0;  // positional arguments allowed
};

// The --help text: `przed`, each option's label ("  --format FORMAT") padded to the column and its
// text, then `po`.
QByteArray Tekst_pomocy(const DeklaracjaOpcji& d);

// The arguments of a program whose QGuiApplication is not built yet, without the options Qt takes
// for itself ("-platform NAZWA", "--style=NAZWA", "-reverse", ...): they can then be checked before
// anything needs a display. Nothing after "--" is taken out.
QStringList Bez_opcji_qt(const QStringList& argumenty);

class OpcjeProgramu {
  public:
    // `program` names the program in the hint to its --help; the positional arguments allowed
    // number from `najmniej` to `najwiecej`.
    OpcjeProgramu(QString program, const std::vector<OpcjaProgramu>& opcje, int najmniej, int najwiecej);
    explicit OpcjeProgramu(const DeklaracjaOpcji& d) : OpcjeProgramu(d.program, d.opcje, d.najmniej, d.najwiecej) {}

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
