// The level environment row editor's window (template 166): one level's
// layer, polarity, usage, type, defined-via layer name and pair, the up-down
// control that steps through the levels, the five hint buttons and
// "閉じる", which ends it with its change flag (Escape with kModalCancel).
#pragma once
#include "dialogs/tables/level_env_model.h"
#include "dialogs/template_dialog.h"

class QComboBox;
class QScrollBar;

namespace zev {

extern const DlgTemplate kLevelEnvRowTemplate;

enum : int {
  kLenRowLevel = 1116, kLenRowUpDown = 1240, kLenRowName = 1561, kLenRowLayer = 1555, kLenRowPosi = 1556,
  kLenRowNega = 1557, kLenRowUsage = 1558, kLenRowType = 1559, kLenRowDefVia = 1560, kLenRowPair = 1562,
  kLenRowHintFirst = 1730,
};

class LevelEnvRowDialog : public TemplateDialog {
 public:
  LevelEnvRowDialog(LevelEnvRowModel& model, QWidget* parent);
  // The modal run: the change flag after "閉じる", kModalCancel after Escape.
  int RunModal();
  // Shows the current level in every control.
  void ShowLevel();
  void reject() override { done(kModalCancel); }

 private:
  QComboBox* Combo(int id) const;

  LevelEnvRowModel& model_;
  QScrollBar* updown_ = nullptr;
  bool showing_ = false;
};

// The row editor on ctx for level row row (0-based); its result and whether
// it gave a defined-via layer name, through defViaNameSet.
int RunLevelEnvRowEditor(DDMContext* ctx, int row, QWidget* parent, LevelEnvRowModel::Notice notice,
                         bool* defViaNameSet);

}  // namespace zev
