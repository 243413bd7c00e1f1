/*
 * Resets emitter records to their defaults, and derives values from them. Those values are an
 * equivalent diameter, hours of work in a period, the ordinal of the substance with ekop code 801,
 * and a yearly emission computed from the per-period emission and the variability mode. Every loop
 * over substance ordinals is bounded by Ile_zan_w_rekordzie, so a stored count above
 * kMaksSubstancji never indexes past the record.
 */
#include "rekordy/emitor_v.h"

#include "narzedzia/Bibl.h"
#include "rekordy/substancl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zelvok {

void TParametryEmitora::Clear() {
    Hk = wymA = wymB = 0;
    Vg.Wypelnij(0);
    Tk.Wypelnij(293.0);
    FVn_suche.Wypelnij(0);
    Fcp = 1.3;
    z0 = {};
    okragly = true;
    zadaszony = boczny = WiezaChlodnicza = false;
    stale_parametry = true;
    vn_wilg = 0;
    Xe = Ye = 0;
    model_teor = Punktowy;
    wpis_czas_emisji_w_godz = false;
    Czas_ulamek_Okr.Wypelnij(1.0);
    czas_godz.Wypelnij(0);
}

// The base's fields are reset first, then the emitter's own fields.
void TEmitor::Clear() {
    TParametryEmitora::Clear();
    FId = id_grupy = 0;
    symbol.clear();
    nazwa.clear();
    // Emissions are written only for ordinals up to the substance count read with them (the
    // readers' statements and loops are bounded by it), so only those need zeroing.
    for (int k = 0; k <= Ile_zan_w_rekordzie(); ++k) emisja[k] = TEmisjaSubstancji{};
    wyb_zan = Twyb_zaniecz{};
    PozXBud = PozYBud = Xbud = Zbud = 0;
    // Zeroing the count first makes Reset_skladu set it to 2, instead of keeping the old count.
    skladF.ile_frakcji = 0; // the reset sets every other field
    skladF.Reset_skladu(0);
    Fmnozn_Emax_szczegol.Wypelnij(0);
    min_predk_unosu = 0;
    PowLin.Clear();
    wpis_emisokr = false;
    wpis_emax_kgh = true;
    ile_wlok_azb = 0;
    nr_wsp_ksztaltu = 0;
    wsp_ksztaltu = 0;
    jedn_upr_emi = jukgh;
    liczyc_caline = false;
    ZmiennoscEmisji = zeZmienna;
    metoda_szorstk = {true, true, true};
    Liczba_powierzchni = {};
    kreatorEm = TKreatorEm{};
    FPyl_PM25_ze_skladu = false;
    GrupyJednoczesn.clear();
    ile_czasow_w_kreatorze = 1;
}

double TParametryEmitora::Srednica_zastepcza() const {
    // A round outlet's diameter is wymA itself.
    if (okragly) return wymA;
    const long double pole =
        4.0L * std::fabs(static_cast<long double>(wymA)) * std::fabs(static_cast<long double>(wymB));
    // A rectangle gets the diameter of the circle with the same area, sqrt(4ab/π). For example,
    // sides of 2 and 3 give about 2.764.
    return static_cast<double>(std::sqrt(pole / std::numbers::pi_v<long double>));
}

double TParametryEmitora::Czas_pracy_h(int okres, const TZaklad& zaklad) const {
    if (!TDaneOkresowe::W_zakresie(okres)) return 0;
    if (wpis_czas_emisji_w_godz) return czas_godz[okres];
    // The emitter's fraction of the period, times the period's fraction of the year, times 8760
    // hours. For example, 0.5 × 0.25 × 8760 = 1095 hours.
    return Czas_ulamek_Okr[okres] * zaklad.okresy[okres].ulamek * 8760;
}

int TEmitor::Ile_zan_w_rekordzie() const { return std::clamp(wyb_zan.ile_zan, 0, kMaksSubstancji); }

int TEmitor::Nrkol_pylu_ogolem(const Tlista_sub& substancje) const {
    // This returns the first ordinal whose chosen substance has ekop code 801, or 0 when no
    // ordinal has it.
    for (int k = 1; k <= Ile_zan_w_rekordzie(); ++k)
        if (substancje.ekop(wyb_zan.wybor[k]) == 801) return k;
    return 0;
}

bool TEmitor::Emisja_pylu_zalezy_od_wiatru(const Tlista_sub& substancje) const {
    const int k = Nrkol_pylu_ogolem(substancje);
    return k > 0 && wyb_zan.zalezy_od_predk[k];
}

double TEmitor::Oblicz_Erok_uproszcz(int nrsub, const TZaklad& zaklad) const {
    if (!emisja.W_zakresie(nrsub)) return 0;
    const TEmisjaSubstancji& e = emisja[nrsub];
    // In the juMg unit the stored yearly value is returned as it is.
    if (jedn_upr_emi == juMg) return e.Erok;
    if (ZmiennoscEmisji == zeZmienna) return 0;
    // The period count is clamped, so a stored count that is too large or negative cannot read
    // past the period arrays.
    const int n = std::clamp(zaklad.ile_okresow, 0, kMaksOkresow);
    double suma = 0;
    for (int k = 1; k <= n; ++k) {
        double godziny = 0;
        int okres_emisji = k;
        switch (ZmiennoscEmisji) {
        case zeNiezmiennawCzasie:
            godziny = Czas_pracy_h(k, zaklad);
            break;
        case zeNiezmiennawOkresie:
        case zeNiezmiennawRoku:
            godziny = Godziny_okresu(zaklad.okresy[k]);
            break;
        case zeNiezmiennawCzasachWszOkr:
            godziny = Czas_pracy_h(k, zaklad);
            // In this mode every period's hours use period 1's emission.
            okres_emisji = 1;
            break;
        default:
            // A stored mode outside the enumeration makes the whole result 0, not just this
            // period's share.
            return 0;
        }
        // Each period's hours times kg/h, divided by 1000, gives Mg. For example, 2 kg/h over 4380
        // hours adds 8.76. A mg/s value is converted to kg/h first. A unit outside the enumeration
        // adds nothing.
        if (jedn_upr_emi == jumgs)
            suma += godziny * Mg_s_na_kg_h(e.Emax[okres_emisji]) / 1000;
        else if (jedn_upr_emi == jukgh)
            suma += godziny * e.Emax_kgh[okres_emisji] / 1000;
    }
    return suma;
}

} // namespace zelvok
