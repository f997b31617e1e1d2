/*
 * Collects the figure lines that end on pin pads into one heap list. PdpPickPinFigLines walks the
 * pins of the picked parts and hands each to PdpPinAddDispData, which tests line records against
 * that pin's pad on the line's own level. The list may move when it grows, so a caller must go on
 * with the returned pointer and keep *count paired with it.
 */
#include "editor/parts/pin_fig_lines.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/heap/heap.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_level_apertures.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr uint32_t kNotCarried = kFigLineMode3 | kFigAcTaper;

// Half the pad's box on a level's aperture, or false for no usable pad.
bool PadHalf(DataPH* table, int32_t aperture, FmtXY* half) {
  const TszTblRec* r = aperture > 0 && table ? TSZ_Get_TszTblRec(table, aperture) : nullptr;
  if (!r || TSZ_Get_Classification(r) > 1) return false;
  FmtXY size = TSZ_Get_OutWidthXY(r);
  // A height below 1 makes the pad as high as it is wide: 600 by 0 is tested as 600 by 600.
  if (size.y < 1) size.y = size.x;
  if (size.x <= 0) return false;
  *half = {std::min(size.x, kPinPadLimit) / 2, std::min(size.y, kPinPadLimit) / 2};
  return true;
}

// A point on the box's edge counts as on the pad. The subtraction runs in 64 bits because two
// distant 32-bit coordinates could overflow.
bool OnPad(int32_t x, int32_t y, FmtXY centre, FmtXY half) {
  return std::abs(int64_t(x) - centre.x) <= half.x && std::abs(int64_t(y) - centre.y) <= half.y;
}

}  // namespace

ConnectFigLineEntry* PdpPinAddDispData(DDMContext* ctx, int start, const QNFigRec& pin, int32_t* count,
                                       ConnectFigLineEntry* list) {
  if (start) *count = 0;
  if (!ctx) return list;
  int32_t apertures[kAptNoTblEntries]{};
  DDM_Get_AptNoTbl(ctx, (pin.status & kFigMirrored) ? 1 : 0, pin.tableNo, apertures);
  DataPH* sizes = TSZ_Of(ctx);
  by_flag::ForEachRecord<FigLineKind>([&](DataPH* page, int16_t level, QNFigRec& r) {
    const FmtXY centre{pin.p.pos.x, pin.p.pos.y};
    FmtXY half{};
    // The level is checked first because it indexes apertures; level 0 never matches.
    if (level < 1 || level >= kAptNoTblEntries || !PadHalf(sizes, apertures[level], &half)) return true;
    if (r.status & (kFigDeleted | kNotCarried)) return true;
    const bool atStart = OnPad(r.u.ends.x1, r.u.ends.y1, centre, half);
    const bool atEnd = OnPad(r.u.ends.x2, r.u.ends.y2, centre, half);
    if (!atStart && !atEnd) return true;
    const FigRecRef ref{page->pageNo, int32_t(&r - static_cast<QNFigRec*>(DAM_GetPageData(page)))};
    // On an empty list the search returns list itself, which equals list + *count, so the first
    // hit is appended.
    ConnectFigLineEntry* at = std::find_if(list, list + *count, [&](const ConnectFigLineEntry& e) {
      return e.rec.pageNo == ref.pageNo && e.rec.index == ref.index;
    });
    if (at == list + *count) {
      const size_t bytes = sizeof(ConnectFigLineEntry) * size_t(*count + 1);
      auto* grown = static_cast<ConnectFigLineEntry*>(list ? MemReAlloc(nullptr, list, bytes, "PdpPinAddDispData")
                                                            : MemAlloc(nullptr, bytes, "PdpPinAddDispData"));
      if (!grown) return false;
      list = grown;
      // The count rises only once the memory is there, and the entry is located in the new block
      // since growing may have moved it.
      at = list + (*count)++;
      *at = ConnectFigLineEntry{};
      at->rec = ref;
    }
    // Hits add up over calls: a line from pin A to pin B gets startHit from A, then endHit from B
    // in the same entry.
    at->startHit |= atStart ? 1 : 0;
    at->endHit |= atEnd ? 1 : 0;
    return true;
  });
  return list;
}

ConnectFigLineEntry* PdpPickPinFigLines(DDMContext* ctx, const ElemPickList* picks, int32_t* count) {
  *count = 0;
  if (!picks || picks->count < 1 || !picks->entries[0].pins) return nullptr;
  ConnectFigLineEntry* list = nullptr;
  for (int32_t i = 0; i < picks->count; ++i) {
    DataPH* pins = picks->entries[i].pins;
    const auto* recs = pins ? static_cast<const QNFigRec*>(DAM_GetPageData(pins)) : nullptr;
    for (int32_t k = 0; recs && k < dam_Get_cnt_of_DataPH(pins); ++k) {
      if (recs[k].status & kFigDeleted) continue;
      list = PdpPinAddDispData(ctx, list == nullptr && *count == 0 ? 1 : 0, recs[k], count, list);
    }
  }
  if (*count == 0 && list) MemFree(nullptr, list, "PdpPickPinFigLines"), list = nullptr;
  return list;
}
