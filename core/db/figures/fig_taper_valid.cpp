// The checks walk the same starting points as the outline conversion, so
// that a taper judged valid draws every fill line it was judged by. The
// straight check truncates the step where the conversion rounds it; the
// arc check re-bases its step on the centre fill arc.
#include "core/db/figures/fig_taper_valid.h"

#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/figures/taper_fan_internal.h"

namespace {

// A fan of more steps than this comes from a damaged record.
constexpr int32_t kMaxSteps = 5000;

int LineCheck(DDMContext* ctx, const FigTaperRec& t) {
  const int32_t hw = t.halfLineWidth, R = t.halfPadWidth;
  if (CirclePointCheck(t.padX, t.padY, R, t.ax, t.ay) != -1) return 0;
  if (hw >= R || int64_t{hw} * 2 <= 0 || R <= 0) return 0;
  if ((int64_t{R} - hw) / (2 * int64_t{hw}) > kMaxSteps) return 0;
  const TaperFan fan{{t.ax, t.ay}, {t.bx, t.by}, {t.padX, t.padY}, hw, R, t.wholeLine, t.length, t.level,
                     t.status, t.lineNo, -1, &t, false};
  const int32_t minLen = DdmlMinLineLength(ctx);
  return TaperFanPoints(fan, [&](int32_t x, int32_t y) {
           FmtXY tip{};
           return TaperFanTip(fan, &tip) && Distance_Pnt_to_Pnt(tip.x, tip.y, x, y) >= minLen;
         })
             ? 1
             : 0;
}

struct ArcCheck {
  const FigTaperRec& t;
  int32_t minLen;
  bool reverse;  // a line form other than 1

  // The fill arc of radius q from p to the tip; on a pass *centre is the
  // arc's centre.
  bool Fill(FmtXY p, int32_t q, FmtXY* centre) const {
    if (t.ax == t.bx && t.ay == t.by) return false;
    const FmtXY tip = FigArcTaperTip(t);
    FmtXY c2[2]{};
    const int16_t k = reverse ? Get2CenterPoint(p.x, p.y, tip.x, tip.y, q, c2)
                              : Get2CenterPoint(tip.x, tip.y, p.x, p.y, q, c2);
    if (k < 1) return false;
    FmtXY c = c2[0];
    if (k == 2) {
      const double d0 = std::hypot(double(c2[0].x) - t.cx, double(c2[0].y) - t.cy);
      const double d1 = std::hypot(double(c2[1].x) - t.cx, double(c2[1].y) - t.cy);
      c = d0 < d1 ? c2[0] : c2[1];  // a tie takes the second
    }
    *centre = c;
    return GetArcDistance2(tip.x, tip.y, p.x, p.y, reverse ? 1 : 0, c.x, c.y, q) >= minLen;
  }
};

int ArcCheckAll(DDMContext* ctx, const FigTaperRec& t) {
  const int32_t hw = t.halfLineWidth, R = t.halfPadWidth, rho = t.radius;
  if (CirclePointCheck(t.padX, t.padY, R, t.ax, t.ay) != -1) return 0;
  const int64_t w = int64_t{hw} * 2;
  if (w <= 0 || R <= 0 || rho <= 0) return 0;
  const ArcCheck check{t, DdmlMinLineLength(ctx), t.lineForm != kFigTaperArcCw};
  const FmtXY pad{t.padX, t.padY};
  double sx = double(w) * (double(pad.x) - t.cx) / rho, sy = double(w) * (double(pad.y) - t.cy) / rho;
  const int64_t n = (int64_t{R} - hw) / w, rem = (int64_t{R} - hw) % w;
  if (n > kMaxSteps) return 0;
  const bool padOnEnd = (pad.x == t.ax && pad.y == t.ay) || (pad.x == t.bx && pad.y == t.by);
  if (!padOnEnd && R > hw) {
    FmtXY c{};
    if (!check.Fill(pad, rho, &c)) return 0;
    sx = double(w) * (double(pad.x) - c.x) / rho, sy = double(w) * (double(pad.y) - c.y) / rho;
  }
  FmtXY unused{};
  auto pair = [&](double f, int32_t dr) {
    const int32_t ox = dtol(f * sx), oy = dtol(f * sy);
    return check.Fill(FmtXY{pad.x - ox, pad.y - oy}, rho - dr, &unused) &&
           check.Fill(FmtXY{pad.x + ox, pad.y + oy}, rho + dr, &unused);
  };
  for (int64_t i = 1; i <= n; ++i) {
    // Each step component is rounded once and multiplied, as the outline does.
    const int32_t ox = dtol(sx), oy = dtol(sy), dr = dtol(double(w) * i / 2);
    const auto ii = static_cast<int32_t>(i);
    if (!check.Fill(FmtXY{pad.x - ii * ox, pad.y - ii * oy}, rho - dr, &unused)) return 0;
    if (!check.Fill(FmtXY{pad.x + ii * ox, pad.y + ii * oy}, rho + dr, &unused)) return 0;
  }
  if (rem != 0 && !pair(double(n) + double(rem) / double(w), dtol((double(R) - hw) / 2))) return 0;
  return 1;
}

}  // namespace

int DDM_FigTaperValidCheck(DDMContext* ctx, const FigTaperRec* rec) {
  if (!rec) return 0;
  return rec->lineForm == kFigTaperStraight ? LineCheck(ctx, *rec) : ArcCheckAll(ctx, *rec);
}
