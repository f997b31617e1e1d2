// The workers of the void passes: one page (or one set of records) of one
// element kind cut out of the working set.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/base/heap/heap.h"
#include "core/concurrent/data_lock_check.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/void/bool_switch.h"
#include "core/void/clearance_shape.h"
#include "core/db/store/root_pages.h"
#include "core/void/nuri_bool.h"
#include "core/void/offset.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_passes.h"
#include "core/void/plane_convert.h"

namespace {

constexpr int32_t kTaperBytes = 74;
constexpr uint16_t kTaperEnd = 0xFFFF;

int LineArcDirection(int32_t kind) {
  return kind == kFigKindArcCcw ? kBandArcCcw : kind == kFigKindArcCw ? kBandArcCw : kBandLine;
}

// Every line and arc piece of a list as a band, into the accumulator; the
// list is released. lineNo < 0 keeps each piece's own line number.
void AddPieces(DDMContext* ctx, VoidAccumulator& acc, DDMLHead* list, int32_t d, MinMaxRect area, int32_t lineNo) {
  if (!list) return;
  for (int32_t i = 0; i < list->count; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    if (!FigKindIsLineOrArc(f.kind)) continue;
    acc.Add(ctx, LineArcClearanceShape(ctx, nullptr, LineArcDirection(f.kind), d, area, lineNo < 0 ? f.tableNo : lineNo,
                                       f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, f.p.centre.x,
                                       f.p.centre.y, f.length));
  }
  MemFree(nullptr, list, nullptr);
}

// A box holding the outline box PZB_GetMinMaxPoint_Placed gives for a page
// placed nowhere, without the arcs' extents. The records are walked as that
// box walks them; every piece it takes (from the point before, or from the
// origin for a point ahead of any, to the next point or back to the start)
// lies within the points covered here and, for an arc piece, the axis
// points of its whole circle (the values that box takes for an arc's
// extents). An outline that makes no piece gives the same empty box.
MinMaxRect OutlineCover(const PzbRec* recs) {
  int32_t lx = std::numeric_limits<int32_t>::max(), ly = lx;
  int32_t hx = std::numeric_limits<int32_t>::min(), hy = hx;
  auto cover = [&](int32_t x, int32_t y) {
    lx = std::min(lx, x);
    ly = std::min(ly, y);
    hx = std::max(hx, x);
    hy = std::max(hy, y);
  };
  auto offset = [](int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} + b); };
  int32_t ox = 0, oy = 0, cx = 0, cy = 0, radius = 0;
  bool afterCentre = false;  // the record before was an arc's centre
  auto coverCircle = [&] {
    const int32_t negR = radius == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -radius;
    cover(offset(cx, radius), offset(cy, radius));
    cover(offset(cx, negR), offset(cy, negR));
  };
  bool started = false, pointMet = false;
  const int32_t cnt = FigPageRecordCount(DAM_GetPageHeader(recs), sizeof(PzbRec));
  for (int32_t i = 0; i < cnt; ++i) {
    const PzbRec& r = recs[i];
    const uint16_t kind = r.pt.kind;
    if (kind == kPzbPoint) {
      if (!pointMet) cover(0, 0);
      pointMet = true;
      cover(offset(ox, r.pt.x), offset(oy, r.pt.y));
      if (afterCentre) coverCircle();
      afterCentre = false;
    } else if (PzbIsCentre(kind)) {
      cx = offset(ox, r.pt.x);
      cy = offset(oy, r.pt.y);
      radius = r.pt.length;
      afterCentre = true;
    } else if (kind == kPzbStartPoint) {
      cover(offset(ox, r.pt.x), offset(oy, r.pt.y));
      started = pointMet = true;
      afterCentre = false;
    } else if (kind == kPzbIslandHead) {
      break;
    } else if (kind == kPzbOutlineHead) {
      ox = r.head.ox;
      oy = r.head.oy;
      ++i;  // record 1 repeats the start point
    } else {
      afterCentre = false;
    }
  }
  if (started && afterCentre) coverCircle();
  return MinMaxRect{lx, ly, hx, hy};
}

}  // namespace

bool VoidSameLevel(DDMContext*, int16_t a, int16_t b) { return a == b; }

bool VoidSameLayerLevel(DDMContext* ctx, int16_t a, int16_t b) {
  if (a == b) return true;
  DataPH* t = DDM_Open_LevelTable(ctx);
  return TLV_Get_Layer(t, a) == TLV_Get_Layer(t, b) && TLV_GetLevCode_DatType(t, a) == TLV_GetLevCode_DatType(t, b);
}

Nuris* VoidFigLinePage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, const SymPlace* part, void* page,
                       VoidWork* w) {
  const DataPH* header = DAM_GetPageHeader(page);
  VoidAccumulator acc(w);
  int32_t n = VoidFigRecordCount(ctx, page);
  for (int32_t i = 0; i < n; ++i) {
    const char* rec = VoidFigRecord(page, i);
    if (DDM_DataLockCheck(ctx, header, rec)) continue;
    if (part && RecGet<int16_t>(rec, kVoidRecPinNo) > 0) continue;
    if (VoidSpared(w, RecGet<int32_t>(rec, kVoidRecNet), kVoidSpareLines)) continue;
    acc.Add(ctx, FigRecClearanceShape(ctx, d, area, part, reinterpret_cast<const QNFigRec*>(rec)));
  }
  return acc.SubtractFrom(ctx, s);
}

namespace {

// Whether the fill is one the pass cuts around at all (not locked, not the
// highlighted one being voided, with an outline, not a pin's).
bool FillTakesPart(DDMContext* ctx, void* page, const SymPlace* part, bool skipHighlighted) {
  const DataPH* header = DAM_GetPageHeader(page);
  if (DDM_DataLockCheck(ctx, nullptr, page)) return false;
  if (skipHighlighted && (header->status & kPageStsHighlighted)) return false;
  if (header->cnt < 1) return false;
  return !(part && static_cast<const PzbRec*>(page)[0].head.pinNo > 0);
}

int32_t FillLineWidth(DDMContext* ctx, const PzbRec* recs) {
  return TPL_GetLineWidth(ctx, DDM_Open_PlaneLineTable(ctx), recs[0].head.lineNo);
}

}  // namespace

bool VoidFillCover(DDMContext* ctx, void* page, MinMaxRect* box, int32_t* width) {
  if (DAM_GetPageHeader(page)->cnt < 1) return false;
  const auto* recs = static_cast<const PzbRec*>(page);
  *box = OutlineCover(recs);
  *width = FillLineWidth(ctx, recs);
  return true;
}

Nuris* VoidFillPageOutOfReach(DDMContext* ctx, Nuris* s, void* page, bool skipHighlighted, VoidWork* w) {
  return FillTakesPart(ctx, page, nullptr, skipHighlighted) ? VoidCancelCheck(w, s) : s;
}

Nuris* VoidFillPage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, const SymPlace* part, void* page,
                    bool skipHighlighted, VoidWork* w, int* absorbed) {
  if (absorbed) *absorbed = 0;
  const auto* recs = static_cast<const PzbRec*>(page);
  if (!FillTakesPart(ctx, page, part, skipHighlighted)) return s;
  int32_t width = FillLineWidth(ctx, recs);
  // Most fills of a board lie far from the one being voided: off the plain
  // path the cover settles them without the arcs' extents.
  bool reaches = part || VoidBoolPlain() || VoidBoxReaches(OutlineCover(recs), width + d, area, false);
  if (reaches) {
    MinMaxRect box;
    PZB_GetMinMaxPoint_Placed(&box, ctx, part, recs);
    reaches = VoidBoxReaches(box, width + d, area, false);
  }
  if (reaches) {
    if (!VoidSpared(w, DAM_GetKey(ctx->dam, page, 3), kVoidSpareFills)) {
      Nuri* r = part ? PlanePageToNuriPlacedRegular(ctx, part->placement, part->originX, part->originY, page)
                     : PlanePageToNuriRegular(ctx, page);
      if (r) r = NuriOffset(ctx->owner, ctx, r, d);
      if (r) {
        s = VoidCut(s, r, w);
        NuriFree(r);
      } else {
        ++w->failures;
      }
    }
  }
  return VoidCancelCheck(w, s);
}

Nuris* VoidHoleRecords(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, void* page,
                       VoidWork* w) {
  const DataPH* header = DAM_GetPageHeader(page);
  int32_t n = VoidFigRecordCount(ctx, page);
  for (int32_t i = 0; i < n && s; ++i) {
    const char* rec = VoidFigRecord(page, i);
    if (DDM_DataLockCheck(ctx, header, rec)) continue;
    if (VoidSpared(w, RecGet<int32_t>(rec, kVoidRecNet), kVoidSpareHoles)) continue;
    s = VoidSubtractHeiro(s, VoidRecordHoleShape(ctx, d, area, level, rec), w);
  }
  return s;
}

void VoidSigStringShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level,
                         const NetGrpData* grp, void* page) {
  if (DDM_DataLockCheck(ctx, nullptr, page)) return;
  AddPieces(ctx, acc, DDM_SigPageToDDML(ctx, level, nullptr, grp, page, 0), d, area, -1);
}

Nuris* VoidTaperPage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, void* page, bool figure,
                     VoidLevelTest test, VoidWork* w) {
  VoidAccumulator acc(w);
  VoidTaperShapes(ctx, acc, d, area, level, page, figure, test);
  return acc.SubtractFrom(ctx, s);
}

void VoidTaperShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level, void* page,
                     bool figure, VoidLevelTest test) {
  int64_t end = int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes;
  for (int64_t at = kSigPageFirstRecord; at + kTaperBytes <= end; at += kTaperBytes) {
    const char* rec = static_cast<const char*>(page) + at;
    if (RecGet<uint16_t>(rec, 2) == kTaperEnd) break;
    if (RecGet<uint32_t>(rec, 4) & 1) continue;
    if (!test(ctx, RecGet<int16_t>(rec, 8), level)) continue;
    DDMLHead* list = figure ? DDM_FigTaperPage2ddml(ctx, page) : DDM_SigTaperPage2ddml(ctx, page);
    AddPieces(ctx, acc, list, d, area, RecGet<int32_t>(rec, 10));
  }
}

Nuris* VoidFigTaperPage(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, const SymPlace*,
                        void* page, VoidWork* w) {
  return VoidTaperPage(ctx, s, d, area, level, page, true, VoidSameLevel, w);
}

namespace {

// The shape of every live via record of a signal-via page, into the
// accumulator.
template <typename Shape>
void EachSigVia(DDMContext* ctx, VoidAccumulator& acc, void* page, Shape shape) {
  int64_t end = int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes;
  int32_t n = DAM_GetCount(ctx->dam, page);
  for (int32_t i = 0; i < n; ++i) {
    int64_t at = kSigPageFirstRecord + int64_t{i} * kSigViaBytes;
    if (at + kSigViaBytes > end) break;
    SigVia via;
    std::memcpy(&via, static_cast<const char*>(page) + at, sizeof via);
    if (via.status & 1) continue;
    acc.Add(ctx, shape(via));
  }
}

}  // namespace

void VoidSigViaPadShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level,
                         void* page) {
  EachSigVia(ctx, acc, page,
             [&](const SigVia& v) { return PadClearanceShape(ctx, d, area, level, v.viaNo, v.x, v.y); });
}

void VoidSigViaHoleShapes(DDMContext* ctx, VoidAccumulator& acc, int32_t d, MinMaxRect area, int16_t level,
                          void* page) {
  EachSigVia(ctx, acc, page,
             [&](const SigVia& v) { return ViaHoleClearanceShape(ctx, d, area, level, v.viaNo, v.x, v.y); });
}

Nuris* VoidFigViaPads(DDMContext* ctx, Nuris* s, int32_t d, MinMaxRect area, int16_t level, void* page,
                      bool viaFlag, VoidWork* w) {
  const DataPH* header = DAM_GetPageHeader(page);
  int32_t bits = (viaFlag ? kVoidSpareVias : kVoidSparePins) | kVoidSpareHoles;
  int32_t n = VoidFigRecordCount(ctx, page);
  for (int32_t i = 0; i < n && s; ++i) {
    const char* rec = VoidFigRecord(page, i);
    if (DDM_DataLockCheck(ctx, header, rec)) continue;
    if (VoidSpared(w, RecGet<int32_t>(rec, kVoidRecNet), bits)) continue;
    s = VoidSubtractEach(ctx, s,
                         PadClearanceShape(ctx, d, area, level, RecGet<int32_t>(rec, kPinRecViaNo),
                                           RecGet<int32_t>(rec, kPinRecX), RecGet<int32_t>(rec, kPinRecY)),
                         w);
  }
  return s;
}
