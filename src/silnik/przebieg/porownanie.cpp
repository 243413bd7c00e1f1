/*
 * Runs one comparison of two projects against a substance library and reports only through
 * IRaport. Testuj resets the per-run state and checks both paths. It then takes over the library,
 * project 1 and project 2 in that order from attaches already running in workers, reading the
 * library's substances in a worker once the library is attached. The sections then run in a fixed
 * order (periods, emitters, grid, background, wind rose) over one shared KontekstSekcji, with a
 * stop check between them. A PoPrzebiegu guard closes the queries and detaches all three databases
 * however Testuj returns.
 */
#include "przebieg/porownanie.h"

#include "baza/Polaczenie_w_tle.h"
#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"
#include "narzedzia/Rodzaj_pliku.h"
#include "narzedzia/Zapis_pliku.h"
#include "odczyt/czy_jest_pole.h"
#include "odczyt/numery_substancji.h"
#include "odczyt/odczyt_substancji_osobno.h"
#include "odczyt/odczyt_w_tle.h"
#include "sekcje/emitory.h"
#include "sekcje/okresy.h"
#include "sekcje/roza.h"
#include "sekcje/siatka.h"
#include "sekcje/tlo.h"
#include "ustawienia/Konfiguracja.h"

#include <QFileInfo>
#include <system_error>
#include <thread>

namespace zelvok {

// qSymbole is bound to Baza2 and prepared once with a single parameter, so the emitter section
// counts project 2's emitters of a symbol by setting only parameter 1.
Porownanie::Porownanie(UstawieniaPorownania ustawienia)
    : ustawienia_(std::move(ustawienia)), IBQuery1(Baza1), IBQuery2(Baza2), qSymbole(Baza2) {
    qSymbole.Ustaw_tekst(QStringLiteral("select count(SYMBOL) from EMITORY WHERE SYMBOL = CAST(? AS VARCHAR(8191))"));
    Baza1.Ustaw_role(RolaPliku::Projekt1);
    Baza2.Ustaw_role(RolaPliku::Projekt2);
    BazaSubst.Ustaw_role(RolaPliku::Biblioteka);
}

// Only the queries are closed here; the connections are detached by PoPrzebiegu at the end of each
// run.
Porownanie::~Porownanie() { Zamknij_zapytania(); }

// The queries are closed before any detach or any worker use of a connection, since their
// statements belong to these connections.
void Porownanie::Zamknij_zapytania() {
    IBQuery1.Zamknij();
    IBQuery2.Zamknij();
    qSymbole.Zamknij();
}

// It is noexcept because it runs from PoPrzebiegu's destructor, which may run while an exception
// unwinds Testuj.
void Porownanie::Rozlacz_bazy() noexcept {
    Zamknij_zapytania();
    // Both projects let go of at once: each detach drops a page cache and removes a snapshot.
    std::thread pierwszy;
    try {
        pierwszy = std::thread([this] { Baza1.Rozlacz(); });
    } catch (const std::system_error&) {
        Baza1.Rozlacz(); // no thread to spare: one after the other
    }
    Baza2.Rozlacz();
    BazaSubst.Rozlacz();
    // The join comes last so that Baza1 is detached before returning, and so that no joinable
    // std::thread is destroyed, which would call std::terminate.
    if (pierwszy.joinable()) pierwszy.join();
}

void Porownanie::Zglos_kopie(const Baza& baza, IRaport& raport) {
    if (baza.Zrodlo_tylko_do_odczytu())
        raport.Status(QStringLiteral("Plik tylko do odczytu - porównanie odczytuje jego kopię tymczasową: ") +
                          baza.Sciezka(),
                      RodzajStatusu::Uwaga);
}

void Porownanie::Zglos_wyzwalacze(const Baza& baza, IRaport& raport) {
    // The flag is cleared at the start of each Testuj, so a run warns at most once even when
    // several of its databases keep their triggers on.
    if (!baza.Wyzwalacze_wlaczone() || wyzwalacze_zgloszone_) return;
    wyzwalacze_zgloszone_ = true;
    raport.Status(QStringLiteral("Serwer nie pozwolił wyłączyć wyzwalaczy bazy danych (potrzebny użytkownik SYSDBA "
                                 "albo właściciel pliku); wyzwalacze połączenia mogą zmienić dane pliku: ") +
                      baza.Sciezka(),
                  RodzajStatusu::Uwaga);
}

bool Porownanie::Jest_plik(const QString& sciezka, IRaport& raport) const {
    // Through a server a path in a Windows form is the server's own (C:\Projekty\x.zelvok): it answers.
    if (!ustawienia_.parametry.serwer.isEmpty() && Sciezka_windows(sciezka)) return true;
    // This is reached without a server, or for a path that Sciezka_windows does not accept.
    const RodzajSciezki rodzaj = Rodzaj_sciezki(sciezka);
    if (rodzaj == RodzajSciezki::ZwyklyPlik) return true;
    // The caption's trailing space is the package's own: kept as it stands. Something that is there
    // but is no regular file (a folder, a pipe, a link loop) is said to be what it is.
    raport.Komunikat(rodzaj == RodzajSciezki::Brak ? QStringLiteral("Informacja: brak pliku ") : QStringLiteral("Błąd"),
                     *Opis_rodzaju(rodzaj, sciezka), MB_OK);
    return false;
}

bool Porownanie::Jest_projektem(Zapytanie& q, const QString& sciezka, IRaport& raport) {
    if (Czy_jest_tabela(q, QStringLiteral("ZAKLAD"))) return true;
    QString tekst = QStringLiteral("Plik \"%1\" nie jest projektem pakietu \"Zelvok FB\": nie ma w nim tabeli "
                                   "ZAKLAD z danymi zakładu.")
                        .arg(sciezka);
    // This only adds a hint to the message; the result is false either way.
    if (Czy_jest_tabela(q, QStringLiteral("SUBSTANCJE")))
        tekst += QStringLiteral(" To biblioteka substancji i róż wiatrów: wskaż ją jako bibliotekę (w oknie "
                                "przyciskiem \"Biblioteka…\", w wierszu poleceń opcją --biblioteka), a jako "
                                "projekty pliki .zelvok.");
    raport.Komunikat(QStringLiteral("Błąd"), tekst, MB_OK);
    return false;
}

bool Porownanie::Czekaj_na(PolaczenieWTle& proba, IRaport& raport) {
    // The predicate turns false once the user asks to stop, which makes Czekaj give up waiting.
    return proba.Czekaj([&raport] { return !raport.Przerwac(); });
}

Porownanie::Dolaczenie Porownanie::Polacz_z_projektem(Baza& baza, PolaczenieWTle& proba, const QString& sciezka,
                                                      IRaport& raport) {
    // The previous connection is dropped before the worker's connection is taken over.
    baza.Rozlacz();
    if (!Czekaj_na(proba, raport)) return Dolaczenie::Przerwane;
    try {
        proba.Przekaz(baza);
    } catch (const BladBazy& b) {
        raport.Komunikat(QStringLiteral("Błąd"),
                         QStringLiteral("Błąd podczas połączenia do pliku \"") + sciezka + QStringLiteral("\"\r\r") +
                             b.Komunikat(),
                         MB_OK);
        return Dolaczenie::Brak;
    }
    Zglos_kopie(baza, raport);
    Zglos_wyzwalacze(baza, raport);
    return Dolaczenie::Jest;
}

Porownanie::Dolaczenie Porownanie::Polacz_sie_z_bibl(PolaczenieWTle& proba, IRaport& raport) {
    BazaSubst.Rozlacz();
    if (!Czekaj_na(proba, raport)) return Dolaczenie::Przerwane;
    bool wynik = false;
    try {
        proba.Przekaz(BazaSubst);
        wynik = true;
        Zglos_kopie(BazaSubst, raport);
        Zglos_wyzwalacze(BazaSubst, raport);
    } catch (const BladBazy& b) {
        // SQLCODE -904 is met with a message about the Firebird server, then rethrown. The run
        // ends with the exception and no retry is offered.
        if (b.Sqlcode() == -904) {
            raport.Komunikat(QStringLiteral("Informacja"),
                             QStringLiteral("Serwer Firebird nie jest zainstalowany lub nie działa prawidłowo"), MB_OK);
            throw;
        }
        raport.Komunikat(QStringLiteral("Błąd podczas próby połączenia"),
                         QStringLiteral("Nie można się połączyć do biblioteki substancji i róż wiatrów:\r") +
                             ustawienia_.plik_biblioteki + QStringLiteral("\r\r") + b.Komunikat() +
                             ustawienia_.wskazowka_biblioteki,
                         MB_OK);
    }
    // A retry is offered only when the attach failed, the settings allow retries, and the user
    // answers yes.
    if (!wynik && ustawienia_.ponawiaj_biblioteke &&
        raport.Komunikat(QStringLiteral("Ponowić połączenie"),
                         QStringLiteral("Ponowne połączenie z biblioteką substancji i róż"),
                         MB_YESNO_PYTANIE) == ID_TAK) {
        QString sciezka = ustawienia_.plik_biblioteki;
        if (raport.Wybierz_plik_biblioteki(sciezka)) {
            // The chosen path is kept in ustawienia_ before the attempt, so Ustawienia() and later
            // runs use it even if this attach fails.
            ustawienia_.plik_biblioteki = sciezka;
            PolaczenieWTle ponowna(sciezka, ustawienia_.parametry, RolaPliku::Biblioteka);
            // The call is recursive: a failed attempt may offer another retry, until a file
            // attaches or the user declines. A stop anywhere ends the whole chain as Przerwane.
            const Dolaczenie d = Polacz_sie_z_bibl(ponowna, raport);
            if (d == Dolaczenie::Przerwane) return d;
            wynik = d == Dolaczenie::Jest;
            std::optional<Wiadomosc> blad;
            // The path is saved only after a successful attach. A save error is shown but leaves
            // the result unchanged.
            if (wynik && ustawienia_.zapisuj_biblioteke) Zapisz_plik_biblioteki(ustawienia_.plik_biblioteki, &blad);
            if (blad) raport.Komunikat(blad->tytul, blad->tekst, blad->flagi);
        }
    }
    return wynik ? Dolaczenie::Jest : Dolaczenie::Brak;
}

StanKonca Porownanie::Testuj(const QString& tekst1, const QString& tekst2, IRaport& raport) {
    // Each project is read in one snapshot that ends with the run: nothing stays open between runs.
    const PoPrzebiegu rozlacz(*this);
    const Porownywarka wiersze(
        [&raport](const QString& d, const QString& w1, const QString& w2) { raport.Wiersz(d, w1, w2); });
    Zamknij_zapytania();
    wyzwalacze_zgloszone_ = false;
    substancje_wczytane_ = false;
    // The highest numbers are cleared so that they hold a value only when this run reaches its
    // end.
    najwyzsze_numery_.reset();
    raport.Podsumowanie(QString());

    const QString sciezka1 = Sciezka_z_pola(tekst1);
    const QString sciezka2 = Sciezka_z_pola(tekst2);
    // Both paths are checked before any attach; when the first is missing, the second is not
    // checked.
    for (const QString& s : {sciezka1, sciezka2})
        if (!Jest_plik(s, raport)) return StanKonca::Niewykonany;
    // The same file only gives a warning; the run goes on.
    if (Ten_sam_plik(sciezka1, sciezka2))
        raport.Status(QStringLiteral("Uwaga: oba pola wskazują ten sam plik (\"%1\"); porównanie nie znajdzie "
                                     "różnic.")
                          .arg(sciezka1),
                      RodzajStatusu::Uwaga);
    // The library and both projects are attached at once, each in a worker on its own connection, so
    // that events go on and "Przerwij" works however long a silent server or another process's lock
    // keeps an attach waiting. They are taken over, and their errors reported, in the run's order.
    PolaczenieWTle biblioteka(ustawienia_.plik_biblioteki, ustawienia_.parametry, RolaPliku::Biblioteka);
    PolaczenieWTle projekt1(sciezka1, ustawienia_.parametry, RolaPliku::Projekt1);
    PolaczenieWTle projekt2(sciezka2, ustawienia_.parametry, RolaPliku::Projekt2);
    switch (Polacz_sie_z_bibl(biblioteka, raport)) {
    case Dolaczenie::Przerwane:
        return StanKonca::Przerwany;
    case Dolaczenie::Brak:
        return StanKonca::Niewykonany;
    case Dolaczenie::Jest:
        break;
    }
    raport.Biblioteka_polaczona(ustawienia_.plik_biblioteki);
    // The pair enters the history only after the library has attached.
    raport.Dodaj_do_historii(sciezka1, sciezka2);

    raport.Status(QStringLiteral("Odczytywanie ogólnej listy substancji z ") + ustawienia_.plik_biblioteki,
                  RodzajStatusu::Etap);
    {
        // Read in a worker, so that the window answers and "Przerwij" works while it reads.
        bool odczytane = false;
        WatekOdczytu w([&](PostepOdczytu& p) { odczytane = Odczytaj_substancje(BazaSubst, substancje_, &p); });
        // On a stop the run ends as Przerwany without reporting the worker's error. Otherwise
        // Zglos_blad reports it and a failed read ends the run as Niewykonany.
        if (!Czekaj_na_watki({&w}, [&] { return !raport.Przerwac(); })) return StanKonca::Przerwany;
        w.Zglos_blad();
        if (!odczytane) return StanKonca::Niewykonany;
    }
    // The flag is set only after a full read, so Substancje_wczytane() stays false for a run that
    // ended earlier.
    substancje_wczytane_ = true;
    const int ile = substancje_.Count();
    raport.Substancje_wczytane(ile);
    raport.Status(QStringLiteral("Znaleziono ") + QString::number(ile) + QLatin1Char(' ') + Slowo_substancja(ile) +
                      QLatin1Char('.'),
                  RodzajStatusu::Uwaga);

    Dolaczenie projekty = Polacz_z_projektem(Baza1, projekt1, sciezka1, raport);
    // Project 2 is taken over only when project 1 attached.
    if (projekty == Dolaczenie::Jest) projekty = Polacz_z_projektem(Baza2, projekt2, sciezka2, raport);
    if (projekty == Dolaczenie::Przerwane) return StanKonca::Przerwany;
    if (projekty == Dolaczenie::Brak) return StanKonca::Niewykonany;
    // The check is short-circuited: project 2 is checked only when project 1 is a project.
    if (!Jest_projektem(IBQuery1, sciezka1, raport) || !Jest_projektem(IBQuery2, sciezka2, raport))
        return StanKonca::Niewykonany;

    KontekstSekcji k{raport,
                     wiersze,
                     Baza1,
                     Baza2,
                     IBQuery1,
                     IBQuery2,
                     qSymbole,
                     zaklad_,
                     substancje_,
                     ustawienia_.odczyt_strumieniowy,
                     ustawienia_.nowe_emitory};
    // mapa is set after the braces because it is not among the fields listed there.
    k.mapa = ustawienia_.mapa;

    raport.Poczatek_sekcji(Sekcja::Okresy);
    raport.Status(QStringLiteral("Testowanie okresów"), RodzajStatusu::Etap);
    // When the period section fails, the run ends as Przerwany if a stop was asked and as
    // Zatrzymany otherwise.
    if (!Testuj_okresy(k)) return raport.Przerwac() ? StanKonca::Przerwany : StanKonca::Zatrzymany;
    if (raport.Przerwac()) return StanKonca::Przerwany;

    raport.Poczatek_sekcji(Sekcja::Emitory);
    const StanKonca emitory = Testuj_emitory(k);
    // A stop asked for during the question about the emitter counts ends the run as stopped.
    if (emitory != StanKonca::Ukonczony) return raport.Przerwac() ? StanKonca::Przerwany : emitory;
    if (raport.Przerwac()) return StanKonca::Przerwany;

    raport.Poczatek_sekcji(Sekcja::Siatka);
    // A false from the grid section ends the run as Przerwany.
    if (!Testuj_siatke(k) || raport.Przerwac()) return StanKonca::Przerwany;
    raport.Poczatek_sekcji(Sekcja::Tlo);
    Testuj_tlo(k);
    if (raport.Przerwac()) return StanKonca::Przerwany;
    raport.Poczatek_sekcji(Sekcja::Roza);
    // No stop is checked after the wind rose section; the run counts as Ukonczony from here.
    Testuj_id_rozy(k);
    raport.Status(QString(), RodzajStatusu::Etap);
    // The highest numbers are looked for only when enabled and not stopped; their outcome never
    // changes Ukonczony.
    if (ustawienia_.numery_substancji && !raport.Przerwac()) Znajdz_najwyzsze_numery(raport);
    return StanKonca::Ukonczony;
}

void Porownanie::Znajdz_najwyzsze_numery(IRaport& raport) {
    Zamknij_zapytania(); // each connection's transaction is the worker's alone
    // The array is zero-initialized, so a project whose read fails, or uses none, gives 0.
    std::array<int, 2> numery{};
    const auto numer = [](Baza& baza, int& wynik) {
        try {
            wynik = Najwyzszy_numer_substancji(baza);
        } catch (const BladBazy&) {
            wynik = 0; // the warning is left out, as for a project that cannot be opened
        }
    };
    // Obie_naraz runs both reads in workers. Only a true result, meaning not stopped, stores the
    // pair, so after a stop the numbers stay empty as Testuj left them.
    if (Obie_naraz([&](PostepOdczytu&) { numer(Baza1, numery[0]); }, [&](PostepOdczytu&) { numer(Baza2, numery[1]); },
                   [&] { return !raport.Przerwac(); }))
        najwyzsze_numery_ = numery;
}

} // namespace zelvok
