/*
 * Runs one comparison of two projects against the substance library, reporting only through
 * IRaport. Testuj checks that both files exist and connects to the library, with an optional retry
 * through the front's file dialog. It reads the substance list in a worker, connects both
 * projects, then calls Testuj_okresy, Testuj_emitory, Testuj_siatke, Testuj_tlo and Testuj_id_rozy
 * in that order, returning early on a stop, interruption or failure. A PoPrzebiegu guard
 * disconnects all three databases on every exit, including thrown errors. Testuj_emitory compares
 * each symbol of project 1 with its single match in project 2, reading either in one streamed pass
 * or emitter by emitter.
 */
#include "przebieg/porownanie.h"

#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"
#include "odczyt/czytaj_emitor.h"
#include "odczyt/odczyt_strumieniowy.h"
#include "odczyt/odczyt_substancji_osobno.h"
#include "odczyt/odczyt_w_tle.h"
#include "przebieg/Komunikat.h"
#include "sekcje/porownaj_emitory.h"
#include "ustawienia/Konfiguracja.h"

#include <QFileInfo>
#include <cmath>

namespace zelvok {

QString Opis_bledu_przebiegu(const QString& komunikat_bazy) {
    return QStringLiteral("Porównanie przerwał błąd odczytu danych. Projekt lub biblioteka mogą być uszkodzone albo "
                          "pochodzić z innej wersji pakietu.\r\r") +
           komunikat_bazy;
}

// IBQuery1 reads project 1, while IBQuery2 and qSymbole both read project 2; qSymbole's text is
// set once, and per emitter only its parameter changes.
Porownanie::Porownanie() : IBQuery1(baza1_), IBQuery2(baza2_), qSymbole(baza2_) {
    qSymbole.Ustaw_tekst(QStringLiteral("select count(SYMBOL) from EMITORY WHERE SYMBOL = CAST(? AS VARCHAR(8191))"));
}

Porownanie::~Porownanie() { Zamknij_zapytania(); }

void Porownanie::Zamknij_zapytania() {
    IBQuery1.Zamknij();
    IBQuery2.Zamknij();
    qSymbole.Zamknij();
}

// noexcept because the PoPrzebiegu destructor calls it, possibly while a BladBazy is propagating.
void Porownanie::Rozlacz_bazy() noexcept {
    Zamknij_zapytania();
    baza1_.Rozlacz();
    baza2_.Rozlacz();
    baza_subst_.Rozlacz();
}

void Porownanie::Zglos_kopie(const Baza& baza) {
    if (!baza.Kopia().isEmpty())
        raport_->Status(QStringLiteral("Plik tylko do odczytu - porównanie odczytuje jego kopię tymczasową: ") +
                            baza.Sciezka(),
                        true);
}

bool Porownanie::Jest_plik(const QString& sciezka) {
    if (QFileInfo(sciezka).isFile()) return true;
    raport_->Komunikat(QStringLiteral("Informacja: brak pliku "), QStringLiteral("Nie znaleziono pliku: ") + sciezka,
                       MB_OK);
    return false;
}

// Drops any earlier connection first, so the same Baza serves every run; a connection error
// becomes a message and false, not an exception.
bool Porownanie::Polacz_z_projektem(Baza& baza, const QString& sciezka) {
    baza.Rozlacz();
    try {
        baza.Polacz(sciezka, parametry);
    } catch (const BladBazy& b) {
        raport_->Komunikat(QStringLiteral("Błąd"),
                           QStringLiteral("Błąd podczas połączenia do pliku \"") + sciezka + QStringLiteral("\"\r\r") +
                               b.Komunikat(),
                           MB_OK);
        return false;
    }
    Zglos_kopie(baza);
    return true;
}

bool Porownanie::Polacz_sie_z_bibl() {
    baza_subst_.Rozlacz();
    bool wynik = false;
    try {
        baza_subst_.Polacz(plik_biblioteki, parametry);
        wynik = true;
        Zglos_kopie(baza_subst_);
    } catch (const BladBazy& b) {
        // Error -904 is reported as the server being missing or broken and is then rethrown, so no
        // retry is offered and the run ends with the exception.
        if (b.Sqlcode() == -904) {
            raport_->Komunikat(QStringLiteral("Informacja"),
                               QStringLiteral("Serwer Firebird nie jest zainstalowany lub nie działa prawidłowo"),
                               MB_OK);
            throw;
        }
        raport_->Komunikat(QStringLiteral("Błąd podczas próby połączenia"),
                           QStringLiteral("Nie można się połączyć do biblioteki substancji i róż wiatrów:\r") +
                               plik_biblioteki + QStringLiteral("\r\r") + b.Komunikat(),
                           MB_OK);
    }
    // A retry needs retries enabled, a Yes answer and a file from the front; it recurses, so each
    // failure asks again, and only a path that connects is passed to Zapisz_plik_biblioteki.
    if (!wynik && ponawiaj_biblioteke &&
        raport_->Komunikat(QStringLiteral("Ponowić połączenie"),
                           QStringLiteral("Ponowne połączenie z biblioteką substancji i róż"),
                           MB_YESNO_PYTANIE) == ID_TAK) {
        QString sciezka = plik_biblioteki;
        if (raport_->Wybierz_plik_biblioteki(sciezka)) {
            plik_biblioteki = sciezka;
            wynik = Polacz_sie_z_bibl();
            if (wynik) Zapisz_plik_biblioteki(plik_biblioteki);
        }
    }
    return wynik;
}

WynikTestu Porownanie::Testuj(const QString& tekst1, const QString& tekst2, IRaport& raport) {
    // Must be set first: Jest_plik, the connection helpers and every section test report through
    // raport_.
    raport_ = &raport;
    // Each project is read in one snapshot that ends with the run: nothing stays open between runs.
    const PoPrzebiegu rozlacz(*this);
    wiersze_ = std::make_unique<Porownywarka>(
        [&raport](const QString& d, const QString& w1, const QString& w2) { raport.Wiersz(d, w1, w2); });
    Zamknij_zapytania();
    raport.Podsumowanie(QString());

    const QString sciezka1 = Bez_cudzyslowow(tekst1);
    const QString sciezka2 = Bez_cudzyslowow(tekst2);
    // Both paths are checked before any connection, so a missing second file is reported without
    // opening the library.
    for (const QString& s : {sciezka1, sciezka2})
        if (!Jest_plik(s)) return WynikTestu::Niewykonany;
    if (!Polacz_sie_z_bibl()) return WynikTestu::Niewykonany;
    raport.Dodaj_do_historii(sciezka1, sciezka2);

    raport.Status(QStringLiteral("Odczytywanie ogólnej listy substancji z ") + plik_biblioteki, true);
    {
        // Read in a worker, so that the window answers and "Przerwij" works while it reads.
        bool odczytane = false;
        WatekOdczytu w([&](PostepOdczytu& p) { odczytane = Odczytaj_substancje(baza_subst_, substancje_, &p); });
        // Events are pumped while waiting; a false return means the report asked to stop.
        if (!Czekaj_na_watki({&w}, [&] {
                raport.Zdarzenia();
                return !raport.Przerwac();
            }))
            return WynikTestu::Przerwany;
        w.Zglos_blad();
        if (!odczytane) return WynikTestu::Niewykonany;
    }
    const int ile = substancje_.Count();
    raport.Status(QStringLiteral("Znaleziono ") + QString::number(ile) + QLatin1Char(' ') + Slowo_substancja(ile) +
                      QLatin1Char('.'),
                  true);

    if (!Polacz_z_projektem(baza1_, sciezka1)) return WynikTestu::Niewykonany;
    if (!Polacz_z_projektem(baza2_, sciezka2)) return WynikTestu::Niewykonany;

    raport.Status(QStringLiteral("Testowanie okresów"), true);
    // A failed period test counts as a stop on a difference, unless the user interrupted during
    // it.
    if (!Testuj_okresy()) return raport.Przerwac() ? WynikTestu::Przerwany : WynikTestu::Zatrzymany;
    if (raport.Przerwac()) return WynikTestu::Przerwany;

    const WynikTestu emitory = Testuj_emitory();
    if (emitory != WynikTestu::Ukonczony) return emitory;
    if (raport.Przerwac()) return WynikTestu::Przerwany;

    // A false from Testuj_siatke is reported as an interruption.
    if (!Testuj_siatke() || raport.Przerwac()) return WynikTestu::Przerwany;
    Testuj_tlo();
    if (raport.Przerwac()) return WynikTestu::Przerwany;
    Testuj_id_rozy();
    raport.Status(QString(), false);
    return WynikTestu::Ukonczony;
}

WynikTestu Porownanie::Testuj_emitory() {
    IRaport& raport = *raport_;
    raport.Status(QStringLiteral("Testowanie emitorów..."), true);
    int liczba[2] = {0, 0};
    Zapytanie* zapytania[2] = {&IBQuery1, &IBQuery2};
    for (int i = 0; i < 2; ++i) {
        Zapytanie& q = *zapytania[i];
        q.Zamknij();
        q.Ustaw_tekst(QStringLiteral("select count(*) from emitory"));
        q.Otworz();
        liczba[i] = q.Pole_nr(0).Jako_calkowita();
        q.Zamknij();
    }
    // A count mismatch becomes a row, and the user decides whether to go on; any answer but Yes
    // ends the run as Zatrzymany.
    if (liczba[0] == liczba[1]) {
        raport.Podsumowanie(QStringLiteral("Liczba emitorów: ") + QString::number(liczba[0]) +
                            QStringLiteral(" - zgodna "));
    } else {
        raport.Wiersz(QStringLiteral("Liczba emitorów "), QString::number(liczba[0]), QString::number(liczba[1]));
        if (raport.Komunikat(QStringLiteral("Potwierdzenie"),
                             QStringLiteral("Porównać takie same emitory w obu projektach mimo różnej ich liczby?"),
                             MB_YESNO_PYTANIE) != ID_TAK)
            return WynikTestu::Zatrzymany;
    }

    // Reading every table once, both projects at once; should that fail (a missing table or
    // column), the per-emitter reader below meets the same error at the same place of the run.
    std::unique_ptr<DaneEmitorowProjektu> dane1, dane2;
    // Both readers are dropped together on a BladBazy, so dane1 and dane2 are either both set or
    // both null, which the loop relies on when it tests only one of them.
    if (odczyt_strumieniowy) {
        dane1 = std::make_unique<DaneEmitorowProjektu>(baza1_);
        dane2 = std::make_unique<DaneEmitorowProjektu>(baza2_);
        try {
            // The progress bar belongs to the emitter loop; while the tables are read the front
            // only processes events (the window shows a busy bar then).
            if (!Czytaj_oba_projekty(*dane1, *dane2, zaklad_.ile_okresow, [&](int) {
                    raport.Zdarzenia();
                    return !raport.Przerwac();
                }))
                return WynikTestu::Przerwany;
        } catch (const BladBazy&) {
            dane1.reset();
            dane2.reset();
        }
        if (raport.Przerwac()) return WynikTestu::Przerwany;
    }

    QStringList symbole;
    if (dane1) {
        symbole = dane1->Symbole();
    } else {
        IBQuery1.Zamknij();
        IBQuery1.Ustaw_tekst(QStringLiteral("select symbol from emitory"));
        IBQuery1.Otworz();
        for (; !IBQuery1.Eof(); IBQuery1.Nastepny()) {
            symbole.append(IBQuery1.Pole_nr(0).Jako_tekst());
            if (raport.Przerwac()) return WynikTestu::Przerwany;
        }
        IBQuery1.Zamknij();
    }
    if (raport.Przerwac()) return WynikTestu::Przerwany;
    // With no emitters in project 1 there is nothing to match, so the run stops here.
    if (symbole.isEmpty()) {
        raport.Wiersz(QStringLiteral("Brak emitorów w I projekcie."), QString(), QString());
        raport.Podsumowanie(QString());
        return WynikTestu::Zatrzymany;
    }

    auto E1 = std::make_unique<TEmitor>();
    auto E2 = std::make_unique<TEmitor>();
    TListaRoznic lista;
    int zgodne = 0;
    const int n = static_cast<int>(symbole.size());
    for (int i = 0; i < n; ++i) {
        const QString& symbol = symbole[i];
        raport.Status(QStringLiteral("Odczyt emitora ") + symbol, true);
        // k counts project 2's emitters with this symbol; only exactly one is compared, while zero
        // and duplicates each become a row.
        int k;
        if (dane2) {
            k = dane2->Liczba(symbol);
        } else {
            qSymbole.Zamknij();
            qSymbole.Ustaw_parametr(1, symbol);
            qSymbole.Otworz();
            k = qSymbole.Pole_nr(0).Jako_calkowita();
            qSymbole.Zamknij();
        }
        if (k == 0) {
            raport.Wiersz(QStringLiteral("Brak w projekcie nr 2 emitora o symbolu: \"") + symbol + QLatin1Char('"'),
                          QString(), QString());
        } else if (k > 1) {
            raport.Wiersz(QStringLiteral("W projekcie nr 2 występują ") + QString::number(k) +
                              QStringLiteral(" emitory o symbolu: \"") + symbol + QLatin1Char('"'),
                          QString(), QString());
        } else {
            if (dane1) {
                dane1->Wypelnij(dane1->Id(symbol), *E1, zaklad_);
                dane2->Wypelnij(dane2->Id(symbol), *E2, zaklad_);
            } else {
                Czytaj_emitor(symbol, IBQuery1, *E1, zaklad_);
                Czytaj_emitor(symbol, IBQuery2, *E2, zaklad_);
            }
            // Cleared per emitter, so rows of one emitter never carry into the next.
            lista.clear();
            if (Porownaj_dane_emitorow(*E1, *E2, lista, zaklad_, substancje_))
                ++zgodne;
            else
                for (const WierszRoznicy& w : lista) raport.Wiersz(w.opis, w.projekt1, w.projekt2);
            // Uses the index before this emitter and is skipped for unmatched symbols: with n = 4,
            // all matched, the reports are 0, 25, 50, 75.
            raport.Postep(static_cast<int>(std::nearbyint(static_cast<double>(i) / n * 100)));
        }
        if (raport.Przerwac()) return WynikTestu::Przerwany;
    }
    raport.Status(QString(), false);
    // The summary of matching emitters appears only when at least one matched.
    if (zgodne > 0)
        raport.Podsumowanie(QStringLiteral("Znaleziono ") + QString::number(zgodne) + QLatin1Char(' ') +
                            Slowo_emitor(zgodne) + QStringLiteral(" o zgodnych danych."));
    return WynikTestu::Ukonczony;
}

} // namespace zelvok
