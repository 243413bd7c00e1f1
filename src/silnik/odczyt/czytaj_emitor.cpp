/*
 * Loads one emitter into a TEmitor in a fixed order. Czytaj_emitor finds the ID by symbol, reads
 * the EMITORY row, then the emission and per-period emission rows, then the dust fractions,
 * closing the shared query before and after each step. The order matters: the emission queries are
 * limited by wyb_zan.ile_zan and the fraction query by skladF.ile_frakcji, and both are filled in
 * from the emitter row. Each child table has a row type whose Kolumny looks up its field pointers
 * once, Z converts the current row through them, and a Zastosuj function writes the row into the
 * record after a range check.
 */
#include "odczyt/czytaj_emitor.h"

#include "baza/Baza.h"
#include "narzedzia/Bibl.h"
#include "rekordy/emitor_v.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace zelvok {

// Keeps the period count within the record's arrays: 0 gives 1, and 30 gives 24.
int Ogranicz_okresy(int ile_okresow) { return std::clamp(ile_okresow, 1, 24); }

namespace kolumny {
// NaN reads as 0. Other values round to the nearest integer under the default rounding mode, where
// halves go to even, so 2.5 gives 2. Out-of-range values saturate: 1e10 gives INT_MAX.
int Na_int(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::nearbyint(v);
    if (r >= INT_MAX) return INT_MAX;
    if (r <= INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}
// Keeps bits 0–7 only: 258 gives 2, and -1 gives 255.
int Niski_bajt(long long v) { return static_cast<int>(v & 0xFF); }
} // namespace kolumny

namespace {

using kolumny::Na_int;
using kolumny::Niski_bajt;

// Shorthand for typed reads of the current row. Columns guarded by Jest are the optional ones; all
// others are read unconditionally.
struct Wiersz {
    const Zapytanie& q;
    double Liczba(const QString& k) const { return q.Pole_o_nazwie(k).Jako_double(); }
    int Calkowita(const QString& k) const { return q.Pole_o_nazwie(k).Jako_calkowita(); }
    long long Int64(const QString& k) const { return q.Pole_o_nazwie(k).Jako_int64(); }
    bool Flaga(const QString& k) const { return q.Pole_o_nazwie(k).Jako_flaga(); }
    QString Tekst(const QString& k) const { return q.Pole_o_nazwie(k).Jako_tekst(); }
    bool Jest(const QString& k) const { return q.Znajdz_pole(k) != nullptr; }
};

// Numbered column names, built once.
template <int N> struct Nazwy {
    // Slot 0 stays empty, so names are indexed 1..N like the period arrays they fill.
    std::array<QString, N + 1> n;
    explicit Nazwy(const char* prefiks) {
        for (int i = 1; i <= N; ++i) n[i] = QLatin1String(prefiks) + QString::number(i);
    }
    const QString& operator[](int i) const { return n[static_cast<std::size_t>(i)]; }
};
// Built on the first call and reused by every later emitter.
const Nazwy<24>& Kolumny_predk() {
    static const Nazwy<24> n("PREDK");
    return n;
}
const Nazwy<24>& Kolumny_temp() {
    static const Nazwy<24> n("TEMP");
    return n;
}
const Nazwy<24>& Kolumny_czas_okr() {
    static const Nazwy<24> n("CZAS_OKR");
    return n;
}
const Nazwy<24>& Kolumny_czas_prh() {
    static const Nazwy<24> n("CZAS_PRH");
    return n;
}
const Nazwy<11>& Kolumny_mnozn_emax() {
    static const Nazwy<11> n("MNOZN_EMAX");
    return n;
}

// Any letter other than T, U, R or W, in either case, falls back to zeZmienna.
int Zmiennosc_z_litery(QChar c) {
    switch (c.unicode()) {
    case 'T':
        return zeNiezmiennawCzasie;
    case 'U':
        return zeNiezmiennawOkresie;
    case 'R':
        return zeNiezmiennawRoku;
    case 'W':
        return zeNiezmiennawCzasachWszOkr;
    default:
        return zeZmienna;
    }
}

// The row's columns named by K::Nazwy(), looked up in that order, so that the first of them missing
// is the one reported.
template <class K> K Po_nazwach(const Zapytanie& q) {
    // The members sit in a braced initializer, which evaluates left to right. That fixes the
    // lookup order, so the first missing name is the one that gets reported.
    const auto& n = K::Nazwy();
    return K{&q.Pole_o_nazwie(n[0]), &q.Pole_o_nazwie(n[1]), &q.Pole_o_nazwie(n[2]), &q.Pole_o_nazwie(n[3]),
             &q.Pole_o_nazwie(n[4])};
}

} // namespace

// The ID is 0 when the lookup gives no fields. FId is set again after the data are read because
// Wypelnij_dane_emitora begins with e.Clear().
void Czytaj_emitor(const QString& symbol, Zapytanie& q, TEmitor& emitor, const TZaklad& zaklad) {
    q.Zamknij();
    q.Ustaw_tekst(QStringLiteral("SELECT ID FROM EMITORY WHERE SYMBOL = CAST(? AS VARCHAR(8191))"));
    q.Ustaw_parametr(1, symbol);
    q.Otworz();
    const int id = q.Liczba_pol() > 0 ? q.Pole_nr(0).Jako_calkowita() : 0;
    q.Zamknij();
    emitor.FId = id;
    Czytaj_dane_emitora(id, q, emitor, zaklad);
    emitor.FId = id;
    Czytaj_emisje(id, q, emitor, zaklad);
    Czytaj_frakcje(id, q, emitor);
}

void Czytaj_dane_emitora(int id, Zapytanie& q, TEmitor& e, const TZaklad& zaklad) {
    q.Zamknij();
    // The numeric ID is written straight into the statement. The record is filled from whatever
    // row the query is on after Otworz.
    q.Ustaw_tekst(QStringLiteral("SELECT * from emitory WHERE ID =") + QString::number(id));
    q.Otworz();
    Wypelnij_dane_emitora(q, e, zaklad);
    q.Zamknij();
}

void Wypelnij_dane_emitora(const Zapytanie& q, TEmitor& e, const TZaklad& zaklad) {
    e.Clear();
    const Wiersz w{q};
    // The period count is capped to 1..24 before indexing the per-period arrays.
    const int n = Ogranicz_okresy(zaklad.ile_okresow);

    // Texts longer than the record's limits are cut to 140 and 20 characters.
    e.nazwa = w.Tekst(QStringLiteral("NAZWA")).left(140);
    e.symbol = w.Tekst(QStringLiteral("SYMBOL")).left(20);
    e.model_teor = Niski_bajt(w.Int64(QStringLiteral("MODEL_TEOR")));
    e.zadaszony = w.Flaga(QStringLiteral("ZADASZONY"));
    e.boczny = w.Flaga(QStringLiteral("BOCZNY"));
    e.okragly = w.Flaga(QStringLiteral("OKRAGLY"));
    e.Hk = w.Liczba(QStringLiteral("WYSOKOSC"));
    e.wymA = w.Liczba(QStringLiteral("WYMIAR_A"));
    e.wymB = w.Liczba(QStringLiteral("WYMIAR_B"));
    // A round outlet has no second dimension, so whatever WYMIAR_B stores is replaced by 0.
    if (e.okragly) e.wymB = 0;
    for (int i = 1; i <= n; ++i) {
        e.Vg[i] = w.Liczba(Kolumny_predk()[i]);
        e.Tk[i] = w.Liczba(Kolumny_temp()[i]);
    }
    e.Fcp = w.Liczba(QStringLiteral("CIEPLO_WL"));
    // !(x > 0) also catches NaN, so 0, a negative value or NaN all give 1.3.
    if (!(e.Fcp > 0)) e.Fcp = 1.3;
    e.wyb_zan.ile_zan = w.Calkowita(QStringLiteral("ILE_ZAN"));
    e.Xe = w.Liczba(QStringLiteral("XE"));
    e.Ye = w.Liczba(QStringLiteral("YE"));
    e.z0[SezRoczny] = w.Liczba(QStringLiteral("Z0"));
    e.z0[Grzewczy] = w.Liczba(QStringLiteral("Z0_GRZ"));
    e.z0[Letni] = w.Liczba(QStringLiteral("Z0_LAT"));
    e.Xbud = w.Liczba(QStringLiteral("ODL_BUD"));
    e.Zbud = w.Liczba(QStringLiteral("WYS_BUD"));
    e.PozXBud = w.Liczba(QStringLiteral("XBUD"));
    e.PozYBud = w.Liczba(QStringLiteral("YBUD"));
    for (int i = 1; i <= 11; ++i) e.Fmnozn_Emax_szczegol[i] = w.Liczba(Kolumny_mnozn_emax()[i]);
    e.min_predk_unosu = w.Liczba(QStringLiteral("MIN_PREDK_UN"));
    e.wpis_czas_emisji_w_godz = w.Flaga(QStringLiteral("WPIS_CZASU"));
    e.wpis_emisokr = w.Flaga(QStringLiteral("WPIS_EMISWOKR"));
    e.wpis_emax_kgh = w.Flaga(QStringLiteral("EMAX_KGH"));
    e.skladF.ile_frakcji = w.Calkowita(QStringLiteral("ILE_FRAKCJI"));
    e.skladF.gestosc = w.Liczba(QStringLiteral("GEST_PYLU"));
    e.skladF.obliczac_predk_opad = w.Flaga(QStringLiteral("PREDKOSC_OBL"));
    e.skladF.nr_wzorca = w.Calkowita(QStringLiteral("NR_WZORCA_FR"));
    // The presence of CZAS_PRH1 stands for the whole set of hour columns. Without it, czas_godz
    // keeps what Clear left.
    const bool sa_godziny = w.Jest(QStringLiteral("CZAS_PRH1"));
    for (int i = 1; i <= n; ++i) {
        e.Czas_ulamek_Okr[i] = w.Liczba(Kolumny_czas_okr()[i]);
        if (sa_godziny) e.czas_godz[i] = w.Liczba(Kolumny_czas_prh()[i]);
    }
    e.FVn_suche[1] = w.Liczba(QStringLiteral("Vn_SUCHE"));
    e.vn_wilg = w.Liczba(QStringLiteral("VN_WILG"));
    e.ile_wlok_azb = Na_int(w.Liczba(QStringLiteral("ILE_ZIARN")));
    e.wsp_ksztaltu = w.Liczba(QStringLiteral("WSP_KSZT"));
    e.nr_wsp_ksztaltu = static_cast<std::int16_t>(w.Int64(QStringLiteral("NR_WSP_KSZT")));
    if (w.Jest(QStringLiteral("ID_GRUPY"))) e.id_grupy = w.Calkowita(QStringLiteral("ID_GRUPY"));

    const QString zmiennosc =
        w.Jest(QStringLiteral("ZMIENNOSC_EMISJI")) ? w.Tekst(QStringLiteral("ZMIENNOSC_EMISJI")) : QString();
    // An empty text, or a missing column, falls back to the older flags. When both are set,
    // CIAGLA_EMISJA is applied second and wins.
    if (zmiennosc > QStringLiteral(" ")) {
        e.ZmiennoscEmisji = Zmiennosc_z_litery(zmiennosc.at(0));
    } else {
        if (w.Flaga(QStringLiteral("UPROSZCZ_E"))) e.ZmiennoscEmisji = zeNiezmiennawOkresie;
        if (w.Jest(QStringLiteral("CIAGLA_EMISJA")) && w.Flaga(QStringLiteral("CIAGLA_EMISJA")))
            e.ZmiennoscEmisji = zeNiezmiennawRoku;
    }
    e.jedn_upr_emi = Niski_bajt(w.Int64(QStringLiteral("JEDN_UPR_E")));
    e.stale_parametry = w.Flaga(QStringLiteral("STALE_PARAM"));
    const QString metody = Dopelnij(w.Tekst(QStringLiteral("METODY_SZORSTK")), 3);
    // Positions 0..2 stand for the three seasons. An 'F' there sets that season's method flag.
    for (int s = 0; s < 3; ++s) e.metoda_szorstk[s] = metody.at(s) == QLatin1Char('F');
    e.Liczba_powierzchni[SezRoczny] = w.Calkowita(QStringLiteral("ILE_POW_R"));
    e.Liczba_powierzchni[Grzewczy] = w.Calkowita(QStringLiteral("ILE_POW_G"));
    e.Liczba_powierzchni[Letni] = w.Calkowita(QStringLiteral("ILE_POW_L"));
    if (w.Jest(QStringLiteral("OPC_KREATORA"))) {
        e.kreatorEm.opc_kreatora = static_cast<std::uint8_t>(w.Int64(QStringLiteral("OPC_KREATORA")));
        e.kreatorEm.kreat_emax_prop = w.Flaga(QStringLiteral("KREAT_EMAX_PROP"));
        e.kreatorEm.ile_wariant_emi = static_cast<std::int16_t>(w.Int64(QStringLiteral("ILE_WARIANT_EMI")));
    }
    if (w.Jest(QStringLiteral("WIEZA_CHLODNICZA"))) e.WiezaChlodnicza = w.Flaga(QStringLiteral("WIEZA_CHLODNICZA"));
    if (w.Jest(QStringLiteral("PM25_ZE_SKLADU"))) e.FPyl_PM25_ze_skladu = w.Flaga(QStringLiteral("PM25_ZE_SKLADU"));
    if (w.Jest(QStringLiteral("GRUPY_JEDNOCZESN"))) e.GrupyJednoczesn = w.Tekst(QStringLiteral("GRUPY_JEDNOCZESN"));
    if (w.Jest(QStringLiteral("ILE_CZASOW")))
        e.ile_czasow_w_kreatorze = static_cast<std::int16_t>(w.Int64(QStringLiteral("ILE_CZASOW")));

    // Only line and area emitters read the extra geometry. Every other model has its PowLin
    // cleared.
    if (e.model_teor == Liniowy || e.model_teor == Powierzchniowy) {
        TdanePowLin& g = e.PowLin;
        g.ksztalt_pow = w.Calkowita(QStringLiteral("KSZTALT_POW"));
        g.ksztalt_lin = w.Calkowita(QStringLiteral("KSZTALT_LIN"));
        g.srednica = w.Liczba(QStringLiteral("SREDN_POW"));
        g.kat_nachyl_prost = w.Liczba(QStringLiteral("Z2"));
        g.Ustaw_ile_wierzch(w.Calkowita(QStringLiteral("ILE_WIERZCH")));
        g.pocz_X = w.Liczba(QStringLiteral("POCZ_X"));
        g.pocz_Y = w.Liczba(QStringLiteral("POCZ_Y"));
        g.kon_X = w.Liczba(QStringLiteral("KON_X"));
        g.kon_y = w.Liczba(QStringLiteral("KON_Y"));
        g.Ustaw_ile_zast(w.Calkowita(QStringLiteral("ILE_PKTOW_SIECI")));
        g.rozne_wysok = false;
        g.mindist = Na_int(w.Liczba(QStringLiteral("MIN_DIST")));
        g.rozne_wysok = w.Flaga(QStringLiteral("ROZNE_WYSOK"));
        // A MIN_DIST that rounds to 0, for example 0.4 or NULL read as 0, becomes 30.
        if (g.mindist == 0) g.mindist = 30.0;
        if (w.Jest(QStringLiteral("CALINE"))) e.liczyc_caline = w.Flaga(QStringLiteral("CALINE"));
        if (w.Jest(QStringLiteral("MIXH"))) g.mixH = w.Liczba(QStringLiteral("MIXH"));
        if (w.Jest(QStringLiteral("SA_PASY_DROGI"))) g.sa_pasy_drogi = w.Flaga(QStringLiteral("SA_PASY_DROGI"));
        if (w.Jest(QStringLiteral("ODL_MIEDZY_PASAMI")))
            g.odl_miedzy_pasami = w.Liczba(QStringLiteral("ODL_MIEDZY_PASAMI"));
    } else {
        e.PowLin.Clear();
    }
}

// The record is cleared first, so substances without a row end up with zero emissions rather than
// the previous emitter's values.
void Czytaj_emisje(int id, Zapytanie& q, TEmitor& e, const TZaklad& zaklad) {
    Wyczysc_emisje(e);
    const QString nr_id = QString::number(id);
    const QString ile_zan = QString::number(e.wyb_zan.ile_zan);
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT * FROM EMISJA"), QStringLiteral("WHERE ID_EMITORA = ") + nr_id,
                   QStringLiteral("AND NR_KOL_ZAN<=") + ile_zan, QStringLiteral("AND ID_ZRODLA =0")});
    q.Otworz();
    // Rows are applied only when the query has fields and the current row's first column is not
    // NULL.
    if (q.Liczba_pol() > 0 && !q.Pole_nr(0).Jest_null()) {
        const WierszEmisji::Kolumny k(q); // looked up at the first row, as the columns are read there
        for (; !q.Eof(); q.Nastepny()) Zastosuj_emisje(e, WierszEmisji::Z(k));
    }
    q.Zamknij();

    q.Ustaw_linie({QStringLiteral("SELECT * FROM EMISOKRES"), QStringLiteral("WHERE ID_EMITORA = ") + nr_id,
                   QStringLiteral("AND NR_KOL_ZAN>0 AND NR_KOL_ZAN<=") + ile_zan,
                   QStringLiteral("AND NR_OKRESU>0  AND NR_OKRESU<=") + QString::number(zaklad.ile_okresow),
                   QStringLiteral("AND ID_ZRODLA =0")});
    // This query is limited by zaklad.ile_okresow as stored. Periods the record cannot hold are
    // dropped by the range check in Zastosuj_emisje_okresu.
    q.Otworz();
    if (q.Liczba_pol() > 0 && !q.Pole_nr(0).Jest_null()) {
        const WierszEmisjiOkresu::Kolumny k(q);
        for (; !q.Eof(); q.Nastepny()) Zastosuj_emisje_okresu(e, WierszEmisjiOkresu::Z(k));
    }
    q.Zamknij();
    // Yearly emissions are recomputed only after both tables have been applied, because the
    // computation works from the per-period values.
    Przelicz_emisje_roczne(e, zaklad);
}

void Wyczysc_emisje(TEmitor& e) {
    // Every slot is reset, including those beyond the current substance count.
    for (auto& em : e.emisja.e) em = TEmisjaSubstancji{};
}

const std::array<QString, 5>& WierszEmisji::Kolumny::Nazwy() {
    static const std::array<QString, 5> n = {QStringLiteral("NR_KOL_ZAN"), QStringLiteral("WYBOR"),
                                             QStringLiteral("EROK"), QStringLiteral("STEZ"),
                                             QStringLiteral("ZALEZY_OD_PREDK")};
    return n;
}

WierszEmisji::Kolumny::Kolumny(const Zapytanie& q) : Kolumny(Po_nazwach<Kolumny>(q)) {}

WierszEmisji WierszEmisji::Z(const Kolumny& k) {
    return {k.k->Jako_calkowita(), k.wybor->Jako_calkowita(), k.erok->Jako_double(), k.stez->Jako_double(),
            k.zalezy->Jako_flaga()};
}

namespace {
// A row of a substance beyond the record's count is never read from the record: it is not written
// either, so that nothing of it stays for the next emitter read into the same record (clearing a
// record zeroes the emissions up to its count).
bool Substancja_rekordu(const TEmitor& e, int k) { return e.emisja.W_zakresie(k) && k <= e.Ile_zan_w_rekordzie(); }
} // namespace

// Rows whose substance number lies outside the record are ignored, as are rows beyond its count.
void Zastosuj_emisje(TEmitor& e, const WierszEmisji& r) {
    if (!Substancja_rekordu(e, r.k)) return;
    e.wyb_zan.wybor[r.k] = r.wybor;
    e.emisja[r.k].Erok = r.erok;
    e.emisja[r.k].Stez = r.stez;
    e.wyb_zan.zalezy_od_predk[r.k] = r.zalezy;
}

const std::array<QString, 5>& WierszEmisjiOkresu::Kolumny::Nazwy() {
    static const std::array<QString, 5> n = {QStringLiteral("NR_KOL_ZAN"), QStringLiteral("NR_OKRESU"),
                                             QStringLiteral("EMAX"), QStringLiteral("EMAX_KGH"),
                                             QStringLiteral("UDZ_EMPYLU")};
    return n;
}

WierszEmisjiOkresu::Kolumny::Kolumny(const Zapytanie& q) : Kolumny(Po_nazwach<Kolumny>(q)) {}

WierszEmisjiOkresu WierszEmisjiOkresu::Z(const Kolumny& k) {
    return {k.k->Jako_calkowita(), k.p->Jako_calkowita(), k.emax->Jako_double(), k.emax_kgh->Jako_double(),
            k.udz->Jako_double()};
}

void Zastosuj_emisje_okresu(TEmitor& e, const WierszEmisjiOkresu& r) {
    // Both the substance and the period must be in range, otherwise the row is dropped.
    if (!Substancja_rekordu(e, r.k) || !TDaneOkresowe::W_zakresie(r.p)) return;
    TEmisjaSubstancji& em = e.emisja[r.k];
    em.Emax[r.p] = r.emax;
    em.Emax_kgh[r.p] = r.emax_kgh;
    // A stored kg/h of 0 is replaced by the value derived from Emax through Mg_s_na_kg_h, rounded
    // by Zaokr_znaczace to 4 significant digits.
    if (em.Emax_kgh[r.p] == 0) em.Emax_kgh[r.p] = Zaokr_znaczace(4, Mg_s_na_kg_h(em.Emax[r.p]));
    em.Udz_em_pylu[r.p] = r.udz;
}

void Przelicz_emisje_roczne(TEmitor& e, const TZaklad& zaklad) {
    // Yearly values are derived only for variability other than zeZmienna, and only when the
    // simplified unit is not juMg. In every other case the EROK read from the table stands.
    if (e.ZmiennoscEmisji != zeZmienna && e.jedn_upr_emi != juMg)
        for (int s = 1; s <= e.Ile_zan_w_rekordzie(); ++s) e.emisja[s].Erok = e.Oblicz_Erok_uproszcz(s, zaklad);
}

void Czytaj_frakcje(int id, Zapytanie& q, TEmitor& e) {
    // The fraction table is reset before reading, while the three settings taken from the emitter
    // row are kept.
    Przygotuj_frakcje(e);
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT * FROM FRAKCJE"), QStringLiteral("WHERE ID_EMITORA =") + QString::number(id),
                   QStringLiteral("AND NR_FRAKCJI>0 AND NR_FRAKCJI<=") + QString::number(e.skladF.ile_frakcji),
                   QStringLiteral("AND ID_ZRODLA = 0 AND TYP =0"), QStringLiteral("AND  NR_OKRESU <=1")});
    q.Otworz();
    // Unlike the emission queries, the presence of a row here is judged by Eof alone.
    if (!q.Eof()) {
        const WierszFrakcji::Kolumny k(q);
        for (; !q.Eof(); q.Nastepny()) Zastosuj_frakcje(e, WierszFrakcji::Z(k));
    }
    q.Zamknij();
}

void Przygotuj_frakcje_po_wyczyszczeniu(TEmitor& e) {
    if (e.skladF.ile_frakcji == 0) e.skladF.ile_frakcji = 2; // what the reset would change
}

// Density, the settling-speed flag and the pattern number are saved and restored around
// Reset_skladu(0), so only the fraction data are reset.
void Przygotuj_frakcje(TEmitor& e) {
    TSkladFrakcyjny& f = e.skladF;
    const double gestosc = f.gestosc;
    const bool obliczac = f.obliczac_predk_opad;
    const int wzorzec = f.nr_wzorca;
    f.Reset_skladu(0);
    f.gestosc = gestosc;
    f.obliczac_predk_opad = obliczac;
    f.nr_wzorca = wzorzec;
}

const std::array<QString, 5>& WierszFrakcji::Kolumny::Nazwy() {
    static const std::array<QString, 5> n = {QStringLiteral("NR_FRAKCJI"), QStringLiteral("ZAKRES_D"),
                                             QStringLiteral("ZAKRES_G"), QStringLiteral("UDZIAL"),
                                             QStringLiteral("PREDK_OPAD")};
    return n;
}

WierszFrakcji::Kolumny::Kolumny(const Zapytanie& q) : Kolumny(Po_nazwach<Kolumny>(q)) {}

WierszFrakcji WierszFrakcji::Z(const Kolumny& k) {
    return {k.j->Jako_calkowita(), k.zakres_d->Jako_double(), k.zakres_g->Jako_double(), k.udzial->Jako_double(),
            k.predk_opad->Jako_double()};
}

// zakres_d's range decides whether a fraction number is accepted. The share is written to row 1 of
// udzial.
void Zastosuj_frakcje(TEmitor& e, const WierszFrakcji& r) {
    TSkladFrakcyjny& f = e.skladF;
    if (!f.zakres_d.W_zakresie(r.j)) return;
    f.zakres_d[r.j] = r.zakres_d;
    f.zakres_g[r.j] = r.zakres_g;
    f.udzial[1][r.j] = r.udzial;
    f.predk_opad[r.j] = r.predk_opad;
}

} // namespace zelvok
