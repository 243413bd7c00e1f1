/*
 * Reads every row of the SUBSTANCJE table, ordered by NR, into one T1sub per row and appends it to
 * the list. Each row's limits per zone, yearly MT columns and flags are read, then adjusted:
 * defaults for zero values, division for phase 2, and an asbestos code set from the name. Optional
 * columns are probed once on the opened query. When a PostepOdczytu is given, rows are counted in
 * batches and a stop request ends the reading early.
 */
#include "odczyt/odczyt_substancji_osobno.h"

#include "baza/Baza.h"
#include "narzedzia/Bibl.h"
#include "odczyt/odczyt_w_tle.h"
#include "rekordy/substancl.h"

namespace zelvok {

namespace {

// Column suffixes indexed by zone value, so "D30" plus the entry for sKraj, sParki or sUzdrow
// gives the column name for that zone.
const QString kSufiksyStref[3] = {QString(), QStringLiteral("_PARKI"), QStringLiteral("_UZDROW")};

double Liczba(const Zapytanie& q, const QString& kolumna) { return q.Pole_o_nazwie(kolumna).Jako_double(); }

// A park or spa limit of zero takes the country limit when that one is positive, e.g. D30 country
// 50 with parks 0 gives parks 50.
void Wypelnij_strefe(TDopuszczStref& w) {
    for (int strefa : {sParki, sUzdrow})
        if (w[strefa] == 0 && w[sKraj] > 0) w[strefa] = w[sKraj];
}

void Usun_pierwsze(QString& s, const QString& fragment) {
    const int poz = s.indexOf(fragment);
    if (poz >= 0) s.remove(poz, fragment.size());
}

} // namespace

bool Odczytaj_substancje(Baza& baza, Tlista_sub& lista, PostepOdczytu* postep) {
    Zapytanie q(baza);
    q.Ustaw_tekst(QStringLiteral("SELECT * FROM SUBSTANCJE ORDER BY NR"));
    // The flag is reset and the list cleared only around Otworz, so the list is left untouched
    // when opening throws.
    lista.jest_PM25 = false;
    q.Otworz();
    lista.Clear();
    // Optional columns are probed once per table rather than per row; when one is absent, the
    // field keeps the T1sub default.
    const bool jest_nazwa_chem = q.Znajdz_pole(QStringLiteral("NAZWA_CHEM")) != nullptr;
    const bool jest_da_po_2010 = q.Znajdz_pole(QStringLiteral("DA_PO_2010R")) != nullptr;
    const bool jest_ndec_max = q.Znajdz_pole(QStringLiteral("NDEC_MAX")) != nullptr;
    const bool jest_ndec_sr = q.Znajdz_pole(QStringLiteral("NDEC_SR")) != nullptr;
    int w_partii = 0;
    for (; !q.Eof(); q.Nastepny()) {
        // The stop request is checked only when a batch of kPartia rows completes, so up to
        // kPartia-1 rows are read after it is made.
        if (postep && ++w_partii == PostepOdczytu::kPartia) {
            postep->Dodaj_wiersze(w_partii);
            w_partii = 0;
            if (postep->Zatrzymany()) return false;
        }
        T1sub s;
        s.nr = q.Pole_o_nazwie(QStringLiteral("NR")).Jako_calkowita();
        s.nazwa = q.Pole_o_nazwie(QStringLiteral("NAZWA")).Jako_tekst();
        s.nazwa_dop = q.Pole_o_nazwie(QStringLiteral("NAZWA_DOP")).Jako_tekst();
        if (jest_nazwa_chem) s.nazwa_chem = q.Pole_o_nazwie(QStringLiteral("NAZWA_CHEM")).Jako_tekst();
        if (s.nazwa.contains(QLatin1String("PM")) && s.nazwa.contains(QLatin1String("2,5"))) {
            // One-based position this row will take once added below, e.g. with two substances
            // already listed it is 3.
            lista.nr_pylu_PM25 = static_cast<std::int16_t>(lista.Count() + 1);
            lista.jest_PM25 = true;
        }
        for (int strefa : {sKraj, sParki, sUzdrow}) {
            s.D30[strefa] = Liczba(q, QStringLiteral("D30") + kSufiksyStref[strefa]);
            s.Da[strefa] = Liczba(q, QStringLiteral("Da") + kSufiksyStref[strefa]);
            s.D24[strefa] = Liczba(q, QStringLiteral("D24") + kSufiksyStref[strefa]);
        }
        // The zones are filled before the phase-2 scaling, so inherited values are divided exactly
        // once with the rest.
        Wypelnij_strefe(s.D30);
        Wypelnij_strefe(s.D24);
        Wypelnij_strefe(s.Da);
        s.faza = static_cast<std::uint8_t>(q.Pole_o_nazwie(QStringLiteral("FAZA")).Jako_int64());
        s.CAS = q.Pole_o_nazwie(QStringLiteral("CAS")).Jako_tekst();
        s.ekop = q.Pole_o_nazwie(QStringLiteral("EKOP")).Jako_calkowita();
        // For phase 2 every limit of every zone is divided by 1000, e.g. 50 becomes 0.05.
        if (s.faza == 2)
            for (TDopuszczStref* w : {&s.D30, &s.Da, &s.D24})
                for (double& v : *w) v /= 1000;
        // The unit fragment is removed only when the EKOP column already holds 856; the name check
        // below can set 856 without stripping.
        if (s.ekop == 856) {
            Usun_pierwsze(s.nazwa, QStringLiteral("(włókien/m3)"));
            Usun_pierwsze(s.nazwa_dop, QStringLiteral("(włókien/m3)"));
        }
        if (Wielkie_ascii(s.nazwa).contains(QLatin1String("AZBEST"))) s.ekop = 856;
        s.krotn_D30 = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("KROTN_D30")).Jako_int64());
        // A zero multiple defaults to 18; KROTN_D24 gets no default.
        if (s.krotn_D30 == 0) s.krotn_D30 = 18;
        s.krotn_D24 = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("KROTN_D24")).Jako_int64());
        for (int rok = kPierwszyRokMT; rok <= kOstatniRokMT; ++rok) {
            const QString r = QString::number(rok);
            s.MT1[rok - kPierwszyRokMT] = Liczba(q, QStringLiteral("MT1_") + r);
            s.MT24[rok - kPierwszyRokMT] = Liczba(q, QStringLiteral("MT24_") + r);
            s.MT[rok - kPierwszyRokMT] = Liczba(q, QStringLiteral("MT_") + r);
        }
        s.nowa_norma = q.Pole_o_nazwie(QStringLiteral("NOWA_NORMA")).Jako_flaga();
        s.dop_czest = Liczba(q, QStringLiteral("DOP_CZEST"));
        if (s.dop_czest == 0) s.dop_czest = 0.2;
        s.mnozn_LZO = Liczba(q, QStringLiteral("MNOZN_LZO"));
        s.jest_norma_2013 = q.Pole_o_nazwie(QStringLiteral("JEST_NORMA_2013")).Jako_flaga();
        s.Da_2013 = Liczba(q, QStringLiteral("DA_2013"));
        if (jest_da_po_2010) {
            s.Da_po_2010r = q.Pole_o_nazwie(QStringLiteral("DA_PO_2010R")).Jako_flaga();
            if (s.Da_po_2010r)
                for (int rok = kPierwszyRokDa; rok <= kOstatniRokDa; ++rok)
                    s.Da_lata[rok - kPierwszyRokDa] = Liczba(q, QStringLiteral("DA_") + QString::number(rok));
        }
        s.M_cz = Liczba(q, QStringLiteral("M_CZ"));
        s.stala_Henryego = Liczba(q, QStringLiteral("STALA_HENRYEGO"));
        // Eight pairs from the MT24_ and MT_ columns for the years 2002 to 2009 fill the list's
        // table, not the substance.
        if (q.Pole_o_nazwie(QStringLiteral("FAZA")).Jako_int64() == 2)
            for (int p = 1; p <= 8; ++p) {
                const QString perc = QStringLiteral("MT24_") + QString::number(2001 + p);
                const QString czest = QStringLiteral("MT_") + QString::number(2001 + p);
                lista.tab_odorow[p - 1] = {Liczba(q, perc), Liczba(q, czest)};
            }
        if (jest_ndec_max)
            s.ndec_max = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("NDEC_MAX")).Jako_int64());
        if (jest_ndec_sr)
            s.ndec_sr = static_cast<std::int16_t>(q.Pole_o_nazwie(QStringLiteral("NDEC_SR")).Jako_int64());
        lista.Add(s);
    }
    q.Zamknij();
    return true;
}

} // namespace zelvok
