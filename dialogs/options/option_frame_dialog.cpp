// The window side of the option dialogs' frame.
#include "dialogs/options/option_frame_dialog.h"

#include <QApplication>
#include <QPushButton>

#include "dialogs/tables/table_frame.h"

namespace zev {

OptionDialog::OptionDialog(const DlgTemplate& tmpl, const TextOf& text)
    : TemplateDialog(tmpl, QApplication::activeWindow(), Qt::Dialog, text) {
  if (auto* cancel = qobject_cast<QPushButton*>(Control(2)))
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

int OptionDialog::RunModal() { return exec() == QDialog::Accepted ? kModalOk : kModalCancel; }

}  // namespace zev
