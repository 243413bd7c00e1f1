// The files a comparison reads, by role: their names in the protocol and in messages.
#pragma once

#include <QString>
#include <optional>

namespace zelvok {

// The file a connection reads, for messages about a file that hangs or crashes the engine.
enum class RolaPliku : int { Brak = 0, Biblioteka = 1, Projekt1 = 2, Projekt2 = 3 };
constexpr int kLiczbaRol = 4; // RolaPliku's values, Brak included

// A set of roles: one bit per role (1 << RolaPliku).
inline bool W_wywolaniu(unsigned pliki, RolaPliku r) { return (pliki >> static_cast<int>(r)) & 1u; }
// The roles of a set, in the order messages name them: project 1, project 2, the library.
inline constexpr RolaPliku kKolejnoscRol[] = {RolaPliku::Projekt1, RolaPliku::Projekt2, RolaPliku::Biblioteka};

// The roles' names in the comparison process's protocol: "", "biblioteka", "projekt1", "projekt2".
QString Klucz_roli(RolaPliku r);
std::optional<RolaPliku> Rola_z_klucza(const QString& klucz);
// A set of files in calls (Pliki_w_wywolaniu()) as keys separated by commas, and back.
QString Klucze_plikow(unsigned pliki);
std::optional<unsigned> Pliki_z_kluczy(const QString& klucze);

// How the file of a role is named in messages: "pliku projektu nr 1: /a/b.zelvok".
QString Opis_pliku(RolaPliku rola, const QString& sciezka);
// Files of a set (Pliki_w_wywolaniu()), each so named, joined by " lub "; empty for none.
QString Opis_plikow(unsigned pliki, const QString& projekt1, const QString& projekt2, const QString& biblioteka);

} // namespace zelvok
