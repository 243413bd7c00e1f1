// Private folders of this user (the engine's root, the snapshots of compared files) that nobody else
// can swap for a folder of their own.
//
// They are made only under a base folder whose path no other user can rearrange: every folder on
// the way from / is root's or this user's and either closed to writes of others or sticky. Below the
// base every step goes through a directory descriptor that is held open (openat, mkdirat, unlinkat
// with O_NOFOLLOW), and the folder's identity (device, inode, owner, mode 0700) is checked with fstat
// on that descriptor before its path is handed to anybody and before anything is removed from it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace zelvok {

// A file descriptor closed by its owner.
class Deskryptor {
  public:
    Deskryptor() = default;
    explicit Deskryptor(int fd) : fd_(fd) {}
    ~Deskryptor();
    Deskryptor(Deskryptor&& inny) noexcept : fd_(inny.fd_) { inny.fd_ = -1; }
    Deskryptor& operator=(Deskryptor&& inny) noexcept;
    Deskryptor(const Deskryptor&) = delete;
    Deskryptor& operator=(const Deskryptor&) = delete;
    int fd() const { return fd_; }
    bool Otwarty() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// Whether no user but this one and root can rename, remove or replace anything on the way to the
// folder `sciezka` (an absolute path without links): every folder from / to it is owned by root or
// by this user and is either writable by nobody else or sticky.
bool Droga_bezpieczna(const QByteArray& sciezka);

struct BazaFolderow {
    QString sciezka; // empty when there is none: `blad` says why
    QString uwaga;   // when the temporary folder could not be used: why, and where the folders go instead
    QString blad;
};

// The base of the private folders: $TMPDIR (else /tmp) when its way is safe and its path has no colon
// (the engine reads a colon as a server's name); otherwise the user's runtime folder
// ($XDG_RUNTIME_DIR) or cache folder ($XDG_CACHE_HOME, else ~/.cache), with `uwaga` set. A TMPDIR that
// does not exist, is not a folder, is not writable or is empty is an error (the engine must not fall
// back to its own defaults). Decided once per process.
const BazaFolderow& Baza_folderow_prywatnych();

// The user's cache folder on disk ($XDG_CACHE_HOME, else ~/.cache), made when missing; empty when
// it cannot be used safely.
QString Folder_pamieci_podrecznej();
// Its path alone, neither made nor checked; empty without an absolute $XDG_CACHE_HOME or $HOME.
QString Sciezka_pamieci_podrecznej();

class FolderPrywatny {
  public:
    // Opens <baza>/<nazwa>, making it when missing, as a private folder of this user (a real folder,
    // ours, mode 0700). When the name holds anything else (a file, a link, a folder of somebody else
    // or one open to others) and `unikalny_gdy_zajety`, a new folder <nazwa>-XXXXXX of this process is
    // made beside it instead (Unikalny()). nullopt with *blad (Polish) when neither can be had.
    static std::optional<FolderPrywatny> Otworz(const QString& baza, const QString& nazwa, QString* blad,
                                                bool unikalny_gdy_zajety = true);
    // A folder in this one, opened or made the same way (no unique fallback).
    std::optional<FolderPrywatny> Podfolder(const QString& nazwa, QString* blad) const;

    int fd() const { return fd_.fd(); }
    const QString& Sciezka() const { return sciezka_; }
    bool Unikalny() const { return unikalny_; }
    // The folder is still ours and private, and its path still names it: checked before the path is
    // handed to the engine.
    bool Nienaruszony() const;
    // The names in the folder (not . and ..).
    std::vector<QByteArray> Wpisy() const;
    // Removes `nazwa` from the folder without following a link: a file or a link is unlinked, a
    // folder of ours is emptied the same way (through descriptors) and removed. Nothing happens when
    // the folder itself is no longer intact.
    bool Usun(const QByteArray& nazwa) const;
    // Removes this folder itself when it is empty (through the descriptor of the folder it lies in,
    // and only when its name there is still this very folder).
    void Usun_gdy_pusty() const;

  private:
    FolderPrywatny() = default;
    // Opens or makes `nazwa` in the folder `rodzic` (named `baza` in messages and paths).
    static std::optional<FolderPrywatny> W_folderze(Deskryptor rodzic, const QString& baza, const QString& nazwa,
                                                    QString* blad, bool unikalny_gdy_zajety);
    Deskryptor rodzic_, fd_;
    QByteArray nazwa_;
    QString sciezka_;
    dev_t urzadzenie_ = 0;
    ino_t wezel_ = 0;
    bool unikalny_ = false;
};

} // namespace zelvok
