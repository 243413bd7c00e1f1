// The emitter record: outlet, gas parameters per period, substances, emissions and dust.
#pragma once

#include "narzedzia/Tablica1.h"
#include "rekordy/frakcje_v.h"
#include "rekordy/siatka_v.h"
#include "rekordy/sieci.h"
#include "rekordy/zelvok_v.h"

#include <QString>
#include <cstdint>

namespace zelvok {

// Only references to the substance list are used here, so a declaration is enough.
class Tlista_sub;

// This is the capacity of the per-substance arrays. Ile_zan_w_rekordzie clamps the stored count to
// it.
constexpr int kMaksSubstancji = 40;

using TDaneOkresowe = Tablica1<double, kMaksOkresow>;
using TLiczbaPowierzchni = std::array<int, 3>;

// model_teor is kept as an int, so a record may hold values outside these.
enum TModelTeor { Punktowy = 0, Liniowy = 1, Powierzchniowy = 2 };
// Oblicz_Erok_uproszcz chooses the hours and the period of emission by this mode. zeZmienna gives
// no simplified yearly value.
enum TZmiennoscEmisji {
    zeZmienna = 0,
    zeNiezmiennawCzasie = 1,
    zeNiezmiennawOkresie = 2,
    zeNiezmiennawRoku = 3,
    zeNiezmiennawCzasachWszOkr = 4
};
// This selects which emission field the yearly value is taken from: Emax for jumgs, Emax_kgh for
// jukgh, Erok as it stands for juMg.
enum TjednUprEmisji { jumgs = 0, jukgh = 1, juMg = 2 };

// wybor[k] is the substance chosen for ordinal k, and zalezy_od_predk[k] marks whether its
// emission depends on wind speed.
struct Twyb_zaniecz {
    int ile_zan = 0;
    Tablica1<int, kMaksSubstancji> wybor;
    Tablica1<bool, kMaksSubstancji> zalezy_od_predk;
};

struct TEmisjaSubstancji {
    TDaneOkresowe Emax, Emax_kgh;
    double Erok = 0;
    double Stez = 0;
    TDaneOkresowe Udz_em_pylu;
    TDaneOkresowe Emisja_okr;
};

struct TKreatorEm {
    std::int16_t ile_wariant_emi = 0;
    std::uint8_t opc_kreatora = 0;
    bool kreat_emax_prop = false;
};

class TParametryEmitora {
  public:
    virtual ~TParametryEmitora() = default;
    // This is virtual so that a reset through the base reaches TEmitor's fields too.
    virtual void Clear();

    // When okragly is set, wymA is the diameter; otherwise wymA and wymB are the sides of a
    // rectangle.
    double Hk = 0, wymA = 0, wymB = 0;
    TDaneOkresowe Vg, Tk, FVn_suche;
    double Fcp = 1.3;
    TsezonoweZ0 z0{};
    bool okragly = true, zadaszony = false, boczny = false, stale_parametry = true, WiezaChlodnicza = false;
    double vn_wilg = 0;
    double Xe = 0, Ye = 0;
    int model_teor = Punktowy; // the stored low byte; values outside the enumeration are kept
    // When set, czas_godz gives the hours of work per period directly; otherwise Czas_ulamek_Okr
    // gives fractions of each period.
    bool wpis_czas_emisji_w_godz = false;
    TDaneOkresowe Czas_ulamek_Okr, czas_godz;

    double Srednica_zastepcza() const;
    double Czas_pracy_h(int okres, const TZaklad& zaklad) const;
};

class TEmitor : public TParametryEmitora {
  public:
    TEmitor() { Clear(); }
    void Clear() override;

    int FId = 0;
    int id_grupy = 0;
    QString symbol; // at most 20 characters
    QString nazwa;  // at most 140 characters
    Twyb_zaniecz wyb_zan;
    // Emissions by substance ordinal; entries beyond wyb_zan.ile_zan are neither read nor kept
    // across Clear.
    Tablica1<TEmisjaSubstancji, kMaksSubstancji> emisja;
    double PozXBud = 0, PozYBud = 0, Xbud = 0, Zbud = 0;
    TSkladFrakcyjny skladF;
    Tablica1<double, 36> Fmnozn_Emax_szczegol;
    double min_predk_unosu = 0;
    TdanePowLin PowLin;
    bool wpis_emisokr = false, wpis_emax_kgh = true;
    int ile_wlok_azb = 0;
    std::int16_t nr_wsp_ksztaltu = 0;
    double wsp_ksztaltu = 0;
    int jedn_upr_emi = jukgh; // the stored low byte
    bool liczyc_caline = false;
    // A stored value outside TZmiennoscEmisji gives no simplified yearly emission.
    int ZmiennoscEmisji = zeZmienna;
    std::array<bool, 3> metoda_szorstk{true, true, true};
    TLiczbaPowierzchni Liczba_powierzchni{};
    TKreatorEm kreatorEm;
    bool FPyl_PM25_ze_skladu = false;
    QString GrupyJednoczesn;
    std::int16_t ile_czasow_w_kreatorze = 1;

    // Substance count limited to the record's capacity, for loops over ordinals.
    int Ile_zan_w_rekordzie() const;
    // Returns the ordinal, from 1 on, of the substance with ekop code 801, or 0 when there is
    // none.
    int Nrkol_pylu_ogolem(const Tlista_sub& substancje) const;
    bool Emisja_pylu_zalezy_od_wiatru(const Tlista_sub& substancje) const;
    double Oblicz_Erok_uproszcz(int nrsub, const TZaklad& zaklad) const;
};

} // namespace zelvok
