// The byte work of a snapshot: a copy of a file's data that keeps its holes, and a comparison of
// the copy with the file as it is afterwards.
//
// Only the file's data is copied: the ranges that SEEK_DATA and SEEK_HOLE find (the whole file where
// the file system cannot tell), so a sparse file makes a sparse copy and its holes are never read,
// written or counted against the free space. The comparison reads the data of both files again, so
// a writer that changed the file during the copy and then put its times back, or wrote through a
// shared mapping that changes no time at all, is seen by the bytes it changed.
#pragma once

#include <QtGlobal>
#include <vector>

namespace zelvok {

struct Odcinek {
    qint64 od = 0, dlugosc = 0;
};

// The data ranges of the open file up to `rozmiar`, in order; one range over the whole file where
// the file system does not report holes.
std::vector<Odcinek> Odcinki_danych(int fd, qint64 rozmiar);

enum class WynikKopiowania { Gotowa, Krotsza, Blad };

// Copies the ranges of `we` to the same places of `wy` (in the kernel where it can, otherwise
// through a buffer) and gives `wy` the size `rozmiar`; what lies between them stays a hole.
// Krotsza when the file ended before a range did; Blad with *kod (errno).
WynikKopiowania Kopiuj_odcinki(int we, int wy, const std::vector<Odcinek>& odcinki, qint64 rozmiar, int* kod);

enum class WynikPorownania { Rowne, Rozne, Blad };

// Whether the first `rozmiar` bytes of both files are the same, read over the ranges where either
// of them holds data (holes read as zeros).
WynikPorownania Porownaj_dane(int a, int b, qint64 rozmiar, int* kod);

} // namespace zelvok
