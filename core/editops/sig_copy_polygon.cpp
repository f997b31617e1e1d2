// The copy's polygon catch and its boundary tests.
#include "core/editops/sig_copy_polygon.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/base/geometry/intersect.h"
#include "core/editops/sig_copy_pads.h"
#include "core/editops/sig_copy_place.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/polygon_via_checks.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"

namespace {

// Finds the signal segments and vias that a polygon touches and turns them into a chain object.
// The catch walks the nets' pages, drops what lies far from the polygon's box, then tests points
// for being inside and outlines for crossing an edge. Hits are collected in the caller's line and
// via lists with flags saying which part was touched, and only when both are complete are chains
// made from them. The crossing tests share one edge walk, which closes the polygon from its last
// corner to its first.
template <typename EdgeTest>
int AnyEdge(int32_t n, const FmtXY* polygon, EdgeTest test) {
  for (int32_t i = 0; polygon && i < n; ++i)
    if (test(polygon[i], polygon[(i + 1) % n])) return 1;
  return 0;
}

bool Inside(int32_t n, const FmtXY* polygon, FmtXY p) { return DDM_CheckPointInTakaku(p.x, p.y, n, polygon) != 0; }

// The crossing routines accept points up to 5 units beyond an end.
constexpr int64_t kCrossSlack = 5;

// Whether the box of the points grown by r can touch the polygon's box.
bool NearPolygon(int32_t n, const FmtXY* polygon, std::initializer_list<FmtXY> pts, int64_t r) {
  // Without a polygon nothing is near, so the segment flags come out 0.
  if (!polygon || n < 1) return false;
  // The 64-bit limits let coordinates be grown by r without overflow.
  int64_t pl = INT64_MAX, pb = INT64_MAX, pr = INT64_MIN, pt = INT64_MIN;
  for (int32_t i = 0; i < n; ++i) {
    pl = std::min<int64_t>(pl, polygon[i].x), pr = std::max<int64_t>(pr, polygon[i].x);
    pb = std::min<int64_t>(pb, polygon[i].y), pt = std::max<int64_t>(pt, polygon[i].y);
  }
  r += kCrossSlack;
  // Quick way out: one point whose grown box touches the polygon's box is enough.
  for (FmtXY p : pts)
    if (p.x + r >= pl && p.x - r <= pr && p.y + r >= pb && p.y - r <= pt) return true;
  // The common box catches a segment that passes over the polygon with both ends outside. With
  // ends at x = -100 and 200 and a polygon from 0 to 50, neither end is near, but the common box
  // spans it.
  int64_t l = INT64_MAX, b = INT64_MAX, rr = INT64_MIN, t = INT64_MIN;
  for (FmtXY p : pts) l = std::min<int64_t>(l, p.x), rr = std::max<int64_t>(rr, p.x), b = std::min<int64_t>(b, p.y), t = std::max<int64_t>(t, p.y);
  return l - r <= pr && rr + r >= pl && b - r <= pt && t + r >= pb;
}

}  // namespace

uint32_t SigCopyPolygonSegmentFlags(int32_t n, const FmtXY* polygon, const SigCopySegment& s) {
  // Far from the polygon's box nothing is inside and nothing crosses.
  const bool arc = s.first.kind == kSigPointFillet;
  // For a fillet the centre grown by the radius covers the whole circle and so the arc's far end,
  // which is not listed. A straight segment repeats its first point and grows by 0.
  if (!NearPolygon(n, polygon, {s.first.nearP, s.second.nearP, arc ? s.first.centre : s.first.nearP},
                   arc ? s.first.radius : 0))
    return 0;
  const auto straightCrosses = [&] {
    return DDM_SigLineCopy_CheckCrossLineAndLines(n, polygon, s.first.nearP.x, s.first.nearP.y, s.second.nearP.x,
                                                  s.second.nearP.y) != 0;
  };
  // The crossing test is still needed when both ends are outside, as the line may cut through the
  // polygon. It runs last and is skipped once an end is inside.
  if (s.first.kind != kSigPointFillet)
    return Inside(n, polygon, s.first.nearP) || Inside(n, polygon, s.second.nearP) || straightCrosses()
               ? kCopyLineStraightOpen
               : 0;
  // A fillet segment has two parts: the arc from the far to the near point, and the straight from
  // there to the second point. The flags add up: if only the second point is inside and only the
  // straight crosses an edge, the result is kCopyLineStraightOpen alone.
  uint32_t w = 0;
  if (Inside(n, polygon, s.first.farP)) w |= kCopyLineArcOpen;
  if (Inside(n, polygon, s.first.nearP)) w |= kCopyLineOpen;
  if (Inside(n, polygon, s.second.nearP)) w |= kCopyLineStraightOpen;
  if (DDM_SigLineCopy_CheckCrossArcAndLines(n, polygon, s.first.farP.x, s.first.farP.y, s.first.nearP.x,
                                            s.first.nearP.y, s.first.centre.x, s.first.centre.y, s.first.radius,
                                            s.first.direction))
    w |= kCopyLineArcOpen;
  if (straightCrosses()) w |= kCopyLineStraightOpen;
  return w;
}

// A line wholly inside the polygon meets no edge and gives 0, so callers must test its points for
// being inside as well.
int DDM_SigLineCopy_CheckCrossLineAndLines(int32_t n, const FmtXY* polygon, int32_t x1, int32_t y1, int32_t x2,
                                           int32_t y2) {
  return AnyEdge(n, polygon, [&](FmtXY a, FmtXY b) {
    FmtXY out{};
    return LineLineCross(a.x, a.y, b.x, b.y, x1, y1, x2, y2, &out) > 0;
  });
}

int DDM_SigLineCopy_CheckCrossArcAndLines(int32_t n, const FmtXY* polygon, int32_t sx, int32_t sy, int32_t ex,
                                          int32_t ey, int32_t cx, int32_t cy, int32_t r, int32_t direction) {
  // LineArcCross is given no direction, so an arc running the other way is passed with its ends
  // exchanged.
  if (direction != 0) {
    std::swap(sx, ex);
    std::swap(sy, ey);
  }
  return AnyEdge(n, polygon, [&](FmtXY a, FmtXY b) {
    FmtXY out[2]{};
    return LineArcCross(a.x, a.y, b.x, b.y, sx, sy, ex, ey, cx, cy, r, out) > 0;
  });
}

int DDM_SigLineCopy_CheckCrossViaAndLines(DDMContext* ctx, int32_t n, const FmtXY* polygon, int32_t cx, int32_t cy,
                                          int32_t viaNo) {
  for (const SigCopyPad& pad : SigCopyViaPads(ctx, viaNo, 0)) {
    // A round pad takes its radius from the larger side: 40 x 60 is tested with radius 30.
    if (pad.round) {
      // A full circle: an arc whose start and end coincide.
      const int32_t r = std::max(pad.w, pad.h) / 2;
      if (DDM_SigLineCopy_CheckCrossArcAndLines(n, polygon, cx - r, cy - r, cx - r, cy - r, cx, cy, r, 0)) return 1;
      continue;
    }
    FmtXY c[4];
    SigCopyRectCorners({cx, cy}, pad.w, pad.h, c);
    // The fourth side wraps from corner 3 back to corner 0.
    for (int k = 0; k < 4; ++k)
      if (DDM_SigLineCopy_CheckCrossLineAndLines(n, polygon, c[k].x, c[k].y, c[(k + 1) % 4].x, c[(k + 1) % 4].y))
        return 1;
  }
  return 0;
}

int DDM_SigLineCopy_TakakuCatch(plat::Hwnd owner, DDMContext* ctx, int32_t n, const FmtXY* polygon, SelectObj** lines,
                                SelectObj** vias, SigCopyChainObj** obj, uint32_t* refusal, int mode) {
  // The lists the caller passes in are extended, not replaced, so *lines and *vias must be set
  // before the call.
  if (!ctx || !lines || !vias || !obj) return 0;
  *obj = nullptr;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  // Vias far from the polygon are passed over; without a known pad size
  // every via is tested.
  const FmtXY maxPad = DDM_SigLineCopy_GetViaMaxSize(ctx);
  // The full size, not half of it, is used as reach, so the box test lets through more vias than
  // needed rather than too few.
  const int64_t padReach = std::max(maxPad.x, maxPad.y);
  const auto append = [&](SelectObj** list, uint32_t flags, void* page, int32_t index, int32_t point,
                          const NetGrpData* grp) {
    SelectObj* out = DDM_SelectObj_AddData(ctx, *list, int32_t(flags), int32_t(DDM_GetPageNo(ctx, page)), index,
                                           point, 0, 0, int32_t(DDM_GetPageNo(ctx, grp)), 0, 0, 0, 0);
    // The caller's list is replaced only on success; after a failed append it still holds the
    // earlier entries.
    if (out) *list = out;
    return out != nullptr;
  };
  for (int32_t g = 0; g < NetListCount(ctx); ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    for (int32_t pg = 0; grp && pg < NetGrpListRoom(grp); ++pg) {
      if (void* page = NetGrpDataPage(ctx, grp, pg, kPageCodeSigString)) {
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(SigVarRecord(page, k)); ++k) {
          // Strings on levels that are not shown are left out; the via loop below has no such
          // level test.
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted) || !LevelShown(levels, s->level)) continue;
          for (int32_t i = 0; i + 1 < StringUsed(s); ++i) {
            SigCopySegment seg{};
            DDM_SigLineCopy_GetDDMPointdata(ctx, s, i, &seg);
            const uint32_t w = SigCopyPolygonSegmentFlags(n, polygon, seg);
            // A failed append ends the whole catch with 0, and the entries caught so far stay in
            // the caller's lists.
            if (w && !append(lines, w, page, k, i, grp)) return 0;
          }
        }
      } else if (void* vpage = NetGrpDataPage(ctx, grp, pg, kPageCodeSigVia)) {
        for (int32_t k = 0; k < SigPageCount(ctx, vpage); ++k) {
          const auto* v = static_cast<const SigVia*>(SigFixedSlot(vpage, kSigViaBytes, k));
          if (!v || v->kind != kSigKindVia || (v->status & kSigStsDeleted)) continue;
          if (padReach > 0 && !NearPolygon(n, polygon, {{v->x, v->y}}, padReach)) continue;
          // The centre test comes first, which spares looking up the pads. It also catches a via
          // whose pads lie wholly inside and cross no edge.
          if ((Inside(n, polygon, {v->x, v->y}) || DDM_SigLineCopy_CheckCrossViaAndLines(ctx, n, polygon, v->x, v->y, v->viaNo)) &&
              !append(vias, kCopyViaCaught, vpage, k, 0, grp))
            return 0;
        }
      }
    }
  }
  SigCopyChainsFound found;
  // Fills found, which DDM_SigLineCopy_MakeChainObj needs along with the same two lists. With no
  // chains the result is 0 and *obj stays null, though the lists may hold entries.
  const int32_t chains = DDM_SigLineCopy_MakeChain(owner, ctx, *lines, *vias, &found, refusal, mode);
  if (chains <= 0) return 0;
  *obj = DDM_SigLineCopy_MakeChainObj(owner, ctx, chains, *lines, *vias, found);
  return *obj ? 1 : 0;
}
