// The Gerber output's aperture work table and D-codes (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The check marks a conflicting row by adding 10000 to its D-code so it
//     is counted once; the marks are taken off before anything else reads
//     the table.
// (2) An automatic D-code is kept negative in the work table: output and
//     summaries print its magnitude, and the RS-274X list sorts it first.
// (3) The use table grows with the file: a file with more distinct uses than
//     the old fixed table held is counted whole.
#include "editor/plot/gb_aperture.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/tables/aperture_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/table_row_at.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"

namespace {

// A height of 0 means the same as the width, so 50 by 0 equals 50 by 50.
int32_t YOr(int32_t y, int32_t x) { return y == 0 ? x : y; }

// Only the outer size, the inner size and the shape decide; the number, name, third size and slit
// are not compared.
bool SameSize(const GbApertureRow& a, const GbApertureRow& b) {
  return a.outX == b.outX && YOr(a.outY, a.outX) == YOr(b.outY, b.outX) && a.inX == b.inX &&
         YOr(a.inY, a.inX) == YOr(b.inY, b.inX) && a.shape == b.shape;
}

// Leaves out 0, the negative automatic codes and the rows that the check has marked with 10000.
bool UserCode(int16_t d) { return d >= 1 && d <= 9999; }

}  // namespace

GbApertureTbl* GbApertureTblNew(DDMContext* ctx) {
  DataPH* t = ctx ? DDM_Open_APSizeTable(ctx) : nullptr;
  if (!t) return nullptr;
  const int32_t n = TSZ_Get_LinTbl_UseNum(t);
  if (n < 0) return nullptr;
  auto* tbl = GbWorkTableNew<GbApertureTbl>(n, static_cast<size_t>(n) + 2);
  if (!tbl) return nullptr;
  // Runs through row n inclusive, so the table needs more than n rows. Row 0 is copied too, though
  // the D-code passes below start at row 1.
  for (int32_t i = 0; i <= n; ++i) {
    const auto* r = static_cast<const TszTblRec*>(TBL_PageRowAt(t, kTszRowsOffset, kTszRowBytes, i));
    if (!r) break;
    GbApertureRow& a = tbl->rows[i];
    a.number = TszRec_GetNo(r);
    a.secondValue = TszRec_GetField4(r);
    a.flags = TszRec_GetFlags(r);
    a.dcode = TszRec_GetDcode(r);
    a.shape = static_cast<int16_t>(TSZ_Get_ShpCode(r));
    const FmtXY out = TSZ_Get_OutWidthXY(r);
    const FmtXY in = TSZ_Get_InsideWidthXY(r);
    a.outX = out.x;
    a.outY = out.y;
    a.inX = in.x;
    a.inY = in.y;
    // The third size comes packed in 64 bits: X in the low half, Y in the high half.
    const uint64_t third = TszRec_GetSizeXY(r, 1);
    a.sizeX3 = static_cast<int32_t>(third & 0xFFFFFFFFu);
    a.sizeY3 = static_cast<int32_t>(third >> 32);
    a.extraValue1 = TszRec_GetValue40(r);
    std::memcpy(a.name, TszRec_GetName(r), 16);
    a.extraValue2 = TszRec_GetValue60(r);
    a.slit = r->slit;
  }
  return tbl;
}

// The first row with the number wins. The answer is negative for an automatic code, and 0 when
// there is no table or no such row.
int16_t GbApt_GetDcode(int32_t apertureNumber, const GbApertureTbl* table) {
  if (!table) return 0;
  for (int32_t i = 0; i <= table->count; ++i)
    if (table->rows[i].number == apertureNumber) return table->rows[i].dcode;
  return 0;
}

// Works in two passes over the rows with a negative code. The first gives such a row the positive
// code of a row of the same size; if several fit, the last one wins. The second numbers the rows
// still negative, each with a code of its own. It returns 0 once the numbers pass 9999, and rows
// numbered by then keep their codes.
int GbDcodeAutoAssign(GbOutParam* param) {
  GbApertureTbl* t = param->apertureTbl;
  if (!t) return 1;
  GbApertureRow* rows = t->rows;
  const int32_t n = t->count;
  for (int32_t i = 1; i <= n; ++i) {
    if (rows[i].dcode >= 0) continue;
    for (int32_t j = 1; j <= n; ++j)
      if (j != i && rows[j].dcode > 0 && SameSize(rows[i], rows[j])) rows[i].dcode = rows[j].dcode;
  }
  // A setting of 1 starts at 10; another value is itself the first number to try.
  int32_t c = param->cur.autoDcode == 1 ? 10 : param->cur.autoDcode;
  for (int32_t j = 1; j <= n; ++j) {
    if (rows[j].dcode >= 0) continue;
    for (int32_t k = 1; k <= n; ++k) {
      if (c > 9999) return 0;
      if (k != j && rows[k].dcode > 0 && rows[k].dcode == c) {
        ++c;
        // After a clash the search starts again, since a row already passed may hold the next
        // number. With codes 11 and 10 in rows 1 and 2, c goes from 10 to 11 at row 2, then to 12
        // at row 1.
        k = 0;
      }
    }
    if (c > 9999) return 0;
    // Stored negative, so the clash test above sees only positive codes; the step after it keeps
    // the automatic ones apart.
    rows[j].dcode = static_cast<int16_t>(-c);
    ++c;
  }
  return 1;
}

// Warns about codes shared by different sizes, then assigns the automatic codes and lists them all
// in the summary. It returns 0 when a summary line can't be written or the codes run out. Without
// a table, n is 0 and the loops do nothing.
int GbDcodeCheck(OutRunState& run, plat::Hwnd owner, GbOutParam* param) {
  GbApertureTbl* t = param->apertureTbl;
  const char* eol = run.outEol;
  const int32_t n = t ? t->count : 0;
  GbApertureRow* rows = t ? t->rows : nullptr;
  bool written = true;
  for (int32_t p = 1; p <= n && written; ++p) {
    const int16_t d = rows[p].dcode;
    if (!UserCode(d)) continue;
    int k = 0;
    for (int32_t q = p + 1; q <= n; ++q) {
      if (rows[q].dcode != d || SameSize(rows[p], rows[q])) continue;
      // The highest mark is 9999 + 10000 = 19999, which still fits 16 bits. A marked row fails
      // UserCode, so it starts no warning of its own later.
      rows[q].dcode = static_cast<int16_t>(rows[q].dcode + 10000);
      ++k;
    }
    if (k > 0)
      written = OutSummaryAppend(
          run,
          OutFormat("ﾜｰﾆﾝｸﾞ:基準ｻｲｽﾞ表のDｺｰﾄﾞ[%d]に[%d]種類の異なるｻｲｽﾞまたは形状が設定されています%s", d, k + 1, eol),
          0);
  }
  for (int32_t p = 1; p <= n; ++p)
    if (rows[p].dcode > 9999) rows[p].dcode = static_cast<int16_t>(rows[p].dcode - 10000);
  // The marks are off again before a failed append stops the run.
  if (!written) return 0;
  if (param->cur.autoDcode == 0) return 1;

  if (!GbDcodeAutoAssign(param)) {
    OutSummaryAppend(run, OutFormat("自動設定するＤコードが最大値を超えたので処理中止します。%s", eol), 0);
    VIEW_MessageBox(owner, EDT_LoadString(EDS_GB_DCODE_OVER), EDT_LoadString(EDS_GB_CAP_ABORT),
                    plat::MB_OK | plat::MB_ICONERROR);
    return 0;
  }
  if (!OutSummaryAppend(run, OutFormat("Ｄコード割り当て一覧（基準サイズ表個数  %ld 個）%s", static_cast<long>(n), eol),
                        0) ||
      !OutSummaryAppend(run, OutFormat("[基準サイズ表Ｎｏ,ＤコードＮｏ]%s", eol), 0))
    return 0;
  std::string line;
  int pairs = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (rows[i].dcode == 0) continue;
    char pair[32];
    std::snprintf(pair, sizeof pair, "[%d,%d]", static_cast<int>(i), std::abs(static_cast<int>(rows[i].dcode)));
    line += pair;
    // Seven pairs fill a line and the rest follow after the loop: nine pairs give lines of seven
    // and two.
    if (++pairs % 7 == 0) {
      if (!OutSummaryAppend(run, line + eol, 0)) return 0;
      line.clear();
    }
  }
  if (!line.empty() && !OutSummaryAppend(run, line + eol, 0)) return 0;
  return OutSummaryAppend(run, eol, 0);
}

// Returns how often this combination of code, row and key has now been used, 1 for a new one. The
// last field is the index of the last row in use, so -1 means empty.
int32_t GbDcodeUse_Add(GbDcodeUse* use, int16_t d, int32_t apertureRow, int holeKind, int16_t key) {
  for (int32_t i = 0; i <= use->last; ++i) {
    GbDcodeUseRow& r = use->rows[static_cast<size_t>(i)];
    if (r.dcode == d && r.aptRow == apertureRow && r.key == key) return ++r.count;
  }
  static constexpr int16_t kHoleBits[] = {1, 2, 4, 8, 0x10, 0x20};
  GbDcodeUseRow row{};
  row.dcode = d;
  row.aptRow = apertureRow;
  row.key = key;
  row.count = 1;
  row.holeKinds = holeKind >= 0 && holeKind <= 5 ? kHoleBits[holeKind] : 0x40;
  // Cuts off whatever lies beyond the last used row, so the new row lands at last + 1: with last =
  // 4 the vector shrinks or grows to 5 rows and the new one is row 5.
  use->rows.resize(static_cast<size_t>(use->last) + 1);
  use->rows.push_back(row);
  ++use->last;
  return 1;
}

// Rows past the last used one are dropped first so they can't be sorted in among the others. The
// stable sort keeps rows with equal codes in order of first use.
void GbDcodeUse_Sort(GbDcodeUse* use) {
  use->rows.resize(static_cast<size_t>(use->last) + 1);
  std::stable_sort(use->rows.begin(), use->rows.end(),
                   [](const GbDcodeUseRow& a, const GbDcodeUseRow& b) { return a.dcode < b.dcode; });
}
