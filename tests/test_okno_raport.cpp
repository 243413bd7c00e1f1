// The window's report: "Zapisz raport…" in each format through the save dialog, the check box
// for emitters only project 2 has (kept in the settings), and the end named in the status line.
#include "Czekaj_okno.h"
#include "DialogZapisu.h"
#include "Okna.h"
#include "Pomoc.h"
#include "Schemat.h"
#include "narzedzia/Komunikat.h"
#include "porownaj_projekty_u.h"
#include "raport/Formaty.h"
#include "raport/Xlsx.h"
#include "ustawienia/Konfiguracja.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

using namespace zelvok;
using namespace zelvok::budowa;
using zelvok::test::OdpowiedzDialogu;
using zelvok::test::Przebieg;

namespace {

// Fixture for the report tests: the two projects differ in one emitter's height and X coordinate,
// and project 2 adds emitter NOWY.
class OknoRaport : public Przebieg {
  protected:
    void SetUp() override {
        Przebieg::SetUp();
        Zapisz_plik_biblioteki(lib);
        // Records every message's title and text, and answers Tak to yes/no questions so the run
        // goes past the emitter-count question; other messages get OK.
        gui::Ustaw_podglad_komunikatow([this](const QString& t, const QString& s, int f) {
            komunikaty.push_back({t, s});
            return f == MB_YESNO_PYTANIE ? int(ID_TAK) : int(ID_OK);
        });
        // p1 gets emitter E"1;ż with height 10 and X 2; p2 gets 12.5 and 3 plus NOWY. The quote,
        // semicolon and non-ASCII letter pass through each report format, which is then checked
        // byte for byte.
        for (const bool drugi : {false, true}) {
            Projekt p(drugi ? p2 : p1);
            p.Emitor(QStringLiteral("E\"1;ż"), {{u"WYSOKOSC"_s, drugi ? 12.5 : 10.0}, {u"XE"_s, drugi ? 3.0 : 2.0}});
            if (drugi) p.Emitor(QStringLiteral("NOWY"));
        }
    }
    void TearDown() override { gui::Ustaw_podglad_komunikatow({}); }
    // A file that cannot be opened adds a failure but does not stop the test; the read then
    // returns an empty array.
    QByteArray Czytaj(const QString& plik) {
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
        return f.readAll();
    }
    std::vector<std::pair<QString, QString>> komunikaty;
};

TEST_F(OknoRaport, OpcjaNowychEmitorowZapisanaIZapisRaportuWKazdymFormacie) {
    {
        // This first window lives only in this block, so the check box's click has to reach the
        // settings for the second window to show it checked.
        gui::TfrmPorownaj okno({p1, p2});
        EXPECT_FALSE(okno.NoweEmitoryChk->isChecked());  // off by default
        EXPECT_FALSE(okno.ZapiszRaportBtn->isEnabled()); // nothing to save before a run
        okno.NoweEmitoryChk->click();
    }
    gui::TfrmPorownaj okno({p1, p2});
    ASSERT_TRUE(okno.NoweEmitoryChk->isChecked()) << "kept in the settings";
    test::Testuj(okno);
    // Expected rows: the emitter count 1 against 2, the height with a decimal comma (12,5), the
    // indented X row ending in \r, and the missing-emitter row with empty values.
    const TListaRoznic oczekiwane = {{u"Liczba emitorów "_s, u"1"_s, u"2"_s},
                                     {u"E\"1;ż Wysokości "_s, u"10"_s, u"12,5"_s},
                                     {u"      Współrzędna X\r"_s, u"2"_s, u"3"_s},
                                     {u"Brak w projekcie nr 1 emitora o symbolu: \"NOWY\""_s, u""_s, u""_s}};
    EXPECT_EQ(okno.Wiersze(), oczekiwane) << test::Opisy(okno.Wiersze()).toStdString();
    // The list knows the emitter of each row, the new one included.
    const auto opisy = okno.ListView->Wiersze();
    // Rows 2 and 3 name their emitter even though their text is indented or is a message.
    ASSERT_EQ(opisy.size(), 4u);
    EXPECT_EQ(opisy[2].emitor, QStringLiteral("E\"1;ż"));
    EXPECT_EQ(opisy[3].emitor, QStringLiteral("NOWY"));
    EXPECT_EQ(okno.InfoLbl->text(), QStringLiteral("Porównanie ukończone."));
    ASSERT_TRUE(okno.ZapiszRaportBtn->isEnabled());
    const ModelRaportu& m = okno.Ostatni_raport();
    EXPECT_EQ(m.Lista(), oczekiwane);

    struct Rodzaj {
        const char* nazwa;
        const char* filtr;
        QByteArray dane;
    };
    // Each expected content comes from the same model m through the format's own function; if the
    // XLSX one returns no value, the expected bytes become "brak" and the comparison fails.
    for (const Rodzaj& r : {Rodzaj{"raport.html", "Strona HTML (*.html *.htm)", Raport_html(m).toUtf8()},
                            Rodzaj{"raport.csv", "Arkusz CSV (*.csv)", Raport_csv(m)},
                            Rodzaj{"raport.xlsx", "Arkusz kalkulacyjny (*.xlsx)", Raport_xlsx(m).value_or("brak")},
                            Rodzaj{"raport.pdf", "Dokument PDF (*.pdf)", QByteArray("%PDF-")}}) {
        OdpowiedzDialogu d;
        d.plik = Plik(QString::fromLatin1(r.nazwa));
        d.filtr = QString::fromUtf8(r.filtr);
        // The dialog's answer is armed before the click, so the save dialog gets this file name
        // and filter.
        d.Uzbroj();
        okno.ZapiszRaportBtn->click();
        ASSERT_TRUE(test::Czekaj_na_zapis(okno));
        EXPECT_TRUE(d.widziany) << r.nazwa;
        EXPECT_TRUE(d.etykiety.contains(QStringLiteral("Nazwa pliku:")));
        const QByteArray zapisane = Czytaj(d.plik);
        // A PDF is checked only for its "%PDF-" header; every other format must match exactly.
        if (QByteArray(r.nazwa).endsWith(".pdf"))
            EXPECT_TRUE(zapisane.startsWith(r.dane)) << r.nazwa;
        else
            EXPECT_EQ(zapisane, r.dane) << r.nazwa;
    }
    // The HTML report names both files and says how the run ended.
    const QString html = QString::fromUtf8(Czytaj(Plik(QStringLiteral("raport.html"))));
    EXPECT_TRUE(html.contains(p1.toHtmlEscaped()));
    EXPECT_TRUE(html.contains(QStringLiteral("Porównanie ukończone.")));
    // The emitter-count confirmation is the only message expected during the run and the four
    // saves.
    EXPECT_TRUE(komunikaty.size() == 1 && komunikaty[0].first == QStringLiteral("Potwierdzenie"))
        << "only the emitter count question";
}

TEST_F(OknoRaport, RaportPoZatrzymaniuMowiCzegoNiePorownano) {
    // Answering Nie to the emitter-count question stops the run in the emitter section, so the
    // later sections stay uncompared.
    gui::Ustaw_podglad_komunikatow(
        [](const QString&, const QString&, int f) { return f == MB_YESNO_PYTANIE ? int(ID_NIE) : int(ID_OK); });
    gui::TfrmPorownaj okno({p1, p2});
    test::Testuj(okno);
    const QString koniec = QStringLiteral("Porównanie zatrzymane (sekcja: emitory). Nie porównano: "
                                          "siatka obliczeniowa, tło i opcje substancji, róża wiatrów.");
    // The label shows what fits; its tooltip holds the whole sentence.
    EXPECT_EQ(okno.InfoLbl->toolTip(), koniec);
    OdpowiedzDialogu d;
    // The name has no extension; the file is read back below as zatrzymany.csv.
    d.plik = Plik(QStringLiteral("zatrzymany"));
    d.filtr = QStringLiteral("Arkusz CSV (*.csv)");
    d.Uzbroj();
    okno.ZapiszRaportBtn->click();
    ASSERT_TRUE(test::Czekaj_na_zapis(okno));
    const QString csv = QString::fromUtf8(Czytaj(Plik(QStringLiteral("zatrzymany.csv"))));
    // The end row has an empty change column too.
    EXPECT_TRUE(csv.endsWith(QStringLiteral("przebieg;;") + koniec + QStringLiteral(";;;\r\n"))) << csv.toStdString();
}

} // namespace
