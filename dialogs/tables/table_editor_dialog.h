// The window side of the table editors' frame: a template dialog over a
// TableEditorState that marks itself read-only under the limit level, asks
// before Cancel drops changes (the Cancel button 2, Escape and the close box),
// and runs modally owned by the active window.
#pragma once
#include <vector>

#include "dialogs/tables/table_frame.h"
#include "dialogs/template_dialog.h"

namespace zev {

class TableEditorDialog : public TemplateDialog {
 public:
  // The parent is the application's active window (none in tests without one).
  TableEditorDialog(const DlgTemplate& tmpl, TableEditorState& state, const TextOf& text = {});

  // Under the limit: the caption suffix, and the controls of ids disabled.
  void ApplyLimitMarking(const std::vector<int>& ids);
  // Runs the dialog modally: kModalOk when it was accepted, else kModalCancel.
  int RunModal();

  // Cancel: ends the dialog unless changes were made and the user says No.
  void reject() override;
  // Ends the dialog with kModalCancel without asking (the question answered).
  void EndCancelled();

 protected:
  TableEditorState& state_;
};

}  // namespace zev
