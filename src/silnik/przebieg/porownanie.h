// The comparison run: opens the library and both projects and calls the sections of the
// comparison (sekcje/) in order. It reports only through IRaport, so the window and the command
// line drive the same run.
#pragma once

#include "baza/Baza.h"
#include "rekordy/substancl.h"
#include "rekordy/zelvok_v.h"
#include "ustawienia/UstawieniaPorownania.h"
#include "zdarzenia/IRaport.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace zelvok {

class PolaczenieWTle;

class Porownanie {
  public:
    explicit Porownanie(UstawieniaPorownania ustawienia);
    ~Porownanie();
    Porownanie(const Porownanie&) = delete;
    Porownanie& operator=(const Porownanie&) = delete;

    StanKonca Testuj(const QString& tekst1, const QString& tekst2, IRaport& raport);

    // Writes project 1's stored wind rose to "roza.txt" in the temporary folder; returns the file's
    // path, or an empty text after a message.
    QString Eksportuj_roze(const QString& tekst1, IRaport& raport);

    // The settings in force; the library path is the one a retry dialog chose, if any.
    const UstawieniaPorownania& Ustawienia() const { return ustawienia_; }
    // Another library for the following runs (chosen in the window).
    void Ustaw_plik_biblioteki(const QString& plik) { ustawienia_.plik_biblioteki = plik; }
    // The library's substances as the last run read them.
    const Tlista_sub& Substancje() const { return substancje_; }
    // The last run read the library's substances (Substancje() is that library's list).
    bool Substancje_wczytane() const { return substancje_wczytane_; }
    void Ustaw_nowe_emitory(bool wlaczone) { ustawienia_.nowe_emitory = wlaczone; }
    // After a run that reached its end with UstawieniaPorownania::numery_substancji: the highest
    // substance number each project uses (0: none, or it could not be read); none otherwise.
    const std::optional<std::array<int, 2>>& Najwyzsze_numery_substancji() const { return najwyzsze_numery_; }

  private:
    // How an attach ended: the connection is there, it failed (after its message), or the user
    // stopped the run while it waited.
    enum class Dolaczenie { Jest, Brak, Przerwane };
    // False, after the message that names the path, when no file lies there.
    // Through a server a path in a Windows form is the server's own (C:\Projekty\x.zelvok for a server
    // on Windows) and is not looked for here: the server says when it has no such file.
    bool Jest_plik(const QString& sciezka, IRaport& raport) const;
    // A database without the plant table is no project of the package (the library given as a
    // project, another program's database): said, with what it seems to be, before a section reads it.
    static bool Jest_projektem(Zapytanie& q, const QString& sciezka, IRaport& raport);
    // Waits for an attach made in a worker while events go on; false when the user stops the run.
    static bool Czekaj_na(PolaczenieWTle& proba, IRaport& raport);
    Dolaczenie Polacz_z_projektem(Baza& baza, PolaczenieWTle& proba, const QString& sciezka, IRaport& raport);
    Dolaczenie Polacz_sie_z_bibl(PolaczenieWTle& proba, IRaport& raport);
    void Zamknij_zapytania();
    void Rozlacz_bazy() noexcept;
    static void Zglos_kopie(const Baza& baza,
                            IRaport& raport); // the status text for a read-only file read through a copy
    // Once a run: a file whose database triggers could not be turned off for the reading.
    void Zglos_wyzwalacze(const Baza& baza, IRaport& raport);
    bool wyzwalacze_zgloszone_ = false;
    // Closes every connection when a run ends, however it ends.
    struct PoPrzebiegu {
        Porownanie& p;
        explicit PoPrzebiegu(Porownanie& porownanie) : p(porownanie) {}
        PoPrzebiegu(const PoPrzebiegu&) = delete;
        PoPrzebiegu& operator=(const PoPrzebiegu&) = delete;
        ~PoPrzebiegu() { p.Rozlacz_bazy(); }
    };

    UstawieniaPorownania ustawienia_;
    // The connections and queries keep the names the package gives them.
    Baza Baza1, Baza2, BazaSubst;
    Zapytanie IBQuery1, IBQuery2, qSymbole;
    TZaklad zaklad_;
    Tlista_sub substancje_;
    bool substancje_wczytane_ = false;
    std::optional<std::array<int, 2>> najwyzsze_numery_;
    // Both projects at once, each on its connection in a worker; a stop leaves them unknown.
    void Znajdz_najwyzsze_numery(IRaport& raport);
};

} // namespace zelvok
