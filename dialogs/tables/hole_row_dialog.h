// The hole row editor's window (dialog 134) over HoleRowModel. The hole table
// editor and the via row editor open it for one hole of the shared copy.
#pragma once
#include "dialogs/tables/colour_combo_widget.h"
#include "dialogs/tables/hole_table_model.h"
#include "dialogs/template_dialog.h"

class QComboBox;
class QScrollBar;

namespace zev {

class HoleRowDialog : public TemplateDialog {
 public:
  HoleRowDialog(DDMContext* ctx, int number, QWidget* owner, HoleRowModel::Notify notify);

  HoleRowModel& Model() { return model_; }
  // What a focus on an edit field opens (its value boxes).
  void AskField(int id);
  // The up-down control's step: -1 (up, the previous hole) or +1.
  void Step(int delta);
  void ShowRow();
  // "クリア" is the Cancel id: Escape clears the hole and the dialog stays.
  void reject() override;

 private:
  void ShowEnables();

  HoleRowModel model_;
  QScrollBar* updown_ = nullptr;
  QComboBox* colours_ = nullptr;
  bool showing_ = false;
};

// Runs the row editor for hole number modally over owner; its modified flag.
int RunHoleRowDialog(DDMContext* ctx, int number, QWidget* owner, HoleRowModel::Notify notify);

}  // namespace zev
