// The check options' window (template 158) and its five hint dialogs (310,
// 314-317). Every value field opens the keyboard box instead of taking typed
// text; the model does the rest.
#pragma once
#include "dialogs/options/drc_options_model.h"
#include "dialogs/template_dialog.h"

namespace zev {

class ZevColumnList;

// A hint: the fixed text in the multi-line field 1725 and one closing button.
class DrcHintDialog : public TemplateDialog {
 public:
  // hint: 0-4 for the buttons 1730-1734.
  DrcHintDialog(int hint, QWidget* parent);
  static int DialogId(int hint);
};

class DrcOptionsDialog : public TemplateDialog {
 public:
  explicit DrcOptionsDialog(DrcOptionsModel& model);

  // Runs the dialog modally: the result code (units digit 1, 2 or 3).
  int RunModal();
  // Shows the model again.
  void Refresh();
  ZevColumnList* Rows() const { return rows_; }

  // Escape and the close box: Cancel's question.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Connect();
  void FillCombos();
  std::vector<int> SelectedRows() const;

  DrcOptionsModel& model_;
  ZevColumnList* rows_ = nullptr;
};

// Runs the check options modally on the context (the copies loaded): the result code.
int RunDrcOptionsDialog(DDMContext* ctx, int limitLevel);

}  // namespace zev
