// The computational grid record.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace zelvok {

enum TPodstSezony { SezRoczny = 0, Grzewczy = 1, Letni = 2 };
using TsezonoweZ0 = std::array<double, 3>;

enum TRodzajSiatki : std::uint8_t {
    sPrzeplot = 0,
    sProstokatna = 1,
    sRecznie = 2,
    sPodKatem = 3,
    sWzdluzDrogi = 4,
    sPunktyPrzyDrodze = 5,
    sNieregularna = 6
};
// Display name of a grid kind; a kind the package does not know shows its number.
QString NazwyRodzajowSiatki(int rodzaj);

enum TJakSzorstkosc { wgEmit = 0, Stala = 1, dlaPunktu = 2 };

struct TPunktSiatki {
    double x = 0, y = 0;
    std::uint8_t obszar = 0;
    TsezonoweZ0 z0{};
};

struct TDodPunkt {
    QString opis; // at most 100 characters
    double x = 0, y = 0, z = 0;
    std::uint8_t obszar = 0;
    TsezonoweZ0 z0{};
};

struct TStrefaSzorstk {
    TsezonoweZ0 z0{};
    std::vector<std::array<double, 2>> polygon;
};

class TPodstSiatka {
  public:
    void Clear();
    int FIle_pktow = 0; // FIle_ (sic): the package's spelling, kept
    int FIle_dod_pktow = 0;
    int rodzaj = sProstokatna; // the stored number; kinds outside the enumeration are kept
    double X0 = 0, Xk = 0, Y0 = 0, Yk = 0, Dx = 0, Dy = 0, kat = 0;
    double minOdlodD = 10.0;
    int dyspWzd = 1, dyspPoprz = 1;
    double OdstepWzd = 20.0, OdstepPoprz = 10.0;
};

class Tsiatka : public TPodstSiatka {
  public:
    void Clear();

    int ile_punktow() const { return static_cast<int>(Punkty.size()) - 1; }
    int ile_dod_pktow() const { return static_cast<int>(DodPkty.size()) - 1; }
    // Counts below 0 hold no points; the setters never allocate more than kMaksPunktow.
    void Ustaw_ile_punktow(int n);
    void Ustaw_ile_dod_pktow(int n);
    static constexpr int kMaksPunktow = 1000000;

    TsezonoweZ0 StalaSzor{};
    int JakSzor = wgEmit;
    bool Ukryc_Pkty_Wewn = true;
    QString errorstr;
    std::vector<TPunktSiatki> Punkty;
    std::vector<TDodPunkt> DodPkty;
    double Szer_pasa = 100.0;
    int przyjete_punkty = 0;
    int rodzaj_mapy_do_z0 = 1;
    std::vector<TStrefaSzorstk> Strefy_szor;
    TsezonoweZ0 z0_poza_strefami{};
    int Metoda_sredniej_szorstk = 0;
    std::array<int, 3> ile_powierzchni_z0{};
    int Ocena_pktow_przy_drodze = 0;
    double Szer_nieocenianego_pasa = 0;
    int Rodzaj_dodatk_siatki = 0;
};

} // namespace zelvok
