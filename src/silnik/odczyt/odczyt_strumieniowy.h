// The emitters of a whole project read with one pass over each table, instead of five statements
// per emitter. Rows are kept compactly per emitter and replayed through the same column rules as
// the per-emitter reader, so both fill an emitter record identically.
#pragma once

#include "baza/Baza.h"
#include "odczyt/odczyt_w_tle.h"
#include "rekordy/geometria_emitora.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zelvok {

class TEmitor;
class TZaklad;

class DaneEmitorowProjektu {
  public:
    explicit DaneEmitorowProjektu(Baza& baza);
    ~DaneEmitorowProjektu();

    // Reads every table, with the plant's common number of periods; false when `postep` asked it
    // to stop (it looks at every row batch). May run in a worker thread while nothing else uses
    // the connection. Throws BladBazy.
    bool Czytaj(int ile_okresow, PostepOdczytu& postep);

    // Symbols in the order the table returns them (the list the run walks for project 1).
    const QStringList& Symbole() const { return symbole_; }
    // How many emitters carry a symbol, and the ID of the first of them (0 when none).
    int Liczba(const QString& symbol) const { return liczba_.value(Klucz_symbolu(symbol)); }
    int Id(const QString& symbol) const { return pierwszy_id_.value(Klucz_symbolu(symbol)); }

    // Fills the record as the per-emitter reader does for this ID.
    void Wypelnij(int id, TEmitor& e, const TZaklad& zaklad);

    // Asked before Czytaj: where every emitter lies, kept for the map.
    void Zbieraj_polozenia() { zbieraj_polozenia_ = true; }
    // One per entry of Symbole() when asked for; none for a row without the point's columns.
    const std::vector<std::optional<GeometriaEmitora>>& Polozenia() const { return polozenia_; }

  private:
    friend class RowneDane;
    struct Dzieci;
    struct Zachowane;
    Baza& baza_;
    std::unique_ptr<Zapytanie> emitory_; // kept open for replaying its stored rows
    QStringList symbole_;
    QHash<QString, int> liczba_, pierwszy_id_;
    // The first EMITORY row of each ID a symbol names and the child rows of those emitters.
    std::unique_ptr<Zachowane> zachowane_;
    // nullptr for an ID without a kept EMITORY row. Rows of one emitter mostly come one after another.
    Dzieci* Dzieci_emitora(qint64 id) {
        return ostatni_znany_ && ostatni_id_ == id ? ostatnie_dzieci_ : Dzieci_innego_emitora(id);
    }
    Dzieci* Dzieci_innego_emitora(qint64 id);
    bool zbieraj_polozenia_ = false;
    std::vector<std::optional<GeometriaEmitora>> polozenia_;
    bool ostatni_znany_ = false;
    qint64 ostatni_id_ = 0;
    Dzieci* ostatnie_dzieci_ = nullptr;
};

// Whether an emitter of one project was kept with exactly the values of an emitter of another, but
// for its ID: then Wypelnij fills both records alike but for FId, which the comparison of two
// emitters does not read, and one record can stand for both. The kept bytes are compared (each a
// function of its value), never a digest. False wherever that cannot be told so simply: EMITORY of
// another layout, an emitter without a kept row. Both projects must have been read, and neither
// may be read meanwhile.
class RowneDane {
  public:
    RowneDane(const DaneEmitorowProjektu& a, const DaneEmitorowProjektu& b);
    bool operator()(int id_a, int id_b) const;

  private:
    using Dzieci = DaneEmitorowProjektu::Dzieci;
    const DaneEmitorowProjektu::Zachowane &a_, &b_;
    const Zapytanie *emitory_a_ = nullptr, *emitory_b_ = nullptr;
    bool uklad_ = false;        // both EMITORY statements of the same layout
    int kolumna_id_ = -1;       // where ID is in it
    bool ten_sam_wzor_ = false; // the same pattern row, byte for byte
};

// Reads both projects at once, each in a worker thread on its own connection. Meanwhile
// `czekanie` runs on the calling thread every few milliseconds with the share read so far (0..99),
// to process events and move the progress bar; when it returns false the workers stop at their
// next row batch and the result is false. An error of either reading is thrown here once both
// have ended, project 1's first.
bool Czytaj_oba_projekty(DaneEmitorowProjektu& dane1, DaneEmitorowProjektu& dane2, int ile_okresow,
                         const std::function<bool(int)>& czekanie);

} // namespace zelvok
