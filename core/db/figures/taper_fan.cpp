/*
 * Fills a teardrop with straight lines that converge on one tip. TaperFanLines walks the points
 * that TaperFanPoints spreads across the pad at right angles to the segment, and TaperFanLine
 * joins each one to the tip, which TaperFanTip works out afresh every time. Nothing is kept
 * between calls; the visitor's answer carries the walk on or ends it.
 */
#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/figures/taper_fan_internal.h"

namespace {

// A fan of more lines than this comes from a damaged record: nothing is added.
constexpr int64_t kMaxFanLines = 10000;

int32_t Trunc(double v) { return static_cast<int32_t>(v); }
int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

int TaperFanTip(const TaperFan& t, FmtXY* tip) {
  const FmtXY p1 = t.far, p2 = t.pad;
  const int32_t seg = Distance_Pnt_to_Pnt(p1.x, p1.y, p2.x, p2.y);
  int32_t d = seg;
  if (!t.wholeLine) {
    d = t.length < 1 ? 2 * t.padRadius : t.length;
    // Capped at the segment's length so the tip cannot pass the far point; a whole-line taper puts
    // it on the far point itself.
    if (seg < d) d = seg;
  }
  FmtXY cross[2]{};
  if (LineArcCrossPointCalc(p1.x, p1.y, p2.x, p2.y, p2.x, p2.y, d, cross) != 2) return 0;
  const double d0 = std::hypot(double(cross[0].x) - p1.x, double(cross[0].y) - p1.y);
  const double d1 = std::hypot(double(cross[1].x) - p1.x, double(cross[1].y) - p1.y);
  if (d0 == d1) return 0;
  *tip = d0 < d1 ? cross[0] : cross[1];
  return 1;
}

int TaperFanLine(DDMContext* ctx, const TaperFan& t, int32_t x, int32_t y, DDMLHead** list) {
  FmtXY tip{};
  // Tested before the append, so a taper without a tip leaves the list as it was.
  if (!TaperFanTip(t, &tip)) return 0;
  DDMLRec* rec = DDML_Append(ctx, list);
  if (!rec) return 0;
  rec->level = t.level;
  if (t.figure) DdmlSetLine(rec, t.lineNo, -1, t.lgNet, tip, FmtXY{x, y});
  else DdmlSetLine(rec, t.lineNo, -1, t.lgNet, FmtXY{x, y}, tip);
  rec->fig.status = t.status;
  rec->source = t.source;
  if (rec->fig.length < DdmlMinLineLength(ctx)) {
    DDML_DropLast(*list);  // computed, not kept: the next line takes its place
    return 2;
  }
  return 1;
}

bool TaperFanPoints(const TaperFan& t, const std::function<bool(int32_t x, int32_t y)>& visit) {
  const int32_t w = t.halfWidth, R = t.padRadius;
  const FmtXY p1 = t.far, p2 = t.pad, c = t.centre;
  if (CirclePointCheck(c.x, c.y, R, p1.x, p1.y) != -1 || int64_t(w) * 2 <= 0 || R <= 0) return false;
  const double len = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y);
  if (len == 0) return false;  // no direction to fan along
  const int32_t step = 2 * w;
  const double ux = step * (double(p2.x) - p1.x) / len, uy = step * (double(p2.y) - p1.y) / len;
  int32_t n = 1, rem = 0;
  if (R != w) {
    // With R 100 and w 15 the step is 30, n is 2 and rem 25: pairs stand 30 and 60 from the centre
    // and the remainder pair at 85, which is R - w, so the outermost line's edge meets the pad's
    // edge.
    n = (R - w) / step;
    rem = (R - w) % step;
  }
  if (2 * int64_t(n) + 3 > kMaxFanLines) return false;
  auto at = [&](int64_t x, int64_t y) { return visit(int32_t(x), int32_t(y)); };
  const bool cOnEnd = (c.x == p1.x && c.y == p1.y) || (c.x == p2.x && c.y == p2.y);
  if (!cOnEnd && w < R && !at(c.x, c.y)) return false;
  // The signal fan truncates the step, the figure fan rounds it.
  const int64_t sx = t.figure ? Round(ux) : Trunc(ux), sy = t.figure ? Round(uy) : Trunc(uy);
  for (int32_t i = 1; i <= n; ++i) {
    const int64_t ox = i * sy, oy = i * sx;
    if (!at(c.x - ox, c.y + oy) || !at(c.x + ox, c.y - oy)) return false;
  }
  if (rem == 0) return true;
  // Scales the unrounded step, so the error that grows with i in the loop does not reach the
  // outermost pair.
  const double f = n + double(rem) / step;
  const int64_t ox = t.figure ? Round(f * uy) : Trunc(f * uy), oy = t.figure ? Round(f * ux) : Trunc(f * ux);
  return at(c.x - ox, c.y + oy) && at(c.x + ox, c.y - oy);
}

void TaperFanLines(DDMContext* ctx, const TaperFan& t, DDMLHead** list) {
  // A line dropped as too short answers 2 and lets the fan go on; only 0 stops it.
  TaperFanPoints(t, [&](int32_t x, int32_t y) { return TaperFanLine(ctx, t, x, y, list) != 0; });
}
