// The line, plane-line and text-line row editors' window (dialogs 138, 144,
// 146) over LineRowModel; it nests the base-size row editor.
#pragma once
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/line_table_model.h"
#include "dialogs/template_dialog.h"

class QComboBox;
class QScrollBar;

namespace zev {

class LineRowDialog : public TemplateDialog {
 public:
  LineRowDialog(DDMContext* ctx, LineKind kind, int row, QWidget* owner, LineRowModel::Notify notify,
                LineRowModel::Repaint repaint);

  LineRowModel& Model() { return model_; }
  ZevColumnList* SizeList() const { return sizes_; }
  // The value boxes of the fields (what a focus on them opens).
  void AskField(int id);
  // A double-click on the base-size list's item index: the nested editor.
  void EditSize(int index);
  // "<<".
  void TakeClicked();
  void ShowRow();
  void reject() override {}  // Escape does nothing; "閉じる" is the way out

 private:
  void FillSizes();

  LineRowModel model_;
  std::vector<int> sizeNumbers_;
  ZevColumnList* sizes_ = nullptr;
  QComboBox* numbers_ = nullptr;
  QComboBox* colours_ = nullptr;
  QScrollBar* updown_ = nullptr;
  bool showing_ = false;
};

// Runs the row editor of that kind for row modally over owner; its modified flag.
int RunLineRowDialog(DDMContext* ctx, LineKind kind, int row, QWidget* owner, LineRowModel::Notify notify,
                     LineRowModel::Repaint repaint);

}  // namespace zev
