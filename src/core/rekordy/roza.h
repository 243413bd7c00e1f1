// The wind rose stored in a project (ZAKLAD.ROZA): decoding its text into the lines of its export.
// No database or file access here: the run reads the stored text and writes the file.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace zelvok {

// The scramble constant with which the package writes the stored wind rose's values.
constexpr int kStalaRozy = 27183;

// An export that cannot be made; the text is the message for the user.
class BladRozy : public std::runtime_error {
  public:
    BladRozy(QString tytul, QString tekst)
        : std::runtime_error(tekst.toStdString()), tytul_(std::move(tytul)), tekst_(std::move(tekst)) {}
    const QString& Tytul() const { return tytul_; }
    const QString& Tekst() const { return tekst_; }

  private:
    QString tytul_, tekst_;
};

double Dekoduj_wartosc(const QString& pole, bool procent); // throws BladRozy for a non-hexadecimal field

// The 121 lines of "roza.txt" from the stored text; throws BladRozy when the text cannot be exported.
QStringList Linie_eksportu_rozy(const QString& zapisana_roza);

} // namespace zelvok
