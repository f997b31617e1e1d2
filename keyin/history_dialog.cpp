// History dialog of the keyboard box.
#include "keyin/history_dialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

#include "keyin/key_ids.h"
#include "platform/sjis.h"

namespace quillet {

// Qt::Popup makes a press outside the list close the dialog, which ends it as rejected and so
// yields no choice.
HistoryDialog::HistoryDialog(const std::vector<std::string>& entries, const QRect& edit_rect, QWidget* parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("102");
  list_ = new QListWidget(this);
  list_->setObjectName(QString::number(kIdHistoryList));
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Rows keep the order of entries, so a row number is also the index into it.
  for (const std::string& e : entries) list_->addItem(QString::fromStdString(plat::FromSjis(e)));
  // An empty list has no current row, so even Enter then gives -1.
  if (list_->count() > 0) list_->setCurrentRow(0);
  // Mouse presses arrive at the viewport but key presses at the list itself, hence the filter on
  // both.
  list_->viewport()->installEventFilter(this);
  list_->installEventFilter(this);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  // An edit line at (100, 200) sized 300 by 20 gives a list at (105, 205) sized 300 by 60.
  setGeometry(edit_rect.x() + 5, edit_rect.y() + 5, edit_rect.width(), edit_rect.height() * 3);
}

int HistoryDialog::Chosen() const { return result() == Accepted ? list_->currentRow() : -1; }

bool HistoryDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    reject();
    return true;
  }
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// There is no layout, so the list is fitted to the dialog here.
void HistoryDialog::resizeEvent(QResizeEvent*) { list_->setGeometry(rect()); }

int RunHistoryDialog(const std::vector<std::string>& entries, const QRect& edit_rect, QWidget* parent) {
  HistoryDialog dlg(entries, edit_rect, parent);
  return dlg.exec() == QDialog::Accepted ? dlg.Chosen() : -1;
}

}  // namespace quillet
