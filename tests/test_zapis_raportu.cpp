// "Zapisz raport…": the Polish save dialog, the four kinds of file, and the PDF looked at as pages.
#include "DialogZapisu.h"
#include "Okna.h"
#include "ZapisRaportu.h"
#include "narzedzia/Komunikat.h"
#include "raport/Formaty.h"
#include "raport/Xlsx.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <map>

#include <gtest/gtest.h>

using namespace zelvok;
using namespace zelvok::gui;
using zelvok::test::OdpowiedzDialogu;

namespace {

// Builds a report model with a header of two projects and a library, then a count row followed by
// three rows for each emitter. The texts carry quotes, semicolons, Polish letters, tabs, carriage
// returns and trailing blanks, so each format's escaping is exercised. With ile_emitorow = 2 the
// model has 1 + 2·3 = 7 rows.
ModelRaportu Model(int ile_emitorow) {
    ModelRaportu m;
    m.naglowek.projekt1 = {QStringLiteral("/dane/stary \"projekt\".zelvok"), 12345, QDateTime(QDate(2026, 3, 1), {})};
    m.naglowek.projekt2 = {QStringLiteral("/dane/nowy;żółw.zelvok"), 23456, QDateTime(QDate(2026, 3, 2), {})};
    m.naglowek.biblioteka = {QStringLiteral("/dane/SUBST_WSK_ROZE.FB"), 999, QDateTime(QDate(2026, 1, 1), {})};
    m.naglowek.data = QDateTime(QDate(2026, 3, 3), QTime(10, 15, 30));
    m.naglowek.wersja = QStringLiteral("1.0.0");
    // The count row has an empty symbol, unlike the per-emitter rows that follow it.
    m.wiersze.push_back(
        {Sekcja::Emitory, {}, QStringLiteral("Liczba emitorów "), QStringLiteral("2"), QStringLiteral("3")});
    for (int i = 1; i <= ile_emitorow; ++i) {
        // One symbol is shared by an emitter's three rows; for i = 1 it is E"1;ż.
        const QString s = QStringLiteral("E\"%1;ż").arg(i);
        m.wiersze.push_back(
            {Sekcja::Emitory, s, s + QStringLiteral(" Wysokości "), QStringLiteral("10"), QStringLiteral("12,5")});
        m.wiersze.push_back({Sekcja::Emitory, s, QStringLiteral("        Współrzędna X\r"), QStringLiteral("2"),
                             QStringLiteral("3,25")});
        m.wiersze.push_back({Sekcja::Emitory, s, QStringLiteral("        Substancje, nr kolejny 1\r"),
                             QStringLiteral("pył\togółem"), QStringLiteral("benzen")});
    }
    m.stan = StanKonca::Zatrzymany;
    m.sekcja_konca = Sekcja::Emitory;
    m.podsumowanie = QStringLiteral("Znaleziono 2 emitory o zgodnych danych.");
    return m;
}

// Returns the folder given by the FOLDER_WYNIKOW macro and creates it if absent. Unlike dir_,
// nothing in these tests deletes what is written there, so the PDF, HTML and PNG files stay for
// inspection.
QString Folder_wynikow() {
    const QString f = QStringLiteral(FOLDER_WYNIKOW);
    QDir().mkpath(f);
    return f;
}

// Each test gets a fresh temporary folder and a message hook that records each message's title and
// text instead of showing it. A yes/no question is answered from odpowiedz_tak_, and any other
// kind of message gets OK.
class ZapisRaportu : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Ustaw_podglad_komunikatow([this](const QString& t, const QString& s, int f) {
            komunikaty_.push_back({t, s});
            return f == MB_YESNO_PYTANIE ? (odpowiedz_tak_ ? int(ID_TAK) : int(ID_NIE)) : int(ID_OK);
        });
    }
    // The hook captures this, so it is cleared with an empty function before the fixture is
    // destroyed. A later message would otherwise call into a dead object.
    void TearDown() override { Ustaw_podglad_komunikatow({}); }
    // Arms a scripted answer (a file name and a filter) and then calls Zapisz_raport, which opens
    // the dialog in dir_. It checks that the dialog was seen with its Polish labels and exactly
    // the four filters in this order. It returns the path Zapisz_raport reports, which is empty
    // when nothing was saved.
    QString Zapisz_dialogiem(const ModelRaportu& m, const QString& nazwa, const QString& filtr) {
        OdpowiedzDialogu o;
        o.plik = nazwa;
        o.filtr = filtr;
        // The answer is armed before the call because the dialog is opened inside Zapisz_raport.
        o.Uzbroj();
        const QString plik = Zapisz_raport(m, dir_.path(), nullptr);
        EXPECT_TRUE(o.widziany);
        EXPECT_TRUE(o.etykiety.contains(QStringLiteral("Nazwa pliku:"))) << o.etykiety.join(u'|').toStdString();
        EXPECT_TRUE(o.etykiety.contains(QStringLiteral("Rodzaj pliku:")));
        EXPECT_EQ(
            o.filtry,
            QStringList({QStringLiteral("Strona HTML (*.html *.htm)"), QStringLiteral("Arkusz CSV (*.csv)"),
                         QStringLiteral("Arkusz kalkulacyjny (*.xlsx)"), QStringLiteral("Dokument PDF (*.pdf)")}));
        return plik;
    }
    // A failed open is recorded as a test failure and yields an empty array, which then fails the
    // byte comparisons.
    QByteArray Czytaj(const QString& plik) {
        QFile f(plik);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
        return f.readAll();
    }
    QTemporaryDir dir_;
    // Pairs of message title and text, in the order the hook received them.
    std::vector<std::pair<QString, QString>> komunikaty_;
    // False by default, so a question about replacing a file is refused until a test sets it.
    bool odpowiedz_tak_ = false;
};

// Each of the four filters is chosen in turn with the same model. HTML must equal Raport_html in
// UTF-8, and CSV and XLSX must equal their builders byte for byte. The PDF is checked only for its
// "%PDF-" signature. Its name already carries ".pdf", and the expected path shows that a matching
// extension is not added a second time.
TEST_F(ZapisRaportu, KazdyRodzajPlikuWybranyWDialogu) {
    const ModelRaportu m = Model(2);
    // The kind chosen in the dialog gives a name without extension its extension.
    const QString html = Zapisz_dialogiem(m, QStringLiteral("raport"), QStringLiteral("Strona HTML (*.html *.htm)"));
    EXPECT_EQ(html, dir_.filePath(QStringLiteral("raport.html")));
    EXPECT_EQ(Czytaj(html), Raport_html(m).toUtf8());

    const QString csv = Zapisz_dialogiem(m, QStringLiteral("raport"), QStringLiteral("Arkusz CSV (*.csv)"));
    EXPECT_EQ(csv, dir_.filePath(QStringLiteral("raport.csv")));
    EXPECT_EQ(Czytaj(csv), Raport_csv(m));

    const QString xlsx = Zapisz_dialogiem(m, QStringLiteral("raport"), QStringLiteral("Arkusz kalkulacyjny (*.xlsx)"));
    EXPECT_EQ(xlsx, dir_.filePath(QStringLiteral("raport.xlsx")));
    // value_or turns a failed workbook build into an unequal comparison instead of dereferencing
    // an empty optional.
    EXPECT_EQ(Czytaj(xlsx), Raport_xlsx(m).value_or("brak"));

    const QString pdf = Zapisz_dialogiem(m, QStringLiteral("raport.pdf"), QStringLiteral("Dokument PDF (*.pdf)"));
    EXPECT_EQ(pdf, dir_.filePath(QStringLiteral("raport.pdf")));
    EXPECT_TRUE(Czytaj(pdf).startsWith("%PDF-"));
    // The four names differ, so no overwrite question and no error may appear.
    EXPECT_TRUE(komunikaty_.empty());
}

// An existing file is replaced only after a Yes. The first save answers No, returns an empty path,
// asks exactly once and leaves the old bytes in place. The second save answers Yes and overwrites
// the file. A cancelled dialog also yields an empty path.
TEST_F(ZapisRaportu, IstniejacyPlikZastepowanyTylkoPoPotwierdzeniu) {
    const QString plik = dir_.filePath(QStringLiteral("raport.csv"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stary");
    }
    const ModelRaportu m = Model(1);
    EXPECT_TRUE(Zapisz_dialogiem(m, plik, QStringLiteral("Arkusz CSV (*.csv)")).isEmpty());
    ASSERT_EQ(komunikaty_.size(), 1u);
    // The question puts a carriage return between its two sentences.
    EXPECT_EQ(komunikaty_[0].second, QStringLiteral("Plik ") + plik + QStringLiteral(" już istnieje.\rZastąpić go?"));
    EXPECT_EQ(Czytaj(plik), QByteArray("stary"));
    odpowiedz_tak_ = true;
    EXPECT_EQ(Zapisz_dialogiem(m, plik, QStringLiteral("Arkusz CSV (*.csv)")), plik);
    EXPECT_EQ(Czytaj(plik), Raport_csv(m));

    OdpowiedzDialogu anuluj;
    anuluj.anuluj = true;
    anuluj.Uzbroj();
    EXPECT_TRUE(Zapisz_raport(m, dir_.path(), nullptr).isEmpty());
    EXPECT_TRUE(anuluj.widziany);
}

// Errors come back through blad. A folder that does not exist gives the write error, and the
// unknown extension ".doc" gives the kind error.
TEST_F(ZapisRaportu, BladZapisuPokazanyPoPolsku) {
    QString blad;
    EXPECT_FALSE(Zapisz_raport_do_pliku(Model(1), dir_.filePath(QStringLiteral("nie_ma/raport.csv")), &blad));
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można zapisać pliku: "))) << blad.toStdString();
    EXPECT_FALSE(Zapisz_raport_do_pliku(Model(1), dir_.filePath(QStringLiteral("raport.doc")), &blad));
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Nieznany rodzaj pliku raportu: ")));
}

// Pages of a PDF as PNG files (pdftoppm), their count from pdfinfo.
int Strony_pdf(const QString& pdf, const QString& przedrostek) {
    // pdfinfo prints a line "Pages: N". strony stays -1 when the tool or the line is missing, and
    // that fails the page-range checks that follow.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.waitForFinished(60000)) << "pdfinfo (poppler-utils) missing";
    int strony = -1;
    for (const QByteArray& l : info.readAllStandardOutput().split('\n'))
        if (l.startsWith("Pages:")) strony = l.mid(6).trimmed().toInt();
    QProcess ppm;
    // At 60 dpi pdftoppm writes one PNG per page, named after the prefix with a dash and the page
    // number.
    ppm.start(QStringLiteral("pdftoppm"),
              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, przedrostek});
    EXPECT_TRUE(ppm.waitForFinished(60000));
    EXPECT_EQ(ppm.exitCode(), 0) << ppm.readAllStandardError().toStdString();
    return strony;
}

// Share of pixels that are not near white.
double Zadrukowane(const QImage& obraz) {
    // A null image counts as unprinted. Conversion to RGB32 lets pixel() be read the same way for
    // any source format. A pixel is dark when its gray level is below 200 of 255; for example, 282
    // dark pixels on a 100×141 page give 0.02.
    if (obraz.isNull()) return 0;
    const QImage o = obraz.convertToFormat(QImage::Format_RGB32);
    qint64 ciemne = 0;
    for (int y = 0; y < o.height(); ++y)
        for (int x = 0; x < o.width(); ++x)
            if (qGray(o.pixel(x, y)) < 200) ++ciemne;
    return double(ciemne) / (double(o.width()) * o.height());
}

// Two cases are run. Two emitters (7 rows) must fit on one page, and 60 emitters (181 rows) must
// take 3 to 12 pages. The HTML is written beside the PDF. PNGs left from earlier runs are removed
// first so that the image count reflects this run only.
TEST_F(ZapisRaportu, PdfJakoObrazStronNiepusty) {
    const QString folder = Folder_wynikow();
    struct Przypadek {
        const char* nazwa;
        int emitory;
        int min_stron, max_stron;
    };
    for (const Przypadek& p : {Przypadek{"raport_krotki", 2, 1, 1}, Przypadek{"raport_dlugi", 60, 3, 12}}) {
        const QString pdf = folder + QLatin1Char('/') + QLatin1String(p.nazwa) + QStringLiteral(".pdf");
        // A PDF from an earlier run is removed before saving, so only this run's file is measured.
        QFile::remove(pdf);
        QString blad;
        ASSERT_TRUE(Zapisz_raport_do_pliku(Model(p.emitory), pdf, &blad)) << blad.toStdString();
        const QString html = folder + QLatin1Char('/') + QLatin1String(p.nazwa) + QStringLiteral(".html");
        ASSERT_TRUE(Zapisz_raport_do_pliku(Model(p.emitory), html, &blad));
        for (const QString& stary : QDir(folder).entryList({QLatin1String(p.nazwa) + QStringLiteral("-*.png")}))
            QFile::remove(folder + QLatin1Char('/') + stary);
        const int strony = Strony_pdf(pdf, folder + QLatin1Char('/') + QLatin1String(p.nazwa));
        EXPECT_GE(strony, p.min_stron) << p.nazwa;
        EXPECT_LE(strony, p.max_stron) << p.nazwa;
        const QStringList png = QDir(folder).entryList({QLatin1String(p.nazwa) + QStringLiteral("-*.png")});
        EXPECT_EQ(png.size(), strony);
        for (qsizetype i = 0; i < png.size(); ++i) {
            const QString& plik = png[i];
            const QImage strona(folder + QLatin1Char('/') + plik);
            ASSERT_FALSE(strona.isNull()) << plik.toStdString();
            EXPECT_LT(strona.width(), strona.height()) << "portrait A4";
            const double zadruk = Zadrukowane(strona);
            // The first page carries the header and a table; a last page may hold a heading only.
            EXPECT_GT(zadruk, i == 0 ? 0.01 : 0.0005) << plik.toStdString() << " is blank";
            // The upper bound catches a page that is mostly dark.
            EXPECT_LT(zadruk, 0.5) << plik.toStdString();
        }
    }
}

} // namespace

namespace {

// Rows of every height, each marked at its start and its end: no row may begin on one page and end
// on another, and a row is never cut (its end mark is there). The columns have the same widths in
// every section: the marks of the value columns start at the same place in each.
TEST_F(ZapisRaportu, PdfWierszNigdyNaDwochStronach) {
    // There are 240 rows over four sections, 60 each, because i·4/240 picks the section. Every
    // third row (i % 3 == 0) has an empty symbol, and the rest belong to emitter E(i/3).
    ModelRaportu m = Model(0);
    m.stan = StanKonca::Ukonczony;
    m.sekcja_konca = Sekcja::Roza;
    m.wiersze.clear();
    const Sekcja sekcje[] = {Sekcja::Okresy, Sekcja::Emitory, Sekcja::Siatka, Sekcja::Tlo};
    constexpr int kWierszy = 240;
    for (int i = 0; i < kWierszy; ++i) {
        // From one line to a dozen lines of description, so that page ends fall inside rows.
        const QString srodek = QStringLiteral(" słowo").repeated((i * 37) % 97);
        // The marks are zero-padded to four digits so that none is a prefix of another. Without
        // padding, "POCZ1" would also be found inside "POCZ12".
        const QString opis = QStringLiteral("POCZ%1").arg(i, 4, 10, QLatin1Char('0')) + srodek +
                             QStringLiteral(" KON%1").arg(i, 4, 10, QLatin1Char('0'));
        m.wiersze.push_back({sekcje[i * 4 / kWierszy], i % 3 ? QStringLiteral("E%1").arg(i / 3) : QString(), opis,
                             QStringLiteral("W1x%1").arg(i), QStringLiteral("W2x%1").arg(i)});
    }
    const QString pdf = dir_.filePath(QStringLiteral("wiersze.pdf"));
    QString blad;
    ASSERT_TRUE(Zapisz_raport_do_pliku(m, pdf, &blad)) << blad.toStdString();
    QProcess tekst;
    tekst.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(tekst.waitForFinished(60000)) << "pdftotext (poppler-utils) missing";
    const QStringList strony = QString::fromUtf8(tekst.readAllStandardOutput()).split(QLatin1Char('\f'));
    // More than four pages guarantees that page breaks really fall among the rows.
    ASSERT_GT(strony.size(), 4);
    std::map<int, int> kolumna_w1;
    for (int i = 0; i < kWierszy; ++i) {
        const QString pocz = QStringLiteral("POCZ%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString kon = QStringLiteral("KON%1").arg(i, 4, 10, QLatin1Char('0'));
        int strona_pocz = -1, strona_kon = -1;
        // The last page holding each mark is kept; a row counts as whole when both of its marks
        // are on the same page.
        for (int s = 0; s < strony.size(); ++s) {
            if (strony[s].contains(pocz)) strona_pocz = s;
            if (strony[s].contains(kon)) strona_kon = s;
            for (const QString& linia : strony[s].split(QLatin1Char('\n')))
                if (const qsizetype k = linia.indexOf(QStringLiteral("W1x%1 ").arg(i)); k >= 0) ++kolumna_w1[int(k)];
        }
        ASSERT_GE(strona_pocz, 0) << i;
        EXPECT_EQ(strona_pocz, strona_kon) << "row " << i << " split across pages";
    }
    // One column position for the first value in every section (pdftotext may shift it by one).
    ASSERT_FALSE(kolumna_w1.empty());
    EXPECT_LE(kolumna_w1.rbegin()->first - kolumna_w1.begin()->first, 1);
}

// Model(400) has 1 + 400·3 = 1201 rows, which is the total the callback must see. The callback
// returns false once zrobione reaches 512, so the last progress value seen is 512 and the result
// is empty. Saving with a callback that refuses at once fails and leaves no file behind.
TEST_F(ZapisRaportu, PdfAnulowanyNiczegoNieZapisuje) {
    const ModelRaportu m = Model(400);
    qsizetype widziane = 0;
    const QByteArray pdf = Raport_pdf(m, [&widziane](qsizetype zrobione, qsizetype wszystkie) {
        EXPECT_EQ(wszystkie, 1201);
        widziane = zrobione;
        return zrobione < 512;
    });
    EXPECT_TRUE(pdf.isEmpty());
    EXPECT_EQ(widziane, 512);
    const QString plik = dir_.filePath(QStringLiteral("anulowany.pdf"));
    QString blad;
    EXPECT_FALSE(Zapisz_raport_do_pliku(m, plik, &blad, [](qsizetype, qsizetype) { return false; }));
    EXPECT_FALSE(QFile::exists(plik));
}

} // namespace
