// The comparison run: opens the library and both projects and compares them section by section.
// It reports only through IRaport, so the window and the command line drive the same run.
#pragma once

#include "baza/Baza.h"
#include "przebieg/Wiersze.h"
#include "rekordy/emitor_v.h"
#include "rekordy/substancl.h"
#include "rekordy/zelvok_v.h"

#include <QString>
#include <memory>

namespace zelvok {

class IRaport {
  public:
    virtual ~IRaport() = default;
    // The status line; with pompuj the front lets pending events through (repaint, "Przerwij").
    virtual void Status(const QString& tekst, bool pompuj) = 0;
    virtual void Podsumowanie(const QString& tekst) = 0; // the summary label
    virtual void Wiersz(const QString& opis, const QString& w1, const QString& w2) = 0;
    virtual void Postep(int pozycja) = 0;
    // A modal message box (flags and result as in Komunikat.h).
    virtual int Komunikat(const QString& tytul, const QString& tekst, int flagi) = 0;
    // The database file dialog for another library file; false when there is none to offer.
    virtual bool Wybierz_plik_biblioteki(QString& sciezka) = 0;
    virtual void Dodaj_do_historii(const QString& sciezka1, const QString& sciezka2) = 0;
    virtual bool Przerwac() const = 0;
    // Lets pending events through without a new status text (long reading without status texts).
    virtual void Zdarzenia() {}
};

// What a run came to. Database errors do not return: they are thrown as BladBazy.
enum class WynikTestu {
    Ukonczony,   // every section ran
    Zatrzymany,  // stopped on a difference that ends the run (periods, emitter counts, no emitters)
    Przerwany,   // the user pressed "Przerwij"
    Niewykonany, // the comparison could not be done (missing file, failed connection)
};

struct NaglowekProjektu {
    int ile_okresow = 0;
    int nr_rozy = 0;
    QString roza_nazwa;
    QString opcje = QStringLiteral("        ");
};

class Porownanie {
  public:
    Porownanie();
    ~Porownanie();

    // The library path; read from the settings at start-up and changed by the retry dialog.
    QString plik_biblioteki;
    ParametryPolaczenia parametry;

    WynikTestu Testuj(const QString& tekst1, const QString& tekst2, IRaport& raport);

    // Writes project 1's stored wind rose to "roza.txt" in the temporary folder; returns the file's
    // path, or an empty text after a message.
    QString Eksportuj_roze(const QString& tekst1, IRaport& raport);

    bool Polacz_z_projektem(Baza& baza, const QString& sciezka);
    bool Polacz_sie_z_bibl();
    // After a failed library connection: ask for another file (the window), or give up (command line).
    bool ponawiaj_biblioteke = true;
    // Emitters read with one pass per table (the default), or with the reference reader that runs
    // five statements per emitter. Both give the same rows.
    bool odczyt_strumieniowy = true;

    const TZaklad& Zaklad() const { return zaklad_; }
    const Tlista_sub& Substancje() const { return substancje_; }

  private:
    // False, after the message that names the path, when no file lies there.
    bool Jest_plik(const QString& sciezka);
    bool Testuj_okresy();
    bool Testuj_siatke();
    void Testuj_tlo();
    void Testuj_id_rozy();
    WynikTestu Testuj_emitory();
    void Zamknij_zapytania();
    void Rozlacz_bazy() noexcept;
    void Zglos_kopie(const Baza& baza); // the status text for a read-only file read through a copy
    // Closes every connection when a run ends, however it ends.
    struct PoPrzebiegu {
        Porownanie& p;
        explicit PoPrzebiegu(Porownanie& porownanie) : p(porownanie) {}
        PoPrzebiegu(const PoPrzebiegu&) = delete;
        PoPrzebiegu& operator=(const PoPrzebiegu&) = delete;
        ~PoPrzebiegu() { p.Rozlacz_bazy(); }
    };

    IRaport* raport_ = nullptr;
    Baza baza1_, baza2_, baza_subst_;
    Zapytanie IBQuery1, IBQuery2, qSymbole;
    TZaklad zaklad_;
    Tlista_sub substancje_;
    NaglowekProjektu naglowek1_, naglowek2_;
    std::unique_ptr<Porownywarka> wiersze_;
};

// The message shown for an error that ended a run: a Polish lead and the database's own text.
QString Opis_bledu_przebiegu(const QString& komunikat_bazy);

// Readers of the sections, usable on their own.
bool Czy_jest_pole(Zapytanie& q, const QString& tabela, const QString& kolumna);
NaglowekProjektu Odczytaj_naglowek(Zapytanie& q);
bool Odczytaj_okresy(Zapytanie& q, TOkresy& tabela, int ile_okresow);
void Odczytaj_siatke(Zapytanie& q, Tsiatka& g);
void Odczytaj_punkty(Zapytanie& q, Tsiatka& g);

struct TUprOpcjeZan {
    bool obliczane = false;
    double tlo = 0;
    std::int16_t ile_stez_zal = 0;
    std::array<double, 7> stez_zal{}; // 1..6
    std::int16_t koma_max = 0, koma_sr = 0;
};
using TListaTla = std::vector<TUprOpcjeZan>;
void Odczytaj_opcje_zan(Zapytanie& q, TListaTla& lista, int ile_substancji);

} // namespace zelvok
