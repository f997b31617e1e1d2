// Pads of a via number for the copy's tests.
#include "core/editops/sig_copy_pads.h"

#include <algorithm>

#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Finds pads in two steps: the via number gives a table of apertures indexed by level, and the
// aperture's size row gives shape and size. Both lookups share PadOf, so they agree on what counts
// as a pad.
constexpr uint16_t kLastPadShape = 7;

bool PadOf(DataPH* sizes, int32_t aperture, int16_t level, SigCopyPad* pad) {
  if (aperture <= 0 || !sizes) return false;
  const TszTblRec* row = TSZ_Get_TszTblRec(sizes, aperture);
  // A missing row gets a code above the last pad shape, so it is refused like an unknown shape.
  const uint16_t code = row ? TSZ_Get_ShpCode(row) : 0xFFFF;
  if (!row || code > kLastPadShape) return false;
  // The pad is written only on success; after false it keeps its former content.
  const FmtXY wh = TSZ_Get_OutWidthXY(row);
  *pad = {level, code % 2 == 0, wh.x, wh.y};
  return true;
}

}  // namespace

std::vector<SigCopyPad> SigCopyViaPads(DDMContext* ctx, int32_t viaNo, int mirrored) {
  std::vector<SigCopyPad> out;
  std::vector<int32_t> table(static_cast<size_t>(kAptNoTblEntries));
  DDM_Get_AptNoTbl(ctx, mirrored, viaNo, table.data());
  DataPH* levels = DDM_Open_LevelTable(ctx);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  // Entry 0 is skipped and the level count is capped to the table. Without a level table the loop
  // does not run and the list is empty.
  const int32_t last = levels ? std::min(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1) : 0;
  SigCopyPad pad{};
  for (int16_t level = 1; level <= last; ++level)
    if (PadOf(sizes, table[size_t(level)], level, &pad)) out.push_back(pad);
  return out;
}

bool SigCopyViaPadOn(DDMContext* ctx, int32_t viaNo, int mirrored, int16_t level, SigCopyPad* pad) {
  // Must come before the table is indexed by level.
  if (level < 1 || level >= kAptNoTblEntries) return false;
  std::vector<int32_t> table(static_cast<size_t>(kAptNoTblEntries));
  DDM_Get_AptNoTbl(ctx, mirrored, viaNo, table.data());
  return PadOf(DDM_Open_APSizeTable(ctx), table[size_t(level)], level, pad);
}

void SigCopyRectCorners(FmtXY c, int32_t w, int32_t h, FmtXY out[4]) {
  // Neighbouring corners share a side, so joining each to the next draws the outline. Halves are
  // cut to whole units: w = 5 reaches 2 to each side.
  out[0] = {c.x - w / 2, c.y - h / 2};
  out[1] = {c.x + w / 2, c.y - h / 2};
  out[2] = {c.x + w / 2, c.y + h / 2};
  out[3] = {c.x - w / 2, c.y + h / 2};
}
