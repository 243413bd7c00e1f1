// The history of compared project pairs, newest first, kept in a text file of the all-users
// settings folder.
#pragma once

#include <QString>
#include <QStringList>

namespace zelvok {

class Historia {
  public:
    explicit Historia(QString plik) : plik_(std::move(plik)) {}
    static QString Plik_domyslny(); // Folder_wspolny + "porównanie_projektow.historia"
    const QString& Plik() const { return plik_; }

    // False (with the entries untouched) when an existing file cannot be read.
    bool Wczytaj();
    // Adds "p1 <tab> p2" at the top unless an equal entry exists (letters A..Z compared without
    // case); then writes the whole file. Returns whether the list changed; *zapisano tells
    // whether the file was written.
    bool Dodaj(const QString& p1, const QString& p2, bool* zapisano = nullptr);
    bool Zapisz() const;

    const QStringList& Wpisy() const { return wpisy_; }
    static QString Wpis(const QString& p1, const QString& p2);
    // The two paths of an entry, blanks around them removed; no tab gives an empty second path.
    static std::pair<QString, QString> Sciezki(const QString& wpis);

  private:
    QString plik_;
    QStringList wpisy_;
};

// Helpers of the list selection dialog.
// First item from `od` on that contains the fragment, letters a..z compared without case; -1 if none.
int Szukaj_w_liscie(const QStringList& pozycje, const QString& fragment, int od);
// The items, each followed by CR LF, as far as they fit a 12000-character buffer.
QString Tekst_listy_do_schowka(const QStringList& pozycje);

} // namespace zelvok
