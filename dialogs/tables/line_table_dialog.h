// The line, plane-line and text-line table editors' window (dialogs 139, 143,
// 145) over LineTableModel.
#pragma once
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/line_table_model.h"
#include "dialogs/tables/table_editor_dialog.h"

class QComboBox;

namespace zev {

class LineTableDialog : public TableEditorDialog {
 public:
  explicit LineTableDialog(LineTableModel& model);

  ZevColumnList* List() const { return list_; }
  QComboBox* ActiveList() const { return active_; }
  // The display count's value box (what a focus on box 1100 opens).
  void AskShown();
  // A double-click on item index: the row editor for row index + 1.
  void OpenRow(int index);
  // "変更" with the mode its radio buttons choose.
  void BatchClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Steps 1-4 of the opening: list, active list, display count, radio
  // buttons, first size.
  void Refresh();
  std::vector<int> Selected() const;

  LineTableModel& model_;
  ZevColumnList* list_ = nullptr;
  QComboBox* active_ = nullptr;
  bool filling_ = false;
};

}  // namespace zev
