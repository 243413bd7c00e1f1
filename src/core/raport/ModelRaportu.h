// The result of one comparison as the reports see it: every difference row with its section and
// emitter, the data of the compared files, and how the run ended.
#pragma once

#include "raport/Wiersze.h"
#include "zdarzenia/IRaport.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace zelvok {

inline constexpr Sekcja kSekcjePorownania[] = {Sekcja::Okresy, Sekcja::Emitory, Sekcja::Siatka, Sekcja::Tlo,
                                               Sekcja::Roza};

inline constexpr int kLiczbaSekcji = static_cast<int>(Sekcja::Przebieg) + 1;

// What a section is called: its key (the protocol, the csv and json reports), its name in running
// text ("siatka obliczeniowa") and its heading in the reports ("Siatka obliczeniowa").
struct OpisSekcji {
    Sekcja sekcja;
    QString klucz, nazwa, tytul;
};
// Every section, in the order of Sekcja.
const std::array<OpisSekcji, kLiczbaSekcji>& Opisy_sekcji();
inline const OpisSekcji& Opis_sekcji(Sekcja s) { return Opisy_sekcji()[static_cast<std::size_t>(s)]; }

QString Klucz_sekcji(Sekcja s); // "okresy", "emitory", "siatka", "tlo", "roza", "przebieg"
QString Nazwa_sekcji(Sekcja s); // the name shown to people in running text
// A section's heading in the reports ("Emitory").
QString Tytul_sekcji(Sekcja s);

// A difference row with the section and the emitter it belongs to; as a WierszRoznicy (sliced) it
// is the row of the window's list and of the clipboard.
struct WierszRaportu : WierszRoznicy {
    Sekcja sekcja = Sekcja::Przebieg;
    QString emitor; // the symbol of the emitter the row belongs to; empty for other rows

    WierszRaportu() = default;
    WierszRaportu(Sekcja s, QString symbol, WierszRoznicy w)
        : WierszRoznicy(std::move(w)), sekcja(s), emitor(std::move(symbol)) {}
    WierszRaportu(Sekcja s, QString symbol, QString d, QString w1, QString w2)
        : WierszRaportu(s, std::move(symbol), {std::move(d), std::move(w1), std::move(w2)}) {}
    bool operator==(const WierszRaportu&) const = default;
};

QString Klucz_stanu(StanKonca s); // "ukonczony", "zatrzymany", "przerwany", "niewykonany", "blad"
std::optional<StanKonca> Stan_z_klucza(const QString& klucz);

struct OpisPliku {
    QString sciezka;
    qint64 rozmiar = -1; // -1: no file at the path
    QDateTime zmieniony;
    static OpisPliku Z_pliku(const QString& sciezka);
};

struct NaglowekRaportu {
    OpisPliku projekt1, projekt2, biblioteka;
    QDateTime data; // when the comparison started
    QString wersja; // of the program
};

struct ModelRaportu {
    NaglowekRaportu naglowek;
    std::vector<WierszRaportu> wiersze;
    StanKonca stan = StanKonca::Ukonczony;
    // The section the run was in when it ended; none when it ended before its first (the library).
    std::optional<Sekcja> sekcja_konca;
    QString podsumowanie; // the run's last summary text
    QString przyczyna;    // why it failed or could not start (the error or the message shown)
    // The projects use substance numbers the library does not have ("Uwaga: projekt nr 1 używa
    // substancji nr do 300, biblioteka ma ich 6."); empty when it has them all.
    QString ostrzezenie;
    // The map of the pair, when the run was asked for one and got past the emitters.
    std::shared_ptr<const DaneMapy> mapa;

    // The sections the run did not reach (for a run that ended early, those after the one it ended in).
    std::vector<Sekcja> Nieporownane() const;
    bool Porownana(Sekcja s) const; // compared in full
    // How the run ended, e.g. "Porównanie zatrzymane (sekcja: okresy obliczeniowe).
    // Nie porównano: emitory, ...".
    QString Opis_konca() const { return Opis_konca(true); }
    // Without the reason of a run not done, for a front that has shown that message already.
    QString Opis_konca(bool z_przyczyna) const;
    // The rows as the window's list and the clipboard show them.
    TListaRoznic Lista() const;

    // The sections a report shows, in order: those of the comparison, then "przebieg" when a row
    // belongs to it.
    std::vector<Sekcja> Sekcje_raportu() const;
    // What a report says under a section's rows: that it was not compared (in full), or for a
    // compared section without rows "Brak różnic."; nothing otherwise.
    struct Uwaga {
        QString tekst;
        bool nieporownana = false;
    };
    Uwaga Uwaga_sekcji(Sekcja s, bool ma_wiersze) const;
};

// The band above an emitter's rows in the reports ("Emitor E1", "Emitor bez symbolu").
QString Naglowek_emitora(const QString& symbol);

// The summary line a front shows at the end: the run's last summary, then how it ended.
QString Linia_podsumowania(const ModelRaportu& m);

// A text on one line: the carriage return that ends an emitter's later rows is dropped, other line
// breaks become blanks.
QString Jedna_linia(const QString& s);
// A file's size for people: "812 B", "14,2 kB", "863,7 MB", "1,2 GB" (powers of 1000, the
// program's decimal separator).
QString Rozmiar_czytelny(qint64 bajty);
// Whether a value is a number as the rows show them (for right alignment).
bool Wyglada_na_liczbe(const QString& s);

// The message shown for an error that ended a run: a Polish lead and the database's own text.
QString Opis_bledu_przebiegu(const QString& komunikat_bazy);

} // namespace zelvok
