// Private-profile settings files: "[SEKCJA]" headers and "KLUCZ=wartość" lines, shared with the
// package's other programs. Sections and keys are found without regard to case; every other line
// of the file is kept as it was.
#pragma once

#include "narzedzia/Komunikat.h"

#include <QString>
#include <optional>

namespace zelvok {

class PlikIni {
  public:
    explicit PlikIni(QString sciezka) : sciezka_(std::move(sciezka)) {}
    const QString& Sciezka() const { return sciezka_; }

    QString Czytaj(const QString& sekcja, const QString& klucz, const QString& domyslna = QString()) const;
    int Czytaj_int(const QString& sekcja, const QString& klucz, int domyslna) const;
    bool Czytaj_bool(const QString& sekcja, const QString& klucz, bool domyslna) const;

    // Creates the file, section and key as needed. False when the file cannot be written.
    bool Zapisz(const QString& sekcja, const QString& klucz, const QString& wartosc) const;
    bool Zapisz_int(const QString& sekcja, const QString& klucz, int wartosc) const {
        return Zapisz(sekcja, klucz, QString::number(wartosc));
    }
    bool Zapisz_bool(const QString& sekcja, const QString& klucz, bool wartosc) const {
        return Zapisz(sekcja, klucz, wartosc ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // What the last read or write must tell the user (a planted link or another user's file at the
    // file's name, told once per file for reads); the caller shows it.
    const std::optional<Wiadomosc>& Do_pokazania() const { return do_pokazania_; }

  private:
    QString sciezka_;
    mutable std::optional<Wiadomosc> do_pokazania_;
};

// Text files of the package: UTF-8 where the bytes are valid UTF-8, otherwise WIN1250 (files
// brought over from the package's original platform).
QString Dekoduj_plik_tekstowy(const QByteArray& dane, bool* byl_utf8 = nullptr);

} // namespace zelvok
