// The line protocol between the window and the comparison process (docs/protokol.md): one message
// per line, UTF-8, fields separated by tabs, the first field naming the message. Inside a field a
// backslash, a tab, a line feed and a carriage return are written \\, \t, \n and \r.
#pragma once

#include "zdarzenia/IRaport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

namespace zelvok::proces {

inline constexpr int kWersjaProtokolu = 2;
// The first line the process writes: "zelvok-protokol<TAB>2".
inline constexpr char kPowitanie[] = "zelvok-protokol";

// The longest line either side accepts (bytes, without the line feed): a longer one is a protocol
// error, read in bounded memory.
inline constexpr qint64 kNajdluzszaLinia = 16 * 1024 * 1024;

// Who sends a message: the process (to the window) or the window (to the process).
enum class Nadawca { Proces, Okno };

// A kind of message: its name, who sends it and how many fields follow the name.
struct Rodzaj {
    const char* nazwa;
    Nadawca nadawca;
    int pol;
};
// Every kind of this version (docs/protokol.md); each has its type in Wiadomosci.h.
std::span<const Rodzaj> Rodzaje_wiadomosci();

struct Wiadomosc {
    QString rodzaj;
    QStringList pola; // without the kind
};

// One message as a line, with its line feed.
QByteArray Zakoduj(const QString& rodzaj, const QStringList& pola = {});
// A line (without its line feed) read from `nadawca`: its kind must be one that side sends, with
// that kind's number of fields. Otherwise nothing, with the reason in *blad.
std::optional<Wiadomosc> Odczytaj(const QByteArray& linia, Nadawca nadawca, QString* blad);

// Section keys on the wire are the reports' keys ("okresy", ..., "przebieg").
std::optional<Sekcja> Sekcja_z_klucza(const QString& klucz);

} // namespace zelvok::proces
