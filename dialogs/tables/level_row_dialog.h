// The level row editor's window (template 136): one row of the level table
// copy, its fixed properties, and the fields the designer may change; values
// are typed in the keyboard box that opens when a field gets the focus.
// "閉じる" ends with 1 after a colour change, else 0; Escape with kModalCancel.
#pragma once
#include <functional>

#include "dialogs/tables/level_row_model.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/template_dialog.h"

class QComboBox;
class QScrollBar;

namespace zev {

extern const DlgTemplate kLevelRowTemplate;

// Whenever w gets the focus: the focus goes to focusTo, then act runs.
void OnFocusIn(QWidget* w, QWidget* focusTo, std::function<void()> act);

class LevelRowDialog : public TemplateDialog {
 public:
  LevelRowDialog(LevelRowModel& model, QWidget* parent);
  // The modal run: 1 or 0 after "閉じる", kModalCancel after Escape.
  int RunModal();
  // Shows the current row in every control.
  void ShowRow();
  // Escape and the close box: kModalCancel.
  void reject() override { done(kModalCancel); }
  LevelRowModel& Model() { return model_; }

 private:
  LevelRowModel& model_;
  QScrollBar* updown_ = nullptr;
  QComboBox* colours_ = nullptr;
  bool showing_ = false;
};

// The level row editor on ctx at row (1-based); notice tells the opener.
int RunLevelRowEditor(DDMContext* ctx, int row, int limitLevel, QWidget* parent, LevelRowModel::Notice notice);

}  // namespace zev
