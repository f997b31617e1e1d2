// The via row editor's window (dialog 148) over ViaRowModel. The via table
// editor opens it for one via of the shared copies; it reaches the hole and
// base-size row editors from its lists.
#pragma once
#include <vector>

#include "dialogs/tables/column_list_widget.h"
#include "dialogs/tables/via_table_model.h"
#include "dialogs/template_dialog.h"

class QComboBox;
class QScrollBar;

namespace zev {

class ViaRowDialog : public TemplateDialog {
 public:
  ViaRowDialog(DDMContext* ctx, int viaNumber, int limitLevel, QWidget* owner, ViaRowModel::Notify notify);

  ViaRowModel& Model() { return model_; }
  ZevColumnList* HoleList() const { return holes_; }
  ZevColumnList* LayerList() const { return layers_; }
  ZevColumnList* SizeList() const { return sizes_; }

  // Shows the via in every control.
  void ShowVia();
  // The number list chose item; the up-down stepped by delta.
  void ChooseVia(int item);
  void Step(int delta);
  void ChooseKind(uint32_t kind);
  void ChooseKindNumber(int item);
  void CopyClicked();
  void ClearAllClicked();      // "すべて"
  void ClearLayersClicked();   // "選択"
  void TakeHole();             // "<<" beside the hole table
  void ClearHoleClicked();     // "クリア" of the hole number
  void TakePad();              // "<<" beside the base-size table
  void AskDbConv();
  void PriorityClicked(bool on);
  // Double-clicks on the hole and base-size lists: the nested row editors.
  void OpenHole(int index);
  void OpenSize(int index);
  // Escape ends the editor as "閉じる" does.
  void reject() override;

 private:
  void EnableCopy();
  void Moved();

  ViaRowModel model_;
  ZevColumnList* holes_ = nullptr;
  ZevColumnList* layers_ = nullptr;
  ZevColumnList* sizes_ = nullptr;
  QComboBox* numbers_ = nullptr;
  QComboBox* copyFrom_ = nullptr;
  QComboBox* kindNumbers_ = nullptr;
  QComboBox* colours_ = nullptr;
  QScrollBar* updown_ = nullptr;
  bool showing_ = false;
};

// Runs the row editor for a via modally over owner; its change flag (1 when
// the user changed the via). notify hears the moves and changes.
int RunViaRowDialog(DDMContext* ctx, int viaNumber, int limitLevel, QWidget* owner, ViaRowModel::Notify notify);

}  // namespace zev
