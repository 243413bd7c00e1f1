// What a path given as a file names, in words a user understands when it is not a regular file.
#pragma once

#include <QString>
#include <optional>

namespace zelvok {

enum class RodzajSciezki {
    ZwyklyPlik,
    Brak, // nothing there (or the way to it cannot be walked)
    Folder,
    Potok,         // a named pipe (FIFO)
    Urzadzenie,    // a character or block device
    Gniazdo,       // a socket
    PlikSystemowy, // a regular file of the kernel's own file systems (/proc, /sys): no stored data
    PetlaDowiazan, // symbolic links that lead round in a circle
};

// A path in a Windows form: a drive letter ("C:\Projekty\x.zelvok", "C:/…") or a share
// ("\\serwer\udział\…"). No such path names a file on this machine; a server on Windows takes it.
bool Sciezka_windows(const QString& sciezka);

// Looks at the path through its links, without opening it (a pipe would block).
RodzajSciezki Rodzaj_sciezki(const QString& sciezka);
// The open file lies on one of the kernel's own file systems (/proc, /sys, …).
bool Plik_systemowy(int fd);

// Why `sciezka` cannot be read as a project or library file: "Nie znaleziono pliku: <path>" when
// there is nothing, otherwise what it is ("\"<path>\" nie jest zwykłym plikiem, tylko folderem.");
// nullopt for a regular file. `nazwa`: how the messages name it, when not by `sciezka`.
std::optional<QString> Dlaczego_nie_plik(const QString& sciezka, const QString& nazwa = QString());
// The same for a kind already looked up, the path named `nazwa`.
std::optional<QString> Opis_rodzaju(RodzajSciezki r, const QString& nazwa);

} // namespace zelvok
