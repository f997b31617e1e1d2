// Whole shapes for the placement work list (see fig_shapes.h).
//
// NOTES ON THE DESIGN
// (1) The rectangle and the oval are checked whole before anything is added.
//     When the list still refuses one of their elements (it is full), the
//     elements already added are taken back, so that a refused shape leaves
//     nothing behind: the commands count a shape as four elements when they
//     take it back.
// (2) The bent line keeps its first segment when the second is refused: the
//     command then has a plain line it can take back alone.
// (3) The offset element works on the process's list like the other
//     appends, under the list's lock.
#include "editor/figure/fig_shapes.h"

#include <cmath>
#include <mutex>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_active_level.h"
#include "editor/figure/fig_work_list.h"

namespace {

int32_t LineLenMin(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  return env ? ENV_GetLineLenMin(env) : 0;
}

bool ShorterThanMin(DDMContext* ctx, FmtXY a, FmtXY b) {
  return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y) < LineLenMin(ctx);
}

// Drops the n single-element steps just added from the work list (none is
// in the design before the list is registered).
void DropSteps(int n) {
  for (FmtXY at{}; n > 0; --n) PdlWorkRollback(&at);
}

bool SamePoint(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

}  // namespace

int PdlWorkAddRectangle(DDMContext* ctx, FmtXY c1, FmtXY c2) {
  const FmtXY corners[5] = {c1, {c2.x, c1.y}, c2, {c1.x, c2.y}, c1};
  for (int i = 0; i < 4; ++i)
    if (ShorterThanMin(ctx, corners[i], corners[i + 1])) return 0;
  const int16_t level = FigActiveLevel(ctx);
  const int32_t lineNo = TLL_ActiveLineNoOf(ctx);
  for (int i = 0; i < 4; ++i) {
    if (!PdlWorkAddLine(0, level, lineNo, -1, -1, corners[i], corners[i + 1], 0)) {
      DropSteps(i);
      return 0;
    }
  }
  return 1;
}

int PdlWorkAddBentLine(int32_t mode, int16_t level, int32_t lineNo, int32_t attr1, int32_t attr2, FmtXY start,
                       const FmtXY* bend, FmtXY end) {
  if (!bend) return PdlWorkAddLine(mode, level, lineNo, attr1, attr2, start, end, 0);
  if (!PdlWorkAddLine(mode, level, lineNo, attr1, attr2, start, *bend, 0)) return 0;
  return PdlWorkAddLine(mode, level, lineNo, attr1, attr2, end, *bend, 1);
}

void PdlOffsetSide(int side, int32_t d, FmtXY start, FmtXY end, FmtXY* offsetStart, FmtXY* offsetEnd) {
  const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  int32_t sx = 0, sy = 0;
  if (len > 0.0) {
    const int32_t e = std::abs(dtol(d * dx / len)), f = std::abs(dtol(d * dy / len));
    const bool up = start.y < end.y;
    if (side == 1)
      sx = up ? -f : f, sy = e;
    else
      sx = up ? f : -f, sy = -e;
  }
  if (offsetStart) *offsetStart = {start.x + sx, start.y + sy};
  if (offsetEnd) *offsetEnd = {end.x + sx, end.y + sy};
}

int PdlWorkAddOval(DDMContext* ctx, int32_t w, FmtXY c1, FmtXY c2) {
  // Coinciding centres give no direction to offset along.
  if (SamePoint(c1, c2)) return 0;
  const bool firstIsP = c1.x < c2.x || (c1.x == c2.x && c1.y < c2.y);
  const FmtXY p = firstIsP ? c1 : c2, q = firstIsP ? c2 : c1;
  FmtXY right[2], left[2];
  PdlOffsetSide(0, w, p, q, &right[0], &right[1]);
  PdlOffsetSide(1, w, p, q, &left[0], &left[1]);
  if (ShorterThanMin(ctx, right[0], right[1]) || ShorterThanMin(ctx, left[0], left[1]) || kGeoPi * w < LineLenMin(ctx))
    return 0;
  const int16_t level = FigActiveLevel(ctx);
  const int32_t lineNo = TLL_ActiveLineNoOf(ctx);
  auto line = [&](const FmtXY side[2]) { return PdlWorkAddLine(0, level, lineNo, -1, -1, side[0], side[1], 0); };
  auto arc = [&](FmtXY centre, FmtXY from, FmtXY to) {
    int32_t r = w;
    return PdlWorkAddArc(0, kPdlArcGiven, level, lineNo, -1, -1, from, to, FmtXY{}, &centre, &r);
  };
  int added = 0;
  auto took = [&](int ok) { return ok ? (++added, true) : false; };
  if (took(line(right)) && took(line(left)) && took(arc(p, left[0], right[0])) && took(arc(q, right[1], left[1])))
    return 1;
  DropSteps(added);
  return 0;
}

int PdlWorkAddOffset(DDMContext* ctx, const QNFigRec& src, int32_t mode, int16_t level, int32_t lineNo) {
  void* lines = TLL_Of(ctx);
  const int32_t c = dtol((lines ? TLL_Get_ZLinWidth(ctx, lines, lineNo) : 0) / 2.0);
  const auto& e = src.u.ends;
  QNFigRec rec{};
  if (src.kind == kFigKindLine) {
    const double dx = double(e.x2) - e.x1, dy = double(e.y2) - e.y1;
    const double len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0) return 0;
    const int32_t sx = dtol(c * dy / len), sy = -dtol(c * dx / len);
    PDL_MakeNewQNLine(src.kind, &rec, lineNo, src.phNet, src.lgNet, -1, e.x1 + sx, e.y1 + sy, e.x2 + sx, e.y2 + sy);
  } else if (src.kind == kFigKindArcCw || src.kind == kFigKindArcCcw) {
    const int32_t r = src.length;
    // The right side of a counterclockwise arc is outside it, of a clockwise
    // one inside: an arc no larger than the offset has no offset copy.
    const int64_t grown = int64_t{r} + (src.kind == kFigKindArcCcw ? c : -c);
    if (r < 1 || grown < 1 || grown > INT32_MAX) return 0;
    int32_t radius = static_cast<int32_t>(grown);
    FmtXY centre{src.p.centre.x, src.p.centre.y};
    const double scale = double(radius) / r;
    auto along = [&](int32_t x, int32_t y) {
      return FmtXY{centre.x + dtol((double(x) - centre.x) * scale), centre.y + dtol((double(y) - centre.y) * scale)};
    };
    FmtXY start = along(e.x1, e.y1), end = along(e.x2, e.y2), mid{};
    PDL_MakeNewQNArc(src.kind, &rec, TLL_ActiveLineNoOf(ctx), -1, -1, -1, kPdlArcGiven, &start, &end, &mid, &centre, &radius);
  } else {
    return 0;
  }
  std::lock_guard hold(PdlWorkLock());
  if (PdlWorkAppend(rec, src.kind, level, 0, mode) < 0) return 0;
  PdlWorkList& work = PdlWorkGet();
  work.nextIndex = work.lastPosition = PdlWorkCount(work);
  return 1;
}
