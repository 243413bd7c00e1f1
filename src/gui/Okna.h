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
// Replaces the standard texts of Qt's own dialogs by the package's Polish texts.
void Zainstaluj_polskie_teksty(QApplication& app);

} // namespace zelvok::gui
