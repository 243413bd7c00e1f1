/*
 * Implements the report on the process side: each callback becomes a protocol message written to
 * an output descriptor, and the window's messages come from an input descriptor. Three threads
 * share Wspolne under one mutex. The run's thread appends to a buffer and flushes it when asked or
 * once it exceeds 32 KiB. A detached reader splits input into lines, raises the stop flag on
 * "stop" and queues every other valid message as an answer. A heartbeat thread writes "zyje"
 * periodically. Questions block on that queue and fall back to a default when input ends.
 */
#include "proces/RaportProcesu.h"

#include "baza/Sygnaly.h"
#include "narzedzia/Komunikat.h"
#include "proces/MapaWProtokole.h"
#include "proces/Protokol.h"
#include "raport/ModelRaportu.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace zelvok::proces {

// Shared by the run's thread, the reader of standard input and the heartbeat. The reader may
// outlive the report (it waits in read()), so it holds its own reference.
struct RaportProcesu::Wspolne {
    // fd_we is read only by the reader thread; fd_wy is written only with the mutex held, so
    // messages from different threads never interleave.
    int fd_we, fd_wy;
    std::mutex mutex;
    std::condition_variable zmiana;
    QByteArray bufor; // written but not yet sent
    std::deque<Wiadomosc> odpowiedzi;
    std::atomic<bool> stop{false};
    bool koniec_wejscia = false;
    bool koniec_raportu = false;

    // The caller holds the mutex. write() may be partial, hence the loop. The buffer is cleared
    // even after a failed write, so it does not grow once the window has gone.
    void Oproznij_zablokowany() {
        const char* p = bufor.constData();
        qsizetype n = bufor.size();
        while (n > 0) {
            const ssize_t w = write(fd_wy, p, static_cast<std::size_t>(n));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break; // the window has gone: nothing more to tell it
            p += w;
            n -= w;
        }
        bufor.clear();
    }

    void Czytaj() {
        QByteArray linia;
        char blok[4096];
        for (;;) {
            // read() blocks, which is why this thread is detached and keeps its own shared_ptr to
            // Wspolne.
            const ssize_t n = read(fd_we, blok, sizeof blok);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            for (ssize_t i = 0; i < n; ++i) {
                // Bytes after the last line feed when input ends are never handed to Przyjmij.
                if (blok[i] != '\n') {
                    linia += blok[i];
                    continue;
                }
                Przyjmij(linia);
                linia.clear();
            }
        }
        // The window has gone or closed our input: stop as after "Przerwij".
        const std::lock_guard l(mutex);
        // Setting koniec_wejscia wakes any question waiting in Odpowiedz, and stop makes
        // Przerwac() return true.
        koniec_wejscia = true;
        stop = true;
        zmiana.notify_all();
    }

    void Przyjmij(const QByteArray& linia) {
        QString blad;
        const std::optional<Wiadomosc> w = Odczytaj(linia, Nadawca::Okno, &blad);
        if (!w) {
            std::fprintf(stderr, "Błąd protokołu: %s\n", blad.toUtf8().constData());
            return;
        }
        // The stop flag is atomic and set before the lock is taken. "stop" itself is never queued,
        // so a pending question keeps waiting for its own answer.
        if (w->rodzaj == QLatin1String("stop")) {
            stop = true;
            Anuluj_operacje();
        }
        const std::lock_guard l(mutex);
        if (w->rodzaj != QLatin1String("stop")) odpowiedzi.push_back(*w);
        zmiana.notify_all();
    }

    // The next answer, or nothing when the window has gone.
    std::optional<Wiadomosc> Odpowiedz() {
        std::unique_lock l(mutex);
        // Queued answers are still returned after input ends; nothing is returned only once the
        // queue is empty and input is closed.
        zmiana.wait(l, [this] { return !odpowiedzi.empty() || koniec_wejscia; });
        if (odpowiedzi.empty()) return std::nullopt;
        Wiadomosc w = odpowiedzi.front();
        odpowiedzi.pop_front();
        return w;
    }

    void Bij(int co_ile_ms) {
        std::unique_lock l(mutex);
        // The first "zyje" goes out at once, then one every co_ile_ms. The predicate wakes the
        // wait early when the destructor sets koniec_raportu.
        while (!koniec_raportu) {
            bufor += Zakoduj(QStringLiteral("zyje"),
                             {QString::number(Ukonczone_wywolania()), Klucze_plikow(Pliki_w_wywolaniu())});
            Oproznij_zablokowany();
            zmiana.wait_for(l, std::chrono::milliseconds(co_ile_ms), [this] { return koniec_raportu; });
        }
    }
};

RaportProcesu::RaportProcesu(int fd_we, int fd_wy, int co_ile_ms_zyje) : w_(std::make_shared<Wspolne>()) {
    w_->fd_we = fd_we;
    w_->fd_wy = fd_wy;
    // The greeting is in the buffer before the heartbeat thread starts, so it precedes the first
    // "zyje" on the wire.
    Wyslij(QString::fromLatin1(kPowitanie), {QString::number(kWersjaProtokolu)});
    std::thread([w = w_] { w->Czytaj(); }).detach();
    serce_ = std::thread([w = w_, co_ile_ms_zyje] { w->Bij(co_ile_ms_zyje); });
}

RaportProcesu::~RaportProcesu() {
    {
        const std::lock_guard l(w_->mutex);
        // Under the lock, the remaining buffer is flushed and the heartbeat is woken so that it
        // exits; join then waits for it. The reader is not waited for.
        w_->koniec_raportu = true;
        w_->Oproznij_zablokowany();
        w_->zmiana.notify_all();
    }
    if (serce_.joinable()) serce_.join();
}

void RaportProcesu::Wyslij(const QString& rodzaj, const QStringList& pola, bool od_razu) {
    const std::lock_guard l(w_->mutex);
    w_->bufor += Zakoduj(rodzaj, pola);
    // Ordinary messages are batched up to 32 KiB, while the question methods call Wyslij without
    // the flag.
    if (od_razu || w_->bufor.size() > 32 * 1024) w_->Oproznij_zablokowany();
}

void RaportProcesu::Status(const QString& tekst, bool) {
    // wczytano_substancje_ is set only by a status starting "Znaleziono " after Dodaj_do_historii
    // has run.
    if (polaczono_biblioteke_ && tekst.startsWith(QStringLiteral("Znaleziono "))) wczytano_substancje_ = true;
    Wyslij(QStringLiteral("status"), {tekst}, false);
}

void RaportProcesu::Podsumowanie(const QString& tekst) { Wyslij(QStringLiteral("podsumowanie"), {tekst}, false); }

void RaportProcesu::Wiersz(const QString& opis, const QString& w1, const QString& w2) {
    Wyslij(QStringLiteral("wiersz"), {opis, w1, w2}, false);
}

void RaportProcesu::Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) {
    Wyslij(QStringLiteral("wiersz_emitora"), {symbol, opis, w1, w2}, false);
}

void RaportProcesu::Emitory_mapy(const std::vector<ElementMapy>& emitory) {
    Wyslij_emitory_mapy(emitory, [this](const QString& r, const QStringList& p) { Wyslij(r, p, false); });
}

void RaportProcesu::Siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2) {
    Wyslij_siatki_mapy(siatka1, siatka2, [this](const QString& r, const QStringList& p) { Wyslij(r, p, false); });
}

void RaportProcesu::Poczatek_sekcji(Sekcja s) { Wyslij(QStringLiteral("sekcja"), {Klucz_sekcji(s)}, false); }

void RaportProcesu::Postep(int pozycja) { Wyslij(QStringLiteral("postep"), {QString::number(pozycja)}, false); }

int RaportProcesu::Komunikat(const QString& tytul, const QString& tekst, int flagi) {
    // If the window has gone, a yes/no question is answered ID_NIE and any other message box
    // ID_OK.
    const int domyslna = flagi == MB_YESNO_PYTANIE ? ID_NIE : ID_OK;
    Wyslij(QStringLiteral("komunikat"), {QString::number(flagi), tytul, tekst});
    for (;;) {
        const std::optional<Wiadomosc> w = w_->Odpowiedz();
        if (!w) return domyslna;
        bool liczba = false;
        const int przycisk = w->pola.value(0).toInt(&liczba);
        // Only "przycisk" with ID_OK, ID_TAK or ID_NIE ends the wait; any other answer is reported
        // on stderr and dropped.
        if (w->rodzaj == QLatin1String("przycisk") && liczba &&
            (przycisk == ID_OK || przycisk == ID_TAK || przycisk == ID_NIE))
            return przycisk;
        std::fprintf(stderr, "Błąd protokołu: oczekiwano odpowiedzi na komunikat\n");
    }
}

bool RaportProcesu::Wybierz_plik_biblioteki(QString& sciezka) {
    Wyslij(QStringLiteral("wybierz_biblioteke"), {sciezka});
    for (;;) {
        const std::optional<Wiadomosc> w = w_->Odpowiedz();
        // End of input or "brak_pliku" returns false and leaves sciezka unchanged.
        if (!w || w->rodzaj == QLatin1String("brak_pliku")) return false;
        if (w->rodzaj == QLatin1String("plik")) {
            sciezka = w->pola.value(0);
            if (wybrano_biblioteke) wybrano_biblioteke(sciezka);
            return true;
        }
        std::fprintf(stderr, "Błąd protokołu: oczekiwano pliku biblioteki\n");
    }
}

void RaportProcesu::Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) {
    polaczono_biblioteke_ = true;
    Wyslij(QStringLiteral("historia"), {sciezka1, sciezka2});
}

// True after "stop", after the window closes the input, or after a signal.
bool RaportProcesu::Przerwac() const { return w_->stop.load() || Otrzymany_sygnal() != 0; }

} // namespace zelvok::proces
