// The defined-via table editor's window (dialog 154) over DefViaTableModel.
#pragma once
#include "dialogs/grid_widget.h"
#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/defvia_table_model.h"
#include "dialogs/tables/table_editor_dialog.h"

class QComboBox;
class QScrollBar;

namespace zev {

class DefViaTableDialog : public TableEditorDialog {
 public:
  explicit DefViaTableDialog(DefViaTableModel& model);

  ZevGrid* Grid() const { return grid_; }
  ZevColumnList* Settings() const { return settings_; }
  ZevColumnList* HoleList() const { return holes_; }
  ZevColumnList* SizeList() const { return sizes_; }

  // Shows the model's current defined via in every control.
  void ShowDefVia();
  // The number list 1092 chose item, the up-down stepped by delta.
  void ChooseNumber(int item);
  void Step(int delta);
  // What a focus on the name, DB or display-count edit opens.
  void AskField(int id);
  void TakeHole();       // "<<" 1676
  void ClearSettings();  // "選択" 1330
  void TakePad();        // "<<" 1677
  void ClearCells();     // "選択" 1357
  void CopyClicked();    // "複写" 1272
  void ClearAllClicked();  // "クリア" 1274
  // A double-click on base-size item index: the nested row editor.
  void OpenSize(int index);

 private:
  void FillNumberLists();
  void EnableCopy();
  std::vector<int> SelectedSettings() const;
  DefViaCells GridCells() const;

  DefViaTableModel& model_;
  ZevGrid* grid_ = nullptr;
  ZevColumnList* settings_ = nullptr;
  ZevColumnList* holes_ = nullptr;
  ZevColumnList* sizes_ = nullptr;
  QComboBox* numbers_ = nullptr;
  QComboBox* active_ = nullptr;
  QComboBox* copyFrom_ = nullptr;
  QComboBox* colours_ = nullptr;
  QScrollBar* updown_ = nullptr;
  bool showing_ = false;
};

}  // namespace zev
