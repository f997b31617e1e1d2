// The Gerber output's aperture work table and D-codes: the run's copy of the
// base-size table, the check of the D-codes written in it, the automatic
// assignment of the rows marked automatic, the lookup of a row's D-code, and
// the per-file count of D-code uses the summaries and the RS-274X aperture
// list are built from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/design_context.h"
#include "dialogs/options/gb_out_param.h"
#include "platform/msgbox.h"

struct OutRunState;

// One counted use: a D-code (negative for an automatic one) with the aperture
// row, the key its element writer chose and the hole kinds seen.
struct GbDcodeUseRow {
  int16_t dcode;
  int32_t aptRow;
  int32_t count;
  int16_t key;
  int16_t holeKinds;  // 1 blank, 2 through, 4 non-through, 8 dummy, 0x10 test, 0x20 other, 0x40 no hole
  int16_t mark;
};

// The uses of one output file. It grows as a file needs; 'last' is the index
// of the last row in use (-1 when empty).
struct GbDcodeUse {
  int32_t last = -1;
  std::vector<GbDcodeUseRow> rows;
  void Clear() {
    last = -1;
    rows.clear();
  }
};

// A work table with room for 'rows' rows and its count set; null when memory
// is short (the heap has shown its message).
template <typename Table>
Table* GbWorkTableNew(int32_t count, size_t rows) {
  auto* t = static_cast<Table*>(MemAlloc(nullptr, offsetof(Table, rows) + sizeof(Table::rows[0]) * rows, nullptr));
  if (t) t->count = count;
  return t;
}

// The copy of the design's base-size table (rows 0..count), or null.
GbApertureTbl* GbApertureTblNew(DDMContext* ctx);
// The D-code of the first row holding the aperture number; 0 when none.
int16_t GbApt_GetDcode(int32_t apertureNumber, const GbApertureTbl* table);
// Checks the D-codes and assigns the automatic ones: 1 to go on, 0 to stop.
int GbDcodeCheck(OutRunState& run, plat::Hwnd owner, GbOutParam* param);
// 1, or 0 when the numbers ran past 9999.
int GbDcodeAutoAssign(GbOutParam* param);
// Counts one use of the D-code; the row's new count.
int32_t GbDcodeUse_Add(GbDcodeUse* use, int16_t dcode, int32_t apertureRow, int holeKind, int16_t key);
// The rows in use ordered by their signed D-code (stable).
void GbDcodeUse_Sort(GbDcodeUse* use);
