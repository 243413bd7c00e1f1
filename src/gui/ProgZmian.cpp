/*
 * Builds a compact threshold control: a check box and a percent box on one row, with a label under
 * them for the count of hidden rows. It emits zmieniono when the box is toggled, and when the
 * percent changes only while the box is ticked, so listeners re-filter only when the threshold in
 * force changes. Listeners read the threshold through Prog and report the resulting count back
 * through Pokaz_ukryte.
 */
#include "ProgZmian.h"

#include "narzedzia/Bibl.h"
#include "narzedzia/LICZEBN.h"
#include "raport/Zmiana.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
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
    // The range goes up to 200 because the relative change |w1 − w2| / max(|w1|, |w2|) reaches 200
    // % for values of opposite sign: 1 and −1 give 2 / 1.
    Procent->setRange(0, 200);
    Procent->setDecimals(2);
    Procent->setValue(5);
    Procent->setSuffix(QStringLiteral(" %"));
    Procent->setAccelerated(true);
    // Without arrows, to fit beside "Przerwij": the arrow keys and the wheel still step it.
    Procent->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Procent->setAlignment(Qt::AlignRight);
    Wlacz->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // its text whole, the number takes the rest
    // The program's decimal separator, as in the rows.
    Procent->setLocale(Separator_dziesietny() == QLatin1Char(',') ? QLocale(QLocale::Polish) : QLocale(QLocale::C));
    Procent->setAccessibleName(QStringLiteral("Próg zmian w procentach"));
    Ukryte = new QLabel(this);
    Ukryte->setObjectName(QStringLiteral("ProgZmianLbl"));
    Ukryte->setForegroundRole(QPalette::PlaceholderText);
    // The box and the percent on one line, the count of hidden rows under them.
    auto* uklad = new QGridLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setHorizontalSpacing(4);
    uklad->setVerticalSpacing(1);
    uklad->addWidget(Wlacz, 0, 0);
    uklad->addWidget(Procent, 0, 1);
    uklad->addWidget(Ukryte, 1, 0, 1, 2);
    // Column 1 takes the spare width and the empty row 2 takes the spare height, which keeps both
    // rows packed at the top.
    uklad->setColumnStretch(1, 1);
    uklad->setRowStretch(2, 1);
    connect(Wlacz, &QCheckBox::toggled, this, &ProgZmian::zmieniono);
    // A new percent while the box is unticked changes no filtering, so no signal is sent then.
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
    // The label, its tooltip and its accessible name are all cleared while the box is unticked, so
    // a stale count never stays on screen.
    Ukryte->setText(prog ? QStringLiteral("ukryto ") + Ile(ukryte, QStringLiteral("wiersz"), QStringLiteral("wiersze"),
                                                           QStringLiteral("wierszy"))
                         : QString());
    const QString opis = prog ? Opis_ukrytych(ukryte, *prog) : QString();
    Ukryte->setToolTip(opis);
    Ukryte->setAccessibleName(opis);
}

} // namespace zelvok::gui
