// What the inner-layer conduction dialog does, without its window: the
// working copy of the table, the cell texts of its list, the column cursor,
// and every edit (net names, codes, via cells, column heads, "クリア") with its
// refusals. Values are asked through the keyboard boxes of the value-input
// library; refusals are shown as message boxes. Only OK hands the copy back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

namespace inn {

inline constexpr int kInnerRows = 65;        // head row 0 and net rows 1-64
inline constexpr int kInnerViaColumns = 16;  // column heads of the table
inline constexpr size_t kInnerNameBytes = 34;
inline constexpr int kInnerNameMax = 30;     // bytes a name may be typed with
inline constexpr int kListColumns = 11;      // number, name, code, eight via columns

// One row of the table as the dialog edits it (named fields; the page's
// stored row is copied in and out field by field).
struct InnerEditRow {
  int32_t rowNo;
  int32_t reserved;
  int32_t netNo;                 // 100 + row while named, -1 when empty
  char name[kInnerNameBytes];     // CP932, 14 blanks when empty
  int32_t code;                   // one character, 0 when none
  int32_t via[kInnerViaColumns];  // row 0: the column heads; else replacement vias
};

struct InnerEditTable {
  int32_t rowCount;
  InnerEditRow rows[kInnerRows];
};

// String resources of the dialog (QNT_LoadString).
enum : int {
  kStrInnCaption = 1520,
  kStrInnLimited = 1521,
  kStrInnWarning = 1522,
  kStrInnNameTaken = 1523,
  kStrInnNoName = 1524,
  kStrInnCodeTaken = 1525,
  kStrInnNoHead = 1526,
  kStrInnHeadTaken = 1527,
  kStrInnHeadingNumber = 1528,  // then name, code, via numbers
  kStrInnOk = 1532,
  kStrInnCancel = 1533,
  kStrInnClear = 1534,
  kStrInnFirstHalf = 1535,   // "<<"
  kStrInnSecondHalf = 1536,  // ">>"
};

// Exported: the dialog library draws and drives it.
class QNT_API InnerDialogModel {
 public:
  // table: the page's rows (copied); via_rows: the row count of the via table
  // (the largest via number a cell or head may take); read_only: the dialog
  // limit of concurrent design is on.
  InnerDialogModel(const InnerEditTable& table, int via_rows, bool read_only, plat::Hwnd owner);

  // Texts, UTF-8.
  std::string Caption() const;
  // List column 0-2 headings, and the heading over columns 3-10 for column 3.
  static std::string ColumnHeading(int column);
  // Cell of a net row (1-64) and list column (0-10), as the list shows it.
  std::string CellText(int row, int column) const;
  bool CellCentred(int row, int column) const;
  // Head button 0-7 ("%3ld" of the head, or "---").
  std::string HeadText(int button) const;

  bool ReadOnly() const { return read_only_; }
  // The window the keyboard boxes and refusals are shown over (the dialog's
  // own, once it exists).
  void SetOwner(plat::Hwnd owner) { owner_ = owner; }
  // The head buttons, OK and "クリア" are off while read-only.
  bool EditsEnabled() const { return !read_only_; }

  // Moving: a click selects the row and, in columns 1-10, moves the column
  // cursor; the arrow keys move the cursor within 1-10.
  int SelectedRow() const { return selected_row_; }
  int ColumnCursor() const { return column_cursor_; }
  void ClickCell(int row, int column);
  void MoveColumn(int delta);
  // "<<" shows table columns 0-7 in the via columns, ">>" columns 8-15.
  void ShowFirstHalf() { first_half_ = true; }
  void ShowSecondHalf() { first_half_ = false; }
  bool FirstHalf() const { return first_half_; }
  // Table column of a via list column (3-10), or -1.
  int TableColumn(int list_column) const;

  // A double click on a cell: opens the matching box (nothing while
  // read-only, in column 0 or outside the list).
  void EditCell(int row, int column);
  // A head button (0-7).
  void EditHead(int button);
  // "クリア" on the selected row at the column cursor.
  void Clear();
  // Values accepted from the boxes of cells (heads and "クリア" do not count).
  int AcceptedEdits() const { return accepted_; }

  // OK: the working rows and the saved row count into *table; false (nothing
  // written) while read-only. The dialog's result is then AcceptedEdits().
  bool Ok(InnerEditTable* table) const;
  const InnerEditTable& Working() const { return work_; }

 private:
  bool NameBlank(int row) const;
  std::string CutName(int row) const;
  void EmptyRow(int row);
  void EditName(int row);
  void EditCode(int row);
  void EditVia(int row, int table_column);
  void Refuse(int string_id, bool beep) const;

  InnerEditTable work_;
  int via_rows_;
  bool read_only_;
  plat::Hwnd owner_;
  bool first_half_ = true;
  int selected_row_ = 1;
  int column_cursor_ = 1;
  int accepted_ = 0;
};

}  // namespace inn
