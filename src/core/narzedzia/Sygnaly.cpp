/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that records the first signal's number in an
 * atomic and writes one byte per signal into a non-blocking pipe, so code can either check the
 * number or wait on the pipe's read end. The first call to Przejmij_sygnaly creates the pipe and
 * notes which signals were ignored at start-up, and every call installs the handler for the
 * others. Odnow_przejecie_sygnalow reinstalls the handler only after that first call.
 * Czytaj_linie_przerywalnie polls standard input together with the pipe, so a signal ends a wait
 * for input.
 */
#include "narzedzia/Sygnaly.h"

#include <QByteArray>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace zelvok {

namespace {

// The order here matches the indices of g_ignorowany and the loops over 0..2.
constexpr int kSygnaly[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> g_sygnal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");
// Read end [0], write end [1]; both stay -1 when pipe2 fails, and then the handler writes nothing.
int g_potok[2] = {-1, -1};
// Filled once, before any handler is installed: a later call would see our own handler and lose
// the ignored state.
bool g_ignorowany[3] = {false, false, false};
std::atomic<bool> g_przejete{false};

extern "C" void Obsluz_sygnal(int numer) {
    // The interrupted code may be about to read errno, which write can change.
    const int zachowany = errno;
    int brak = 0;
    // Succeeds only while the value is 0, so a later signal never overwrites the first.
    g_sygnal.compare_exchange_strong(brak, numer);
    if (g_potok[1] >= 0) {
        const unsigned char bajt = static_cast<unsigned char>(numer);
        // The write end is non-blocking, so when the pipe is full this fails instead of stalling
        // the handler, and the bytes already waiting still wake the reader.
        [[maybe_unused]] const ssize_t n = write(g_potok[1], &bajt, 1);
    }
    errno = zachowany;
}

void Pierwsze_przejecie() {
    if (pipe2(g_potok, O_CLOEXEC | O_NONBLOCK) != 0) g_potok[0] = g_potok[1] = -1;
    for (int i = 0; i < 3; ++i) {
        struct sigaction stara {};
        sigaction(kSygnaly[i], nullptr, &stara);
        g_ignorowany[i] = stara.sa_handler == SIG_IGN;
    }
}

} // namespace

void Przejmij_sygnaly() {
    static std::once_flag raz;
    std::call_once(raz, Pierwsze_przejecie);
    struct sigaction sa {};
    sa.sa_handler = Obsluz_sygnal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i)
        if (!g_ignorowany[i]) sigaction(kSygnaly[i], &sa, nullptr);
    g_przejete = true;
}

void Odnow_przejecie_sygnalow() {
    if (g_przejete) Przejmij_sygnaly();
}

// Returns the number the handler recorded, or 0 when none has been recorded since start-up or
// since Zapomnij_sygnal().
int Otrzymany_sygnal() { return g_sygnal.load(); }
void Zapomnij_sygnal() { g_sygnal.store(0); }
int Deskryptor_sygnalow() { return g_potok[0]; }

int Odbierz_sygnal() {
    int ostatni = 0;
    unsigned char bajty[16];
    for (;;) {
        // Reads until the pipe is empty, which the non-blocking read end reports as -1 (EAGAIN);
        // for bytes 2 then 15, 15 is returned.
        const ssize_t n = g_potok[0] >= 0 ? read(g_potok[0], bajty, sizeof bajty) : -1;
        if (n <= 0) break;
        ostatni = bajty[n - 1];
    }
    return ostatni;
}

QString Nazwa_sygnalu(int numer) {
    switch (numer) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("sygnał ") + QString::number(numer);
    }
}

bool Czytaj_linie_przerywalnie(QByteArray& linia) {
    linia.clear();
    for (;;) {
        // Checked before each wait, so a signal whose byte another reader already took still ends
        // the read.
        if (Otrzymany_sygnal() != 0) return false;
        pollfd fd[2] = {{STDIN_FILENO, POLLIN, 0}, {g_potok[0], POLLIN, 0}};
        const int n = poll(fd, g_potok[0] >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fd[1].revents != 0) {
            Odbierz_sygnal(); // the signal itself is looked at above
            continue;
        }
        if (fd[0].revents == 0) continue;
        char znak = 0;
        // One byte at a time, so nothing past the newline is taken from the descriptor.
        const ssize_t r = read(STDIN_FILENO, &znak, 1);
        if (r < 0 && errno == EINTR) continue;
        // At end of input a partial line counts: "abc" with no newline returns true, and the next
        // call returns false.
        if (r <= 0) return !linia.isEmpty();
        if (znak == '\n') return true;
        linia.append(znak);
    }
}

} // namespace zelvok
