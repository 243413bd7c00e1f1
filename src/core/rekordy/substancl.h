// The substance list: the in-memory copy of the library's substance catalogue. A substance number
// stored in a project is the 1-based position of the substance in this list.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace zelvok {

enum TStrefy { sKraj = 0, sParki = 1, sUzdrow = 2 };
using TDopuszczStref = std::array<double, 3>;

struct TOpcjeZan {
    bool jest_zapisane = false;
    bool obliczane = false;
    double tlo = 0, tlo_naplyw = 0, FDyspozD1 = 0, FDyspozR = 0;
    std::int8_t koma_max = 0, koma_sr = 0;
    bool dod_opis = false, dod_tabsez = false;
    std::int16_t ile_stez_zal = 0;
    std::array<double, 6> st_zal{}; // 1..6 stored at 0..5
};

struct TKomentarzWartDop {
    bool zastD1 = false, zastDa = false, dodaj_komentarz = false;
    QString odnosnik;
    QString Komentarz;
};

// Years of the margin-of-tolerance columns: 2002..2010; of the annual values after 2010: 2010..2020.
constexpr int kPierwszyRokMT = 2002, kOstatniRokMT = 2010;
constexpr int kPierwszyRokDa = 2010, kOstatniRokDa = 2020;

struct T1sub {
    std::int32_t nr = 0;
    QString nazwa, nazwa_dop, nazwa_chem;
    TDopuszczStref Da{}, D24{}, D30{};
    std::int16_t krotn_D30 = 0, krotn_D24 = 0;
    std::array<double, kOstatniRokMT - kPierwszyRokMT + 1> MT1{}, MT24{}, MT{};
    std::uint8_t faza = 0;
    QString CAS;
    std::int32_t ekop = 0;
    TOpcjeZan opcje_zan;
    bool nowa_norma = false;
    double mnozn_LZO = 0, dop_czest = 0;
    bool jest_norma_2013 = false;
    double Da_2013 = 0, M_cz = 0, stala_Henryego = 0;
    bool Da_po_2010r = false;
    std::array<double, kOstatniRokDa - kPierwszyRokDa + 1> Da_lata{};
    std::int16_t ndec_max = 0, ndec_sr = 0;
    TKomentarzWartDop komentarz;
};

struct TOdorStrefa {
    double perc = 0;
    double czest = 0;
};

class Tlista_sub {
  public:
    std::int16_t Count() const { return static_cast<std::int16_t>(list.size()); }
    void Clear() { list.clear(); } // the PM2.5 marker stays
    // Appends a copy; the list never grows past 32767 records, the limit of its positions.
    void Add(const T1sub& s);
    QString nazwa(int idx, bool pierwsza_duza_litera) const;
    std::int32_t ekop(int idx) const;
    const T1sub* Pozycja(int idx) const { return Poprawna(idx) ? &list[idx - 1] : nullptr; }

    bool jest_PM25 = false;
    std::int16_t nr_pylu_PM25 = 0;
    std::array<TOdorStrefa, 8> tab_odorow{}; // odour zones 1..8 stored at 0..7

  private:
    bool Poprawna(int idx) const { return idx >= 1 && idx <= static_cast<int>(list.size()); }
    std::vector<T1sub> list;
};

} // namespace zelvok
