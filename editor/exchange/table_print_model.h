// The table output's dialog 235 "表出力", Qt-free: the tables and columns
// chosen, the output name, the separator and the decimals, what a click does
// to them, and the checks before the output. Every opening starts from the
// defaults; nothing is kept between openings.
#pragma once
#include <cstdint>
#include <string>

#include "editor/exchange/table_layouts.h"
#include "platform/msgbox.h"

inline constexpr int kTablePrintBoxes = 82;
enum : int {
  kTablePrintDialog = 235,
  kTablePrintName = 1503,
  kTablePrintBrowse = 1510,
  kTablePrintSeparator = 1460,
  kTablePrintDecimals = 1462,
  kTablePrintDefViaLevelBox = 1389,
};

// The control ids of the boxes: the twelve tables by kind, then the column
// boxes of each table in column order.
extern const int kTablePrintBoxIds[kTablePrintBoxes];
// The texts of the boxes (UTF-8), in the same order.
extern const char* const kTablePrintBoxTexts[kTablePrintBoxes];

// A table's column boxes: their count and first and last entries (0, 0 for
// the tables without boxes, whose columns are all written).
struct TablePrintColumnSet {
  int32_t count, first, last;
};
extern const TablePrintColumnSet kTablePrintColumnSets[kTableKinds];

struct TablePrintRec {
  int32_t check[kTablePrintBoxes] = {};
  int32_t keptOff[kTablePrintBoxes] = {};
  std::string base;  // folder and name without extension, stored form
  char separator = ',';
  char decimals = '3';
};

// The defaults, with the output name from the open design.
void TablePrintDlg_Init(TablePrintRec* r, DDMContext* dc);
// The entry of a box id, -1 for another id.
int TablePrint_Entry(int id);
// Whether the window enables and shows the box of the entry.
bool TablePrint_Enabled(const TablePrintRec& r, int entry);
bool TablePrint_Shown(int entry);
// A click on a box that leaves it in the given state.
void TablePrint_Click(TablePrintRec* r, int id, int checked);
// A path chosen in the file dialog (stored form): cut at its name's first dot.
void TablePrint_SetOutputName(TablePrintRec* r, const std::string& chosen);
// The keyboard box for the separator (a digit is asked again) or the
// decimals ("1" to "5"); an empty answer is asked again too. 1 when a value
// was taken, 0 when the box was cancelled and the old value stays.
int TablePrint_TypeSeparator(TablePrintRec* r, plat::Hwnd owner);
int TablePrint_TypeDecimals(TablePrintRec* r, plat::Hwnd owner);
// "実行": the checks and questions, then the output. 1 when the dialog ends,
// 0 when it stays open.
int TablePrint_Execute(TablePrintRec* r, DDMContext* dc, plat::Hwnd owner);
// The column flags of the kind as the output hands them to its layout.
void TablePrint_ColumnFlags(const TablePrintRec& r, int kind, int32_t* flags);
