// The multi-part move's catch of planes: the planes whose outline meets the
// area.
#include <vector>

#include "core/base/geometry/intersect.h"
#include "core/editops/move_common.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/planes/plane_record.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_catch_internal.h"

namespace {

// Plane records beyond which a plane is not moved while others are joined.
constexpr int32_t kPlaneMoveRecordMax = 1445;

constexpr uint16_t kOutlineChamfer = 0x141;
constexpr uint16_t kOutlineFillet = 0x142;

// The radius comes from the record's length field and is read only for arc points, where x and y
// are the centre.
struct OutlinePoint {
  uint16_t kind;
  int32_t x, y, radius;
};
// A chamfer counts as an ordinary corner and a fillet as an arc, so each kind follows one of the
// two paths in the edge test below.
bool IsLinePoint(uint16_t k) { return k == kPzbStartPoint || k == kPzbPoint || k == kOutlineChamfer; }
bool IsArcPoint(uint16_t k) { return PzbIsCentre(k) || k == kOutlineFillet; }

// The outline's points in absolute coordinates, up to the first island.
std::vector<OutlinePoint> Outline(const DataPH* plane) {
  std::vector<OutlinePoint> out;
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(plane));
  const int32_t n = FigPageRecordCount(plane, sizeof(PzbRec));
  int32_t ox = 0, oy = 0;
  for (int32_t i = 0; i < n; ++i) {
    const PzbRec& r = recs[i];
    // An island head in the very first record does not stop the reading; one at any later place
    // does.
    if (r.head.kind == kPzbIslandHead && i > 0) break;
    if (PzbIsHead(r.head.kind)) {
      // Points are stored relative to the last head: after a head at (1000, 2000), a point (50,
      // -20) becomes (1050, 1980).
      ox = r.head.ox, oy = r.head.oy;
      continue;
    }
    out.push_back({r.pt.kind, ox + r.pt.x, oy + r.pt.y, r.pt.length});
  }
  return out;
}

// An arc entry stands between its two end points, so a line point followed by an arc has no
// straight edge of its own. For points A, arc C, B, the first turn is skipped, the second tests
// the arc from A to B, and the third tests the closing edge from B to A.
bool EdgeMeetsOutline(const FmtXY& a, const FmtXY& b, const std::vector<OutlinePoint>& o) {
  const size_t n = o.size();
  for (size_t j = 0; j < n; ++j) {
    const OutlinePoint& p = o[j];
    const OutlinePoint& next = o[(j + 1) % n];
    // Adding n first keeps the unsigned index from wrapping: for j = 0 and n = 5 this gives 4.
    const OutlinePoint& prev = o[(j + n - 1) % n];
    FmtXY at[2]{};
    if (IsLinePoint(p.kind)) {
      if (!IsArcPoint(next.kind) && LineLineCross(a.x, a.y, b.x, b.y, p.x, p.y, next.x, next.y, at) > 0) return true;
    } else if (IsArcPoint(p.kind)) {
      // A clockwise arc has its ends exchanged, so that the crossing test receives each arc in the
      // same turning direction.
      const OutlinePoint& from = p.kind == kPzbArcCw ? next : prev;
      const OutlinePoint& to = p.kind == kPzbArcCw ? prev : next;
      if (LineArcCross(a.x, a.y, b.x, b.y, from.x, from.y, to.x, to.y, p.x, p.y, p.radius, at) > 0) return true;
    }
  }
  return false;
}

}  // namespace

// Crossings are tried before points, because an edge can pass through the area with neither end
// inside. Only the outline counts: an area lying wholly within the plane and touching no edge
// gives 0.
int DDM_MoveSymMulti_PlaneAreaCheck(DDMContext*, int32_t count, const FmtXY* points, const DataPH* plane) {
  if (!plane || !points || count < 1) return 0;
  const std::vector<OutlinePoint> outline = Outline(plane);
  if (outline.empty()) return 0;
  for (int32_t i = 0; i < count; ++i)
    if (EdgeMeetsOutline(points[i], points[(i + 1) % count], outline)) return 1;
  bool anyLine = false;
  for (const OutlinePoint& p : outline) {
    if (!IsLinePoint(p.kind)) continue;
    anyLine = true;
    if (DDM_MoveSymMultiCommon_CheckInPnts({p.x, p.y}, count, points)) return 1;
  }
  if (anyLine) return 0;
  // This is reached only when the outline has no line point, as with a full circle. The point
  // tested is the centre less the radius on both axes: centre (100, 100) and radius 30 give (70,
  // 70).
  for (const OutlinePoint& p : outline)
    if (IsArcPoint(p.kind) && DDM_MoveSymMultiCommon_CheckInPnts({p.x - p.radius, p.y - p.radius}, count, points))
      return 1;
  return 0;
}

bool DDM_MoveSymMulti_PlaneCatch(MoveCatchRun& run, int32_t* fillLimitFlag) {
  DDMContext* ctx = run.ctx;
  const bool joined = TZMC_JoinedMembers(TZMC_GetClient()) > 1;
  bool ok = true;
  ForEachMoveLevelPage(ctx, kPageCodePlanePage, [&](DAMPageNo owner, int16_t level, DataPH* h) {
    if (!ok || MoveLevelLocked(ctx, level) || !MoveLevelShown(ctx, level)) return;
    void* data = DAM_GetPageData(h);
    if ((DAM_GetStatus(ctx->dam, data) & kPlanePageDeleted) ||
        !DDM_MoveSymMulti_PlaneAreaCheck(ctx, run.count, run.points, h))
      return;
    // The flag does not end the catch: the plane is still added, and the caller decides. With
    // others joined, 1445 records leave the flag alone and 1446 set it.
    if (joined && FigPageRecordCount(h, sizeof(PzbRec)) > kPlaneMoveRecordMax) *fillLimitFlag = 1;
    int32_t area[4];
    DAM_GetArea(ctx->dam, data, area);
    // The page area is held as left, bottom, right, top, so its second and fourth values change
    // places here.
    run.Grow({area[0], area[3], area[2], area[1]});
    // One page holds one plane, so the page number identifies it and the index stays 0.
    ok = run.Add(&run.obj->planeList, 0, h->pageNo, 0, 0, owner);
  });
  return ok;
}
