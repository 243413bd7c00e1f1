#include "straz/Straz.h"

#include "baza/Aktywnosc.h"
#include "baza/Silnik.h"
#include "narzedzia/Sprzatanie.h"
#include "narzedzia/Sygnaly.h"
#include "narzedzia/Znaki_sterujace.h"

#include <QByteArray>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zelvok {

namespace {

constexpr int kSygnalyAwarii[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kZbiory = 1 << kLiczbaRol; // sets of roles
constexpr auto kTerminSygnalu = std::chrono::seconds(2);

// Messages prepared before they are needed: a signal handler may only write them. Each is a
// whole buffer that is swapped in by pointer, never changed in place.
struct Teksty {
    std::array<QByteArray, kLiczbaRol> awaria;   // "...podczas odczytu pliku ...\n", per role
    std::array<QByteArray, kLiczbaRol> protokol; // "awaria\t<role>\n"
    std::array<QByteArray, kZbiory> zastoj;      // the no-progress message, per set of files in calls
};
std::atomic<const Teksty*> g_teksty{nullptr};
std::atomic<int> g_bez_postepu_s{0};
std::atomic<bool> g_protokol{false};
std::atomic<bool> g_dziala{false};
std::atomic<int> g_kod_wyjscia{-1};
std::atomic<std::int64_t> g_termin_wyjscia_ms{0}; // on the steady clock; 0: none

// The thread writing protocol lines to standard output (0: none).
std::atomic<pthread_t> g_piszacy{0};

std::mutex g_mutex_zastoju;
QString g_opis_zastoju;

void Pisz(int fd, const char* dane, std::size_t n) noexcept {
    while (n > 0) {
        const ssize_t w = write(fd, dane, n);
        if (w <= 0) return;
        dane += w;
        n -= static_cast<std::size_t>(w);
    }
}
void Pisz(int fd, const QByteArray& b) noexcept { Pisz(fd, b.constData(), static_cast<std::size_t>(b.size())); }
void Pisz(int fd, const char* s) noexcept { Pisz(fd, s, std::strlen(s)); }

const char* Nazwa_awarii(int sygnal) noexcept {
    switch (sygnal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    default:
        return "SIGABRT";
    }
}

// Every way the guard ends the process at once: what was registered to go goes first (only calls
// that are safe in a signal handler).
[[noreturn]] void Wyjdz_natychmiast(int kod) noexcept {
    Usun_zarejestrowane();
    _exit(kod);
}

extern "C" void Obsluz_awarie(int sygnal) {
    const Teksty* t = g_teksty.load();
    // The crashing thread's own call names the file; failing that, the first file of those in calls.
    RolaPliku r = Plik_w_wywolaniu_watku();
    const unsigned pliki = Pliki_w_wywolaniu();
    for (RolaPliku k : kKolejnoscRol)
        if (r == RolaPliku::Brak && W_wywolaniu(pliki, k)) r = k;
    const int rola = static_cast<int>(r);
    if (t) {
        if (g_protokol.load()) {
            // Another thread in the middle of its lines finishes them first; the crash line takes
            // standard output over for good then. When that thread's write waits for a window that
            // does not read, or this thread crashed inside its own lines, a line may stand half
            // written: the crash line is left out rather than put inside it (the window names the
            // file from the heartbeat, and standard error says the rest).
            bool wolne = false;
            for (int i = 0; i < 200 && !wolne; ++i) {
                pthread_t nikt{};
                if (g_piszacy.compare_exchange_strong(nikt, pthread_self())) {
                    wolne = true;
                } else {
                    if (pthread_equal(nikt, pthread_self())) break;
                    const timespec ms{0, 1000000};
                    nanosleep(&ms, nullptr);
                }
            }
            if (wolne) Pisz(STDOUT_FILENO, t->protokol[static_cast<std::size_t>(rola)]);
        }
        Pisz(STDERR_FILENO, "Błąd: program przerwał nieoczekiwany błąd (");
        Pisz(STDERR_FILENO, Nazwa_awarii(sygnal));
        Pisz(STDERR_FILENO, ")");
        Pisz(STDERR_FILENO, t->awaria[static_cast<std::size_t>(rola)]);
    }
    Wyjdz_natychmiast(2);
}

} // namespace

ZapisWierszy::ZapisWierszy() noexcept {
    // Writers take turns with each other and with a crash line (which keeps standard output to the end).
    for (pthread_t nikt{}; !g_piszacy.compare_exchange_weak(nikt, pthread_self()); nikt = pthread_t{}) {
        const timespec chwila{0, 100000};
        nanosleep(&chwila, nullptr);
    }
}
ZapisWierszy::~ZapisWierszy() { g_piszacy.store(pthread_t{}); }

namespace {

// A prepared line: the names in it cannot act on a terminal.
QByteArray Linia(const QString& s) { return (Znaki_sterujace_jawnie(s) + QLatin1Char('\n')).toUtf8(); }

const Teksty* Przygotuj(const UstawieniaStrazy& u) {
    // Every set of texts is kept for the process's life: a handler may be reading an earlier one.
    static std::mutex mutex;
    static std::vector<std::unique_ptr<Teksty>> wszystkie;
    const std::lock_guard blokada(mutex);
    auto* t = wszystkie.emplace_back(std::make_unique<Teksty>()).get();
    const QString sciezki[kLiczbaRol] = {QString(), u.biblioteka, u.projekt1, u.projekt2};
    for (int r = 0; r < kLiczbaRol; ++r) {
        const auto rola = static_cast<RolaPliku>(r);
        const auto i = static_cast<std::size_t>(r);
        t->awaria[i] = Linia(r == 0 ? QStringLiteral(".")
                                    : QStringLiteral(" podczas odczytu ") + Opis_pliku(rola, sciezki[r]) +
                                          QStringLiteral(". Plik może być uszkodzony."));
        t->protokol[i] = "awaria\t" + Klucz_roli(rola).toUtf8() + '\n';
    }
    for (unsigned pliki = 0; pliki < kZbiory; ++pliki) {
        const QString opis = Opis_plikow(pliki, u.projekt1, u.projekt2, u.biblioteka);
        t->zastoj[pliki] =
            Linia(QStringLiteral("Błąd: odczyt ") + (opis.isEmpty() ? QStringLiteral("danych") : opis) +
                  QStringLiteral(" nie postępował przez %1 s i został przerwany. Plik może być uszkodzony.")
                      .arg(u.bez_postepu_s));
    }
    return t;
}

// The engine's cancel may itself wait (a remote attachment on a dead network): the guard's own
// deadlines must not wait with it.
void Anuluj_w_tle() { std::thread(Anuluj_operacje).detach(); }

// zawsze: at the start; otherwise only where the default action is back (the engine puts it back after
// some of its own calls: user functions, blob filters), never over a handler someone else installed.
void Zainstaluj_obsluge_awarii(bool zawsze) {
    struct sigaction sa {};
    sa.sa_handler = Obsluz_awarie;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = static_cast<int>(SA_RESETHAND);
    for (int s : kSygnalyAwarii) {
        struct sigaction obecna {};
        if (zawsze || (sigaction(s, nullptr, &obecna) == 0 && obecna.sa_handler == SIG_DFL)) sigaction(s, &sa, nullptr);
    }
}

void Pilnuj() {
    using ZegarStrazy = std::chrono::steady_clock;
    std::int64_t ostatnie = Ukonczone_wywolania();
    ZegarStrazy::time_point postep = ZegarStrazy::now(), sygnal_od{}, zastoj_od{};
    int sygnal = 0;
    bool zastoj = false;
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Zainstaluj_obsluge_awarii(false);
        const ZegarStrazy::time_point teraz = ZegarStrazy::now();
        if (const std::int64_t termin = g_termin_wyjscia_ms.load();
            termin != 0 &&
            std::chrono::duration_cast<std::chrono::milliseconds>(teraz.time_since_epoch()).count() > termin) {
            Wyjdz_natychmiast(g_kod_wyjscia.load());
        }
        if (sygnal == 0 && (sygnal = Otrzymany_sygnal()) != 0) {
            sygnal_od = teraz;
            Anuluj_w_tle();
        }
        // Only a call into the engine can keep a stopped run from returning; what the run does after
        // it (writing the differences found) is not cut short.
        if (sygnal != 0 && teraz - sygnal_od > kTerminSygnalu && Pliki_w_wywolaniu() != 0) {
            Pisz(STDERR_FILENO, (QStringLiteral("Porównanie przerwane sygnałem ") + Nazwa_sygnalu(sygnal) +
                                 QStringLiteral("; silnik bazy danych nie zakończył odczytu w ciągu 2 s, więc "
                                                "różnic nie wypisano.\n"))
                                    .toUtf8());
            Wyjdz_natychmiast(128 + sygnal);
        }
        const std::int64_t teraz_wywolan = Ukonczone_wywolania();
        const unsigned pliki = Pliki_w_wywolaniu();
        if (teraz_wywolan != ostatnie || pliki == 0) {
            ostatnie = teraz_wywolan;
            postep = teraz;
            zastoj = false;
            continue;
        }
        const int limit = g_bez_postepu_s.load();
        if (limit <= 0) continue;
        const Teksty* t = g_teksty.load();
        if (!zastoj && teraz - postep > std::chrono::seconds(limit)) {
            zastoj = true;
            zastoj_od = teraz;
            {
                const std::lock_guard blokada(g_mutex_zastoju);
                g_opis_zastoju = QString::fromUtf8(t->zastoj[pliki]).trimmed();
                g_opis_zastoju.remove(0, QStringLiteral("Błąd: ").size());
            }
            Anuluj_w_tle();
        } else if (zastoj && teraz - zastoj_od > kTerminSygnalu) {
            Pisz(STDERR_FILENO, t->zastoj[pliki]);
            Wyjdz_natychmiast(2);
        }
    }
}

} // namespace

void Termin_wyjscia(int kod, int ms) {
    if (!g_dziala) return;
    g_kod_wyjscia = kod;
    g_termin_wyjscia_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count() +
        ms;
}

QString Opis_zastoju() {
    const std::lock_guard blokada(g_mutex_zastoju);
    return g_opis_zastoju;
}

void Uruchom_straz(const UstawieniaStrazy& u) {
    g_bez_postepu_s = u.bez_postepu_s;
    g_protokol = u.protokol;
    g_teksty = Przygotuj(u);
    static std::once_flag raz;
    std::call_once(raz, [] {
        Zainstaluj_obsluge_awarii(true);
        Przed_zamknieciem_silnika([](int kod) { Termin_wyjscia(kod, 5000); });
        std::thread(Pilnuj).detach();
        g_dziala = true;
    });
}

} // namespace zelvok
