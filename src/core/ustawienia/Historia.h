// The history of compared project pairs, newest first. Each user keeps it in a text file of the own
// settings folder; the file that earlier versions shared between all users is still read, and its
// entries follow the user's own ones.
#pragma once

#include <QString>
#include <QStringList>

namespace zelvok {

class Historia {
  public:
    explicit Historia(QString plik, QString plik_wspolny = QString())
        : plik_(std::move(plik)), plik_wspolny_(std::move(plik_wspolny)) {}
    static QString Plik_domyslny(); // Folder_ustawien + "porównanie_projektow.historia"
    static QString Plik_wspolny();  // Folder_wspolny + the same name, as earlier versions kept it
    const QString& Plik() const { return plik_; }

    // False with Blad() telling why when the user's file cannot be read (the entries are then
    // untouched) or a planted object stands at the name of either file.
    bool Wczytaj();
    // Adds "p1 <tab> p2" at the top unless an equal entry exists (letters A..Z compared without
    // case); then writes the whole file. Returns whether the list changed; *zapisano tells
    // whether the file was written.
    bool Dodaj(const QString& p1, const QString& p2, bool* zapisano = nullptr);
    bool Zapisz();
    const QString& Blad() const { return blad_; }

    const QStringList& Wpisy() const { return wpisy_; }
    static QString Wpis(const QString& p1, const QString& p2);
    // The two paths of an entry, blanks around them removed; no tab gives an empty second path.
    static std::pair<QString, QString> Sciezki(const QString& wpis);

  private:
    QString plik_, plik_wspolny_, blad_;
    QStringList wpisy_;
};

} // namespace zelvok
