// The base-size table editor's window (dialog 149) over SizeTableModel.
#pragma once
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/size_table_model.h"
#include "dialogs/tables/table_editor_dialog.h"

namespace zev {

class SizeTableDialog : public TableEditorDialog {
 public:
  explicit SizeTableDialog(SizeTableModel& model);

  ZevColumnList* List() const { return list_; }
  // The display count's value box (what a focus on box 1100 opens).
  void AskShown();
  // A double-click on item index: the row editor for row index + 1.
  void OpenRow(int index);
  // "割り付け" with the mode its radio buttons choose.
  void AssignClicked();
  void ClearClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refill();

  SizeTableModel& model_;
  ZevColumnList* list_ = nullptr;
  int firstHeight_ = 0;
};

}  // namespace zev
