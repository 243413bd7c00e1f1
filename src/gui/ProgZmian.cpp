#include "ProgZmian.h"

#include "narzedzia/Bibl.h"
#include "raport/Zmiana.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

namespace zelvok::gui {

ProgZmian::ProgZmian(QWidget* rodzic) : QWidget(rodzic) {
    setObjectName(QStringLiteral("ProgZmian"));
    Wlacz = new QCheckBox(QStringLiteral("Tylko zmiany ≥"), this);
    Wlacz->setObjectName(QStringLiteral("ProgZmianChk"));
    Wlacz->setToolTip(QStringLiteral("Ukrywa wiersze, których obie wartości są liczbami, a zmiana |w1 − w2| / "
                                     "max(|w1|, |w2|) jest mniejsza niż podany procent; wiersze z tekstem zostają"));
    Procent = new QDoubleSpinBox(this);
    Procent->setObjectName(QStringLiteral("ProgZmianEd"));
    Procent->setRange(0, 200);
    Procent->setDecimals(2);
    Procent->setValue(5);
    Procent->setSuffix(QStringLiteral(" %"));
    Procent->setAccelerated(true);
    // The program's decimal separator, as in the rows.
    Procent->setLocale(Separator_dziesietny() == QLatin1Char(',') ? QLocale(QLocale::Polish) : QLocale(QLocale::C));
    Procent->setAccessibleName(QStringLiteral("Próg zmian w procentach"));
    Ukryte = new QLabel(this);
    Ukryte->setObjectName(QStringLiteral("ProgZmianLbl"));
    Ukryte->setForegroundRole(QPalette::PlaceholderText);
    auto* uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(4);
    uklad->addWidget(Wlacz);
    uklad->addWidget(Procent);
    uklad->addWidget(Ukryte);
    connect(Wlacz, &QCheckBox::toggled, this, &ProgZmian::zmieniono);
    connect(Procent, &QDoubleSpinBox::valueChanged, this, [this] {
        if (Wlacz->isChecked()) emit zmieniono();
    });
}

std::optional<double> ProgZmian::Prog() const {
    if (!Wlacz->isChecked()) return std::nullopt;
    return Procent->value();
}

void ProgZmian::Pokaz_ukryte(int ukryte) {
    const std::optional<double> prog = Prog();
    Ukryte->setText(prog ? QStringLiteral("ukryto ") + QString::number(ukryte) : QString());
    const QString opis = prog ? Opis_ukrytych(ukryte, *prog) : QString();
    Ukryte->setToolTip(opis);
    Ukryte->setAccessibleName(opis);
}

} // namespace zelvok::gui
