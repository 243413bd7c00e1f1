// Errors of the database layer.
#pragma once

#include <QString>
#include <stdexcept>

namespace zelvok {

// An error reported by the database server or by the database layer itself.
class BladBazy : public std::runtime_error {
  public:
    BladBazy(const QString& komunikat, int sqlcode = 0, long gdscode = 0)
        : std::runtime_error(komunikat.toStdString()), komunikat_(komunikat), sqlcode_(sqlcode), gdscode_(gdscode) {}
    const QString& Komunikat() const { return komunikat_; }
    int Sqlcode() const { return sqlcode_; }
    long Gdscode() const { return gdscode_; }

  private:
    QString komunikat_;
    int sqlcode_;
    long gdscode_;
};

// A field that the current result does not have.
class BrakPola : public BladBazy {
  public:
    explicit BrakPola(const QString& nazwa) : BladBazy(QStringLiteral("Nie znaleziono pola: ") + nazwa) {}
};

} // namespace zelvok
