#include "Okna.h"
#include "PlikEdit.h"
#include "Plik_IB.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "Tlista.h"
#include "porownaj_projekty_u.h"
#include "przebieg/Komunikat.h"
#include "ustawienia/Historia.h"
#include "ustawienia/Konfiguracja.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <sys/stat.h>

using namespace zelvok;
using namespace zelvok::budowa;
using namespace zelvok::gui;
using zelvok::test::Przebieg;

namespace {

struct Komunikaty {
    std::vector<std::pair<QString, QString>> pokazane;
    std::function<int(const QString&, const QString&, int)> odpowiedz;
    Komunikaty() {
        Ustaw_podglad_komunikatow([this](const QString& t, const QString& s, int f) {
            pokazane.push_back({t, s});
            if (odpowiedz) return odpowiedz(t, s, f);
            return f == MB_YESNO_PYTANIE ? int(ID_NIE) : int(ID_OK);
        });
    }
    ~Komunikaty() { Ustaw_podglad_komunikatow({}); }
};

class Okno : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Start_programu(QStringLiteral("porownaj_projekty"));
        Zapisz_plik_biblioteki(lib);
    }
    void Projekty_z_roznicami(int ile_w_2 = 2) {
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1);
            p.Emitor("E1", {{"WYSOKOSC", drugi ? 12.5 : 10.0}, {"XE", drugi ? 3.0 : 2.0}});
            if (!drugi || ile_w_2 == 2) p.Emitor("E2");
        }
    }
};

TEST_F(Okno, KontrolkiTekstyIPolozenie) {
    TfrmPorownaj okno({p1, p2});
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Porównanie dwóch projektów pakietu \"Zelvok FB\""));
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
    EXPECT_EQ(okno.ListView->headerItem()->text(0), QStringLiteral("Opis różnicy"));
    EXPECT_EQ(okno.ListView->columnWidth(1), 200);
    EXPECT_EQ(okno.ListView->geometry(), QRect(0, 200, 848, 300));
    EXPECT_EQ(okno.ProgressBar1->geometry(), QRect(0, 500, 848, 10));
    EXPECT_TRUE(okno.TestujBtn->isEnabled());
    EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
    EXPECT_TRUE(okno.RozaBtn->isHidden());
    EXPECT_TRUE(okno.HistorybTN->isHidden());
}

TEST_F(Okno, PrzebiegKopiujIHistoria) {
    Projekty_z_roznicami();
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    okno.TestujBtnClick();
    EXPECT_TRUE(k.pokazane.empty());
    ASSERT_EQ(okno.ListView->topLevelItemCount(), 2);
    EXPECT_EQ(okno.ListView->topLevelItem(1)->text(0), QStringLiteral("   Współrzędna X\r"));
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("E1 Wysokości \t10\t12,5\r\n   Współrzędna X\r\t2\t3\r\n"));
    EXPECT_EQ(okno.Info2->text(), QStringLiteral("Znaleziono 1 emitor o zgodnych danych. Różnice: emitory 2."));
    EXPECT_EQ(okno.InfoLbl->text(), QStringLiteral("Porównanie ukończone."));
    EXPECT_TRUE(okno.TestujBtn->isEnabled()); // a complete run may be followed by another
    EXPECT_FALSE(okno.PrzerwijBtn->isEnabled());
    EXPECT_FALSE(okno.HistorybTN->isHidden());
    EXPECT_EQ(okno.Historia_porownan().Wpisy(), QStringList{p1 + " \t " + p2});

    // A second window reads the same history; choosing an entry fills the edits and nothing else.
    TfrmPorownaj drugie;
    EXPECT_FALSE(drugie.HistorybTN->isHidden());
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
    EXPECT_EQ(drugie.ListView->topLevelItemCount(), 0);

    okno.KopiujBtnClick();
    okno.ListView->clear();
    okno.KopiujBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
}

TEST_F(Okno, PrzerwijWTrakcieNieUruchamiaDrugiegoPrzebiegu) {
    Projekty_z_roznicami(1);
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    bool testuj_w_trakcie = true;
    k.odpowiedz = [&](const QString& t, const QString&, int) {
        if (t == QStringLiteral("Potwierdzenie")) {
            okno.PrzerwijBtnClick();
            testuj_w_trakcie = okno.TestujBtn->isEnabled();
            okno.TestujBtnClick(); // ignored: the first run has not returned
            okno.close();          // closes once the run has returned
            return int(ID_TAK);
        }
        return int(ID_OK);
    };
    okno.show();
    okno.TestujBtnClick();
    EXPECT_FALSE(testuj_w_trakcie);
    EXPECT_TRUE(okno.TestujBtn->isEnabled());
    EXPECT_FALSE(okno.isVisible());
    // The count row stays; the abort stopped the run at its first check point after the question.
    ASSERT_EQ(okno.ListView->topLevelItemCount(), 1);
    EXPECT_EQ(okno.ListView->topLevelItem(0)->text(0), QStringLiteral("Liczba emitorów "));
}

TEST_F(Okno, BladBazyPokazanyWierszeZostajaMoznaPonowic) {
    Projekty_z_roznicami();
    {
        Projekt p(p2);
        p.Emitor("E1", {{"WYSOKOSC", 12.5}});
        p.Emitor("E2");
        p.Wykonaj("DROP TABLE PUNKTY");
    }
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    okno.TestujBtnClick();
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(k.pokazane[0].first, QStringLiteral("Błąd"));
    EXPECT_TRUE(k.pokazane[0].second.contains(QStringLiteral("PUNKTY")));
    EXPECT_EQ(okno.ListView->topLevelItemCount(), 2);
    okno.PrzerwijBtnClick();
    EXPECT_TRUE(okno.TestujBtn->isEnabled());
}

TEST_F(Okno, InformacjaTrzyLinie) {
    Komunikaty k;
    TfrmPorownaj okno;
    okno.InfoBtnClick();
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(k.pokazane[0].first, QStringLiteral("Informacje"));
    const QStringList linie = k.pokazane[0].second.split('\r');
    ASSERT_EQ(linie.size(), 3);
    EXPECT_EQ(linie[0], QStringLiteral("Aplikacja służy do porównania dwóch plików projektów pakietu \"Zelvok FB\"."));
    EXPECT_TRUE(linie[2].endsWith(QStringLiteral("stężeń w powetrzu i opadu pyłu.")));
}

TEST_F(Okno, PonownaProbaBibliotekiZapamietujeNowyPlik) {
    Projekty_z_roznicami();
    Zapisz_plik_biblioteki(Plik("nie_ma.fb"));
    Komunikaty k;
    k.odpowiedz = [](const QString&, const QString&, int f) {
        return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
    };
    TfrmPorownaj okno({p1, p2});
    const QString dobra = lib;
    QTimer::singleShot(0, [dobra] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmDir*>(w); d && d->isVisible()) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("Plik bibliotek pakietu Zelvok FB"));
                EXPECT_TRUE(d->przypominacCb()->isHidden());
                d->fnEd()->setText(dobra);
                d->OKBtnClick();
            }
    });
    okno.TestujBtnClick();
    EXPECT_EQ(okno.ListView->topLevelItemCount(), 2);
    EXPECT_EQ(Odczytaj_plik_biblioteki(), dobra);
}

TEST(Historia, DodawanieDuplikatyIKolejnosc) {
    QTemporaryDir dir;
    Historia h(dir.path() + "/h.historia");
    EXPECT_TRUE(h.Dodaj("/a/A.zelvok", "/a/B.zelvok"));
    EXPECT_FALSE(h.Dodaj("/A/A.ZELVOK", "/a/b.zelvok")); // letters A..Z without case
    EXPECT_TRUE(h.Dodaj("/a/B.zelvok", "/a/A.zelvok"));
    EXPECT_TRUE(h.Dodaj("/ą.zelvok", "/b"));
    EXPECT_TRUE(h.Dodaj("/Ą.zelvok", "/b")); // other letters must match exactly
    Historia wczytana(h.Plik());
    ASSERT_TRUE(wczytana.Wczytaj());
    EXPECT_EQ(wczytana.Wpisy(), (QStringList{"/Ą.zelvok \t /b", "/ą.zelvok \t /b", "/a/B.zelvok \t /a/A.zelvok",
                                             "/a/A.zelvok \t /a/B.zelvok"}));
    EXPECT_EQ(Historia::Sciezki("bez tabulatora ").second, QString());
    Historia zla(dir.path() + "/brak/folder/h");
    bool zapisano = true;
    zla.Dodaj("a", "b", &zapisano);
    EXPECT_FALSE(zapisano);
}

TEST(ListaWyboru, SzukanieKopiaIPustaLista) {
    const QStringList p = {"Kraków", "WARSZAWA centrum", "ŁÓDŹ", "warszawa wola"};
    EXPECT_EQ(Szukaj_w_liscie(p, "warszawa", 0), 1);
    EXPECT_EQ(Szukaj_w_liscie(p, "warszawa", 2), 3);
    EXPECT_EQ(Szukaj_w_liscie(p, "warszawa", 4), -1); // no wrap-around
    EXPECT_EQ(Szukaj_w_liscie(p, "łódź", 0), -1);
    QStringList duzo;
    for (int i = 0; i < 500; ++i) duzo << QString(30, QChar('a' + i % 26));
    EXPECT_EQ(Tekst_listy_do_schowka(duzo).count("\r\n"), 363);

    bool ok_wlaczony = true;
    QTimer::singleShot(0, [&] {
        ok_wlaczony = frmTLista().OKBtn()->isEnabled();
        frmTLista().reject();
    });
    int indeks = 0;
    EXPECT_FALSE(Wybierz_z_listy("x", {}, indeks, 0, 0, 0, 0, 0, true));
    EXPECT_FALSE(ok_wlaczony);
}

TEST(OknoPlikuBazy, PrzyciskKopiiIFolder) {
    EXPECT_TRUE(Sciezka_lokalna("/dane/lib.fb"));
    EXPECT_FALSE(Sciezka_lokalna("serwer:/dane/lib.fb"));
    EXPECT_FALSE(Sciezka_lokalna("lib.fb"));
    EXPECT_EQ(Folder_pliku("/lib.fb"), QStringLiteral("/"));
    EXPECT_EQ(Folder_pliku("/dane/lib.fb"), QStringLiteral("/dane"));
    QString sciezka = "/dane/lib.fb";
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmDir*>(w); d && d->isVisible()) {
                d->fnEd()->setText("/inna.fb");
                d->reject();
            }
    });
    EXPECT_FALSE(Sciezka_do_pliku_bazy("", "", false, sciezka));
    EXPECT_EQ(sciezka, QStringLiteral("/dane/lib.fb"));
}

TEST_F(Okno, ZrzutEkranu) {
    const QByteArray folder = qgetenv("ZRZUTY_EKRANU");
    if (folder.isEmpty()) GTEST_SKIP() << "ZRZUTY_EKRANU nie ustawione";
    Projekty_z_roznicami();
    Komunikaty k;
    k.odpowiedz = [](const QString&, const QString&, int) { return int(ID_TAK); };
    TfrmPorownaj okno({p1, p2});
    okno.show();
    okno.TestujBtnClick();
    okno.grab().save(QString::fromLocal8Bit(folder) + "/okno.png");
    QTimer::singleShot(100, [folder] {
        frmTLista().grab().save(QString::fromLocal8Bit(folder) + "/historia.png");
        frmTLista().reject();
    });
    okno.HistorybTNClick();
    TfrmDir d;
    d.fnEd()->setText("/dane/SUBST_WSK_ROZE.FB");
    d.FormShow();
    d.show();
    d.grab().save(QString::fromLocal8Bit(folder) + "/plik_bazy.png");
}

} // namespace

namespace {

TEST(ListaWyboru, SzukajIZnajdzNastepnyWOknie) {
    Komunikaty k;
    TfrmTLista& d = frmTLista();
    d.RestoreDefaults();
    d.Ustaw_pozycje({"Kraków", "WARSZAWA centrum", "ŁÓDŹ", "warszawa wola", "Gdańsk"});
    d.fragment.clear();
    d.cmNastepnyClick(); // nothing to find yet
    EXPECT_EQ(d.Lista()->currentRow(), -1);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QDialog*>(w);
                dlg && dlg->isVisible() && dlg->windowTitle() == "Podaj fragment nazwy") {
                dlg->findChild<QComboBox*>()->setEditText(QString(300, 'x').replace(0, 8, "warszawa"));
                dlg->accept();
            }
    });
    d.cmSzukajClick();
    EXPECT_EQ(d.fragment.size(), 255); // the text is cut to 255 characters
    EXPECT_EQ(d.Lista()->currentRow(), -1);
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_TRUE(k.pokazane[0].second.startsWith(QStringLiteral("Nie znaleziono: \"warszawa")));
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
    d.Ustaw_pozycje({"Kraków", "Łódź"});
    const QString link = w.folder + QStringLiteral("/lista.txt");
    ASSERT_TRUE(QFile::link(w.ofiara, link));
    EXPECT_FALSE(d.Zapisz_do_pliku(link));
    EXPECT_EQ(w.Ofiara(), QByteArray("/tajne/1 \t /tajne/2\r\n"));
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_TRUE(k.pokazane[0].second.startsWith(QStringLiteral("Nie zapisano pliku: ") + link));
    const QString dobry = w.dir.path() + QStringLiteral("/lista.txt");
    EXPECT_TRUE(d.Zapisz_do_pliku(dobry));
    QFile f(dobry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Kraków\r\nŁódź\r\n"));
    d.RestoreDefaults();
}

TEST_F(Okno, DawnaWspolnaHistoriaPodrzuconaJakoDowiazanie) {
    FolderWspolny w;
    qputenv("ZELVOK_FOLDER_WSPOLNY", QFile::encodeName(w.folder));
    // The old shared file's folder, open to all, and a link there instead of the file.
    const QString folder = Folder_wspolny(false);
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 01777);
    ASSERT_TRUE(QFile::link(w.ofiara, Historia::Plik_wspolny()));
    Komunikaty k;
    TfrmPorownaj okno({p1, p2});
    ASSERT_EQ(k.pokazane.size(), 1u);
    EXPECT_TRUE(k.pokazane[0].second.contains(QStringLiteral("dowiązanie symboliczne")));
    EXPECT_TRUE(okno.Historia_porownan().Wpisy().isEmpty());
    EXPECT_TRUE(okno.HistorybTN->isHidden());

    // Every user adds to an own history; the victim's file stays as it was.
    Projekty_z_roznicami();
    okno.TestujBtnClick();
    EXPECT_EQ(k.pokazane.size(), 1u);
    EXPECT_EQ(okno.Historia_porownan().Wpisy(), QStringList{p1 + " \t " + p2});
    EXPECT_TRUE(QFileInfo::exists(Historia::Plik_domyslny()));
    EXPECT_EQ(w.Ofiara(), QByteArray("/tajne/1 \t /tajne/2\r\n"));
}

} // namespace
