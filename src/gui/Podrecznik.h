// The user's manual (docs/podrecznik.md with its pictures), opened from the window with F1.
#pragma once

#include <QString>
#include <functional>

class QUrl;

class QWidget;

namespace zelvok::gui {

// Where the manual lies: beside an installed program in the documentation folder
// (share/doc/porownaj_projekty), otherwise in the sources the program was built from; empty when
// neither exists.
QString Sciezka_podrecznika();

// Opens the manual in the desktop's viewer for its type, or says where it was looked for.
void Otworz_podrecznik(QWidget* rodzic);

// For tests: what opens the manual's address instead of the desktop (empty: the desktop again).
void Ustaw_otwieranie_podrecznika(std::function<bool(const QUrl&)> otworz);

} // namespace zelvok::gui
