// Thin layer over the Firebird client: a connection with one read-only transaction and
// forward-only queries that read straight from the client's message buffers.
#pragma once

#include "baza/Aktywnosc.h"
#include "baza/BladBazy.h"
#include "baza/Migawka.h"
#include "ustawienia/ParametryPolaczenia.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
class IMaster;
} // namespace Firebird

namespace zelvok {

class ZapisZwiezly;
class OdczytZwiezly;

// Firebird interfaces owned like any other resource: released when their owner goes.
struct ZwolnijInterfejs {
    template <class T> void operator()(T* p) const noexcept {
        if constexpr (requires { p->dispose(); })
            p->dispose();
        else
            p->release();
    }
};
template <class T> using Wlasny = std::unique_ptr<T, ZwolnijInterfejs>;

// The client's master interface: every interface of this layer is obtained through it.
Firebird::IMaster* Master();
// Puts another master interface in the client's place for the calls that follow (a test's wrapper
// that counts what it hands out); nullptr puts the client's own back.
void Zastap_master(Firebird::IMaster* zastepczy);

class Baza {
  public:
    Baza();
    ~Baza();
    Baza(const Baza&) = delete;
    Baza& operator=(const Baza&) = delete;

    // Attaches and starts the read-only snapshot transaction. With the embedded engine the file
    // itself is never attached: a private snapshot of it is (Migawka.h), removed again by Rozlacz().
    // Throws BladBazy.
    void Polacz(const QString& sciezka, const ParametryPolaczenia& parametry);
    void Rozlacz() noexcept;
    // Takes the connection over from another object (one attached in a worker thread), which is left
    // without one; this object's earlier connection is closed and its statements go stale.
    void Przejmij(Baza& inna) noexcept;
    bool Polaczona() const { return attachment_ != nullptr; }
    // Which compared file this connection reads (for messages about a file that hangs the engine).
    void Ustaw_role(RolaPliku rola) { rola_ = rola; }
    RolaPliku Rola() const { return rola_; }
    const QString& Sciezka() const { return sciezka_; }
    // The file read is one this user may not write (the run says so: it reads a copy).
    bool Zrodlo_tylko_do_odczytu() const { return migawka_.Zrodlo_tylko_do_odczytu(); }
    // A read attaches with the file's database triggers off, so that no trigger of the file writes
    // while we read. Only the file's owner and SYSDBA may ask that; where the server refuses, the
    // file is attached with them on and this says so.
    bool Wyzwalacze_wlaczone() const { return wyzwalacze_wlaczone_; }
    // "SELECT * FROM T ..." naming T's columns without its computed ones (the first column is kept
    // whatever it is): the engine evaluates every column a statement names, and a computed one may
    // do anything (advance a generator, run a query for minutes). Other statements as they are.
    QString Bez_kolumn_wyliczanych(const QString& sql);

    // For tools that build databases: create a new file with 8 KiB pages (attached, with a writable
    // transaction).
    void Utworz(const QString& sciezka, const ParametryPolaczenia& parametry);
    void Polacz_do_zapisu(const QString& sciezka, const ParametryPolaczenia& parametry);
    void Zatwierdz(); // commits and starts the next transaction of the same kind

    // Grows with every new attachment, so that queries know when their statements went stale.
    unsigned Pokolenie() const { return pokolenie_; }
    Firebird::IAttachment* Attachment() const { return attachment_.get(); }
    Firebird::ITransaction* Transakcja() const { return transakcja_.get(); }

  private:
    void Podlacz(const QString& sciezka, const ParametryPolaczenia& parametry, bool tworz);
    void Rozpocznij_transakcje();

    Wlasny<Firebird::IAttachment> attachment_;
    Wlasny<Firebird::ITransaction> transakcja_;
    QString sciezka_;
    Migawka migawka_;
    int czas_oczekiwania_ = 20;
    bool do_zapisu_ = false;
    bool wyzwalacze_wlaczone_ = false;
    QHash<QString, QString> kolumny_tabel_; // table -> its select list (empty: no computed columns)
    unsigned pokolenie_ = 0;
    RolaPliku rola_ = RolaPliku::Brak;
};

using WartoscParametru = std::variant<std::monostate, qint64, double, QString, QByteArray>;

class Zapytanie;

// One column of the current row.
class Pole {
  public:
    const QString& Nazwa() const { return nazwa_; }
    bool Jest_null() const;    // inline, below
    qint64 Jako_int64() const; // inline for an integer column without a scale, below
    int Jako_calkowita() const { return static_cast<int>(Jako_int64()); }
    double Jako_double() const; // inline for a DOUBLE PRECISION column, below
    QString Jako_tekst() const;
    bool Jako_flaga() const;                      // only the text "T" means yes
    bool Jest_liczba() const;                     // an integer, fixed-point or floating-point column
    bool Jest_blobem() const;                     // a blob or an array: the value is read through its own handle
    unsigned Dlugosc() const { return dlugosc_; } // bytes the value takes in a row
    // The same type, subtype or character set, scale and length: a value of one reads exactly as
    // the same value of the other.
    bool Ten_sam_typ(const Pole& inne) const {
        return typ_ == inne.typ_ && podtyp_ == inne.podtyp_ && skala_ == inne.skala_ && dlugosc_ == inne.dlugosc_;
    }

    // The engine's type codes of DOUBLE PRECISION, INTEGER and SMALLINT (SQL_DOUBLE, SQL_LONG,
    // SQL_SHORT; checked against the client's header).
    static constexpr unsigned kTypDouble = 480, kTypLong = 496, kTypShort = 500;

  private:
    friend class Zapytanie;
    double Jako_double_innego() const; // a column of another type
    qint64 Jako_int64_innego() const;
    // INTEGER or SMALLINT without a scale: the readers' keys and counters.
    bool Calkowita_bez_skali() const { return skala_ == 0 && (typ_ == kTypLong || typ_ == kTypShort); }
    qint64 Calkowita_w_wierszu() const { // of a column that Calkowita_bez_skali()
        if (typ_ == kTypLong) {
            std::int32_t v;
            std::memcpy(&v, Dane(), sizeof v);
            return v;
        }
        std::int16_t v;
        std::memcpy(&v, Dane(), sizeof v);
        return v;
    }
    QString nazwa_;
    unsigned typ_ = 0;
    int podtyp_ = 0;
    int skala_ = 0;
    unsigned dlugosc_ = 0;
    unsigned offset_ = 0;
    unsigned null_offset_ = 0;
    const Zapytanie* zapytanie_ = nullptr;
    const unsigned char* Dane() const;
};

class Zapytanie {
  public:
    explicit Zapytanie(Baza& baza);
    ~Zapytanie();
    Zapytanie(const Zapytanie&) = delete;
    Zapytanie& operator=(const Zapytanie&) = delete;

    // Statement text, as a whole or line by line (lines joined by line breaks).
    void Ustaw_tekst(const QString& sql);
    void Ustaw_linie(const QStringList& linie) { Ustaw_tekst(linie.join(QLatin1Char('\n'))); }
    const QString& Tekst() const { return tekst_; }
    // Parameters are numbered from 1 in the order of their markers.
    void Ustaw_parametr(int nr, const WartoscParametru& wartosc);

    void Otworz(); // executes and moves to the first row
    void Zamknij() noexcept;
    bool Eof() const { return eof_; }
    void Nastepny();
    void Wykonaj(); // a statement without a result set (tools that build databases)

    // The current row kept in few bytes (ZapisZwiezly): every column's NULL flag and the bytes its
    // value is read from, numbers compactly, texts without their padding. Pokaz_wiersz shows such a
    // row of this statement again (after the cursor has been closed), where every column reads
    // exactly as it did; Pokaz_brak_wiersza shows no row (every column NULL). With `wzor`, a row of
    // this statement kept without one, only the columns that differ from it are kept, and the row
    // is shown again with the same pattern; `kolumny_wzoru`, when given, are its Kolumny_zapisane().
    using KolumnyZapisane = std::vector<std::span<const unsigned char>>;
    void Zapisz_wiersz(ZapisZwiezly& z, const unsigned char* wzor = nullptr,
                       const KolumnyZapisane* kolumny_wzoru = nullptr) const;
    void Pokaz_wiersz(const unsigned char* zapisany, const unsigned char* wzor = nullptr);
    void Pokaz_brak_wiersza() { eof_ = true; }

    // The same columns as `inne`'s, in the same order, under the same names, of the same types and
    // at the same places of the row, each value held in the row itself (no blob or array, whose
    // value lies in its own database): a row kept by one shows as the same row in the other.
    bool Ten_sam_uklad(const Zapytanie& inne) const;
    // Each column's bytes in a row kept by Zapisz_wiersz, in column order; with `wzor`, the columns
    // of the row's pattern as this gave them for it. In two statements of the same layout, rows
    // whose columns have the same bytes show the same values.
    KolumnyZapisane Kolumny_zapisane(const unsigned char* zapisany, const KolumnyZapisane* wzor = nullptr) const;
    // Whether two rows, each kept by this statement or one of the same layout (Ten_sam_uklad),
    // against patterns of the same bytes or both without one, have the same bytes in every column
    // but column `pomin`.
    bool Te_same_zapisane(const unsigned char* a, const unsigned char* b, bool z_wzorem, int pomin) const;

    int Liczba_pol() const { return static_cast<int>(pola_.size()); }
    const Pole& Pole_nr(int i) const { return pola_.at(i); }
    const Pole& Pole_o_nazwie(const QString& nazwa) const; // throws BrakPola
    const Pole* Znajdz_pole(const QString& nazwa) const;   // nullptr when missing
    // The name column i gives in messages about its values (not for the lookups by name): a
    // statement that returns another's columns under names of its own.
    void Nazwij_w_komunikatach(int i, const QString& nazwa) { pola_.at(i).nazwa_ = nazwa; }

  private:
    friend class Pole;
    void Przygotuj();
    QByteArray Czytaj_blob(const unsigned char* id) const;
    std::vector<unsigned char> Zbuduj_parametry(Wlasny<Firebird::IMessageMetadata>& meta);
    void Zapisz_kolumne(ZapisZwiezly& z, const Pole& p) const;
    static void Pokaz_kolumne(OdczytZwiezly& o, const Pole& p, unsigned char* komunikat); // into a message's bytes
    // The kept bytes of column p, next in `o`, which moves past them.
    std::span<const unsigned char> Kolumna_zapisana(OdczytZwiezly& o, const Pole& p) const;

    Baza& baza_;
    QString tekst_;
    std::vector<WartoscParametru> parametry_;
    Wlasny<Firebird::IStatement> instrukcja_;
    Wlasny<Firebird::IResultSet> kursor_;
    Wlasny<Firebird::IMessageMetadata> meta_;
    std::vector<unsigned char> bufor_;
    std::vector<Pole> pola_;
    QHash<QString, int> indeks_pol_;
    // The readers look up the same names, held in the same string objects, for every row: the
    // answers by the address of a name's characters, each kept with its own copy of the name.
    struct ZnanaNazwa {
        QString nazwa;
        const Pole* pole;
    };
    mutable std::unordered_map<const QChar*, ZnanaNazwa> znane_nazwy_;
    bool eof_ = true;
    bool wykonane_ = false;
    unsigned pokolenie_ = 0;
};

// Called for every value of every row read: defined here so that the reading loops inline them.
inline const unsigned char* Pole::Dane() const { return zapytanie_->bufor_.data() + offset_; }

inline bool Pole::Jest_null() const {
    if (zapytanie_->eof_) return true; // past the last row every column reads as NULL
    short n;
    std::memcpy(&n, zapytanie_->bufor_.data() + null_offset_, sizeof n);
    return n != 0;
}

inline double Pole::Jako_double() const {
    if (typ_ == kTypDouble) {
        if (Jest_null()) return 0;
        double v;
        std::memcpy(&v, Dane(), sizeof v);
        return v;
    }
    if (Calkowita_bez_skali()) return Jest_null() ? 0 : static_cast<double>(Calkowita_w_wierszu());
    return Jako_double_innego();
}

inline qint64 Pole::Jako_int64() const {
    if (Calkowita_bez_skali()) return Jest_null() ? 0 : Calkowita_w_wierszu();
    return Jako_int64_innego();
}

} // namespace zelvok
