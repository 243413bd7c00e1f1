// The window's threshold of changes: "Tylko zmiany ≥ X %" hides the rows whose two values are
// numbers that differ relatively less than X percent (never a row with a text), and a label says how
// many rows it hid.
#pragma once

#include <QWidget>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;

namespace zelvok::gui {

class ProgZmian : public QWidget {
    Q_OBJECT
  public:
    explicit ProgZmian(QWidget* rodzic = nullptr);

    // The threshold in percent while the box is ticked.
    std::optional<double> Prog() const;
    // The label: how many rows the threshold hides ("ukryto 3 wiersze"; the whole sentence in its tooltip);
    // empty while the box is not ticked.
    void Pokaz_ukryte(int ukryte);

    QCheckBox* Wlacz;
    QDoubleSpinBox* Procent;
    QLabel* Ukryte;

  signals:
    void zmieniono();
};

} // namespace zelvok::gui
