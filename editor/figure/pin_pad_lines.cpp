// Figure lines touching a pin's pads.
//
// NOTES ON THE DESIGN
// (1) The pad-end search keeps a position of its own ({page serial, index}
//     of its last hit) instead of moving the figure-via cursor: it walks the
//     line pages, and a position on a via page would say nothing about where
//     to go on. Like the other searches it ends a collection walk when it
//     comes back to its first hit (the mark).
// (2) The pin's aperture per level comes from its via row as the via pads'
//     do: on the swap level when the pin is on the mirrored side and its row
//     is below 1024, nowhere for a mirrored pin of a higher row. The table is
//     indexed by level up to 1000; a level beyond it has no pad.
// (3) The list grows one entry per new record; a failed growth leaves the
//     caller's list as it was.
#include "editor/figure/pin_pad_lines.h"

#include <algorithm>
#include <cstdlib>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"
#include "editor/figure/fig_kinds.h"

namespace {

constexpr uint32_t kSkipped = kFigDeleted | kMarkSelected | kMarkHighlighted;
constexpr uint32_t kNotListed = kFigLineMode3 | kFigAcTaper;  // 0x800000, 0x100000
constexpr uint16_t kShapeLast = 7;                            // codes above touch nothing
constexpr int32_t kMaxMirroredRow = 1024;                     // rows from here have no swap

struct PadEndState {
  by_flag::Found pos;
  by_flag::Found mark;
  PinLineItem result;
};
PadEndState g_padEnd;

bool InRange(int64_t v, int64_t centre, int64_t half) { return centre - half <= v && v <= centre + half; }

bool Touches(uint16_t shape, int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t x, int32_t y) {
  if (shape > kShapeLast) return false;
  if (shape % 2 == 0) return PadRoundHit(cx, cy, w, x, y) != 0;
  return PadRectHit(cx, cy, w, h > 0 ? h : w, x, y) != 0;
}

bool PageOpen(DataPH* levels, DataPH* page, int16_t level, int displayedOnly) {
  const int16_t pageLevel = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
  if (level != 0 && pageLevel != level) return false;
  return !(displayedOnly && levels && (TLV_Get_DispSts(levels, pageLevel) & kLevDispHidden));
}

}  // namespace

int PadRoundHit(int32_t cx, int32_t cy, int32_t w, int32_t x, int32_t y) {
  const int32_t half = w / 2;
  return InRange(x, cx, half) && InRange(y, cy, half) && Distance_Pnt_to_Pnt(cx, cy, x, y) <= half ? 1 : 0;
}

int PadRectHit(int32_t cx, int32_t cy, int32_t w, int32_t h, int32_t x, int32_t y) {
  return InRange(x, cx, w / 2) && InRange(y, cy, h / 2) ? 1 : 0;
}

const PinLineItem* PdlPadEndSearch(DDMContext* ctx, int first, int32_t, int16_t level, int displayedOnly,
                                   int32_t cx, int32_t cy, uint16_t shape, int32_t w, int32_t h) {
  PadEndState& s = g_padEnd;
  if (first) s.mark = {};
  s.result = {};
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : TLV_Get_TlvClass();
  DataPH* page = s.pos.serial >= 0 ? dam_GetDataInPage(kKindFigLines, s.pos.serial) : nullptr;
  int32_t index = page ? s.pos.index + 1 : 0;
  // From the first page one pass has seen every record.
  const int passes = page ? 2 : 1;
  if (!page) page = dam_NextPage(nullptr, kKindFigLines, 0, 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (; page; page = dam_NextPage(page, kKindFigLines, 0, 0), index = 0) {
      if (!PageOpen(levels, page, level, displayedOnly)) continue;
      const int16_t serial = dam_GetPageNo(page);
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = std::max(index, 0), n = dam_Get_cnt_of_DataPH(page); i < n; ++i) {
        if (s.mark.serial == serial && s.mark.index == i) {
          s.pos = {serial, i};
          return nullptr;
        }
        const QNFigRec& r = recs[i];
        if (r.status & kSkipped) continue;
        const auto& e = r.u.ends;
        const int32_t startTouch = Touches(shape, cx, cy, w, h, e.x1, e.y1) ? 1 : 0;
        const int32_t endTouch = Touches(shape, cx, cy, w, h, e.x2, e.y2) ? 1 : 0;
        if (!startTouch && !endTouch) continue;
        s.pos = {serial, i};
        if (first) s.mark = {serial, i};
        s.result = {{serial, i}, startTouch, endTouch};
        return &s.result;
      }
    }
    page = dam_NextPage(nullptr, kKindFigLines, 0, 0);
    index = 0;
  }
  s.pos = {};
  return nullptr;
}

void PdlPadEndSearchReset() { g_padEnd = {}; }

int32_t PinLineListFind(int32_t count, const PinLineItem* list, const PinLineItem& item) {
  for (int32_t i = 0; list && i < count; ++i)
    if (list[i].at.serial == item.at.serial && list[i].at.index == item.at.index) return i;
  return -1;
}

QNFigRec* PinLineRecord(const PinLineItem& item, DataPH** page) {
  DataPH* p = item.at.serial >= 0 ? dam_GetDataInPage(kKindFigLines, item.at.serial) : nullptr;
  if (!p || item.at.index < 0 || item.at.index >= dam_Get_cnt_of_DataPH(p)) return nullptr;
  if (page) *page = p;
  return static_cast<QNFigRec*>(DAM_GetPageData(p)) + item.at.index;
}

PinLineItem* PdpPinCatchFigLines(DDMContext* ctx, int first, DataPH*, const QNFigRec* pin, int32_t* count,
                                 PinLineItem* list) {
  if (first) *count = 0, list = nullptr;
  if (!pin || !ctx) return list;
  int32_t apertures[kAptNoTblEntries] = {};
  const bool mirrored = (pin->status & kFigMirrored) != 0;
  if (!mirrored || pin->tableNo < kMaxMirroredRow) DDM_Get_AptNoTbl(ctx, mirrored, pin->tableNo, apertures);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int32_t last = levels ? std::min(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1) : 0;
  for (int16_t level = 1; level <= last; ++level) {
    const TszTblRec* a = apertures[level] >= 1 && sizes ? TSZ_Get_TszTblRec(sizes, apertures[level]) : nullptr;
    if (!a || TSZ_Get_Classification(a) > kTszClassLand) continue;
    const FmtXY size = TSZ_Get_OutWidthXY(a);
    const int32_t w = std::min(size.x, kPinPadTestCap), h = std::min(size.y, kPinPadTestCap);
    int searchFirst = 1;
    for (const PinLineItem* hit; (hit = PdlPadEndSearch(ctx, searchFirst, 0, level, 0, pin->p.pos.x, pin->p.pos.y,
                                                        TSZ_Get_ShpCode(a), w, h));
         searchFirst = 0) {
      const QNFigRec* r = PinLineRecord(*hit);
      if (!r || (r->status & kNotListed)) continue;
      const int32_t at = PinLineListFind(*count, list, *hit);
      if (at >= 0) {
        if (hit->startTouch) list[at].startTouch = 1;
        if (hit->endTouch) list[at].endTouch = 1;
        continue;
      }
      const size_t bytes = sizeof(PinLineItem) * (static_cast<size_t>(*count) + 1);
      auto* grown = static_cast<PinLineItem*>(list ? MemReAlloc(nullptr, list, bytes, nullptr)
                                                   : MemAlloc(nullptr, bytes, nullptr));
      if (!grown) return nullptr;
      list = grown;
      list[(*count)++] = *hit;
    }
  }
  return list;
}
