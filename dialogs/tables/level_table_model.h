// The level table editor without its window: the edit copies of the level,
// via-layer, display-via-level and via tables and the defined-via level
// names, the repairs made on opening, the texts of the list's columns, the
// placement marks (what data lies on each level, found once at opening), the
// shown/hidden changes, the 40 saved display combinations, the six via display
// lists, and OK (every copy written back).
//
// Rows are the level copy's rows in level-number order; "row" is 0-based.
// Level numbers found in pages and slots are looked up by number: a number no
// row holds is ignored.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/level_list_model.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

struct WpsHeader;

namespace zev {

inline constexpr int kLevelDialogId = 137;
inline constexpr int kLevelCombinations = kLevelPresets;
inline constexpr int kLevelViaLists = 6;

// Placement marks of one level, shown as letters in this order.
enum : uint32_t { kMarkPad = 0x01, kMarkLine = 0x02, kMarkPlane = 0x04, kMarkText = 0x08, kMarkRats = 0x10 };
// "FLPTR" with the letters of the marks present.
std::string LevelMarksText(uint32_t marks);

// Usage (bits 0-3) and type (bits 4-7) names of a level code.
std::string LevelUsageName(uint32_t levelCode);
std::string LevelTypeName(uint32_t levelCode);
// "ポジ" 0, "ネガ" 1, "未定義" 2, "" 3 of the flags' bits 0-1.
std::string LevelPolarityName(uint32_t flags);
// The full-width number "１" … "４０".
std::string FullWidthNumber(int n);

// The list's column table (ends with a width-0 entry).
extern const LBColumn kLevelColumns[];

// The defined-via level name of a level row: its via-layer row (by number),
// that row's defined-via level, the entry's name; "" when any is missing.
std::string DefViaLevelNameOf(const LevelRec& row, const void* viaLayerCopy, const void* defViaNames);

// The via-layer copy's row of number n (lookup by number), or null.
ViaLayerRec* ViaLayerRowOf(void* viaLayerCopy, int32_t n);

// The placement marks of every row of the level copy (index = row), from the
// design's pages: pads of figure vias, signal vias and pins, lines, planes,
// texts and rats on each level.
std::vector<uint32_t> ComputePlacementMarks(DDMContext* ctx, const LevelCopyHead* levels, void* viaLayerCopy,
                                            void* viaCopy);

class LevelTableModel {
 public:
  LevelTableModel(DDMContext* ctx, int limitLevel);
  ~LevelTableModel();
  LevelTableModel(const LevelTableModel&) = delete;
  LevelTableModel& operator=(const LevelTableModel&) = delete;

  // False when the design has no level table copy to edit.
  bool Ready() const { return levels_ != nullptr; }
  TableEditorState& State() { return state_; }
  LevelListModel& Clicks() { return clicks_; }

  int LevelCount() const;
  int ShownCount() const;
  LevelCopyHead* Head() { return levels_; }
  LevelRec* Row(int row);
  const LevelRec* Row(int row) const;
  // The row holding level number k, -1 for none.
  int RowOfLevel(int k) const;
  bool PlacementListOn() const { return placementOn_; }
  uint32_t Marks(int row) const;

  // The 13 cell texts of a row.
  std::vector<std::string> CellTexts(int row) const;

  // Shown/hidden: the selected rows toggled (clicked column 1 or more); every
  // row toggled (the name header); every row shown. Each marks the table.
  void ToggleHidden(const std::vector<int>& rows);
  void ToggleAllHidden();
  void ShowAll();
  // The number of rows shown: true when it changed (1 to the level count).
  bool SetShownCount(int n);
  // The row editor told of a change (flag 0) or a move (flag 1).
  void RowEditorNotice(int flag);

  // Combinations (n 0-based).
  bool Registering() const { return registering_; }
  void ToggleRegistering() { registering_ = !registering_; }
  bool CombinationStored(int n) const;
  std::string CombinationName(int n) const;  // UTF-8, "" for none
  // The button's label: the name, or the full-width number when it has none.
  std::string CombinationLabel(int n) const;
  // Registration mode: stores; otherwise recalls a stored one. True when
  // something changed that the list shows.
  bool PressCombination(int n);
  // After the names editor's OK.
  void NamesEdited() { state_.MarkModified(); }

  // Via display lists: the items (shared by the six lists), each list's
  // selected item, and the user's changes.
  const std::vector<std::string>& ViaItems() const { return viaItems_; }
  int ViaSelection(int list) const { return viaSelected_[list]; }
  void SelectVia(int list, int item);
  void ClearVias();
  // The six display-via slots {level, colour} as they stand in the copy.
  ViaDispSlot Slot(int k) const;

  // OK: every copy written back (2110 for a failed level write, the others
  // still written); storeWindowMap: the window-map switch takes windowMap.
  void WriteBack(bool storeWindowMap, bool windowMap);
  bool WindowMapSwitch() const;

  // Tests make the level write fail with this.
  std::function<int(DDMContext*, const void*)> levelWriter;

 private:
  void RefillViaLists();
  void RefillSlotsFromFlags();
  ViaLayerRec* ViaRows();
  std::vector<char> Snapshot();

  TableEditorState state_;
  LevelListModel clicks_;
  LevelCopyHead* levels_ = nullptr;
  std::vector<char> opened_;  // Snapshot() when the dialog opened
  void* viaLayers_ = nullptr;
  void* dispVia_ = nullptr;
  void* vias_ = nullptr;
  void* defViaNames_ = nullptr;
  bool placementOn_ = false;
  std::vector<uint32_t> marks_;
  bool registering_ = false;
  std::vector<std::string> viaItems_;
  std::vector<int> viaItemRow_;  // via-layer copy index of item i (item 0: -1)
  int viaSelected_[kLevelViaLists] = {};
};

// Draws row of the model's list: hidden levels on grey, locked ones in red,
// the active level's number in red.
void DrawLevelRow(plat::Dc* dc, LevelTableModel& model, int row, const plat::Rect& rect, bool selected,
                  const LbSysColours& sys = {});

}  // namespace zev

// The level table editor on the work file. pos {x, y} and topRow (1-based)
// go in and come back whether confirmed or cancelled; 1 for OK, else 0.
extern "C" ZEVDLG_API int DLG_Level(WpsHeader* wps, int32_t pos[2], int16_t* topRow);
