#include "sekcje/emitory.h"

#include "baza/Baza.h"
#include "narzedzia/LICZEBN.h"
#include "odczyt/czytaj_emitor.h"
#include "odczyt/odczyt_strumieniowy.h"
#include "rekordy/emitor_v.h"
#include "sekcje/porownaj_emitory.h"

#include <QSet>
#include <cmath>
#include <memory>

namespace zelvok {

namespace {

int Liczba_emitorow(Zapytanie& q) {
    q.Zamknij();
    q.Ustaw_tekst(QStringLiteral("select count(*) from emitory"));
    q.Otworz();
    const int n = q.Pole_nr(0).Jako_calkowita();
    q.Zamknij();
    return n;
}

// Both projects read table by table. Null when a table or column that the single passes need is
// missing: the per-emitter reader then meets the same error at the same place of the run, after the
// same rows. Every other error goes to the user. Przerwany is reported through `przerwano`.
struct DaneObuProjektow {
    std::unique_ptr<DaneEmitorowProjektu> projekt1, projekt2;
};

DaneObuProjektow Czytaj_tabelami(KontekstSekcji& k, bool& przerwano) {
    IRaport& raport = k.raport;
    DaneObuProjektow d;
    if (raport.Przerwac()) { // stopped while the question was open: no reading started in vain
        przerwano = true;
        return {};
    }
    d.projekt1 = std::make_unique<DaneEmitorowProjektu>(k.Baza1);
    d.projekt2 = std::make_unique<DaneEmitorowProjektu>(k.Baza2);
    if (k.mapa) {
        d.projekt1->Zbieraj_polozenia();
        d.projekt2->Zbieraj_polozenia();
    }
    try {
        // Both projects at once, each in a worker of its own. The progress bar belongs to the
        // emitter loop; while the tables are read the front only processes events.
        if (!Czytaj_oba_projekty(*d.projekt1, *d.projekt2, k.zaklad.ile_okresow,
                                 [&](int) { return !raport.Przerwac(); })) {
            przerwano = true;
            return {};
        }
    } catch (const BladBazy& b) {
        if (!b.Brak_tabeli_lub_kolumny()) throw;
        return {};
    }
    return d;
}

// Project 2's symbols in its table's order: from the single passes, or read when there are none.
QStringList Symbole_projektu2(KontekstSekcji& k, const DaneEmitorowProjektu* dane2) {
    if (dane2) return dane2->Symbole();
    QStringList symbole2;
    Zapytanie& q = k.IBQuery2;
    q.Zamknij();
    q.Ustaw_tekst(QStringLiteral("select symbol from emitory"));
    q.Otworz();
    for (; !q.Eof(); q.Nastepny()) symbole2.append(q.Pole_nr(0).Jako_tekst());
    q.Zamknij();
    return symbole2;
}

// Names the emitters of project 2 whose symbol project 1 lacks, once each, in project 2's order.
// False when the user stopped the run.
bool Nazwij_nowe_emitory(KontekstSekcji& k, const DaneEmitorowProjektu* dane1, const QStringList& symbole2) {
    IRaport& raport = k.raport;
    // Without the single passes project 1 is asked as project 2 is for the other direction.
    Zapytanie w_projekcie1(k.Baza1);
    if (!dane1)
        w_projekcie1.Ustaw_tekst(
            QStringLiteral("select count(SYMBOL) from EMITORY WHERE SYMBOL = CAST(? AS VARCHAR(8191))"));
    QSet<QString> nazwane;
    for (const QString& symbol : symbole2) {
        if (raport.Przerwac()) return false;
        const QString klucz = Klucz_symbolu(symbol);
        if (nazwane.contains(klucz)) continue;
        int ile;
        if (dane1) {
            ile = dane1->Liczba(symbol);
        } else {
            w_projekcie1.Zamknij();
            w_projekcie1.Ustaw_parametr(1, symbol);
            w_projekcie1.Otworz();
            ile = w_projekcie1.Pole_nr(0).Jako_calkowita();
            w_projekcie1.Zamknij();
        }
        if (ile > 0) continue;
        nazwane.insert(klucz);
        raport.Wiersz_emitora(symbol,
                              QStringLiteral("Brak w projekcie nr 1 emitora o symbolu: \"") + symbol + QLatin1Char('"'),
                              QString(), QString());
    }
    return !raport.Przerwac();
}

// What the map needs of the emitter loop: how each pair compared and, for the per-emitter reader,
// where the emitters it read lie.
struct ZbiorMapy {
    QHash<QString, bool> zgodne;                             // by symbol key, for symbols compared one to one
    QHash<QString, GeometriaEmitora> odczytane1, odczytane2; // the per-emitter reader's records
};

std::vector<EmitorDoMapy> Emitory_projektu(const QStringList& symbole, const DaneEmitorowProjektu* dane,
                                           const QHash<QString, GeometriaEmitora>& odczytane) {
    std::vector<EmitorDoMapy> wynik;
    wynik.reserve(static_cast<std::size_t>(symbole.size()));
    for (qsizetype i = 0; i < symbole.size(); ++i) {
        EmitorDoMapy e{symbole[i], std::nullopt};
        if (dane && static_cast<std::size_t>(i) < dane->Polozenia().size())
            e.g = dane->Polozenia()[static_cast<std::size_t>(i)];
        else if (const auto g = odczytane.constFind(Klucz_symbolu(symbole[i])); g != odczytane.constEnd())
            e.g = *g;
        wynik.push_back(std::move(e));
    }
    return wynik;
}

void Zglos_mape(KontekstSekcji& k, const QStringList& symbole1, const DaneEmitorowProjektu* dane1,
                const QStringList& symbole2, const DaneEmitorowProjektu* dane2, const ZbiorMapy& z) {
    k.raport.Emitory_mapy(Zloz_emitory_mapy(Emitory_projektu(symbole1, dane1, z.odczytane1),
                                            Emitory_projektu(symbole2, dane2, z.odczytane2), z.zgodne));
}

} // namespace

StanKonca Testuj_emitory(KontekstSekcji& k) {
    IRaport& raport = k.raport;
    raport.Status(QStringLiteral("Testowanie emitorów..."), RodzajStatusu::Etap);
    const int liczba1 = Liczba_emitorow(k.IBQuery1);
    const int liczba2 = Liczba_emitorow(k.IBQuery2);
    raport.Liczba_emitorow(liczba1, liczba2);
    if (liczba1 == liczba2) {
        raport.Podsumowanie(QStringLiteral("Liczba emitorów: ") + QString::number(liczba1) +
                            QStringLiteral(" - zgodna "));
    } else {
        // The trailing space is the package's own and reaches the reports: kept as it stands.
        raport.Wiersz(QStringLiteral("Liczba emitorów "), QString::number(liczba1), QString::number(liczba2));
        if (raport.Komunikat(QStringLiteral("Potwierdzenie"),
                             QStringLiteral("Porównać takie same emitory w obu projektach mimo różnej ich liczby?"),
                             MB_YESNO_PYTANIE) != ID_TAK)
            return StanKonca::Zatrzymany;
    }

    DaneObuProjektow dane;
    if (k.odczyt_strumieniowy) {
        bool przerwano = false;
        dane = Czytaj_tabelami(k, przerwano);
        if (przerwano || raport.Przerwac()) return StanKonca::Przerwany;
    }
    DaneEmitorowProjektu* const dane1 = dane.projekt1.get();
    DaneEmitorowProjektu* const dane2 = dane.projekt2.get();

    QStringList symbole;
    if (dane1) {
        symbole = dane1->Symbole();
    } else {
        Zapytanie& q = k.IBQuery1;
        q.Zamknij();
        q.Ustaw_tekst(QStringLiteral("select symbol from emitory"));
        q.Otworz();
        for (; !q.Eof(); q.Nastepny()) {
            symbole.append(q.Pole_nr(0).Jako_tekst());
            if (raport.Przerwac()) return StanKonca::Przerwany;
        }
        q.Zamknij();
    }
    if (raport.Przerwac()) return StanKonca::Przerwany;
    if (symbole.isEmpty()) {
        raport.Wiersz(QStringLiteral("Brak emitorów w I projekcie."), QString(), QString());
        raport.Podsumowanie(QString());
        return StanKonca::Zatrzymany;
    }

    // Two records reused for every pair: each reader clears a record before filling it.
    auto E1 = std::make_unique<TEmitor>();
    auto E2 = std::make_unique<TEmitor>();
    TListaRoznic lista;
    ZbiorMapy mapa;
    int zgodne = 0;
    const int n = static_cast<int>(symbole.size());
    QString powtorzony_symbol, powtorzony_opis;
    int powtorzone_ile = 0;
    for (int i = 0; i < n; ++i) {
        const QString& symbol = symbole[i];
        raport.Status(QStringLiteral("Odczyt emitora ") + symbol, RodzajStatusu::Emitor);
        int ile;
        if (dane2) {
            ile = dane2->Liczba(symbol);
        } else {
            k.qSymbole.Zamknij();
            k.qSymbole.Ustaw_parametr(1, symbol);
            k.qSymbole.Otworz();
            ile = k.qSymbole.Pole_nr(0).Jako_calkowita();
            k.qSymbole.Zamknij();
        }
        if (ile == 0) {
            raport.Wiersz_emitora(
                symbol, QStringLiteral("Brak w projekcie nr 2 emitora o symbolu: \"") + symbol + QLatin1Char('"'),
                QString(), QString());
        } else if (ile > 1) {
            // Many emitters under one symbol give the same row many times: one text shared by them.
            if (ile != powtorzone_ile || symbol != powtorzony_symbol) {
                powtorzone_ile = ile;
                powtorzony_symbol = symbol;
                powtorzony_opis = QStringLiteral("W projekcie nr 2 występują ") + QString::number(ile) +
                                  QStringLiteral(" emitory o symbolu: \"") + symbol + QLatin1Char('"');
            }
            raport.Wiersz_emitora(symbol, powtorzony_opis, QString(), QString());
        } else {
            if (dane1) {
                dane1->Wypelnij(dane1->Id(symbol), *E1, k.zaklad);
                dane2->Wypelnij(dane2->Id(symbol), *E2, k.zaklad);
            } else {
                Czytaj_emitor(symbol, k.IBQuery1, *E1, k.zaklad);
                Czytaj_emitor(symbol, k.IBQuery2, *E2, k.zaklad);
            }
            lista.clear();
            const bool bez_roznic = Porownaj_dane_emitorow(*E1, *E2, lista, k.zaklad, k.substancje);
            if (bez_roznic)
                ++zgodne;
            else
                for (const WierszRoznicy& w : lista) raport.Wiersz_emitora(symbol, w.opis, w.projekt1, w.projekt2);
            if (k.mapa) {
                const QString klucz = Klucz_symbolu(symbol);
                mapa.zgodne.insert(klucz, bez_roznic);
                if (!dane1) {
                    mapa.odczytane1.insert(klucz, GeometriaEmitora::Z_emitora(*E1));
                    mapa.odczytane2.insert(klucz, GeometriaEmitora::Z_emitora(*E2));
                }
            }
            raport.Postep(static_cast<int>(std::nearbyint(static_cast<double>(i) / n * 100)));
        }
        if (raport.Przerwac()) return StanKonca::Przerwany;
    }
    // Project 2's symbols, read once for both uses.
    const QStringList symbole2 = k.nowe_emitory || k.mapa ? Symbole_projektu2(k, dane2) : QStringList();
    if (k.nowe_emitory && !Nazwij_nowe_emitory(k, dane1, symbole2)) return StanKonca::Przerwany;
    if (k.mapa) Zglos_mape(k, symbole, dane1, symbole2, dane2, mapa);
    raport.Status(QString(), RodzajStatusu::Etap);
    if (zgodne > 0)
        raport.Podsumowanie(QStringLiteral("Znaleziono ") + QString::number(zgodne) + QLatin1Char(' ') +
                            Slowo_emitor(zgodne) + QStringLiteral(" o zgodnych danych."));
    return StanKonca::Ukonczony;
}

} // namespace zelvok
