// A file name edit with a browse button that opens the open-file dialog with a filter. Files
// dragged from a file manager may be dropped on it.
#pragma once

#include <QLineEdit>
#include <QWidget>

class QMimeData;
class QToolButton;

namespace zelvok::gui {

class PlikEdit : public QWidget {
    Q_OBJECT
  public:
    explicit PlikEdit(QWidget* rodzic = nullptr);
    QString text() const { return edit_->text(); }
    void setText(const QString& t) { edit_->setText(t); }
    void Ustaw_filtr(const QString& filtr) { filtr_ = filtr; }
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Przycisk() const { return przycisk_; }

  signals:
    // Local files dropped on the edit; the first one is already in the edit.
    void upuszczono(const QStringList& pliki);

  protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void Przegladaj();
    QLineEdit* edit_;
    QToolButton* przycisk_;
    QString filtr_;
};

// "Opis|*.ext|Opis2|*.e2" as the package writes filters, in Qt's form; a description that already
// names its patterns in parentheses is not given them a second time.
QString Filtr_qt(const QString& filtr);

// Local files of a drag (file URLs); empty when it carries none.
QStringList Pliki_przeciagniete(const QMimeData* dane);

} // namespace zelvok::gui
