// Private snapshots of the compared files. The embedded engine rewrites a database's header (its
// attachment and transaction counters) on every attachment and opens every file for writing, so it
// never gets the user's file: it reads a copy in a private folder of ours, taken while nothing
// changed the file, and removed when the connection ends. The user's file keeps every byte and its
// modification time; a read-only file, a file on a read-only mount and a path with a colon (which
// the engine would take for a server's name) need nothing else.
//
// The copy is a reflink (FICLONE) where the file system can share the blocks, otherwise an
// in-kernel copy (copy_file_range) of the file's data only: holes stay holes, and only the data
// counts against the free space (baza/Kopia_danych.h). It counts as consistent when, after it, the
// copy holds the bytes the file holds (both read again), and the file's size, modification and
// change times (to the nanosecond) and header page are those from before; otherwise it is taken
// again, a few times with a growing pause. The bytes catch a writer that puts the times back or
// writes through a shared mapping, the change time one that writes between the comparison and the
// last look. A file that keeps changing is not compared at all.
//
// Where: <base>/porownaj_projekty-pliki-UID/p<PID>, the base being the private folders' base
// (narzedzia/Folder_prywatny.h). A file larger than kNaDysk goes to the user's cache folder instead
// when the base lies in memory (tmpfs) and the cache folder does not. The process folder goes when the
// process ends; one that a killed process left is removed by the next run.
#pragma once

#include "narzedzia/Sprzatanie.h"

#include <QString>
#include <functional>
#include <memory>

namespace zelvok {

class FolderMigawek;

struct OpcjeMigawki {
    int proby = 6; // copies taken before the file counts as one that keeps changing
    // Called after each copy before the second look at the file (tests change the file there).
    std::function<void(int proba)> po_kopii;
};

class Migawka {
  public:
    // Larger files do not go into a memory-backed base when a disk folder is at hand.
    static constexpr qint64 kNaDysk = qint64(256) << 20;

    Migawka() = default;
    ~Migawka(); // the copy is removed
    Migawka(Migawka&&) noexcept;
    Migawka& operator=(Migawka&&) noexcept;
    Migawka(const Migawka&) = delete;
    Migawka& operator=(const Migawka&) = delete;

    // Takes the snapshot of `sciezka`. Throws BladBazy with a Polish message that names the file
    // (missing, unreadable, not a regular file, changing all the time, no room for the copy).
    static Migawka Utworz(const QString& sciezka, const OpcjeMigawki& opcje = {});

    bool Pusta() const { return kopia_.isEmpty(); }
    // The copy, for the engine.
    const QString& Sciezka() const { return kopia_; }
    // This user may not write the original (read-only file or mount, another user's file).
    bool Zrodlo_tylko_do_odczytu() const { return tylko_do_odczytu_; }
    // Removes the copy now.
    void Usun() noexcept;

  private:
    std::shared_ptr<FolderMigawek> folder_;
    QByteArray nazwa_;
    QString kopia_;
    Zarejestrowany rejestr_; // the copy goes when the process ends at once
    bool tylko_do_odczytu_ = false;
};

// The process folder of the snapshots in the private base (created on first use; empty when it
// cannot be made). For tests and diagnostics.
QString Folder_migawek();

} // namespace zelvok
