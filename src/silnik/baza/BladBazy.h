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
    // A table or column that the database lacks: SQLCODE -204 (an unknown table or other object)
    // or -206 (an unknown column), as the server reports them, or a column missing from a result.
    bool Brak_tabeli_lub_kolumny() const { return sqlcode_ == -204 || sqlcode_ == -206; }

  private:
    QString komunikat_;
    int sqlcode_;
    long gdscode_;
};

// A field that the current result does not have.
class BrakPola : public BladBazy {
  public:
    explicit BrakPola(const QString& nazwa) : BladBazy(QStringLiteral("Nie znaleziono pola: ") + nazwa, -206) {}
};

} // namespace zelvok
