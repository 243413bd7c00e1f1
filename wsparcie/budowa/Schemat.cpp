#include "Schemat.h"

#include <QFile>

namespace zelvok::budowa {

namespace {

const QString D = QStringLiteral(" DOUBLE PRECISION");
QString Dbl(const QString& nazwa, const QString& domyslna = QStringLiteral("0")) {
    return nazwa + D + " DEFAULT " + domyslna;
}
QString Flaga(const QString& nazwa, const char* domyslna) { return nazwa + " CHAR(1) DEFAULT '" + domyslna + "'"; }
QString Int(const QString& nazwa, const QString& domyslna = QStringLiteral("0")) {
    return nazwa + " INTEGER DEFAULT " + domyslna;
}
QString Small(const QString& nazwa, const QString& domyslna = QStringLiteral("0")) {
    return nazwa + " SMALLINT DEFAULT " + domyslna;
}
QString Nr(const char* p, int i) { return QLatin1String(p) + QString::number(i); }

QString Tabela(const QString& nazwa, const QStringList& kolumny) {
    return "CREATE TABLE " + nazwa + " (\n  " + kolumny.join(",\n  ") + ")";
}

} // namespace

QStringList Ddl_projektu(const OpcjeProjektu& o) {
    QStringList zaklad = {"ID INTEGER DEFAULT 1", Int("ILE_OKRESOW", "1"), Int("NR_ROZY", "1"),
                          "ROZA_NAZWA VARCHAR(100) DEFAULT ''"};
    if (o.opcje_zakladu) zaklad << "OPCJE VARCHAR(12) DEFAULT ''";
    zaklad << "ROZA BLOB SUB_TYPE TEXT" << Small("KSZTALT_SIATKI", "1") << Small("JAK_SZORSTK") << Dbl("STALA_SZORSTK");
    if (o.nowsza_siatka) zaklad << Dbl("Z0_ZIMA") << Dbl("Z0_LATO");
    zaklad << Int("ILE_PKTOW") << Int("ILE_DODATK") << Dbl("ALFA") << Flaga("UKRYC_WEWN", "T") << Dbl("POCZ_X")
           << Dbl("SKOK_X", "100") << Dbl("KONIEC_X", "1000") << Dbl("POCZ_Y") << Dbl("SKOK_Y", "100")
           << Dbl("KONIEC_Y", "1000");
    if (o.nowsza_siatka)
        zaklad << Dbl("SIATKA_MIN_DY", "10") << Int("SIATKA_DYSPX", "1") << Int("SIATKA_DYSPY", "1")
               << Dbl("SIATKA_ODL_WZDL", "20") << Dbl("SIATKA_ODL_POPRZ", "10") << Dbl("SZER_PASA_SIATKI", "100");

    QStringList em = {o.indeksy ? "ID INTEGER NOT NULL PRIMARY KEY" : "ID INTEGER",
                      "SYMBOL VARCHAR(20)",
                      "NAZWA VARCHAR(140) DEFAULT ''",
                      Small("MODEL_TEOR"),
                      Flaga("ZADASZONY", "N"),
                      Flaga("BOCZNY", "N"),
                      Flaga("OKRAGLY", "T"),
                      Dbl("WYSOKOSC", "10"),
                      Dbl("WYMIAR_A", "1"),
                      Dbl("WYMIAR_B")};
    for (int i = 1; i <= 24; ++i) em << Dbl(Nr("PREDK", i), "5") << Dbl(Nr("TEMP", i), "400");
    em << Dbl("CIEPLO_WL", "1.3") << Small("ILE_ZAN") << Dbl("XE") << Dbl("YE") << Dbl("Z0", "0.5") << Dbl("Z0_GRZ")
       << Dbl("Z0_LAT") << Dbl("ODL_BUD") << Dbl("WYS_BUD") << Dbl("XBUD") << Dbl("YBUD");
    for (int i = 1; i <= 11; ++i) em << Dbl(Nr("MNOZN_EMAX", i), "1");
    em << Dbl("MIN_PREDK_UN") << Flaga("WPIS_CZASU", "N") << Flaga("WPIS_EMISWOKR", "N") << Flaga("EMAX_KGH", "T")
       << Small("ILE_FRAKCJI") << Dbl("GEST_PYLU", "2300") << Flaga("PREDKOSC_OBL", "T") << Int("NR_WZORCA_FR");
    for (int i = 1; i <= 24; ++i) em << Dbl(Nr("CZAS_OKR", i), "1");
    if (o.godziny_pracy)
        for (int i = 1; i <= 24; ++i) em << Dbl(Nr("CZAS_PRH", i));
    em << Dbl("VN_SUCHE") << Dbl("VN_WILG") << Dbl("ILE_ZIARN") << Dbl("WSP_KSZT") << Small("NR_WSP_KSZT");
    if (o.nowsze_emitory) em << Int("ID_GRUPY") << "ZMIENNOSC_EMISJI CHAR(1) DEFAULT 'Z'";
    em << Flaga("UPROSZCZ_E", "N");
    if (o.nowsze_emitory) em << Flaga("CIAGLA_EMISJA", "N");
    em << Small("JEDN_UPR_E", "1") << Flaga("STALE_PARAM", "T") << "METODY_SZORSTK VARCHAR(3) DEFAULT 'FFF'"
       << Small("ILE_POW_R") << Small("ILE_POW_G") << Small("ILE_POW_L");
    if (o.nowsze_emitory)
        em << Small("OPC_KREATORA") << Flaga("KREAT_EMAX_PROP", "N") << Small("ILE_WARIANT_EMI")
           << Flaga("WIEZA_CHLODNICZA", "N") << Flaga("PM25_ZE_SKLADU", "N")
           << "GRUPY_JEDNOCZESN VARCHAR(200) DEFAULT ''" << Small("ILE_CZASOW", "1");
    em << Small("KSZTALT_POW", "1") << Small("KSZTALT_LIN") << Dbl("SREDN_POW") << Dbl("Z2") << Int("ILE_WIERZCH")
       << Dbl("POCZ_X") << Dbl("POCZ_Y") << Dbl("KON_X") << Dbl("KON_Y") << Int("ILE_PKTOW_SIECI")
       << Dbl("MIN_DIST", "10") << Flaga("ROZNE_WYSOK", "N");
    if (o.nowsze_emitory)
        em << Flaga("CALINE", "N") << Dbl("MIXH", "500") << Flaga("SA_PASY_DROGI", "N") << Dbl("ODL_MIEDZY_PASAMI");

    QStringList opcje = {"NR_ZAN SMALLINT", Small("TYP"), Flaga("OBLICZANE", "N"), Dbl("TLO"), Small("ILE_STEZ_Z")};
    for (int i = 1; i <= 6; ++i) opcje << Dbl(Nr("ST", i));
    opcje << Small("KOMA_MAX", "2") << Small("KOMA_SR", "3");

    QStringList ddl = {
        Tabela("ZAKLAD", zaklad),
        Tabela("OKRESY",
               {"NR_OKRESU INTEGER NOT NULL", Small("SEZON"), Dbl("ULAMEK", "1"), "NAZWA VARCHAR(100) DEFAULT ''"}),
        Tabela("EMITORY", em),
        Tabela("EMISJA", {"ID_EMITORA INTEGER", "NR_KOL_ZAN SMALLINT", Int("ID_ZRODLA"), Int("WYBOR"), Dbl("EROK"),
                          Dbl("STEZ"), Flaga("ZALEZY_OD_PREDK", "N")}),
        Tabela("EMISOKRES", {"ID_EMITORA INTEGER", "NR_KOL_ZAN SMALLINT", "NR_OKRESU SMALLINT", Int("ID_ZRODLA"),
                             Dbl("EMAX"), Dbl("EMAX_KGH"), Dbl("UDZ_EMPYLU")}),
        Tabela("FRAKCJE", {"ID_EMITORA INTEGER", "NR_FRAKCJI SMALLINT", Small("NR_OKRESU"), Int("ID_ZRODLA"),
                           Small("TYP"), Dbl("ZAKRES_D"), Dbl("ZAKRES_G"), Dbl("UDZIAL"), Dbl("PREDK_OPAD")}),
        Tabela("PUNKTY", {"TYP SMALLINT", "NR_PUNKTU INTEGER", Dbl("X"), Dbl("Y"), Dbl("Z"), Dbl("Z0_ROK"),
                          Dbl("Z0_GRZ"), Dbl("Z0_LAT"), Small("OBSZAR"), "OPIS VARCHAR(100) DEFAULT ''"}),
        Tabela("OPCJE_ZANIECZ", opcje),
    };
    if (o.indeksy)
        ddl << "CREATE INDEX EMITORY_SYMBOL ON EMITORY (SYMBOL)"
            << "CREATE INDEX EMISJA_EMITOR ON EMISJA (ID_EMITORA)"
            << "CREATE INDEX EMISOKRES_EMITOR ON EMISOKRES (ID_EMITORA)"
            << "CREATE INDEX FRAKCJE_EMITOR ON FRAKCJE (ID_EMITORA)";
    return ddl;
}

QStringList Ddl_biblioteki(const OpcjeBiblioteki& o) {
    QStringList k = {"NR INTEGER NOT NULL", "NAZWA VARCHAR(200)", "NAZWA_DOP VARCHAR(200) DEFAULT ''"};
    if (o.nowsza) k << "NAZWA_CHEM VARCHAR(200) DEFAULT ''";
    for (const char* baza : {"D30", "DA", "D24"})
        for (const char* sufiks : {"", "_PARKI", "_UZDROW"}) k << Dbl(QLatin1String(baza) + QLatin1String(sufiks));
    k << Small("FAZA") << "CAS VARCHAR(20) DEFAULT ''" << Int("EKOP") << Small("KROTN_D30") << Small("KROTN_D24");
    for (const char* p : {"MT1_", "MT24_", "MT_"})
        for (int r = 2002; r <= 2010; ++r) k << Dbl(Nr(p, r));
    k << Flaga("NOWA_NORMA", "T") << Dbl("DOP_CZEST") << Dbl("MNOZN_LZO") << Flaga("JEST_NORMA_2013", "N")
      << Dbl("DA_2013") << Dbl("M_CZ") << Dbl("STALA_HENRYEGO");
    if (o.nowsza) {
        k << Flaga("DA_PO_2010R", "N");
        for (int r = 2010; r <= 2020; ++r)
            if (r != 2013) k << Dbl(Nr("DA_", r));
        k << Small("NDEC_MAX") << Small("NDEC_SR");
    }
    for (const QString& pominieta : o.pomin)
        for (int i = 0; i < k.size(); ++i)
            if (k[i].section(' ', 0, 0).compare(pominieta, Qt::CaseInsensitive) == 0) k.removeAt(i--);
    return {Tabela("SUBSTANCJE", k)};
}

// ---------------------------------------------------------------------------------------------

Budowniczy::Budowniczy(const QString& sciezka) {
    QFile::remove(sciezka);
    baza_.Utworz(sciezka, ParametryPolaczenia{});
}

Budowniczy::Budowniczy(const QString& sciezka, Istniejacy) { baza_.Polacz_do_zapisu(sciezka, ParametryPolaczenia{}); }

Budowniczy::~Budowniczy() {
    przygotowane_.clear();
    try {
        baza_.Zatwierdz();
    } catch (const BladBazy&) {
    }
}

void Budowniczy::Wykonaj(const QString& sql, const std::vector<WartoscParametru>& parametry) {
    auto& q = przygotowane_[sql];
    if (!q) {
        q = std::make_unique<Zapytanie>(baza_);
        q->Ustaw_tekst(sql);
    }
    for (std::size_t i = 0; i < parametry.size(); ++i) q->Ustaw_parametr(static_cast<int>(i) + 1, parametry[i]);
    q->Wykonaj();
}

void Budowniczy::Wstaw(const QString& tabela, const Pola& pola) {
    QStringList kolumny, znaki;
    std::vector<WartoscParametru> wartosci;
    for (const auto& [k, w] : pola) {
        kolumny << k;
        znaki << "?";
        wartosci.push_back(w);
    }
    Wykonaj("INSERT INTO " + tabela + " (" + kolumny.join(',') + ") VALUES (" + znaki.join(',') + ")", wartosci);
}

void Budowniczy::Zmien(const QString& tabela, const Pola& pola, const QString& warunek) {
    if (pola.empty()) return;
    QStringList przypisania;
    std::vector<WartoscParametru> wartosci;
    for (const auto& [k, w] : pola) {
        przypisania << k + " = ?";
        wartosci.push_back(w);
    }
    Wykonaj("UPDATE " + tabela + " SET " + przypisania.join(", ") +
                (warunek.isEmpty() ? QString() : " WHERE " + warunek),
            wartosci);
}

void Budowniczy::Zatwierdz() {
    for (auto& [sql, q] : przygotowane_) q->Zamknij();
    baza_.Zatwierdz();
}

Projekt::Projekt(const QString& sciezka, const OpcjeProjektu& opcje) : Budowniczy(sciezka) {
    for (const QString& ddl : Ddl_projektu(opcje)) Wykonaj(ddl);
    Zatwierdz();
    Wstaw("ZAKLAD", {{"ILE_OKRESOW", qint64(1)}, {"ROZA_NAZWA", QStringLiteral("Róża standardowa")}});
    Okres(1, 0, 1.0, QStringLiteral("Rok"));
}

void Projekt::Okres(int nr, int sezon, double ulamek, const QString& nazwa) {
    Wykonaj("UPDATE OR INSERT INTO OKRESY (NR_OKRESU, SEZON, ULAMEK, NAZWA) VALUES (?,?,?,?) MATCHING (NR_OKRESU)",
            {qint64(nr), qint64(sezon), ulamek, nazwa});
}

int Projekt::Emitor(const QString& symbol, const Pola& pola) {
    const int id = nastepne_id_++;
    Pola wszystkie = {{"ID", qint64(id)}, {"SYMBOL", symbol}};
    wszystkie.insert(wszystkie.end(), pola.begin(), pola.end());
    Wstaw("EMITORY", wszystkie);
    return id;
}

void Projekt::Emisja(int id_emitora, int nr_kol, int wybor, double erok, const Pola& pola) {
    Pola p = {
        {"ID_EMITORA", qint64(id_emitora)}, {"NR_KOL_ZAN", qint64(nr_kol)}, {"WYBOR", qint64(wybor)}, {"EROK", erok}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw("EMISJA", p);
}

void Projekt::Emisokres(int id_emitora, int nr_kol, int nr_okresu, double emax, double emax_kgh, const Pola& pola) {
    Pola p = {{"ID_EMITORA", qint64(id_emitora)},
              {"NR_KOL_ZAN", qint64(nr_kol)},
              {"NR_OKRESU", qint64(nr_okresu)},
              {"EMAX", emax},
              {"EMAX_KGH", emax_kgh}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw("EMISOKRES", p);
}

void Projekt::Frakcja(int id_emitora, int nr_frakcji, double d, double g, double udzial, double predk, int nr_okresu) {
    Wstaw("FRAKCJE", {{"ID_EMITORA", qint64(id_emitora)},
                      {"NR_FRAKCJI", qint64(nr_frakcji)},
                      {"NR_OKRESU", qint64(nr_okresu)},
                      {"ZAKRES_D", d},
                      {"ZAKRES_G", g},
                      {"UDZIAL", udzial},
                      {"PREDK_OPAD", predk}});
}

void Projekt::Punkt(int typ, int nr, double x, double y, const Pola& pola) {
    Pola p = {{"TYP", qint64(typ)}, {"NR_PUNKTU", qint64(nr)}, {"X", x}, {"Y", y}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw("PUNKTY", p);
}

void Projekt::Opcje_zan(int nr_zan, bool obliczane, double tlo, const Pola& pola) {
    Pola p = {{"NR_ZAN", qint64(nr_zan)}, {"OBLICZANE", QString(obliczane ? "T" : "N")}, {"TLO", tlo}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw("OPCJE_ZANIECZ", p);
}

Biblioteka::Biblioteka(const QString& sciezka, const OpcjeBiblioteki& opcje) : Budowniczy(sciezka) {
    for (const QString& ddl : Ddl_biblioteki(opcje)) Wykonaj(ddl);
    Zatwierdz();
}

int Biblioteka::Substancja(const QString& nazwa, int ekop, const Pola& pola) {
    const int nr = nastepny_nr_++;
    Pola p = {{"NR", qint64(nr)}, {"NAZWA", nazwa}, {"EKOP", qint64(ekop)}};
    p.insert(p.end(), pola.begin(), pola.end());
    Wstaw("SUBSTANCJE", p);
    return nr;
}

} // namespace zelvok::budowa
