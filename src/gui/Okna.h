// Message boxes and the Polish texts of the standard dialogs.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class QApplication;

namespace zelvok::gui {

// The package's message box: flags 0 (OK), 36 (Yes/No, question), 48 (OK, exclamation).
int Pokaz_komunikat(const QString& tytul, const QString& tekst, int flagi, QWidget* rodzic = nullptr);
// For tests: answer message boxes without showing them (an empty function shows them again).
void Ustaw_podglad_komunikatow(std::function<int(const QString& tytul, const QString& tekst, int flagi)> podglad);
// Replaces the standard texts of Qt's own dialogs by the package's Polish texts; Qt's own Polish
// translation (qtbase_pl) covers the rest, and Qt's dialogs are used instead of the desktop's.
void Zainstaluj_polskie_teksty(QApplication& app);
// Loads qtbase_pl from Qt's translations folder; false when it is not installed.
bool Zaladuj_tlumaczenie_qt(QApplication& app);

} // namespace zelvok::gui
