#include "ZapisRaportu.h"

#include "Okna.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Zapis_pliku.h"
#include "raport/Formaty.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>

namespace zelvok::gui {

namespace {

struct Rodzaj {
    const char* filtr;
    const char* rozszerzenie;
};
// A name without one of these extensions gets the one of the chosen kind.
const Rodzaj kRodzaje[] = {
    {"Strona HTML (*.html *.htm)", "html"},
    {"Arkusz CSV (*.csv)", "csv"},
    {"Dokument PDF (*.pdf)", "pdf"},
};

QString Filtr(const Rodzaj& r) { return QString::fromUtf8(r.filtr); }

} // namespace

QByteArray Raport_pdf(const ModelRaportu& m) {
    QByteArray dane;
    QBuffer bufor(&dane);
    bufor.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bufor);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0)); // the document keeps 2 cm margins of its own
        pdf.setTitle(QStringLiteral("Porównanie projektów ") + m.naglowek.projekt1.sciezka + QStringLiteral(" i ") +
                     m.naglowek.projekt2.sciezka);
        pdf.setCreator(QStringLiteral("porownaj_projekty ") + m.naglowek.wersja);
        QTextDocument dokument;
        dokument.setHtml(Raport_html(m));
        dokument.print(&pdf);
    }
    return dane;
}

bool Zapisz_raport_do_pliku(const ModelRaportu& m, const QString& plik, QString* blad) {
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    QByteArray dane;
    if (rozszerzenie == QLatin1String("html") || rozszerzenie == QLatin1String("htm"))
        dane = Raport_html(m).toUtf8();
    else if (rozszerzenie == QLatin1String("csv"))
        dane = Raport_csv(m);
    else if (rozszerzenie == QLatin1String("pdf"))
        dane = Raport_pdf(m);
    else {
        if (blad) *blad = QStringLiteral("Nieznany rodzaj pliku raportu: ") + plik;
        return false;
    }
    // Written in full beside the target and renamed over it; never through a planted link.
    QString komunikat;
    if (!Zapisz_plik(plik, dane, &komunikat)) {
        if (blad) *blad = komunikat;
        return false;
    }
    return true;
}

QString Zapisz_raport(const ModelRaportu& m, const QString& folder, QWidget* rodzic) {
    QFileDialog dlg(rodzic, QStringLiteral("Zapisz raport"), folder);
    dlg.setObjectName(QStringLiteral("ZapisRaportu"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::DontConfirmOverwrite); // asked below, in Polish
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Folder:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Nazwa pliku:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Rodzaj pliku:"));
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("&Zapisz"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("&Anuluj"));
    QStringList filtry;
    for (const Rodzaj& r : kRodzaje) filtry << Filtr(r);
    dlg.setNameFilters(filtry);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();

    QString plik = dlg.selectedFiles().constFirst();
    // A name with an extension of another kind gets the extension of the chosen kind added.
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    bool znane = false;
    for (const Rodzaj& r : kRodzaje)
        znane = znane || rozszerzenie == QLatin1String(r.rozszerzenie) ||
                (rozszerzenie == QLatin1String("htm") && QLatin1String(r.rozszerzenie) == QLatin1String("html"));
    if (!znane) {
        for (const Rodzaj& r : kRodzaje)
            if (dlg.selectedNameFilter() == Filtr(r)) plik += QLatin1Char('.') + QLatin1String(r.rozszerzenie);
    }
    if (QFileInfo::exists(plik) &&
        Pokaz_komunikat(QStringLiteral("Potwierdzenie"),
                        QStringLiteral("Plik ") + plik + QStringLiteral(" już istnieje.\rZastąpić go?"),
                        MB_YESNO_PYTANIE, rodzic) != ID_TAK)
        return QString();
    QString blad;
    if (!Zapisz_raport_do_pliku(m, plik, &blad)) {
        Pokaz_komunikat(QStringLiteral("Błąd"), blad, MB_OK_WYKRZYKNIK, rodzic);
        return QString();
    }
    return plik;
}

} // namespace zelvok::gui
