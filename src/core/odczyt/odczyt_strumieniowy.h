// The emitters of a whole project read with one pass over each table, instead of five statements
// per emitter. Rows are kept compactly per emitter and replayed through the same column rules as
// the per-emitter reader, so both fill an emitter record identically.
#pragma once

#include "baza/Baza.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zelvok {

class TEmitor;
class TZaklad;

// Symbols pair as the server compares them: trailing blanks do not count.
QString Klucz_symbolu(const QString& symbol);

class DaneEmitorowProjektu {
  public:
    explicit DaneEmitorowProjektu(Baza& baza);
    ~DaneEmitorowProjektu();

    // Reads every table; `przerwij` is asked after every EMITORY row (false stops the reading),
    // `zdarzenia` now and then so that the window stays responsive. Throws BladBazy.
    bool Czytaj(const TZaklad& zaklad, const std::function<bool()>& przerwij, const std::function<void()>& zdarzenia);

    // Symbols in the order the table returns them (the list the run walks for project 1).
    const QStringList& Symbole() const { return symbole_; }
    // How many emitters carry a symbol, and the ID of the first of them (0 when none).
    int Liczba(const QString& symbol) const { return liczba_.value(Klucz_symbolu(symbol)); }
    int Id(const QString& symbol) const { return pierwszy_id_.value(Klucz_symbolu(symbol)); }

    // Fills the record as the per-emitter reader does for this ID.
    void Wypelnij(int id, TEmitor& e, const TZaklad& zaklad);

  private:
    struct Dzieci;
    Baza& baza_;
    std::unique_ptr<Zapytanie> emitory_; // kept open for replaying its stored rows
    QStringList symbole_;
    QHash<QString, int> liczba_, pierwszy_id_;
    QHash<qint64, std::vector<unsigned char>> wiersze_; // the first EMITORY row of each ID
    QHash<qint64, Dzieci*> dzieci_;                     // the child rows of each of those emitters
    std::vector<std::unique_ptr<Dzieci>> wlasne_dzieci_;
    Dzieci* Dzieci_emitora(qint64 id); // nullptr for an ID without an EMITORY row
    bool ostatni_znany_ = false;
    qint64 ostatni_id_ = 0;
    Dzieci* ostatnie_dzieci_ = nullptr;
};

} // namespace zelvok
