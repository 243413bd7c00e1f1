/*
 * Renders the report model into an in-memory A4 PDF: the heading block, then each section's table,
 * then the optional map. Drawing goes through Strony, which keeps a y cursor on the current page.
 * Each step first asks Miejsce whether its height fits; if it does not, a new page is started, its
 * page number drawn and, while a table is open, the column head repeated. Section titles, emitter
 * bands and the row after them are measured together so that none is left alone at the foot of a
 * page. A progress callback is polled every 256 rows and can cancel the whole report.
 */
#include "RaportPdf.h"

#include "PlotnoQt.h"
#include "mapa/RysunekMapy.h"
#include "raport/Zmiana.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

namespace zelvok::gui {

namespace {

// All coordinates below are in device pixels at this resolution, so a body 180 mm wide (A4 less
// both side margins) is about 2126 pixels wide.
constexpr int kDpi = 300;
constexpr qreal kOdstep = 0.02;                         // cell padding, a share of the page's width
// The four shares add up to 1, so the columns fill the body's width exactly.
constexpr qreal kKolumny[4] = {0.44, 0.21, 0.21, 0.14}; // description, project 1, project 2, change

// Text wrapped at word boundaries, and inside a word only where it is longer than the column.
QTextOption Zawijanie(Qt::Alignment wyrownanie = Qt::AlignLeft | Qt::AlignTop) {
    QTextOption o(wyrownanie);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

// An invalid date gives an empty string.
QString Data(const QDateTime& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(); }

// Draws the pages; y runs down the current page's body.
class Strony {
  public:
    Strony(QPdfWriter& pdf, QPainter& p) : pdf_(pdf), p_(p) {
        szer_ = pdf.width();
        wys_ = pdf.height();
        // The padding is a quarter of kOdstep, i.e. 0.5 % of the width: about 10.6 pixels on a
        // body 2126 wide.
        odstep_ = szer_ * kOdstep / 4;
        tekst_ = QFont(QStringLiteral("DejaVu Sans"));
        tekst_.setPointSizeF(8.5);
        gruby_ = tekst_;
        gruby_.setBold(true);
        tytul_ = gruby_;
        tytul_.setPointSizeF(13);
        sekcja_ = gruby_;
        sekcja_.setPointSizeF(11);
        stopka_ = tekst_;
        stopka_.setPointSizeF(7.5);
        const QFontMetricsF m(stopka_, &pdf_);
        // dol_ is the bottom of the body; the space of 1.8 footer lines below it holds the page
        // number.
        dol_ = wys_ - m.height() * 1.8; // the page number's line below the body
        // The first page's number is drawn here, and each later page gets its own in Miejsce or
        // Mapa, so strona_ counts the pages.
        Stopka();
    }

    qreal Szerokosc() const { return szer_; }

    // The map on a page of its own, as wide as the body.
    void Mapa(const DaneMapy& d) {
        pdf_.newPage();
        y_ = 0;
        Stopka();
        Akapit(QStringLiteral("Mapa emitorów i siatek"), sekcja_);
        // The map is drawn in its own page units, kSzerokoscStrony wide, scaled up to the body's
        // width; the height it returns is scaled the same way to move y.
        const qreal skala = szer_ / kSzerokoscStrony;
        p_.save();
        p_.translate(0, y_);
        p_.scale(skala, skala);
        PlotnoQt plotno(p_);
        const double wys = Rysuj_strone_mapy(d, plotno);
        p_.restore();
        y_ += wys * skala;
    }

    // Whether `h` more fits on the page; otherwise a new page.
    void Miejsce(qreal h) {
        // At the top of a page everything is drawn even when it is too tall, so a block taller
        // than the body cannot start blank page after blank page.
        if (y_ + h <= dol_ || y_ == 0) return;
        pdf_.newPage();
        y_ = 0;
        Stopka();
        // While a table is open, its column head is repeated at the top of the new page.
        if (naglowek_tabeli_) Naglowek_tabeli();
    }

    void Akapit(const QString& t, const QFont& f, qreal po = 0.3) {
        p_.setFont(f);
        // The text is measured within the body's width before drawing, so a paragraph that does
        // not fit below y moves whole to a new page.
        const QRectF r = p_.boundingRect(QRectF(0, 0, szer_, dol_), t, Zawijanie());
        Miejsce(r.height());
        p_.drawText(QRectF(0, y_, szer_, r.height()), t, Zawijanie());
        // po is the space after the paragraph, in lines of its font: 0.3 by default, 0.6 after the
        // title.
        y_ += r.height() + QFontMetricsF(f, &pdf_).height() * po;
    }

    void Para(const QString& nazwa, const QString& wartosc) {
        // Names take the left 18 % of the width and values wrap in the rest; only the value's
        // wrapped height sets the height of the pair.
        const qreal lewa = szer_ * 0.18;
        p_.setFont(tekst_);
        const QRectF r = p_.boundingRect(QRectF(0, 0, szer_ - lewa, dol_), wartosc, Zawijanie());
        Miejsce(r.height());
        p_.setFont(gruby_);
        p_.drawText(QRectF(0, y_, lewa, r.height()), Qt::AlignLeft | Qt::AlignTop, nazwa);
        p_.setFont(tekst_);
        p_.drawText(QRectF(lewa, y_, szer_ - lewa, r.height()), wartosc, Zawijanie());
        y_ += r.height();
    }

    void Odstep(qreal linii) { y_ += QFontMetricsF(tekst_, &pdf_).height() * linii; }

    // A section's heading, kept on the page of its first row (of `nastepny` height).
    void Tytul_sekcji(const QString& t, qreal nastepny) {
        p_.setFont(sekcja_);
        const qreal h = QFontMetricsF(sekcja_, &pdf_).height() * 1.6;
        // The heading, the table's head and the first row must fit together; otherwise all three
        // start on a new page.
        Miejsce(h + Wysokosc_naglowka() + nastepny);
        Odstep(0.6);
        p_.drawText(QRectF(0, y_, szer_, h), Qt::AlignLeft | Qt::AlignVCenter, t);
        y_ += h;
    }

    void Poczatek_tabeli(qreal nastepny) {
        Miejsce(Wysokosc_naglowka() + nastepny);
        naglowek_tabeli_ = true;
        Naglowek_tabeli();
    }
    void Koniec_tabeli() { naglowek_tabeli_ = false; }

    // One band across the table (an emitter's name), kept with the row after it.
    void Pasek(const QString& t, qreal nastepny) {
        const qreal h = QFontMetricsF(gruby_, &pdf_).height() + 2 * odstep_;
        Miejsce(h + nastepny);
        p_.fillRect(QRectF(0, y_, szer_, h), QColor(0xe8, 0xe8, 0xe8));
        p_.setPen(QColor(0x88, 0x88, 0x88));
        p_.drawRect(QRectF(0, y_, szer_, h));
        p_.setPen(Qt::black);
        p_.setFont(gruby_);
        p_.drawText(QRectF(odstep_, y_ + odstep_, szer_ - 2 * odstep_, h - 2 * odstep_),
                    Qt::AlignLeft | Qt::AlignVCenter, t);
        y_ += h;
    }
    qreal Wysokosc_paska() const { return QFontMetricsF(gruby_, &pdf_).height() + 2 * odstep_; }

    qreal Wysokosc_wiersza(const QString (&k)[4]) {
        p_.setFont(tekst_);
        qreal h = 0;
        for (int i = 0; i < 4; ++i)
            h = std::max(
                h, p_.boundingRect(QRectF(0, 0, Szerokosc_kolumny(i) - 2 * odstep_, 1e9), k[i], Zawijanie()).height());
        // A row taller than a page is cut at the page's end rather than split.
        return std::min(h + 2 * odstep_, dol_);
    }

    void Wiersz(const QString (&k)[4], const bool (&liczba)[4], qreal h) {
        // Each cell is clipped to its padded rectangle, so a row cut at dol_ spills no text into
        // the footer or into the next cell.
        Miejsce(h);
        p_.setFont(tekst_);
        qreal x = 0;
        for (int i = 0; i < 4; ++i) {
            const qreal w = Szerokosc_kolumny(i);
            p_.setPen(QColor(0x88, 0x88, 0x88));
            p_.drawRect(QRectF(x, y_, w, h));
            p_.setPen(Qt::black);
            const QRectF r(x + odstep_, y_ + odstep_, w - 2 * odstep_, h - 2 * odstep_);
            p_.save();
            p_.setClipRect(r);
            p_.drawText(r, k[i], Zawijanie((liczba[i] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop));
            p_.restore();
            x += w;
        }
        y_ += h;
    }

  private:
    qreal Szerokosc_kolumny(int i) const { return szer_ * kKolumny[i]; }
    qreal Wysokosc_naglowka() const { return QFontMetricsF(gruby_, &pdf_).height() + 2 * odstep_; }

    void Naglowek_tabeli() {
        const qreal h = Wysokosc_naglowka();
        p_.setFont(gruby_);
        qreal x = 0;
        const QString nazwy[4] = {QStringLiteral("Opis różnicy"), QStringLiteral("Projekt 1"),
                                  QStringLiteral("Projekt 2"), QStringLiteral("Zmiana [%]")};
        for (int i = 0; i < 4; ++i) {
            const qreal w = Szerokosc_kolumny(i);
            p_.fillRect(QRectF(x, y_, w, h), QColor(0xf4, 0xf4, 0xf4));
            p_.setPen(QColor(0x88, 0x88, 0x88));
            p_.drawRect(QRectF(x, y_, w, h));
            p_.setPen(Qt::black);
            p_.drawText(QRectF(x + odstep_, y_ + odstep_, w - 2 * odstep_, h - 2 * odstep_),
                        Qt::AlignLeft | Qt::AlignVCenter, nazwy[i]);
            x += w;
        }
        y_ += h;
    }

    void Stopka() {
        // This runs once per page, so strona_ is the current page's number.
        ++strona_;
        p_.setFont(stopka_);
        p_.setPen(QColor(0x44, 0x44, 0x44));
        p_.drawText(QRectF(0, dol_, szer_, wys_ - dol_), Qt::AlignRight | Qt::AlignBottom,
                    QStringLiteral("Strona ") + QString::number(strona_));
        p_.setPen(Qt::black);
    }

    QPdfWriter& pdf_;
    QPainter& p_;
    qreal szer_ = 0, wys_ = 0, dol_ = 0, odstep_ = 0, y_ = 0;
    QFont tekst_, gruby_, tytul_, sekcja_, stopka_;
    bool naglowek_tabeli_ = false;
    int strona_ = 0;

  public:
    const QFont& Tytul() const { return tytul_; }
    const QFont& Tekst() const { return tekst_; }
    const QFont& Gruby() const { return gruby_; }
};

QString Opis_pliku_raportu(const OpisPliku& p) {
    if (p.rozmiar < 0) return p.sciezka + QStringLiteral(" (brak pliku)");
    return p.sciezka + QStringLiteral("\n") + Rozmiar_czytelny(p.rozmiar) + QStringLiteral(", zmieniony ") +
           Data(p.zmieniony);
}

} // namespace

QByteArray Raport_pdf(const ModelRaportu& m, const PostepZapisu& postep) {
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    // The progress total counts every row once, though each section walks the whole list.
    const qsizetype wszystkie = static_cast<qsizetype>(m.wiersze.size());
    qsizetype zrobione = 0;
    {
        // The writer and the painter live in an inner scope: the painter is destroyed first and
        // then the writer, which finishes the PDF in the buffer before dane is returned.
        QPdfWriter pdf(&bufor);
        pdf.setResolution(kDpi);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter);
        pdf.setTitle(QStringLiteral("Porównanie projektów ") + m.naglowek.projekt1.sciezka + QStringLiteral(" i ") +
                     m.naglowek.projekt2.sciezka);
        pdf.setCreator(QStringLiteral("porownaj_projekty ") + m.naglowek.wersja);
        QPainter p(&pdf);
        Strony s(pdf, p);
        const NaglowekRaportu& n = m.naglowek;
        s.Akapit(QStringLiteral("Porównanie dwóch projektów pakietu \"Zelvok FB\""), s.Tytul(), 0.6);
        s.Para(QStringLiteral("Projekt 1"), Opis_pliku_raportu(n.projekt1));
        s.Para(QStringLiteral("Projekt 2"), Opis_pliku_raportu(n.projekt2));
        s.Para(QStringLiteral("Biblioteka"), Opis_pliku_raportu(n.biblioteka));
        s.Para(QStringLiteral("Data porównania"), Data(n.data));
        s.Para(QStringLiteral("Wersja programu"), n.wersja);
        s.Odstep(0.8);
        s.Akapit(Jedna_linia(m.Opis_konca()), s.Gruby());
        if (m.stan == StanKonca::Blad && !m.przyczyna.isEmpty()) s.Akapit(Jedna_linia(m.przyczyna), s.Tekst());
        if (!m.podsumowanie.trimmed().isEmpty()) s.Akapit(Jedna_linia(m.podsumowanie.trimmed()), s.Tekst());
        if (!m.ostrzezenie.isEmpty()) s.Akapit(m.ostrzezenie, s.Gruby());
        s.Akapit(QStringLiteral("Liczba różnic: ") + QString::number(m.wiersze.size()), s.Tekst());

        // Each section walks the whole row list and picks out its own rows, so sections come in
        // the order of Sekcje_raportu and rows keep their list order.
        for (Sekcja sekcja : m.Sekcje_raportu()) {
            const QString tytul = Tytul_sekcji(sekcja);
            // The section's rows, each with its emitter's band before the emitter's first row.
            bool pierwszy = true;
            QString emitor;
            for (const WierszRaportu& w : m.wiersze) {
                if (w.sekcja != sekcja) continue;
                const QString k[4] = {Jedna_linia(w.opis), Jedna_linia(w.projekt1), Jedna_linia(w.projekt2),
                                      Tekst_zmiany(Zmiana_wiersza(w))};
                const bool liczba[4] = {false, Wyglada_na_liczbe(w.projekt1), Wyglada_na_liczbe(w.projekt2), true};
                const qreal h = s.Wysokosc_wiersza(k);
                // A band precedes the section's first row that has an emitter, and every row whose
                // emitter differs from the row before it; rows with no emitter get no band.
                const bool pasek = !w.emitor.isEmpty() && (pierwszy || emitor != w.emitor);
                // razem is what must share a page with the heading: the row together with its
                // band.
                const qreal razem = h + (pasek ? s.Wysokosc_paska() : 0);
                // The heading and the table's head are drawn only once the section's first row is
                // known.
                if (pierwszy) {
                    s.Tytul_sekcji(tytul, razem);
                    s.Poczatek_tabeli(razem);
                }
                if (pasek) s.Pasek(Jedna_linia(Naglowek_emitora(w.emitor)), h);
                s.Wiersz(k, liczba, h);
                emitor = w.emitor;
                pierwszy = false;
                // Progress is reported every 256 rows; a false answer returns an empty array and
                // drops the unfinished PDF.
                if (++zrobione % 256 == 0 && postep && !postep(zrobione, wszystkie)) return {};
            }
            s.Koniec_tabeli();
            // A section with no rows still gets its heading, without a table.
            if (pierwszy) s.Tytul_sekcji(tytul, 0);
            // The note is told whether the section had any rows.
            if (const QString uwaga = m.Uwaga_sekcji(sekcja, !pierwszy).tekst; !uwaga.isEmpty())
                s.Akapit(uwaga, s.Tekst());
        }
        if (m.mapa) s.Mapa(*m.mapa);
    }
    // The final call reports completion; its answer is ignored, since the PDF is already finished.
    if (postep) postep(wszystkie, wszystkie);
    return dane;
}

} // namespace zelvok::gui
