// The bundle's edits: the stretch check and the stretch of the joining lines, the
// corner delete, and their undo.
#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/db/figures/bundle_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"

using namespace bundle;

namespace {

// The point touches an end of the object on a level of the table.
bool TouchesEnd(DDMContext* ctx, const BundleTanObj* ends, FmtXY p, const LevelTable& t) {
  for (int32_t i = 0; i < ends->count; ++i) {
    const BundleTanRec& e = ends->rec[i];
    if (e.x != p.x || e.y != p.y) continue;
    // An end with a via touches on any level the via shares with the table, an end without one
    // only on its own level.
    if (e.viaNo ? Share(OfVia(ctx, e.viaNo), t) : Takes(t, e.level)) return true;
  }
  return false;
}

// A line's ends rewritten (its length with them).
void SetEnds(QNFigRec& r, FmtXY a, FmtXY b) {
  if (r.kind == kFigKindLine) {
    PDL_UpdateQNLine(&r, r.tableNo, r.phNet, r.lgNet, r.pinNo, a.x, a.y, b.x, b.y);
  } else {
    r.u.ends = {a.x, a.y, b.x, b.y};
  }
}

}  // namespace

// Finds the unmarked lines that join the bundle's ends, tests them as they would lie after the
// move, and notes in the stretch bits which ends move. A line from (0,0) to (100,0) touched only
// at its end, with dx 20 and dy 0, is tested as (0,0) to (120,0) and gets kBundleStretchB.
int DDM_Bundle_CheckRubberLine(DDMContext* ctx, const BundleTanObj* ends, uint32_t mark, int32_t dx, int32_t dy) {
  if (!ends) return 0;
  const int32_t minLength = ENV_GetLineLenMin(ENV_Of(ctx));
  int ok = 1;
  ForEach(ctx, kKindFigLines, [&](int16_t level, QNFigRec& r) {
    if (!FigKindIsLineOrArc(r.kind) || (r.status & (kFigDeleted | mark)) || Locked(ctx, level)) return true;
    const LevelTable t = Only(level);
    const bool a = TouchesEnd(ctx, ends, Start(r), t), b = TouchesEnd(ctx, ends, End(r), t);
    if (!a && !b) return true;
    // Summed in 64 bits so a large move cannot overflow; the values are narrowed only after the
    // work area test has passed.
    const int64_t ax = int64_t{r.u.ends.x1} + (a ? dx : 0), ay = int64_t{r.u.ends.y1} + (a ? dy : 0);
    const int64_t bx = int64_t{r.u.ends.x2} + (b ? dx : 0), by = int64_t{r.u.ends.y2} + (b ? dy : 0);
    if (!InWorkArea(ax, ay) || !InWorkArea(bx, by) ||
        Distance_Pnt_to_Pnt(int32_t(ax), int32_t(ay), int32_t(bx), int32_t(by)) < minLength) {
      // The walk stops here, and stretch bits given to earlier lines stay set.
      ok = 0;
      return false;
    }
    r.status |= (a ? kBundleStretchA : 0) | (b ? kBundleStretchB : 0);
    return true;
  });
  return ok;
}

int DDM_Bundle_LineTaperCheck(DDMContext* ctx, uint32_t mark, int stretch) {
  // With stretch set, the joining lines count as well. Their bits come from
  // DDM_Bundle_CheckRubberLine, so that call has to come first.
  const uint32_t bits = mark | (stretch ? kBundleStretchA | kBundleStretchB : 0);
  int ok = 1;
  ForEach(ctx, kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (FigKindIsLineOrArc(r.kind) && !(r.status & kFigDeleted) && (r.status & bits) && !IsPagenoEmpty(r.taperPage))
      ok = 0;
    // The first line with a taper page settles the answer and ends the walk.
    return ok != 0;
  });
  return ok;
}

int DDM_Bundle_MoveRubberLine(DDMContext* ctx, uint32_t mark, int32_t dx, int32_t dy) {
  constexpr uint32_t kStretched = kBundleStretchA | kBundleStretchB;
  int ok = 1;
  ForEachAt(ctx, kKindFigLines, [&](int16_t level, QNFigRec& r, const Place& at) {
    if (!FigKindIsLineOrArc(r.kind) || (r.status & (kFigDeleted | mark)) || !(r.status & kStretched)) return true;
    // After a failure the walk still runs to the end, because DDM_Bundle_ObackRubberLine goes by
    // the stretch bits and would shift back lines that never moved.
    if (!ok) {
      // Not moved: the undo must leave it where it is.
      r.status &= ~kStretched;
      return true;
    }
    FmtXY a = Start(r), b = End(r);
    if (r.status & kBundleStretchA) a.x += dx, a.y += dy;
    if (r.status & kBundleStretchB) b.x += dx, b.y += dy;
    if (r.kind == kFigKindLine) {
      SetEnds(r, a, b);
      return true;
    }
    // An arc is replaced by a straight line; the arc goes only once its
    // line is stored.
    const uint32_t arcStatus = r.status;
    // From here on the arc is reached through its place, so nothing relies on the reference r
    // across the store. The new line is given kBundleMade and no stretch bit.
    if (!StoreLine(level, r.tableNo, a, b, kBundleMade)) {
      ok = 0;
      if (QNFigRec* arc = At(at)) arc->status = arcStatus & ~kStretched;
      return true;
    }
    // The arc keeps its stretch bits, by which the undo knows it from records deleted for other
    // reasons.
    if (QNFigRec* arc = At(at)) arc->status |= kFigDeleted;
    return true;
  });
  return ok;
}

// Takes back DDM_Bundle_MoveRubberLine. It needs the same dx and dy and the bits as the move left
// them, since the old ends are not kept but worked out by subtraction.
void DDM_Bundle_ObackRubberLine(DDMContext* ctx, int32_t dx, int32_t dy) {
  ForEach(ctx, kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (!FigKindIsLineOrArc(r.kind)) return true;
    const uint32_t stretched = r.status & (kBundleStretchA | kBundleStretchB);
    if (r.status & kFigDeleted) {
      if (stretched) r.status &= ~kFigDeleted;  // a replaced arc comes back
      return true;
    }
    if (stretched && r.kind == kFigKindLine) {
      FmtXY a = Start(r), b = End(r);
      if (r.status & kBundleStretchA) a.x -= dx, a.y -= dy;
      if (r.status & kBundleStretchB) b.x -= dx, b.y -= dy;
      SetEnds(r, a, b);
    }
    if (r.status & kBundleMade) r.status |= kFigDeleted;
    return true;
  });
}

// Stores one straight line per route first and deletes the marked lines after that. If a store
// fails, the marked lines are all still there, and the lines stored so far carry kBundleMade, by
// which DDM_Bundle_CDeleteOback removes them.
int DDM_Bundle_CDelete(DDMContext* ctx, const BundleRouteObj* route, uint32_t mark) {
  if (!route) return 0;
  for (int32_t i = 0; i < route->count; ++i) {
    const BundleRouteRec& e = route->rec[i];
    if (!StoreLine(e.level, e.lineNo, {e.sx, e.sy}, {e.ex, e.ey}, kBundleMade)) return 0;
  }
  ForEach(ctx, kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (FigKindIsLineOrArc(r.kind) && !(r.status & kFigDeleted) && (r.status & mark)) r.status |= kFigDeleted;
    return true;
  });
  return 1;
}

void DDM_Bundle_CDeleteOback(DDMContext* ctx, uint32_t mark) {
  ForEach(ctx, kKindFigLines, [&](int16_t, QNFigRec& r) {
    if (!FigKindIsLineOrArc(r.kind)) return true;
    // One record takes only one branch: without the else, a line brought back here that also has
    // kBundleMade would be deleted again at once.
    if ((r.status & kFigDeleted) && (r.status & mark))
      r.status &= ~kFigDeleted;
    else if (!(r.status & kFigDeleted) && (r.status & kBundleMade))
      r.status |= kFigDeleted;
    return true;
  });
}
