/*
 * Compares two emitters attribute by attribute and collects each difference as a row of a
 * TListaRoznic. Porownaj_dane_emitorow builds a Porownywarka whose callback formats every row and
 * appends it to the list. It then runs the parts of PorownanieEmitora in a fixed order: outlet,
 * wind-dependent dust, dust fractions, emission time and options, shape, substances and, only when
 * the substances match, emissions. The first row carries the emitter's symbol or name, and later
 * rows are indented under it. The list ends empty, and the result is true, only when no part added
 * a row.
 */
#include "sekcje/porownaj_emitory.h"

#include "narzedzia/Bibl.h"
#include "rekordy/emitor_v.h"
#include "rekordy/substancl.h"

#include <algorithm>

namespace zelvok {

// Models 0, 1 and 2 get names; any other value is shown as its number, so 5 gives "5".
QString NazwyModeli(int model) {
    static const char* const nazwy[] = {"punktowy", "liniowy", "powierzchniowy"};
    if (model >= 0 && model <= 2) return QString::fromLatin1(nazwy[model]);
    return QString::number(model);
}

namespace {

QString N(int i) { return QString::number(i); }

// The comparison of one pair of emitters, part by part, in the order of the rows.
struct PorownanieEmitora {
    // The five reference members bind to the arguments of Porownaj_dane_emitorow, so an instance
    // is only valid during that call.
    const TEmitor& E1;
    const TEmitor& E2;
    // Every row of every part goes through this comparer and so reaches the list.
    const Porownywarka& w;
    const TZaklad& zaklad;
    const Tlista_sub& substancje;
    // Set by the caller to the plant's period count clamped to 0..kMaksOkresow, so the per-period
    // loops stay inside the arrays.
    int N_okr; // the periods compared

    void Parametry_wylotu() const;
    void Emisja_od_wiatru_i_wpisy() const;
    void Frakcje_pylu() const;
    void Czas_emisji_i_opcje() const;
    void Ksztalt() const;
    bool Substancje() const; // true when the substances differ
    void Emisje() const;
};

// Height, diameter, model, options of the outlet, gas velocities and temperatures, position and
// roughness.
void PorownanieEmitora::Parametry_wylotu() const {
    // A differing substance count is reported here; Substancje later sees the same difference and
    // returns without rows of its own.
    if (E1.wyb_zan.ile_zan != E2.wyb_zan.ile_zan)
        w.Dodaj_wiersz(QStringLiteral("Liczba substancji "), N(E1.wyb_zan.ile_zan), N(E2.wyb_zan.ile_zan));
    if (E1.Hk != E2.Hk) w.Dodaj_wiersz(QStringLiteral("Wysokości "), Tekst_liczby(E1.Hk), Tekst_liczby(E2.Hk));
    // The equivalent diameters are compared exactly and shown with LiczbaStrZnacz(3, 2, ...).
    const double d1 = E1.Srednica_zastepcza(), d2 = E2.Srednica_zastepcza();
    if (d1 != d2) w.Dodaj_wiersz(QStringLiteral("Średnice: "), LiczbaStrZnacz(3, 2, d1), LiczbaStrZnacz(3, 2, d2));
    if (E1.model_teor != E2.model_teor)
        w.Dodaj_wiersz(QStringLiteral("Modele teoretyczne "), NazwyModeli(E1.model_teor), NazwyModeli(E2.model_teor));
    if (E1.zadaszony != E2.zadaszony)
        w.Dodaj_wiersz(QStringLiteral("Opcja \"zadaszony\""), NieTak(E1.zadaszony), NieTak(E2.zadaszony));
    if (E1.boczny != E2.boczny)
        w.Dodaj_wiersz(QStringLiteral("Opcja \"wylot boczny\""), NieTak(E1.boczny), NieTak(E2.boczny));
    // The period arrays are indexed from 1 to N_okr.
    for (int i = 1; i <= N_okr; ++i) {
        // The label is passed as a function of i rather than as a built string.
        w.Porownaj_liczby_z([&] { return QStringLiteral("Prędkość gazów, ") + N(i) + QStringLiteral(" okres"); },
                            E1.Vg[i], E2.Vg[i]);
        // "Tmperatura" (sic) and the colon: the package's own row text, kept as it stands.
        w.Porownaj_liczby_z([&] { return QStringLiteral("Tmperatura gazów, ") + N(i) + QStringLiteral(" okres:"); },
                            E1.Tk[i], E2.Tk[i]);
    }
    w.Porownaj_liczby(QStringLiteral("Współrzędna X"), E1.Xe, E2.Xe);
    w.Porownaj_liczby(QStringLiteral("Współrzędna Y"), E1.Ye, E2.Ye);
    // The annual roughness is always compared; the heating and summer values only when both
    // emitters have them nonzero, so E1 with 0 and E2 with 0.3 for summer adds no summer row.
    for (int s : {SezRoczny, Grzewczy, Letni})
        if (s == SezRoczny || (E1.z0[s] != 0 && E2.z0[s] != 0))
            w.Porownaj_liczby_z([&] { return QStringLiteral("Aerodyn. szorstkość terenu ") + NazwySezonow(s); },
                                E1.z0[s], E2.z0[s]);
}

// The dust emission that depends on the wind, and how the emission is entered.
void PorownanieEmitora::Emisja_od_wiatru_i_wpisy() const {
    // E1's flag is computed once and also decides whether the multipliers are compared; E2's flag
    // is used only in the option row.
    const bool wiatr1 = E1.Emisja_pylu_zalezy_od_wiatru(substancje);
    w.Porownaj_opcje(QStringLiteral("Opcja \"emisja zależy od prędkości wiatru\""), wiatr1,
                     E2.Emisja_pylu_zalezy_od_wiatru(substancje));
    // The multipliers for wind speeds 1 to 11 m/s are compared only when E1's dust emission
    // depends on the wind.
    if (wiatr1)
        for (int v = 1; v <= 11; ++v)
            w.Porownaj_liczby_z(
                [&] {
                    return QStringLiteral("Mnożnik emisji zależnej od prędkości wiatru ") + N(v) +
                           QStringLiteral("m/s:");
                },
                E1.Fmnozn_Emax_szczegol[v], E2.Fmnozn_Emax_szczegol[v]);
    w.Porownaj_opcje(QStringLiteral("Opcja wpisywania czasu emisji w godzinach"), E1.wpis_czas_emisji_w_godz,
                     E2.wpis_czas_emisji_w_godz);
    w.Porownaj_opcje(QStringLiteral("Opcja wpisywania łącznej emisji w okresach"), E1.wpis_emisokr, E2.wpis_emisokr);
    w.Porownaj_opcje(QStringLiteral("Opcja wpisywania emisji w kg/h"), E1.wpis_emax_kgh, E2.wpis_emax_kgh);
}

// Counts, density and the settling-velocity option are always compared; the per-fraction rows need
// equal, positive counts and stop at kMaksFrakcji.
void PorownanieEmitora::Frakcje_pylu() const {
    const TSkladFrakcyjny& f1 = E1.skladF;
    const TSkladFrakcyjny& f2 = E2.skladF;
    w.Porownaj_calkowite(QStringLiteral("Liczba frakcji pyłu"), f1.ile_frakcji, f2.ile_frakcji);
    w.Porownaj_liczby(QStringLiteral("Gęstość pyłu "), f1.gestosc, f2.gestosc);
    w.Porownaj_opcje(QStringLiteral("Opcja obliczania prędkości opadania pyłu, obliczać"), f1.obliczac_predk_opad,
                     f2.obliczac_predk_opad);
    // With 3 fractions against 4 only the count row appears, because pairing fraction j of each
    // would compare unrelated ranges.
    if (f1.ile_frakcji == f2.ile_frakcji && f1.ile_frakcji > 0)
        for (int j = 1; j <= std::min(f1.ile_frakcji, kMaksFrakcji); ++j) {
            w.Porownaj_liczby_z([&] { return QStringLiteral("Dolny zakres frakcji pyłu nr ") + N(j); }, f1.zakres_d[j],
                                f2.zakres_d[j]);
            w.Porownaj_liczby_z([&] { return QStringLiteral("Górny frakcji pyłu nr ") + N(j); }, f1.zakres_g[j],
                                f2.zakres_g[j]);
            w.Porownaj_liczby_z([&] { return QStringLiteral("Udział frakcji pyłu nr ") + N(j); }, f1.Udzial(1, j),
                                f2.Udzial(1, j));
            w.Porownaj_liczby_z(
                [&] { return QStringLiteral("Inna prędkość opadania frakcji pyłu nr ") + N(j) + QLatin1Char(':'); },
                f1.predk_opad[j], f2.predk_opad[j]);
        }
}

// The hours of emission per period, the group, the variability of the emission and the options.
void PorownanieEmitora::Czas_emisji_i_opcje() const {
    // The hours of emission per period come from Czas_pracy_h, which also takes the plant record.
    for (int i = 1; i <= N_okr; ++i)
        w.Porownaj_liczby_z([&] { return QStringLiteral("Czas emisji w  ") + N(i) + QStringLiteral(" okresie"); },
                            E1.Czas_pracy_h(i, zaklad), E2.Czas_pracy_h(i, zaklad));
    w.Porownaj_calkowite(QStringLiteral("Identyfikator grupy emitorów"), E1.id_grupy, E2.id_grupy);
    w.Porownaj_calkowite(QStringLiteral("Opcja zmienności emisji, opcja nr "), E1.ZmiennoscEmisji, E2.ZmiennoscEmisji);
    // The unit in which a time-invariant emission was entered decides how its annual emission is
    // obtained, so it is compared for such emitters.
    if (E1.ZmiennoscEmisji != zeZmienna)
        w.Porownaj_calkowite(QStringLiteral("Jednostka emisji niezmiennej w czasie, nr jedn."), E1.jedn_upr_emi,
                             E2.jedn_upr_emi);
    w.Porownaj_opcje(QStringLiteral("Ocja \"stałe parametry emitora\""), E1.stale_parametry, E2.stale_parametry);
    w.Porownaj_opcje(QStringLiteral("Opcja \"wieża chłodnicza\""), E1.WiezaChlodnicza, E2.WiezaChlodnicza);
    w.Porownaj_opcje(QStringLiteral("Inna opcja obliczania emisji pyłu PM2,5 ze składu frakcyjnego:"),
                     E1.FPyl_PM25_ze_skladu, E2.FPyl_PM25_ze_skladu);
}

// The shape of a line or area emitter, when both are of the same model.
void PorownanieEmitora::Ksztalt() const {
    // Returns unless both emitters share the model and that model is line or area; the shape
    // fields of other models are not compared.
    if (E1.model_teor != E2.model_teor || (E1.model_teor != Liniowy && E1.model_teor != Powierzchniowy)) return;
    const TdanePowLin& g1 = E1.PowLin;
    const TdanePowLin& g2 = E2.PowLin;
    if (E1.model_teor == Powierzchniowy)
        w.Porownaj_calkowite(QStringLiteral("Kształt emitora powierzchniowego, opcja nr "), g1.ksztalt_pow,
                             g2.ksztalt_pow);
    if (E1.model_teor == Liniowy)
        w.Porownaj_calkowite(QStringLiteral("Inny kształt emitora liniowego, opcja nr "), g1.ksztalt_lin,
                             g2.ksztalt_lin);
    // The vertex count is compared for both line and area emitters.
    w.Porownaj_calkowite(QStringLiteral("Liczba wierzchołków"), g1.ile_wierzch(), g2.ile_wierzch());
    if (E1.model_teor == Liniowy) {
        w.Porownaj_opcje(QStringLiteral("Opcja CALINE"), E1.liczyc_caline, E2.liczyc_caline);
        // The mixing height is compared only when E1 uses CALINE.
        if (E1.liczyc_caline) w.Porownaj_liczby(QStringLiteral("Opcja wysokości mieszania (CALINE)"), g1.mixH, g2.mixH);
        w.Porownaj_opcje(QStringLiteral("Opcja \"są pasy drogi\""), g1.sa_pasy_drogi, g2.sa_pasy_drogi);
        w.Porownaj_liczby(QStringLiteral("Odległość między pasami drogi"), g1.odl_miedzy_pasami, g2.odl_miedzy_pasami);
    }
}

// The substances emitted, position by position, when both emit as many.
bool PorownanieEmitora::Substancje() const {
    // Differing counts were already reported in Parametry_wylotu; true here makes the caller skip
    // Emisje.
    if (E1.wyb_zan.ile_zan != E2.wyb_zan.ile_zan) return true;
    bool rozne = false;
    // The counts are equal at this point, so E1's count bounds both records.
    const int ile_zan = E1.Ile_zan_w_rekordzie();
    for (int k = 1; k <= ile_zan; ++k) {
        const int s1 = E1.wyb_zan.wybor[k], s2 = E2.wyb_zan.wybor[k];
        if (s1 != s2) {
            // The row shows both substance numbers together with their names.
            w.Porownaj_calkowite(QStringLiteral("Substancje, nr kolejny ") + N(k), s1, s2, substancje.nazwa(s1, false),
                                 substancje.nazwa(s2, false));
            rozne = true;
        }
    }
    return rozne;
}

// The emissions of each substance, for emitters that emit the same substances.
void PorownanieEmitora::Emisje() const {
    // Runs only when Substancje found the same substance at every position, so emission k of E1
    // and of E2 belong to the same substance.
    const int ile_zan = E1.Ile_zan_w_rekordzie();
    for (int k = 1; k <= ile_zan; ++k) {
        const TEmisjaSubstancji& e1 = E1.emisja[k];
        const TEmisjaSubstancji& e2 = E2.emisja[k];
        // Whether annual emission and per-period totals are compared is decided by E1's
        // variability option; the maximum hourly emission is compared for every period in either
        // case.
        if (E1.ZmiennoscEmisji == zeZmienna)
            w.Porownaj_liczby_z([&] { return QStringLiteral("Emisja roczna dla substancji nr ") + N(k); }, e1.Erok,
                                e2.Erok);
        for (int p = 1; p <= N_okr; ++p) {
            w.Porownaj_liczby_z(
                [&] {
                    return QStringLiteral("Emisja maksymalna godzinowa dla substancji nr ") + N(k) +
                           QStringLiteral(" w okresie ") + N(p);
                },
                e1.Emax_kgh[p], e2.Emax_kgh[p]);
            if (E1.ZmiennoscEmisji == zeZmienna)
                w.Porownaj_liczby_z(
                    [&] {
                        return QStringLiteral("Emisja łączna w okresie nr ") + N(p) +
                               QStringLiteral(" dla substancji nr ") + N(k);
                    },
                    e1.Emisja_okr[p], e2.Emisja_okr[p]);
        }
    }
}

} // namespace

bool Porownaj_dane_emitorow(const TEmitor& E1, const TEmitor& E2, TListaRoznic& lista, const TZaklad& zaklad,
                            const Tlista_sub& substancje) {
    // The list is cleared because the row callback treats an empty list as the first row of this
    // emitter.
    lista.clear();
    // The first row of an emitter carries its symbol (or its name when the symbol is blank);
    // later rows are indented under it and end with a carriage return.
    const Porownywarka w([&](const QString& d, const QString& w1, const QString& w2) {
        QString opis;
        // The indent is the symbol's length plus one, so symbol "K7" indents later rows by 3
        // spaces; a symbol of two blanks shows the name on the first row but still indents by 3.
        if (lista.empty())
            opis = (E1.symbol.trimmed().isEmpty() ? E1.nazwa : E1.symbol) + QLatin1Char(' ') + d;
        else
            opis = Spacje(E1.symbol.size() + 1) + d + QLatin1Char('\r');
        lista.push_back({opis, w1, w2});
    });
    // The plant's period count is clamped, so a negative count gives 0 and no per-period rows are
    // compared.
    const PorownanieEmitora p{E1, E2, w, zaklad, substancje, std::clamp(zaklad.ile_okresow, 0, kMaksOkresow)};
    p.Parametry_wylotu();
    p.Emisja_od_wiatru_i_wpisy();
    p.Frakcje_pylu();
    p.Czas_emisji_i_opcje();
    p.Ksztalt();
    // Emisje runs only when Substancje reports the substances equal.
    if (!p.Substancje()) p.Emisje();
    return lista.empty();
}

} // namespace zelvok
