// The window's side of the protocol: starts the comparison process, reads its messages from the
// event loop (never waiting for it), answers its questions through the front's dialogs, and ends it
// when it stops answering. Whatever the process does (crashes, hangs, writes nonsense), the client
// ends the action with a result and the rows received so far.
#pragma once

#include "proces/RolaPliku.h"
#include "proces/Wiadomosci.h"
#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProcess;
class QTimer;

namespace zelvok::proces {

// How an action of the process ended: its end message, and what the client adds. The rows came
// before, in batches.
struct WynikProcesu : wiad::Koniec {
    QString komunikat;                  // set when the process failed: what the window shows (Polish, names the file)
    bool zakonczony_przez_okno = false; // it did not stop within the stop's limit and was ended
    NaglowekRaportu naglowek;
    bool jest_naglowek = false;
    std::shared_ptr<DaneMapy> mapa; // the map, when the process sent one
};

// What the front does with the process's messages. The dialogs are modal: the process waits for
// the answer meanwhile, and the client reads nothing further until it is given.
struct ObslugaProcesu {
    std::function<void(const QString&)> status, podsumowanie;
    std::function<void(std::vector<WierszRaportu>&&)> wiersze;
    std::function<void(int)> postep;
    std::function<int(const QString& tytul, const QString& tekst, int flagi)> komunikat;
    std::function<std::optional<QString>(const QString& sciezka)> wybierz_biblioteke;
    std::function<void(const QString&, const QString&)> historia;
    std::function<void(const WynikProcesu&)> koniec;
};

struct ZadanieProcesu {
    QString program; // the comparison process's executable
    QStringList argumenty;
    // The files the action reads, for messages about one that hangs or crashes the process.
    QString projekt1, projekt2, biblioteka;
    int czas_bez_postepu_ms = 30000; // no progress while a call is in progress: the process is ended
    int termin_stopu_ms = 300;       // after "stop": ended if still running
};

class KlientProcesu {
  public:
    explicit KlientProcesu(ObslugaProcesu obsluga);
    ~KlientProcesu(); // a process still running is ended
    KlientProcesu(const KlientProcesu&) = delete;
    KlientProcesu& operator=(const KlientProcesu&) = delete;

    void Uruchom(const ZadanieProcesu& zadanie);
    bool Dziala() const { return dziala_; }
    // Asks the process to stop; it is ended if it has not within the stop's limit.
    void Zatrzymaj();
    // Ends the process at once (closing the window).
    void Zakoncz_teraz();

    // The comparison process beside the running program (or POROWNAJ_PROJEKTY_PROCES).
    static QString Program_domyslny();

  private:
    void Czytaj();
    void Czytaj_linie(int najwiecej);
    void Dokoncz_czytanie();                          // every complete line the process has written so far
    bool Obsluz(const QByteArray& linia);             // false: a protocol error ended the action
    bool Obsluz_wiadomosc(const WiadomoscProcesu& w); // every message after the greeting but "zyje"
    bool Powitanie(const WiadomoscProcesu& w);        // the process's first line
    bool Odpowiedz(const wiad::Komunikat& m);         // the user's answer to a message box
    bool Odpowiedz(const wiad::WybierzBiblioteke& m); // another library file, or none
    bool Blad_protokolu(const QString& opis);         // ends the action with the message; false
    void Wyslij(const QByteArray& linia);             // a line of Zakoduj(), to a process still running
    void Oddaj_wiersze();
    void Postep_widoczny(); // restarts the no-progress limit
    // A question of the process: `zapytaj` asks the front and gives the answer's line. False when
    // the action ended meanwhile.
    bool Pytanie(const std::function<QByteArray()>& zapytaj);
    static void Odpraw(QProcess* p, bool zabij); // let go of a process, reaped when it ends
    void Zakonczono_proces();
    void Przerwij_z_bledem(const QString& komunikat); // ends the process, the action ends with the message
    void Koniec();                                    // hands the result over (once)
    QString Opis_roli() const;

    ObslugaProcesu obsluga_;
    ZadanieProcesu zadanie_;
    QObject kontekst_; // owns the process and the timers of the current action
    QProcess* proces_ = nullptr;
    QTimer *straz_ = nullptr, *termin_ = nullptr;
    WynikProcesu wynik_;
    std::vector<WierszRaportu> wiersze_;
    Sekcja sekcja_ = Sekcja::Okresy;
    QString status_;
    bool jest_status_ = false;
    bool dziala_ = false;
    bool w_obsludze_ = false;
    bool powitany_ = false;
    bool jest_koniec_ = false; // the process sent its end
    bool zakonczony_ = false;  // the process has exited
    bool zatrzymano_ = false;  // "stop" was sent
    bool pytanie_ = false;     // a dialog is open
    qint64 wywolania_ = -1;    // from the last heartbeat
    unsigned pliki_ = 0;       // the files the last heartbeat or crash named (Pliki_w_wywolaniu())
    bool awaria_ = false;      // the process said it crashed
};

} // namespace zelvok::proces
