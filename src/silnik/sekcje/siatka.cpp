/*
 * Reads each project's computational grid, meaning the plant row's grid settings plus numbered
 * points, and compares the two grids. Odczytaj_siatke reads the settings from the zaklad table and
 * then calls Odczytaj_punkty for the regular points (TYP 3) and the additional points (TYP 4).
 * When asked, it also records which point numbers had rows. Testuj_siatke reads both grids through
 * Obie_naraz and, when the context has a map, passes both grids to the report. It then compares
 * the settings, and which of them are compared depends on project 1's grid kind. The query is
 * closed between selects.
 */
#include "sekcje/siatka.h"

#include "baza/Baza.h"
#include "odczyt/czytaj_emitor.h"
#include "odczyt/odczyt_w_tle.h"
#include "rekordy/siatka_v.h"
#include "rekordy/zelvok_v.h"

#include <memory>

namespace zelvok {

namespace {

// Field helpers by column name; Jest only tests that the column exists, so optional columns can be
// skipped.
double Liczba(const Zapytanie& q, const char* k) { return q.Pole_o_nazwie(QLatin1String(k)).Jako_double(); }
int Calkowita(const Zapytanie& q, const char* k) { return q.Pole_o_nazwie(QLatin1String(k)).Jako_calkowita(); }
bool Jest(const Zapytanie& q, const char* k) { return q.Znajdz_pole(QLatin1String(k)) != nullptr; }

// Shared by the regular and the additional points; only the low byte of OBSZAR is kept.
template <class Punkt> void Czytaj_punkt(const Zapytanie& q, Punkt& p) {
    p.x = Liczba(q, "X");
    p.y = Liczba(q, "Y");
    p.z0[SezRoczny] = Liczba(q, "Z0_ROK");
    p.z0[Grzewczy] = Liczba(q, "Z0_GRZ");
    p.z0[Letni] = Liczba(q, "Z0_LAT");
    p.obszar = static_cast<std::uint8_t>(q.Pole_o_nazwie(QStringLiteral("OBSZAR")).Jako_int64() & 0xFF);
}

} // namespace

void Odczytaj_siatke(Zapytanie& q, Tsiatka& g, OdczytanePunkty* odczytane) {
    q.Zamknij();
    q.Ustaw_tekst(QStringLiteral("select * from zaklad"));
    q.Otworz();
    // The grid is cleared before filling, so optional columns that are absent leave the values
    // Clear set.
    g.Clear();
    g.rodzaj = kolumny::Niski_bajt(q.Pole_o_nazwie(QStringLiteral("KSZTALT_SIATKI")).Jako_int64());
    g.JakSzor = Calkowita(q, "JAK_SZORSTK");
    g.StalaSzor[SezRoczny] = Liczba(q, "STALA_SZORSTK");
    // The seasonal constant roughness is read only when its column exists; a zero falls back to
    // the annual value, so STALA_SZORSTK 0.1 with Z0_ZIMA 0 gives 0.1 for the heating season.
    if (Jest(q, "Z0_ZIMA")) g.StalaSzor[Grzewczy] = Liczba(q, "Z0_ZIMA");
    if (Jest(q, "Z0_LATO")) g.StalaSzor[Letni] = Liczba(q, "Z0_LATO");
    if (g.StalaSzor[Grzewczy] == 0) g.StalaSzor[Grzewczy] = g.StalaSzor[SezRoczny];
    if (g.StalaSzor[Letni] == 0) g.StalaSzor[Letni] = g.StalaSzor[SezRoczny];
    // The point counts must be set here, before Odczytaj_punkty, whose selects use FIle_pktow and
    // whose range checks use ile_punktow().
    g.Ustaw_ile_punktow(Calkowita(q, "ILE_PKTOW"));
    g.Ustaw_ile_dod_pktow(Calkowita(q, "ILE_DODATK"));
    g.kat = Liczba(q, "ALFA");
    g.Ukryc_Pkty_Wewn = q.Pole_o_nazwie(QStringLiteral("UKRYC_WEWN")).Jako_flaga();
    g.X0 = Liczba(q, "POCZ_X");
    g.Dx = Liczba(q, "SKOK_X");
    g.Xk = Liczba(q, "KONIEC_X");
    g.Y0 = Liczba(q, "POCZ_Y");
    g.Dy = Liczba(q, "SKOK_Y");
    g.Yk = Liczba(q, "KONIEC_Y");
    if (Jest(q, "SIATKA_MIN_DY")) g.minOdlodD = Liczba(q, "SIATKA_MIN_DY");
    if (Jest(q, "SIATKA_DYSPX")) g.dyspWzd = Calkowita(q, "SIATKA_DYSPX");
    if (Jest(q, "SIATKA_DYSPY")) g.dyspPoprz = Calkowita(q, "SIATKA_DYSPY");
    if (Jest(q, "SIATKA_ODL_WZDL")) g.OdstepWzd = Liczba(q, "SIATKA_ODL_WZDL");
    if (Jest(q, "SIATKA_ODL_POPRZ")) g.OdstepPoprz = Liczba(q, "SIATKA_ODL_POPRZ");
    if (Jest(q, "SZER_PASA_SIATKI")) g.Szer_pasa = Liczba(q, "SZER_PASA_SIATKI");
    q.Zamknij();
    Odczytaj_punkty(q, g, odczytane);
}

void Odczytaj_punkty(Zapytanie& q, Tsiatka& g, OdczytanePunkty* odczytane) {
    // The flags are sized like the point arrays and start false, so each point number whose row is
    // read below is marked true.
    if (odczytane) {
        odczytane->punkty.assign(g.Punkty.size(), false);
        odczytane->dodatkowe.assign(g.DodPkty.size(), false);
    }
    q.Zamknij();
    q.Ustaw_linie({QStringLiteral("SELECT * FROM PUNKTY"), QStringLiteral("WHERE TYP =3"),
                   QStringLiteral("AND NR_PUNKTU<=") + QString::number(g.FIle_pktow)});
    q.Otworz();
    if (q.Liczba_pol() > 0 && !q.Pole_nr(0).Jest_null())
        for (; !q.Eof(); q.Nastepny()) {
            const int n = Calkowita(q, "NR_PUNKTU");
            // A row whose number lies outside 1..ile_punktow() is skipped rather than written past
            // the point array.
            if (n < 1 || n > g.ile_punktow()) continue;
            Czytaj_punkt(q, g.Punkty[n]);
            if (odczytane) odczytane->punkty[static_cast<std::size_t>(n)] = true;
        }
    q.Zamknij();
    // The additional points are selected only when the grid has any.
    if (g.FIle_dod_pktow > 0) {
        q.Ustaw_linie({QStringLiteral("SELECT * FROM PUNKTY"), QStringLiteral("WHERE TYP =4"),
                       QStringLiteral("AND NR_PUNKTU<=") + QString::number(g.FIle_dod_pktow)});
        q.Otworz();
        if (q.Liczba_pol() > 0 && !q.Pole_nr(0).Jest_null())
            for (; !q.Eof(); q.Nastepny()) {
                const int n = Calkowita(q, "NR_PUNKTU");
                // Additional points are bounded by ile_dod_pktow() and also carry a height and a
                // description cut to 100 characters.
                if (n < 1 || n > g.ile_dod_pktow()) continue;
                TDodPunkt& p = g.DodPkty[n];
                Czytaj_punkt(q, p);
                p.z = Liczba(q, "Z");
                p.opis = q.Pole_o_nazwie(QStringLiteral("OPIS")).Jako_tekst().left(100);
                if (odczytane) odczytane->dodatkowe[static_cast<std::size_t>(n)] = true;
            }
        q.Zamknij();
    }
    // The roughness zone list is left empty after reading.
    g.Strefy_szor.clear();
}

bool Testuj_siatke(KontekstSekcji& k) {
    k.raport.Status(QStringLiteral("Testowanie sieci obliczeniowej..."), RodzajStatusu::Etap);
    auto G1 = std::make_unique<Tsiatka>();
    auto G2 = std::make_unique<Tsiatka>();
    OdczytanePunkty odczytane1, odczytane2;
    // Both grids are read through Obie_naraz, and its third callback returning false on "Przerwij"
    // makes the section end with false; point flags are gathered only when a map is wanted.
    if (!Obie_naraz([&](PostepOdczytu&) { Odczytaj_siatke(k.IBQuery1, *G1, k.mapa ? &odczytane1 : nullptr); },
                    [&](PostepOdczytu&) { Odczytaj_siatke(k.IBQuery2, *G2, k.mapa ? &odczytane2 : nullptr); },
                    [&] { return !k.raport.Przerwac(); }))
        return false;
    if (k.mapa)
        k.raport.Siatki_mapy(SiatkaMapy::Z_siatki(*G1, odczytane1.punkty, odczytane1.dodatkowe),
                             SiatkaMapy::Z_siatki(*G2, odczytane2.punkty, odczytane2.dodatkowe));
    const Porownywarka& w = k.wiersze;
    w.Porownaj_calkowite(QStringLiteral("Inny rodzaj sieci obliczeniowej: "), G1->rodzaj, G2->rodzaj,
                         NazwyRodzajowSiatki(G1->rodzaj), NazwyRodzajowSiatki(G2->rodzaj));
    w.Porownaj_calkowite(QStringLiteral("Inna opcja szorskości terenu w sieci:"), G1->JakSzor, G2->JakSzor);
    // The constant roughness is compared only when project 1 uses it; seasons other than annual
    // only when either grid has a positive value there.
    if (G1->JakSzor == Stala)
        for (int s : {SezRoczny, Grzewczy, Letni})
            if (s == SezRoczny || G1->StalaSzor[s] > 0 || G2->StalaSzor[s] > 0)
                w.Porownaj_liczby(QStringLiteral("Inna stała szorstkość w sieci, sezon ") + NazwySezonow(s),
                                  G1->StalaSzor[s], G2->StalaSzor[s]);
    w.Porownaj_calkowite(QStringLiteral("Inna liczba punktów w dodatkowej siatce:"), G1->FIle_dod_pktow,
                         G2->FIle_dod_pktow);
    // The angle is compared only for project 1's rotated grid kind.
    if (G1->rodzaj == sPodKatem) w.Porownaj_liczby(QStringLiteral("Inny kąt siatki:"), G1->kat, G2->kat);
    w.Porownaj_opcje(QStringLiteral("Inna opcja ukrycia punktów wewn. granic zakładu"), G1->Ukryc_Pkty_Wewn,
                     G2->Ukryc_Pkty_Wewn);
    if (k.raport.Przerwac()) return false;
    // A manually placed grid has no extent or step to compare; the road widths and spacings apply
    // only to the road kinds, all decided by G1's kind.
    if (G1->rodzaj != sRecznie) {
        w.Porownaj_liczby(QStringLiteral("Inny początek sieci X:"), G1->X0, G2->X0);
        w.Porownaj_liczby(QStringLiteral("Inny początek sieci Y:"), G1->Y0, G2->Y0);
        w.Porownaj_liczby(QStringLiteral("Inny koniec sieci X:"), G1->Xk, G2->Xk);
        w.Porownaj_liczby(QStringLiteral("Inny koniec sieci Y:"), G1->Yk, G2->Yk);
        w.Porownaj_liczby(QStringLiteral("Inny skok sieci X:"), G1->Dx, G2->Dx);
        w.Porownaj_liczby(QStringLiteral("Inny skok sieci Y:"), G1->Dy, G2->Dy);
        if (G1->rodzaj == sWzdluzDrogi)
            w.Porownaj_liczby(QStringLiteral("Inny rozmiar pasa siatki wzdłuż drogi:"), G1->Szer_pasa, G2->Szer_pasa);
        if (G1->rodzaj == sPunktyPrzyDrodze) {
            w.Porownaj_liczby(QStringLiteral("Inna minimalna odległość punktów od drogi: "), G1->minOdlodD,
                              G2->minOdlodD);
            w.Porownaj_liczby(QStringLiteral("Inna opcja zagęszczenia punktów siatki - wzdłuż drogi:"), G1->dyspWzd,
                              G2->dyspWzd);
            w.Porownaj_liczby(QStringLiteral("Inna opcja zagęszczenia punktów siatki - w poprzek drogi:"),
                              G1->dyspPoprz, G2->dyspPoprz);
            w.Porownaj_liczby(QStringLiteral("Inny odstęp między punktami wzdłuż drogi:"), G1->OdstepWzd,
                              G2->OdstepWzd);
            w.Porownaj_liczby(QStringLiteral("Inny odstęp między punktami w poprzek drogi:"), G1->OdstepPoprz,
                              G2->OdstepPoprz);
        }
    }
    // Clears the stage status once the comparison is done.
    k.raport.Status(QString(), RodzajStatusu::Etap);
    return true;
}

} // namespace zelvok
