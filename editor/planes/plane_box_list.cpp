// Planes by area (see plane_box_list.h).
#include "editor/planes/plane_box_list.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/intersect.h"
#include "core/db/planes/plane_hit.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/editops/move_common.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_search.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_marked.h"
#include "editor/shell/view_area.h"

namespace {

// Finds planes by level and by a point or polygon test, and marks or lists those that meet an
// area. Both public walks run through Walk, which steps a page cursor and asks Matches about each
// plane; Matches tests the level first and the geometry after it. The box selections and the box
// list are loops over these walks, so they move the same shared cursors. PzbPolygonMark goes
// through the pages itself and leaves the cursors alone.
constexpr const char* kCatchLimit = "並行設計での塗り込み最大構成数を超えているのでキャッチできません";
constexpr uint16_t kLegacyPoint = 321;   // a line vertex of older designs
constexpr uint16_t kLegacyCentre = 322;  // a counterclockwise centre of older designs

// Line vertices and arc centres are told apart by kind alone; the older kinds count as well, so
// older planes go through the same side tests.
bool LineVertex(uint16_t k) { return k == kPzbStartPoint || k == kPzbPoint || k == kLegacyPoint; }
bool Centre(uint16_t k) { return k == kPzbArcCw || k == kPzbArcCcw || k == kLegacyCentre; }

// Page numbers of a walk: the page it stands on and its first match (0 none).
struct WalkCursor {
  int16_t current = 0;
  int16_t first = 0;
};
// One cursor per public walk, so the two can be interleaved. Two loops over the same walk cannot:
// the inner restart moves the outer loop's position.
WalkCursor g_areaWalk, g_layerWalk;

DataPH* Page(int16_t no) { return no > 0 ? dam_GetDataInPage(kKindPlanes, no) : nullptr; }

enum class LevelRule { Exact, SameLayer };

// Without a level table the hidden and lock tests fall away and only an equal level, or wanted 0,
// passes.
bool LevelPasses(DataPH* levels, LevelRule rule, int16_t wanted, int16_t level) {
  if (levels && (TLV_Get_DispSts(levels, level) & kLevDispHidden)) return false;
  if (rule == LevelRule::Exact) return (wanted == 0 || wanted == level) && !(levels && TLV_CheckLevelLock(levels, level));
  if (wanted == 0 || wanted == level) return true;
  // Another level passes when its layer is equal and the low four bits of its level code agree:
  // codes 0x12 and 0x32 agree (both 2), 0x12 and 0x13 do not.
  return levels && TLV_Get_Layer(levels, wanted) == TLV_Get_Layer(levels, level) &&
         (TLV_GetLevelCode(levels, wanted) & 0xF) == (TLV_GetLevelCode(levels, level) & 0xF);
}

bool Matches(DataPH* p, DataPH* levels, LevelRule rule, int16_t level, int mode, const FmtXY* g, FmtXY t) {
  if (p->status & kPlanePageDeleted) return false;
  if (!LevelPasses(levels, rule, level, static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)))) return false;
  // The point mode reads only g[0]; the polygon mode below reads four points, so the caller's
  // array must hold that many.
  if (mode == kPzbWalkPoint) return pZB_PointOnPlane(p, g[0], t.x, t.y, nullptr) >= 0;
  if (mode == kPzbWalkPolygon) return PzbCrossesPolygon(p, 4, g) != 0;
  return true;
}

DataPH* Walk(WalkCursor& c, LevelRule rule, const DisplaySC* sc, int restart, int16_t level, int mode,
             const FmtXY* g) {
  // Refused before the cursor is touched: a call with a bad mode or no geometry does not restart
  // the walk.
  if (mode != kPzbWalkAll && mode != kPzbWalkPoint && mode != kPzbWalkPolygon) return nullptr;
  if ((mode != kPzbWalkAll) && !g) return nullptr;
  const FmtXY t = sc ? DSP_DWtoLWz(sc, 3, 3) : FmtXY{0, 0};
  if (restart) c = WalkCursor{};
  DataPH* levels = TLV_Get_TlvClass();
  DataPH* at = Page(c.current);
  DataPH* match = nullptr;
  // After a restart the cursor's page is 0, so at is null and the search starts with the first
  // plane.
  for (DataPH* p = dam_NextPage(at, kKindPlanes, 0, 0); p && !match; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    c.current = dam_GetPageNo(p);
    if (Matches(p, levels, rule, level, mode, g, t)) match = p;
  }
  // A walk that began before the first plane has seen them all.
  if (!match && at) {
    // Wraps round to the planes before the first match. If that page has gone, or no restart ever
    // recorded one, first is null and the loop runs through the whole list.
    DataPH* first = Page(c.first);
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p && p != first && !match;
         p = dam_NextPage(p, kKindPlanes, 0, 0)) {
      c.current = dam_GetPageNo(p);
      if (Matches(p, levels, rule, level, mode, g, t)) match = p;
    }
  }
  if (!match) {
    // Back on the first match, so a further call without restart searches from the plane after it.
    c.current = c.first;
    return nullptr;
  }
  if (restart) c.first = dam_GetPageNo(match);
  // The cursor already stands on the match here, so after a refusal for size the next call without
  // restart goes on behind it.
  if (PzbOverJoinedLimit(match, kCatchLimit)) return nullptr;
  return match;
}

int32_t SelectBox(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& b, uint32_t bits, bool sameLayer) {
  (void)ctx;
  FmtXY box[4];
  OppositeAnglePnt2BoxPnt(b.minx, b.miny, b.maxx, b.maxy, box);
  // Clearing comes before the walk; done later it would take the bits off the planes just marked.
  if (clear) PzbClearStatus(bits);
  int32_t n = 0;
  for (DataPH* p = sameLayer ? PzbCatchNextSameLayer(nullptr, 1, level, kPzbWalkPolygon, box)
                             : PzbFindNextInArea(nullptr, 1, level, kPzbWalkPolygon, box);
       p; p = sameLayer ? PzbCatchNextSameLayer(nullptr, 0, level, kPzbWalkPolygon, box)
                        : PzbFindNextInArea(nullptr, 0, level, kPzbWalkPolygon, box)) {
    p->status |= bits;
    ++n;
  }
  return n;
}

// A figure's side or arc ends at the next record, or, at the end of the
// figure, at its first point record.
int32_t EndOf(const PzbRec* r, int32_t cnt, int32_t i, int32_t figureN) {
  // With the head at 0 and figureN 4, the last record is 4 and its end is 4 - 3 = 1, the first
  // point record.
  if (i + 1 >= cnt || r[i + 1].head.kind == kPzbIslandHead) return i - (figureN - 1);
  return i + 1;
}

// Tests the segment a-b against each side and arc of the plane, outline and voids alike, and stops
// at the first crossing.
bool EdgeMeets(const PzbRec* r, int32_t cnt, FmtXY a, FmtXY b) {
  FmtXY ox{0, 0};
  int32_t figureN = 0, figureStart = 0;
  FmtXY out[2];
  // Record coordinates are relative to their figure's head; ox is captured by reference, so the
  // lambda follows each new head.
  auto at = [&](int32_t i) { return FmtXY{ox.x + r[i].pt.x, ox.y + r[i].pt.y}; };
  for (int32_t i = 0; i < cnt; ++i) {
    const uint16_t k = r[i].pt.kind;
    if (PzbIsHead(k)) {
      ox = {r[i].head.ox, r[i].head.oy};
      figureN = r[i].head.n, figureStart = i;
      // A void of three records is also tested as a full circle: the same point is passed as start
      // and end, with the centre taken from the third record.
      if (k == kPzbIslandHead && figureN == 3 && i + 3 < cnt) {
        const FmtXY s = at(i + 1), c = at(i + 3);
        if (LineArcCross(a.x, a.y, b.x, b.y, s.x, s.y, s.x, s.y, c.x, c.y, r[i + 3].pt.length, out) > 0) return true;
      }
      continue;
    }
    // Records outside their figure (a damaged count) end nowhere.
    const int32_t end = EndOf(r, cnt, i, figureN);
    // For example, a head at 5 with a count of 9 and a last record at 9 gives 9 - 8 = 1, which
    // lies before the head and is skipped.
    if (end <= figureStart || end >= cnt) continue;
    if (LineVertex(k)) {
      // A vertex followed by a centre begins an arc; the centre's own record tests that one.
      if (Centre(r[end].pt.kind)) continue;
      const FmtXY s = at(i), e = at(end);
      if (LineLineCross(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y, out) > 0) return true;
    } else if (Centre(k) && i - 1 > figureStart) {
      const FmtXY s = at(i - 1), e = at(end), c = at(i);
      const bool cw = k == kPzbArcCw;
      // Clockwise arcs have their ends swapped, so LineArcCross gets both directions in
      // counterclockwise order.
      const FmtXY from = cw ? e : s, to = cw ? s : e;
      if (LineArcCross(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y, c.x, c.y, r[i].pt.length, out) > 0) return true;
    }
  }
  return false;
}

}  // namespace

DataPH* PzbFindNextInArea(const DisplaySC* sc, int restart, int16_t level, int mode, const FmtXY* geometry) {
  return Walk(g_areaWalk, LevelRule::Exact, sc, restart, level, mode, geometry);
}

DataPH* PzbCatchNextSameLayer(const DisplaySC* sc, int restart, int16_t level, int mode, const FmtXY* geometry) {
  return Walk(g_layerWalk, LevelRule::SameLayer, sc, restart, level, mode, geometry);
}

int PzbCrossesPolygon(const DataPH* plane, int32_t n, const FmtXY* polygon) {
  if (!plane || n < 2 || !polygon) return 0;
  const int32_t cnt = plane->cnt;
  // The records must fit the page behind its header before any is read; size_t keeps the product
  // from overflowing 32 bits.
  if (cnt < 1 || size_t(cnt) * sizeof(PzbRec) + kDataPHBytes > plane->pageSize) return 0;
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(plane)));
  // The modulo closes the polygon: with n = 4 the last edge runs from point 3 to point 0.
  for (int32_t j = 0; j < n; ++j)
    if (EdgeMeets(r, cnt, polygon[j], polygon[(j + 1) % n])) return 1;
  // No side crosses, so the plane may still lie wholly inside the polygon; one vertex inside is
  // enough to tell.
  bool anyVertex = false;
  FmtXY ox{0, 0};
  for (int32_t i = 0; i < cnt; ++i) {
    const uint16_t k = r[i].pt.kind;
    if (PzbIsHead(k)) ox = {r[i].head.ox, r[i].head.oy};
    if (!LineVertex(k)) continue;
    anyVertex = true;
    if (DDM_MoveSymMultiCommon_CheckInPnts({ox.x + r[i].pt.x, ox.y + r[i].pt.y}, n, polygon)) return 1;
  }
  if (anyVertex) return 0;
  for (int32_t i = 0; i < cnt; ++i) {
    const uint16_t k = r[i].pt.kind;
    if (PzbIsHead(k)) ox = {r[i].head.ox, r[i].head.oy};
    if (!Centre(k)) continue;
    const int32_t rad = r[i].pt.length;
    // A centre at (100, 100) with radius 30 is tested at (70, 70), the corner of the square round
    // the circle.
    if (DDM_MoveSymMultiCommon_CheckInPnts({ox.x + r[i].pt.x - rad, ox.y + r[i].pt.y - rad}, n, polygon)) return 1;
  }
  return 0;
}

int32_t PzbSelectBox(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits) {
  return SelectBox(ctx, clear, level, box, bits, false);
}

int32_t PzbSelectBoxSameLayer(DDMContext* ctx, int clear, int16_t level, const MinMaxRect& box, uint32_t bits) {
  return SelectBox(ctx, clear, level, box, bits, true);
}

std::vector<int16_t> PzbGetListInBox(FmtXY a, FmtXY b) {
  // The corners go round the rectangle whichever opposite corners a and b are, so the caller need
  // not sort them.
  const FmtXY box[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}};
  std::vector<int16_t> out;
  for (DataPH* p = PzbFindNextInArea(nullptr, 1, 0, kPzbWalkPolygon, box); p;
       p = PzbFindNextInArea(nullptr, 0, 0, kPzbWalkPolygon, box))
    out.push_back(dam_GetPageNo(p));
  return out;
}

int32_t PzbPolygonMark(DDMContext* ctx, const FmtXY* polygon, int32_t n, uint32_t bits, int locks) {
  int32_t marked = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (p->status & (kPlanePageDeleted | kPzbSelected | kPzbHighlighted)) continue;
    if (!PdlLevelOpen(ctx, static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1)), locks)) continue;
    const std::vector<FmtXY> v = PzbVertices(p);
    // The empty test is needed because all_of is true for an empty list, which would mark a plane
    // without vertices.
    const bool all = !v.empty() && std::all_of(v.begin(), v.end(), [&](const FmtXY& q) {
      return PolygonHitPoints(q.x, q.y, polygon, n);
    });
    if (all) p->status |= bits, ++marked;
  }
  return marked;
}
