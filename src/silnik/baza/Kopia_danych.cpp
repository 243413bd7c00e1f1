/*
 * Finds where a file holds data, copies those ranges to the same offsets of another file, and
 * compares two files over the ranges where either holds data. Odcinki_danych walks the file with
 * SEEK_DATA and SEEK_HOLE, and its list feeds both Kopiuj_odcinki and Porownaj_dane.
 * Kopiuj_odcinki tries copy_file_range first and, once the kernel refuses, finishes every
 * remaining range through a buffer. Porownaj_dane merges both files' lists with Suma and reads
 * them block by block.
 */
#include "baza/Kopia_danych.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace zelvok {

namespace {

// One block of 1 MiB: the size of each buffered read, and half of the comparison's buffer.
constexpr qint64 kBlok = qint64(1) << 20;

// Reads `n` bytes at `z`, fewer only at the file's end; -1 with errno on an error.
qint64 Czytaj(int fd, char* bufor, qint64 n, qint64 z) {
    qint64 przeczytane = 0;
    while (przeczytane < n) {
        // Positional reads retry short reads and EINTR, so a caller only gets fewer than n bytes
        // at the end of the file.
        const ssize_t r = ::pread(fd, bufor + przeczytane, static_cast<size_t>(n - przeczytane), z + przeczytane);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        przeczytane += r;
    }
    return przeczytane;
}

// Writes all n bytes at z; a write of zero bytes sets errno to EIO, so a caller always has an
// errno to report.
bool Zapisz(int fd, const char* bufor, qint64 n, qint64 z) {
    for (qint64 zapisane = 0; zapisane < n;) {
        const ssize_t w = ::pwrite(fd, bufor + zapisane, static_cast<size_t>(n - zapisane), z + zapisane);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        zapisane += w;
    }
    return true;
}

// Both lists merged into the ranges covered by either.
std::vector<Odcinek> Suma(std::vector<Odcinek> a, const std::vector<Odcinek>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end(), [](const Odcinek& x, const Odcinek& y) { return x.od < y.od; });
    std::vector<Odcinek> w;
    for (const Odcinek& o : a) {
        // Joins overlapping or touching ranges: {0,10} then {10,5} gives {0,15}, while {0,10} then
        // {4,3} stays {0,10} through the max.
        if (!w.empty() && o.od <= w.back().od + w.back().dlugosc)
            w.back().dlugosc = std::max(w.back().dlugosc, o.od + o.dlugosc - w.back().od);
        else
            w.push_back(o);
    }
    return w;
}

} // namespace

std::vector<Odcinek> Odcinki_danych(int fd, qint64 rozmiar) {
    std::vector<Odcinek> w;
    for (qint64 z = 0; z < rozmiar;) {
        const off_t dane = ::lseek(fd, z, SEEK_DATA);
        if (dane < 0) {
            if (errno == ENXIO) break; // nothing but a hole up to the end
            return {{0, rozmiar}};     // the file system cannot tell
        }
        // A file that grew after `rozmiar` was taken can report data past it.
        if (dane >= rozmiar) break;
        const off_t dziura = ::lseek(fd, dane, SEEK_HOLE);
        if (dziura < 0) return {{0, rozmiar}};
        // Taking at least dane+1 keeps the loop moving, and the min clips to the size: dane 4096,
        // hole 12288 and size 8192 give the range {4096,4096}.
        const qint64 koniec = std::min<qint64>(std::max<qint64>(dziura, dane + 1), rozmiar);
        w.push_back({dane, koniec - dane});
        z = koniec;
    }
    return w;
}

WynikKopiowania Kopiuj_odcinki(int we, int wy, const std::vector<Odcinek>& odcinki, qint64 rozmiar, int* kod) {
    bool w_jadrze = true;
    std::unique_ptr<char[]> bufor;
    for (const Odcinek& o : odcinki) {
        loff_t z = o.od;
        const loff_t koniec = o.od + o.dlugosc;
        while (z < koniec) {
            if (w_jadrze) {
                loff_t do_ = z;
                // do_ starts equal to z, so the output lands at the same offset, and the call
                // advances both by n.
                const ssize_t n = ::copy_file_range(we, &z, wy, &do_, static_cast<size_t>(koniec - z), 0);
                if (n > 0) continue;
                if (n == 0) return WynikKopiowania::Krotsza;
                if (errno == EINTR) continue;
                // Errors meaning the kernel cannot copy between these two files: the rest of every
                // range goes through the buffer, starting where the kernel stopped.
                if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM ||
                    errno == EBADF) {
                    w_jadrze = false;
                    continue;
                }
                *kod = errno;
                return WynikKopiowania::Blad;
            }
            if (!bufor) bufor = std::make_unique<char[]>(kBlok);
            const qint64 n = Czytaj(we, bufor.get(), std::min<qint64>(koniec - z, kBlok), z);
            if (n < 0) {
                *kod = errno;
                return WynikKopiowania::Blad;
            }
            // The file ended inside a range, so it shrank since its ranges were found.
            if (n == 0) return WynikKopiowania::Krotsza;
            if (!Zapisz(wy, bufor.get(), n, z)) {
                *kod = errno;
                return WynikKopiowania::Blad;
            }
            z += n;
        }
    }
    // Sets the final size, so any hole after the last range stays a hole.
    if (::ftruncate(wy, rozmiar) != 0) {
        *kod = errno;
        return WynikKopiowania::Blad;
    }
    return WynikKopiowania::Gotowa;
}

WynikPorownania Porownaj_dane(int a, int b, qint64 rozmiar, int* kod) {
    const std::vector<Odcinek> odcinki = Suma(Odcinki_danych(a, rozmiar), Odcinki_danych(b, rozmiar));
    std::unique_ptr<char[]> bufor = std::make_unique<char[]>(2 * kBlok);
    char* const pa = bufor.get();
    char* const pb = pa + kBlok;
    for (const Odcinek& o : odcinki) {
        for (qint64 z = o.od; z < o.od + o.dlugosc;) {
            const qint64 n = std::min<qint64>(o.od + o.dlugosc - z, kBlok);
            const qint64 na = Czytaj(a, pa, n, z);
            // b is not read after a fails, so errno still holds a's error.
            const qint64 nb = na < 0 ? -1 : Czytaj(b, pb, n, z);
            if (na < 0 || nb < 0) {
                *kod = errno;
                return WynikPorownania::Blad;
            }
            if (na != n || nb != n || std::memcmp(pa, pb, static_cast<size_t>(n)) != 0) return WynikPorownania::Rozne;
            z += n;
        }
    }
    return WynikPorownania::Rowne;
}

} // namespace zelvok
