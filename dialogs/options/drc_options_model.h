// The check options (dialog 158) without their window: the check parameter
// copy of the design context the check command prepared, the level, line,
// rule, via and defined-via tables it reads, what every control shows and
// whether it is enabled, and what each button does. The window forwards
// clicks, focus changes and list choices here and shows the model again.
// Questions and notices go through the library's message boxes; values are
// entered through the keyboard boxes.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/db/pages/drc_param.h"
#include "core/tables/level_table.h"
#include "dialogs/zevdlg_api.h"
#include "platform/msgbox.h"

struct EnvironTable;

namespace zev {

inline constexpr int kDrcDialogId = 158;

// Control ids of dialog 158.
enum DrcControlId : int {
  kDrcClose = 1,
  kDrcCancel = 2,
  kDrcRowsClear = 1011,
  kDrcNoUnrouted = 1442,
  kDrcDrillBox = 1443,
  kDrcDeleteRatsBox = 1444,
  kDrcFloatingBox = 1448,
  kDrcWiring = 1449,
  kDrcPartsBox = 1450,
  kDrcSilkBox = 1451,
  kDrcKeepOutBox = 1452,
  kDrcErrorMax = 1453,
  kDrcErrorLine = 1454,
  kDrcErrorCount = 1455,
  kDrcDigits = 1456,
  kDrcMinLength = 1457,
  kDrcCrossBox = 1458,
  kDrcTBranchBox = 1459,
  kDrcOverlapBox = 1460,
  kDrcNetRulesBox = 1461,
  kDrcCommonBox = 1462,
  kDrcCommonCombo = 1463,
  kDrcBrokenBox = 1464,
  kDrcRowsSet = 1465,
  kDrcRows = 1466,
  kDrcErrorPath = 1467,
  kDrcErrorBrowse = 1468,
  kDrcNetFile = 1469,
  kDrcNetPath = 1470,
  kDrcNetBrowse = 1471,
  kDrcIndexFile = 1472,
  kDrcIndexPath = 1473,
  kDrcIndexBrowse = 1474,
  kDrcPinFile = 1475,
  kDrcPinPath = 1476,
  kDrcPinBrowse = 1477,
  kDrcLengthFile = 1478,
  kDrcLengthPath = 1479,
  kDrcLengthBrowse = 1480,
  kDrcLevelSettings = 1481,
  kDrcRuleTable = 1482,
  kDrcRun = 1483,
  kDrcNetCombo = 1484,
  kDrcNetCompareBox = 1485,
  kDrcDefViaBox = 1486,
  kDrcTolerances = 1487,
  kDrcHatchCombo = 1488,
  kDrcHatchBox = 1489,
  kDrcNoDupPinsBox = 1490,
  kDrcSameNetPinViaBox = 1491,
  kDrcNoHoleBox = 1492,
  kDrcSameNetFillBox = 1493,
  kDrcNoDefViaFixBox = 1494,
  kDrcSolidBox = 1495,
  kDrcHintFirst = 1730,  // 1730-1734
  kDrcStopOnFillBox = 1831,
  kDrcClearance = 1832,
};

// The check box of each flag bit.
struct DrcFlagBox {
  int id;
  uint32_t bit;
};
extern const std::vector<DrcFlagBox> kDrcFlagBoxes;
// The controls usable only while "配線/部品" is on.
extern const std::vector<int> kDrcSubChecks;
// The file boxes with their path field and browse button, by output slot
// (slot 0, the error file, has no box).
struct DrcFileControls {
  int slot, box, path, browse;
};
extern const DrcFileControls kDrcFiles[4];

// The per-level list, one entry per level of the copy: entry i is level i + 1
// with the error level the list held for it (0 none). The copy grows first
// when it has less room than there are levels; *param then names the grown
// copy, which the context keeps. False (nothing changed) when it cannot grow.
bool DrcExpandLevelList(DDMContext* ctx, DRCParam** param, const LevelCopyHead* levels);
// Back to the entries of the levels whose DRC switch is on, in level order.
void DrcCompactLevelList(DRCParam* param, const LevelCopyHead* levels);

class DrcOptionsModel {
 public:
  DrcOptionsModel(DDMContext* ctx, int limitLevel);

  bool Ready() const { return param_ != nullptr && levels_ != nullptr; }
  DDMContext* Context() const { return ctx_; }
  int LimitLevel() const { return limitLevel_; }
  const DRCParam* Param() const { return param_; }
  bool Modified() const { return modified_; }
  int Redraw() const { return redraw_; }
  int32_t Clearance() const { return clearance_; }

  // Initialisation (what the controls show and the repairs of the record).
  void Init();

  bool Checked(int id) const;
  bool Enabled(int id) const;
  // Texts of the fields.
  std::string Text(int id) const;

  // The error-level combos (1463, 1484, 1488) share their entries.
  struct LevelItem {
    int16_t level;
    std::string text;  // UTF-8
  };
  const std::vector<LevelItem>& ErrorLevels() const { return errorLevels_; }
  // The chosen entry of 1463, 1484 or 1488; -1 none.
  int Selection(int combo) const;
  // The line-number entries of 1454 and the chosen one.
  std::vector<std::string> LineEntries() const;
  int LineSelection() const { return param_->errorLine - 1; }
  // The rows of list 1466: positions (0-based) of the DRC levels in the copy.
  const std::vector<int>& Rows() const { return rows_; }
  // The five cell texts of a row of 1466.
  std::vector<std::string> RowTexts(int row) const;

  // A click on a check box (its new state).
  void Click(int id, bool on);
  // Keyboard entries: 1453, 1456, 1832; each answers whether a value was accepted.
  bool EnterErrorMax(plat::Hwnd owner);
  bool EnterDigits(plat::Hwnd owner);
  bool EnterClearance(plat::Hwnd owner);
  // What an accepted entry stores (the keyboard box left out).
  void StoreErrorMax(int32_t v);
  void StoreDigits(int32_t v);
  void StoreClearance(double mm);
  // The focus on 1455.
  void ClearErrors();
  void SelectLine(int index);
  void SelectLevel(int combo, int index);
  // "クリア" and "▼" on the chosen rows of 1466.
  void ClearRows(const std::vector<int>& rows);
  void SetRows(const std::vector<int>& rows);
  // A browse button: the file dialog; true when the slot took a new path.
  bool Browse(plat::Hwnd owner, int browseId);
  // After the level row editor: its result, the level table written back,
  // the lists refilled.
  void LevelEditorEnded(int result);

  // "閉じる": the result code.
  int Close();
  // "ｷｬﾝｾﾙ": true when the dialog may end (result code Redraw() + 2).
  bool Cancel() const;
  // "DRC実行": the twelve steps; 0 while the dialog stays open, else the result code.
  int Run(plat::Hwnd owner);

 private:
  LevelRec* LevelAt(int position) const;  // 0-based
  int LevelCount() const { return levels_ ? levels_->levelUseNum : 0; }
  bool Bit(uint32_t b) const { return (param_->flags & b) != 0; }
  void SetBit(uint32_t b, bool on);
  void Enable(int id, bool on) { enabled_[id] = on; }
  void EnableSubChecks(bool on);
  void NetCompareFollowUp();
  void CommonFollowUp();
  void FillLevelLists();
  DrcLevelEntry* EntryOf(int level) const;
  int RuleMode(int32_t rule) const;  // -1 when no row of the copy holds it
  // The eleven checks of "DRC実行"; false after the message of the first that fails.
  bool Validate(plat::Hwnd owner);
  bool CheckKeepOut();
  void WriteClearance();

  DDMContext* ctx_;
  int limitLevel_;
  DRCParam* param_ = nullptr;
  LevelCopyHead* levels_ = nullptr;
  void* lines_ = nullptr;
  void* rules_ = nullptr;
  void* vias_ = nullptr;
  void* defVias_ = nullptr;
  EnvironTable* env_ = nullptr;
  bool hasExternalPins_ = false;
  bool defViaUse_ = false;
  bool modified_ = false;
  int redraw_ = 0;
  int32_t clearance_ = 0;
  std::map<int, bool> enabled_;
  std::vector<LevelItem> errorLevels_;
  std::vector<int> rows_;
};

// The message boxes of the options that are not in the message table: a
// notice, or a question with the given buttons, captioned "ZevDlg".
int DrcNotice(const std::string& text, unsigned buttons = plat::MB_OK);

}  // namespace zev

struct DDMContext;
// The check options over the context's copies (the check command prepares
// them): units digit 1 "閉じる", 2 "ｷｬﾝｾﾙ", 3 "DRC実行", tens digit 1 when
// the level row editor was used in a way that needs a redraw; 0 for a null
// context or one without a check parameter copy, and for an exception.
ZEVDLG_API int DLG_Drc(DDMContext* ctx);
// Tests: while set, DLG_Drc asks the hook instead of the window, between the
// expansion and the compaction of the per-level list. Null removes it.
ZEVDLG_API void DLG_DrcSetTestHook(int (*answer)(DDMContext* ctx));
