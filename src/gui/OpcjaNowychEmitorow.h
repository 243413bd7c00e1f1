// The window's check box that makes the run name the emitters only project 2 has; its state is
// kept in the program's settings file ([POROWNANIE] NOWE_EMITORY=0/1, off by default).
#pragma once

class QCheckBox;
class QWidget;

namespace zelvok::gui {

QCheckBox* Utworz_opcje_nowych_emitorow(QWidget* rodzic);

} // namespace zelvok::gui
