// The window side of the table editors' frame.
#include "dialogs/tables/table_editor_dialog.h"

#include <QApplication>
#include <QPushButton>

namespace zev {

// Puts Cancel, the limit marking and the modal result of a table editor on a template dialog. The
// Cancel button calls the virtual reject, which asks the state first; EndCancelled goes around
// that question. state_ is only a reference, so the state must outlive the dialog.
TableEditorDialog::TableEditorDialog(const DlgTemplate& tmpl, TableEditorState& state, const TextOf& text)
    : TemplateDialog(tmpl, QApplication::activeWindow(), Qt::Dialog, text), state_(state) {
  if (auto* cancel = qobject_cast<QPushButton*>(Control(2)))
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void TableEditorDialog::ApplyLimitMarking(const std::vector<int>& ids) {
  if (!state_.Limited()) return;
  setWindowTitle(QString::fromStdString(LimitedCaption(windowTitle().toStdString(), state_.LimitLevel())));
  for (int id : ids)
    if (QWidget* w = Control(id)) w->setEnabled(false);
}

int TableEditorDialog::RunModal() { return exec() == QDialog::Accepted ? kModalOk : kModalCancel; }

void TableEditorDialog::reject() {
  if (state_.ConfirmCancel()) EndCancelled();
}

// Naming the base class avoids this class's own reject, which would ask.
void TableEditorDialog::EndCancelled() { QDialog::reject(); }

}  // namespace zev
