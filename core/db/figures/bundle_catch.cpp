// The bundle's catches: lines in a polygon, the ends object and the routes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/bundle_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/select/polygon_via_checks.h"

using namespace bundle;

namespace {

// 1 start inside, 2 end inside, 3 an edge crosses the record, 0 none.
int InPolygon(const QNFigRec& r, int32_t n, const FmtXY* pts) {
  const FmtXY a = Start(r), b = End(r);
  // The ends are tested before the edges, so 3 is reached only when both ends lie outside.
  if (DDM_CheckPointInTakaku(a.x, a.y, n, pts)) return 1;
  if (DDM_CheckPointInTakaku(b.x, b.y, n, pts)) return 2;
  for (int32_t i = 0; i < n; ++i) {
    // The modulo closes the polygon: with 4 points the last edge runs from point 3 back to point
    // 0.
    const FmtXY p = pts[i], q = pts[(i + 1) % n];
    if (r.kind == kFigKindLine) {
      if (!Kouten_Count_Check(p.x, p.y, q.x, q.y, a.x, a.y, b.x, b.y)) continue;
      const FmtXY c = Kouten_LineLine(p.x, p.y, q.x, q.y, a.x, a.y, b.x, b.y);
      // The computed point must lie on the polygon's edge and on the record, not just on one of
      // them.
      if (OnLinePointCheck(c.x, c.y, p.x, p.y, q.x, q.y) == 0 && OnLinePointCheck(c.x, c.y, a.x, a.y, b.x, b.y) == 0)
        return 3;
    } else {
      // The crossing test takes its arcs counterclockwise from start to end.
      const FmtXY s = r.kind == kFigKindArcCw ? b : a, e = r.kind == kFigKindArcCw ? a : b;
      FmtXY out[2];
      if (LineArcCross(p.x, p.y, q.x, q.y, s.x, s.y, e.x, e.y, r.p.centre.x, r.p.centre.y, r.length, out) != 0)
        return 3;
    }
  }
  return 0;
}

// Packs a header and its records into one heap block, so a single free releases the result. Three
// records take sizeof(T) plus three times sizeof(Rec), and count becomes 3. Null when the
// allocation fails.
template <typename T, typename Rec>
T* Block(const std::vector<Rec>& recs, const char* caption) {
  auto* out = static_cast<T*>(MemAlloc(nullptr, sizeof(T) + sizeof(Rec) * recs.size(), caption));
  if (!out) return nullptr;
  out->count = static_cast<int32_t>(recs.size());
  if (!recs.empty()) std::memcpy(out->rec, recs.data(), sizeof(Rec) * recs.size());
  return out;
}

// Follows the marked, unvisited lines from one end of 'from': the number
// followed (the chain's far end in *end), -1 for a via at a joint, -2 for a
// fork. Nothing is stored meanwhile, so the indexes stay true.
int32_t RouteWalk(DDMContext* ctx, uint32_t mark, const QNFigRec& from, int16_t level, FmtXY p, FmtXY* end,
                  const PointIndex& vias, const PointIndex& lines) {
  LevelTable t = Only(level);
  bool routeOn = (from.status & kBundleRouteOn) != 0;
  // The count is of lines followed beyond 'from': with two of them, rounds 0 and 1 each take one,
  // and round 2 finds none and returns 2.
  for (int32_t count = 0;; ++count) {
    QNFigRec* via = nullptr;
    if (CatchVia(ctx, mark, kMarked, p, t, &via, nullptr, &vias)) t = OfVia(ctx, via->tableNo);
    QNFigRec* line = nullptr;
    int touch = 0;
    const int32_t n = CatchLine(ctx, mark, kMarked, p, t, &line, &touch, nullptr, &lines);
    // A marked via is an error only if a marked line goes on from it; at the chain's outer end it
    // just widens the levels for the lookup below.
    if (via && n > 0) return -1;
    if (n == 0) {
      // When the last line has kBundleRouteOn, the chain takes in one more line that was not
      // marked. It gets the mark and moves the end point, but is not counted.
      if (routeOn && CatchLine(ctx, mark, kUnmarked, p, t, &line, &touch, nullptr, &lines) > 0) {
        line->status |= kBundleVisited | mark;
        p = touch == 1 ? End(*line) : Start(*line);
      }
      *end = p;
      return count;
    }
    if (n > 1) return -2;
    // Set before moving on, so that the walk cannot turn back onto the line it has just taken.
    line->status |= kBundleVisited;
    routeOn = (line->status & kBundleRouteOn) != 0;
    // Touch 1 means the line's start is at p, so the walk goes on from its end, otherwise from its
    // start.
    p = touch == 1 ? End(*line) : Start(*line);
  }
}

}  // namespace

int32_t DDM_Bundle_CatchLineInTakaku(DDMContext* ctx, plat::Hwnd, uint32_t mark, int kinds, int16_t level, int32_t n,
                                     const FmtXY* points) {
  if (!points || n < 1) return 0;
  int32_t marked = 0;
  ForEach(ctx, kKindFigLines, [&](int16_t l, QNFigRec& r) {
    // Level 0 takes every level; returning true only moves on to the next record.
    if (level && l != level) return true;
    if (!FigKindIsLineOrArc(r.kind) || (r.status & (kFigDeleted | 0x40000000u | 0x20000000u))) return true;
    // Kinds 1 keeps straight lines, 2 keeps arcs, and other values keep both.
    if ((kinds == 1 && r.kind != kFigKindLine) || (kinds == 2 && r.kind == kFigKindLine)) return true;
    if (Locked(ctx, l) || !Shown(ctx, l) || !InPolygon(r, n, points)) return true;
    // A line that already carried the mark is counted too.
    r.status |= mark, ++marked;
    return true;
  });
  return marked;
}

// Gathers both ends of each marked line, sorts them by place and looks up the via at each. With
// marking set it searches unmarked vias and marks those found; otherwise it records only vias that
// are already marked.
BundleTanObj* DDM_Bundle_MakeTanObj(DDMContext* ctx, plat::Hwnd, int marking, uint32_t mark) {
  std::vector<BundleTanRec> ends;
  ForEach(ctx, kKindFigLines, [&](int16_t level, QNFigRec& r) {
    if (FigKindIsLineOrArc(r.kind) && !(r.status & kFigDeleted) && (r.status & mark) && !Locked(ctx, level)) {
      ends.push_back({r.u.ends.x1, r.u.ends.y1, level, 0});
      ends.push_back({r.u.ends.x2, r.u.ends.y2, level, 0});
    }
    return true;
  });
  if (ends.empty()) return nullptr;
  std::stable_sort(ends.begin(), ends.end(), [](const BundleTanRec& a, const BundleTanRec& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  BundleTanRec last{INT32_MIN, INT32_MIN, 0, 0};
  for (BundleTanRec& e : ends) {
    // Only neighbours are compared. A repeat stays in the block with viaNo 0, which does no harm
    // to TouchesEnd: it goes through the entries until one fits, so the first one still answers
    // for the via.
    if (e.level == last.level && e.x == last.x && e.y == last.y) continue;
    last = e;
    QNFigRec* via = nullptr;
    if (CatchVia(ctx, mark, marking ? kUnmarked : kMarked, {e.x, e.y}, Only(e.level), &via)) {
      e.viaNo = via->tableNo;
      if (marking) via->status |= mark;
    }
  }
  return Block<BundleTanObj>(ends, "DDM_Bundle_MakeTanObj");
}

BundleRouteObj* DDM_Bundle_CatchRouteLine(DDMContext* ctx, plat::Hwnd, uint32_t mark, int* error) {
  const int32_t minLength = ENV_GetLineLenMin(ENV_Of(ctx));
  std::vector<BundleRouteRec> routes;
  int code = 0;
  const PointIndex vias(ctx, kKindFigVias), lines(ctx, kKindFigLines);
  ForEach(ctx, kKindFigLines, [&](int16_t level, QNFigRec& r) {
    // The visited bit gives one route per chain, built from the first of its lines that the walk
    // meets. It is not cleared here, so a line still carrying it from before is passed over.
    if (!FigKindIsLineOrArc(r.kind) || (r.status & (kFigDeleted | kBundleVisited)) || !(r.status & mark)) return true;
    r.status |= kBundleVisited;
    const QNFigRec line = r;  // the walks may store nothing, but keep the ends apart from the slot
    FmtXY a{}, b{};
    const int32_t fromStart = RouteWalk(ctx, mark, line, level, Start(line), &a, vias, lines);
    // A failed first walk skips the second, and its code is the one reported.
    const int32_t fromEnd = fromStart < 0 ? 0 : RouteWalk(ctx, mark, line, level, End(line), &b, vias, lines);
    if (fromStart < 0 || fromEnd < 0) {
      code = fromStart < 0 ? fromStart : fromEnd;
      return false;
    }
    if (fromStart == 0 && fromEnd == 0) {
      // A line with no marked neighbour at either end forms no route. Losing the mark keeps it out
      // of the delete in DDM_Bundle_CDelete.
      r.status &= ~mark;
      return true;
    }
    // The route is to become one straight line from a to b, so its outer ends must be at least the
    // minimum length apart.
    if (Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y) < minLength) {
      code = -4;
      return false;
    }
    routes.push_back({line.tableNo, level, a.x, a.y, b.x, b.y});
    return true;
  });
  if (error) *error = code;
  // Null with an error of 0 means there was nothing to join, so the caller needs the error code to
  // tell this from a failure.
  if (code || routes.empty()) return nullptr;
  BundleRouteObj* out = Block<BundleRouteObj>(routes, "DDM_Bundle_CatchRouteLine");
  if (!out && error) *error = -3;
  return out;
}
