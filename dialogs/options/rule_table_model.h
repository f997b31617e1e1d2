// The rule table editor (dialog 157 with its pages 150, 151 and 152) without
// its window: the rule table's edit copy of the design context, the working
// matrix, the current rule, and what every control shows and whether it is
// enabled. The window forwards clicks and focus changes here and shows the
// model again afterwards. Questions and notices go through the library's
// message boxes; values are entered through the keyboard boxes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "dialogs/options/rule_items.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kRuleDialogId = 157;
inline constexpr int kRulePageIds[3] = {150, 151, 152};

// Control ids of dialog 157.
enum RuleControlId : int {
  kRuleOk = 1,
  kRuleCancel = 2,
  kRuleClear = 1011,
  kRuleNumber = 1092,
  kRuleCopyFrom = 1093,
  kRuleName = 1115,
  kRuleSpin = 1240,
  kRuleTabs = 1241,
  kRuleCopy = 1272,
  kRuleDirX = 1397,
  kRuleDirY = 1398,
  kRuleDirFree = 1399,
  kRuleWidth = 1736,
  kRuleWireGrid = 1737,
  kRuleViaGrid = 1738,
  kRuleModeNormal = 1862,
  kRuleModeKeepOut = 1863,
  kRulePartHeightGroup = 1865,
  kRulePartHeight = 1866,
};
// Controls of the pages.
inline constexpr int kRuleKeepOutHeader = 1867;  // page 150
inline constexpr int kRuleAllButton = 1302;
inline constexpr int RuleAllField(int page) { return page == 0 ? 1384 : 1299; }

// One cell of a page's clearance grid: the item it shows (code 0: none, the
// control is disabled), or an item it never shows (disabled in the template).
struct RuleCell {
  int page;  // 0, 1, 2 for dialogs 150, 151, 152
  int id;
  int row, column;
  int32_t code;
  bool disabled;
};
extern const std::vector<RuleCell> kRuleCells;
const RuleCell* FindRuleCell(int page, int id);
// Whether the cell shows an item (not disabled in the template, with a code).
inline bool IsItemCell(const RuleCell& c) { return c.code != 0 && !c.disabled; }

class RuleTableModel {
 public:
  // Takes the context's rule table copy; limit 1 makes the dialog read-only
  // but for browsing, the mode buttons and the part height.
  RuleTableModel(DDMContext* ctx, int limit);

  bool HasTable() const { return copy_ != nullptr; }
  TableEditorState& State() { return state_; }
  bool Limited() const { return state_.Limited(); }
  // Rules the dialog offers: the copy's rows, at most 128.
  int Rules() const { return matrix_.Rules(); }
  int Current() const { return current_; }  // 1-based
  bool Modified() const { return state_.Modified(); }
  const RuleMatrix& Matrix() const { return matrix_; }

  // "%d %s" (number, name) of a rule (1-based), UTF-8.
  std::string Entry(int rule) const;
  std::string Name() const;  // of the current rule, UTF-8
  int Mode() const;          // of the current rule
  // The text of a grid cell of the current rule; "" for a cell that shows no item.
  std::string CellText(int page, int id) const;
  bool CellEnabled(int page, int id) const;
  bool KeepOutHeaderEnabled() const { return Mode() != 1; }
  std::string ValueText(int32_t code) const;  // of the current rule
  bool PartHeightEnabled() const { return Mode() != 1; }
  // 1397, 1398, 1399 for directions 1, 2, 0; 0 for any other value.
  int DirectionButton() const;
  const std::string& AllText(int page) const { return all_[page]; }
  int CopySource() const { return copySource_; }  // 0-based, -1 none
  bool CopyEnabled() const { return copyEnabled_; }

  // Initialisation: the matrix from the copy, rule 'first' (1-based, clamped) shown.
  void Init(int first = 1);
  // Rule 'rule' (1-based, clamped) becomes current and is shown.
  void SelectRule(int rule);
  void SetCopySource(int index);

  // Keyboard entries; each answers whether the user accepted a value. A value
  // cell, a routing value (1736-1738), an "all" field, the part height, the name.
  bool EnterCell(plat::Hwnd owner, int page, int id);
  bool EnterRouting(plat::Hwnd owner, int id);
  bool EnterAll(plat::Hwnd owner, int page);
  bool EnterPartHeight(plat::Hwnd owner);
  bool EnterName(plat::Hwnd owner);
  // What an accepted entry stores (the keyboard box left out).
  void StoreCell(int page, int id, int32_t value);
  void StoreRouting(int id, int32_t value);
  void StorePartHeight(int32_t value);
  void StoreName(const std::string& utf8);

  void SetDirection(int value);
  // A click on a mode button: asks before switching; true when switched.
  bool SwitchMode(int mode);
  // "オール" of a page.
  void ApplyAll(int page);
  void Copy();
  void Clear();
  // Cancel: true when the dialog may end.
  bool Cancel();
  // OK: the rows rebuilt and written into the design.
  void Ok();

 private:
  RuleRec* Row(int rule) const;  // 1-based
  int32_t Cell(int32_t code) const { return matrix_.GetCode(code, current_ - 1); }
  void SetCell(int32_t code, int32_t v) { matrix_.SetCode(code, current_ - 1, v); }
  // The mode's settings of the current rule (showing step 2).
  void Show();
  void UpdateCopyEnabled();
  bool Warn(int page, int id, int32_t value) const;

  TableEditorState state_;
  void* copy_;
  RuleMatrix matrix_;
  int current_ = 1;
  int copySource_ = -1;
  bool copyEnabled_ = false;
  std::string all_[3];
};

}  // namespace zev

struct WpsHeader;
// The rule table editor on the work file: the table editors' export sequence
// with dialog 157; 1 when it ended with OK, else 0.
extern "C" ZEVDLG_API int DLG_Rule(WpsHeader* wps);
