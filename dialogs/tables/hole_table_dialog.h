// The hole table editor's window (dialog 135) over HoleTableModel.
#pragma once
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/hole_table_model.h"
#include "dialogs/tables/table_editor_dialog.h"

namespace zev {

class HoleTableDialog : public TableEditorDialog {
 public:
  explicit HoleTableDialog(HoleTableModel& model);

  ZevColumnList* List() const { return list_; }
  void AskShown();
  // A double-click on item index: the row editor for hole index + 1.
  void OpenRow(int index);
  void ClearClicked();
  // Whether a right-button release at x (list coordinates) opens the kind
  // menu: not under the limit, with a selection, strictly inside "種別".
  bool KindMenuAt(int x) const;
  // A command of the kind menu (10000 + kind).
  void KindCommand(int command);
  std::vector<int> SelectedNumbers() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HoleTableModel& model_;
  ZevColumnList* list_ = nullptr;
};

}  // namespace zev
