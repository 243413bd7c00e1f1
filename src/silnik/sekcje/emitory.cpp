#include "sekcje/emitory.h"

#include "baza/Baza.h"
#include "narzedzia/LICZEBN.h"
#include "odczyt/czytaj_emitor.h"
#include "odczyt/odczyt_strumieniowy.h"
#include "odczyt/odczyt_w_tle.h"
#include "odczyt/wypelnianie_w_tle.h"
#include "rekordy/emitor_v.h"
#include "sekcje/porownaj_emitory.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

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

// A pair of emitters as the source gives it: valid until the source gives the next.
struct ParaEmitorow {
    const TEmitor& e1;
    const TEmitor& e2;
};

// Where the emitter loop gets both projects' emitters from: the data read table by table or the
// per-emitter reader. The loop makes the same calls in the same order whichever it is.
class ZrodloEmitorow {
  public:
    virtual ~ZrodloEmitorow() = default;
    // Project 1's symbols in its table's order; false when the user stopped the run meanwhile.
    virtual bool Symbole_projektu1(QStringList& symbole) = 0;
    // Project 2's symbols in its table's order.
    virtual QStringList Symbole_projektu2() = 0;
    // How many emitters of project 1 (or 2) carry a symbol.
    virtual int Liczba_w_projekcie1(const QString& symbol) = 0;
    virtual int Liczba_w_projekcie2(const QString& symbol) = 0;
    // Both projects' emitter of a symbol that each project has once.
    virtual ParaEmitorow Czytaj_pare(const QString& symbol) = 0;
    // Where the emitter at `i` of a project's symbols lies, when known (for the map).
    virtual std::optional<GeometriaEmitora> Polozenie(int projekt, qsizetype i, const QString& symbol) const = 0;
};

// Both projects read table by table, before the loop.
class EmitoryZTabel final : public ZrodloEmitorow {
  public:
    // A worker per project fills ahead the records of the emitters the loop compares. A pair whose
    // emitters were kept with the same values gets one record, filled by either worker in turn:
    // the two records would be the same in every field the comparison reads
    // (all but FId).
    EmitoryZTabel(KontekstSekcji& k, std::unique_ptr<DaneEmitorowProjektu> dane1,
                  std::unique_ptr<DaneEmitorowProjektu> dane2)
        : dane1_(std::move(dane1)), dane2_(std::move(dane2)), pary_(Plan(*dane1_, *dane2_)),
          wypelnianie1_(*dane1_, k.zaklad, Lista(1)), wypelnianie2_(*dane2_, k.zaklad, Lista(2)) {}

    bool Symbole_projektu1(QStringList& symbole) override {
        symbole = dane1_->Symbole();
        return true;
    }
    QStringList Symbole_projektu2() override { return dane2_->Symbole(); }
    int Liczba_w_projekcie1(const QString& symbol) override { return dane1_->Liczba(symbol); }
    int Liczba_w_projekcie2(const QString& symbol) override { return dane2_->Liczba(symbol); }
    ParaEmitorow Czytaj_pare(const QString& symbol) override {
        const int id1 = dane1_->Id(symbol), id2 = dane2_->Id(symbol);
        const Para* p = nastepna_ < pary_.size() ? &pary_[nastepna_] : nullptr;
        if (p && p->id1 == id1 && p->id2 == id2) {
            ++nastepna_;
            if (p->wspolny == 1) {
                const TEmitor& e = wypelnianie1_.Nastepny(id1);
                return {e, e};
            }
            if (p->wspolny == 2) {
                const TEmitor& e = wypelnianie2_.Nastepny(id2);
                return {e, e};
            }
        }
        return {wypelnianie1_.Nastepny(id1), wypelnianie2_.Nastepny(id2)};
    }
    std::optional<GeometriaEmitora> Polozenie(int projekt, qsizetype i, const QString&) const override {
        const auto& polozenia = (projekt == 1 ? dane1_ : dane2_)->Polozenia();
        if (static_cast<std::size_t>(i) < polozenia.size()) return polozenia[static_cast<std::size_t>(i)];
        return std::nullopt;
    }

  private:
    // A pair the loop compares, in its order: project 1's symbols that project 2 has once. `wspolny`:
    // 0 when each project's record is filled, 1 or 2 when that project's record stands for both.
    struct Para {
        int id1, id2;
        int wspolny;
    };
    static std::vector<Para> Plan(const DaneEmitorowProjektu& dane1, const DaneEmitorowProjektu& dane2) {
        std::vector<Para> pary;
        for (const QString& symbol : dane1.Symbole())
            if (dane2.Liczba(symbol) == 1) pary.push_back({dane1.Id(symbol), dane2.Id(symbol), 0});
        // Which pairs were kept alike: the kept bytes of both halves of the list compared at once
        // (both projects' data are only read meanwhile).
        const RowneDane rowne(dane1, dane2);
        std::vector<char> te_same(pary.size());
        const auto porownaj = [&](std::size_t od, std::size_t do_) {
            for (std::size_t i = od; i < do_; ++i) te_same[i] = rowne(pary[i].id1, pary[i].id2);
        };
        const std::size_t polowa = pary.size() / 2;
        Obie_naraz([&](PostepOdczytu&) { porownaj(0, polowa); }, [&](PostepOdczytu&) { porownaj(polowa, pary.size()); },
                   [] { return true; });
        int kolej = 1; // the shared records go to the workers in turn
        for (std::size_t i = 0; i < pary.size(); ++i)
            if (te_same[i]) {
                pary[i].wspolny = kolej;
                kolej = 3 - kolej;
            }
        return pary;
    }
    // The IDs a project's worker fills, in the loop's order.
    std::vector<int> Lista(int projekt) const {
        std::vector<int> id;
        for (const Para& p : pary_)
            if (p.wspolny == 0 || p.wspolny == projekt) id.push_back(projekt == 1 ? p.id1 : p.id2);
        return id;
    }
    std::unique_ptr<DaneEmitorowProjektu> dane1_, dane2_;
    std::vector<Para> pary_;
    std::size_t nastepna_ = 0;                    // the pair the loop takes next
    WypelnianieWTle wypelnianie1_, wypelnianie2_; // after dane1_, dane2_: they end first
};

// Five statements per emitter, through the section's queries, as the loop asks.
class EmitoryPoJednym final : public ZrodloEmitorow {
  public:
    explicit EmitoryPoJednym(KontekstSekcji& k) : k_(k) {}

    bool Symbole_projektu1(QStringList& symbole) override {
        Zapytanie& q = k_.IBQuery1;
        q.Zamknij();
        q.Ustaw_tekst(QStringLiteral("select symbol from emitory"));
        q.Otworz();
        for (; !q.Eof(); q.Nastepny()) {
            symbole.append(q.Pole_nr(0).Jako_tekst());
            if (k_.raport.Przerwac()) return false;
        }
        q.Zamknij();
        return true;
    }
    QStringList Symbole_projektu2() override {
        QStringList symbole2;
        Zapytanie& q = k_.IBQuery2;
        q.Zamknij();
        q.Ustaw_tekst(QStringLiteral("select symbol from emitory"));
        q.Otworz();
        for (; !q.Eof(); q.Nastepny()) symbole2.append(q.Pole_nr(0).Jako_tekst());
        q.Zamknij();
        return symbole2;
    }
    // Project 1 is asked as project 2 is for the other direction.
    int Liczba_w_projekcie1(const QString& symbol) override {
        if (!w_projekcie1_) {
            w_projekcie1_ = std::make_unique<Zapytanie>(k_.Baza1);
            w_projekcie1_->Ustaw_tekst(
                QStringLiteral("select count(SYMBOL) from EMITORY WHERE SYMBOL = CAST(? AS VARCHAR(8191))"));
        }
        return Licz(*w_projekcie1_, symbol);
    }
    int Liczba_w_projekcie2(const QString& symbol) override { return Licz(k_.qSymbole, symbol); }
    ParaEmitorow Czytaj_pare(const QString& symbol) override {
        Czytaj_emitor(symbol, k_.IBQuery1, *E1_, k_.zaklad);
        Czytaj_emitor(symbol, k_.IBQuery2, *E2_, k_.zaklad);
        if (k_.mapa) {
            const QString klucz = Klucz_symbolu(symbol);
            odczytane1_.insert(klucz, GeometriaEmitora::Z_emitora(*E1_));
            odczytane2_.insert(klucz, GeometriaEmitora::Z_emitora(*E2_));
        }
        return {*E1_, *E2_};
    }
    std::optional<GeometriaEmitora> Polozenie(int projekt, qsizetype, const QString& symbol) const override {
        const QHash<QString, GeometriaEmitora>& odczytane = projekt == 1 ? odczytane1_ : odczytane2_;
        if (const auto g = odczytane.constFind(Klucz_symbolu(symbol)); g != odczytane.constEnd()) return *g;
        return std::nullopt;
    }

  private:
    static int Licz(Zapytanie& q, const QString& symbol) {
        q.Zamknij();
        q.Ustaw_parametr(1, symbol);
        q.Otworz();
        const int ile = q.Pole_nr(0).Jako_calkowita();
        q.Zamknij();
        return ile;
    }
    KontekstSekcji& k_;
    // Two records reused for every pair: the reader clears a record before filling it.
    std::unique_ptr<TEmitor> E1_ = std::make_unique<TEmitor>(), E2_ = std::make_unique<TEmitor>();
    std::unique_ptr<Zapytanie> w_projekcie1_; // prepared when first asked
    // Where the emitters read lie, by symbol key, kept for the map.
    QHash<QString, GeometriaEmitora> odczytane1_, odczytane2_;
};

// The source of the run's emitters: both projects read table by table when the run reads so, else
// (or when a table or column that the single passes need is missing: the per-emitter reader then
// meets the same error at the same place of the run, after the same rows) the per-emitter reader.
// Every other error goes to the user. Null when the user stopped the run.
std::unique_ptr<ZrodloEmitorow> Zrodlo_emitorow(KontekstSekcji& k) {
    if (!k.odczyt_strumieniowy) return std::make_unique<EmitoryPoJednym>(k);
    IRaport& raport = k.raport;
    if (raport.Przerwac()) return nullptr; // stopped while the question was open: no reading started in vain
    auto dane1 = std::make_unique<DaneEmitorowProjektu>(k.Baza1);
    auto dane2 = std::make_unique<DaneEmitorowProjektu>(k.Baza2);
    if (k.mapa) {
        dane1->Zbieraj_polozenia();
        dane2->Zbieraj_polozenia();
    }
    try {
        // Both projects at once, each in a worker of its own. The progress bar belongs to the
        // emitter loop; while the tables are read the front hears how far the reading is.
        if (!Czytaj_oba_projekty(*dane1, *dane2, k.zaklad.ile_okresow, [&](int procent) {
                raport.Postep_odczytu(procent);
                return !raport.Przerwac();
            }))
            return nullptr;
    } catch (const BladBazy& b) {
        if (!b.Brak_tabeli_lub_kolumny()) throw;
        return raport.Przerwac() ? nullptr : std::make_unique<EmitoryPoJednym>(k);
    }
    if (raport.Przerwac()) return nullptr;
    return std::make_unique<EmitoryZTabel>(k, std::move(dane1), std::move(dane2));
}

// Names the emitters of project 2 whose symbol project 1 lacks, once each, in project 2's order.
// False when the user stopped the run.
bool Nazwij_nowe_emitory(KontekstSekcji& k, ZrodloEmitorow& zrodlo, const QStringList& symbole2) {
    IRaport& raport = k.raport;
    QSet<QString> nazwane;
    for (const QString& symbol : symbole2) {
        if (raport.Przerwac()) return false;
        const QString klucz = Klucz_symbolu(symbol);
        if (nazwane.contains(klucz)) continue;
        if (zrodlo.Liczba_w_projekcie1(symbol) > 0) continue;
        nazwane.insert(klucz);
        raport.Wiersz_emitora(symbol,
                              QStringLiteral("Brak w projekcie nr 1 emitora o symbolu: \"") + symbol + QLatin1Char('"'),
                              QString(), QString());
    }
    return !raport.Przerwac();
}

std::vector<EmitorDoMapy> Emitory_projektu(const ZrodloEmitorow& zrodlo, int projekt, const QStringList& symbole) {
    std::vector<EmitorDoMapy> wynik;
    wynik.reserve(static_cast<std::size_t>(symbole.size()));
    for (qsizetype i = 0; i < symbole.size(); ++i)
        wynik.push_back({symbole[i], zrodlo.Polozenie(projekt, i, symbole[i])});
    return wynik;
}

// Project 1's emitters in turn, each paired by its symbol with project 2's: a row for a symbol that
// project 2 lacks or repeats, the differences of a pair. False when the user stopped the run.
bool Porownaj_po_symbolach(KontekstSekcji& k, ZrodloEmitorow& zrodlo, const QStringList& symbole, int& zgodne,
                           QHash<QString, bool>& zgodne_mapy) {
    IRaport& raport = k.raport;
    TListaRoznic lista;
    const int n = static_cast<int>(symbole.size());
    QString powtorzony_symbol, powtorzony_opis;
    int powtorzone_ile = 0;
    for (int i = 0; i < n; ++i) {
        const QString& symbol = symbole[i];
        raport.Status(QStringLiteral("Odczyt emitora ") + symbol, RodzajStatusu::Emitor);
        const int ile = zrodlo.Liczba_w_projekcie2(symbol);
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
            const ParaEmitorow para = zrodlo.Czytaj_pare(symbol);
            lista.clear();
            const bool bez_roznic = Porownaj_dane_emitorow(para.e1, para.e2, lista, k.zaklad, k.substancje);
            if (bez_roznic)
                ++zgodne;
            else
                for (const WierszRoznicy& w : lista) raport.Wiersz_emitora(symbol, w.opis, w.projekt1, w.projekt2);
            if (k.mapa) zgodne_mapy.insert(Klucz_symbolu(symbol), bez_roznic);
            raport.Postep(static_cast<int>(std::nearbyint(static_cast<double>(i) / n * 100)));
        }
        if (raport.Przerwac()) return false;
    }
    return true;
}

} // namespace

StanKonca Testuj_emitory(KontekstSekcji& k) {
    IRaport& raport = k.raport;
    raport.Status(QStringLiteral("Testowanie emitorów..."), RodzajStatusu::Etap);
    int liczba1 = 0, liczba2 = 0;
    if (!Obie_naraz([&](PostepOdczytu&) { liczba1 = Liczba_emitorow(k.IBQuery1); },
                    [&](PostepOdczytu&) { liczba2 = Liczba_emitorow(k.IBQuery2); }, [&] { return !raport.Przerwac(); }))
        return StanKonca::Przerwany;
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

    const std::unique_ptr<ZrodloEmitorow> zrodlo = Zrodlo_emitorow(k);
    if (!zrodlo) return StanKonca::Przerwany;

    QStringList symbole;
    if (!zrodlo->Symbole_projektu1(symbole)) return StanKonca::Przerwany;
    if (raport.Przerwac()) return StanKonca::Przerwany;
    if (symbole.isEmpty()) {
        raport.Wiersz(QStringLiteral("Brak emitorów w I projekcie."), QString(), QString());
        raport.Podsumowanie(QString());
        return StanKonca::Zatrzymany;
    }

    int zgodne = 0;
    QHash<QString, bool> zgodne_mapy; // by symbol key, for symbols compared one to one
    if (!Porownaj_po_symbolach(k, *zrodlo, symbole, zgodne, zgodne_mapy)) return StanKonca::Przerwany;
    // Project 2's symbols, read once for both uses.
    const QStringList symbole2 = k.nowe_emitory || k.mapa ? zrodlo->Symbole_projektu2() : QStringList();
    if (k.nowe_emitory && !Nazwij_nowe_emitory(k, *zrodlo, symbole2)) return StanKonca::Przerwany;
    if (k.mapa)
        raport.Emitory_mapy(Zloz_emitory_mapy(Emitory_projektu(*zrodlo, 1, symbole),
                                              Emitory_projektu(*zrodlo, 2, symbole2), zgodne_mapy));
    raport.Status(QString(), RodzajStatusu::Etap);
    if (zgodne > 0)
        raport.Podsumowanie(QStringLiteral("Znaleziono ") + QString::number(zgodne) + QLatin1Char(' ') +
                            Slowo_emitor(zgodne) + QStringLiteral(" o zgodnych danych."));
    return StanKonca::Ukonczony;
}

} // namespace zelvok
