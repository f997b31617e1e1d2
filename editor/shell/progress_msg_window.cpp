// The message popup over Qt.
#include "editor/shell/progress_msg.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

// The handle as a widget of this application; a handle that is none (a
// stand-in view) is taken for no window rather than used as one.
QWidget* LiveWidget(plat::Hwnd handle) {
  if (!handle) return nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (w == handle) return w;
  return nullptr;
}

class MessagePopup : public QDialog {
 public:
  explicit MessagePopup(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("ProgressMsg");
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(this);
    label_->setObjectName("ProgressMsgText");
    layout->addWidget(label_);
    setFrameLook();
  }
  void SetText(const char* text) {
    label_->setText(QString(" ") + QString::fromUtf8(text ? text : ""));
    adjustSize();
    CentreOverView();
    label_->repaint();
  }

 private:
  void setFrameLook() { setStyleSheet("MessagePopup { border: 1px solid palette(dark); }"); }
  // Its centre on the centre of the view, its size kept.
  void CentreOverView() {
    QWidget* view = LiveWidget(SHELL_Port().ViewWindow());
    if (!view) return;
    const QRect r(view->mapToGlobal(QPoint(0, 0)), view->size());
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
  QLabel* label_;
};

}  // namespace

void* ProgressMsg_Open(plat::Hwnd owner) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  MessagePopup* popup = nullptr;
  plat::CallOnUiThread([&] {
    popup = new MessagePopup(LiveWidget(owner));
    popup->SetText("");
    popup->show();
    popup->repaint();
  });
  return popup;
}

int ProgressMsg_SetText(plat::Hwnd, void* popup, const char* text) {
  if (popup) plat::CallOnUiThread([&] { static_cast<MessagePopup*>(popup)->SetText(text); });
  return 1;
}

void ProgressMsg_Close(plat::Hwnd, void* popup) {
  if (popup) plat::CallOnUiThread([&] { delete static_cast<MessagePopup*>(popup); });
}
