// The pair-routing geometry (see pair_geometry.h).
#include "editor/routing/pair_geometry.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/store/design_context.h"
#include "core/tables/line_table.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/setting_bar.h"
#include "platform/ui_thread.h"

namespace {

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// The crossing of the line p1 p2 with the line (a, b, c); false when the
// line p1 p2 cannot be formed or runs parallel.
bool CrossWith(FmtXY p1, FmtXY p2, double a, double b, double c, FmtXY* out) {
  double a1 = 0, b1 = 0, c1 = 0;
  if (!Chokusen(p1.x, p1.y, p2.x, p2.y, &a1, &b1, &c1)) return false;
  int parallel = 0;
  *out = KoutenEx(a1, b1, c1, a, b, c, &parallel);
  return parallel == 0;
}

// The foot of the perpendicular from p onto the line p1 p2.
bool FootOn(FmtXY p1, FmtXY p2, FmtXY p, FmtXY* out) {
  double a = 0, b = 0, c = 0;
  if (!Chokusen(p1.x, p1.y, p2.x, p2.y, &a, &b, &c)) return false;
  *out = Kouten_ChokkouSen2(p.x, p.y, a, b, c);
  return true;
}

int32_t Millidegrees(double degrees) { return dtol(degrees) * 1000; }

// The side angle of index k in whole degrees, 360 read as 0.
int32_t WholeDegrees(int32_t stored) { return (stored / 1000) % 360; }

int Mod360(int v) { return ((v % 360) + 360) % 360; }

// The turn of step 3 of the next pair: both previous sides lie along the new
// direction F and the previous direction c is perpendicular to it. Each line
// keeps its side (left or right) of the direction of travel. False when the
// turn is no such right-angle turn.
bool RightAngleTurn(int f, int prevA, int prevB, int c, int* newA, int* newB) {
  if (f % 45 != 0) return false;
  const int back = Mod360(f + 180);
  if (!((prevA == f && prevB == back) || (prevA == back && prevB == f))) return false;
  const int psi = c * 45 / 2;  // c x 22.5, whole for the even codes
  if (c % 2 != 0 || (Mod360(psi - f) != 90 && Mod360(psi - f) != 270)) return false;
  auto side = [&](int prev) { return prev == Mod360(psi + 90) ? Mod360(f + 90) : Mod360(f - 90); };
  *newA = side(prevA);
  *newB = side(prevB);
  return true;
}

// The new side angle of one line outside a right-angle turn: the
// perpendicular of f on the side the line lay before.
double Turned(double f, double g) {
  if (g < f) return f - g < 180 ? f - 90 : f + 90;
  return g - f < 180 ? f + 90 : f - 90;
}

double IntoCircle(double v) {
  if (v > 360) return v - 360;
  if (v < 0) return v + 360;
  return v;
}

// The corner of one trace: the crossing of the parallel of the guide
// segment g1 -> g2 through x with the line (a, b, c); keep when none.
FmtXY Corner(FmtXY x, FmtXY g1, FmtXY g2, bool lineOk, double a, double b, double c, FmtXY keep) {
  double a1 = 0, b1 = 0, c1 = 0;
  if (!lineOk || !HeikouSen(x.x, x.y, g1.x, g1.y, g2.x, g2.y, &a1, &b1, &c1)) return keep;
  int parallel = 0;
  const FmtXY p = KoutenEx(a1, b1, c1, a, b, c, &parallel);
  return parallel ? keep : p;
}

RubberList* Head(DDMContext* ctx, RubberList* old, int32_t steps, int32_t wide, double clearanceMm) {
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  const int32_t active = lines ? TLL_GetActiveLTblNo(lines) : 0;
  const int32_t halfWidth = SigRubberHalfWidth(ctx, active, wide, clearanceMm);
  RubberListFree(nullptr, old, "SigMakeupRubber");
  RubberList* list = RubberListNew(steps, "SigMakeupRubber");
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->halfWidth = halfWidth;
  list->baseDx = list->baseDy = 0;
  list->stepCount = steps;
  return list;
}

void Step(RubberStep* s, uint16_t kind, FmtXY at) {
  *s = RubberStep{};
  s->kind = kind;
  s->x = at.x;
  s->y = at.y;
}

}  // namespace

FmtXY SigCrossHorzLine(FmtXY p1, FmtXY p2, FmtXY r) {
  FmtXY out{0, 0};
  CrossWith(p1, p2, 0, 1, -double(r.y), &out);
  return out;
}

FmtXY SigCrossVertLine(FmtXY p1, FmtXY p2, FmtXY r) {
  FmtXY out{0, 0};
  CrossWith(p1, p2, 1, 0, -double(r.x), &out);
  return out;
}

int SigPairFirstPoints(FmtXY s1, FmtXY s2, FmtXY p, int32_t d, FmtXY* a, FmtXY* b, int32_t* sa, int32_t* sb,
                       int* code) {
  const FmtXY m{dtol((double(s1.x) + double(s2.x)) / 2), dtol((double(s1.y) + double(s2.y)) / 2)};
  const double dx = double(p.x) - m.x, dy = double(p.y) - m.y;
  // The side of one line: where the line from its start through its
  // provisional point meets the cut through p. Without such a point (the
  // line cannot be formed or runs parallel to the cut) the side is the
  // direction from the midpoint to the start.
  auto side = [&](FmtXY s) {
    const double theta = GetAngle(m.x, m.y, s.x, s.y);
    const FmtXY t = XYDistAngle(p.x, p.y, d, theta);
    FmtXY q{};
    bool found = false;
    if (dy == 0 && dx != 0) {
      found = CrossWith(s, t, 1, 0, -double(p.x), &q);
    } else if (dx == 0 && dy != 0) {
      found = CrossWith(s, t, 0, 1, -double(p.y), &q);
    } else {
      found = FootOn(s, t, p, &q);
    }
    return found && !Same(q, p) ? GetAngle(p.x, p.y, q.x, q.y) : theta;
  };
  const double phi1 = side(s1), phi2 = side(s2);
  *a = XYDistAngle(p.x, p.y, d, phi1);
  *b = XYDistAngle(p.x, p.y, d, phi2);
  *sa = Millidegrees(phi1);
  *sb = Millidegrees(phi2);
  *code = Get_AngleCode16(m.x, m.y, p.x, p.y);
  return 1;
}

int SigPairNextPoints(FmtXY p, FmtXY q, int32_t d, FmtXY* a, FmtXY* b, int32_t* sa, int32_t* sb, int k, int c) {
  if (sa[k - 1] == 360000) sa[k - 1] = 0;
  if (sb[k - 1] == 360000) sb[k - 1] = 0;
  const double f = GetAngle(q.x, q.y, p.x, p.y);
  // 359.6 rounds to 360: the same direction as 0.
  const int whole = Mod360(dtol(f));
  double newA = 0, newB = 0;
  int ra = 0, rb = 0;
  if (RightAngleTurn(whole, WholeDegrees(sa[k - 1]), WholeDegrees(sb[k - 1]), c, &ra, &rb)) {
    newA = ra;
    newB = rb;
  } else {
    newA = IntoCircle(Turned(f, sa[k - 1] / 1000));
    newB = IntoCircle(Turned(f, sb[k - 1] / 1000));
  }
  *a = XYDistAngle(p.x, p.y, d, newA);
  *b = XYDistAngle(p.x, p.y, d, newB);
  sa[k] = Millidegrees(newA);
  sb[k] = Millidegrees(newB);
  return 1;
}

int SigPairCornerPoints(int n, FmtXY* a, FmtXY* b, const FmtXY* g, const FmtXY* ta, const FmtXY* tb) {
  auto corner = [&](const FmtXY* x) {
    double a2 = 0, b2 = 0, c2 = 0;
    const bool ok = HeikouSen(x[n - 2].x, x[n - 2].y, g[n - 2].x, g[n - 2].y, g[n - 1].x, g[n - 1].y, &a2, &b2, &c2);
    return Corner(x[n], g[n - 1], g[n], ok != 0, a2, b2, c2, x[n - 1]);
  };
  *a = corner(ta);
  *b = corner(tb);
  return 1;
}

int SigPairFirstCornerPoints(int n, FmtXY* a, FmtXY* b, const FmtXY* g, const FmtXY* ta, const FmtXY* tb, FmtXY s1,
                             FmtXY s2) {
  auto corner = [&](const FmtXY* x, FmtXY s) {
    double a2 = 0, b2 = 0, c2 = 0;
    const bool ok = Chokusen(x[n - 1].x, x[n - 1].y, s.x, s.y, &a2, &b2, &c2);
    return Corner(x[n], g[n - 1], g[n], ok, a2, b2, c2, x[n - 1]);
  };
  *a = corner(ta, s1);
  *b = corner(tb, s2);
  return 1;
}

RubberList* SigPairRubberLine(DDMContext* ctx, RubberList* old, int32_t wide, double clearanceMm, FmtXY target) {
  RubberList* list = Head(ctx, old, 2, wide, clearanceMm);
  if (!list) return nullptr;
  RubberStep* s = RubberListSteps(list);
  Step(&s[0], RUBBER_REL_LINE, {0, 0});
  Step(&s[1], RUBBER_LINE, target);
  return list;
}

RubberList* SigPairRubber(DDMContext* ctx, RubberList* old, int32_t wide, double clearanceMm, FmtXY p1, FmtXY p2,
                          FmtXY p3, FmtXY p4) {
  RubberList* list = Head(ctx, old, 8, wide, clearanceMm);
  if (!list) return nullptr;
  RubberStep* s = RubberListSteps(list);
  const FmtXY to[4] = {p1, p2, p3, p4};
  for (int i = 0; i < 4; ++i) {
    Step(&s[2 * i], RUBBER_REL_MOVE, {0, 0});
    Step(&s[2 * i + 1], RUBBER_LINE, to[i]);
  }
  return list;
}

void SigPairEnableLockCtrls(int enable) {
  plat::CallOnUiThread([&] {
    SETBAR_Enable(SETBAR_LOCK, enable != 0);
    SETBAR_Enable(SETBAR_ANGLE, enable != 0);
  });
}
