// The defined-via table editor without its window: the defined-via, hole and
// base-size copies of the context and the defined-via level names, the defined
// via shown, its hole settings and its pads by defined-via level and pad kind
// (as the grid lays them out), the checks of pad assignment, and the
// base-size copy kept around a nested row edit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/defvia_table.h"
#include "dialogs/tables/hole_table_model.h"
#include "dialogs/tables/size_table_model.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

struct DefViaRows {
  DefViaCopyHead* head = nullptr;
  DefViaTblRec* rows = nullptr;
  int Count() const { return head && head->useNum > 0 ? head->useNum : 0; }
  // The row holding defined via n (row n - 1 tried first), or null.
  DefViaTblRec* Of(int n) const;
};
DefViaRows DefViaRowsOf(void* copy);

// The grid: row r (1..16) is defined-via level r, columns 1..4 the pad kinds
// "結線" 1, "未結" 0, "ｻｰﾏﾙ" 3, "ｸﾘｱ" 2.
inline constexpr int kDefViaGridRows = 17, kDefViaGridCols = 5;
int DefViaPadKindOfColumn(int col);

// Where the grid selection lies: rows and columns, inclusive.
struct DefViaCells {
  int row1, row2, col1, col2;
};

// The hole list (1331) and base-size list (1348) columns.
extern const LBColumn kDefViaSettingColumns[];
extern const LBColumn kDefViaHoleColumns[];
extern const LBColumn kDefViaSizeColumns[];

class DefViaTableModel {
 public:
  // Opens the three copies and the level names; colours outside 4..99 become
  // 0 without a change.
  DefViaTableModel(DDMContext* ctx, int limitLevel);

  TableEditorState& State() { return state_; }
  const TableEditorState& State() const { return state_; }
  bool HasCopy() const { return rows_.Count() > 0; }
  const DefViaRows& Rows() const { return rows_; }
  const HoleRows& Holes() const { return holes_; }
  const SizeRows& Sizes() const { return sizes_; }

  int Current() const { return current_; }
  DefViaTblRec* Rec() const { return rows_.Of(current_); }
  // Shows defined via n (1..display count); false when outside.
  bool Show(int n);
  int Shown() const { return rows_.head ? rows_.head->dispNum : 0; }
  // A new display count (1..row count): defined via 1 is shown afterwards.
  bool SetShown(int n);
  int Active() const { return rows_.head ? rows_.head->activeNo : 0; }
  bool SetActive(int n);
  void SetName(const std::string& name);
  void SetDbNumber(int32_t v);
  void SetColourItem(int item);

  // The level name of grid row r (1..16) as the fixed column shows it.
  std::string LevelName(int r) const;
  // The text of pad cell (r, col): "%d " of the base-size number, "" for 0.
  std::string PadCell(int r, int col) const;
  std::string SettingCell(int setting, int column) const;
  std::string HoleCell(int index, int column) const;
  // The base sizes a via may use (flash or shared), by number.
  const std::vector<int>& SizeNumbers() const { return sizeNumbers_; }
  void RefillSizes();
  std::string SizeCell(int index, int column) const;

  // "<<" of the holes: hole (0: none selected) into settings (1-based). A
  // missing choice shows 2115; false when nothing was stored.
  bool AssignHole(int hole, const std::vector<int>& settings);
  bool ClearHoles(const std::vector<int>& settings);
  // "<<" of the pads: the base size of number 'size' (0: none selected) into
  // the cells. A missing size shows 2115, a refused class 2111; false then.
  bool AssignPad(int size, const DefViaCells& cells);
  bool ClearPads(const DefViaCells& cells);
  // "複写": the pads of levels 1..16 from defined via 'from'.
  bool CopyPads(int from);
  // "クリア" after Yes: all pads of levels 1..16 and the given settings' holes.
  bool ClearAll(const std::vector<int>& settings);

  // Around a nested base-size row edit: the copy kept, and put back (and
  // written into the design) when the user does not keep the change.
  std::vector<char> KeepSizes() const;
  void RestoreSizes(const std::vector<char>& kept);
  void WriteSizes();

  void Write();

 private:
  bool StorePad(int r, int kind, int32_t value);

  TableEditorState state_;
  DefViaRows rows_;
  HoleRows holes_;
  SizeRows sizes_;
  const DefViaLevelNames* names_ = nullptr;
  int current_ = 1;
  std::vector<int> sizeNumbers_;
};

}  // namespace zev

struct WpsHeader;
// The defined-via table editor (dialog 154) on the work file: 1 for OK, else 0.
extern "C" ZEVDLG_API int DLG_DFVia(WpsHeader* wps);
