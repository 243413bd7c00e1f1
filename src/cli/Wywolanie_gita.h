// The command line as git's external diff program (diff.zelvok.command) and file names taken as the
// bytes the caller gave.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zelvok {

// git appends seven arguments to the command: path, old file, old hex, old mode, new file, new hex,
// new mode (a missing side is /dev/null with "." for its hex and mode); for a rename or a copy two
// more: the new path and git's text about it ("similarity index 90%\nrename from a\nrename to b\n").
// The options of diff.zelvok.command stand before them. Names are kept as git gave them, in bytes.
struct WywolanieGita {
    QByteArray sciezka, stary, nowy;
    QByteArray nowa_sciezka, opis; // the nine-argument form only
    QString stary_hex, nowy_hex;
    bool dodany = false, usuniety = false;
    qsizetype liczba_argumentow = 7; // how many arguments of the command line are git's
    bool Przeniesiony() const { return !nowa_sciezka.isEmpty(); }
    bool Skopiowany() const;  // git's text says "copy from"
    int Podobienstwo() const; // the percent of git's "similarity index", -1 without one
};

// git's call when the arguments (without the program's name) end with git's seven or nine.
std::optional<WywolanieGita> Jako_wywolanie_gita(const std::vector<QByteArray>& argumenty);

// A name for a header line, quoted as git quotes names with core.quotePath=false: a name with a
// control character, a double quote or a backslash is put in double quotes with C escapes (\t, \n,
// \", \\ and \ooo in octal for the rest); letters beyond ASCII (Polish ones) stay as they are. Unlike
// git, a byte that is not part of valid UTF-8 is written as \ooo (and the name quoted), so that the
// output stays valid UTF-8.
QByteArray Nazwa_jak_w_gicie(const QByteArray& nazwa);

// The path under which this process opens the file named by `bajty`. Qt reads file names as UTF-8
// and turns a byte that is not valid UTF-8 into U+FFFD, so such a name would no longer name the
// file: it is then opened by its bytes and named as /proc/self/fd/N (the descriptor stays open to the
// process's end). Other names, and a name that cannot be opened, come back as they are.
QString Sciezka_do_otwarcia(const QByteArray& bajty);

// The positional arguments as the bytes of the command line: each one's argument, matched from the
// end (where the files stand), when its text reads the same.
std::vector<QByteArray> Bajty_pozycyjnych(const QStringList& pozycyjne, const std::vector<QByteArray>& argumenty);

} // namespace zelvok
