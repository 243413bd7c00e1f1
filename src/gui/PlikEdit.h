// A file name edit with a browse button that opens the open-file dialog with a filter.
#pragma once

#include <QLineEdit>
#include <QWidget>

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

  private:
    void Przegladaj();
    QLineEdit* edit_;
    QToolButton* przycisk_;
    QString filtr_;
};

// "Opis|*.ext|Opis2|*.e2" as the package writes filters, in Qt's form.
QString Filtr_qt(const QString& filtr);

} // namespace zelvok::gui
