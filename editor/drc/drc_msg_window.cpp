// Dialog 221 over Qt.
#include "editor/drc/drc_msg_window.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/drc/drc_log.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/view_widget.h"
#include "platform/ui_thread.h"

namespace {

// The window's procedure: commands 1 (Enter) and 2 (Escape) end it.
class DrcMsgWindow : public QDialog {
 public:
  explicit DrcMsgWindow(QWidget* owner) : QDialog(owner) {
    setObjectName(QString::number(kDrcMsgWndTemplate));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    for (int id : {kDrcMsgWndLine1, kDrcMsgWndLine2}) {
      auto* line = new QLabel(this);
      // The object names are the control numbers, by which the labels and the button can be found
      // among the window's children.
      line->setObjectName(QString::number(id));
      line->setMinimumWidth(280);
      layout->addWidget(line);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* stop = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_DRCM_STOP)), this);
    stop->setObjectName(QString::number(plat::IDCANCEL));
    stop->setEnabled(false);
    row->addWidget(stop);
    row->addStretch();
    layout->addLayout(row);
    // The size has to be settled first, since the centring reads width() and height().
    adjustSize();
    CentreOnView();
  }

 protected:
  // Enter is command 1 even though no enabled button takes it.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      accept();
      return;
    }
    // QDialog answers Escape with reject(). Like accept() it only hides the window; the object
    // itself stays until it is deleted.
    QDialog::keyPressEvent(e);
  }

 private:
  void CentreOnView() {
    auto* view = static_cast<QWidget*>(VIEW_GetHwnd());
    if (!view) return;
    // move() places a top-level window in screen coordinates, so the view's corner is converted
    // first.
    const QPoint o = view->mapToGlobal(QPoint(0, 0));
    const LtrbRect v{o.x(), o.y(), o.x() + view->width(), o.y() + view->height()};
    const LtrbRect at = DrcDlg_CentreOnView(v, {0, 0, width(), height()});
    move(at.left, at.top);
  }
};

}  // namespace

plat::Hwnd DrcMsgWnd_Open(plat::Hwnd owner) {
  // The cast also fails for a plain QCoreApplication, under which no widget can be made.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  QWidget* window = nullptr;
  // The lambda sets the local through a reference, so it must have run before the return reads it.
  plat::CallOnUiThread([&] {
    window = new DrcMsgWindow(static_cast<QWidget*>(owner));
    window->show();
  });
  return window;
}

void DrcMsgWnd_Close(int, plat::Hwnd window) {
  if (!window) return;
  // The owner is the Qt parent and deletes the window with itself; after that the handle must not
  // be passed here.
  plat::CallOnUiThread([window] { delete static_cast<QWidget*>(window); });
}
