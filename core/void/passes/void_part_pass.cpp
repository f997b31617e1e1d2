// The parts pass: every placed part's pins (pads, pin lines, pin fills and
// holes), then its free lines and fills.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/concurrent/data_lock_check.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/void/clearance_shape.h"
#include "core/void/offset.h"
#include "core/void/bool_switch.h"
#include "core/void/passes/void_net_index.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_pass_strings.h"
#include "core/void/passes/void_passes.h"
#include "core/void/plane_convert.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kPlacementMirror = 0x1;

bool Mirrored(const SymPlace* part) { return (part->placement & kPlacementMirror) != 0; }

std::string PartName(const SymPlace* part) {
  return plat::FromSjis(std::string(part->assignName, strnlen(part->assignName, sizeof part->assignName)));
}

// The level a page of the part lies on, seen from the board: its key 1, or
// the level shown in its place for a mirrored part.
int16_t PartPageLevel(DDMContext* ctx, const SymPlace* part, const void* page) {
  auto level = int16_t(DAM_GetKey(ctx->dam, page, 1));
  return Mirrored(part) ? TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level) : level;
}

// The part's page i when it exists.
void* PartPage(DDMContext* ctx, const SymPlace* part, int32_t i) {
  DAMPageNo no = SymPageAt(part, i);
  return IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
}

int32_t PartPageCount(const SymPlace* part) {
  int32_t room = SymListRoom(part);
  return part->count < room ? part->count : room;
}

// The pin lines of one pin on a part-line page, into the accumulator.
void AddPinLines(DDMContext* ctx, VoidAccumulator& acc, const SymPlace* part, void* page, int16_t pinNo, int32_t d,
                 MinMaxRect area) {
  const DataPH* header = DAM_GetPageHeader(page);
  int32_t n = VoidFigRecordCount(ctx, page);
  for (int32_t i = 0; i < n; ++i) {
    const auto* fig = reinterpret_cast<const QNFigRec*>(VoidFigRecord(page, i));
    if (DDM_DataLockCheck(ctx, header, fig)) continue;
    if (fig->pinNo == -1 || fig->pinNo != pinNo) continue;
    if (fig->kind != kFigKindLine && fig->kind != kFigKindArcCw && fig->kind != kFigKindArcCcw) continue;
    acc.Add(ctx, FigRecClearanceShape(ctx, d, area, part, fig));
  }
}

// A pin fill of one pin, grown by d, into the accumulator.
void AddPinFill(DDMContext* ctx, VoidAccumulator& acc, VoidWork* w, const SymPlace* part, void* page, int16_t pinNo,
                int32_t d, MinMaxRect area) {
  const auto* recs = static_cast<const PzbRec*>(page);
  if (DDM_DataLockCheck(ctx, nullptr, page) || DAM_GetCount(ctx->dam, page) < 1) return;
  if (recs[0].head.pinNo == -1 || recs[0].head.pinNo != pinNo) return;
  MinMaxRect box;
  PZB_GetMinMaxPoint_Placed(&box, ctx, part, recs);
  int32_t width = TPL_GetLineWidth(ctx, DDM_Open_PlaneLineTable(ctx), recs[0].head.lineNo);
  if (!VoidBoxReaches(box, width + d, area, true)) return;
  Nuri* r = PlanePageToNuriPlacedRegular(ctx, part->placement, part->originX, part->originY, page);
  if (r) r = NuriOffset(ctx->owner, ctx, r, d);
  if (!r) {
    ++w->failures;
    return;
  }
  acc.Add(ctx, r);
}

constexpr MinMaxRect kEverywhere{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};

void Cover(MinMaxRect* b, MinMaxRect c) {
  if (c.minx > c.maxx || c.miny > c.maxy) return;
  b->minx = std::min(b->minx, c.minx);
  b->miny = std::min(b->miny, c.miny);
  b->maxx = std::max(b->maxx, c.maxx);
  b->maxy = std::max(b->maxy, c.maxy);
}

void Cover(MinMaxRect* b, Heiro* c) {
  if (!c) return;
  Cover(b, c->box);
  HeiroFree(c);
}

void Cover(MinMaxRect* b, Nuri* r) {
  for (int32_t i = 0; r && i < r->count; ++i)
    if ((*r)[i]) Cover(b, (*r)[i]->box);
  NuriFree(r);
}

}  // namespace

MinMaxRect VoidPartReachBox(DDMContext* ctx, int16_t level, const SymPlace* part) {
  // Shapes are made at distance 1: a line of no width gives a band there,
  // and no shape made at 1 is smaller than the element it grows.
  constexpr int32_t d = 1;
  MinMaxRect box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
  int16_t padLevel = Mirrored(part) ? TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level) : level;
  int32_t pages = PartPageCount(part);
  for (int32_t k = 0; k < pages; ++k) {
    void* page = PartPage(ctx, part, k);
    if (!page) continue;
    uint32_t code = DAM_GetPageCode(page);
    if (code == kPageCodePartPinPage) {
      for (int32_t i = 0; i < PinRecCount(ctx, page); ++i) {
        const char* rec = PinRecAt(ctx, page, i);
        if (!rec) continue;
        Cover(&box, PadClearanceShape(ctx, d, kEverywhere, padLevel, RecGet<int32_t>(rec, kPinRecViaNo),
                                      RecGet<int32_t>(rec, kPinRecX), RecGet<int32_t>(rec, kPinRecY)));
      }
      for (int32_t i = 0; i < VoidFigRecordCount(ctx, page); ++i)
        Cover(&box, VoidRecordHoleShape(ctx, d, kEverywhere, level, VoidFigRecord(page, i)));
    } else if (code == kPageCodeShapeLine) {
      for (int32_t i = 0; i < VoidFigRecordCount(ctx, page); ++i)
        Cover(&box, FigRecClearanceShape(ctx, d, kEverywhere, part,
                                         reinterpret_cast<const QNFigRec*>(VoidFigRecord(page, i))));
    } else if (code == kPageCodeShapePlanePage && DAM_GetCount(ctx->dam, page) >= 1) {
      const auto* recs = static_cast<const PzbRec*>(page);
      MinMaxRect fill;
      PZB_GetMinMaxPoint_Placed(&fill, ctx, part, recs);
      int32_t width = TPL_GetLineWidth(ctx, DDM_Open_PlaneLineTable(ctx), recs[0].head.lineNo);
      Cover(&box, MinMaxRect{fill.minx - width, fill.miny - width, fill.maxx + width, fill.maxy + width});
    }
  }
  return box;
}

Nuris* VoidPartPins(DDMContext* ctx, const SymPlace* part, Nuris* s, int16_t level, const VoidSettings*,
                    VoidWork* w, void* pinPage, int32_t d) {
  const DataPH* header = DAM_GetPageHeader(pinPage);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  int16_t padLevel = Mirrored(part) ? TLV_GetSwapLevel(levels, level) : level;
  VoidAccumulator acc(w);
  int32_t n = PinRecCount(ctx, pinPage);
  for (int32_t i = 0; i < n; ++i) {
    if (VoidTextShown(w)) VoidText(w, kIdsVoidPartPin, PartName(part).c_str(), i + 1, n);
    const char* rec = PinRecAt(ctx, pinPage, i);
    if (!rec || DDM_DataLockCheck(ctx, header, rec)) continue;
    if (VoidSpared(w, RecGet<int32_t>(rec, kPinRecLogNet), kVoidSparePins)) continue;
    acc.Add(ctx, PadClearanceShape(ctx, d, w->planeArea, padLevel, RecGet<int32_t>(rec, kPinRecViaNo),
                                   RecGet<int32_t>(rec, kPinRecX), RecGet<int32_t>(rec, kPinRecY)));
    auto pinNo = RecGet<int16_t>(rec, kPinRecPinNo);
    int32_t pages = PartPageCount(part);
    for (int32_t k = 0; k < pages; ++k) {
      void* page = PartPage(ctx, part, k);
      if (!page) continue;
      uint32_t code = DAM_GetPageCode(page);
      if (code != kPageCodeShapeLine && code != kPageCodeShapePlanePage) continue;
      if (!VoidSameLayerLevel(ctx, PartPageLevel(ctx, part, page), level)) continue;
      if (code == kPageCodeShapeLine)
        AddPinLines(ctx, acc, part, page, pinNo, d, w->planeArea);
      else
        AddPinFill(ctx, acc, w, part, page, pinNo, d, w->planeArea);
    }
  }
  return acc.SubtractFrom(ctx, s);
}

// The pin texts of a pin page whose shapes are known to reach nothing.
void PinTexts(DDMContext* ctx, const SymPlace* part, VoidWork* w, void* pinPage) {
  if (!w->progress) return;
  const int32_t n = PinRecCount(ctx, pinPage);
  for (int32_t i = 0; i < n; ++i)
    if (VoidTextShown(w)) VoidText(w, kIdsVoidPartPin, PartName(part).c_str(), i + 1, n);
}

Nuris* VoidPartElements(DDMContext* ctx, Nuris* s, int16_t level, const SymPlace* part, const VoidSettings* vs,
                        VoidWork* w, bool far) {
  const auto pageText = [&](int what) {
    if (VoidTextShown(w)) VoidText(w, kIdsVoidPartPage, PartName(part).c_str(), QNT_LoadString(what));
  };
  int32_t pages = PartPageCount(part);
  for (int32_t k = 0; k < pages && s; ++k) {
    void* page = PartPage(ctx, part, k);
    if (!page) continue;
    uint32_t code = DAM_GetPageCode(page);
    // A part whose every shape is out of reach cuts nothing: its texts and
    // merges stay, its shapes are not made.
    if (code == kPageCodePartPinPage) {
      pageText(kIdsVoidPartPins);
      if (vs->pinClearance >= 0 && far) PinTexts(ctx, part, w, page);
      if (vs->pinClearance >= 0)
        s = VoidMerge(ctx, w, far ? s : VoidPartPins(ctx, part, s, level, vs, w, page,
                                                     VoidDistance(w, vs->pinClearance, kVoidPadFactor)));
      if (vs->holeClearance >= 0)
        s = VoidMerge(ctx, w, far ? s : VoidHoleRecords(ctx, s, VoidDistance(w, vs->holeClearance, kVoidPadFactor),
                                                        w->planeArea, level, page, w));
    } else if (code == kPageCodeShapeLine) {
      pageText(kIdsVoidPartLines);
      if (vs->pinClearance >= 0 && PartPageLevel(ctx, part, page) == level)
        s = VoidMerge(ctx, w, far ? s : VoidFigLinePage(ctx, s, VoidDistance(w, vs->pinClearance, kVoidLineFactor),
                                                        w->planeArea, part, page, w));
    } else if (code == kPageCodeShapePlanePage) {
      pageText(kIdsVoidPartFills);
      if (vs->pinClearance >= 0 && PartPageLevel(ctx, part, page) == level) {
        int absorbed = 0;
        s = VoidMerge(ctx, w, VoidFillPage(ctx, s, VoidDistance(w, vs->pinClearance, kVoidLineFactor), w->planeArea,
                                        part, page, true, w, &absorbed));
      }
    }
    if (s) s = VoidCancelCheck(w, s);
  }
  return s;
}

Nuris* AutoVoidPartsPass(DDMContext* ctx, Nuris* s, int16_t level, const VoidSettings* vs, VoidWork* w) {
  VoidText(w, kIdsVoidParts);
  int32_t n = SymPartCount(ctx);
  const int32_t reach = std::max({VoidDistance(w, vs->pinClearance, kVoidPadFactor),
                                  VoidDistance(w, vs->holeClearance, kVoidPadFactor),
                                  VoidDistance(w, vs->pinClearance, kVoidLineFactor)});
  const std::vector<MinMaxRect>* boxes = VoidBoolPlain() ? nullptr : VoidPartIndexBoxes(ctx, level);
  const bool told = w->progress != nullptr;
  // The parts in reach of the fill, by the index's grid (those it has no
  // box for are in reach too).
  std::vector<int32_t> reaching;
  const bool listed = boxes && !told && VoidPartIndexReaching(ctx, level, w->planeArea, reach + 2, &reaching);
  for (int32_t i = 0; i < n && s; ++i) {
    // Unannounced, with the set settled, the parts up to the next one in
    // reach would each only step and merge the set to itself: they are
    // stepped over at once (a fill reaches few of a large board's parts).
    if (listed && VoidMergeSettled(w)) {
      auto it = std::lower_bound(reaching.begin(), reaching.end(), i);
      const int32_t next = std::min({n, int32_t(boxes->size()), it != reaching.end() ? *it : n});
      if (next > i) {
        w->progressCounter += next - i;
        i = next - 1;
        continue;
      }
    }
    VoidStep(w);
    bool far = boxes && size_t(i) < boxes->size() && !VoidBoxReaches((*boxes)[size_t(i)], reach + 2, w->planeArea, true);
    // Unannounced, a part out of reach only merges, and a settled set merges
    // to itself: the part is not read.
    if (far && !told && VoidMergeSettled(w)) continue;
    SymPlace* part = SymPartAt(ctx, i);
    if (part && !DDM_DataLockCheck(ctx, nullptr, part)) s = VoidPartElements(ctx, s, level, part, vs, w, far);
  }
  return s;
}
