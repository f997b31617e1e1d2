// The real-time check notice's window and the core's notice port.
#include "dialogs/tools/rt_notice_dialog.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "dialogs/tools/rt_notice_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {

// The window flags leave a title bar without a close button. The callback gives the notice control
// the passed text and other controls their template string, or nothing when they have no string
// id.
RtNoticeDialog::RtNoticeDialog(QWidget* parent, const std::string& caption, const std::string& text)
    : TemplateDialog(kRtNoticeTemplate, parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint,
                     [&text](const DlgControl& c) {
                       if (c.id == kRtNoticeTextId) return text;
                       return std::string(c.textId ? ZevLoadString(c.textId) : "");
                     }) {
  setWindowTitle(QString::fromStdString(caption));
  auto* icon = static_cast<QLabel*>(Control(kRtNoticeIconId));
  // The box lends the icon its size alone, so the icon scales with the dialog units.
  const QRect box = ToPixels(8, 8, 20, 20);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(box.size()));
  auto* ok = static_cast<QPushButton*>(Control(kRtNoticeOkId));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  move(QCursor::pos());
}

void RunRealTimeNotice(plat::Hwnd owner, const char* caption, const char* text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;  // no widgets without one
  // Qt widgets may be used on the GUI thread alone. The lambda captures by reference, so it has to
  // finish before this function returns.
  plat::CallOnUiThread([&] {
    RtNoticeDialog dlg(static_cast<QWidget*>(owner), caption ? caption : "", text ? text : "");
    dlg.exec();
  });
}

}  // namespace zev
