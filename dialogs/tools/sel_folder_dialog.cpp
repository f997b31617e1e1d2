// The folder picker's window and its export.
#include "dialogs/tools/sel_folder_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <cstring>

#include "dialogs/tables/zev_message.h"
#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Shows the folder picker over a model that holds the path and the entries. A click, a
// double-click or the up button goes to the model first, then Show() redraws the list and the path
// from it, so the widgets never decide the path themselves. DLG_SelFolder builds the model from
// the caller's buffer, lets either the test hook or the window move it, and writes the buffer only
// for an OK whose path fits.
SelFolderHook g_hook = nullptr;

}  // namespace

SelFolderDialog::SelFolderDialog(SelFolderModel& model, size_t size, QWidget* parent)
    : TemplateDialog(kSelFolderTemplate, parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model),
      size_(size) {
  auto* up = static_cast<QPushButton*>(Control(kSelFolderUpId));
  up->setText(QString());
  up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  up->setToolTip(QString::fromUtf8(ZevLoadString(kStrSelFolderUp)));
  list_ = static_cast<QListWidget*>(Control(kSelFolderListId));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setFlow(QListView::TopToBottom);
  list_->setWrapping(true);  // several columns
  connect(up, &QPushButton::clicked, this, [this] {
    model_.Up();
    Show();
  });
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means no current item, as when the list has been cleared.
    if (showing_ || row < 0) return;
    model_.Select(row);
    Show();
  });
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    model_.Open(list_->row(item));
    Show();
  });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, &SelFolderDialog::accept);
  connect(static_cast<QPushButton*>(Control(2)), &QPushButton::clicked, this, &QDialog::reject);
  Show();
  list_->setFocus();
}

void SelFolderDialog::Show() {
  showing_ = true;
  QStringList lines;
  for (const std::string& e : model_.Entries()) lines << QString::fromStdString(plat::FromSjis(e));
  QStringList shown;
  for (int i = 0; i < list_->count(); ++i) shown << list_->item(i)->text();
  // Choosing a sibling changes the path but not the entries, so the items are kept; a refill then
  // would destroy them in the middle of the user's click.
  if (shown != lines) {
    list_->clear();
    list_->addItems(lines);
  }
  list_->setCurrentRow(model_.Selected());
  showing_ = false;
  static_cast<QLabel*>(Control(kSelFolderPathId))->setText(QString::fromStdString(plat::FromSjis(model_.Path())));
}

void SelFolderDialog::accept() {
  // Returning without QDialog::accept keeps exec() running, so the user can pick a shorter path.
  if (!model_.Fits(size_)) {
    plat::MessageBox(this, ZevLoadString(kStrSelFolderTooLong), kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  QDialog::accept();
}

}  // namespace zev

void DLG_SelFolderSetTestHook(SelFolderHook hook) { zev::g_hook = hook; }

int DLG_SelFolder(char* folder, size_t size) {
  if (!folder || size == 0) return 0;
  int ok = 0;
  plat::CallOnUiThread([&] {
    // strnlen stops at size, so a buffer without a NUL is not read past its end.
    zev::SelFolderModel model(std::string(folder, strnlen(folder, size)));
    if (zev::g_hook) {
      ok = zev::g_hook(model) == 1;
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      zev::SelFolderDialog dlg(model, size, QApplication::activeWindow());
      ok = dlg.exec() == QDialog::Accepted;
    }
    // The hook's answer meets the same limit as the window's OK.
    if (ok && !model.Fits(size)) ok = 0;
    // Fits leaves room for the NUL: a path of 7 bytes needs size 8, and all 8 bytes are copied
    // here.
    if (ok) std::memcpy(folder, model.Path().c_str(), model.Path().size() + 1);
  });
  return ok;
}
