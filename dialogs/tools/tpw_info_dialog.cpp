// The design management information's window and its export.
#include "dialogs/tools/tpw_info_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/tools/tools_dialogs.h"
#include "platform/paths.h"
#include "platform/ui_thread.h"

namespace zev {

// Connects the information window's controls to a model that does the reading. The radio buttons,
// the path field and the browse button only change what the model will read; accept() then makes
// it read and copies its lines and path into the window. APL_TPWINFO builds both on the UI thread
// and runs the window until it is closed.
TpwInfoDialog::TpwInfoDialog(TpwInfoModel& model, QWidget* parent)
    : TemplateDialog(kTpwInfoTemplate, parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model) {
  auto* other = static_cast<QRadioButton*>(Control(kTiOtherFile));
  auto* open = static_cast<QRadioButton*>(Control(kTiOpenDesign));
  other->setChecked(model_.OtherFile());
  open->setChecked(!model_.OtherFile());
  // Connected after the initial setChecked calls, so those do not reach the model.
  connect(other, &QRadioButton::toggled, this, [this](bool on) { model_.SetOtherFile(on); });
  auto* path = static_cast<QLineEdit*>(Control(kTiPath));
  // textEdited fires for typing but not for setText, so a path filled in after Browse is not
  // converted a second time.
  connect(path, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.SetEditPath(text.isEmpty() ? std::string() : plat::WindowsPath(text.toStdString()));
  });
  connect(static_cast<QPushButton*>(Control(kTiBrowse)), &QPushButton::clicked, this, [this, path] {
    if (model_.Browse()) path->setText(QString::fromStdString(plat::DisplayPath(model_.EditPath())));
  });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, &TpwInfoDialog::accept);
  connect(static_cast<QPushButton*>(Control(2)), &QPushButton::clicked, this, &QDialog::reject);
  auto* label = static_cast<QLabel*>(Control(kTiShownPath));
  label->setWordWrap(true);
}

void TpwInfoDialog::accept() {
  // A failed Show leaves the earlier list and path in the window.
  if (!model_.Show()) return;
  auto* list = static_cast<QListWidget*>(Control(kTiList));
  list->clear();
  for (const std::string& line : model_.Lines()) list->addItem(QString::fromStdString(line));
  static_cast<QLabel*>(Control(kTiShownPath))
      ->setText(QString::fromStdString(plat::DisplayPath(model_.ShownPath())));
}

}  // namespace zev

int APL_TPWINFO(EnvPathFile design, plat::Hwnd owner, DDMContext* dc) {
  plat::CallOnUiThread([&] {
    // Without a QApplication there can be no widgets; the export still returns 1.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    zev::TpwInfoModel model(design, dc, owner);
    zev::TpwInfoDialog dlg(model, nullptr);
    dlg.exec();
  });
  return 1;
}
