// The base-size table editor without its window: the rows of the context's
// base-size copy, their repairs at opening, the list's cell texts, D-code
// assignment and clearing, and the row tests the line, via and defined-via
// editors use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/tables/aperture_table.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

// The rows of a base-size edit copy; row number k is position k - 1.
struct SizeRows {
  TszCopyHead* head = nullptr;
  TszTblRec* rows = nullptr;
  int Count() const { return head && head->useNum > 0 ? head->useNum : 0; }
  // Row number k (1..Count), or null.
  TszTblRec* At(int k) const { return k >= 1 && k <= Count() ? rows + (k - 1) : nullptr; }
};
SizeRows SizeRowsOf(void* copy);

inline uint32_t SizeUse(const TszTblRec& r) { return r.flags & 3u; }
inline uint32_t SizeClass(const TszTblRec& r) { return (r.flags >> 2) & 7u; }
inline void SetSizeUse(TszTblRec& r, uint32_t use) { r.flags = (r.flags & ~3u) | (use & 3u); }
inline void SetSizeClass(TszTblRec& r, uint32_t cls) { r.flags = (r.flags & ~(7u << 2)) | ((cls & 7u) << 2); }

// A row that may serve as a line's aperture: not flash, outer Y 0 or equal to
// outer X, round or square, no inner size.
bool IsLineSizeRow(const TszTblRec& r);
// A row a via may use: flash or shared.
bool IsFlashSizeRow(const TszTblRec& r);

// The repairs at opening (not changes of the user): use 3, a shape above 8,
// a class of 4 or more and a D-code from -9 to 9 become 0.
void RepairSizeRows(const SizeRows& rows);

// The smallest D-code from 10 up that no row other than 'number' uses, fixed
// or automatic alike.
int FreeDCode(const SizeRows& rows, int number);

// Which tables of the context refer to size n, through their edit copies
// (unsaved edits count): "D" defined vias, "V" vias, "L" lines, "P" plane
// lines, "T" text lines, in that order; "" when none.
std::string SizeUsageMarks(DDMContext* ctx, int32_t n);

// Names shown for a shape in the list and in the row editor's buttons; "" for
// a shape outside 0..8.
std::string SizeShapeName(unsigned shape);
std::string SizeUseName(unsigned use);

// A size in 1/100000 mm as the dialogs show it, "%.3f" in mm; "" for 0.
std::string SizeMm(int32_t value);
// Millimetres typed by the user in 1/100000 mm, truncated toward zero (the
// stored tables were made that way: 0.29 gives 28999).
int32_t MmToSize(double mm);

// Columns of the list, left to right.
enum SizeColumn : int {
  kSizeColNumber, kSizeColOutX, kSizeColOutY, kSizeColInX, kSizeColInY, kSizeColSlit, kSizeColShape,
  kSizeColUse, kSizeColClass, kSizeColDCode, kSizeColMarks, kSizeColDb, kSizeColShapeCode, kSizeColName,
  kSizeColumnCount
};
// The list's columns (ending with a width-0 entry).
extern const LBColumn kSizeColumns[kSizeColumnCount + 1];
std::string SizeCell(const TszTblRec& r, int column, const std::string& marks);

enum class DCodeAssign { Serial, Automatic, Blank };

class SizeTableModel {
 public:
  // Opens (or takes) the context's base-size copy and repairs it; the display
  // count is lowered to the row count.
  SizeTableModel(DDMContext* ctx, int limitLevel);

  TableEditorState& State() { return state_; }
  const TableEditorState& State() const { return state_; }
  bool HasCopy() const { return copy_ != nullptr; }
  const SizeRows& Rows() const { return rows_; }
  int Shown() const { return rows_.head ? rows_.head->dispNum : 0; }
  // A display count accepted from the value box (1..row count): stored and
  // marked when it differs. True when it changed.
  bool SetShown(int n);

  std::string Cell(int number, int column) const;

  // "割り付け" over every row of the copy; true (and marked) when a code changed.
  bool Assign(DCodeAssign mode);
  // "クリア" of the list: sizes, shape, use, class, D-code, DB number and name
  // of each given row; the slit width, number and page stay. True (and
  // marked) when a row changed.
  bool Clear(const std::vector<int>& numbers);
  // The row editor's notification: flag 0 marks the table modified.
  void RowChanged(int flag);
  // OK: writes the copy back (the result is not looked at).
  void Write();

 private:
  TableEditorState state_;
  void* copy_ = nullptr;
  SizeRows rows_;
};

}  // namespace zev

struct WpsHeader;
// The base-size table editor (dialog 149) on the work file: 1 for OK, else 0.
extern "C" ZEVDLG_API int DLG_Size(WpsHeader* wps);
