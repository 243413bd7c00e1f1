#include "odczyt/odczyt_strumieniowy.h"

#include "narzedzia/Zapis_zwiezly.h"
#include "odczyt/czytaj_emitor.h"
#include "odczyt/wiersze_paczkami.h"
#include "rekordy/emitor_v.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

namespace zelvok {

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
    KolumnyDzieci(const Pole* id_, const Pole* zrodlo_, std::vector<const Pole*> pola_)
        : id(id_), zrodlo(zrodlo_), pola(std::move(pola_)) {}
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

enum class Paczkami { Przeczytane, Zatrzymane, Zwykle };
struct WynikPaczek {
    Paczkami stan;
    qint64 przekazane = 0; // rows handed to `wiersz` before a failed fetch sent the table to the plain read
};

// Reads the table of the plain query `zwykle` in packs where that can be done and pays: where
// `szacunek`, the rows the table is expected to hold, reaches PaczkiWierszy::Najmniej_wierszy().
// `kolumny(k)` makes the column set of one row of a fetch, where k(c) is that row's column named
// nazwy[c - 1], or its first column for c = 0; `wiersz(kolumny, pierwsza)` takes one row, with the
// table's first column, and returns false to stop. Zwykle: the caller reads the table plainly from
// `zwykle`, still at its first row; so too when a packed fetch failed, after `wyczysc` has dropped
// the rows delivered (`przekazane` of them, already counted), so that the failure is met where and
// as a plain read meets it.
template <class Kol, class Utworz, class Wiersz, class Wyczysc>
WynikPaczek Czytaj_paczkami(Baza& baza, const QString& tabela, const Zapytanie& zwykle, qint64 szacunek,
                            const QStringList& nazwy, Utworz kolumny, Wiersz wiersz, Wyczysc wyczysc) {
    if (zwykle.Liczba_pol() == 0 || szacunek < PaczkiWierszy::Najmniej_wierszy()) return {Paczkami::Zwykle};
    std::vector<const Pole*> zwykle_kolumny = {&zwykle.Pole_nr(0)};
    for (const QString& n : nazwy) {
        zwykle_kolumny.push_back(zwykle.Znajdz_pole(n));
        if (!zwykle_kolumny.back()) return {Paczkami::Zwykle}; // the plain read reports it
    }
    PaczkiWierszy p(baza, tabela, zwykle);
    if (!p.Gotowe()) return {Paczkami::Zwykle};
    std::vector<Kol> k;
    for (int w = 0; w < p.Wierszy(); ++w)
        k.push_back(kolumny([&](int c) { return &p.Kolumna(w, zwykle_kolumny[static_cast<std::size_t>(c)]); }));
    qint64 przekazane = 0;
    while (!p.Eof()) {
        const int ile = std::clamp(p.Ile(), 0, p.Wierszy());
        for (int w = 0; w < ile; ++w, ++przekazane) {
            const Kol& kw = k[static_cast<std::size_t>(w)];
            if (!wiersz(kw, p.Kolumna(w, zwykle_kolumny[0]))) return {Paczkami::Zatrzymane};
        }
        try {
            p.Nastepny();
        } catch (const BladBazy& b) {
            if (Blad_anulowania(b.Gdscode())) throw; // stopped, not a row that fails
            wyczysc();
            return {Paczkami::Zwykle, przekazane};
        }
    }
    return {Paczkami::Przeczytane};
}

// Reads one child table, open in `d` on SELECT * FROM tabela and expected to hold `szacunek` rows:
// in packs where it can and they pay, otherwise row by row from `d`. A row is filtered by
// ID_EMITORA, ID_ZRODLA and the columns `filtr`, and its values are the columns of Kol
// (Kol::Nazwy()), looked up in the plain read only at the first row kept, as the per-emitter reader
// looks them up. `zachowaj(filtr, pierwsza, wartosci)` keeps a row, given its first column and a
// call that gives its value columns; `dalej()` counts a row and says whether to go on. False when it
// said no.
template <class Kol, class Dalej, class Zachowaj, class Wyczysc>
bool Czytaj_dzieci(Baza& baza, Zapytanie& d, const QString& tabela, qint64 szacunek, const QStringList& filtr,
                   Dalej dalej, Zachowaj zachowaj, Wyczysc wyczysc) {
    QStringList nazwy = {QStringLiteral("ID_EMITORA"), QStringLiteral("ID_ZRODLA")};
    nazwy << filtr;
    for (const QString& n : Kol::Nazwy()) nazwy << n;
    using Para = std::pair<KolumnyDzieci, Kol>;
    const int f = static_cast<int>(filtr.size());
    const WynikPaczek wynik = Czytaj_paczkami<Para>(
        baza, tabela, d, szacunek, nazwy,
        [f](const auto& k) {
            std::vector<const Pole*> pola_filtra;
            for (int i = 0; i < f; ++i) pola_filtra.push_back(k(3 + i));
            const int w = 3 + f;
            return Para{KolumnyDzieci(k(1), k(2), std::move(pola_filtra)),
                        Kol{k(w), k(w + 1), k(w + 2), k(w + 3), k(w + 4)}};
        },
        [&](const Para& p, const Pole& pierwsza) {
            if (!dalej()) return false;
            zachowaj(p.first, pierwsza, [&]() -> const Kol& { return p.second; });
            return true;
        },
        wyczysc);
    if (wynik.stan == Paczkami::Zatrzymane) return false;
    if (wynik.stan == Paczkami::Zwykle) {
        const KolumnyDzieci k(d, filtr);
        std::optional<Kol> wartosci;
        qint64 policzone = wynik.przekazane; // counted once, when the packs handed them over
        for (; !d.Eof(); d.Nastepny()) {
            if (policzone > 0)
                --policzone;
            else if (!dalej())
                return false;
            zachowaj(k, d.Pole_nr(0), [&]() -> const Kol& {
                if (!wartosci) wartosci.emplace(d);
                return *wartosci;
            });
        }
    }
    d.Zamknij();
    return true;
}

// Where the current row of EMITORY puts its emitter, read as the emitter reader reads those columns;
// none when the point's columns are missing.
auto Polozenie_wiersza(const Zapytanie& q) {
    const auto pole = [&q](const char* nazwa) { return q.Znajdz_pole(QString::fromLatin1(nazwa)); };
    struct Kolumny {
        const Pole *x, *y, *model, *ksztalt_pow, *ksztalt_lin, *srednica, *pocz_x, *pocz_y, *kon_x, *kon_y;
    } k{pole("XE"),        pole("YE"),     pole("MODEL_TEOR"), pole("KSZTALT_POW"), pole("KSZTALT_LIN"),
        pole("SREDN_POW"), pole("POCZ_X"), pole("POCZ_Y"),     pole("KON_X"),       pole("KON_Y")};
    return [k]() -> std::optional<GeometriaEmitora> {
        if (!k.x || !k.y) return std::nullopt;
        GeometriaEmitora g;
        g.x = k.x->Jako_double();
        g.y = k.y->Jako_double();
        g.model = k.model ? kolumny::Niski_bajt(k.model->Jako_int64()) : 0;
        const auto liczba = [](const Pole* p) { return p ? p->Jako_double() : 0.0; };
        if (g.model == Liniowy || g.model == Powierzchniowy) {
            const Pole* ksztalt = g.model == Liniowy ? k.ksztalt_lin : k.ksztalt_pow;
            g.ksztalt = ksztalt ? ksztalt->Jako_calkowita() : 0;
            g.srednica = liczba(k.srednica);
            g.pocz_x = liczba(k.pocz_x);
            g.pocz_y = liczba(k.pocz_y);
            g.kon_x = liczba(k.kon_x);
            g.kon_y = liczba(k.kon_y);
        }
        return g;
    };
}

// Bytes kept in blocks that never move: keeping more copies none of the bytes kept before, and the
// memory grows a block at a time rather than by doubling. The blocks grow with the store, from 4 KiB
// to 1 MiB, so that a store of a few rows (a project of many emitters under few symbols keeps
// little) takes little.
class MagazynBajtow {
  public:
    // Where the n bytes went; the bytes of one call stay together in one block.
    std::uint64_t Dopisz(const unsigned char* dane, std::size_t n) {
        if (bloki_.empty() || rozmiar_ - zajete_ < n) {
            rozmiar_ = std::max(n, std::clamp(razem_, kNajmniejszy, kNajwiekszy));
            razem_ += rozmiar_;
            bloki_.push_back(std::make_unique_for_overwrite<unsigned char[]>(rozmiar_));
            zajete_ = 0;
        }
        const std::uint64_t miejsce = (static_cast<std::uint64_t>(bloki_.size() - 1) << 32) | zajete_;
        if (n > 0) std::memcpy(bloki_.back().get() + zajete_, dane, n);
        zajete_ += n;
        return miejsce;
    }
    const unsigned char* Adres(std::uint64_t miejsce) const {
        return bloki_[static_cast<std::size_t>(miejsce >> 32)].get() + (miejsce & 0xFFFFFFFFu);
    }
    void Wyczysc() {
        bloki_.clear();
        rozmiar_ = zajete_ = razem_ = 0;
    }

  private:
    static constexpr std::size_t kNajmniejszy = std::size_t{4} << 10, kNajwiekszy = std::size_t{1} << 20;
    std::vector<std::unique_ptr<unsigned char[]>> bloki_;
    std::size_t rozmiar_ = 0, zajete_ = 0; // of the last block
    std::size_t razem_ = 0;                // of all blocks
};

// The rows of one emitter in one child table, in the table's order: runs of rows kept one after
// another in the table's bytes, linked. An emitter's rows mostly come together, in one run.
struct Lancuch {
    static constexpr std::uint32_t kBrak = 0xFFFFFFFFu;
    std::uint32_t pierwszy = kBrak, ostatni = kBrak;
    bool Pusty() const { return pierwszy == kBrak; }
};

// How the rows of each child table are kept (ZapisZwiezly) and read back: each row type's fields
// listed once, in the order they are kept, for both the keeping and the reading back, so that the
// two cannot part. W is the row, const when it is kept.
template <class P, class W>
requires std::same_as<std::remove_const_t<W>, WierszEmisji>
void Pola(P& p, W& w) {
    p.Calkowita(w.k);
    p.Calkowita(w.wybor);
    p.Liczba(w.erok);
    p.Liczba(w.stez);
    p.Flaga(w.zalezy);
}
template <class P, class W>
requires std::same_as<std::remove_const_t<W>, WierszEmisjiOkresu>
void Pola(P& p, W& w) {
    p.Calkowita(w.k);
    p.Calkowita(w.p);
    p.Liczba(w.emax);
    p.Liczba(w.emax_kgh);
    p.Liczba(w.udz);
}
template <class P, class W>
requires std::same_as<std::remove_const_t<W>, WierszFrakcji>
void Pola(P& p, W& w) {
    p.Calkowita(w.j);
    p.Liczba(w.zakres_d);
    p.Liczba(w.zakres_g);
    p.Liczba(w.udzial);
    p.Liczba(w.predk_opad);
}
struct ZapisPol {
    ZapisZwiezly& z;
    void Calkowita(int v) { z.Calkowita(v); }
    void Liczba(double v) { z.Liczba(v); }
    void Flaga(bool v) { z.Naturalna(v ? 1 : 0); }
};
struct OdczytPol {
    OdczytZwiezly& o;
    void Calkowita(int& v) { v = static_cast<int>(o.Calkowita()); }
    void Liczba(double& v) { v = o.Liczba(); }
    void Flaga(bool& v) { v = o.Naturalna() != 0; }
};
template <class W> void Zapisz(ZapisZwiezly& z, const W& w) {
    ZapisPol p{z};
    Pola(p, w);
}
template <class W> void Odczytaj(OdczytZwiezly& o, W& w) {
    OdczytPol p{o};
    Pola(p, w);
}

// The kept rows of one child table, every emitter's in one store.
class WierszeTabeli {
  public:
    template <class Wiersz> void Dopisz(Lancuch& l, const Wiersz& w) {
        zapis_.Wyczysc();
        Zapisz(zapis_, w);
        const auto n = static_cast<std::uint32_t>(zapis_.Rozmiar());
        const std::uint64_t miejsce = bajty_.Dopisz(zapis_.Dane(), n);
        if (!l.Pusty()) {
            Odcinek& o = odcinki_[l.ostatni];
            if (o.poczatek + o.dlugosc == miejsce) { // right after the emitter's previous row
                o.dlugosc += n;
                return;
            }
        }
        const auto nowy = static_cast<std::uint32_t>(odcinki_.size());
        odcinki_.push_back({miejsce, n, Lancuch::kBrak});
        (l.Pusty() ? l.pierwszy : odcinki_[l.ostatni].nastepny) = nowy;
        l.ostatni = nowy;
    }
    // f(wiersz) for each row of the chain, in order.
    template <class Wiersz, class F> void Dla_kazdego(const Lancuch& l, F f) const {
        Wiersz w;
        for (std::uint32_t i = l.pierwszy; i != Lancuch::kBrak; i = odcinki_[i].nastepny) {
            const Odcinek& o = odcinki_[i];
            OdczytZwiezly r(bajty_.Adres(o.poczatek));
            const unsigned char* const koniec = r.Pozycja() + o.dlugosc;
            while (r.Pozycja() < koniec) {
                Odczytaj(r, w);
                f(w);
            }
        }
    }
    // Whether chain `l` holds the same bytes as chain `inny` of `inne`: the same rows, in the same
    // order (a row's bytes give its fields back; the runs may break at other places).
    bool Te_same(const Lancuch& l, const WierszeTabeli& inne, const Lancuch& inny) const {
        std::uint32_t i = l.pierwszy, j = inny.pierwszy, w_i = 0, w_j = 0; // runs and places in them
        for (;;) {
            for (; i != Lancuch::kBrak && w_i == odcinki_[i].dlugosc; w_i = 0) i = odcinki_[i].nastepny;
            for (; j != Lancuch::kBrak && w_j == inne.odcinki_[j].dlugosc; w_j = 0) j = inne.odcinki_[j].nastepny;
            if (i == Lancuch::kBrak || j == Lancuch::kBrak) return i == j;
            const Odcinek &a = odcinki_[i], &b = inne.odcinki_[j];
            const std::uint32_t n = std::min(a.dlugosc - w_i, b.dlugosc - w_j);
            if (std::memcmp(bajty_.Adres(a.poczatek) + w_i, inne.bajty_.Adres(b.poczatek) + w_j, n) != 0) return false;
            w_i += n;
            w_j += n;
        }
    }
    void Wyczysc() {
        bajty_.Wyczysc();
        odcinki_ = {};
    }

  private:
    struct Odcinek {
        std::uint64_t poczatek;
        std::uint32_t dlugosc;
        std::uint32_t nastepny; // the emitter's next run, or kBrak
    };
    MagazynBajtow bajty_;
    std::vector<Odcinek> odcinki_;
    ZapisZwiezly zapis_;
};

} // namespace

// The child rows of one emitter that its per-emitter statements would return, in their order, and
// whether the first of them had a NULL first column (then the reader uses none of them).
struct DaneEmitorowProjektu::Dzieci {
    int ile_zan = 0, ile_frakcji = 0; // the counts that bound the emitter's child statements
    std::uint64_t wiersz = 0;         // where its EMITORY row is kept
    std::uint32_t dlugosc = 0;        // and the bytes it takes
    Lancuch emisje, emisje_okresow, frakcje;
    bool emisje_pierwsza_null = false, emisje_okresow_pierwsza_null = false;
};

// The kept rows, each in few bytes (ZapisZwiezly; an EMITORY row as Zapytanie::Zapisz_wiersz keeps
// it), each table's rows in a store of its own: only as much memory as the rows take.
struct DaneEmitorowProjektu::Zachowane {
    QHash<qint64, std::uint32_t> numery; // ID -> its emitter in `dzieci`
    std::vector<Dzieci> dzieci;
    MagazynBajtow wiersze;
    ZapisZwiezly zapis;
    // The first EMITORY row kept is the pattern of the others: each of them keeps only the columns
    // in which it differs from it (most columns of most emitters hold the same values).
    const unsigned char* Wzor(const Dzieci* d) const {
        return dzieci.empty() || d == &dzieci.front() ? nullptr : wiersze.Adres(dzieci.front().wiersz);
    }
    Zapytanie::KolumnyZapisane kolumny_wzoru; // where each column of the pattern lies
    WierszeTabeli emisje, emisje_okresow, frakcje;
};

DaneEmitorowProjektu::DaneEmitorowProjektu(Baza& baza) : baza_(baza), zachowane_(std::make_unique<Zachowane>()) {}
DaneEmitorowProjektu::~DaneEmitorowProjektu() = default;

DaneEmitorowProjektu::Dzieci* DaneEmitorowProjektu::Dzieci_innego_emitora(qint64 id) {
    ostatni_znany_ = true;
    ostatni_id_ = id;
    const auto numer = zachowane_->numery.constFind(id);
    ostatnie_dzieci_ = numer == zachowane_->numery.constEnd() ? nullptr : &zachowane_->dzieci[numer.value()];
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
    // The run fills only the emitter a symbol names (the ID of its first row): the rows of an ID
    // are kept only when some symbol names it, the first row of that ID and its child rows, as the
    // reader reads them. A project of many emitters under few symbols keeps little.
    // The counts that bound the current row's child statements, as the reader will read them, and
    // the rows they promise.
    const auto polozenie = Polozenie_wiersza(q);
    struct Liczby {
        int ile_zan, ile_frakcji, zan, frakcje;
    };
    const auto liczby = [&] {
        Liczby l{};
        l.ile_zan = ile_zan_kol ? ile_zan_kol->Jako_calkowita() : 0;
        const int ile_frakcji = ile_frakcji_kol ? ile_frakcji_kol->Jako_calkowita() : 0;
        l.ile_frakcji = ile_frakcji == 0 ? 2 : ile_frakcji;
        l.zan = std::clamp(l.ile_zan, 0, kMaksSubstancji);
        l.frakcje = std::clamp(l.ile_frakcji, 0, kMaksFrakcji);
        return l;
    };
    Zachowane& z = *zachowane_;
    const auto zachowaj = [&](qint64 nr, const Liczby& l) {
        z.zapis.Wyczysc();
        q.Zapisz_wiersz(z.zapis, z.Wzor(nullptr), &z.kolumny_wzoru);
        Dzieci d;
        d.ile_zan = l.ile_zan;
        d.ile_frakcji = l.ile_frakcji;
        d.wiersz = z.wiersze.Dopisz(z.zapis.Dane(), z.zapis.Rozmiar());
        d.dlugosc = static_cast<std::uint32_t>(z.zapis.Rozmiar());
        z.numery.insert(nr, static_cast<std::uint32_t>(z.dzieci.size()));
        z.dzieci.push_back(d);
        if (z.dzieci.size() == 1) z.kolumny_wzoru = q.Kolumny_zapisane(z.wiersze.Adres(d.wiersz));
    };
    QSet<qint64> widziane, nazwane, pominiete; // IDs met; IDs a symbol names; named ones met unkept
    qint64 emitorow = 0, emisji = 0, emisji_okresow = 0, frakcji = 0; // the rows each table should hold
    for (; !q.Eof(); q.Nastepny()) {
        QString s = symbol->Jako_tekst();
        ++emitorow;
        if (!symbol->Jest_null()) {
            const QString klucz = Klucz_symbolu(s);
            auto licznik = liczba_.find(klucz);
            if (licznik == liczba_.end()) licznik = liczba_.insert(klucz, 0);
            ++*licznik;
            // A symbol met before shares the text kept for it: many emitters under few symbols
            // keep one text each.
            if (licznik.key() == s) s = licznik.key();
            if (!pierwszy_id_.contains(klucz)) {
                const int nazwany = id->Jako_calkowita();
                pierwszy_id_.insert(klucz, nazwany);
                nazwane.insert(nazwany);
                // Its first row went by before any symbol named it: read again below.
                if (widziane.contains(nazwany) && !z.numery.contains(nazwany)) pominiete.insert(nazwany);
            }
        }
        symbole_.append(s);
        if (zbieraj_polozenia_) polozenia_.push_back(polozenie());
        if (!id->Jest_null()) {
            const qint64 nr = id->Jako_int64();
            if (!widziane.contains(nr)) {
                widziane.insert(nr);
                const Liczby l = liczby();
                if (nazwane.contains(nr)) zachowaj(nr, l);
                emisji += l.zan;
                emisji_okresow += qint64{l.zan} * okresy_w_wierszu;
                frakcji += l.frakcje;
            }
        }
        if (!dalej()) return false;
    }
    q.Zamknij();
    if (!pominiete.isEmpty()) {
        // Rare: an ID whose first row carries a symbol met before, named by a later row. The same
        // snapshot returns the rows in the same order.
        for (q.Otworz(); !q.Eof() && !pominiete.isEmpty(); q.Nastepny()) {
            if (id->Jest_null()) continue;
            const qint64 nr = id->Jako_int64();
            if (pominiete.remove(nr)) zachowaj(nr, liczby());
            if (!dalej()) return false;
        }
        q.Zamknij();
    }
    // The progress shown counts the rows of all four tables.
    postep.Ustaw_szacunek(std::max<qint64>(emitorow + emisji + emisji_okresow + frakcji, 1));

    // The child tables, each in one pass; rows keep the order the table returns them in, which is
    // the order the per-emitter statements return them in too. The statements' conditions are
    // tested here rather than by the server: delivering rows costs the same either way, and the
    // server's filter costs more than ours. Each table comes in packs of rows where it can
    // (Czytaj_dzieci). A row is kept for an emitter a symbol names when its emitter ID is an integer,
    // ID_ZRODLA is 0 and the table's own columns `filtr` pass `przyjmij`; `pierwsza_null` notes
    // whether the first row kept of an emitter had a NULL first column.
    Zapytanie d(baza_);
    const auto czytaj_tabele = [&]<class Wiersz>(std::type_identity<Wiersz>, const QString& tabela, qint64 szacunek,
                                                 const QStringList& filtr, WierszeTabeli& wiersze,
                                                 Lancuch Dzieci::*lancuch, bool Dzieci::*pierwsza_null, auto przyjmij) {
        d.Ustaw_tekst(QStringLiteral("SELECT * FROM ") + tabela);
        d.Otworz();
        const auto zachowaj_wiersz = [&](const KolumnyDzieci& k, const Pole& pierwsza, const auto& wartosci) {
            qint64 emitor;
            if (!k.Id_emitora(&emitor) || !k.Zero(k.zrodlo)) return;
            for (const Pole* p : k.pola)
                if (p->Jest_null()) return;
            Dzieci* dz = Dzieci_emitora(emitor);
            if (!dz || !przyjmij(k, *dz)) return;
            if (pierwsza_null && (dz->*lancuch).Pusty()) dz->*pierwsza_null = pierwsza.Jest_null();
            wiersze.Dopisz(dz->*lancuch, Wiersz::Z(wartosci()));
        };
        return Czytaj_dzieci<typename Wiersz::Kolumny>(baza_, d, tabela, szacunek, filtr, dalej, zachowaj_wiersz, [&] {
            wiersze.Wyczysc();
            for (Dzieci& dz : z.dzieci) dz.*lancuch = {};
        });
    };
    const double okresy = ile_okresow;
    const bool przeczytane =
        czytaj_tabele(
            std::type_identity<WierszEmisji>(), QStringLiteral("EMISJA"), emisji, {QStringLiteral("NR_KOL_ZAN")},
            z.emisje, &Dzieci::emisje, &Dzieci::emisje_pierwsza_null,
            [](const KolumnyDzieci& k, const Dzieci& dz) { return k.pola[0]->Jako_double() <= dz.ile_zan; }) &&
        czytaj_tabele(std::type_identity<WierszEmisjiOkresu>(), QStringLiteral("EMISOKRES"), emisji_okresow,
                      {QStringLiteral("NR_KOL_ZAN"), QStringLiteral("NR_OKRESU")}, z.emisje_okresow,
                      &Dzieci::emisje_okresow, &Dzieci::emisje_okresow_pierwsza_null,
                      [okresy](const KolumnyDzieci& k, const Dzieci& dz) {
                          const double k_zan = k.pola[0]->Jako_double(), p = k.pola[1]->Jako_double();
                          return k_zan > 0 && p > 0 && p <= okresy && k_zan <= dz.ile_zan;
                      }) &&
        czytaj_tabele(std::type_identity<WierszFrakcji>(), QStringLiteral("FRAKCJE"), frakcji,
                      {QStringLiteral("NR_FRAKCJI"), QStringLiteral("TYP"), QStringLiteral("NR_OKRESU")}, z.frakcje,
                      &Dzieci::frakcje, nullptr, [](const KolumnyDzieci& k, const Dzieci& dz) {
                          const double j = k.pola[0]->Jako_double();
                          return k.pola[1]->Jako_double() == 0 && j > 0 && k.pola[2]->Jako_double() <= 1 &&
                                 j <= dz.ile_frakcji;
                      });
    if (!przeczytane) return false;
    postep.Dodaj_wiersze(w_partii);
    return true;
}

void DaneEmitorowProjektu::Wypelnij(int id, TEmitor& e, const TZaklad& zaklad) {
    const Zachowane& z = *zachowane_;
    const auto numer = z.numery.constFind(id);
    const Dzieci* d = numer == z.numery.constEnd() ? nullptr : &z.dzieci[numer.value()];
    if (!d)
        emitory_->Pokaz_brak_wiersza();
    else
        emitory_->Pokaz_wiersz(z.wiersze.Adres(d->wiersz), z.Wzor(d));
    Wypelnij_dane_emitora(*emitory_, e, zaklad);
    e.FId = id;

    // Wypelnij_dane_emitora has cleared the record, emissions included: the reader's own zeroing of
    // the 40 emissions would change nothing.
    if (d && !d->emisje_pierwsza_null)
        z.emisje.Dla_kazdego<WierszEmisji>(d->emisje, [&](const WierszEmisji& w) { Zastosuj_emisje(e, w); });
    if (d && !d->emisje_okresow_pierwsza_null)
        z.emisje_okresow.Dla_kazdego<WierszEmisjiOkresu>(
            d->emisje_okresow, [&](const WierszEmisjiOkresu& w) { Zastosuj_emisje_okresu(e, w); });
    Przelicz_emisje_roczne(e, zaklad);

    Przygotuj_frakcje_po_wyczyszczeniu(e);
    if (d) z.frakcje.Dla_kazdego<WierszFrakcji>(d->frakcje, [&](const WierszFrakcji& w) { Zastosuj_frakcje(e, w); });
}

RowneDane::RowneDane(const DaneEmitorowProjektu& a, const DaneEmitorowProjektu& b)
    : a_(*a.zachowane_), b_(*b.zachowane_), emitory_a_(a.emitory_.get()), emitory_b_(b.emitory_.get()) {
    if (!emitory_a_ || !emitory_b_ || a_.dzieci.empty() || b_.dzieci.empty() || !emitory_a_->Ten_sam_uklad(*emitory_b_))
        return;
    const Pole* id = emitory_a_->Znajdz_pole(QStringLiteral("ID"));
    if (!id) return;
    kolumna_id_ = static_cast<int>(id - &emitory_a_->Pole_nr(0));
    uklad_ = true;
    const Dzieci &wzor_a = a_.dzieci.front(), &wzor_b = b_.dzieci.front();
    ten_sam_wzor_ = wzor_a.dlugosc == wzor_b.dlugosc &&
                    std::memcmp(a_.wiersze.Adres(wzor_a.wiersz), b_.wiersze.Adres(wzor_b.wiersz), wzor_a.dlugosc) == 0;
}

bool RowneDane::operator()(int id_a, int id_b) const {
    if (!uklad_) return false;
    const auto na = a_.numery.constFind(id_a);
    const auto nb = b_.numery.constFind(id_b);
    if (na == a_.numery.constEnd() || nb == b_.numery.constEnd()) return false;
    const Dzieci &da = a_.dzieci[na.value()], &db = b_.dzieci[nb.value()];
    if (da.ile_zan != db.ile_zan || da.ile_frakcji != db.ile_frakcji ||
        da.emisje_pierwsza_null != db.emisje_pierwsza_null ||
        da.emisje_okresow_pierwsza_null != db.emisje_okresow_pierwsza_null)
        return false;

    // The EMITORY rows, all but their ID: kept against the same pattern, the same values keep the
    // same bytes; otherwise column by column.
    const unsigned char *wa = a_.wiersze.Adres(da.wiersz), *wb = b_.wiersze.Adres(db.wiersz);
    const bool z_wzorem_a = a_.Wzor(&da) != nullptr, z_wzorem_b = b_.Wzor(&db) != nullptr;
    if (ten_sam_wzor_ && z_wzorem_a == z_wzorem_b) {
        const bool te_same_bajty = da.dlugosc == db.dlugosc && std::memcmp(wa, wb, da.dlugosc) == 0;
        if (!te_same_bajty && !emitory_a_->Te_same_zapisane(wa, wb, z_wzorem_a, kolumna_id_)) return false;
    } else {
        const auto ka = emitory_a_->Kolumny_zapisane(wa, z_wzorem_a ? &a_.kolumny_wzoru : nullptr);
        const auto kb = emitory_b_->Kolumny_zapisane(wb, z_wzorem_b ? &b_.kolumny_wzoru : nullptr);
        for (std::size_t i = 0; i < ka.size(); ++i)
            if (static_cast<int>(i) != kolumna_id_ && !std::ranges::equal(ka[i], kb[i])) return false;
    }
    return a_.emisje.Te_same(da.emisje, b_.emisje, db.emisje) &&
           a_.emisje_okresow.Te_same(da.emisje_okresow, b_.emisje_okresow, db.emisje_okresow) &&
           a_.frakcje.Te_same(da.frakcje, b_.frakcje, db.frakcje);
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
