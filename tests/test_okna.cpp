/*
 * Tests for the two-project comparison window, its history of compared pairs, the list-choice
 * dialog, the library file dialog and the message boxes. Window tests use the Okno fixture, which
 * starts the program and records the library path before each test, so every window is built with
 * a known library. Modal dialogs are driven from timer lambdas queued before the blocking call,
 * since the call does not return until the dialog closes. Komunikaty captures the shown messages
 * (title and text in pokazane) and answers them through odpowiedz. Two symlink tests check that a
 * planted link in a world-writable folder is neither written through nor read as history.
 */
#include "Czekaj_okno.h"
#include "Gdy_pokazane.h"
#include "Komunikaty.h"
#include "Lista.h"
#include "Okna.h"
#include "PanelBiblioteki.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Podrecznik.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "Tlista.h"
#include "narzedzia/Komunikat.h"
#include "porownaj_projekty_u.h"
#include "ustawienia/Historia.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using namespace zelvok::gui;
using zelvok::test::Komunikaty;
using zelvok::test::Przebieg;

namespace {

// Fixture for tests that need the comparison window; the base SetUp must run first so
// Start_programu and the library path see a prepared environment.
class Okno : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Start_programu(QStringLiteral("porownaj_projekty"));
        // Stores lib as the library path; tests that need a missing or unnamed library overwrite
        // it afterwards.
        Zapisz_plik_biblioteki(lib);
    }
};

TEST_F(Okno, KontrolkiTekstyIPolozenie) {
    TfrmPorownaj okno({p1, p2});
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Porównanie dwóch projektów pakietu \"Zelvok FB\""));
    // The window is 848 by 510: the list at y 200 with height 300 ends at 500, and the 10-pixel
    // progress bar fills the last rows up to 510.
    EXPECT_EQ(okno.size(), QSize(848, 510));
    EXPECT_EQ(okno.fn1ed->text(), p1);
    EXPECT_EQ(okno.fn2ed->text(), p2);
    EXPECT_EQ(okno.TestujBtn->geometry(), QRect(56, 117, 120, 30));
    EXPECT_EQ(okno.PrzerwijBtn->geometry(), QRect(240, 117, 120, 30));
    EXPECT_EQ(okno.KopiujBtn->geometry(), QRect(662, 118, 113, 30));
    EXPECT_EQ(okno.fn2ed->geometry(), QRect(56, 80, 569, 22));
    EXPECT_EQ(okno.wymAlbl->text(), QStringLiteral("Projekt  1"));
    EXPECT_EQ(okno.CloseBtn->text(), QStringLiteral("&Zamknij"));
    EXPECT_EQ(okno.InfoBtn->toolTip(), QStringLiteral("Informacje"));
    EXPECT_EQ(okno.KopiujBtn->toolTip(), QStringLiteral("Kopiuj komunikaty z testowania"));
    EXPECT_EQ(okno.ListView->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Opis różnicy"));
    EXPECT_EQ(okno.ListView->columnWidth(1), 200);
    // The list (in the splitter it shares with the hidden map) takes the height below the upper part.
    EXPECT_EQ(QRect(okno.ListView->mapTo(&okno, QPoint()), okno.ListView->size()), QRect(0, 200, 848, 300));
    EXPECT_EQ(okno.ProgressBar1->geometry(), QRect(0, 500, 848, 10));
    EXPECT_TRUE(okno.TestujBtn->isEnabled());
    EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
    EXPECT_TRUE(okno.RozaBtn->isHidden());
    EXPECT_TRUE(okno.HistorybTN->isHidden());
}

TEST_F(Okno, PrzebiegKopiujIHistoria) {
    // Prepares p1 and p2 so that the run finds differences; the expected rows, clipboard text and
    // counts below depend on that data.
    Projekty_z_roznicami();
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    // A successful run shows no message box.
    EXPECT_TRUE(k.pokazane.empty());
    ASSERT_EQ(okno.ListView->Liczba_wierszy(), 2);
    // Cell texts may end in a carriage return, which the copy keeps inside the cell.
    EXPECT_EQ(okno.ListView->Tekst(1, 0), QStringLiteral("   Współrzędna X\r"));
    okno.KopiujBtnClick();
    // Copy joins cells with tabs and ends each row with CRLF, so row 1 gives "   Współrzędna X\r"
    // + "\t2\t3\r\n"; values use a decimal comma (12,5).
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("E1 Wysokości \t10\t12,5\r\n   Współrzędna X\r\t2\t3\r\n"));
    EXPECT_EQ(okno.Info2->text(), QStringLiteral("Znaleziono 1 emitor o zgodnych danych. Różnice: emitory 2."));
    EXPECT_EQ(okno.InfoLbl->text(), QStringLiteral("Porównanie ukończone."));
    EXPECT_TRUE(okno.TestujBtn->isEnabled()); // a complete run may be followed by another
    EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
    EXPECT_FALSE(okno.HistorybTN->isHidden());
    // A completed run records the pair as one entry, the two paths joined by " \t ".
    EXPECT_EQ(okno.Historia_porownan().Wpisy(), QStringList{p1 + u" \t "_s + p2});

    // A second window reads the same history; choosing an entry fills the edits and nothing else.
    TfrmPorownaj drugie;
    EXPECT_FALSE(drugie.HistorybTN->isHidden());
    // Queued with zero delay so it runs inside the modal loop that HistorybTNClick opens; it
    // checks the dialog preselects the newest entry and accepts it.
    QTimer::singleShot(0, [] {
        TfrmTLista& d = frmTLista();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz ostatnio testowane projekty"));
        EXPECT_EQ(d.width(), 723);
        EXPECT_EQ(d.Lista()->currentRow(), 0);
        d.OKBtn()->click();
    });
    drugie.HistorybTNClick();
    EXPECT_EQ(drugie.fn1ed->text(), p1);
    EXPECT_EQ(drugie.fn2ed->text(), p2);
    // Choosing from history only fills the path fields; it does not start a run.
    EXPECT_EQ(drugie.ListView->Liczba_wierszy(), 0);

    // Copy first with rows, then after clearing: the clipboard ends empty, so copying an empty
    // list overwrites earlier text rather than leaving it.
    okno.KopiujBtnClick();
    okno.ListView->Wyczysc();
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(Okno, PrzerwijWTrakcieNieUruchamiaDrugiegoPrzebiegu) {
    Projekty_z_roznicami(1);
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    bool testuj_w_trakcie = true;
    // Answers every message; at the confirmation question it aborts, notes whether Testuj is
    // enabled mid-run, tries a second run and closes the window, all before the first run returns.
    k.odpowiedz = [&](const QString& t, const QString&, int) {
        if (t == QStringLiteral("Potwierdzenie")) {
            okno.PrzerwijBtnClick();
            testuj_w_trakcie = okno.TestujBtn->isEnabled();
            okno.TestujBtnClick(); // ignored: the first run has not returned
            okno.close();          // closes once the run has returned
            // Answering yes lets the run go on until it meets the abort flag.
            return int(ID_TAK);
        }
        return int(ID_OK);
    };
    okno.show();
    test::Testuj(okno);
    // While the run was still going, Testuj was disabled even after the abort.
    EXPECT_FALSE(testuj_w_trakcie);
    EXPECT_TRUE(okno.TestujBtn->isEnabled());
    EXPECT_FALSE(okno.isVisible());
    // The count row stays; the abort stopped the run at its first check point after the question.
    ASSERT_EQ(okno.ListView->Liczba_wierszy(), 1);
    EXPECT_EQ(okno.ListView->Tekst(0, 0), QStringLiteral("Liczba emitorów "));
}

// The shortcut of a button that is disabled while a run goes on (Alt+T of "Testuj") does not fall
// through to the path field as a typed letter; letters without Alt are typed as ever.
TEST_F(Okno, SkrotWylaczonegoPrzyciskuNieWpisujeLitery) {
    // The case list has no flag for a run in progress, so the test disables Testuj by hand.
    TfrmPorownaj okno({p1, p2});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    okno.TestujBtn->setEnabled(false); // as while a comparison runs
    for (PlikEdit* pole : {okno.fn1ed, okno.fn2ed}) {
        QLineEdit* edit = pole->Edit();
        const QString przed = edit->text();
        edit->setFocus();
        // Moves the cursor to the end, without selecting, so a typed letter would be appended and
        // show up in the text comparison.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_T, Qt::AltModifier);
        QTest::keyClick(edit, Qt::Key_P, Qt::AltModifier);
        EXPECT_EQ(edit->text(), przed);
        QTest::keyClick(edit, Qt::Key_X);
        EXPECT_EQ(edit->text(), przed + u"x"_s);
    }
}

// F1 opens the user's manual: in a build folder the one of the sources, which names the program's
// commands.
TEST_F(Okno, F1OtwieraPodrecznik) {
    QList<QUrl> otwarte;
    // Replaces the manual opener with a recorder that reports success, so nothing is opened during
    // the test.
    Ustaw_otwieranie_podrecznika([&otwarte](const QUrl& u) {
        otwarte << u;
        return true;
    });
    TfrmPorownaj okno({p1, p2});
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    QTest::keyClick(&okno, Qt::Key_F1);
    // The hook is reset before any ASSERT, because a failing ASSERT returns from the test and
    // would skip a later reset.
    Ustaw_otwieranie_podrecznika({});
    ASSERT_EQ(otwarte.size(), 1);
    QFile podrecznik(otwarte[0].toLocalFile());
    ASSERT_TRUE(podrecznik.open(QIODevice::ReadOnly)) << otwarte[0].toString().toStdString();
    // The opened file must be the manual that names the command-line program.
    EXPECT_TRUE(podrecznik.readAll().contains("porownaj_projekty_cli"));
}

TEST_F(Okno, BladBazyPokazanyWierszeZostajaMoznaPonowic) {
    Projekty_z_roznicami();
    {
        // Rewrites p2 with emitters E1 (height 12.5) and E2 and drops the PUNKTY table, so the run
        // fails partway on a database error after producing rows.
        Projekt p(p2);
        p.Emitor(u"E1"_s, {{u"WYSOKOSC"_s, 12.5}});
        p.Emitor(u"E2"_s);
        p.Wykonaj(u"DROP TABLE PUNKTY"_s);
    }
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(k.pokazane[0].first, QStringLiteral("Błąd"));
    EXPECT_TRUE(k.pokazane[0].second.contains(QStringLiteral("PUNKTY")));
    // The two rows produced before the error stay in the list.
    EXPECT_EQ(okno.ListView->Liczba_wierszy(), 2);
    // Abort after the error leaves Testuj enabled for another try.
    okno.PrzerwijBtnClick();
    EXPECT_TRUE(okno.TestujBtn->isEnabled());
}

TEST_F(Okno, InformacjaTrzyLinie) {
    Komunikaty k;
    TfrmPorownaj okno;
    okno.InfoBtnClick();
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(k.pokazane[0].first, QStringLiteral("Informacje"));
    // Lines in the info text are separated by a lone carriage return; exactly three are expected.
    const QStringList linie = k.pokazane[0].second.split(u'\r');
    ASSERT_EQ(linie.size(), 3);
    EXPECT_EQ(linie[0], QStringLiteral("Aplikacja służy do porównania dwóch plików projektów pakietu \"Zelvok FB\"."));
    EXPECT_TRUE(linie[2].endsWith(QStringLiteral("stężeń w powetrzu i opadu pyłu.")));
}

TEST_F(Okno, PonownaProbaBibliotekiZapamietujeNowyPlik) {
    Projekty_z_roznicami();
    // Points the library at a missing file so attaching fails and the retry question appears.
    Zapisz_plik_biblioteki(Plik(u"nie_ma.fb"_s));
    Komunikaty k;
    // Answers yes to every yes/no question, so the run offers the library dialog; other boxes get
    // OK.
    k.odpowiedz = [](const QString&, const QString&, int f) {
        return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
    };
    TfrmPorownaj okno({p1, p2});
    const QString dobra = lib;
    // The run processes events while it attaches, before the dialog opens: look until it is there.
    QTimer szukaj;
    QObject::connect(&szukaj, &QTimer::timeout, [&szukaj, dobra] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmDir*>(w); d && d->isVisible()) {
                szukaj.stop();
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Plik bibliotek pakietu Zelvok FB"));
                EXPECT_TRUE(d->przypominacCb()->isHidden());
                // The dialog says what to choose.
                EXPECT_TRUE(d->Opis()->isVisible());
                EXPECT_TRUE(d->Opis()->text().contains(u"SUBST_WSK_ROZE.FB"_s)) << d->Opis()->text().toStdString();
                // Enters the valid library and confirms, letting the run attach and continue.
                d->fnEd()->setText(dobra);
                d->OKBtnClick();
            }
    });
    szukaj.start(10);
    test::Testuj(okno);
    // The timer stops only when the dialog was found, so an active timer means it never opened.
    EXPECT_FALSE(szukaj.isActive()); // the dialog was shown
    EXPECT_EQ(okno.ListView->Liczba_wierszy(), 2);
    // The newly chosen file replaces the stored library path.
    EXPECT_EQ(Odczytaj_plik_biblioteki(), dobra);
    // The first message explains what the library is and how to choose it; the engine's text after.
    ASSERT_FALSE(k.pokazane.empty());
    const QString& tekst = k.pokazane.front().second;
    EXPECT_TRUE(tekst.startsWith(u"Nie można się połączyć do biblioteki substancji i róż wiatrów:"_s))
        << tekst.toStdString();
    // The Polish explanation must come before the engine's own text, and the hint about the
    // library must be present.
    const qsizetype polski = tekst.indexOf(u"Nie znaleziono pliku bazy danych"_s);
    const qsizetype silnika = tekst.indexOf(u"No such file"_s);
    const qsizetype wskazowka = tekst.indexOf(u"Biblioteka substancji i róż wiatrów to baza pakietu Zelvok FB"_s);
    EXPECT_GE(polski, 0) << tekst.toStdString();
    EXPECT_GT(silnika, polski) << tekst.toStdString();
    EXPECT_GT(wskazowka, 0) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(u"\"Biblioteka…\""_s)) << tekst.toStdString();
}

// A message box shows its whole text: a long path that cannot wrap widens the box.
TEST_F(Okno, KomunikatPokazujeCalyTekst) {
    // The path part has 45 'x' and no blanks, so it cannot be wrapped; the label must be at least
    // as wide as the whole path.
    const QString sciezka = u"/dane/projekty/"_s + QString(45, u'x') + u"/SUBST_WSK_ROZE.FB"_s;
    int szerokosc = 0, potrzebna = 0;
    // Handles the box once shown: reads the label width and the path's pixel width, then closes it
    // so Pokaz_komunikat returns; the second lambda adds a failure with the text "no message box".
    test::Gdy_pokazane<QMessageBox>(
        [&](QMessageBox* box) {
            if (auto* etykieta = box->findChild<QLabel*>(u"qt_msgbox_label"_s)) {
                szerokosc = etykieta->width();
                potrzebna = QFontMetrics(etykieta->font()).horizontalAdvance(sciezka);
            }
            box->done(0);
        },
        [] { ADD_FAILURE() << "no message box"; }, 100);
    gui::Pokaz_komunikat(u"Błąd podczas próby połączenia"_s,
                         u"Nie można się połączyć do biblioteki substancji i róż wiatrów:\r"_s + sciezka, MB_OK);
    EXPECT_GE(szerokosc, potrzebna);
}

// On a small screen (the test screen: 800 pixels) a long message wraps and the box stays on the
// screen: no line runs past the box's right edge, no line is cut at the bottom.
TEST_F(Okno, KomunikatZawijaSieNaMalymEkranie) {
    const QString wskazowka =
        u"Biblioteka substancji i róż wiatrów to baza pakietu Zelvok FB (zwykle plik SUBST_WSK_ROZE.FB; jego "
        u"położenie podaje plik zelvok.ini pakietu). Po odpowiedzi \"Tak\" na następne pytanie można ją wskazać od "
        u"razu, później przyciskiem \"Biblioteka…\"."_s;
    const struct {
        const char* co;
        QString tekst;
        int flagi;
    } przypadki[] = {
        {"library message",
         u"Nie można się połączyć do biblioteki substancji i róż wiatrów:\r/dane/SUBST.FB\r\r"_s + wskazowka, MB_OK},
        {"question", wskazowka + u"\r\rPonowić?"_s, MB_YESNO_PYTANIE},
        {"path without blanks", u"Nie znaleziono pliku: /"_s + QString(40, u'k').append(u'/').repeated(6) + u"a.FB"_s,
         MB_OK_WYKRZYKNIK},
    };
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    // The checks need a screen narrower than the longest lines; on a wide screen nothing would
    // wrap and the test would prove nothing.
    ASSERT_LE(ekran.width(), 1024) << "the test screen is meant to be small";
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        bool pokazane = false;
        QRect pudelko, etykieta;
        int potrzebna_wysokosc = 0, najdluzsza_linia = 0;
        test::Gdy_pokazane<QMessageBox>(
            [&](QMessageBox* box) {
                pokazane = true;
                pudelko = box->frameGeometry();
                if (auto* e = box->findChild<QLabel*>(u"qt_msgbox_label"_s)) {
                    etykieta = QRect(e->mapTo(box, QPoint()), e->size());
                    // The height the label needs at its present width; if it is more than the
                    // label's height, text is cut.
                    potrzebna_wysokosc = e->heightForWidth(e->width());
                    for (const QString& linia : p.tekst.split(u'\r'))
                        najdluzsza_linia = std::max(najdluzsza_linia, QFontMetrics(e->font()).horizontalAdvance(linia));
                }
                box->done(0);
            },
            [] {}, 100);
        gui::Pokaz_komunikat(u"Błąd"_s, p.tekst, p.flagi);
        // The box must have appeared; the empty fallback adds no failure of its own, so this check
        // does that.
        ASSERT_TRUE(pokazane);
        EXPECT_LE(pudelko.width(), ekran.width());
        EXPECT_LE(pudelko.height(), ekran.height());
        EXPECT_GT(etykieta.width(), 0);
        EXPECT_LE(etykieta.right(), pudelko.width() - 1) << "the text runs past the box's right edge";
        EXPECT_LE(potrzebna_wysokosc, etykieta.height()) << "the wrapped text is cut at the bottom";
        // A label narrower than the longest line proves wrapping took place.
        EXPECT_LT(etykieta.width(), najdluzsza_linia) << "the long line was meant to wrap";
    }
}

// A first start without a library: the label says so at once, in red, with what to do, before any
// run; a library that is there shows its path.
TEST_F(Okno, BibliotekaBezPlikuWidacPrzedPrzebiegiem) {
    const struct {
        const char* co;
        QString plik;
        bool brak;
        QString w_etykiecie;
    } przypadki[] = {
        {"not named", QString(), true, u"Brak biblioteki: "_s},
        {"missing file", Plik(u"nie_ma/SUBST_WSK_ROZE.FB"_s), true, u"Brak "_s},
        {"there", lib, false, u"Biblioteka: "_s},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each case writes its path before the window is built, since the window reads it on
        // construction.
        ASSERT_TRUE(Zapisz_plik_biblioteki(p.plik));
        TfrmPorownaj okno({p1, p2});
        const QLabel* e = okno.Biblioteka->Etykieta();
        okno.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
        EXPECT_EQ(okno.Biblioteka->Brak_pliku(), p.brak);
        EXPECT_TRUE(e->text().startsWith(p.w_etykiecie)) << e->text().toStdString();
        // The label is dark red (0xB0, 0, 0) exactly when the file is missing.
        EXPECT_EQ(e->palette().color(QPalette::WindowText) == QColor(0xB0, 0x00, 0x00), p.brak);
        if (p.brak) {
            EXPECT_TRUE(e->toolTip().contains(u"Wybierz"_s));
            if (!p.plik.isEmpty()) {
                EXPECT_TRUE(e->toolTip().contains(p.plik));
            }
            // The whole short text fits the label at the window's designed width.
            EXPECT_TRUE(e->text().contains(u"\"Biblioteka…\""_s)) << e->text().toStdString();
            // A trailing ellipsis would mean the label elided its text.
            EXPECT_FALSE(e->text().endsWith(QChar(0x2026))) << e->text().toStdString();
            // A wider window gives the label room for the whole instruction.
            okno.resize(1280, 600);
            // Lets the resize and the label's relayout happen before reading the text.
            QTest::qWait(20);
            EXPECT_TRUE(e->text().contains(u"przyciskiem \"Biblioteka…\""_s)) << e->text().toStdString();
            EXPECT_TRUE(e->text().startsWith(p.plik.isEmpty() ? u"Brak biblioteki"_s : u"Brak pliku biblioteki"_s));
        }
        // The info label still has its initial text, so no run started.
        EXPECT_EQ(okno.InfoLbl->text(), u"...."_s); // nothing was run
    }
}

TEST(Historia, DodawanieDuplikatyIKolejnosc) {
    QTemporaryDir dir;
    // Uses a fresh file in a temporary folder so no earlier history affects the order.
    Historia h(dir.path() + u"/h.historia"_s);
    EXPECT_TRUE(h.Dodaj(u"/a/A.zelvok"_s, u"/a/B.zelvok"_s));
    // Same pair in other case counts as already present and returns false; only A to Z are folded.
    EXPECT_FALSE(h.Dodaj(u"/A/A.ZELVOK"_s, u"/a/b.zelvok"_s)); // letters A..Z without case
    EXPECT_TRUE(h.Dodaj(u"/a/B.zelvok"_s, u"/a/A.zelvok"_s));
    EXPECT_TRUE(h.Dodaj(u"/ą.zelvok"_s, u"/b"_s));
    // Ą and ą differ, so this is a new entry.
    EXPECT_TRUE(h.Dodaj(u"/Ą.zelvok"_s, u"/b"_s)); // other letters must match exactly
    Historia wczytana(h.Plik());
    ASSERT_TRUE(wczytana.Wczytaj());
    // Reloaded from the file, entries come newest first.
    EXPECT_EQ(wczytana.Wpisy(), (QStringList{u"/Ą.zelvok \t /b"_s, u"/ą.zelvok \t /b"_s,
                                             u"/a/B.zelvok \t /a/A.zelvok"_s, u"/a/A.zelvok \t /a/B.zelvok"_s}));
    // Without a tab there is no second path, so the second part is empty.
    EXPECT_EQ(Historia::Sciezki(u"bez tabulatora "_s).second, QString());
    Historia zla(dir.path() + u"/brak/folder/h"_s);
    bool zapisano = true;
    // The folder does not exist, so saving fails and the out flag reports it.
    zla.Dodaj(u"a"_s, u"b"_s, &zapisano);
    EXPECT_FALSE(zapisano);
}

TEST(ListaWyboru, SzukanieKopiaIPustaLista) {
    const QStringList p = {u"Kraków"_s, u"WARSZAWA centrum"_s, u"ŁÓDŹ"_s, u"warszawa wola"_s};
    // Search ignores case for ASCII letters, starts at the given index and returns -1 past the
    // end; Polish capitals are not folded, so "łódź" misses "ŁÓDŹ".
    EXPECT_EQ(Szukaj_w_liscie(p, u"warszawa"_s, 0), 1);
    EXPECT_EQ(Szukaj_w_liscie(p, u"warszawa"_s, 2), 3);
    EXPECT_EQ(Szukaj_w_liscie(p, u"warszawa"_s, 4), -1); // no wrap-around
    EXPECT_EQ(Szukaj_w_liscie(p, u"łódź"_s, 0), -1);
    QStringList duzo;
    for (int i = 0; i < 500; ++i) duzo << QString(30, QChar('a' + i % 26));
    // The test pins 363 line breaks for these 500 entries, so the copied text is not one line per
    // entry; any change to how Tekst_listy_do_schowka builds its text shows up here.
    EXPECT_EQ(Tekst_listy_do_schowka(duzo).count(u"\r\n"_s), 363);

    bool ok_wlaczony = true;
    // Runs inside the dialog opened below: records whether OK is enabled for an empty list and
    // cancels.
    QTimer::singleShot(0, [&] {
        ok_wlaczony = frmTLista().OKBtn()->isEnabled();
        frmTLista().reject();
    });
    int indeks = 0;
    // An empty list with a cancelled dialog yields false.
    EXPECT_FALSE(Wybierz_z_listy(u"x"_s, {}, indeks, 0, 0, 0, 0, 0, true));
    EXPECT_FALSE(ok_wlaczony);
}

TEST(OknoPlikuBazy, PrzyciskKopiiIFolder) {
    // Absolute paths count as local; a "serwer:" prefix or a bare name does not.
    EXPECT_TRUE(Sciezka_lokalna(u"/dane/lib.fb"_s));
    EXPECT_FALSE(Sciezka_lokalna(u"serwer:/dane/lib.fb"_s));
    EXPECT_FALSE(Sciezka_lokalna(u"lib.fb"_s));
    // The folder of a file in the root is "/", not an empty string.
    EXPECT_EQ(Folder_pliku(u"/lib.fb"_s), QStringLiteral("/"));
    EXPECT_EQ(Folder_pliku(u"/dane/lib.fb"_s), QStringLiteral("/dane"));
    QString sciezka = u"/dane/lib.fb"_s;
    // Edits the path in the dialog and then cancels it, to show that cancel discards the edit.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmDir*>(w); d && d->isVisible()) {
                d->fnEd()->setText(u"/inna.fb"_s);
                d->reject();
            }
    });
    EXPECT_FALSE(Sciezka_do_pliku_bazy(u""_s, u""_s, false, sciezka));
    // After cancel the caller's path is unchanged.
    EXPECT_EQ(sciezka, QStringLiteral("/dane/lib.fb"));
}

} // namespace

namespace {

TEST(ListaWyboru, SzukajIZnajdzNastepnyWOknie) {
    Komunikaty k;
    TfrmTLista& d = frmTLista();
    // frmTLista returns one shared dialog, so its state is reset before use and again at the end
    // for later tests.
    d.RestoreDefaults();
    d.Ustaw_pozycje({u"Kraków"_s, u"WARSZAWA centrum"_s, u"ŁÓDŹ"_s, u"warszawa wola"_s, u"Gdańsk"_s});
    d.fragment.clear();
    // With an empty fragment there is nothing to find and no row is selected.
    d.cmNastepnyClick(); // nothing to find yet
    EXPECT_EQ(d.Lista()->currentRow(), -1);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QDialog*>(w);
                dlg && dlg->isVisible() && dlg->windowTitle() == u"Podaj fragment nazwy"_s) {
                // Enters 300 characters: "warszawa" followed by 292 'x'; after cutting to 255 the
                // text still matches no item.
                dlg->findChild<QComboBox*>()->setEditText(QString(300, u'x').replace(0, 8, u"warszawa"_s));
                dlg->accept();
            }
    });
    d.cmSzukajClick();
    EXPECT_EQ(d.fragment.size(), 255); // the text is cut to 255 characters
    EXPECT_EQ(d.Lista()->currentRow(), -1);
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_TRUE(k.pokazane[0].second.startsWith(QStringLiteral("Nie znaleziono: \"warszawa")));
    // Sets the fragment directly so the next-match steps can be checked without the search dialog.
    d.fragment = QStringLiteral("warszawa");
    d.cmNastepnyClick();
    EXPECT_EQ(d.Lista()->currentRow(), 1);
    d.cmNastepnyClick();
    EXPECT_EQ(d.Lista()->currentRow(), 3);
    d.cmNastepnyClick(); // no wrap-around: the selection stays on the last match
    EXPECT_EQ(d.Lista()->currentRow(), 3);
    EXPECT_EQ(k.pokazane.back().second, QStringLiteral("Nie znaleziono więcej: \"warszawa\""));
    d.RestoreDefaults();
}

// A folder where every user may create names (like /tmp), and a victim's file elsewhere.
struct FolderWspolny {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/wspolny"), ofiara = dir.path() + QStringLiteral("/ofiara");
    FolderWspolny() {
        QDir().mkpath(folder);
        ::chmod(QFile::encodeName(folder).constData(), 01777);
        QFile f(ofiara);
        f.open(QIODevice::WriteOnly);
        f.write("/tajne/1 \t /tajne/2\r\n");
    }
    // Empty array when the file cannot be read.
    QByteArray Ofiara() const {
        QFile f(ofiara);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST(ListaWyboru, ZapisDoPlikuNiePrzezPodrzuconeDowiazanie) {
    Komunikaty k;
    FolderWspolny w;
    TfrmTLista& d = frmTLista();
    d.RestoreDefaults();
    d.Ustaw_pozycje({u"Kraków"_s, u"Łódź"_s});
    const QString link = w.folder + QStringLiteral("/lista.txt");
    // Plants a link in the shared folder that points at the other file.
    ASSERT_TRUE(QFile::link(w.ofiara, link));
    // Saving to the link must fail, leave the target's bytes untouched and report the path.
    EXPECT_FALSE(d.Zapisz_do_pliku(link));
    EXPECT_EQ(w.Ofiara(), QByteArray("/tajne/1 \t /tajne/2\r\n"));
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_TRUE(k.pokazane[0].second.startsWith(QStringLiteral("Nie zapisano pliku: ") + link));
    const QString dobry = w.dir.path() + QStringLiteral("/lista.txt");
    EXPECT_TRUE(d.Zapisz_do_pliku(dobry));
    QFile f(dobry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A normal path is written as UTF-8 with CRLF after each item.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Kraków\r\nŁódź\r\n"));
    d.RestoreDefaults();
}

TEST_F(Okno, DawnaWspolnaHistoriaPodrzuconaJakoDowiazanie) {
    FolderWspolny w;
    // Points the shared folder at the test's world-writable folder, so the window looks for the
    // old shared history there.
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(w.folder));
    // The old shared file's folder, open to all, and a link there instead of the file.
    const QString folder = Folder_wspolny(false);
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 01777);
    // Puts a link to the other file where the shared history file would be.
    ASSERT_TRUE(QFile::link(w.ofiara, Historia::Plik_wspolny()));
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    // Building the window reports the link once, loads no entries and hides the history button.
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_TRUE(k.pokazane[0].second.contains(QStringLiteral("dowiązanie symboliczne")));
    EXPECT_TRUE(okno.Historia_porownan().Wpisy().isEmpty());
    EXPECT_TRUE(okno.HistorybTN->isHidden());

    // Every user adds to an own history; the victim's file stays as it was.
    Projekty_z_roznicami();
    test::Testuj(okno);
    // The run adds no new message, writes the entry to the user's own default file and leaves the
    // link's target as it was.
    EXPECT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(okno.Historia_porownan().Wpisy(), QStringList{p1 + u" \t "_s + p2});
    EXPECT_TRUE(QFileInfo::exists(Historia::Plik_domyslny()));
    EXPECT_EQ(w.Ofiara(), QByteArray("/tajne/1 \t /tajne/2\r\n"));
}

} // namespace
