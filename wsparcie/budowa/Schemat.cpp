/*
 * Builds the project and substance-library schemas as lists of CREATE statements, and writes
 * databases with them through Budowniczy, which prepares each distinct SQL text once and reuses
 * it. Projekt and Biblioteka are Budowniczy built from those schemas. Their helpers take a row's
 * fixed key columns, add the columns the caller gives, and turn them into an INSERT. A schema's
 * tables are created only once per process; later databases of the same schema are copies of that
 * first empty file. Rows are committed by Zatwierdz or, at the latest, by the destructor.
 */
#include "Schemat.h"

#include <QFile>
#include <QTemporaryDir>
#include <mutex>

using namespace Qt::StringLiterals;

namespace zelvok::budowa {

namespace {

const QString D = QStringLiteral(" DOUBLE PRECISION");
// The default is spliced into the SQL as text, so Dbl(u"ALFA"_s) gives "ALFA DOUBLE PRECISION
// DEFAULT 0".
QString Dbl(const QString& nazwa, const QString& domyslna = QStringLiteral("0")) {
    return nazwa + D + u" DEFAULT "_s + domyslna;
}
QString Flaga(const QString& nazwa, const QString& domyslna) {
    return nazwa + u" CHAR(1) DEFAULT '"_s + domyslna + u"'"_s;
}
QString Int(const QString& nazwa, const QString& domyslna = QStringLiteral("0")) {
    return nazwa + u" INTEGER DEFAULT "_s + domyslna;
}
QString Small(const QString& nazwa, const QString& domyslna = QStringLiteral("0")) {
    return nazwa + u" SMALLINT DEFAULT "_s + domyslna;
}
// Builds numbered column names, e.g. Nr("PREDK", 3) gives "PREDK3".
QString Nr(const char* p, int i) { return QLatin1String(p) + QString::number(i); }

QString Tabela(const QString& nazwa, const QStringList& kolumny) {
    // Gives one CREATE TABLE statement with one column definition per line.
    return u"CREATE TABLE "_s + nazwa + u" (\n  "_s + kolumny.join(u",\n  "_s) + u")"_s;
}

} // namespace

// Returns one statement per list entry, each run on its own. The options only add columns at fixed
// places in the column order, so an "older" project is the newer schema minus those columns.
QStringList Ddl_projektu(const OpcjeProjektu& o) {
    QStringList zaklad = {u"ID INTEGER DEFAULT 1"_s, Int(u"ILE_OKRESOW"_s, u"1"_s), Int(u"NR_ROZY"_s, u"1"_s),
                          u"ROZA_NAZWA VARCHAR(100) DEFAULT ''"_s};
    if (o.opcje_zakladu) zaklad << u"OPCJE VARCHAR(12) DEFAULT ''"_s;
    zaklad << u"ROZA BLOB SUB_TYPE TEXT"_s << Small(u"KSZTALT_SIATKI"_s, u"1"_s) << Small(u"JAK_SZORSTK"_s)
           << Dbl(u"STALA_SZORSTK"_s);
    if (o.nowsza_siatka) zaklad << Dbl(u"Z0_ZIMA"_s) << Dbl(u"Z0_LATO"_s);
    zaklad << Int(u"ILE_PKTOW"_s) << Int(u"ILE_DODATK"_s) << Dbl(u"ALFA"_s) << Flaga(u"UKRYC_WEWN"_s, u"T"_s)
           << Dbl(u"POCZ_X"_s) << Dbl(u"SKOK_X"_s, u"100"_s) << Dbl(u"KONIEC_X"_s, u"1000"_s) << Dbl(u"POCZ_Y"_s)
           << Dbl(u"SKOK_Y"_s, u"100"_s) << Dbl(u"KONIEC_Y"_s, u"1000"_s);
    if (o.nowsza_siatka)
        zaklad << Dbl(u"SIATKA_MIN_DY"_s, u"10"_s) << Int(u"SIATKA_DYSPX"_s, u"1"_s) << Int(u"SIATKA_DYSPY"_s, u"1"_s)
               << Dbl(u"SIATKA_ODL_WZDL"_s, u"20"_s) << Dbl(u"SIATKA_ODL_POPRZ"_s, u"10"_s)
               << Dbl(u"SZER_PASA_SIATKI"_s, u"100"_s);

    // Without indexes, ID is a plain column, so nothing in the database stops duplicate emitter
    // IDs.
    QStringList em = {o.indeksy ? u"ID INTEGER NOT NULL PRIMARY KEY"_s : u"ID INTEGER"_s,
                      u"SYMBOL VARCHAR(20)"_s,
                      u"NAZWA VARCHAR(140) DEFAULT ''"_s,
                      Small(u"MODEL_TEOR"_s),
                      Flaga(u"ZADASZONY"_s, u"N"_s),
                      Flaga(u"BOCZNY"_s, u"N"_s),
                      Flaga(u"OKRAGLY"_s, u"T"_s),
                      Dbl(u"WYSOKOSC"_s, u"10"_s),
                      Dbl(u"WYMIAR_A"_s, u"1"_s),
                      Dbl(u"WYMIAR_B"_s)};
    // Adds 48 interleaved columns: PREDK1, TEMP1, PREDK2, TEMP2, up to PREDK24, TEMP24.
    for (int i = 1; i <= 24; ++i) em << Dbl(Nr("PREDK", i), u"5"_s) << Dbl(Nr("TEMP", i), u"400"_s);
    em << Dbl(u"CIEPLO_WL"_s, u"1.3"_s) << Small(u"ILE_ZAN"_s) << Dbl(u"XE"_s) << Dbl(u"YE"_s) << Dbl(u"Z0"_s, u"0.5"_s)
       << Dbl(u"Z0_GRZ"_s) << Dbl(u"Z0_LAT"_s) << Dbl(u"ODL_BUD"_s) << Dbl(u"WYS_BUD"_s) << Dbl(u"XBUD"_s)
       << Dbl(u"YBUD"_s);
    for (int i = 1; i <= 11; ++i) em << Dbl(Nr("MNOZN_EMAX", i), u"1"_s);
    em << Dbl(u"MIN_PREDK_UN"_s) << Flaga(u"WPIS_CZASU"_s, u"N"_s) << Flaga(u"WPIS_EMISWOKR"_s, u"N"_s)
       << Flaga(u"EMAX_KGH"_s, u"T"_s) << Small(u"ILE_FRAKCJI"_s) << Dbl(u"GEST_PYLU"_s, u"2300"_s)
       << Flaga(u"PREDKOSC_OBL"_s, u"T"_s) << Int(u"NR_WZORCA_FR"_s);
    for (int i = 1; i <= 24; ++i) em << Dbl(Nr("CZAS_OKR", i), u"1"_s);
    if (o.godziny_pracy)
        for (int i = 1; i <= 24; ++i) em << Dbl(Nr("CZAS_PRH", i));
    em << Dbl(u"VN_SUCHE"_s) << Dbl(u"VN_WILG"_s) << Dbl(u"ILE_ZIARN"_s) << Dbl(u"WSP_KSZT"_s)
       << Small(u"NR_WSP_KSZT"_s);
    if (o.nowsze_emitory) em << Int(u"ID_GRUPY"_s) << u"ZMIENNOSC_EMISJI CHAR(1) DEFAULT 'Z'"_s;
    em << Flaga(u"UPROSZCZ_E"_s, u"N"_s);
    if (o.nowsze_emitory) em << Flaga(u"CIAGLA_EMISJA"_s, u"N"_s);
    em << Small(u"JEDN_UPR_E"_s, u"1"_s) << Flaga(u"STALE_PARAM"_s, u"T"_s)
       << u"METODY_SZORSTK VARCHAR(3) DEFAULT 'FFF'"_s << Small(u"ILE_POW_R"_s) << Small(u"ILE_POW_G"_s)
       << Small(u"ILE_POW_L"_s);
    if (o.nowsze_emitory)
        em << Small(u"OPC_KREATORA"_s) << Flaga(u"KREAT_EMAX_PROP"_s, u"N"_s) << Small(u"ILE_WARIANT_EMI"_s)
           << Flaga(u"WIEZA_CHLODNICZA"_s, u"N"_s) << Flaga(u"PM25_ZE_SKLADU"_s, u"N"_s)
           << u"GRUPY_JEDNOCZESN VARCHAR(200) DEFAULT ''"_s << Small(u"ILE_CZASOW"_s, u"1"_s);
    em << Small(u"KSZTALT_POW"_s, u"1"_s) << Small(u"KSZTALT_LIN"_s) << Dbl(u"SREDN_POW"_s) << Dbl(u"Z2"_s)
       << Int(u"ILE_WIERZCH"_s) << Dbl(u"POCZ_X"_s) << Dbl(u"POCZ_Y"_s) << Dbl(u"KON_X"_s) << Dbl(u"KON_Y"_s)
       << Int(u"ILE_PKTOW_SIECI"_s) << Dbl(u"MIN_DIST"_s, u"10"_s) << Flaga(u"ROZNE_WYSOK"_s, u"N"_s);
    if (o.nowsze_emitory)
        em << Flaga(u"CALINE"_s, u"N"_s) << Dbl(u"MIXH"_s, u"500"_s) << Flaga(u"SA_PASY_DROGI"_s, u"N"_s)
           << Dbl(u"ODL_MIEDZY_PASAMI"_s);

    QStringList opcje = {u"NR_ZAN SMALLINT"_s, Small(u"TYP"_s), Flaga(u"OBLICZANE"_s, u"N"_s), Dbl(u"TLO"_s),
                         Small(u"ILE_STEZ_Z"_s)};
    // Adds six concentration columns, ST1 to ST6.
    for (int i = 1; i <= 6; ++i) opcje << Dbl(Nr("ST", i));
    opcje << Small(u"KOMA_MAX"_s, u"2"_s) << Small(u"KOMA_SR"_s, u"3"_s);

    QStringList ddl = {
        Tabela(u"ZAKLAD"_s, zaklad),
        Tabela(u"OKRESY"_s, {u"NR_OKRESU INTEGER NOT NULL"_s, Small(u"SEZON"_s), Dbl(u"ULAMEK"_s, u"1"_s),
                             u"NAZWA VARCHAR(100) DEFAULT ''"_s}),
        Tabela(u"EMITORY"_s, em),
        Tabela(u"EMISJA"_s, {u"ID_EMITORA INTEGER"_s, u"NR_KOL_ZAN SMALLINT"_s, Int(u"ID_ZRODLA"_s), Int(u"WYBOR"_s),
                             Dbl(u"EROK"_s), Dbl(u"STEZ"_s), Flaga(u"ZALEZY_OD_PREDK"_s, u"N"_s)}),
        Tabela(u"EMISOKRES"_s, {u"ID_EMITORA INTEGER"_s, u"NR_KOL_ZAN SMALLINT"_s, u"NR_OKRESU SMALLINT"_s,
                                Int(u"ID_ZRODLA"_s), Dbl(u"EMAX"_s), Dbl(u"EMAX_KGH"_s), Dbl(u"UDZ_EMPYLU"_s)}),
        Tabela(u"FRAKCJE"_s,
               {u"ID_EMITORA INTEGER"_s, u"NR_FRAKCJI SMALLINT"_s, Small(u"NR_OKRESU"_s), Int(u"ID_ZRODLA"_s),
                Small(u"TYP"_s), Dbl(u"ZAKRES_D"_s), Dbl(u"ZAKRES_G"_s), Dbl(u"UDZIAL"_s), Dbl(u"PREDK_OPAD"_s)}),
        Tabela(u"PUNKTY"_s,
               {u"TYP SMALLINT"_s, u"NR_PUNKTU INTEGER"_s, Dbl(u"X"_s), Dbl(u"Y"_s), Dbl(u"Z"_s), Dbl(u"Z0_ROK"_s),
                Dbl(u"Z0_GRZ"_s), Dbl(u"Z0_LAT"_s), Small(u"OBSZAR"_s), u"OPIS VARCHAR(100) DEFAULT ''"_s}),
        Tabela(u"OPCJE_ZANIECZ"_s, opcje),
    };
    // The indexes come after all CREATE TABLE statements because they refer to those tables.
    if (o.indeksy)
        ddl << u"CREATE INDEX EMITORY_SYMBOL ON EMITORY (SYMBOL)"_s
            << u"CREATE INDEX EMISJA_EMITOR ON EMISJA (ID_EMITORA)"_s
            << u"CREATE INDEX EMISOKRES_EMITOR ON EMISOKRES (ID_EMITORA)"_s
            << u"CREATE INDEX FRAKCJE_EMITOR ON FRAKCJE (ID_EMITORA)"_s;
    return ddl;
}

QStringList Ddl_biblioteki(const OpcjeBiblioteki& o) {
    QStringList k = {u"NR INTEGER NOT NULL"_s, u"NAZWA VARCHAR(200)"_s, u"NAZWA_DOP VARCHAR(200) DEFAULT ''"_s};
    if (o.nowsza) k << u"NAZWA_CHEM VARCHAR(200) DEFAULT ''"_s;
    // Adds nine columns: D30, D30_PARKI, D30_UZDROW, then the same three suffixes for DA and D24.
    for (const char* baza : {"D30", "DA", "D24"})
        for (const char* sufiks : {"", "_PARKI", "_UZDROW"}) k << Dbl(QLatin1String(baza) + QLatin1String(sufiks));
    k << Small(u"FAZA"_s) << u"CAS VARCHAR(20) DEFAULT ''"_s << Int(u"EKOP"_s) << Small(u"KROTN_D30"_s)
      << Small(u"KROTN_D24"_s);
    // Adds 27 columns, MT1_2002 to MT_2010, nine years for each prefix.
    for (const char* p : {"MT1_", "MT24_", "MT_"})
        for (int r = 2002; r <= 2010; ++r) k << Dbl(Nr(p, r));
    k << Flaga(u"NOWA_NORMA"_s, u"T"_s) << Dbl(u"DOP_CZEST"_s) << Dbl(u"MNOZN_LZO"_s)
      << Flaga(u"JEST_NORMA_2013"_s, u"N"_s) << Dbl(u"DA_2013"_s) << Dbl(u"M_CZ"_s) << Dbl(u"STALA_HENRYEGO"_s);
    if (o.nowsza) {
        k << Flaga(u"DA_PO_2010R"_s, u"N"_s);
        for (int r = 2010; r <= 2020; ++r)
            if (r != 2013) k << Dbl(Nr("DA_", r));
        k << Small(u"NDEC_MAX"_s) << Small(u"NDEC_SR"_s);
    }
    // Each column is matched by the first word of its definition, ignoring case, so pomin {"ekop"}
    // removes "EKOP INTEGER DEFAULT 0". The i-- makes the loop recheck the slot that the next
    // column has just moved into.
    for (const QString& pominieta : o.pomin)
        for (int i = 0; i < k.size(); ++i)
            if (k[i].section(u' ', 0, 0).compare(pominieta, Qt::CaseInsensitive) == 0) k.removeAt(i--);
    return {Tabela(u"SUBSTANCJE"_s, k)};
}

// ---------------------------------------------------------------------------------------------

Budowniczy::Budowniczy(const QString& sciezka) {
    // Removing the file first lets Utworz start from an empty file even where one already exists
    // at the path.
    QFile::remove(sciezka);
    baza_.Utworz(sciezka, ParametryPolaczenia{});
}

namespace {

// The engine takes a tenth of a second to create a database and its tables, a copy of the file takes
// a millisecond: tests build hundreds of projects of a few schemas. Each schema's empty database is
// made once per process, in a folder of its own removed at exit.
class Wzorce {
  public:
    // The file of an empty database with the tables of `ddl`; empty when none could be made.
    QString Plik(const QStringList& ddl) {
        // The lock makes concurrent first uses of the same schema build one template, not two.
        const std::lock_guard blokada(mutex_);
        const QString klucz = ddl.join(u'\n');
        // A failed build is cached too, as an empty name, so later calls go straight to the
        // caller's fallback and do not retry.
        if (const auto it = pliki_.find(klucz); it != pliki_.end()) return it->second;
        QString plik;
        if (folder_.isValid()) {
            // Each new key adds one entry, so pliki_.size() gives every attempt, failed ones
            // included, a file name of its own.
            plik = folder_.filePath(QStringLiteral("wzorzec%1.fdb").arg(pliki_.size()));
            try {
                // The builder's destructor commits the DDL when the scope ends, before the file is
                // returned for copying.
                Budowniczy b(plik);
                for (const QString& polecenie : ddl) b.Wykonaj(polecenie);
            } catch (const BladBazy&) {
                // A partly built template is deleted so that no copy is ever made from it.
                QFile::remove(plik);
                plik.clear();
            }
        }
        pliki_.emplace(klucz, plik);
        return plik;
    }

  private:
    std::mutex mutex_;
    QTemporaryDir folder_;
    std::map<QString, QString> pliki_;
};

} // namespace

Budowniczy::Budowniczy(const QString& sciezka, const QStringList& ddl) {
    static Wzorce wzorce;
    const QString wzorzec = wzorce.Plik(ddl);
    // QFile::copy does not overwrite an existing file, so the old file is removed before copying.
    QFile::remove(sciezka);
    if (!wzorzec.isEmpty() && QFile::copy(wzorzec, sciezka)) {
        baza_.Polacz_do_zapisu(sciezka, ParametryPolaczenia{});
        return;
    }
    // Fallback when no template exists or the copy fails: create the tables directly in this file.
    baza_.Utworz(sciezka, ParametryPolaczenia{});
    for (const QString& polecenie : ddl) Wykonaj(polecenie);
    Zatwierdz();
}

// The Istniejacy tag only selects this overload; the file is opened as it is, without being
// removed or changed.
Budowniczy::Budowniczy(const QString& sciezka, Istniejacy) { baza_.Polacz_do_zapisu(sciezka, ParametryPolaczenia{}); }

Budowniczy::~Budowniczy() {
    // The prepared statements are destroyed before the final commit. Any commit error is swallowed
    // because a destructor must not throw.
    przygotowane_.clear();
    try {
        baza_.Zatwierdz();
    } catch (const BladBazy&) {
    }
}

void Budowniczy::Wykonaj(const QString& sql, const std::vector<WartoscParametru>& parametry) {
    // Statements are cached by their exact SQL text, so every call with the same text reuses one
    // prepared Zapytanie.
    auto& q = przygotowane_[sql];
    if (!q) {
        q = std::make_unique<Zapytanie>(baza_);
        q->Ustaw_tekst(sql);
    }
    // Parameter positions are numbered from 1, in the order of the ? marks.
    for (std::size_t i = 0; i < parametry.size(); ++i) q->Ustaw_parametr(static_cast<int>(i) + 1, parametry[i]);
    q->Wykonaj();
}

void Budowniczy::Wstaw(const QString& tabela, const Pola& pola) {
    QStringList kolumny, znaki;
    std::vector<WartoscParametru> wartosci;
    for (const auto& [k, w] : pola) {
        kolumny << k;
        znaki << u"?"_s;
        wartosci.push_back(w);
    }
    // Column order follows pola. Emitor("E1", {{"WYSOKOSC", 20.0}}) gives "INSERT INTO EMITORY
    // (ID,SYMBOL,WYSOKOSC) VALUES (?,?,?)", and that text is prepared once for every insert with
    // the same set of columns.
    Wykonaj(u"INSERT INTO "_s + tabela + u" ("_s + kolumny.join(u',') + u") VALUES ("_s + znaki.join(u',') + u")"_s,
            wartosci);
}

void Budowniczy::Zmien(const QString& tabela, const Pola& pola, const QString& warunek) {
    // With no fields, the statement would be "UPDATE T SET " with nothing after it, which is
    // invalid SQL.
    if (pola.empty()) return;
    QStringList przypisania;
    std::vector<WartoscParametru> wartosci;
    for (const auto& [k, w] : pola) {
        przypisania << k + u" = ?"_s;
        wartosci.push_back(w);
    }
    // An empty condition updates every row; ZAKLAD is built with exactly one.
    Wykonaj(u"UPDATE "_s + tabela + u" SET "_s + przypisania.join(u", "_s) +
                (warunek.isEmpty() ? QString() : u" WHERE "_s + warunek),
            wartosci);
}

void Budowniczy::Zatwierdz() {
    // Each cached query is closed before the commit, but it stays in the map, so its SQL text
    // still maps to the same Zapytanie object afterwards.
    for (auto& [sql, q] : przygotowane_) q->Zamknij();
    baza_.Zatwierdz();
}

Projekt::Projekt(const QString& sciezka, const OpcjeProjektu& opcje) : Budowniczy(sciezka, Ddl_projektu(opcje)) {
    // The base constructor has already created the tables. Each project then starts with one
    // ZAKLAD row and period 1, "Rok", with fraction 1.0.
    Wstaw(u"ZAKLAD"_s, {{u"ILE_OKRESOW"_s, qint64(1)}, {u"ROZA_NAZWA"_s, QStringLiteral("Róża standardowa")}});
    Okres(1, 0, 1.0, QStringLiteral("Rok"));
}

void Projekt::Okres(int nr, int sezon, double ulamek, const QString& nazwa) {
    // MATCHING on NR_OKRESU makes a second Okres(1, ...) replace the period from the constructor
    // instead of adding a duplicate.
    Wykonaj(u"UPDATE OR INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK, NAZWA) VALUES (?,?,?,?) MATCHING (NR_OKRESU)"_s,
            {qint64(nr), qint64(sezon), ulamek, nazwa});
}

int Projekt::Emitor(const QString& symbol, const Pola& pola) {
    // IDs run 1, 2, 3… for each Projekt object, in call order; existing rows are not consulted.
    const int id = nastepne_id_++;
    Pola wszystkie = {{u"ID"_s, qint64(id)}, {u"SYMBOL"_s, symbol}};
    // ID and SYMBOL come first, and the caller's columns are appended after them.
    wszystkie.insert(wszystkie.end(), pola.begin(), pola.end());
    Wstaw(u"EMITORY"_s, wszystkie);
    return id;
}

// The key columns and EROK are set here; any other column of the row comes from pola.
void Projekt::Emisja(int id_emitora, int nr_kol, int wybor, double erok, const Pola& pola) {
    Pola p = {{u"ID_EMITORA"_s, qint64(id_emitora)},
              {u"NR_KOL_ZAN"_s, qint64(nr_kol)},
              {u"WYBOR"_s, qint64(wybor)},
              {u"EROK"_s, erok}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw(u"EMISJA"_s, p);
}

void Projekt::Emisokres(int id_emitora, int nr_kol, int nr_okresu, double emax, double emax_kgh, const Pola& pola) {
    Pola p = {{u"ID_EMITORA"_s, qint64(id_emitora)},
              {u"NR_KOL_ZAN"_s, qint64(nr_kol)},
              {u"NR_OKRESU"_s, qint64(nr_okresu)},
              {u"EMAX"_s, emax},
              {u"EMAX_KGH"_s, emax_kgh}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw(u"EMISOKRES"_s, p);
}

void Projekt::Frakcja(int id_emitora, int nr_frakcji, double d, double g, double udzial, double predk, int nr_okresu) {
    // nr_okresu defaults to 0, which stores a fraction as belonging to no particular period.
    Wstaw(u"FRAKCJE"_s, {{u"ID_EMITORA"_s, qint64(id_emitora)},
                         {u"NR_FRAKCJI"_s, qint64(nr_frakcji)},
                         {u"NR_OKRESU"_s, qint64(nr_okresu)},
                         {u"ZAKRES_D"_s, d},
                         {u"ZAKRES_G"_s, g},
                         {u"UDZIAL"_s, udzial},
                         {u"PREDK_OPAD"_s, predk}});
}

void Projekt::Punkt(int typ, int nr, double x, double y, const Pola& pola) {
    Pola p = {{u"TYP"_s, qint64(typ)}, {u"NR_PUNKTU"_s, qint64(nr)}, {u"X"_s, x}, {u"Y"_s, y}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw(u"PUNKTY"_s, p);
}

void Projekt::Opcje_zan(int nr_zan, bool obliczane, double tlo, const Pola& pola) {
    // The flag is stored as 'T' or 'N' to fit the CHAR(1) column.
    Pola p = {{u"NR_ZAN"_s, qint64(nr_zan)}, {u"OBLICZANE"_s, obliczane ? u"T"_s : u"N"_s}, {u"TLO"_s, tlo}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw(u"OPCJE_ZANIECZ"_s, p);
}

Biblioteka::Biblioteka(const QString& sciezka, const OpcjeBiblioteki& opcje)
    : Budowniczy(sciezka, Ddl_biblioteki(opcje)) {}

int Biblioteka::Substancja(const QString& nazwa, int ekop, const Pola& pola) {
    // Numbers run 1, 2, 3… in insertion order, so the n-th substance added has NR n.
    const int nr = nastepny_nr_++;
    Pola p = {{u"NR"_s, qint64(nr)}, {u"NAZWA"_s, nazwa}, {u"EKOP"_s, qint64(ekop)}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw(u"SUBSTANCJE"_s, p);
    return nr;
}

} // namespace zelvok::budowa
