// "Zapisz raport…": the list of differences saved as an HTML page, a CSV sheet, a spreadsheet (.xlsx)
// or a PDF document.
#pragma once

#include "RaportPdf.h"
#include "raport/ModelRaportu.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <optional>

class QProgressDialog;
class QThread;
class QWidget;

namespace zelvok::gui {

// The report's bytes in the format a file name's extension names; nothing after cancel (postep
// returned false), or with the reason in blad when the extension is none of ours or the spreadsheet
// could not be made.
std::optional<QByteArray> Dane_raportu(const ModelRaportu& m, const QString& plik, QString* blad,
                                       const PostepZapisu& postep = {});

// Writes the report in the format the file's extension names (.html/.htm, .csv, .xlsx, .pdf); false with
// the reason in blad when the extension is none of these or the file cannot be written.
bool Zapisz_raport_do_pliku(const ModelRaportu& m, const QString& plik, QString* blad, const PostepZapisu& postep = {});

// The save dialog (name "ZapisRaportu") and the question before replacing a file; empty when the
// user gave none.
QString Wybierz_plik_raportu(const QString& folder, QWidget* rodzic);

// Asks for a file in a Polish save dialog (name "ZapisRaportu"), then writes the report there;
// a failure is shown in a message box. Returns the file written, or an empty text.
QString Zapisz_raport(const ModelRaportu& m, const QString& folder, QWidget* rodzic);

// Writes a report off the GUI thread, with a progress dialog that can cancel it; a failure is
// shown in a message box.
class ZapisWTle : public QObject {
    Q_OBJECT
  public:
    explicit ZapisWTle(QWidget* rodzic);
    ~ZapisWTle() override;
    void Zapisz(ModelRaportu m, const QString& plik);
    bool W_toku() const { return watek_ != nullptr; }

  signals:
    void zakonczono(const QString& plik); // empty: cancelled or failed

  private:
    QWidget* rodzic_;
    QThread* watek_ = nullptr;
    QProgressDialog* postep_ = nullptr;
    std::atomic<bool> anuluj_{false};
    std::atomic<qsizetype> zrobione_{0};
};

} // namespace zelvok::gui
