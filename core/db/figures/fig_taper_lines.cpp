// The fan of a figure taper: straight lines along a straight line, arcs
// concentric with the base along an arc.
#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/figures/taper_fan_internal.h"

namespace {

int32_t Round(double v) { return static_cast<int32_t>(std::lround(v)); }

struct ArcFan {
  DDMContext* ctx;
  const FigTaperRec* t;
  DDMLHead** list;
  FmtXY a, b, base;  // far end, pad end, centre of the base arc
  bool cwBase;       // form 1: from B to A the base runs clockwise
};

// One fan arc from the tip to fan point p with the radius; false when no arc
// can be made through them (the fan stops).
bool ArcSet(const ArcFan& f, FmtXY p, int32_t radius) {
  const FigTaperRec* t = f.t;
  if (f.a.x == f.b.x && f.a.y == f.b.y) return true;
  const FmtXY tip = FigArcTaperTip(*t);
  FmtXY centres[2]{};
  const int16_t k = Get2CenterPoint(tip.x, tip.y, p.x, p.y, radius, centres);
  if (k < 1) return false;
  FmtXY c = centres[0];
  if (k == 2 && std::hypot(double(centres[1].x) - f.base.x, double(centres[1].y) - f.base.y) <
                    std::hypot(double(centres[0].x) - f.base.x, double(centres[0].y) - f.base.y))
    c = centres[1];
  const int16_t kind = t->lineForm == kFigTaperArcCw ? kFigKindArcCcw : kFigKindArcCw;
  const double sweep = GetArcAngle(tip.x, tip.y, p.x, p.y, c.x, c.y, kind == kFigKindArcCcw ? 0 : 1);
  if (sweep * radius < DdmlMinLineLength(f.ctx)) return true;
  DDMLRec* rec = DDML_Append(f.ctx, f.list);
  if (!rec) return false;
  rec->level = t->level;
  DdmlSetArc(rec, kind, t->lineNo, -1, -1, tip, p, c, radius);
  rec->fig.status = t->status;
  rec->source = t;
  return true;
}

void ArcFanLines(DDMContext* ctx, const FigTaperRec* t, DDMLHead** list) {
  const int32_t w = t->halfLineWidth, R = t->halfPadWidth, r = t->radius;
  const FmtXY c{t->padX, t->padY};
  ArcFan f{ctx, t, list, {t->ax, t->ay}, {t->bx, t->by}, {t->cx, t->cy}, t->lineForm == kFigTaperArcCw};
  if (r <= 0 || int64_t(w) * 2 <= 0 || R <= 0) return;
  if (CirclePointCheck(c.x, c.y, R, f.a.x, f.a.y) != -1) return;
  const int32_t step = 2 * w;
  const double vx = step * (double(c.x) - f.base.x) / r, vy = step * (double(c.y) - f.base.y) / r;
  const int32_t n = (R - w) / step, rem = (R - w) % step;
  if (n > 5000) return;  // a damaged record
  const bool cOnEnd = (c.x == f.a.x && c.y == f.a.y) || (c.x == f.b.x && c.y == f.b.y);
  if (!cOnEnd && w < R && !ArcSet(f, c, r)) return;
  const int32_t sx = Round(vx), sy = Round(vy);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t dr = Round(double(i) * step / 2);
    if (!ArcSet(f, FmtXY{c.x - i * sx, c.y - i * sy}, r - dr)) return;
    if (!ArcSet(f, FmtXY{c.x + i * sx, c.y + i * sy}, r + dr)) return;
  }
  if (rem != 0) {
    const double k = n + double(rem) / step;
    const int32_t dr = Round((R - w) / 2.0);
    if (ArcSet(f, FmtXY{c.x - Round(k * vx), c.y - Round(k * vy)}, r - dr))
      ArcSet(f, FmtXY{c.x + Round(k * vx), c.y + Round(k * vy)}, r + dr);
  }
}

}  // namespace

// The tip distance along the base, as for the straight fan with the arc
// length in place of the straight one.
int32_t FigArcTaperReach(const FigTaperRec& t) {
  const bool cwBase = t.lineForm == kFigTaperArcCw;
  const int32_t arcLen = GetArcDistance2(t.ax, t.ay, t.bx, t.by, cwBase ? 0 : 1, t.cx, t.cy, t.radius);
  if (t.wholeLine) return arcLen;
  const int32_t d = t.length < 1 ? 2 * t.halfPadWidth : t.length;
  return arcLen < d ? arcLen : d;
}

FmtXY FigArcTaperTip(const FigTaperRec& t) {
  const double turn = double(FigArcTaperReach(t)) / t.radius * (t.lineForm == kFigTaperArcCw ? -1 : 1);
  const double dx = double(t.bx) - t.cx, dy = double(t.by) - t.cy;
  return FmtXY{Round(t.cx + dx * std::cos(turn) - dy * std::sin(turn)),
               Round(t.cy + dx * std::sin(turn) + dy * std::cos(turn))};
}

DDMLHead* DDM_FigTaper2ddml(DDMContext* ctx, const FigTaperRec* t, DDMLHead* list) {
  if (!t) return list;
  if (t->lineForm == kFigTaperStraight) {
    const TaperFan fan{{t->ax, t->ay}, {t->bx, t->by}, {t->padX, t->padY}, t->halfLineWidth, t->halfPadWidth,
                       t->wholeLine, t->length, t->level, t->status, t->lineNo, -1, t, true};
    TaperFanLines(ctx, fan, &list);
  } else if (t->lineForm >= 1 && t->lineForm <= 3) {
    ArcFanLines(ctx, t, &list);
  }
  return list;
}

DDMLHead* DDM_FigTaperPage2ddml(DDMContext* ctx, void* page) {
  DDMLHead* list = nullptr;
  for (int32_t i = 0; i < FigTaperPageCount(ctx, page); ++i)
    list = DDM_FigTaper2ddml(ctx, FigTaperPageRecord(page, i), list);
  return list;
}
