// The base-size table editor's model: rows, repairs, cells, D-codes, clearing.
#include "dialogs/tables/size_table_model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/tables/defvia_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {

// Gives the base-size editor its rows, cell texts and edits, all made in place on the copy that
// DDM_OpenAPSizeTable returns. SizeRowsOf lays a view over that copy, head first and rows
// kTszCopyHeadBytes behind it; a null copy gives an empty view, whose count of 0 lets the row
// loops run zero times. The model repairs the rows when it is built, Assign, Clear and SetShown
// mark the state only if a value differs, and Write passes the copy back to the context.
SizeRows SizeRowsOf(void* copy) {
  if (!copy) return {};
  auto* head = static_cast<TszCopyHead*>(copy);
  return {head, reinterpret_cast<TszTblRec*>(static_cast<char*>(copy) + kTszCopyHeadBytes)};
}

// A row of shared use passes here and in IsFlashSizeRow too, so the two tests overlap and do not
// divide the table.
bool IsLineSizeRow(const TszTblRec& r) {
  return SizeUse(r) != kTszUseFlash && (r.outY == 0 || r.outY == r.outX) && r.shape <= 1 && r.inX == 0 &&
         r.inY == 0;
}

bool IsFlashSizeRow(const TszTblRec& r) { return SizeUse(r) == kTszUseFlash || SizeUse(r) == kTszUseBoth; }

void RepairSizeRows(const SizeRows& rows) {
  for (int k = 1; k <= rows.Count(); ++k) {
    TszTblRec& r = *rows.At(k);
    if (SizeUse(r) == 3) SetSizeUse(r, 0);
    if (r.shape > kTszShapeIrregular) r.shape = 0;
    if (SizeClass(r) >= 4) SetSizeClass(r, 0);
    // Afterwards a code is 0 or has a magnitude of at least 10: -7 becomes 0, while -10 stays as
    // an automatic code.
    if (r.dCode >= -9 && r.dCode <= 9) r.dCode = 0;
  }
}

// Marks the magnitudes in use and takes the first gap: other rows with 10, -11 and 13 give 12, and
// no codes at all give 10. Row 'number' is left out so that its own code counts as free.
int FreeDCode(const SizeRows& rows, int number) {
  std::vector<bool> used;
  for (int k = 1; k <= rows.Count(); ++k) {
    if (k == number) continue;
    const int c = std::abs(static_cast<int>(rows.At(k)->dCode));
    if (c >= 10) {
      if (static_cast<size_t>(c) >= used.size()) used.resize(c + 1);
      used[c] = true;
    }
  }
  int c = 10;
  while (static_cast<size_t>(c) < used.size() && used[c]) ++c;
  return c;
}

namespace {

// The rows of a line-family copy: head of three counts, then 'bytes' per row;
// base-size number at offset 4 in each kind.
bool LineCopyNames(void* copy, size_t bytes, int32_t n) {
  if (!copy) return false;
  const int32_t count = *static_cast<const int32_t*>(copy);
  const char* row = static_cast<const char*>(copy) + 12;
  for (int32_t i = 0; i < count; ++i, row += bytes) {
    int32_t base;
    std::memcpy(&base, row + 4, sizeof base);
    int32_t number;
    std::memcpy(&number, row, sizeof number);
    if (number != 0 && base == n) return true;
  }
  return false;
}

bool DefViaNames(DDMContext* ctx, int32_t n) {
  void* copy = DDM_OpenDefViaTable(ctx);
  if (!copy) return false;
  const auto* head = static_cast<const DefViaCopyHead*>(copy);
  const auto* rows = reinterpret_cast<const DefViaTblRec*>(static_cast<const char*>(copy) + kDefViaCopyHeadBytes);
  for (int32_t i = 0; i < head->useNum; ++i)
    for (const auto& level : rows[i].apertures)
      for (int32_t a : level)
        if (a == n) return true;
  return false;
}

bool ViaNames(DDMContext* ctx, int32_t n) {
  void* copy = DDM_OpenViaTable(ctx);
  if (!copy) return false;
  const int32_t count = *static_cast<const int32_t*>(copy);
  const auto* rows = reinterpret_cast<const QNViaTblRec*>(static_cast<const char*>(copy) + 12);
  for (int32_t i = 0; i < count; ++i)
    for (int k = 1; k < kViaLayerRows; ++k)
      if (static_cast<int32_t>(rows[i].apt[k] & kViaAptNumberMask) == n) return true;
  return false;
}

}  // namespace

std::string SizeUsageMarks(DDMContext* ctx, int32_t n) {
  // Size 0 must stop here, since the aperture entries compared below would match it wherever they
  // hold 0.
  if (n <= 0) return {};
  std::string marks;
  if (DefViaNames(ctx, n)) marks += 'D';
  if (ViaNames(ctx, n)) marks += 'V';
  if (LineCopyNames(DDM_OpenLineLineTable(ctx), sizeof(ZLinTbl), n)) marks += 'L';
  if (LineCopyNames(DDM_OpenPlaneLineTable(ctx), sizeof(PlnLinTbl), n)) marks += 'P';
  if (LineCopyNames(DDM_OpenTextLineTable(ctx), sizeof(TLtblRec), n)) marks += 'T';
  return marks;
}

std::string SizeShapeName(unsigned shape) {
  return shape <= kTszShapeIrregular ? ZevLoadString(kStrSizShapeFirst + static_cast<int>(shape)) : "";
}

std::string SizeUseName(unsigned use) { return use <= 2 ? ZevLoadString(kStrSizUseFirst + static_cast<int>(use)) : ""; }

// 28999 shows as 0.290, so the truncation in MmToSize is not visible; a nonzero value under half a
// micrometre shows as 0.000, not as an empty cell.
std::string SizeMm(int32_t value) {
  if (value == 0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", value / kUnitsPerMm);
  return buf;
}

int32_t MmToSize(double mm) { return static_cast<int32_t>(mm * kUnitsPerMm); }

// Entry i describes column i of SizeColumn, so both must keep the same order; SizeCell picks its
// text by that same number.
const LBColumn kSizeColumns[kSizeColumnCount + 1] = {
    {6, 'C', 1243, kLbCellKey, 0},     {10, 'R', 1142, kLbCellNormal, 0}, {10, 'R', 1144, kLbCellNormal, 0},
    {10, 'R', 1145, kLbCellNormal, 0}, {10, 'R', 1146, kLbCellNormal, 0}, {10, 'R', 1154, kLbCellNormal, 0},
    {11, 'C', 1147, kLbCellNormal, 0}, {8, 'L', 1148, kLbCellNormal, 0},  {6, 'L', 1149, kLbCellNormal, 0},
    {8, 'L', 1150, kLbCellNormal, 0},  {10, 'L', 1151, kLbCellNormal, 0}, {6, 'R', 1143, kLbCellNormal, 0},
    {10, 'L', 1152, kLbCellNormal, 0}, {24, 'L', 1153, kLbCellNormal, 0}, {0, 0, 0, 0, 0},
};

std::string SizeCell(const TszTblRec& r, int column, const std::string& marks) {
  switch (column) {
    case kSizeColNumber: return std::to_string(r.number);
    case kSizeColOutX: return SizeMm(r.outX);
    case kSizeColOutY: return SizeMm(r.outY);
    case kSizeColInX: return SizeMm(r.inX);
    case kSizeColInY: return SizeMm(r.inY);
    case kSizeColSlit: return SizeMm(r.slit);
    case kSizeColShape: return SizeShapeName(r.shape);
    case kSizeColUse: return SizeUseName(SizeUse(r));
    case kSizeColClass: {
      const uint32_t c = SizeClass(r);
      // Class 0 has no name; class 1 takes the first string, hence the -1.
      return c >= 1 && c <= 3 ? ZevLoadString(kStrSizClassFirst + static_cast<int>(c) - 1) : "";
    }
    case kSizeColDCode:
      if (r.dCode == 0) return {};
      return r.dCode < 0 ? ZevLoadString(kStrSizAuto) : std::to_string(r.dCode);
    case kSizeColMarks: return marks;
    case kSizeColDb: return r.dbConvNo ? std::to_string(r.dbConvNo) : "";
    // strnlen bounds the read, as a name filling its whole field has no closing zero.
    case kSizeColName: return plat::FromSjis(std::string_view(r.name, strnlen(r.name, sizeof r.name)));
    default: return {};
  }
}

// The members are built in declaration order, and rows_ needs copy_ before it. Neither the repairs
// nor the lowered display count marks the state, so Cancel asks nothing because of them.
SizeTableModel::SizeTableModel(DDMContext* ctx, int limitLevel)
    : state_(ctx, limitLevel), copy_(DDM_OpenAPSizeTable(ctx)), rows_(SizeRowsOf(copy_)) {
  RepairSizeRows(rows_);
  if (rows_.head && rows_.head->dispNum > rows_.Count()) rows_.head->dispNum = rows_.Count();
}

bool SizeTableModel::SetShown(int n) {
  if (!rows_.head || n < 1 || n > rows_.Count() || n == rows_.head->dispNum) return false;
  rows_.head->dispNum = n;
  state_.MarkModified();
  return true;
}

std::string SizeTableModel::Cell(int number, int column) const {
  const TszTblRec* r = rows_.At(number);
  if (!r) return {};
  // The marks search the five tables that can refer to a size, so they are worked out for their
  // own column only.
  return SizeCell(*r, column, column == kSizeColMarks ? SizeUsageMarks(state_.Context(), r->number) : "");
}

bool SizeTableModel::Assign(DCodeAssign mode) {
  bool changed = false;
  for (int k = 1; k <= rows_.Count(); ++k) {
    TszTblRec& r = *rows_.At(k);
    int16_t code = r.dCode;
    switch (mode) {
      // Row 1 gets 10, row 5 gets 14.
      case DCodeAssign::Serial: code = static_cast<int16_t>(k - 1 + 10); break;
      case DCodeAssign::Automatic:
        // Codes given to earlier rows are already stored, so blank rows get different ones: three
        // of them in a table without codes get -10, -11 and -12. A fixed 12 becomes -12 and keeps
        // its number.
        if (code == 0) code = static_cast<int16_t>(-FreeDCode(rows_, k));
        else if (code > 0) code = static_cast<int16_t>(-code);
        break;
      case DCodeAssign::Blank: code = 0; break;
    }
    if (code != r.dCode) r.dCode = code, changed = true;
  }
  if (changed) state_.MarkModified();
  return changed;
}

bool SizeTableModel::Clear(const std::vector<int>& numbers) {
  bool changed = false;
  for (int k : numbers) {
    TszTblRec* r = rows_.At(k);
    if (!r) continue;
    TszTblRec cleared = *r;
    cleared.outX = cleared.outY = cleared.inX = cleared.inY = 0;
    cleared.shape = 0;
    SetSizeUse(cleared, 0);
    SetSizeClass(cleared, 0);
    cleared.dCode = 0;
    cleared.dbConvNo = 0;
    std::memset(cleared.name, 0, sizeof cleared.name);
    // Comparing the whole record keeps an already empty row from marking the table.
    if (std::memcmp(&cleared, r, sizeof cleared) != 0) *r = cleared, changed = true;
  }
  if (changed) state_.MarkModified();
  return changed;
}

void SizeTableModel::RowChanged(int flag) {
  if (flag != 1) state_.MarkModified();
}

void SizeTableModel::Write() {
  if (copy_) DDM_UpdateAPSizeTable(state_.Context(), copy_);
}

}  // namespace zev
