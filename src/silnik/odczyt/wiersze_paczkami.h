// A table read whole, several rows per fetch. The engine charges most of a plain read's time to
// handing over each row, not to finding it, so a block on the engine's side fetches the table's
// rows from a cursor and hands them over up to kNajwiecej at a time: the rows and columns of
// SELECT *, in its order, each value as SELECT * delivers it. It is used only where that holds:
// every column under a name that can be written back, none a blob, and each column of the block of
// the same type as in the plain statement. Otherwise the caller reads plainly.
//
// The block pays only on a table of many rows: the engine takes a few milliseconds to compile it
// (more than a plain read of a few thousand rows costs), and packs save under half a microsecond a
// row. A caller reads in packs only where it expects at least Najmniej_wierszy() rows.
#pragma once

#include "baza/Baza.h"

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <vector>

namespace zelvok {

class PaczkiWierszy {
  public:
    static constexpr int kNajwiecej = 16;
    static constexpr qint64 kNajmniejWierszy = 10000;

    // The rows a table is expected to hold at least for packs to be worth their compiling: by
    // default kNajmniejWierszy. Ustaw_najmniej_wierszy changes it for the whole process (0: packs
    // wherever they can be used) and returns the value it replaced.
    static qint64 Najmniej_wierszy() { return najmniej_wierszy_.load(std::memory_order_relaxed); }
    static qint64 Ustaw_najmniej_wierszy(qint64 ile) { return najmniej_wierszy_.exchange(ile); }

    // `zwykle` is open on "SELECT * FROM " + tabela. Opens the block when it can be used;
    // Gotowe() says whether it was.
    PaczkiWierszy(Baza& baza, const QString& tabela, const Zapytanie& zwykle);
    PaczkiWierszy(const PaczkiWierszy&) = delete;
    PaczkiWierszy& operator=(const PaczkiWierszy&) = delete;

    bool Gotowe() const { return gotowe_; }
    int Wierszy() const { return wierszy_; } // table rows a fetch holds at most
    bool Eof() const { return q_.Eof(); }
    void Nastepny() { q_.Nastepny(); }
    void Zamknij() noexcept { q_.Zamknij(); }
    // The table rows the current fetch holds.
    int Ile() const { return q_.Pole_nr(0).Jako_calkowita(); }
    // In the current fetch's table row w (0-based), the column that is `zwykla` in the plain
    // statement.
    const Pole& Kolumna(int w, const Pole* zwykla) const {
        return q_.Pole_nr(1 + w * liczba_ + static_cast<int>(zwykla - pierwsza_));
    }

  private:
    static inline std::atomic<qint64> najmniej_wierszy_{kNajmniejWierszy};
    Zapytanie q_;
    bool gotowe_ = false;
    int wierszy_ = 0;
    int liczba_ = 0;                 // the table's columns
    const Pole* pierwsza_ = nullptr; // the plain statement's first column
};

} // namespace zelvok
