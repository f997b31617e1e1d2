/*
 * Tells how large a pin's land is on one level and whether a point lies on it. PinPadAt or
 * PinPadOf must first fill a PinPad with an aperture number per level and a position; Box then
 * looks the aperture up in the size table, and Holds tests a point against that box.
 */
#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/part_pad_box_internal.h"
#include "core/tables/aperture_table.h"

namespace {
constexpr int32_t kPadSideMax = 30000;
}

bool PinPad::Box(DDMContext* ctx, int32_t level, int32_t* w, int32_t* h) const {
  // The level is checked before it indexes the table, and *w and *h stay unwritten whenever false
  // is returned.
  if (level < 1 || level >= kAptNoTblEntries || table[level] <= 0) return false;
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  const TszTblRec* row = sizes ? TSZ_Get_TszTblRec(sizes, table[level]) : nullptr;
  if (!row || TSZ_Get_Classification(row) > 1) return false;
  const FmtXY out = TSZ_Get_OutWidthXY(row);
  *w = std::min(out.x, kPadSideMax);
  *h = std::min(out.y, kPadSideMax);
  return true;
}

bool PinPad::Holds(DDMContext* ctx, int32_t level, int32_t px, int32_t py) const {
  int32_t w = 0, h = 0;
  return Box(ctx, level, &w, &h) && PointInRectCheck(x, y, w, h, px, py);
}

void PinPadAt(DDMContext* ctx, int mirrored, int32_t viaNo, int32_t x, int32_t y, PinPad* pad) {
  std::fill(std::begin(pad->table), std::end(pad->table), 0);
  DDM_Get_AptNoTbl(ctx, mirrored, viaNo, pad->table);
  pad->x = x, pad->y = y;
}

void PinPadOf(DDMContext* ctx, const void* pinRec, PinPad* pad) {
  const auto* r = static_cast<const QNFigRec*>(pinRec);
  PinPadAt(ctx, (r->status & 0x8000u) ? 1 : 0, r->tableNo, r->p.pos.x, r->p.pos.y, pad);
}
