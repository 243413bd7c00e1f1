// The window's change column: its values, the sort by a click on its header (largest first, then
// smallest first, then the order of the checks again, also from the context menu), and the threshold
// "Tylko zmiany ≥ X %" that hides only smaller numeric changes and says how many rows it hid.
#include "Komunikaty.h"
#include "ListaRoznic.h"
#include "Pomoc.h"
#include "ProgZmian.h"
#include "porownaj_projekty_u.h"
#include "raport/Wiersze.h"
#include "ustawienia/Konfiguracja.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::gui;
using zelvok::test::Komunikaty;
using zelvok::test::Przebieg;

namespace {

class OknoZmiana : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Start_programu(QStringLiteral("porownaj_projekty"));
        Zapisz_plik_biblioteki(lib);
    }
    // The rows of the list, numbered as they came: their changes are 50%, 20%, 10%, none (a text),
    // none (a missing emitter), 100%, 0,0114% (shown as 0,01).
    static void Dodaj_wiersze(TfrmPorownaj& okno) {
        ListaRoznic* l = okno.ListView;
        l->Dodaj(u"Liczba emitorów "_s, u"2"_s, u"1"_s, Sekcja::Emitory, u""_s);
        l->Dodaj(u"E1 Wysokości "_s, u"10"_s, u"12,5"_s, Sekcja::Emitory, u"E1"_s);
        l->Dodaj(u"   Współrzędna X\r"_s, u"100"_s, u"90"_s, Sekcja::Emitory, u"E1"_s);
        l->Dodaj(u"   Nazwa\r"_s, u"komin"_s, u"komin 2"_s, Sekcja::Emitory, u"E1"_s);
        l->Dodaj(u"Brak w projekcie nr 2 emitora o symbolu: \"K7\""_s, u""_s, u""_s, Sekcja::Emitory, u"K7"_s);
        l->Dodaj(u"Inne tło dla: benzen"_s, u"0"_s, u"0,5"_s, Sekcja::Tlo, u""_s);
        l->Dodaj(u"Czas trwania okresu nr 2"_s, u"4380"_s, u"4380,5"_s, Sekcja::Okresy, u""_s);
    }
    // The rows in the order the view shows them.
    static std::vector<int> Kolejnosc(const TfrmPorownaj& okno) {
        std::vector<int> w;
        for (int i = 0; i < okno.ListView->Liczba_widocznych(); ++i) w.push_back(okno.ListView->Wiersz_na_pozycji(i));
        return w;
    }
    static void Kliknij_naglowek(TfrmPorownaj& okno, int kolumna) {
        QHeaderView* h = okno.ListView->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(kolumna) + h->sectionSize(kolumna) / 2, h->height() / 2));
    }
};

TEST_F(OknoZmiana, KolumnaZmianyIJejWartosci) {
    Komunikaty k;
    TfrmPorownaj okno;
    Dodaj_wiersze(okno);
    const QAbstractItemModel* m = okno.ListView->model();
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), u"Zmiana [%]"_s);
    QStringList zmiany;
    for (int r = 0; r < m->rowCount(); ++r) zmiany << m->index(r, 3).data().toString();
    EXPECT_EQ(zmiany, QStringList({u"50"_s, u"20"_s, u"10"_s, u""_s, u""_s, u"100"_s, u"0,01"_s}));
    EXPECT_EQ(m->index(0, 3).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The clipboard keeps its three fields.
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), Tekst_schowka(okno.Wiersze()));
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith(u"Liczba emitorów \t2\t1\r\nE1"_s));
}

// Clicks on the header: largest change first, then smallest first, then the order of the checks;
// rows without a change last in either order, in their own order. A click on another column leaves
// the order; "Kolejność sprawdzania" in the context menu brings the checks' order back.
TEST_F(OknoZmiana, KlikniecieNaglowkaSortujeITrzecieWraca) {
    Komunikaty k;
    TfrmPorownaj okno;
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    Dodaj_wiersze(okno);
    const std::vector<int> sprawdzania = {0, 1, 2, 3, 4, 5, 6}, malejaco = {5, 0, 1, 2, 6, 3, 4},
                           rosnaco = {6, 2, 1, 0, 5, 3, 4};
    using P = ListaRoznic::Porzadek;
    QAction* kolejnosc = nullptr;
    for (QAction* a : okno.ListView->actions())
        if (a->text() == u"Kolejność sprawdzania"_s) kolejnosc = a;
    ASSERT_NE(kolejnosc, nullptr);
    EXPECT_FALSE(kolejnosc->isEnabled());
    EXPECT_EQ(Kolejnosc(okno), sprawdzania);

    const struct {
        int kolumna;
        P porzadek;
        std::vector<int> wiersze;
    } klikniecia[] = {
        {3, P::Malejaco, malejaco}, {0, P::Malejaco, malejaco},       {3, P::Rosnaco, rosnaco},
        {2, P::Rosnaco, rosnaco},   {3, P::Sprawdzania, sprawdzania}, {1, P::Sprawdzania, sprawdzania},
        {3, P::Malejaco, malejaco},
    };
    for (const auto& c : klikniecia) {
        Kliknij_naglowek(okno, c.kolumna);
        EXPECT_EQ(okno.ListView->Porzadek_wierszy(), c.porzadek) << c.kolumna;
        EXPECT_EQ(Kolejnosc(okno), c.wiersze) << c.kolumna;
        const QHeaderView* h = okno.ListView->header();
        EXPECT_EQ(h->sortIndicatorSection(), c.porzadek == P::Sprawdzania ? -1 : 3);
        EXPECT_EQ(kolejnosc->isEnabled(), c.porzadek != P::Sprawdzania);
    }
    // Rows that come while sorted take their place.
    okno.ListView->Dodaj(u"Inne tło dla: pył"_s, u"1"_s, u"4"_s, Sekcja::Tlo, u""_s); // 75%
    EXPECT_EQ(Kolejnosc(okno), std::vector<int>({5, 7, 0, 1, 2, 6, 3, 4}));
    kolejnosc->trigger();
    EXPECT_EQ(okno.ListView->Porzadek_wierszy(), P::Sprawdzania);
    EXPECT_EQ(Kolejnosc(okno), std::vector<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(okno.ListView->header()->sortIndicatorSection(), -1);
}

// The threshold hides only numeric changes below it (a change equal to it stays), never a text row;
// the label says how many rows it hid; with the text filter it counts only the rows that filter left.
TEST_F(OknoZmiana, ProgUkrywaMniejszeZmianyIMowiIle) {
    Komunikaty k;
    TfrmPorownaj okno;
    Dodaj_wiersze(okno);
    ProgZmian* p = okno.ProgZmianPanel;
    EXPECT_FALSE(p->Wlacz->isChecked());
    EXPECT_EQ(p->Wlacz->text(), u"Tylko zmiany ≥"_s);
    EXPECT_EQ(p->Procent->suffix(), u" %"_s);
    const struct {
        QString filtr;
        double procent;
        std::vector<int> widoczne;
        int ukryte;
        const char* opis;
    } przypadki[] = {
        {u""_s, 15, {0, 1, 3, 4, 5}, 2, "Ukryto 2 wiersze ze zmianą mniejszą niż 15%."},
        {u""_s, 10, {0, 1, 2, 3, 4, 5}, 1, "Ukryto 1 wiersz ze zmianą mniejszą niż 10%."},
        {u""_s, 0, {0, 1, 2, 3, 4, 5, 6}, 0, "Ukryto 0 wierszy ze zmianą mniejszą niż 0%."},
        {u""_s, 200, {3, 4}, 5, "Ukryto 5 wierszy ze zmianą mniejszą niż 200%."},
        {u"E1"_s, 25, {3}, 2, "Ukryto 2 wiersze ze zmianą mniejszą niż 25%."},
        {u"tło"_s, 25, {5}, 0, "Ukryto 0 wierszy ze zmianą mniejszą niż 25%."},
    };
    p->Wlacz->setChecked(true);
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        okno.FiltrEd->setText(c.filtr);
        p->Procent->setValue(c.procent);
        EXPECT_EQ(Kolejnosc(okno), c.widoczne);
        EXPECT_EQ(okno.ListView->Ukryte_progiem(), c.ukryte);
        EXPECT_TRUE(p->Ukryte->text().startsWith(u"ukryto "_s + QString::number(c.ukryte) + u' '));
        EXPECT_TRUE(QString::fromUtf8(c.opis).startsWith(u"U"_s + p->Ukryte->text().mid(1) + u' '));
        EXPECT_EQ(p->Ukryte->toolTip(), QString::fromUtf8(c.opis));
        EXPECT_EQ(okno.LicznikFiltra->text(), QStringLiteral("%1 z 7").arg(c.widoczne.size()));
    }
    // Rows that come while the threshold is set are filtered too, and the count follows.
    okno.FiltrEd->clear();
    p->Procent->setValue(15);
    okno.ListView->Dodaj(u"Inne tło dla: pył"_s, u"100"_s, u"101"_s, Sekcja::Tlo, u""_s); // 0,99%
    QTest::qWait(250);
    EXPECT_EQ(Kolejnosc(okno), std::vector<int>({0, 1, 3, 4, 5}));
    EXPECT_EQ(p->Ukryte->text(), u"ukryto 3 wiersze"_s);
    // A new run starts its count again.
    okno.ListView->Wyczysc();
    EXPECT_EQ(p->Ukryte->text(), u"ukryto 0 wierszy"_s);
    Dodaj_wiersze(okno);
    okno.ListView->Dodaj(u"Inne tło dla: pył"_s, u"100"_s, u"101"_s, Sekcja::Tlo, u""_s);
    QTest::qWait(250);
    EXPECT_EQ(p->Ukryte->text(), u"ukryto 3 wiersze"_s);
    // Unticked: every row again, no count.
    p->Wlacz->setChecked(false);
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 8);
    EXPECT_EQ(p->Ukryte->text(), QString());
    EXPECT_EQ(okno.LicznikFiltra->text(), QString());
}

} // namespace
