// Pad and hole overlaps (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Per-level tables hold levels 0..1000: levels in use beyond 1000 are
//     not tested.
// (2) A hole is round (type 0) or rectangular (type 1); other hole types are
//     never tested, and a hole without size is no hole on that layer.
#include <algorithm>
#include <optional>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/db/figures/via_kind.h"
#include "core/editops/route_pads_internal.h"
#include "core/editops/sig_error_level.h"
#include "core/editops/via_overlap_internal.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Decides whether the pads and holes of two vias, or of a pin and a via, overlap, one level or via
// layer at a time. Each overlap test turns table rows into one Shape per side, an empty optional
// meaning nothing to hit there, and hands both to Overlap. The via-layer tests share
// ForEachViaLayer, which picks the layers and records the error level on a hit, while the
// per-level pad test runs its own loop. The drill span test compares layer numbers alone, and
// ViaNear needs only the extents that ViaExtent keeps.
constexpr uint32_t kDataTypeOne = 1;
constexpr int32_t kLastSpanRow = 127;

struct Shape {
  bool round;
  int32_t w, h;
};

// Two round shapes overlap when their centres are no further apart than the two half widths:
// widths 600 and 400 give 300 + 200, so a distance of 500 still counts. As soon as one is
// rectangular both are compared as boxes, so a round pad close to a rectangle's corner can count
// as a hit before its circle reaches it.
bool Overlap(const Shape& a, FmtXY ca, const Shape& b, FmtXY cb) {
  if (a.round && b.round) return Distance_Pnt_to_Pnt(ca.x, ca.y, cb.x, cb.y) <= a.w / 2 + b.w / 2;
  LtrbRect ra, rb;
  DDM_MakeRectFromCenter(&ra, ca.x, ca.y, a.w, a.h);
  DDM_MakeRectFromCenter(&rb, cb.x, cb.y, b.w, b.h);
  return !IsSeparateRect(ra, rb);
}

// An even shape code is taken as round. A height below 1 means the width serves for both
// directions.
std::optional<Shape> Pad(DDMContext* ctx, int32_t aperture) {
  const TszTblRec* pad = RouteUsablePad(ctx, aperture);
  if (!pad) return std::nullopt;
  const FmtXY s = TSZ_Get_OutWidthXY(pad);
  return Shape{TSZ_Get_ShpCode(pad) % 2 == 0, s.x, s.y < 1 ? s.x : s.y};
}

const QNViaTblRec* Row(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
}

// The drill number is checked against 1 to the rows in use before the row is read, so a via
// without a row or drill gives null.
const HoleTblRec* HoleRow(DDMContext* ctx, int32_t viaNo) {
  const QNViaTblRec* row = Row(ctx, viaNo);
  const int32_t drill = row ? TVT_Get_DrlNo(row) : 0;
  return drill >= 1 && drill <= THL_Get_HoleTbl_UseNum(ctx) ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
}

// Note 2.
std::optional<Shape> Hole(DDMContext* ctx, int32_t viaNo, int32_t layer) {
  const HoleTblRec* hole = HoleRow(ctx, viaNo);
  if (!hole) return std::nullopt;
  // The type sits in bits 8 to 11: 0x0100 gives 1, a rectangle, and 0x0200 gives 2, which is
  // turned down below.
  const uint32_t type = (THL_GetHoleType(ctx, hole) >> 8) & 0xF;
  const ViaSize s = TVT_GetHoleSize(ctx, viaNo, layer);
  if (type > 1 || s.x < 1) return std::nullopt;
  return Shape{type == 0, s.x, s.y < 1 ? s.x : s.y};
}

int32_t ViaLayerApt(DDMContext* ctx, int32_t viaNo, int32_t v) {
  const QNViaTblRec* row = Row(ctx, viaNo);
  return row ? TVT_Get_AptNo(row, v) : 0;
}

// fn(via-layer index, row) for the via layers 1..last with a layer number and
// a data code other than those excluded, until fn returns true.
template <typename Fn>
bool ForEachViaLayer(DDMContext* ctx, int32_t last, bool skipTypeOne, Fn fn) {
  void* vias = DDM_Open_ViaTable(ctx);
  ViaLayerRec* rows = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  for (int32_t v = 1; rows && v <= last; ++v) {
    ViaLayerRec* r = TVT_GetViaLayerRec(rows, v);
    if (!r || TVT_GetViaLayerLayerNo(r) < 1) continue;
    const uint32_t code = TVT_GetViaLayerDatLevCode(r);
    if (code == kRatsDataType || (skipTypeOne && code == kDataTypeOne)) continue;
    // The error level is written only on a hit, so a walk that finds nothing leaves the earlier
    // value standing.
    if (fn(v, *r)) {
      SetSigEntErrorLevel(v);
      return true;
    }
  }
  return false;
}

// The pin's pad on via layer v: on the back side below the generated rows,
// the aperture of the swapped level's via layer.
int32_t PinApt(DDMContext* ctx, const ViaAt& pin, const ViaLayerRec& r, int32_t v) {
  if (!(pin.status & kFigSideFlag) || pin.viaNo >= kViaFirstGenerated) return ViaLayerApt(ctx, pin.viaNo, v);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  if (!levels) return 0;
  return ViaLayerApt(ctx, pin.viaNo, TLV_GetViaLayerIdx(levels, TLV_GetSwapLevel(levels, r.level)));
}

int32_t FullSize(FmtXY pad, ViaSize hole, bool x) { return (x ? pad.x : pad.y) + std::max(x ? hole.x : hole.y, 0); }

}  // namespace

bool DDM_SigPlace_PadPadOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int32_t used = levels ? std::min(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1) : 0;  // note 1
  for (int16_t level = 1; level <= used; ++level) {
    const uint32_t type = TLV_GetLevCode_DatType(levels, level);
    if (type == kRatsDataType || type == kDataTypeOne) continue;
    // Status 0 reads a without its side, only b's status is passed on, so the two arguments cannot
    // be swapped freely.
    const auto pa = Pad(ctx, RouteLevelAperture(ctx, 0, a.viaNo, level));
    const auto pb = Pad(ctx, RouteLevelAperture(ctx, b.status, b.viaNo, level));
    if (pa && pb && Overlap(*pa, a.c, *pb, b.c)) {
      SetSigEntErrorLevel(TLV_GetViaLayerIdx(levels, level));
      return true;
    }
  }
  return false;
}

bool DDM_SigPlace_ViaViaPadOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b) {
  // Returning true from the callback would count as a hit and set the error level, so this flag
  // ends the test by making the remaining layers answer false.
  bool stop = false;
  const bool hit = ForEachViaLayer(ctx, kViaLayerRows - 1, true, [&](int32_t v, const ViaLayerRec&) {
    if (stop) return false;
    const auto pa = Pad(ctx, ViaLayerApt(ctx, a.viaNo, v));
    if (!pa) return false;
    const int32_t aptB = ViaLayerApt(ctx, b.viaNo, v);
    DataPH* sizes = DDM_Open_APSizeTable(ctx);
    const TszTblRec* rowB = sizes && aptB > 0 ? TSZ_FindTszTblRec(sizes, aptB) : nullptr;
    if (rowB && TSZ_Get_Classification(rowB) > 1) {
      stop = true;
      return false;
    }
    const auto pb = Pad(ctx, aptB);
    return pb && Overlap(*pa, a.c, *pb, b.c);
  });
  return hit;
}

bool DDM_SigPlace_PadHoleOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b) {
  return ForEachViaLayer(ctx, kViaLayerRows - 1, false, [&](int32_t v, const ViaLayerRec& r) {
    const auto pad = Pad(ctx, ViaLayerApt(ctx, a.viaNo, v));
    // The pad is found by via-layer index, the hole by the layer number of that row; the two must
    // not be mixed.
    const auto hole = pad ? Hole(ctx, b.viaNo, r.layer) : std::nullopt;
    return hole && Overlap(*pad, a.c, *hole, b.c);
  });
}

bool DDM_SigPlace_PinHoleOverlap(DDMContext* ctx, const ViaAt& pin, const ViaAt& via) {
  const HoleTblRec* hole = HoleRow(ctx, via.viaNo);
  const int32_t from = hole ? THL_GetFromLayer(ctx, hole) : 0, to = hole ? THL_GetToLayer(ctx, hole) : 0;
  // A from layer of 0 means the drill has no span, and then no layer is left out on its account.
  const bool span = from != 0;
  return ForEachViaLayer(ctx, span ? kLastSpanRow : kViaLayerRows - 1, false, [&](int32_t v, const ViaLayerRec& r) {
    if (span && (r.layer < from || r.layer > to)) return false;
    // Only the pad comes from the swapped level; the span test and the hole stay with the layer
    // being walked.
    const int32_t apt = PinApt(ctx, pin, r, v);
    if (apt == 0) return false;
    const auto pad = Pad(ctx, apt);
    const auto h = pad ? Hole(ctx, via.viaNo, r.layer) : std::nullopt;
    return h && Overlap(*pad, pin.c, *h, via.c);
  });
}

bool DDM_SigPlace_HoleHoleOverlap(DDMContext* ctx, const ViaAt& a, const ViaAt& b) {
  return ForEachViaLayer(ctx, kViaLayerRows - 1, false, [&](int32_t, const ViaLayerRec& r) {
    const auto ha = Hole(ctx, a.viaNo, r.layer);
    const auto hb = ha ? Hole(ctx, b.viaNo, r.layer) : std::nullopt;
    return hb && Overlap(*ha, a.c, *hb, b.c);
  });
}

bool DDM_SigPlace_DrillSpanApart(DDMContext* ctx, int32_t viaA, int32_t viaB) {
  const HoleTblRec* a = HoleRow(ctx, viaA);
  const HoleTblRec* b = HoleRow(ctx, viaB);
  if (!a || !b || THL_GetFromLayer(ctx, a) == 0 || THL_GetFromLayer(ctx, b) == 0) return false;
  const int32_t fa = THL_GetFromLayer(ctx, a), ta = THL_GetToLayer(ctx, a);
  const int32_t fb = THL_GetFromLayer(ctx, b), tb = THL_GetToLayer(ctx, b);
  if (fa == fb) return false;
  // The drill that starts deeper must start beyond the other's end: 1-2 and 3-4 are apart since 3
  // > 2, while 1-2 and 2-4 share layer 2 and are not.
  return fa > fb ? fa > tb : fb > ta;
}

FmtXY ViaExtent::Of(DDMContext* ctx, int32_t viaNo) {
  // The row number is the only key, so one ViaExtent must not be kept across a change of the via
  // table or used for another design.
  if (viaNo != row) {
    row = viaNo;
    const FmtXY pad = PDV_GetViaMaxSize(ctx, viaNo);
    const ViaSize hole = TVT_GetHoleSize(ctx, viaNo, 0);
    size = {FullSize(pad, hole, true), FullSize(pad, hole, false)};
  }
  return size;
}

bool ViaNear(FmtXY aExtent, FmtXY aCentre, FmtXY bExtent, FmtXY bCentre) {
  // Adding b's extent to a's box lets b be tested as a single point, its centre.
  return PointInRectCheck(aCentre.x, aCentre.y, aExtent.x + bExtent.x, aExtent.y + bExtent.y, bCentre.x, bCentre.y) !=
         0;
}
