/*
 * Turns a report model into file bytes in the format a file name's extension picks, then writes
 * them with Zapisz_plik. Zapisz_raport chains the Polish save dialog and a synchronous write,
 * while ZapisWTle runs the same write on a QThread. The worker and the GUI thread share only two
 * atomics: anuluj_, set by the progress dialog's cancel and checked by the progress callback, and
 * zrobione_, written by the worker and polled by a timer. The thread's finished signal tears down
 * the dialog and thread, shows any error text carried in a shared string, then emits zakonczono.
 */
#include "ZapisRaportu.h"

#include "Okna.h"
#include "narzedzia/Komunikat.h"
#include "narzedzia/Zapis_pliku.h"
#include "raport/Formaty.h"
#include "raport/Xlsx.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

namespace zelvok::gui {

namespace {

// Pairs a save-dialog filter text with the extension added to a name saved under that filter.
struct Rodzaj {
    const char* filtr;
    const char* rozszerzenie;
};
// A name without one of these extensions gets the one of the chosen kind.
const Rodzaj kRodzaje[] = {
    {"Strona HTML (*.html *.htm)", "html"},
    {"Arkusz CSV (*.csv)", "csv"},
    {"Arkusz kalkulacyjny (*.xlsx)", "xlsx"},
    {"Dokument PDF (*.pdf)", "pdf"},
};

QString Filtr(const Rodzaj& r) { return QString::fromUtf8(r.filtr); }

} // namespace

std::optional<QByteArray> Dane_raportu(const ModelRaportu& m, const QString& plik, QString* blad,
                                       const PostepZapisu& postep) {
    // Compared lower-case, so "Raport.PDF" goes to PDF; a name with no extension gets an empty
    // suffix and falls through to the unknown-kind error.
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    if (rozszerzenie == QLatin1String("html") || rozszerzenie == QLatin1String("htm")) return Raport_html(m).toUtf8();
    if (rozszerzenie == QLatin1String("csv")) return Raport_csv(m);
    if (rozszerzenie == QLatin1String("xlsx")) return Raport_xlsx(m, blad);
    if (rozszerzenie == QLatin1String("pdf")) {
        QByteArray pdf = Raport_pdf(m, postep);
        // An empty PDF means the progress callback returned false; blad is left as it was, so a
        // cancel carries no reason.
        if (pdf.isEmpty()) return std::nullopt; // cancelled
        return pdf;
    }
    if (blad) *blad = QStringLiteral("Nieznany rodzaj pliku raportu: ") + plik;
    return std::nullopt;
}

bool Zapisz_raport_do_pliku(const ModelRaportu& m, const QString& plik, QString* blad, const PostepZapisu& postep) {
    QString nieznany;
    // On cancel nieznany stays empty, so the caller's blad becomes empty text rather than keeping
    // an older value.
    const std::optional<QByteArray> dane = Dane_raportu(m, plik, &nieznany, postep);
    if (!dane) {
        if (blad) *blad = nieznany;
        return false;
    }
    // Written in full beside the target and renamed over it; never through a planted link.
    QString komunikat;
    if (!Zapisz_plik(plik, *dane, &komunikat)) {
        if (blad) *blad = komunikat;
        return false;
    }
    return true;
}

QString Wybierz_plik_raportu(const QString& folder, QWidget* rodzic) {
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
    // A cancelled dialog or no selection gives an empty name, which callers treat as nothing to
    // save.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return QString();

    QString plik = dlg.selectedFiles().constFirst();
    // A name with an extension of another kind gets the extension of the chosen kind added.
    const QString rozszerzenie = QFileInfo(plik).suffix().toLower();
    bool znane = false;
    // The table holds only "html", so "htm" is matched against the HTML kind by hand.
    for (const Rodzaj& r : kRodzaje)
        znane = znane || rozszerzenie == QLatin1String(r.rozszerzenie) ||
                (rozszerzenie == QLatin1String("htm") && QLatin1String(r.rozszerzenie) == QLatin1String("html"));
    if (!znane) {
        for (const Rodzaj& r : kRodzaje)
            if (dlg.selectedNameFilter() == Filtr(r)) plik += QLatin1Char('.') + QLatin1String(r.rozszerzenie);
    }
    // The existence check sees the name with any added extension; any answer other than ID_TAK
    // returns an empty name.
    if (QFileInfo::exists(plik) &&
        Pokaz_komunikat(QStringLiteral("Potwierdzenie"),
                        QStringLiteral("Plik ") + plik + QStringLiteral(" już istnieje.\rZastąpić go?"),
                        MB_YESNO_PYTANIE, rodzic) != ID_TAK)
        return QString();
    return plik;
}

QString Zapisz_raport(const ModelRaportu& m, const QString& folder, QWidget* rodzic) {
    const QString plik = Wybierz_plik_raportu(folder, rodzic);
    if (plik.isEmpty()) return QString();
    QString blad;
    if (!Zapisz_raport_do_pliku(m, plik, &blad)) {
        Pokaz_komunikat(QStringLiteral("Błąd"), blad, MB_OK_WYKRZYKNIK, rodzic);
        return QString();
    }
    return plik;
}

ZapisWTle::ZapisWTle(QWidget* rodzic) : QObject(rodzic), rodzic_(rodzic) {}

ZapisWTle::~ZapisWTle() {
    // The window goes: the work is cancelled and waited for (it checks the flag every few rows).
    anuluj_ = true;
    // The thread is waited for before QObject's destructor deletes its child thread object.
    if (watek_) watek_->wait();
}

void ZapisWTle::Zapisz(ModelRaportu m, const QString& plik) {
    // A second call while a save is running is ignored.
    if (W_toku()) return;
    anuluj_ = false;
    zrobione_ = 0;
    // The row count is read before the model is moved into the worker's lambda.
    const auto wszystkie = static_cast<qsizetype>(m.wiersze.size());
    // Carries the worker's error text to the finished handler, which outlives the lambda's run.
    auto wynik = std::make_shared<QString>();
    watek_ = QThread::create([this, m = std::move(m), plik, wynik] {
        // Called on the worker thread; returning false once anuluj_ is set makes the PDF writer
        // stop.
        const bool zapisano = Zapisz_raport_do_pliku(m, plik, wynik.get(), [this](qsizetype zrobione, qsizetype) {
            zrobione_ = zrobione;
            return !anuluj_.load();
        });
        if (!zapisano && anuluj_) *wynik = QString(); // cancelled: nothing to say
        if (zapisano) anuluj_ = false;                // written in full before the cancel was seen
    });
    watek_->setParent(this);
    postep_ = new QProgressDialog(QStringLiteral("Zapisywanie raportu ") + plik + QStringLiteral("…"),
                                  QStringLiteral("Anuluj"), 0,
                                  static_cast<int>(std::min<qsizetype>(wszystkie, 1 << 30)), rodzic_);
    postep_->setObjectName(QStringLiteral("PostepZapisu"));
    postep_->setWindowTitle(QStringLiteral("Zapisz raport"));
    postep_->setWindowModality(Qt::WindowModal);
    postep_->setMinimumDuration(300);
    postep_->setAutoClose(false);
    // Neither closes nor resets itself at the maximum; only the finished handler hides it.
    postep_->setAutoReset(false);
    connect(postep_, &QProgressDialog::canceled, this, [this] { anuluj_ = true; });
    QProgressDialog* dialog = postep_;
    auto* zegar = new QTimer(dialog);
    // The GUI thread polls the count every 100 ms instead of the worker touching widgets.
    connect(zegar, &QTimer::timeout, dialog, [this, dialog] { dialog->setValue(static_cast<int>(zrobione_.load())); });
    zegar->start(100);
    connect(watek_, &QThread::finished, this, [this, plik, wynik, zegar] {
        // Read first: a save that finished before the cancel was seen has already cleared the
        // flag.
        const bool anulowano = anuluj_.load();
        zegar->stop(); // the message box below runs events; the dialog goes with them
        postep_->hide();
        postep_->deleteLater();
        postep_ = nullptr;
        watek_->deleteLater();
        watek_ = nullptr;
        if (!wynik->isEmpty()) Pokaz_komunikat(QStringLiteral("Błąd"), *wynik, MB_OK_WYKRZYKNIK, rodzic_);
        // The emitted name is empty on cancel or error, so listeners can report success only for a
        // real file.
        emit zakonczono(anulowano || !wynik->isEmpty() ? QString() : plik);
    });
    watek_->start();
}

} // namespace zelvok::gui
