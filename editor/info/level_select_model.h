// The level selection (dialog 163) and the logical level change (dialog 199)
// without windows.
//
// Level selection: levels in pairs, odd levels in column A, even levels in
// column B, one row per pair; each cell carries its level's flag of the
// caller's filter array (nonzero: left out). A click picks the column under
// the pointer and anchors the row; the list's selection change then toggles
// the current column from the anchor to the selected row. Keyboard moves of
// the selection never toggle. OK writes the flags back; Cancel leaves them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Each column is this many average character widths wide.
inline constexpr int kLevelSelColumnChars = 26;
// A cell's text " %d  %s" holds at most this many bytes (Shift-JIS).
inline constexpr int kLevelSelTextBytes = 31;
// The grey of a left-out cell.
inline constexpr uint32_t kLevelSelGrey = 0xA0A0A0;  // RGB 160, 160, 160

struct LevelSelCell {
  std::string text;  // Shift-JIS, cut at a character boundary
  int32_t flag = 0;  // nonzero: left out
  int level = 0;     // 0: the empty B cell of an odd last level
};
struct LevelSelRow {
  LevelSelCell cell[2];
};

// " %d  %s" of a level number and its Shift-JIS name, cut to
// kLevelSelTextBytes without splitting a double-byte character.
std::string LevelSel_CellText(int level, const std::string& sjisName);

class LevelSelModel {
 public:
  // flags: the caller's array, level k at [k - 1]; names: Shift-JIS names of
  // the levels in use, level 1 first.
  LevelSelModel(int32_t* flags, const std::vector<std::string>& names);

  const std::vector<LevelSelRow>& Rows() const { return rows_; }
  // The column whose right edge lies beyond x (cw: average character width);
  // -1 right of both.
  static int ColumnAt(int x, int cw);

  // A left click (or double-click) on row at column col (-1: right of both).
  void Press(int row, int col, bool doubleClick);
  // The list's selection moved to row (by a click or a key).
  // The rows whose cells were toggled (from, to), or {-1, -1}.
  std::pair<int, int> SelectionChanged(int row);
  // Right and left arrows move the current column.
  void KeyRight() { current_ = 1; }
  void KeyLeft() { current_ = 0; }
  // "Ａグループ" (0) and "Ｂグループ" (1): every row's cell of that column.
  void ToggleColumn(int col);
  // OK: every level's flag into the caller's array.
  void WriteBack() const;

  // The current column survives between openings within the run.
  static int CurrentColumn() { return current_; }
  static void ResetCurrentColumn() { current_ = 0; }
  int Anchor() const { return anchor_; }

 private:
  int32_t* flags_;
  int count_;
  std::vector<LevelSelRow> rows_;
  int anchor_ = -1;
  static inline int current_ = 0;
};

// Logical level change: the combo's lines "  %3d  %-32s" (Shift-JIS).
std::vector<std::string> LogLevel_Items(const std::vector<std::string>& names);
// The dialog's result: the selected index + 1 after OK, 0 after Cancel or
// with nothing selected.
int LogLevel_Result(bool ok, int selectedIndex);

// The names (Shift-JIS) of the levels in use of the open design, level 1 first.
std::vector<std::string> LevelSel_DesignNames();
