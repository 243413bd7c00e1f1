// Our schema of a project database and of the substance library, and a builder that creates such
// databases for tests, sample projects and benchmarks.
#pragma once

#include "baza/Baza.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <memory>
#include <utility>

namespace zelvok::budowa {

// Which optional columns a project has; an "older" project lacks them.
struct OpcjeProjektu {
    bool opcje_zakladu = true;  // ZAKLAD.OPCJE
    bool nowsza_siatka = true;  // ZAKLAD.Z0_ZIMA, Z0_LATO, SIATKA_*, SZER_PASA_SIATKI
    bool nowsze_emitory = true; // EMITORY: ID_GRUPY, ZMIENNOSC_EMISJI, CIAGLA_EMISJA, OPC_KREATORA...,
                                // WIEZA_CHLODNICZA, PM25_ZE_SKLADU, GRUPY_JEDNOCZESN, ILE_CZASOW,
                                // CALINE, MIXH, SA_PASY_DROGI, ODL_MIEDZY_PASAMI
    bool godziny_pracy = true;  // EMITORY.CZAS_PRH1..24
    bool indeksy = true;        // the emitters' primary key and indexes on the emitter tables' keys
    static OpcjeProjektu Starszy() { return {false, false, false, false, true}; }
};

struct OpcjeBiblioteki {
    bool nowsza = true; // NAZWA_CHEM, DA_PO_2010R with DA_2010..DA_2020, NDEC_MAX, NDEC_SR
    QStringList pomin;  // required columns left out, to show the reader failing
};

QStringList Ddl_projektu(const OpcjeProjektu& o);
QStringList Ddl_biblioteki(const OpcjeBiblioteki& o);

using Pola = std::vector<std::pair<QString, WartoscParametru>>;

// A database file being built. Statements are prepared once and reused.
class Budowniczy {
  public:
    explicit Budowniczy(const QString& sciezka); // creates the file (replacing an old one)
    struct Istniejacy {};
    Budowniczy(const QString& sciezka, Istniejacy); // changes an existing file
    ~Budowniczy();
    void Wykonaj(const QString& sql, const std::vector<WartoscParametru>& parametry = {});
    void Wstaw(const QString& tabela, const Pola& pola);
    void Zmien(const QString& tabela, const Pola& pola, const QString& warunek = QString());
    void Zatwierdz();
    Baza& Polaczenie() { return baza_; }

  protected:
    // Creates the file (replacing an old one) with the tables of `ddl`, committed: a copy of an empty
    // database made with the same statements earlier in this process, when there is one.
    Budowniczy(const QString& sciezka, const QStringList& ddl);

  private:
    Baza baza_;
    std::map<QString, std::unique_ptr<Zapytanie>> przygotowane_;
};

// A project with our schema and a single ZAKLAD row of sensible defaults.
class Projekt : public Budowniczy {
  public:
    explicit Projekt(const QString& sciezka, const OpcjeProjektu& opcje = {});
    void Zaklad(const Pola& pola) { Zmien(QStringLiteral("ZAKLAD"), pola); }
    void Okres(int nr, int sezon, double ulamek, const QString& nazwa = QString());
    // Inserts an emitter with the schema's defaults and the given columns; returns its ID.
    int Emitor(const QString& symbol, const Pola& pola = {});
    void Emisja(int id_emitora, int nr_kol, int wybor, double erok = 0, const Pola& pola = {});
    void Emisokres(int id_emitora, int nr_kol, int nr_okresu, double emax, double emax_kgh = 0, const Pola& pola = {});
    void Frakcja(int id_emitora, int nr_frakcji, double d, double g, double udzial, double predk = 0,
                 int nr_okresu = 0);
    void Punkt(int typ, int nr, double x, double y, const Pola& pola = {});
    void Opcje_zan(int nr_zan, bool obliczane, double tlo = 0, const Pola& pola = {});

  private:
    int nastepne_id_ = 1;
};

// A library with our schema.
class Biblioteka : public Budowniczy {
  public:
    explicit Biblioteka(const QString& sciezka, const OpcjeBiblioteki& opcje = {});
    // Adds a substance with number NR = its position; returns that number.
    int Substancja(const QString& nazwa, int ekop = 0, const Pola& pola = {});

  private:
    int nastepny_nr_ = 1;
};

} // namespace zelvok::budowa
