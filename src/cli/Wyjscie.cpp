/*
 * Sends the command line's output either to a file prepared through ZapisPliku or to standard
 * output, and guards the three standard descriptors at start. Zabezpiecz_deskryptory_standardowe
 * must run before any other open; it sets a flag that Zapisz later reads to refuse writing to a
 * closed standard output. WyjscieCli::Przygotuj creates the ZapisPliku and checks it against the
 * inputs, after which Zapisz appends and commits it, or Porzuc gives it up.
 */
#include "Wyjscie.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelvok {

namespace {
bool g_wyjscie_zamkniete = false;
}

void Zabezpiecz_deskryptory_standardowe() {
    for (int fd = 0; fd <= 2; ++fd) {
        // fcntl fails with EBADF only for a closed descriptor; an open one, or any other error,
        // leaves fd as it is.
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (fd == STDOUT_FILENO) g_wyjscie_zamkniete = true;
        const int nowy = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // The loop runs upward, so lower descriptors are already open and open usually returns fd
        // itself; otherwise dup2 moves it there. A failed open leaves fd closed.
        if (nowy >= 0 && nowy != fd) {
            ::dup2(nowy, fd);
            ::close(nowy);
        }
    }
}

FormatRaportu Format_domyslny(bool do_pliku, bool terminal) {
    // No -o with standard output on a terminal gives Tekst; -o, or a pipe, gives Tsv.
    return !do_pliku && terminal ? FormatRaportu::Tekst : FormatRaportu::Tsv;
}

QString Blad_wyjscia_arkusza(const QString& sciezka) {
    const QString tylko_do_pliku = QStringLiteral("Format xlsx zapisuje arkusz tylko do pliku podanego po -o "
                                                  "(nie na terminal ani do potoku): dodaj -o PLIK.xlsx.");
    if (sciezka.isEmpty()) return tylko_do_pliku;
    struct stat st {};
    // A path that does not exist yet, a regular file or a directory passes here; an existing fifo
    // or device is refused.
    if (::stat(QFile::encodeName(sciezka).constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return tylko_do_pliku;
    return QString();
}

QString WyjscieCli::Przygotuj(const std::vector<std::pair<QString, QString>>& wejscia) {
    if (sciezka_.isEmpty()) return QString();
    // Compares a path with each non-empty input through Ten_sam_plik; the first match gives the
    // message.
    auto ten_sam = [&](const QString& sciezka) -> QString {
        for (const auto& [wejscie, opis] : wejscia)
            if (!wejscie.isEmpty() && Ten_sam_plik(sciezka, wejscie))
                return QStringLiteral("Plik wyjściowy ") + sciezka_ + QStringLiteral(" jest ") + opis +
                       QStringLiteral(": ") + wejscie + QStringLiteral("\rNic nie zapisano; podaj po ") + opcja_ +
                       QStringLiteral(" inny plik.");
        return QString();
    };
    // Checked before opening, so nothing is created when -o names an input directly.
    if (QString blad = ten_sam(sciezka_); !blad.isEmpty()) return blad;
    OpcjeZapisu opcje;
    opcje.urzadzenia = true; // /dev/null, a pipe
    plik_ = std::make_unique<ZapisPliku>(sciezka_, opcje);
    if (!plik_->Otworz()) return plik_->Komunikat();
    // The file that will really be written, after the links of the user's own folders.
    if (QString blad = ten_sam(plik_->Cel()); !blad.isEmpty()) {
        // The resolved target is an input, so the opened file is given up before returning.
        plik_->Porzuc();
        return blad;
    }
    return QString();
}

void WyjscieCli::Porzuc() {
    if (plik_) plik_->Porzuc();
    plik_.reset();
}

QString WyjscieCli::Zapisz(const QByteArray& dane) {
    if (plik_) {
        // The commit runs only after a complete append; either failure returns ZapisPliku's own
        // message.
        if (plik_->Dopisz(dane) && plik_->Zatwierdz()) return QString();
        return plik_->Komunikat();
    }
    if (g_wyjscie_zamkniete) return QStringLiteral("Błąd zapisu na standardowe wyjście: jest zamknięte.");
    // Cleared so that a nonzero errno after the write belongs to this write; zero gives the
    // generic short-write text.
    errno = 0;
    const std::size_t zapisane = std::fwrite(dane.constData(), 1, static_cast<std::size_t>(dane.size()), stdout);
    // fflush comes first so that an error in the buffered bytes is also caught.
    const bool ok =
        std::fflush(stdout) == 0 && zapisane == static_cast<std::size_t>(dane.size()) && !std::ferror(stdout);
    if (ok) return QString();
    const int numer = errno;
    return QStringLiteral("Błąd zapisu na standardowe wyjście: ") +
           (numer ? Opis_bledu_systemu(numer) : QStringLiteral("nie wszystko zostało zapisane."));
}

} // namespace zelvok
