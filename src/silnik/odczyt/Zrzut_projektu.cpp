/*
 * Builds the comparison dump of one project by reading the plant record, periods, grid points,
 * per-substance options and emitters through a single Zapytanie. Each section sets its statement,
 * opens, walks the rows and closes before the next one starts. Rows become Blok items keyed by
 * their numbers and are sorted before being joined, so the output does not depend on the order the
 * database returns rows. Emitters are collected first. Their emission, per-period emission and
 * fraction rows are then read one table at a time into hashes keyed by emitter ID and appended to
 * each emitter's text, and the emitters are sorted last.
 */
#include "odczyt/Zrzut_projektu.h"

#include "baza/Baza.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <tuple>
#include <vector>

namespace zelvok {

namespace {

// Shared by Wartosc and Liczba_zrzutu as the boundary between writing a whole number's digits and
// writing the shortest round-trip double.
constexpr double k2do53 = 9007199254740992.0; // beyond it not every integer is a double

// Escapes the UTF-8 bytes one by one, so a multi-byte character passes through whole because every
// byte of it is at least 0x80. A newline, 0x0A = 10 = 0·64 + 1·8 + 2, becomes \012, and a tab
// becomes \011.
QByteArray Tekst_zrzutu(const QString& s) {
    const QByteArray u = s.toUtf8();
    QByteArray w = "\"";
    for (const char z : u) {
        const auto c = static_cast<unsigned char>(z);
        if (c == '"' || c == '\\') {
            w += '\\';
            w += z;
        } else if (c < 0x20 || c == 0x7F) {
            w += '\\';
            w += static_cast<char>('0' + ((c >> 6) & 7));
            w += static_cast<char>('0' + ((c >> 3) & 7));
            w += static_cast<char>('0' + (c & 7));
        } else {
            w += z;
        }
    }
    return w + '"';
}

// Dispatches on the field's kind: a NULL field, a text written through Tekst_zrzutu, or a number.
QByteArray Wartosc(const Pole& p) {
    if (p.Jest_null()) return "NULL";
    if (!p.Jest_liczba()) return Tekst_zrzutu(p.Jako_tekst());
    // The 9.2e18 bound keeps the value inside qint64. The cast back proves the integer agrees with
    // the double. For example, if Jako_int64 gives 9007199254740993 and Jako_double gives
    // 9007199254740992, the cast rounds back to d, so the exact digits ...993 are written instead
    // of the double's.
    const double d = p.Jako_double();
    // A whole number beyond 2^53 in an integer column: its own digits.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) >= k2do53 && std::fabs(d) < 9.2e18 &&
        static_cast<double>(p.Jako_int64()) == d)
        return QByteArray::number(p.Jako_int64());
    return Liczba_zrzutu(d);
}

// One table's rows of one place (an emitter's emissions): a key for the order and the row's lines.
struct Blok {
    // First number of the row, such as the period or point number. The second number is a further
    // sort level for rows that need one; it is 0 otherwise.
    std::array<qint64, 2> klucz{};
    QByteArray tekst;
    // Equal keys fall back to comparing the text, so two rows with the same number still land in a
    // fixed order and the dump stays byte-identical between runs.
    bool operator<(const Blok& b) const { return klucz != b.klucz ? klucz < b.klucz : tekst < b.tekst; }
};

// The lines of one row: "miejsce: KOLUMNA = wartość" for each column the row has, in the given order.
QByteArray Linie(const Zapytanie& q, const QByteArray& miejsce, const QStringList& kolumny) {
    QByteArray w;
    for (const QString& k : kolumny)
        if (const Pole* p = q.Znajdz_pole(k); p && !p->Jest_blobem())
            w += miejsce + ": " + k.toLatin1() + " = " + Wartosc(*p) + '\n';
    return w;
}

// Bounds are inclusive, and an empty list comes back when doo < od. For example, Numerowane("ST",
// 1, 0) adds no columns.
QStringList Numerowane(const char* przedrostek, int od, int doo) {
    QStringList w;
    for (int i = od; i <= doo; ++i) w << QLatin1String(przedrostek) + QString::number(i);
    return w;
}

// A missing column and a NULL value both give brak, which lets callers pick a default such as 1
// periods.
qint64 Liczba_calkowita(const Zapytanie& q, const char* kolumna, qint64 brak = 0) {
    const Pole* p = q.Znajdz_pole(QLatin1String(kolumna));
    return p && !p->Jest_null() ? p->Jako_int64() : brak;
}

// Sorts the caller's vector in place, then concatenates the texts in that order.
QByteArray Posortowane(std::vector<Blok>& bloki) {
    std::sort(bloki.begin(), bloki.end());
    QByteArray w;
    for (const Blok& b : bloki) w += b.tekst;
    return w;
}

// symbol drives the final sort, and id matches child rows to the emitter. ile_zan and ile_frakcji
// cap the child row numbers. miejsce prefixes every line, and tekst gathers the emitter's lines
// followed by its children's.
struct Emitor {
    QString symbol;
    qint64 id = 0;
    qint64 ile_zan = 0, ile_frakcji = 0;
    QByteArray miejsce, tekst;
};

} // namespace

// -0.0 == 0 holds, so signbit is what tells "-0" from "0". Whole values below 2^53 are written as
// integers: 1e8 gives "100000000". Everything else, including NaN and infinities, goes to
// std::to_chars, whose default form is the shortest text that reads back as the same double and
// always uses '.'.
QByteArray Liczba_zrzutu(double v) {
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < k2do53)
        return QByteArray::number(static_cast<qint64>(v)); // 100000000, not 1e+08
    std::array<char, 64> bufor{};
    const std::to_chars_result r = std::to_chars(bufor.data(), bufor.data() + bufor.size(), v);
    return QByteArray(bufor.data(), static_cast<qsizetype>(r.ptr - bufor.data()));
}

// Later sections depend on the plant record: its ILE_OKRESOW, ILE_PKTOW and ILE_DODATK limit the
// periods, the grid points and the emitters' per-period columns.
QByteArray Zrzut_projektu(Baza& baza) {
    Zapytanie q(baza);
    QByteArray w = "# Projekt pakietu \"Zelvok FB\": dane, które czyta porównanie (porownaj_projekty_cli --zrzut)\n";

    // The plant record with the grid: its first row, as the comparison reads it.
    q.Ustaw_tekst(QStringLiteral("SELECT * FROM ZAKLAD"));
    q.Otworz();
    // Defaults used when ZAKLAD has no row: one period and no points, so the point section then
    // issues no query.
    qint64 ile_okresow = 1, ile_pktow = 0, ile_dodatk = 0;
    w += "\n== Zakład i siatka obliczeniowa ==\n";
    // Only the first row is read. Any further rows in ZAKLAD are ignored.
    if (!q.Eof()) {
        ile_okresow = Liczba_calkowita(q, "ILE_OKRESOW", 1);
        ile_pktow = Liczba_calkowita(q, "ILE_PKTOW");
        ile_dodatk = Liczba_calkowita(q, "ILE_DODATK");
        w += Linie(
            q, "zaklad",
            {QStringLiteral("ILE_OKRESOW"),     QStringLiteral("NR_ROZY"),         QStringLiteral("ROZA_NAZWA"),
             QStringLiteral("OPCJE"),           QStringLiteral("KSZTALT_SIATKI"),  QStringLiteral("JAK_SZORSTK"),
             QStringLiteral("STALA_SZORSTK"),   QStringLiteral("Z0_ZIMA"),         QStringLiteral("Z0_LATO"),
             QStringLiteral("ILE_PKTOW"),       QStringLiteral("ILE_DODATK"),      QStringLiteral("ALFA"),
             QStringLiteral("UKRYC_WEWN"),      QStringLiteral("POCZ_X"),          QStringLiteral("SKOK_X"),
             QStringLiteral("KONIEC_X"),        QStringLiteral("POCZ_Y"),          QStringLiteral("SKOK_Y"),
             QStringLiteral("KONIEC_Y"),        QStringLiteral("SIATKA_MIN_DY"),   QStringLiteral("SIATKA_DYSPX"),
             QStringLiteral("SIATKA_DYSPY"),    QStringLiteral("SIATKA_ODL_WZDL"), QStringLiteral("SIATKA_ODL_POPRZ"),
             QStringLiteral("SZER_PASA_SIATKI")});
    }
    q.Zamknij();

    w += "\n== Okresy obliczeniowe ==\n";
    // The period count from ZAKLAD goes into the statement as a number, so periods beyond it are
    // never listed.
    q.Ustaw_tekst(QStringLiteral("SELECT * FROM OKRESY WHERE NR_OKRESU <= ") + QString::number(ile_okresow));
    {
        std::vector<Blok> bloki;
        for (q.Otworz(); !q.Eof(); q.Nastepny()) {
            const qint64 nr = Liczba_calkowita(q, "NR_OKRESU");
            bloki.push_back({{nr, 0},
                             Linie(q, "okres " + QByteArray::number(nr),
                                   {QStringLiteral("SEZON"), QStringLiteral("ULAMEK"), QStringLiteral("NAZWA")})});
        }
        q.Zamknij();
        w += Posortowane(bloki);
    }

    // The grid's points (3) and the additional points (4), within their counts.
    w += "\n== Punkty siatki ==\n";
    for (const auto& [typ, ile, nazwa] : {std::tuple{3, ile_pktow, QByteArray("punkt siatki ")},
                                          std::tuple{4, ile_dodatk, QByteArray("punkt dodatkowy ")}}) {
        // A count below 1 skips the query entirely, leaving the section heading with nothing under
        // it.
        if (ile < 1) continue;
        q.Ustaw_tekst(QStringLiteral("SELECT * FROM PUNKTY WHERE TYP = %1 AND NR_PUNKTU >= 1 AND NR_PUNKTU <= %2")
                          .arg(typ)
                          .arg(ile));
        std::vector<Blok> bloki;
        QStringList kolumny = {QStringLiteral("X"),      QStringLiteral("Y"),      QStringLiteral("Z0_ROK"),
                               QStringLiteral("Z0_GRZ"), QStringLiteral("Z0_LAT"), QStringLiteral("OBSZAR")};
        // Additional points carry a height and a description that grid points do not.
        if (typ == 4) kolumny << QStringLiteral("Z") << QStringLiteral("OPIS");
        for (q.Otworz(); !q.Eof(); q.Nastepny()) {
            const qint64 nr = Liczba_calkowita(q, "NR_PUNKTU");
            bloki.push_back({{nr, 0}, Linie(q, nazwa + QByteArray::number(nr), kolumny)});
        }
        q.Zamknij();
        w += Posortowane(bloki);
    }

    w += "\n== Tło i opcje substancji ==\n";
    q.Ustaw_tekst(QStringLiteral("SELECT * FROM OPCJE_ZANIECZ WHERE (TYP = 0 OR TYP IS NULL) AND NR_ZAN >= 1"));
    {
        std::vector<Blok> bloki;
        for (q.Otworz(); !q.Eof(); q.Nastepny()) {
            const qint64 nr = Liczba_calkowita(q, "NR_ZAN");
            // ILE_STEZ_Z chooses how many ST columns are written, clamped to 0..6. A stored 9
            // gives ST1..ST6, and a negative or NULL value gives none.
            const int st = static_cast<int>(std::clamp<qint64>(Liczba_calkowita(q, "ILE_STEZ_Z"), 0, 6));
            bloki.push_back(
                {{nr, 0},
                 Linie(q, "substancja nr " + QByteArray::number(nr),
                       QStringList{QStringLiteral("OBLICZANE"), QStringLiteral("TLO"), QStringLiteral("ILE_STEZ_Z")} +
                           Numerowane("ST", 1, st) +
                           QStringList{QStringLiteral("KOMA_MAX"), QStringLiteral("KOMA_SR")})});
        }
        q.Zamknij();
        w += Posortowane(bloki);
    }

    // The emitters with the columns their reader takes (the gas parameters and times of the
    // project's periods, at most 24), then their child rows grouped by the emitter's ID.
    const int okresy_emitora = static_cast<int>(std::clamp<qint64>(ile_okresow, 1, 24));
    // The per-period columns below use okresy_emitora. With ILE_OKRESOW = 30 the dump lists
    // PREDK1..PREDK24; with 0 it lists only PREDK1.
    QStringList kolumny = {QStringLiteral("NAZWA"),    QStringLiteral("MODEL_TEOR"), QStringLiteral("ZADASZONY"),
                           QStringLiteral("BOCZNY"),   QStringLiteral("OKRAGLY"),    QStringLiteral("WYSOKOSC"),
                           QStringLiteral("WYMIAR_A"), QStringLiteral("WYMIAR_B")};
    kolumny << Numerowane("PREDK", 1, okresy_emitora) << Numerowane("TEMP", 1, okresy_emitora);
    kolumny << QStringLiteral("CIEPLO_WL") << QStringLiteral("ILE_ZAN") << QStringLiteral("XE") << QStringLiteral("YE")
            << QStringLiteral("Z0") << QStringLiteral("Z0_GRZ") << QStringLiteral("Z0_LAT") << QStringLiteral("ODL_BUD")
            << QStringLiteral("WYS_BUD") << QStringLiteral("XBUD") << QStringLiteral("YBUD");
    kolumny << Numerowane("MNOZN_EMAX", 1, 11);
    kolumny << QStringLiteral("MIN_PREDK_UN") << QStringLiteral("WPIS_CZASU") << QStringLiteral("WPIS_EMISWOKR")
            << QStringLiteral("EMAX_KGH") << QStringLiteral("ILE_FRAKCJI") << QStringLiteral("GEST_PYLU")
            << QStringLiteral("PREDKOSC_OBL") << QStringLiteral("NR_WZORCA_FR");
    kolumny << Numerowane("CZAS_OKR", 1, okresy_emitora) << Numerowane("CZAS_PRH", 1, okresy_emitora);
    kolumny << QStringLiteral("VN_SUCHE") << QStringLiteral("VN_WILG") << QStringLiteral("ILE_ZIARN")
            << QStringLiteral("WSP_KSZT") << QStringLiteral("NR_WSP_KSZT") << QStringLiteral("ID_GRUPY")
            << QStringLiteral("ZMIENNOSC_EMISJI") << QStringLiteral("UPROSZCZ_E") << QStringLiteral("CIAGLA_EMISJA")
            << QStringLiteral("JEDN_UPR_E") << QStringLiteral("STALE_PARAM") << QStringLiteral("METODY_SZORSTK")
            << QStringLiteral("ILE_POW_R") << QStringLiteral("ILE_POW_G") << QStringLiteral("ILE_POW_L")
            << QStringLiteral("OPC_KREATORA") << QStringLiteral("KREAT_EMAX_PROP") << QStringLiteral("ILE_WARIANT_EMI")
            << QStringLiteral("WIEZA_CHLODNICZA") << QStringLiteral("PM25_ZE_SKLADU")
            << QStringLiteral("GRUPY_JEDNOCZESN") << QStringLiteral("ILE_CZASOW");
    // Read for line and area emitters only.
    const QStringList kolumny_pow_lin = {QStringLiteral("KSZTALT_POW"),   QStringLiteral("KSZTALT_LIN"),
                                         QStringLiteral("SREDN_POW"),     QStringLiteral("Z2"),
                                         QStringLiteral("ILE_WIERZCH"),   QStringLiteral("POCZ_X"),
                                         QStringLiteral("POCZ_Y"),        QStringLiteral("KON_X"),
                                         QStringLiteral("KON_Y"),         QStringLiteral("ILE_PKTOW_SIECI"),
                                         QStringLiteral("MIN_DIST"),      QStringLiteral("ROZNE_WYSOK"),
                                         QStringLiteral("CALINE"),        QStringLiteral("MIXH"),
                                         QStringLiteral("SA_PASY_DROGI"), QStringLiteral("ODL_MIEDZY_PASAMI")};

    std::vector<Emitor> emitory;
    q.Ustaw_tekst(QStringLiteral("SELECT * FROM EMITORY"));
    for (q.Otworz(); !q.Eof(); q.Nastepny()) {
        Emitor e;
        const Pole* symbol = q.Znajdz_pole(QStringLiteral("SYMBOL"));
        // A NULL or missing symbol sorts as an empty text and so comes before every named emitter.
        e.symbol = symbol && !symbol->Jest_null() ? symbol->Jako_tekst() : QString();
        // The place uses the quoted form of the symbol, 'emitor "E1"'. A missing SYMBOL column
        // writes NULL.
        e.miejsce = "emitor " + (symbol ? Wartosc(*symbol) : QByteArray("NULL"));
        e.id = Liczba_calkowita(q, "ID");
        e.ile_zan = Liczba_calkowita(q, "ILE_ZAN");
        e.ile_frakcji = Liczba_calkowita(q, "ILE_FRAKCJI");
        // Only the low byte of MODEL_TEOR picks the model. Models 1 and 2 also dump the line and
        // area columns.
        const int model = static_cast<int>(Liczba_calkowita(q, "MODEL_TEOR") & 0xFF);
        e.tekst = Linie(q, e.miejsce, model == 1 || model == 2 ? kolumny + kolumny_pow_lin : kolumny);
        emitory.push_back(std::move(e));
    }
    q.Zamknij();

    // Child rows by the emitter's ID: NR_KOL_ZAN (and NR_OKRESU) with the row's lines after the place.
    struct Dziecko {
        std::array<qint64, 2> klucz;
        QByteArray miejsce, linie;
    };
    // opisz reads q's current row, so it has to run before Nastepny. Rows whose ID_EMITORA is
    // missing or NULL are grouped under 0.
    const auto wczytaj = [&](const QString& sql, auto&& opisz) {
        QHash<qint64, std::vector<Dziecko>> wg_id;
        q.Ustaw_tekst(sql);
        for (q.Otworz(); !q.Eof(); q.Nastepny()) wg_id[Liczba_calkowita(q, "ID_EMITORA")].push_back(opisz());
        q.Zamknij();
        return wg_id;
    };
    // Only rows with ID_ZRODLA = 0 are read, matching the conditions in the header. Emission rows
    // are keyed by substance column alone.
    const auto emisje = wczytaj(QStringLiteral("SELECT * FROM EMISJA WHERE ID_ZRODLA = 0"), [&] {
        const qint64 k = Liczba_calkowita(q, "NR_KOL_ZAN");
        return Dziecko{{k, 0},
                       " emisja " + QByteArray::number(k),
                       Linie(q, {},
                             {QStringLiteral("WYBOR"), QStringLiteral("EROK"), QStringLiteral("STEZ"),
                              QStringLiteral("ZALEZY_OD_PREDK")})};
    });
    // Periods are capped by the project's count in SQL. The substance cap differs per emitter, so
    // it is applied later in dodaj.
    const auto emisje_okresow = wczytaj(
        QStringLiteral("SELECT * FROM EMISOKRES WHERE ID_ZRODLA = 0 AND NR_OKRESU > 0 AND NR_OKRESU <= ") +
            QString::number(ile_okresow),
        [&] {
            const qint64 k = Liczba_calkowita(q, "NR_KOL_ZAN"), p = Liczba_calkowita(q, "NR_OKRESU");
            return Dziecko{
                {k, p},
                " emisja " + QByteArray::number(k) + " okres " + QByteArray::number(p),
                Linie(q, {}, {QStringLiteral("EMAX"), QStringLiteral("EMAX_KGH"), QStringLiteral("UDZ_EMPYLU")})};
        });
    // Only the type-0 fraction rows of period 0 or 1 are kept.
    const auto frakcje =
        wczytaj(QStringLiteral("SELECT * FROM FRAKCJE WHERE ID_ZRODLA = 0 AND TYP = 0 AND NR_OKRESU <= 1"), [&] {
            const qint64 j = Liczba_calkowita(q, "NR_FRAKCJI");
            return Dziecko{{j, 0},
                           " frakcja " + QByteArray::number(j),
                           Linie(q, {},
                                 {QStringLiteral("ZAKRES_D"), QStringLiteral("ZAKRES_G"), QStringLiteral("UDZIAL"),
                                  QStringLiteral("PREDK_OPAD")})};
        });

    for (Emitor& e : emitory) {
        // Each child line is ": KOLUMNA = wartość"; the emitter's place goes before it.
        const auto dodaj = [&](const QHash<qint64, std::vector<Dziecko>>& tabela, qint64 najwiekszy) {
            std::vector<Blok> bloki;
            if (const auto it = tabela.constFind(e.id); it != tabela.constEnd())
                for (const Dziecko& d : *it) {
                    // The per-emitter cap: with ILE_ZAN = 3, rows numbered 0 or 4 are dropped.
                    // Fractions are capped by ILE_FRAKCJI the same way.
                    if (d.klucz[0] < 1 || d.klucz[0] > najwiekszy) continue;
                    QByteArray tekst;
                    // Turns ": EMAX = 0.15" into 'emitor "E1" emisja 2 okres 1: EMAX = 0.15'. The
                    // trailing empty piece left by the final newline is skipped.
                    for (const QByteArray& linia : d.linie.split('\n'))
                        if (!linia.isEmpty()) tekst += e.miejsce + d.miejsce + linia + '\n';
                    bloki.push_back({d.klucz, tekst});
                }
            e.tekst += Posortowane(bloki);
        };
        // The emitter's order is fixed as plain emissions, then per-period emissions, then
        // fractions, each group sorted on its own key.
        dodaj(emisje, e.ile_zan);
        dodaj(emisje_okresow, e.ile_zan);
        dodaj(frakcje, e.ile_frakcji);
    }
    // Emitters sharing a symbol fall back to their whole text, so even duplicates come out in a
    // fixed order.
    std::sort(emitory.begin(), emitory.end(), [](const Emitor& a, const Emitor& b) {
        return a.symbol != b.symbol ? a.symbol < b.symbol : a.tekst < b.tekst;
    });
    w += "\n== Emitory ==\n";
    for (const Emitor& e : emitory) w += e.tekst;
    return w;
}

} // namespace zelvok
