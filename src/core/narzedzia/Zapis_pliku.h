// Files written and read without following a link or replacing a file that another user put into
// a folder shared with others.
//
// A folder counts as shared when users other than us (and root) may create names in it: it is
// writable by its group or by everybody (/tmp, a team's project folder), or it belongs to another
// user. In a folder of our own a symbolic link is our own choice and is followed; in a shared folder
// a link at the file's name, or a file of another user there, is taken for a planted object: nothing
// is written to it and nothing is read from it. A file is written in full to a new temporary file
// beside the target (created exclusively, never through a link), flushed to disk and renamed over
// the target only then, so a failed write leaves the earlier file as it was.
#pragma once

#include "narzedzia/Sprzatanie.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace zelvok {

struct OpcjeZapisu {
    bool tylko_nowy = false; // an existing file is left alone (copies made on first use)
    int uprawnienia = 0666;  // of a new file, less the umask, once it is complete; a replaced file keeps its own
    bool urzadzenia = false; // an existing character device or pipe is written in place (/dev/null, a fifo)
};

class ZapisPliku {
  public:
    explicit ZapisPliku(QString sciezka, OpcjeZapisu opcje = {});
    ~ZapisPliku(); // an unfinished temporary file is removed
    ZapisPliku(const ZapisPliku&) = delete;
    ZapisPliku& operator=(const ZapisPliku&) = delete;

    // Checks the target and creates the temporary file beside it; false with Komunikat() when the
    // file cannot be written or a planted object is found.
    bool Otworz();
    bool Dopisz(const QByteArray& dane);
    // Flushes the data to disk and puts the file in place. With tylko_nowy an existing file is no
    // error: Istnial() tells that nothing was written.
    bool Zatwierdz();
    void Porzuc();

    const QString& Komunikat() const { return komunikat_; }
    bool Podrzucony() const { return podrzucony_; }
    bool Istnial() const { return istnial_; }
    // The file that gets written, after the links of our own folders: path, and device and inode
    // when it exists already.
    const QString& Cel() const { return cel_; }
    bool Cel_istnieje() const { return cel_istnieje_; }
    dev_t Urzadzenie() const { return urzadzenie_; }
    ino_t Wezel() const { return wezel_; }

  private:
    bool Blad(const QString& tekst, int errno_);
    bool Podrzucony_obiekt(const QString& tekst);

    QString sciezka_, cel_, nazwa_, nazwa_tymczasowa_, komunikat_;
    OpcjeZapisu opcje_;
    int folder_ = -1, plik_ = -1;
    bool wspolny_ = false, w_miejscu_ = false, podrzucony_ = false, istnial_ = false, cel_istnieje_ = false;
    mode_t tryb_celu_ = 0;
    Zarejestrowany tymczasowy_; // removed on every way out
    dev_t urzadzenie_ = 0;
    ino_t wezel_ = 0;
};

// The whole file at once; false with *komunikat (a Polish text for the user) on failure.
bool Zapisz_plik(const QString& sciezka, const QByteArray& dane, QString* komunikat = nullptr,
                 const OpcjeZapisu& opcje = {}, bool* podrzucony = nullptr);

// Copies a file to a new name; an existing target is left alone (false, *komunikat empty).
bool Kopiuj_plik(const QString& zrodlo, const QString& cel, QString* komunikat = nullptr);

enum class StanOdczytu { Odczytany, Brak, Podrzucony, Blad };

struct OpcjeOdczytu {
    bool tylko_wlasne = false; // in a shared folder only our own files (and root's) are read
    qint64 limit = 64 * 1024 * 1024;
};

// Reads a whole regular file under the same rules; Brak when there is none.
StanOdczytu Czytaj_plik(const QString& sciezka, QByteArray& dane, QString* komunikat = nullptr,
                        const OpcjeOdczytu& opcje = {});

// Whether two paths name the same existing file (device and inode, through links), or, when either
// does not exist, the same place once folders and links are resolved.
bool Ten_sam_plik(const QString& a, const QString& b);

// A real folder (not a link) of this user that nobody else may enter: a private folder of ours.
bool Folder_prywatny_uzytkownika(const QByteArray& sciezka);

// Polish description of a system error number.
QString Opis_bledu_systemu(int numer);

} // namespace zelvok
