#include "odczyt/odczyt_strumieniowy.h"

#include "odczyt/czytaj_emitor.h"
#include "rekordy/emitor_v.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zelvok {

QString Klucz_symbolu(const QString& symbol) {
    int n = symbol.size();
    while (n > 0 && symbol.at(n - 1) == QLatin1Char(' ')) --n;
    return symbol.left(n);
}

namespace {

// The columns a child table's rows are sorted and filtered by; a missing one fails as the
// per-emitter statement would.
struct KolumnyDzieci {
    const Pole* id = nullptr;
    const Pole* zrodlo = nullptr;
    std::vector<const Pole*> pola;
    KolumnyDzieci(const Zapytanie& q, const QStringList& nazwy) {
        id = &q.Pole_o_nazwie(QStringLiteral("ID_EMITORA"));
        zrodlo = &q.Pole_o_nazwie(QStringLiteral("ID_ZRODLA"));
        for (const QString& n : nazwy) pola.push_back(&q.Pole_o_nazwie(n));
    }
    // ID_EMITORA as an integer key; NULL or a fraction never equals an emitter's ID.
    bool Id_emitora(qint64* wynik) const {
        if (id->Jest_null()) return false;
        const double v = id->Jako_double();
        if (v != std::trunc(v)) return false;
        *wynik = id->Jako_int64();
        return true;
    }
    static bool Zero(const Pole* p) { return !p->Jest_null() && p->Jako_double() == 0; }
};

} // namespace

// The child rows of one emitter that its per-emitter statements would return, in their order, and
// whether the first of them had a NULL first column (then the reader uses none of them).
struct DaneEmitorowProjektu::Dzieci {
    int ile_zan = 0, ile_frakcji = 0; // the counts that bound the emitter's child statements
    std::vector<WierszEmisji> emisje;
    std::vector<WierszEmisjiOkresu> emisje_okresow;
    std::vector<WierszFrakcji> frakcje;
    bool emisje_pierwsza_null = false, emisje_okresow_pierwsza_null = false;
};

DaneEmitorowProjektu::DaneEmitorowProjektu(Baza& baza) : baza_(baza) {}
DaneEmitorowProjektu::~DaneEmitorowProjektu() = default;

DaneEmitorowProjektu::Dzieci* DaneEmitorowProjektu::Dzieci_emitora(qint64 id) {
    // Rows of one emitter mostly come one after another.
    if (ostatni_znany_ && ostatni_id_ == id) return ostatnie_dzieci_;
    ostatni_znany_ = true;
    ostatni_id_ = id;
    ostatnie_dzieci_ = dzieci_.value(id);
    return ostatnie_dzieci_;
}

bool DaneEmitorowProjektu::Czytaj(int ile_okresow, PostepOdczytu& postep) {
    // Counts the fetched rows and looks at the stop request once per batch of rows.
    int w_partii = 0;
    const auto dalej = [&] {
        if (++w_partii < PostepOdczytu::kPartia) return true;
        postep.Dodaj_wiersze(w_partii);
        w_partii = 0;
        return !postep.Zatrzymany();
    };
    emitory_ = std::make_unique<Zapytanie>(baza_);
    Zapytanie& q = *emitory_;
    q.Ustaw_tekst(QStringLiteral("SELECT * FROM EMITORY"));
    q.Otworz();
    const Pole* symbol = q.Znajdz_pole(QStringLiteral("SYMBOL"));
    const Pole* id = q.Znajdz_pole(QStringLiteral("ID"));
    if (!symbol || !id) throw BrakPola(symbol ? QStringLiteral("ID") : QStringLiteral("SYMBOL"));
    const Pole* ile_zan_kol = q.Znajdz_pole(QStringLiteral("ILE_ZAN"));
    const Pole* ile_frakcji_kol = q.Znajdz_pole(QStringLiteral("ILE_FRAKCJI"));
    const int okresy_w_wierszu = std::clamp(ile_okresow, 0, kMaksOkresow);
    qint64 szacunek = 0; // the rows all four tables should hold, for the progress shown
    for (; !q.Eof(); q.Nastepny()) {
        const QString s = symbol->Jako_tekst();
        symbole_.append(s);
        ++szacunek;
        if (!id->Jest_null()) {
            const qint64 nr = id->Jako_int64();
            if (!wiersze_.contains(nr)) {
                wiersze_.insert(nr, q.Bufor_wiersza());
                // The counts that bound the emitter's child statements, as the reader will read them.
                wlasne_dzieci_.push_back(std::make_unique<Dzieci>());
                Dzieci* d = wlasne_dzieci_.back().get();
                d->ile_zan = ile_zan_kol ? ile_zan_kol->Jako_calkowita() : 0;
                const int ile_frakcji = ile_frakcji_kol ? ile_frakcji_kol->Jako_calkowita() : 0;
                d->ile_frakcji = ile_frakcji == 0 ? 2 : ile_frakcji;
                // Room for the rows the counts promise, so that keeping them needs no growing.
                const int zan = std::clamp(d->ile_zan, 0, kMaksSubstancji);
                const int frakcje = std::clamp(d->ile_frakcji, 0, kMaksFrakcji);
                d->emisje.reserve(static_cast<std::size_t>(zan));
                d->emisje_okresow.reserve(static_cast<std::size_t>(zan * okresy_w_wierszu));
                d->frakcje.reserve(static_cast<std::size_t>(frakcje));
                szacunek += zan + zan * okresy_w_wierszu + frakcje;
                dzieci_.insert(nr, d);
            }
        }
        if (!symbol->Jest_null()) {
            const QString klucz = Klucz_symbolu(s);
            ++liczba_[klucz];
            if (!pierwszy_id_.contains(klucz)) pierwszy_id_.insert(klucz, id->Jako_calkowita());
        }
        if (!dalej()) return false;
    }
    q.Zamknij();
    postep.Ustaw_szacunek(std::max<qint64>(szacunek, 1));

    // The child tables, each in one pass; rows keep the order the table returns them in, which is
    // the order the per-emitter statements return them in too. The statements' conditions are
    // tested here rather than by the server: delivering rows costs the same either way, and the
    // server's filter costs more than ours.
    Zapytanie d(baza_);
    d.Ustaw_tekst(QStringLiteral("SELECT * FROM EMISJA"));
    d.Otworz();
    KolumnyDzieci k(d, {QStringLiteral("NR_KOL_ZAN")});
    std::optional<WierszEmisji::Kolumny> ke;
    for (; !d.Eof(); d.Nastepny()) {
        if (!dalej()) return false;
        qint64 emitor;
        if (!k.Id_emitora(&emitor) || !k.Zero(k.zrodlo)) continue;
        const Pole& nr = *k.pola[0];
        if (nr.Jest_null()) continue;
        Dzieci* dz = Dzieci_emitora(emitor);
        if (!dz || !(nr.Jako_double() <= dz->ile_zan)) continue;
        if (dz->emisje.empty()) dz->emisje_pierwsza_null = d.Pole_nr(0).Jest_null();
        if (!ke) ke.emplace(d);
        dz->emisje.push_back(WierszEmisji::Z(*ke));
    }
    d.Zamknij();
    d.Ustaw_tekst(QStringLiteral("SELECT * FROM EMISOKRES"));
    d.Otworz();
    KolumnyDzieci ko(d, {QStringLiteral("NR_KOL_ZAN"), QStringLiteral("NR_OKRESU")});
    std::optional<WierszEmisjiOkresu::Kolumny> keo;
    const double okresy = ile_okresow;
    for (; !d.Eof(); d.Nastepny()) {
        if (!dalej()) return false;
        qint64 emitor;
        if (!ko.Id_emitora(&emitor) || !ko.Zero(ko.zrodlo)) continue;
        const Pole& nr = *ko.pola[0];
        const Pole& okres = *ko.pola[1];
        if (nr.Jest_null() || okres.Jest_null()) continue;
        const double k_zan = nr.Jako_double(), p = okres.Jako_double();
        if (!(k_zan > 0 && p > 0 && p <= okresy)) continue;
        Dzieci* dz = Dzieci_emitora(emitor);
        if (!dz || !(k_zan <= dz->ile_zan)) continue;
        if (dz->emisje_okresow.empty()) dz->emisje_okresow_pierwsza_null = d.Pole_nr(0).Jest_null();
        if (!keo) keo.emplace(d);
        dz->emisje_okresow.push_back(WierszEmisjiOkresu::Z(*keo));
    }
    d.Zamknij();
    d.Ustaw_tekst(QStringLiteral("SELECT * FROM FRAKCJE"));
    d.Otworz();
    KolumnyDzieci kf(d, {QStringLiteral("NR_FRAKCJI"), QStringLiteral("TYP"), QStringLiteral("NR_OKRESU")});
    std::optional<WierszFrakcji::Kolumny> kfr;
    for (; !d.Eof(); d.Nastepny()) {
        if (!dalej()) return false;
        qint64 emitor;
        if (!kf.Id_emitora(&emitor) || !kf.Zero(kf.zrodlo) || !kf.Zero(kf.pola[1])) continue;
        const Pole& nr = *kf.pola[0];
        const Pole& okres = *kf.pola[2];
        if (nr.Jest_null() || okres.Jest_null()) continue;
        const double j = nr.Jako_double();
        if (!(j > 0) || !(okres.Jako_double() <= 1)) continue;
        Dzieci* dz = Dzieci_emitora(emitor);
        if (!dz || !(j <= dz->ile_frakcji)) continue;
        if (!kfr) kfr.emplace(d);
        dz->frakcje.push_back(WierszFrakcji::Z(*kfr));
    }
    d.Zamknij();
    postep.Dodaj_wiersze(w_partii);
    return true;
}

void DaneEmitorowProjektu::Wypelnij(int id, TEmitor& e, const TZaklad& zaklad) {
    const auto wiersz = wiersze_.constFind(id);
    if (wiersz == wiersze_.constEnd())
        emitory_->Pokaz_brak_wiersza();
    else
        emitory_->Pokaz_wiersz(wiersz.value());
    Wypelnij_dane_emitora(*emitory_, e, zaklad);
    e.FId = id;
    const Dzieci* d = dzieci_.value(id);

    // Wypelnij_dane_emitora has cleared the record, emissions included: the reader's own zeroing of
    // the 40 emissions would change nothing.
    if (d && !d->emisje_pierwsza_null)
        for (const WierszEmisji& w : d->emisje) Zastosuj_emisje(e, w);
    if (d && !d->emisje_okresow_pierwsza_null)
        for (const WierszEmisjiOkresu& w : d->emisje_okresow) Zastosuj_emisje_okresu(e, w);
    Przelicz_emisje_roczne(e, zaklad);

    Przygotuj_frakcje(e);
    if (d)
        for (const WierszFrakcji& w : d->frakcje) Zastosuj_frakcje(e, w);
}

bool Czytaj_oba_projekty(DaneEmitorowProjektu& dane1, DaneEmitorowProjektu& dane2, int ile_okresow,
                         const std::function<bool(int)>& czekanie) {
    WatekOdczytu w1([&dane1, ile_okresow](PostepOdczytu& p) { dane1.Czytaj(ile_okresow, p); });
    WatekOdczytu w2([&dane2, ile_okresow](PostepOdczytu& p) { dane2.Czytaj(ile_okresow, p); });
    const bool dalej = Czekaj_na_watki({&w1, &w2}, [&] { return czekanie(Procent_odczytu({&w1, &w2})); });
    if (!dalej) return false;
    w1.Zglos_blad();
    w2.Zglos_blad();
    return true;
}

} // namespace zelvok
