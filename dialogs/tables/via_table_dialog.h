// The via table editor's window (dialog 147) over ViaTableModel.
#pragma once
#include <vector>

#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/table_editor_dialog.h"
#include "dialogs/tables/via_table_model.h"

class QComboBox;

namespace zev {

class ViaTableDialog : public TableEditorDialog {
 public:
  explicit ViaTableDialog(ViaTableModel& model);

  ZevColumnList* LayerList() const { return layers_; }
  ZevColumnList* ViaList() const { return vias_; }
  QComboBox* DisplayList(int list) const { return display_[list]; }

  // A click on cell (row, column) of the via-layer list.
  void ClickLayer(int row, int column);
  // Display list 'list' (0-5) chose item.
  void ChooseDisplay(int list, int item);
  // The active list chose item; a selection change in the via list.
  void ChooseActive(int item);
  void ViaSelectionChanged();
  // What a focus on the display count opens.
  void AskShown();
  // The mode radios ("アクティブ" false, "クリア" true) and button 1011.
  void SetClearMode(bool clear);
  void ClearClicked();
  // A double-click on via list row: the row editor.
  void OpenRow(int row);
  // The row editor's notice: via number, 1 when only the via shown moved.
  void RowNotice(int viaNumber, int flag);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FillVias();
  void ShowCaptions();
  void PlaceCaptions();

  ViaTableModel& model_;
  ZevColumnList* layers_ = nullptr;
  ZevColumnList* vias_ = nullptr;
  QComboBox* colours_ = nullptr;
  QComboBox* active_ = nullptr;
  QComboBox* display_[kViaDisplayLists] = {};
  bool filling_ = false;
};

}  // namespace zev
