// The level environment editor's window (template 165): every level in one
// column list with its header strip, the red warning, the hint under the
// list, OK and Cancel. A double click opens the row editor on the row.
#pragma once
#include "dialogs/tables/level_env_model.h"
#include "dialogs/tables/table_editor_dialog.h"

namespace zev {

class ZevColumnList;

extern const DlgTemplate kLevelEnvTemplate;

enum : int { kLenList = 1173, kLenWarning = 1758, kLenHint = -1 };

class LevelEnvDialog : public TableEditorDialog {
 public:
  LevelEnvDialog(LevelEnvModel& model, QWidget* parent = nullptr);

  ZevColumnList* List() const { return list_; }
  // A double click on row (0-based): the row editor, unless limited.
  void DoubleClickRow(int row);
  // The row editor's notice about level k.
  void RowNotice(int level, int flag);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Ok();
  void Place();

  LevelEnvModel& model_;
  ZevColumnList* list_ = nullptr;
};

// The editor on an open context, as the layer-structure view runs it: the
// modal result (kModalOk after OK).
int RunLevelEnvEditor(DDMContext* ctx, int limitLevel, QWidget* parent);

}  // namespace zev
