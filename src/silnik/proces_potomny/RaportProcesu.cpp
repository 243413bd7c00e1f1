#include "proces_potomny/RaportProcesu.h"

#include "narzedzia/Komunikat.h"
#include "narzedzia/Sygnaly.h"
#include "narzedzia/Znaki_sterujace.h"
#include "proces/MapaWProtokole.h"
#include "proces/Protokol.h"
#include "proces/Wiadomosci.h"
#include "raport/ModelRaportu.h"
#include "straz/Straz.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace zelvok::proces {

// The question the run has asked and waits to have answered.
enum class Pytanie { Brak, Komunikat, Biblioteka };

// Shared by the run's thread, the reader of standard input and the heartbeat. The reader may
// outlive the report (it waits in read()), so it holds its own reference.
struct RaportProcesu::Wspolne {
    int fd_we, fd_wy;
    std::mutex mutex;
    std::condition_variable zmiana;
    QByteArray bufor; // written but not yet sent
    Pytanie pytanie = Pytanie::Brak;
    int flagi_pytania = 0;
    std::optional<WiadomoscOkna> odpowiedz; // the answer to the open question, once it has come
    std::atomic<bool> stop{false};
    bool koniec_wejscia = false;
    bool koniec_raportu = false;

    void Oproznij_zablokowany() {
        // A crash line from another thread waits for the end of this write, so that it never lands
        // inside one of these lines (a pipe keeps only writes of up to 4 KiB whole).
        const ZapisWierszy zapis;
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

    static void Blad_protokolu(const QString& opis) {
        std::fprintf(stderr, "Błąd protokołu: %s\n", Znaki_sterujace_jawnie(opis).toUtf8().constData());
    }

    void Czytaj() {
        QByteArray linia;
        bool za_dluga = false;
        char blok[65536];
        for (;;) {
            const ssize_t n = read(fd_we, blok, sizeof blok);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            const char* p = blok;
            const char* const koniec = blok + n;
            while (p < koniec) {
                const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(koniec - p)));
                const char* do_ = lf ? lf : koniec;
                // A line past the limit is not kept: what follows up to its line feed is dropped.
                if (!za_dluga && linia.size() + (do_ - p) <= kNajdluzszaLinia)
                    linia.append(p, do_ - p);
                else
                    za_dluga = true;
                if (!lf) break;
                if (za_dluga)
                    Blad_protokolu(QStringLiteral("wiersz dłuższy niż %1 bajtów; pominięto").arg(kNajdluzszaLinia));
                else
                    Przyjmij(linia);
                linia.clear();
                za_dluga = false;
                p = lf + 1;
            }
            if (za_dluga) linia = QByteArray(); // its memory goes at once
        }
        // The window has gone or closed our input: stop as after "Przerwij".
        const std::lock_guard l(mutex);
        koniec_wejscia = true;
        stop = true;
        zmiana.notify_all();
    }

    void Przyjmij(QByteArray linia) {
        if (linia.endsWith('\r')) linia.chop(1); // a client that ends its lines with CR LF
        QString blad;
        std::optional<WiadomoscOkna> w = Odczytaj_od_okna(linia, &blad);
        if (!w) {
            Blad_protokolu(blad + QStringLiteral("; pominięto"));
            return;
        }
        const std::lock_guard l(mutex);
        if (std::holds_alternative<wiad::Stop>(*w)) {
            // Honoured at any moment: an open question counts as answered "Nie" (or without a file).
            stop = true;
            Anuluj_operacje();
            zmiana.notify_all();
            return;
        }
        if (pytanie == Pytanie::Brak || odpowiedz) {
            Blad_protokolu(QStringLiteral("odpowiedź \"%1\", gdy żadne pytanie nie czeka na odpowiedź; pominięto")
                               .arg(Linia_do_opisu(linia)));
            return;
        }
        bool pasuje = false;
        if (const auto* przycisk = std::get_if<wiad::Przycisk>(&*w); przycisk && pytanie == Pytanie::Komunikat) {
            const int p = przycisk->wartosc;
            pasuje = flagi_pytania == MB_YESNO_PYTANIE ? (p == ID_TAK || p == ID_NIE) : p == ID_OK;
        } else if (pytanie == Pytanie::Biblioteka) {
            pasuje = std::holds_alternative<wiad::Plik>(*w) || std::holds_alternative<wiad::BrakPliku>(*w);
        }
        if (!pasuje) {
            Blad_protokolu(
                QStringLiteral("oczekiwano %1, otrzymano \"%2\"; pominięto").arg(Oczekiwane(), Linia_do_opisu(linia)));
            return;
        }
        odpowiedz = std::move(w);
        zmiana.notify_all();
    }

    // What the open question accepts, for the protocol error's text (under the mutex).
    QString Oczekiwane() const {
        if (pytanie == Pytanie::Biblioteka) return QStringLiteral("\"plik\" albo \"brak_pliku\"");
        if (pytanie == Pytanie::Komunikat)
            return flagi_pytania == MB_YESNO_PYTANIE
                       ? QStringLiteral("\"przycisk\" z wartością %1 albo %2").arg(ID_TAK).arg(ID_NIE)
                       : QStringLiteral("\"przycisk\" z wartością %1").arg(ID_OK);
        return QString();
    }

    static QString Linia_do_opisu(const QByteArray& linia) {
        QString t = QString::fromUtf8(linia.left(60)).replace(QLatin1Char('\t'), QLatin1Char(' '));
        return linia.size() > 60 ? t + QStringLiteral("…") : t;
    }

    // Asks (the line written under the same lock that opens the question, so that an answer read
    // after the question always finds it open) and waits for the answer; nothing after a stop or
    // when the window has gone.
    std::optional<WiadomoscOkna> Zapytaj(Pytanie rodzaj, int flagi, const QByteArray& wiersz) {
        std::unique_lock l(mutex);
        pytanie = rodzaj;
        flagi_pytania = flagi;
        odpowiedz.reset();
        bufor += wiersz;
        Oproznij_zablokowany();
        zmiana.wait(l, [this] { return odpowiedz.has_value() || koniec_wejscia || stop.load(); });
        std::optional<WiadomoscOkna> w = std::move(odpowiedz);
        odpowiedz.reset();
        pytanie = Pytanie::Brak;
        return w;
    }

    void Bij(int co_ile_ms) {
        std::unique_lock l(mutex);
        while (!koniec_raportu) {
            bufor += Zakoduj(wiad::Zyje{Ukonczone_wywolania(), Pliki_w_wywolaniu()});
            Oproznij_zablokowany();
            zmiana.wait_for(l, std::chrono::milliseconds(co_ile_ms), [this] { return koniec_raportu; });
        }
    }
};

RaportProcesu::RaportProcesu(int fd_we, int fd_wy, int co_ile_ms_zyje) : w_(std::make_shared<Wspolne>()) {
    w_->fd_we = fd_we;
    w_->fd_wy = fd_wy;
    Wyslij(Zakoduj(wiad::Powitanie{}));
    std::thread([w = w_] { w->Czytaj(); }).detach();
    serce_ = std::thread([w = w_, co_ile_ms_zyje] { w->Bij(co_ile_ms_zyje); });
}

RaportProcesu::~RaportProcesu() {
    {
        const std::lock_guard l(w_->mutex);
        w_->koniec_raportu = true;
        w_->Oproznij_zablokowany();
        w_->zmiana.notify_all();
    }
    if (serce_.joinable()) serce_.join();
}

void RaportProcesu::Wyslij(const QByteArray& linia, bool od_razu) {
    const std::lock_guard l(w_->mutex);
    w_->bufor += linia;
    if (od_razu || w_->bufor.size() > 32 * 1024) w_->Oproznij_zablokowany();
}

void RaportProcesu::Status(const QString& tekst, RodzajStatusu) { Wyslij(Zakoduj(wiad::Status{tekst}), false); }

void RaportProcesu::Podsumowanie(const QString& tekst) { Wyslij(Zakoduj(wiad::Podsumowanie{tekst}), false); }

void RaportProcesu::Wiersz(const QString& opis, const QString& w1, const QString& w2) {
    Wyslij(Zakoduj(wiad::Wiersz{opis, w1, w2}), false);
}

void RaportProcesu::Wiersz_emitora(const QString& symbol, const QString& opis, const QString& w1, const QString& w2) {
    Wyslij(Zakoduj(wiad::WierszEmitora{symbol, opis, w1, w2}), false);
}

void RaportProcesu::Emitory_mapy(const std::vector<ElementMapy>& emitory) {
    Wyslij_emitory_mapy(emitory, [this](const QString& r, const QStringList& p) {
        Wyslij(Zakoduj(wiad::Mapa{r, p}), false);
    });
}

void RaportProcesu::Siatki_mapy(const SiatkaMapy& siatka1, const SiatkaMapy& siatka2) {
    Wyslij_siatki_mapy(siatka1, siatka2, [this](const QString& r, const QStringList& p) {
        Wyslij(Zakoduj(wiad::Mapa{r, p}), false);
    });
}

void RaportProcesu::Poczatek_sekcji(Sekcja s) { Wyslij(Zakoduj(wiad::Sekcja_{s}), false); }

void RaportProcesu::Postep(int pozycja) { Wyslij(Zakoduj(wiad::Postep{pozycja}), false); }

int RaportProcesu::Komunikat(const QString& tytul, const QString& tekst, int flagi) {
    const int domyslna = flagi == MB_YESNO_PYTANIE ? ID_NIE : ID_OK;
    const std::optional<WiadomoscOkna> w =
        w_->Zapytaj(Pytanie::Komunikat, flagi, Zakoduj(wiad::Komunikat{flagi, tytul, tekst}));
    return w ? std::get<wiad::Przycisk>(*w).wartosc : domyslna;
}

bool RaportProcesu::Wybierz_plik_biblioteki(QString& sciezka) {
    const std::optional<WiadomoscOkna> w =
        w_->Zapytaj(Pytanie::Biblioteka, 0, Zakoduj(wiad::WybierzBiblioteke{sciezka}));
    const auto* plik = w ? std::get_if<wiad::Plik>(&*w) : nullptr;
    if (!plik) return false;
    sciezka = plik->sciezka;
    if (wybrano_biblioteke) wybrano_biblioteke(sciezka);
    return true;
}

void RaportProcesu::Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) {
    Wyslij(Zakoduj(wiad::Historia{sciezka1, sciezka2}));
}

bool RaportProcesu::Przerwac() const { return w_->stop.load() || Otrzymany_sygnal() != 0; }

} // namespace zelvok::proces
