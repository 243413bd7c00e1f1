// Where the command line puts its list: a file named with -o, written through a temporary file
// beside it and renamed only after a complete write, or standard output. Every failure is a Polish
// text for standard error; the caller ends with code 2.
#pragma once

#include "narzedzia/Zapis_pliku.h"
#include "raport/Formaty.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace zelvok {

// First thing in main: a standard descriptor that the caller closed (">&-") gets /dev/null, so that no
// file opened later (a database!) takes its number and receives the list; a closed standard output
// is then reported as a write error.
void Zabezpiecz_deskryptory_standardowe();

// The list's form when no --format was given: tsv (the clipboard's bytes, with a CR inside some
// descriptions) into a file or a pipe, and aligned text when a person reads standard output on a
// terminal, where such a CR would overwrite the beginning of the row.
FormatRaportu Format_domyslny(bool do_pliku, bool terminal);

// Why a spreadsheet (--format xlsx) cannot go where -o names, empty when it can: it goes into a file
// named with -o only, never onto a terminal or into a pipe (standard output, a device, a fifo).
QString Blad_wyjscia_arkusza(const QString& sciezka);

class WyjscieCli {
  public:
    // opcja: the option that named the file, for the messages.
    explicit WyjscieCli(QString sciezka, QString opcja = QStringLiteral("-o"))
        : sciezka_(std::move(sciezka)), opcja_(std::move(opcja)) {}

    // Before any work: the output file is none of the files read (given as path and what it is),
    // through links and other spellings too, and it can be created. Empty when all is well.
    QString Przygotuj(const std::vector<std::pair<QString, QString>>& wejscia);
    // Writes the whole list; empty when it reached its place.
    QString Zapisz(const QByteArray& dane);
    // Nothing is written: a file prepared is given up, the path left as it was.
    void Porzuc();

  private:
    QString sciezka_, opcja_;
    std::unique_ptr<ZapisPliku> plik_;
};

} // namespace zelvok
