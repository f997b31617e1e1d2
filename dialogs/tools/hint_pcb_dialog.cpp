// The start hint's window and its export.
#include "dialogs/tools/hint_pcb_dialog.h"

#include <QApplication>
#include <QPushButton>

#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/tools/hint_pcb_model.h"
#include "platform/ui_thread.h"

namespace zev {

// Shows the hint as a modal window: the constructor gives the base HintPcbText as the source of
// the control texts, and the export holds its caller until the window, built on the UI thread, is
// closed.
HintPcbDialog::HintPcbDialog(QWidget* parent)
    : TemplateDialog(kHintPcbTemplate, parent, Qt::Dialog, HintPcbText) {
  auto* close = static_cast<QPushButton*>(Control(kHintCloseId));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace zev

int HintPcbDLG() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;  // no widgets without one
  plat::CallOnUiThread([] {
    zev::HintPcbDialog dlg(QApplication::activeWindow());
    dlg.exec();
  });
  return 1;
}
