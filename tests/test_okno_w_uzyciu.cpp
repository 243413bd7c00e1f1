// The main window as people use it: its state after each way a run ends, the list's filter and
// copy, the keyboard, dropped files, the library, the standard dialogs.
#include "ArgumentyOkna.h"
#include "Czekaj_okno.h"
#include "DialogZapisu.h"
#include "Ekrany.h"
#include "Gdy_pokazane.h"
#include "Komunikaty.h"
#include "ListaRoznic.h"
#include "Okna.h"
#include "PanelBiblioteki.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "SekcjeListy.h"
#include "Tlista.h"
#include "WidokMapy.h"
#include "mapa/DaneMapy.h"
#include "narzedzia/Komunikat.h"
#include "odczyt/numery_substancji.h"
#include "porownaj_projekty_u.h"
#include "ustawienia/Historia.h"
#include "ustawienia/Ini.h"
#include "ustawienia/Konfiguracja.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using namespace zelvok::gui;
using zelvok::test::Komunikaty;
using zelvok::test::Przebieg;

namespace {

// Runs `krok` on the first visible top-level widget of type T once the event loop turns.
template <class T> void Gdy_pokazane(std::function<void(T*)> krok) {
    test::Gdy_pokazane<T>(std::move(krok), [] { ADD_FAILURE() << "no dialog shown"; });
}

class OknoWUzyciu : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Start_programu(QStringLiteral("porownaj_projekty"));
        Zapisz_plik_biblioteki(lib);
    }
    // A stand-in for the comparison process: the shell script `tresc`, in the test's folder.
    QString Zastepczy_proces(const QString& tresc) const {
        const QString skrypt = Plik(u"proces.sh"_s);
        QFile f(skrypt);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc.toUtf8());
        f.close();
        QFile::setPermissions(skrypt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return skrypt;
    }
    // One comparison of the window, done by that stand-in.
    static void Testuj_przez(TfrmPorownaj& okno, const QString& skrypt) {
        qputenv("POROWNAJ_PROJEKTY_PROCES", QFile::encodeName(skrypt));
        test::Testuj(okno);
        qunsetenv("POROWNAJ_PROJEKTY_PROCES");
    }
    // A label's whole text: a text cut to the label's width is whole in its tip.
    static QString Caly_tekst(const QLabel* l) { return l->toolTip().isEmpty() ? l->text() : l->toolTip(); }
    static void Gotowe_do_nastepnego(const TfrmPorownaj& okno) {
        EXPECT_FALSE(okno.W_trakcie());
        EXPECT_TRUE(okno.TestujBtn->isEnabled());
        EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
        EXPECT_EQ(okno.ProgressBar1->minimum(), 0);
        EXPECT_EQ(okno.ProgressBar1->maximum(), 100);
        EXPECT_EQ(okno.ProgressBar1->value(), 0);
    }
};

TEST_F(OknoWUzyciu, StanPoKazdymZakonczeniu) {
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotuj;
        std::function<int(TfrmPorownaj&, const QString&, int)> odpowiedz;
        QString status;
        QString podsumowanie;
    };
    const QString kNiePorownanoPoEmitorach =
        QStringLiteral(" Nie porównano: siatka obliczeniowa, tło i opcje substancji, róża wiatrów.");
    auto nie = [](TfrmPorownaj&, const QString&, int f) { return f == MB_YESNO_PYTANIE ? int(ID_NIE) : int(ID_OK); };
    const std::vector<Przypadek> przypadki = {
        {"ukonczony", [this] { Projekty_z_roznicami(); }, nie, QStringLiteral("Porównanie ukończone."),
         QStringLiteral("Znaleziono 1 emitor o zgodnych danych. Różnice: emitory 2.")},
        {"nie na pytanie", [this] { Projekty_z_roznicami(1); }, nie,
         QStringLiteral("Porównanie zatrzymane (sekcja: emitory).") + kNiePorownanoPoEmitorach,
         QStringLiteral("Różnice: emitory 1.")},
        {"brak pliku", [] {}, nie, QStringLiteral("Porównania nie wykonano. Nie znaleziono pliku: ") + p1, QString()},
        {"biblioteka",
         [this] {
             Projekty_z_roznicami();
             Zapisz_plik_biblioteki(Plik(u"nie_ma.fb"_s));
         },
         nie,
         QStringLiteral("Porównania nie wykonano. Nie można się połączyć do biblioteki substancji i róż wiatrów: ") +
             Plik(u"nie_ma.fb"_s) + QLatin1Char(' '),
         QString()},
        {"blad bazy",
         [this] {
             Projekty_z_roznicami();
             Projekt p(p2);
             p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 12.5}, {u"XE"_s, 3.0}});
             p.Emitor(u"E2"_s);
             p.Wykonaj(u"DROP TABLE PUNKTY"_s);
         },
         nie,
         QStringLiteral(
             "Porównanie przerwał błąd (sekcja: siatka obliczeniowa). Nie porównano: tło i opcje substancji, "
             "róża wiatrów."),
         QStringLiteral("Znaleziono 1 emitor o zgodnych danych. Różnice: emitory 2.")},
        {"przerwij", [this] { Projekty_z_roznicami(1); },
         [](TfrmPorownaj& okno, const QString& tytul, int) {
             if (tytul != QStringLiteral("Potwierdzenie")) return int(ID_OK);
             okno.PrzerwijBtnClick();
             // Until the run has returned, no second run may start.
             EXPECT_FALSE(okno.TestujBtn->isEnabled());
             EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
             EXPECT_EQ(okno.InfoLbl->text(), QStringLiteral("Przerywanie porównania..."));
             return int(ID_TAK);
         },
         QStringLiteral("Porównanie przerwane przez użytkownika (sekcja: emitory).") + kNiePorownanoPoEmitorach,
         QStringLiteral("Różnice: emitory 1.")},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QFile::remove(p1);
        QFile::remove(p2);
        Zapisz_plik_biblioteki(lib);
        p.przygotuj();
        Komunikaty k;
        TfrmPorownaj okno({p1, p2});
        k.odpowiedz = [&](const QString& t, const QString&, int f) { return p.odpowiedz(okno, t, f); };
        okno.ProgressBar1->setValue(70); // left over from an earlier run
        test::Testuj(okno);
        Gotowe_do_nastepnego(okno);
        if (p.status.endsWith(u' '))
            EXPECT_TRUE(Caly_tekst(okno.InfoLbl).startsWith(p.status)) << Caly_tekst(okno.InfoLbl).toStdString();
        else
            EXPECT_EQ(Caly_tekst(okno.InfoLbl), p.status);
        EXPECT_EQ(Caly_tekst(okno.Info2), p.podsumowanie);
    }
}

// A comparison process that dies or hangs in the middle of reading (a stand-in for it): the window
// says which file was being read, keeps the rows received and compares again.
TEST_F(OknoWUzyciu, ProcesPorownaniaUmieraLubZawisa) {
    Projekty_z_roznicami();
    PlikIni(Plik_ini_programu()).Zapisz(u"FIREBIRD"_s, u"CZAS_OCZEKIWANIA"_s, u"1"_s);
    const QString poczatek = uR"(#!/bin/bash
printf 'zelvok-protokol\t2\nsekcja\temitory\nwiersz_emitora\tE1\tE1 Wysokości \t10\t12,5\n'
printf 'zyje\t3\tprojekt2\n'
)"_s;
    struct Przypadek {
        const char* nazwa;
        QString koniec_skryptu, komunikat;
    };
    const Przypadek przypadki[] = {
        {"zabity", u"sleep 0.2; kill -9 $$\n"_s,
         u"Proces porównania zakończył się nieoczekiwanie podczas odczytu pliku projektu nr 2: "_s + p2 +
             u". Plik może być uszkodzony. Różnice znalezione do tej chwili pozostają na liście."_s},
        {"zawieszony", u"while true; do printf 'zyje\\t3\\tprojekt2\\n'; sleep 0.1; done\n"_s,
         u"Odczyt pliku projektu nr 2: "_s + p2 +
             u" nie postępuje od 3 s; porównanie przerwano. Plik może być uszkodzony. Różnice znalezione do tej "
             u"chwili pozostają na liście."_s},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString skrypt = Zastepczy_proces(poczatek + p.koniec_skryptu);
        Komunikaty k;
        TfrmPorownaj okno({p1, p2});
        Testuj_przez(okno, skrypt);
        Gotowe_do_nastepnego(okno);
        ASSERT_EQ(k.pokazane.size(), 1u);
        EXPECT_EQ(k.pokazane[0].first, u"Błąd"_s);
        EXPECT_EQ(k.pokazane[0].second, p.komunikat);
        ASSERT_EQ(okno.ListView->Liczba_wierszy(), 1);
        EXPECT_EQ(okno.ListView->Tekst(0, 0), u"E1 Wysokości "_s);
        EXPECT_EQ(okno.Ostatni_raport().stan, StanKonca::Blad);
        // The next run is the real process's, in full.
        test::Testuj(okno);
        EXPECT_EQ(k.pokazane.size(), 1u);
        EXPECT_EQ(okno.ListView->Liczba_wierszy(), 2);
        EXPECT_EQ(Caly_tekst(okno.InfoLbl), u"Porównanie ukończone."_s);
    }
}

// The map beside the list, from a comparison process that sends it: a click on an emitter shows
// exactly its rows (not those of E20 too), and a selected row rings its emitter on the map.
TEST_F(OknoWUzyciu, MapaIListaWskazujaTenSamEmitor) {
    Projekty_z_roznicami();
    const QString skrypt = Zastepczy_proces(uR"(#!/bin/bash
printf 'zelvok-protokol\t2\nsekcja\temitory\n'
printf 'wiersz_emitora\tE2\tE2 Wysokości \t10\t12,5\n'
printf 'wiersz_emitora\tE2\t    Współrzędna X\t100\t300\n'
printf 'wiersz_emitora\tE20\tE20 Wysokości \t7\t8\n'
printf 'mapa_emitor\tE1\tzgodny\t0 0 0 0 0 0 0 0 0\t0 0 0 0 0 0 0 0 0\n'
printf 'mapa_emitor\tE2\trozny\t0 0 100 500 0 0 0 0 0\t0 0 300 500 0 0 0 0 0\n'
printf 'mapa_emitor\tE20\trozny\t0 0 900 900 0 0 0 0 0\t0 0 900 900 0 0 0 0 0\n'
printf 'koniec\tukonczony\tprzebieg\t\t\t\t-1\t\t\n'
)"_s);
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    okno.resize(900, 600);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    Testuj_przez(okno, skrypt);
    ASSERT_EQ(okno.ListView->Liczba_wierszy(), 3);
    okno.MapaBtn->click();
    ASSERT_TRUE(okno.MapaPanel->isVisible());
    WidokMapy* mapa = okno.MapaPanel->Widok_mapy();
    ASSERT_NE(mapa->Mapa(), nullptr);
    ASSERT_EQ(mapa->Mapa()->emitory.size(), 3u);
    QTest::qWait(50);

    // E2 is drawn at project 2's place and answers at project 1's too (it moved).
    const QPoint e2 = mapa->Biezacy_widok().Na_ekran({300, 500}).toPoint();
    ASSERT_EQ(mapa->Emitor_w(e2), std::optional<QString>(u"E2"_s));
    EXPECT_EQ(mapa->Emitor_w(mapa->Biezacy_widok().Na_ekran({100, 500}).toPoint()), std::optional<QString>(u"E2"_s));
    QTest::mouseClick(mapa, Qt::LeftButton, {}, e2);
    EXPECT_EQ(okno.FiltrEd->text(), u"E2"_s);
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 2);
    EXPECT_EQ(okno.ListView->Widoczne().size(), 2u);
    EXPECT_EQ(mapa->Wyroznione(), std::vector<int>{1});

    // A row selected in the list: its emitter ringed on the map.
    okno.FiltrEd->clear();
    const QModelIndex e20 = okno.ListView->model()->index(2, 0);
    okno.ListView->setCurrentIndex(e20);
    EXPECT_EQ(mapa->Wyroznione(), std::vector<int>{2});
    // A click where there is no emitter changes nothing.
    QTest::mouseClick(mapa, Qt::LeftButton, {}, mapa->Biezacy_widok().Na_ekran({600, 100}).toPoint());
    EXPECT_EQ(okno.FiltrEd->text(), QString());
    // A new run clears the old map at once.
    okno.ZamienBtnClick();
    EXPECT_EQ(mapa->Mapa(), nullptr);
    // The real comparison process sends the map of the real pair: E1 moved and higher, E2 equal.
    okno.ZamienBtnClick();
    test::Testuj(okno);
    ASSERT_NE(mapa->Mapa(), nullptr);
    ASSERT_EQ(mapa->Mapa()->emitory.size(), 2u);
    EXPECT_EQ(mapa->Mapa()->emitory[0].symbol, u"E1"_s);
    EXPECT_EQ(mapa->Mapa()->emitory[0].stan, StanEmitora::Rozny);
    EXPECT_EQ(mapa->Mapa()->emitory[0].g2->x, 3.0);
    EXPECT_EQ(mapa->Mapa()->emitory[1].stan, StanEmitora::Zgodny);
    EXPECT_TRUE(mapa->Mapa()->siatka1.has_value());
    EXPECT_EQ(okno.Ostatni_raport().mapa.get(), mapa->Mapa()); // the reports get the same map
}

// With the map open the window stays on a laptop's screen, and the list's three columns share the
// list's width so that "Projekt 2" stays in view, down to the narrowest list the splitter allows.
// The map fits itself to a new size until it is zoomed.
TEST_F(OknoWUzyciu, MapaNaMalymEkranieOknoIKolumnyMieszczaSie) {
    Projekty_z_roznicami();
    const QString skrypt = Zastepczy_proces(uR"(#!/bin/bash
printf 'zelvok-protokol\t2\nsekcja\temitory\n'
printf 'wiersz_emitora\tE2\tE2 Wysokości \t10\t12,5\n'
printf 'mapa_emitor\tE1\tzgodny\t0 0 0 0 0 0 0 0 0\t0 0 0 0 0 0 0 0 0\n'
printf 'mapa_emitor\tE2\trozny\t0 0 100 500 0 0 0 0 0\t0 0 300 500 0 0 0 0 0\n'
printf 'koniec\tukonczony\tprzebieg\t\t\t\t-1\t\t\n'
)"_s);
    const auto projekt2_widac = [](const TfrmPorownaj& okno) {
        const QHeaderView* h = okno.ListView->header();
        return h->sectionViewportPosition(2) >= 0 &&
               h->sectionViewportPosition(2) + h->sectionSize(2) <= okno.ListView->viewport()->width();
    };
    const struct {
        int ekran;
        QSize okno; // before the map: the designed size, and a window as wide as the screen
    } przypadki[] = {{1366, {848, 510}}, {1024, {848, 510}}, {1366, {1340, 700}}, {1024, {1000, 700}}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.ekran << " " << p.okno.width());
        QScreen* ekran = test::Ekran_o_szerokosci(p.ekran);
        ASSERT_NE(ekran, nullptr) << "the window tests' screens are set up in main_testow.cpp";
        Komunikaty k;
        TfrmPorownaj okno({p1, p2});
        // Placed well right of the screen's left edge: the wider window must move left.
        test::Na_ekranie(okno, ekran, {std::max(0, p.ekran - p.okno.width() - 10), 10});
        okno.resize(p.okno);
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        ASSERT_EQ(okno.screen(), ekran);
        Testuj_przez(okno, skrypt);
        okno.MapaBtn->click();
        QTest::qWait(30);
        const QRect dostepne = ekran->availableGeometry();
        EXPECT_TRUE(dostepne.contains(okno.frameGeometry()))
            << okno.frameGeometry().x() << "+" << okno.frameGeometry().width();
        EXPECT_GE(okno.width(), std::min(p.okno.width() + 300, dostepne.width() - 40)); // room for the map
        EXPECT_GE(okno.MapaPanel->width(), 300);
        EXPECT_TRUE(projekt2_widac(okno)) << okno.ListView->width();
        // The list as narrow as the splitter lets it be.
        okno.Podzial->setSizes({0, okno.width()});
        QTest::qWait(30);
        EXPECT_LE(okno.ListView->width(), 260);
        EXPECT_TRUE(projekt2_widac(okno)) << okno.ListView->width();
        EXPECT_GE(okno.ListView->columnWidth(0), okno.ListView->columnWidth(1));

        // The map follows the window's size while it shows the whole plant.
        WidokMapy* mapa = okno.MapaPanel->Widok_mapy();
        okno.Podzial->setSizes({okno.width() / 2, okno.width() / 2});
        QTest::qWait(30);
        const double skala = mapa->Biezacy_widok().skala;
        okno.resize(okno.width() - 100, okno.height() - 100);
        QTest::qWait(30);
        // Fitted again: the whole plant in the new area, as a fresh map would show it.
        const Widok caly = Widok::Dopasowany(mapa->Uklad().zasieg, mapa->Biezacy_widok().obszar,
                                             Miejsce_legendy(*mapa->Mapa(), mapa->Uklad()));
        EXPECT_NE(mapa->Biezacy_widok().skala, skala);
        EXPECT_DOUBLE_EQ(mapa->Biezacy_widok().skala, caly.skala);
        EXPECT_TRUE(mapa->Biezacy_widok().Widoczny_swiat().contains(mapa->Uklad().zasieg));
        // Zoomed in by the user: a new size keeps the scale.
        QWheelEvent kolko(QPointF(mapa->rect().center()), mapa->mapToGlobal(QPointF(mapa->rect().center())), {},
                          {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(mapa, &kolko);
        const double powiekszona = mapa->Biezacy_widok().skala;
        EXPECT_GT(powiekszona, mapa->Biezacy_widok().skala * 0.99);
        okno.resize(okno.width() + 60, okno.height());
        QTest::qWait(30);
        EXPECT_DOUBLE_EQ(mapa->Biezacy_widok().skala, powiekszona);
    }
}

// Emitters on one stack (E2, K7 and L1 at one point): one marker, a tooltip naming each with its
// status, and a click shows the rows of all of them (K7, equal, has none); the list's filter takes
// the symbols as the map gives them.
TEST_F(OknoWUzyciu, MapaEmitoryWJednymPunkcieKlikniecieFiltrujeWszystkie) {
    Projekty_z_roznicami();
    const QString skrypt = Zastepczy_proces(uR"(#!/bin/bash
printf 'zelvok-protokol\t2\nsekcja\temitory\n'
printf 'wiersz_emitora\tE2\tE2 Wysokości \t10\t12,5\n'
printf 'wiersz_emitora\tE2\t    Współrzędna X\t100\t300\n'
printf 'wiersz_emitora\tL1\tL1 Nowy emitor \t\tjest\n'
printf 'wiersz_emitora\tE20\tE20 Wysokości \t7\t8\n'
printf 'mapa_emitor\tK7\tzgodny\t0 0 300 500 0 0 0 0 0\t0 0 300 500 0 0 0 0 0\n'
printf 'mapa_emitor\tE2\trozny\t0 0 300 500 0 0 0 0 0\t0 0 300 500 0 0 0 0 0\n'
printf 'mapa_emitor\tL1\ttylko2\t\t0 0 300 500 0 0 0 0 0\n'
printf 'mapa_emitor\tE20\trozny\t0 0 900 900 0 0 0 0 0\t0 0 900 900 0 0 0 0 0\n'
printf 'koniec\tukonczony\tprzebieg\t\t\t\t-1\t\t\n'
)"_s);
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    okno.resize(1000, 600);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    Testuj_przez(okno, skrypt);
    ASSERT_EQ(okno.ListView->Liczba_wierszy(), 4);
    okno.MapaBtn->click();
    WidokMapy* mapa = okno.MapaPanel->Widok_mapy();
    ASSERT_NE(mapa->Mapa(), nullptr);
    ASSERT_EQ(mapa->Uklad().stosy.size(), 1u);
    QTest::qWait(50);
    const QPoint stos = mapa->Biezacy_widok().Na_ekran({300, 500}).toPoint();
    EXPECT_EQ(mapa->Emitor_w(stos), std::optional<QString>(u"E2, L1, K7"_s));
    // The tooltip: each of them with its status.
    QHelpEvent pomoc(QEvent::ToolTip, stos, mapa->mapToGlobal(stos));
    QApplication::sendEvent(mapa, &pomoc);
    const QString podpowiedz = QToolTip::text();
    EXPECT_TRUE(podpowiedz.startsWith(u"3 emitory w jednym punkcie"_s)) << podpowiedz.toStdString();
    for (const QString& s :
         {u"E2 — "_s + Opis_stanu_emitora(StanEmitora::Rozny), u"L1 — "_s + Opis_stanu_emitora(StanEmitora::Tylko2),
          u"K7 — "_s + Opis_stanu_emitora(StanEmitora::Zgodny)})
        EXPECT_TRUE(podpowiedz.contains(s)) << s.toStdString();
    QToolTip::hideText();
    // A click: the rows of every emitter there, all three ringed.
    QTest::mouseClick(mapa, Qt::LeftButton, {}, stos);
    EXPECT_EQ(okno.FiltrEd->text(), u"E2, L1, K7"_s);
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 3);
    EXPECT_EQ(mapa->Wyroznione().size(), 3u);
    // A single emitter still filters to itself alone; a text with ", " that names no emitter is
    // looked for as text.
    QTest::mouseClick(mapa, Qt::LeftButton, {}, mapa->Biezacy_widok().Na_ekran({900, 900}).toPoint());
    EXPECT_EQ(okno.FiltrEd->text(), u"E20"_s);
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 1);
    okno.FiltrEd->setText(u"X9, Y9"_s);
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 0);
}

TEST_F(OknoWUzyciu, PasekPostepuZajetyOdStartuIZerowanyNaKoniec) {
    Projekty_z_roznicami();
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    okno.ProgressBar1->setValue(100);
    okno.TestujBtnClick();
    // Until the first compared emitter moves it, the bar says that work goes on.
    EXPECT_EQ(okno.ProgressBar1->maximum(), 0);
    ASSERT_TRUE(test::Czekaj_na_koniec(okno));
    EXPECT_EQ(okno.ProgressBar1->maximum(), 100);
    EXPECT_EQ(okno.ProgressBar1->value(), 0);
    Gotowe_do_nastepnego(okno);
}

// Every row of the list keeps the section and the emitter the run gave it, as the saved report does.
TEST_F(OknoWUzyciu, WierszeListyWSekcjachPrzebiegu) {
    Projekty_z_roznicami(1);
    Komunikaty k;
    k.odpowiedz = [](const QString&, const QString&, int f) {
        return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
    };
    TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    const std::vector<WierszRaportu> lista = okno.ListView->Wiersze();
    const std::vector<WierszRaportu> model = okno.Ostatni_raport().wiersze;
    ASSERT_EQ(lista.size(), model.size());
    ASSERT_GE(lista.size(), 3u);
    bool jest_bez_emitora = false, jest_emitor = false;
    for (std::size_t i = 0; i < lista.size(); ++i) {
        SCOPED_TRACE(lista[i].opis.toStdString());
        EXPECT_EQ(lista[i].sekcja, Sekcja::Emitory);
        EXPECT_EQ(lista[i].sekcja, model[i].sekcja);
        EXPECT_EQ(lista[i].emitor, model[i].emitor);
        jest_bez_emitora |= lista[i].emitor.isEmpty(); // "Liczba emitorów"
        jest_emitor |= lista[i].emitor == QLatin1String("E1");
    }
    EXPECT_TRUE(jest_bez_emitora);
    EXPECT_TRUE(jest_emitor);
    Gotowe_do_nastepnego(okno);
}

TEST(FiltrListy, TekstSymbolISekcja) {
    const std::vector<WierszRaportu> w = {
        {Sekcja::Okresy, u""_s, u"Liczba okresów "_s, u"1"_s, u"2"_s},
        {Sekcja::Emitory, u"E1"_s, u"E1 Wysokości "_s, u"10"_s, u"12"_s},
        {Sekcja::Emitory, u"E1"_s, u"   Współrzędna X\r"_s, u"2"_s, u"3"_s},
        {Sekcja::Emitory, u"E11"_s, u"E11 Wysokości "_s, u"5"_s, u"6"_s},
        {Sekcja::Emitory, u"E11"_s, u"    Współrzędna Y\r"_s, u"7"_s, u"8"_s},
        {Sekcja::Emitory, u"K3"_s, u"Brak w projekcie nr 2 emitora o symbolu: \"K3\""_s, u""_s, u""_s},
        {Sekcja::Tlo, u""_s, u"Inne tło dla: benzen"_s, u"0"_s, u"1,5"_s},
    };
    using W = std::vector<bool>;
    struct Przypadek {
        QString tekst;
        int sekcja;
        W oczekiwane;
    };
    const std::vector<Przypadek> przypadki = {
        {u""_s, -1, W(7, true)},
        {u"  "_s, -1, W(7, true)},
        {u"e1"_s, -1, {false, true, true, false, false, false, false}},            // a symbol: that emitter only
        {u"współrzędna y"_s, -1, {false, false, false, true, true, false, false}}, // its emitter's first row above it
        {u"1,5"_s, -1, {false, false, false, false, false, false, true}},          // values are searched too
        {u"k3"_s, -1, {false, false, false, false, false, true, false}},
        {u""_s, static_cast<int>(Sekcja::Okresy), {true, false, false, false, false, false, false}},
        {u"Wysokości"_s, static_cast<int>(Sekcja::Tlo), W(7, false)},
        {u"nic takiego"_s, -1, W(7, false)},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Widoczne_wiersze(w, p.tekst, p.sekcja), p.oczekiwane) << p.tekst.toStdString();
    const auto liczby = Liczby_w_sekcjach(w);
    EXPECT_EQ(Podsumowanie_sekcji(liczby),
              QStringLiteral("Różnice: okresy obliczeniowe 1, emitory 5, tło i opcje substancji 1."));
    EXPECT_EQ(Podsumowanie_sekcji({}), QStringLiteral("Brak różnic."));
}

TEST_F(OknoWUzyciu, FiltrISekcjeWOknie) {
    Projekty_z_roznicami();
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    ASSERT_EQ(okno.ListView->Liczba_wierszy(), 2);
    EXPECT_EQ(okno.SekcjaCb->itemText(0), QStringLiteral("Wszystkie (2)"));
    EXPECT_EQ(okno.SekcjaCb->itemText(2), QStringLiteral("Emitory (2)"));
    okno.FiltrEd->setText(QStringLiteral("współrzędna"));
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 2); // the match and its emitter's first row
    okno.FiltrEd->setText(QStringLiteral("wysokości"));
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 1);
    EXPECT_EQ(okno.LicznikFiltra->text(), QStringLiteral("1 z 2"));
    EXPECT_TRUE(okno.ListView->Komunikat_pustej().isEmpty());
    // "Kopiuj" copies the rows shown, as text in the list's format and as an HTML table.
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("E1 Wysokości \t10\t12,5\r\n"));
    okno.FiltrEd->clear();
    EXPECT_EQ(okno.LicznikFiltra->text(), QString());
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("E1 Wysokości \t10\t12,5\r\n   Współrzędna X\r\t2\t3\r\n"));
    const QString html = QApplication::clipboard()->mimeData()->html();
    EXPECT_TRUE(html.contains(u"<tr><td>E1 Wysokości </td><td>10</td><td>12,5</td></tr>"_s)) << html.toStdString();
    EXPECT_TRUE(html.contains(u"<tr><td>&nbsp;&nbsp;&nbsp;Współrzędna X</td><td>2</td><td>3</td></tr>"_s))
        << html.toStdString();
    okno.SekcjaCb->setCurrentIndex(okno.SekcjaCb->findData(static_cast<int>(Sekcja::Okresy)));
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 0);
    EXPECT_EQ(okno.LicznikFiltra->text(), QStringLiteral("0 z 2"));
    EXPECT_EQ(okno.ListView->Komunikat_pustej(), QStringLiteral("Żaden z 2 wierszy nie pasuje do filtra."));
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    // A new run keeps the chosen section and filters the new rows as they come.
    test::Testuj(okno);
    EXPECT_EQ(okno.ListView->Liczba_wierszy(), 2);
    EXPECT_EQ(okno.ListView->Liczba_widocznych(), 0);
}

TEST_F(OknoWUzyciu, KopiaZaznaczonychCtrlCIMenu) {
    Komunikaty k;
    TfrmPorownaj okno;
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    okno.ListView->Dodaj(u"A"_s, u"1"_s, u"2"_s, Sekcja::Okresy, u""_s);
    okno.ListView->Dodaj(u"E1 B"_s, u"3"_s, u"4"_s, Sekcja::Emitory, u"E1"_s);
    okno.ListView->Dodaj(u"   C\r"_s, u"5"_s, u"6"_s, Sekcja::Emitory, u"E1"_s);
    okno.ListView->Zaznacz(0);
    okno.ListView->Zaznacz(2);
    okno.ListView->setFocus();
    QApplication::clipboard()->clear();
    QTest::keyClick(okno.ListView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A\t1\t2\r\n   C\r\t5\t6\r\n"));

    const QList<QAction*> menu = okno.ListView->actions();
    ASSERT_EQ(menu.size(), 3);
    EXPECT_EQ(okno.ListView->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("Kopiuj zaznaczone"));
    EXPECT_EQ(menu[1]->text(), QStringLiteral("Kopiuj widoczne"));
    EXPECT_EQ(menu[2]->text(), QStringLiteral("Kolejność sprawdzania")); // the change column's sort undone
    menu[1]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), Tekst_schowka(okno.Wiersze()));
    // Selected rows that the filter hides are not copied.
    okno.FiltrEd->setText(u"B"_s);
    menu[0]->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(OknoWUzyciu, UpuszczoneplikiIZamiana) {
    TfrmPorownaj okno;
    auto upusc = [](PlikEdit* cel, const QList<QUrl>& adresy, const QString& tekst = QString()) {
        QMimeData dane;
        if (!adresy.isEmpty()) dane.setUrls(adresy);
        if (!tekst.isEmpty()) dane.setText(tekst);
        QDragEnterEvent wejscie(QPoint(5, 5), Qt::CopyAction, &dane, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cel, &wejscie);
        if (!wejscie.isAccepted()) return false;
        QDropEvent upuszczenie(QPointF(5, 5), Qt::CopyAction, &dane, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(cel, &upuszczenie);
        return upuszczenie.isAccepted();
    };
    EXPECT_TRUE(upusc(okno.fn1ed, {QUrl::fromLocalFile(p1)}));
    EXPECT_EQ(okno.fn1ed->text(), p1);
    EXPECT_EQ(okno.fn2ed->text(), QString());
    EXPECT_FALSE(upusc(okno.fn2ed, {}, QStringLiteral("zwykły tekst")));
    EXPECT_FALSE(upusc(okno.fn2ed, {QUrl(QStringLiteral("https://example.com/a.zelvok"))}));
    EXPECT_EQ(okno.fn2ed->text(), QString());
    EXPECT_TRUE(
        upusc(okno.fn2ed, {QUrl::fromLocalFile(u"/dane/a b.zelvok"_s), QUrl::fromLocalFile(u"/dane/ż.zelvok"_s)}));
    EXPECT_EQ(okno.fn1ed->text(), QStringLiteral("/dane/a b.zelvok"));
    EXPECT_EQ(okno.fn2ed->text(), QStringLiteral("/dane/ż.zelvok"));

    okno.ZamienBtn->click();
    EXPECT_EQ(okno.fn1ed->text(), QStringLiteral("/dane/ż.zelvok"));
    EXPECT_EQ(okno.fn2ed->text(), QStringLiteral("/dane/a b.zelvok"));
    EXPECT_EQ(okno.ZamienBtn->geometry(), QRect(22, 53, 28, 26)); // between the two paths, left of them

    // After a run the rows belong to the old order: swapping clears them; Kopiuj has nothing to copy.
    Projekty_z_roznicami(1);
    okno.fn1ed->setText(p1);
    okno.fn2ed->setText(p2);
    EXPECT_FALSE(okno.KopiujBtn->isEnabled()); // before the first run
    Komunikaty k;
    test::Testuj(okno);
    ASSERT_GT(okno.ListView->Liczba_wierszy(), 0);
    EXPECT_TRUE(okno.KopiujBtn->isEnabled());
    okno.ZamienBtn->click();
    EXPECT_EQ(okno.fn1ed->text(), p2);
    EXPECT_EQ(okno.ListView->Liczba_wierszy(), 0);
    EXPECT_FALSE(okno.KopiujBtn->isEnabled());
    EXPECT_FALSE(okno.ZapiszRaportBtn->isEnabled());
    EXPECT_TRUE(okno.InfoLbl->text().startsWith(u"Projekty zamieniono miejscami"_s))
        << okno.InfoLbl->text().toStdString();
}

// The history keeps absolute paths: a pair run with relative names opens the same files from any folder.
TEST_F(OknoWUzyciu, HistoriaZapisujeSciezkiBezwzgledne) {
    Projekty_z_roznicami(1);
    const QString poprzedni = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder()));
    {
        Komunikaty k;
        TfrmPorownaj okno({QFileInfo(p1).fileName(), QFileInfo(p2).fileName()});
        test::Testuj(okno);
    }
    QDir::setCurrent(poprzedni);
    Historia h(Historia::Plik_domyslny());
    ASSERT_TRUE(h.Wczytaj()) << h.Blad().toStdString();
    ASSERT_FALSE(h.Wpisy().empty());
    const auto [pierwsza, druga] = Historia::Sciezki(h.Wpisy().front());
    EXPECT_EQ(pierwsza, QFileInfo(p1).absoluteFilePath());
    EXPECT_EQ(druga, QFileInfo(p2).absoluteFilePath());
}

TEST_F(OknoWUzyciu, KlawiaturaSkrotyEnterIEsc) {
    Projekty_z_roznicami(1);
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    for (QPushButton* b : {okno.TestujBtn, okno.PrzerwijBtn, okno.KopiujBtn, okno.HistorybTN, okno.CloseBtn})
        EXPECT_TRUE(b->text().startsWith(u'&')) << b->text().toStdString();
    EXPECT_EQ(okno.FiltrLbl->buddy(), okno.FiltrEd);
    okno.show();
    okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&okno));

    // Esc while the emitter-count question is open: the run stops at its next check point.
    bool esc_wysylany = false;
    k.odpowiedz = [&](const QString& t, const QString&, int) {
        if (t != QStringLiteral("Potwierdzenie")) return int(ID_OK);
        QTest::keyClick(&okno, Qt::Key_Escape);
        esc_wysylany = true;
        return int(ID_TAK);
    };
    okno.fn1ed->Edit()->setFocus();
    QTest::keyClick(okno.fn1ed->Edit(), Qt::Key_Return); // Enter in a path runs the comparison
    ASSERT_TRUE(test::Czekaj_na_koniec(okno));
    EXPECT_TRUE(esc_wysylany);
    EXPECT_TRUE(Caly_tekst(okno.InfoLbl)
                    .startsWith(QStringLiteral("Porównanie przerwane przez użytkownika (sekcja: emitory).")));
    Gotowe_do_nastepnego(okno);

    // Esc without a run does nothing; Ctrl+F goes to the filter.
    QTest::keyClick(&okno, Qt::Key_Escape);
    EXPECT_TRUE(okno.isVisible());
    QTest::keyClick(&okno, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(okno.FiltrEd->hasFocus());
}

TEST_F(OknoWUzyciu, WyborBibliotekiZOkna) {
    Projekty_z_roznicami();
    Komunikaty k;
    const QString inna = Plik(u"inna.fb"_s);
    {
        Biblioteka b(inna);
        for (int i = 1; i <= 5; ++i) b.Substancja(QStringLiteral("substancja ") + QString::number(i));
        b.Zatwierdz();
    }
    TfrmPorownaj okno({p1, p2});
    EXPECT_TRUE(okno.Biblioteka->Tekst().startsWith(QStringLiteral("Biblioteka: ") + lib));
    test::Testuj(okno);
    EXPECT_EQ(okno.Biblioteka->Tekst(), QStringLiteral("Biblioteka: ") + lib + QStringLiteral(" (3 substancje)"));

    // A file that is no library: the message of the retry, nothing stored.
    const QString zla = Plik(u"zla.fb"_s);
    QFile f(zla);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest baza");
    f.close();
    Gdy_pokazane<TfrmDir>([zla](TfrmDir* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Plik bibliotek pakietu Zelvok FB"));
        d->fnEd()->setText(zla);
        d->OKBtnClick();
    });
    okno.Biblioteka->Przycisk()->click();
    ASSERT_TRUE(test::Czekaj_na_koniec(okno));
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(k.pokazane[0].first, QStringLiteral("Błąd podczas próby połączenia"));
    EXPECT_EQ(okno.Plik_biblioteki(), lib);
    EXPECT_EQ(Odczytaj_plik_biblioteki(), lib);

    // A working one: used at once and stored where the retry stores it.
    Gdy_pokazane<TfrmDir>([inna](TfrmDir* d) {
        d->fnEd()->setText(inna);
        d->OKBtnClick();
    });
    okno.Biblioteka->Przycisk()->click();
    ASSERT_TRUE(test::Czekaj_na_koniec(okno));
    EXPECT_EQ(okno.Plik_biblioteki(), inna);
    EXPECT_EQ(Odczytaj_plik_biblioteki(), inna);
    EXPECT_EQ(okno.Biblioteka->Tekst(), QStringLiteral("Biblioteka: ") + inna + QStringLiteral(" (5 substancji)"));
    // The rows still shown were compared with the library before.
    EXPECT_EQ(Caly_tekst(okno.InfoLbl), QStringLiteral("Wybrano bibliotekę ") + inna +
                                            QStringLiteral(". Lista pochodzi z porównania z poprzednią biblioteką (") +
                                            lib +
                                            QStringLiteral("); porównaj projekty ponownie przyciskiem \"Testuj\"."));
    ASSERT_EQ(okno.ListView->Liczba_wierszy(), 2);
    EXPECT_EQ(TfrmPorownaj().Plik_biblioteki(), inna); // the next start uses it
}

// "Testuj" with an empty field names that field, starts nothing and leaves nothing to save.
TEST_F(OknoWUzyciu, PustePoleSciezkiNazwane) {
    Projekty_z_roznicami();
    const struct {
        QStringList pola;
        QString komunikat;
    } przypadki[] = {
        {{QString(), p2}, u"Nie podano ścieżki pliku projektu nr 1."_s},
        {{u"   "_s, p2}, u"Nie podano ścieżki pliku projektu nr 1."_s},
        {{p1, QString()}, u"Nie podano ścieżki pliku projektu nr 2."_s},
        {{QString(), QString()}, u"Nie podano ścieżki pliku projektu nr 1."_s},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pola.join(u'|').toStdString());
        Komunikaty k;
        TfrmPorownaj okno(p.pola);
        okno.TestujBtnClick();
        EXPECT_FALSE(okno.W_trakcie());
        Gotowe_do_nastepnego(okno);
        ASSERT_EQ(k.pokazane.size(), 1u);
        EXPECT_EQ(k.pokazane[0], std::make_pair(u"Informacja"_s, p.komunikat));
        EXPECT_EQ(Caly_tekst(okno.InfoLbl), u"Porównania nie wykonano. "_s + p.komunikat);
        EXPECT_FALSE(okno.ZapiszRaportBtn->isEnabled());
        EXPECT_EQ(okno.Historia_porownan().Wpisy(), QStringList());
    }
}

// Before any run both status labels show four dots, also after the window got its size.
TEST_F(OknoWUzyciu, EtykietyStanuNaStarcie) {
    TfrmPorownaj okno({p1, p2});
    okno.show();
    okno.resize(okno.width() + 40, okno.height());
    QTest::qWait(50);
    for (QLabel* l : {okno.InfoLbl, okno.Info2}) {
        EXPECT_EQ(l->text(), u"...."_s);
        EXPECT_EQ(l->accessibleName(), u"...."_s);
    }
}

// "Zapisz raport…" only after a run that compared something; the status then names the file.
TEST_F(OknoWUzyciu, ZapisRaportuTylkoGdyJestCoZapisac) {
    Komunikaty k;
    QFile::remove(p1);
    QFile::remove(p2);
    TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    ASSERT_TRUE(Caly_tekst(okno.InfoLbl).startsWith(u"Porównania nie wykonano."_s));
    EXPECT_FALSE(okno.ZapiszRaportBtn->isEnabled());

    Projekty_z_roznicami();
    test::Testuj(okno);
    ASSERT_EQ(Caly_tekst(okno.InfoLbl), u"Porównanie ukończone."_s);
    ASSERT_TRUE(okno.ZapiszRaportBtn->isEnabled());
    test::OdpowiedzDialogu d;
    d.plik = Plik(u"raport"_s);
    d.filtr = u"Arkusz CSV (*.csv)"_s;
    d.Uzbroj();
    okno.ZapiszRaportBtn->click();
    ASSERT_TRUE(test::Czekaj_na_zapis(okno));
    EXPECT_TRUE(QFileInfo(Plik(u"raport.csv"_s)).isFile());
    EXPECT_EQ(Caly_tekst(okno.InfoLbl), u"Porównanie ukończone. Raport zapisano w pliku: "_s + Plik(u"raport.csv"_s));
    EXPECT_TRUE(okno.ZapiszRaportBtn->isEnabled()); // it may be saved again, in another form
}

TEST_F(OknoWUzyciu, OstrzezenieONumerachSubstancjiSpozaBiblioteki) {
    for (const bool drugi : {false, true}) {
        Projekt p(drugi ? p2 : p1);
        const int id = p.Emitor(u"E1"_s, {{u"ILE_ZAN"_s, qint64(1)}});
        p.Emisja(id, 1, drugi ? 2 : 250, 1.0);
    }
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    const QString uwaga = QStringLiteral("Uwaga: projekt nr 1 używa substancji nr do 250, biblioteka ma ich 3.");
    EXPECT_TRUE(Caly_tekst(okno.InfoLbl).startsWith(uwaga + u" Porównanie ukończone."_s))
        << Caly_tekst(okno.InfoLbl).toStdString();
    EXPECT_TRUE(okno.Biblioteka->Etykieta()->toolTip().contains(uwaga));
    EXPECT_TRUE(okno.TestujBtn->isEnabled());

    EXPECT_EQ(Ostrzezenie_o_substancjach(3, 2, 3), QString());
    EXPECT_EQ(Ostrzezenie_o_substancjach(0, 0, 0), QString());
    // Each number once, with the project that uses it.
    EXPECT_EQ(Ostrzezenie_o_substancjach(7, 9, 6),
              QStringLiteral("Uwaga: projekt nr 1 używa substancji nr do 7, projekt nr 2 do 9, biblioteka ma ich 6."));
    EXPECT_EQ(Ostrzezenie_o_substancjach(300, 300, 6),
              QStringLiteral("Uwaga: oba projekty używają substancji nr do 300, biblioteka ma ich 6."));
    EXPECT_EQ(Ostrzezenie_o_substancjach(1, 9, 6),
              QStringLiteral("Uwaga: projekt nr 2 używa substancji nr do 9, biblioteka ma ich 6."));
}

TEST(ArgumentyOkna, SciezkiITestuj) {
    struct Przypadek {
        QStringList argumenty;
        QStringList sciezki;
        bool testuj;
    };
    const std::vector<Przypadek> przypadki = {
        {{}, {}, false},
        {{u"a.zelvok"_s, u"b.zelvok"_s}, {u"a.zelvok"_s, u"b.zelvok"_s}, false},
        {{u"--testuj"_s, u"a.zelvok"_s, u"b.zelvok"_s}, {u"a.zelvok"_s, u"b.zelvok"_s}, true},
        {{u"a.zelvok"_s, u"b.zelvok"_s, u"--testuj"_s}, {u"a.zelvok"_s, u"b.zelvok"_s}, true},
        {{u"--testuj"_s, u"--"_s, u"--testuj"_s, u"b"_s}, {u"--testuj"_s, u"b"_s}, true},
        {{u"--testuj"_s, u"--"_s, u"-x"_s}, {u"-x"_s}, true},
    };
    for (const Przypadek& p : przypadki) {
        const ArgumentyOkna a = Czytaj_argumenty_okna(p.argumenty);
        EXPECT_EQ(a.sciezki, p.sciezki) << p.argumenty.join(u' ').toStdString();
        EXPECT_EQ(a.testuj, p.testuj) << p.argumenty.join(u' ').toStdString();
        EXPECT_TRUE(a.blad.isEmpty()) << a.blad.toStdString();
    }
    // Errors, before any window shows (the program then ends with exit code 2).
    const struct {
        QStringList argumenty;
        const char* poczatek;
    } bledy[] = {
        {{u"a"_s, u"b"_s, u"c"_s}, "Za dużo argumentów: c"},
        {{u"--foo"_s, u"a"_s}, "Nieznana opcja: --foo"},
        {{u"--testuj=1"_s}, "Opcja --testuj nie przyjmuje wartości"},
    };
    for (const auto& b : bledy) {
        const ArgumentyOkna a = Czytaj_argumenty_okna(b.argumenty);
        EXPECT_TRUE(a.blad.startsWith(QString::fromUtf8(b.poczatek))) << a.blad.toStdString();
        EXPECT_TRUE(a.blad.endsWith(u"Opis opcji: porownaj_projekty --help"_s)) << a.blad.toStdString();
    }
}

TEST(DialogPliku, FiltrTytulIPolskieTeksty) {
    EXPECT_EQ(Filtr_qt(u"projekty Zelvok FB (*.zelvok)|*.zelvok"_s), QStringLiteral("projekty Zelvok FB (*.zelvok)"));
    EXPECT_EQ(Filtr_qt(u"Pliki baz danych FireBird|*.fb|Wszystkie pliki|*"_s),
              QStringLiteral("Pliki baz danych FireBird (*.fb);;Wszystkie pliki (*)"));
    ASSERT_TRUE(Zaladuj_tlumaczenie_qt(*qApp)) << "qtbase_pl.qm is not installed";
    PlikEdit e;
    e.Ustaw_filtr(u"projekty Zelvok FB (*.zelvok)|*.zelvok"_s);
    QString tytul;
    QStringList filtry, etykiety;
    bool natywny = true;
    Gdy_pokazane<QFileDialog>([&](QFileDialog* d) {
        tytul = d->windowTitle();
        filtry = d->nameFilters();
        natywny = !d->testOption(QFileDialog::DontUseNativeDialog);
        for (const QLabel* l : d->findChildren<QLabel*>()) etykiety << l->text();
        d->reject();
    });
    e.Przycisk()->click();
    EXPECT_EQ(tytul, QStringLiteral("Otwórz"));
    EXPECT_EQ(filtry, QStringList{QStringLiteral("projekty Zelvok FB (*.zelvok)")});
    EXPECT_FALSE(natywny);
    const QString wszystkie = etykiety.join(u'|');
    for (const char* angielski : {"Look in", "File name", "Files of type"})
        EXPECT_FALSE(wszystkie.contains(QLatin1String(angielski))) << wszystkie.toStdString();
}

TEST_F(OknoWUzyciu, HistoriaDwieLinieWysrodkowanaNadOknem) {
    Historia h(Historia::Plik_domyslny());
    const QString dluga1 = u"/dane/projekty/"_s + QString(120, u'a') + u"/p1.zelvok"_s;
    const QString dluga2 = u"/dane/projekty/"_s + QString(120, u'b') + u"/p2.zelvok"_s;
    ASSERT_TRUE(h.Dodaj(dluga1, dluga2));
    TfrmPorownaj okno;
    okno.move(100, 80);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QString wyswietlany;
    QPoint srodek;
    QTimer::singleShot(0, [&] {
        TfrmTLista& d = frmTLista();
        wyswietlany = d.Lista()->item(0)->text();
        srodek = d.frameGeometry().center();
        d.OKBtn()->click();
    });
    okno.HistorybTNClick();
    EXPECT_EQ(wyswietlany, u"1: "_s + dluga1 + u"\n2: "_s + dluga2);
    EXPECT_LE((srodek - okno.frameGeometry().center()).manhattanLength(), 4);
    EXPECT_EQ(okno.fn1ed->text(), dluga1);
    EXPECT_EQ(okno.fn2ed->text(), dluga2);
}

TEST_F(OknoWUzyciu, WiekszeOknoPoszerzaSciezkiIOpis) {
    TfrmPorownaj okno;
    okno.show();
    okno.resize(1048, 610);
    EXPECT_EQ(okno.fn1ed->geometry(), QRect(56, 30, 769, 22));
    EXPECT_EQ(okno.KopiujBtn->geometry(), QRect(862, 118, 113, 30));
    EXPECT_EQ(okno.ListView->columnWidth(0), 600);
    EXPECT_EQ(QRect(okno.ListView->mapTo(&okno, QPoint()), okno.ListView->size()), QRect(0, 200, 1048, 400));
    okno.resize(848, 510);
    EXPECT_EQ(okno.fn1ed->geometry(), QRect(56, 30, 569, 22));
    EXPECT_EQ(okno.TestujBtn->geometry(), QRect(56, 117, 120, 30));
}

// At the designed size, after a run of the sample pair: no label, button, check box or chooser
// clips its text; the status and the summary elide a longer text and keep it whole as their
// tooltip and accessible name; the library keeps to the right of the chooser.
TEST_F(OknoWUzyciu, NicNieObcietePrzyProjektowymRozmiarze) {
    Projekty_z_roznicami(1);
    Komunikaty k;
    k.odpowiedz = [](const QString&, const QString&, int f) {
        return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
    };
    TfrmPorownaj okno({p1, p2});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    test::Testuj(okno);
    okno.SekcjaCb->setCurrentIndex(okno.SekcjaCb->count() - 2); // "Tło i opcje substancji (0)", the longest
    QTest::qWait(50);
    ASSERT_EQ(okno.size(), QSize(848, 510));
    for (QWidget* w : okno.findChildren<QWidget*>()) {
        if (!w->isVisible() || w == okno.InfoLbl || w == okno.Info2) continue;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        auto* l = qobject_cast<QLabel*>(w);
        if (l && l->parentWidget() == okno.Biblioteka) continue; // shortens the path in its middle
        if (l || qobject_cast<QComboBox*>(w)) {
            EXPECT_GE(w->width(), w->sizeHint().width());
        }
        // A button's text and icon fit (the style's minimum width of a button is not asked for: "i"
        // is as narrow as designed).
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QString tekst = b->text();
            tekst.remove(QLatin1Char('&'));
            const int ikona = b->icon().isNull() ? 0 : b->iconSize().width() + (tekst.isEmpty() ? 0 : 4);
            const int margines = tekst.isEmpty() ? 0 : 6;
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(tekst) + ikona + margines) << tekst.toStdString();
        }
    }
    EXPECT_GE(okno.Biblioteka->geometry().left(), okno.SekcjaCb->geometry().right());
    for (QLabel* l : {okno.InfoLbl, okno.Info2}) {
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
        const QString caly = l->toolTip().isEmpty() ? l->text() : l->toolTip();
        EXPECT_EQ(l->accessibleName(), caly);
    }
    EXPECT_FALSE(okno.Info2->accessibleName().isEmpty());
}

} // namespace
