// The board file's import mode.
#include "dialogs/tools/bbs_file_dialog.h"

#include <QPushButton>
#include <QRadioButton>

namespace zev {

BbsFileDialog::BbsFileDialog(int* mode, QWidget* parent)
    : TemplateDialog(kBbsSelectTemplate, parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      mode_(mode) {
  setObjectName(QString::number(kBbsSelectDialogId));
  // The caller's mode is not read: the box opens on overwriting whatever *mode holds.
  static_cast<QRadioButton*>(Control(kBbsOverwriteRadioId))->setChecked(true);
  static_cast<QRadioButton*>(Control(kBbsAppendRadioId))->setChecked(false);
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, &BbsFileDialog::accept);
  connect(static_cast<QPushButton*>(Control(2)), &QPushButton::clicked, this, &QDialog::reject);
}

// The mode is stored before the base class closes the box, so it is set when exec() returns.
// Cancel goes to reject and leaves *mode untouched.
void BbsFileDialog::accept() {
  *mode_ = static_cast<QRadioButton*>(Control(kBbsOverwriteRadioId))->isChecked() ? kBbsOverwrite : kBbsAppend;
  QDialog::accept();
}

int RunBbsFileDialog(QWidget* parent, int* mode) {
  BbsFileDialog dlg(mode, parent);
  return dlg.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace zev
