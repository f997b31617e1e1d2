// The connection tolerances' window (template 178): a triangular grid of the
// ten values, the "all" field with "オール", OK and Cancel. Every field opens
// the keyboard box instead of taking typed text.
#pragma once
#include "dialogs/options/limit_model.h"
#include "dialogs/template_dialog.h"

namespace zev {

class LimitDialog : public TemplateDialog {
 public:
  explicit LimitDialog(LimitModel& model);
  void Refresh();
  // Escape and the close box: Cancel's question.
  void reject() override;

 private:
  LimitModel& model_;
};

// Runs the dialog modally on the context: kModalOk or kModalCancel.
int RunLimitDialog(DDMContext* ctx);

}  // namespace zev
