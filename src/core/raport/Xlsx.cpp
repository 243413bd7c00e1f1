/*
 * Builds the spreadsheet report by writing a workbook to a file in its own working folder and
 * reading that file back as bytes. Raport_xlsx prepares the folders. It then constructs a
 * Skoroszyt, fills it with Arkusz_roznic and closes it with Zamknij, in that order, inside a
 * block, so the workbook is finished before the file is read. Every cell write goes through Tekst
 * or Wartosc, which keep only the first library error in e_, so a sheet method reports a single
 * failure when it ends. Once the working folder exists, every return path removes it.
 */
#include "raport/Xlsx.h"

#include "narzedzia/Folder_prywatny.h"
#include "narzedzia/LICZEBN.h"
#include "narzedzia/Zapis_pliku.h"
#include "raport/Zmiana.h"

#include <QAtomicInteger>
#include <algorithm>
#include <array>
#include <unistd.h>
#include <xlsxwriter.h>

namespace zelvok {

namespace {

// The longest text a cell holds.
constexpr qsizetype kDlugoscKomorki = 32767;

// Text for a cell: on one line, without characters the file's XML cannot carry, cut to a cell's
// length.
QByteArray Tekst_komorki(const QString& s) {
    // Each valid surrogate pair is stepped over whole. A lone surrogate, U+FFFE or U+FFFF becomes
    // U+FFFD, and any other code below 0x20 except tab becomes a space.
    QString t = Jedna_linia(s);
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            t[i] = QChar(QChar::ReplacementCharacter);
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            t[i] = QLatin1Char(' ');
    }
    // The limit is counted in UTF-16 units, before the text is converted to UTF-8.
    if (t.size() > kDlugoscKomorki) t.truncate(kDlugoscKomorki);
    return t.toUtf8();
}

// A workbook being written; each sheet of the report is a method of its own, called in the order
// of the sheets.
class Skoroszyt {
  public:
    // The file name and folder are kept as byte-array members, so the pointers given to the
    // library point into storage that lives as long as this object.
    Skoroszyt(const QString& plik, const QString& folder_tymczasowy, const ModelRaportu& m)
        : nazwa_pliku_(plik.toUtf8()), folder_(folder_tymczasowy.toUtf8()) {
        lxw_workbook_options opcje{};
        // In this mode rows must be written in increasing order, so the header, the difference
        // rows and the run rows below are written strictly top to bottom.
        opcje.constant_memory = LXW_TRUE; // a row at a time: a large list is not held twice more
        opcje.tmpdir = folder_.data();
        skoroszyt_ = workbook_new_opt(nazwa_pliku_.constData(), &opcje);
        if (!skoroszyt_) return;
        lxw_doc_properties wlasciwosci{};
        QByteArray tytul = QStringLiteral("Porównanie projektów").toUtf8();
        wlasciwosci.title = tytul.data();
        // The date of the comparison, not of the writing: the same comparison gives the same file.
        if (m.naglowek.data.isValid()) wlasciwosci.created = static_cast<time_t>(m.naglowek.data.toSecsSinceEpoch());
        workbook_set_properties(skoroszyt_, &wlasciwosci);
        // There are two shared formats: the header row is bold with a thin bottom border, and the
        // change column shows a fraction such as 0.25 as 25.00%.
        naglowek_ = workbook_add_format(skoroszyt_);
        format_set_bold(naglowek_);
        format_set_bottom(naglowek_, LXW_BORDER_THIN);
        procent_ = workbook_add_format(skoroszyt_);
        format_set_num_format(procent_, "0.00%");
    }
    ~Skoroszyt() {
        if (skoroszyt_) workbook_close(skoroszyt_); // after a failure: the file is removed with its folder
    }
    Skoroszyt(const Skoroszyt&) = delete;
    Skoroszyt& operator=(const Skoroszyt&) = delete;

    bool Otwarty() const { return skoroszyt_ != nullptr; }

    // The sheet of the differences. False with *blad when it cannot hold them.
    bool Arkusz_roznic(const ModelRaportu& m, QString* blad);

    // Writes the file; false with *blad.
    bool Zamknij(QString* blad) {
        // The pointer is nulled even when the write fails, so the destructor never closes the same
        // workbook a second time.
        const lxw_error e = workbook_close(skoroszyt_);
        skoroszyt_ = nullptr;
        if (e == LXW_NO_ERROR) return true;
        if (blad) *blad = QStringLiteral("Nie można zapisać arkusza: ") + QString::fromUtf8(lxw_strerror(e));
        return false;
    }

  private:
    // An empty text writes no cell at all, which leaves the cell blank rather than holding an
    // empty string.
    void Tekst(lxw_worksheet* a, lxw_row_t w, lxw_col_t k, const QString& t, lxw_format* f = nullptr) {
        if (t.isEmpty()) return;
        Zanotuj(e_, worksheet_write_string(a, w, k, Tekst_komorki(t).constData(), f));
    }
    // A value as its row shows it: a number when it is one, a text otherwise.
    void Wartosc(lxw_worksheet* a, lxw_row_t w, lxw_col_t k, const QString& t) {
        // For example, "1,5" is written as the number 1.5, while "tak" or an empty value goes
        // through Tekst.
        if (const std::optional<double> x = Liczba_wiersza(t))
            Zanotuj(e_, worksheet_write_number(a, w, k, *x, nullptr));
        else
            Tekst(a, w, k, t);
    }
    // Later errors are dropped and writing goes on, so the message names the first failure.
    static void Zanotuj(lxw_error& pierwszy, lxw_error e) {
        if (pierwszy == LXW_NO_ERROR) pierwszy = e;
    }

    QByteArray nazwa_pliku_, folder_;
    lxw_workbook* skoroszyt_ = nullptr;
    lxw_format* naglowek_ = nullptr;
    lxw_format* procent_ = nullptr;
    lxw_error e_ = LXW_NO_ERROR;
};

bool Skoroszyt::Arkusz_roznic(const ModelRaportu& m, QString* blad) {
    std::vector<QString> przebieg;
    if (!m.podsumowanie.trimmed().isEmpty()) przebieg.push_back(m.podsumowanie);
    przebieg.push_back(m.Opis_konca());
    if (m.stan == StanKonca::Blad && !m.przyczyna.isEmpty()) przebieg.push_back(m.przyczyna);
    if (!m.ostrzezenie.isEmpty()) przebieg.push_back(m.ostrzezenie);
    // The header row, every difference row and every run row must fit on one sheet. For that
    // reason the message gives LXW_ROW_MAX minus the header and run rows as the most difference
    // rows allowed.
    if (m.wiersze.size() + przebieg.size() + 1 > LXW_ROW_MAX) {
        if (blad)
            *blad = QStringLiteral("Arkusz mieści najwyżej ") +
                    Ile(LXW_ROW_MAX - 1 - static_cast<int>(przebieg.size()), QStringLiteral("wiersz różnic"),
                        QStringLiteral("wiersze różnic"), QStringLiteral("wierszy różnic")) +
                    QStringLiteral(", a różnic jest ") + QString::number(m.wiersze.size()) +
                    QStringLiteral("; zapisz raport w formacie csv.");
        return false;
    }
    lxw_worksheet* a = workbook_add_worksheet(skoroszyt_, kArkuszRoznic.toUtf8().constData());
    const std::array<QString, 6> naglowki = {QStringLiteral("sekcja"),    QStringLiteral("emitor"),
                                             QStringLiteral("opis"),      QStringLiteral("projekt 1"),
                                             QStringLiteral("projekt 2"), QStringLiteral("zmiana")};
    // Widths in characters: the longest text of a column (its header at least), within bounds.
    std::array<qsizetype, 6> szer{};
    // Widths start at the header lengths. For example, an opis of 120 characters gives min(120,
    // 70) + 2 = 72, and the change column is at least 9 wide.
    for (std::size_t k = 0; k < naglowki.size(); ++k) szer[k] = naglowki[k].size();
    const auto poszerz = [&](std::size_t k, const QString& t) { szer[k] = std::max(szer[k], t.size()); };
    for (const WierszRaportu& w : m.wiersze) {
        poszerz(0, Tytul_sekcji(w.sekcja));
        poszerz(1, w.emitor);
        poszerz(2, Jedna_linia(w.opis));
        poszerz(3, w.projekt1);
        poszerz(4, w.projekt2);
    }
    szer[5] = std::max<qsizetype>(szer[5], 9);
    const std::array<qsizetype, 6> najwiecej = {24, 16, 70, 30, 30, 12};
    for (lxw_col_t k = 0; k < 6; ++k)
        worksheet_set_column(a, k, k, static_cast<double>(std::min(szer[k], najwiecej[k]) + 2), nullptr);
    // Freezes row 0, the header, so it stays in view while scrolling.
    worksheet_freeze_panes(a, 1, 0);

    for (lxw_col_t k = 0; k < 6; ++k) Tekst(a, 0, k, naglowki[k], naglowek_);
    lxw_row_t r = 1;
    for (const WierszRaportu& w : m.wiersze) {
        Tekst(a, r, 0, Tytul_sekcji(w.sekcja));
        Tekst(a, r, 1, w.emitor);
        Tekst(a, r, 2, w.opis);
        Wartosc(a, r, 3, w.projekt1);
        Wartosc(a, r, 4, w.projekt2);
        // A row whose values are not both numbers gets no change cell.
        if (const std::optional<double> z = Zmiana_wiersza(w))
            Zanotuj(e_, worksheet_write_number(a, r, 5, *z, procent_));
        ++r;
    }
    // The filter spans the header through the last difference row, so the run rows below it are
    // outside the filter. With no differences it covers the header alone.
    worksheet_autofilter(a, 0, 0, r - 1, 5);
    // The run lines go in the section column and the description column only.
    for (const QString& t : przebieg) {
        Tekst(a, r, 0, Tytul_sekcji(Sekcja::Przebieg));
        Tekst(a, r, 2, t);
        ++r;
    }
    if (e_ == LXW_NO_ERROR) return true;
    if (blad) *blad = QStringLiteral("Nie można zapisać arkusza: ") + QString::fromUtf8(lxw_strerror(e_));
    return false;
}

} // namespace

std::optional<QByteArray> Raport_xlsx(const ModelRaportu& m, QString* blad) {
    QString komunikat;
    const auto nie = [&](const QString& tekst) -> std::optional<QByteArray> {
        if (blad) *blad = tekst;
        return std::nullopt;
    };
    const BazaFolderow& baza = Baza_folderow_prywatnych();
    // Without a base path there is nowhere private to write, so the base's own message is passed
    // on.
    if (baza.sciezka.isEmpty()) return nie(QStringLiteral("Nie można przygotować arkusza. ") + baza.blad);
    std::optional<FolderPrywatny> folder = FolderPrywatny::Otworz(
        baza.sciezka, QStringLiteral("porownaj_projekty-arkusze-") + QString::number(geteuid()), &komunikat);
    if (!folder) return nie(QStringLiteral("Nie można przygotować arkusza. ") + komunikat);
    // A folder of this writing: several reports may be written at once (threads, processes).
    static QAtomicInteger<int> licznik;
    // The process id together with a process-wide atomic counter gives each call its own name, for
    // example p4120-0 and then p4120-1.
    const QString nazwa = QStringLiteral("p%1-%2").arg(::getpid()).arg(licznik.fetchAndAddRelaxed(1));
    std::optional<FolderPrywatny> roboczy = folder->Podfolder(nazwa, &komunikat);
    if (!roboczy) return nie(QStringLiteral("Nie można przygotować arkusza. ") + komunikat);
    // This guard is set up before the integrity check, so every return from here on calls Usun on
    // the working folder. It is declared after folder and is destroyed before it, so the reference
    // it holds stays valid.
    struct Sprzatanie {
        const FolderPrywatny& folder;
        QByteArray nazwa;
        ~Sprzatanie() { folder.Usun(nazwa); }
    } sprzatanie{*folder, nazwa.toUtf8()};
    if (!roboczy->Nienaruszony())
        return nie(QStringLiteral("Nie można przygotować arkusza: folder ") + roboczy->Sciezka() +
                   QStringLiteral(" został zmieniony."));

    const QString plik = roboczy->Sciezka() + QStringLiteral("/raport.xlsx");
    {
        Skoroszyt s(plik, roboczy->Sciezka(), m);
        // When the library could not start the workbook, there is nothing to fill.
        if (!s.Otwarty()) return nie(QStringLiteral("Nie można utworzyć arkusza w folderze ") + roboczy->Sciezka());
        // The short-circuit keeps the order: Zamknij runs only after the sheet was written without
        // error.
        if (!s.Arkusz_roznic(m, &komunikat) || !s.Zamknij(&komunikat)) return nie(komunikat);
    }
    QByteArray dane;
    OpcjeOdczytu odczyt;
    // The read limit is 2^40 bytes, so any workbook the library can write will fit.
    odczyt.limit = qsizetype(1) << 40;
    if (Czytaj_plik(plik, dane, &komunikat, odczyt) != StanOdczytu::Odczytany)
        return nie(komunikat.isEmpty() ? QStringLiteral("Nie powstał plik arkusza.") : komunikat);
    return dane;
}

} // namespace zelvok
