// The fan of a signal taper: lines from points spread across the pad, one
// line width apart, to a tip on the segment; together they fill the teardrop.
#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_lines_internal.h"
#include "core/nets/sig_taper.h"

namespace {

// A fan of more lines than this comes from a damaged record: nothing is added.
constexpr int64_t kMaxFanLines = 10000;

int32_t Trunc(double v) { return static_cast<int32_t>(v); }

int32_t MinLineLength(DDMContext* ctx) {
  EnvironTable* env = ctx ? DDM_Open_EnvironTable(ctx) : nullptr;
  return env ? ENV_GetLineLenMin(env) : 0;
}

DDMLHead* Fan(DDMContext* ctx, const SigTaper* t, DDMLHead* list, int32_t lgNet) {
  if (!t) return list;
  const int32_t w = t->halfLineWidth, R = t->halfPadWidth;
  const FmtXY p1{t->farX, t->farY}, p2{t->padX, t->padY}, c{t->cx, t->cy};
  if (CirclePointCheck(c.x, c.y, R, p1.x, p1.y) != -1 || int64_t(w) * 2 <= 0 || R <= 0) return list;
  const double len = std::hypot(double(p2.x) - p1.x, double(p2.y) - p1.y);
  if (len == 0) return list;  // no direction to fan along
  const int32_t step = 2 * w;
  const double ux = step * (double(p2.x) - p1.x) / len, uy = step * (double(p2.y) - p1.y) / len;
  int32_t n = 1, rem = 0;
  if (R != w) {
    n = (R - w) / step;
    rem = (R - w) % step;
  }
  if (2 * int64_t(n) + 3 > kMaxFanLines) return list;
  auto set = [&](int32_t x, int32_t y) { return DDM_SigTaper2ddml_LineSet(ctx, t, x, y, &list, lgNet) != 0; };
  const bool cOnEnd = (c.x == p1.x && c.y == p1.y) || (c.x == p2.x && c.y == p2.y);
  if (!cOnEnd && w < R && !set(c.x, c.y)) return list;
  for (int32_t i = 1; i <= n; ++i) {
    if (!set(c.x - i * Trunc(uy), c.y + i * Trunc(ux))) return list;
    if (!set(c.x + i * Trunc(uy), c.y - i * Trunc(ux))) return list;
  }
  if (rem != 0) {
    const double f = n + double(rem) / step;
    if (set(c.x - Trunc(f * uy), c.y + Trunc(f * ux))) set(c.x + Trunc(f * uy), c.y - Trunc(f * ux));
  }
  return list;
}

}  // namespace

int DDM_SigTaper2ddml_LineSet(DDMContext* ctx, const SigTaper* t, int32_t x, int32_t y, DDMLHead** list,
                              int32_t lgNet) {
  const FmtXY p1{t->farX, t->farY}, p2{t->padX, t->padY};
  const int32_t seg = Distance_Pnt_to_Pnt(p1.x, p1.y, p2.x, p2.y);
  int32_t d = seg;
  if (!t->setting1) {
    d = t->setting2 < 1 ? 2 * t->halfPadWidth : t->setting2;
    if (seg < d) d = seg;
  }
  FmtXY cross[2]{};
  if (LineArcCrossPointCalc(p1.x, p1.y, p2.x, p2.y, p2.x, p2.y, d, cross) != 2) return 0;
  const double d0 = std::hypot(double(cross[0].x) - p1.x, double(cross[0].y) - p1.y);
  const double d1 = std::hypot(double(cross[1].x) - p1.x, double(cross[1].y) - p1.y);
  if (d0 == d1) return 0;
  const FmtXY tip = d0 < d1 ? cross[0] : cross[1];
  DDMLRec* rec = DDML_Append(ctx, list);
  if (!rec) return 0;
  rec->level = t->level;
  DdmlSetLine(rec, t->lineNo, -1, lgNet, FmtXY{x, y}, tip);
  rec->fig.status = t->status;
  rec->source = t;
  if (rec->fig.length < MinLineLength(ctx)) {
    DDML_DropLast(*list);  // computed, not kept: the next line takes its place
    return 2;
  }
  return 1;
}

DDMLHead* DDM_SigTaper2ddml(DDMContext* ctx, const SigTaper* taper, DDMLHead* list) {
  return Fan(ctx, taper, list, -1);
}

DDMLHead* DDM_SigTaper2ddml_withLgnet(DDMContext* ctx, const SigTaper* taper, DDMLHead* list, int32_t lgNet) {
  return Fan(ctx, taper, list, lgNet);
}

DDMLHead* DDM_SigTaperPage2ddml(DDMContext* ctx, void* page) {
  DDMLHead* list = nullptr;
  if (!ctx || !page) return list;
  const int32_t count = SigPageCount(ctx, page);
  for (int32_t i = 0; i < count; ++i) {
    const auto* t = static_cast<const SigTaper*>(SigFixedSlot(page, kSigTaperBytes, i));
    if (!t || t->kind != kSigKindTaper) break;
    if ((t->status & kSigStsDeleted) && !(t->status & kSigStsHeld)) continue;
    list = Fan(ctx, t, list, -1);
  }
  return list;
}
