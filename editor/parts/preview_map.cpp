/*
 * Draws lines, polygons and arcs given in design units on a device context. Each drawing call
 * converts its points through PreviewMapPoint about one shared centre, so that centre has to stay
 * put while a preview is drawn. For arcs the box and ends are mapped first, and then Decide weighs
 * design and device values together, because ends that differ in the design can round to one
 * pixel.
 */
#include "editor/parts/preview_map.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/geometry/coordinates.h"

namespace {

FmtXY g_centre{0, 0};
constexpr double kTwoPi = 2 * 3.14159265358979323846;

enum class ArcDraw { Circle, Line, Arc };

// How an arc is drawn once its box and ends are mapped. exactMeansLine: the
// mapped ends on one pixel draw a line before the sweep is looked at.
ArcDraw Decide(const plat::Rect& box, FmtXY s, FmtXY e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx,
               int32_t sy, int32_t ex, int32_t ey, bool exactMeansLine) {
  // Design ends are compared here, not mapped ones, so ends that merely round together are not
  // taken for a closed circle.
  if (sx == ex && sy == ey) return ArcDraw::Circle;
  // Both edge pixels count: left 10 and right 12 give 3, a line, while right 13 gives 4 and goes
  // on.
  if (std::abs(box.right - box.left + 1) < 4) return ArcDraw::Line;
  // PreviewArc passes false, so its long arcs with both ends on one pixel still reach the angle
  // test.
  if (exactMeansLine && s.x == e.x && s.y == e.y) return ArcDraw::Line;
  if (std::abs(s.x - e.x) <= 1 && std::abs(s.y - e.y) <= 1) {
    // Ends on neighbouring pixels: a long arc stays an arc (GDI would draw
    // nothing or a full circle), a short one is a line.
    const int32_t cx = x1 + (x2 - x1) / 2, cy = y2 + (y1 - y2) / 2;
    auto angle = [&](int32_t x, int32_t y) {
      double a = std::atan2(double(y) - cy, double(x) - cx);
      return a < 0 ? a + kTwoPi : a;
    };
    const double a1 = angle(sx, sy);
    double a2 = angle(ex, ey);
    // Puts the end after the start: 350 to 10 degrees becomes 350 to 370, a sweep of 20 and a
    // line; 10 to 350 sweeps 340 and stays an arc.
    if (a2 < a1) a2 += kTwoPi;
    return a2 - a1 < kTwoPi / 2 ? ArcDraw::Line : ArcDraw::Arc;
  }
  return ArcDraw::Arc;
}

struct Mapped {
  plat::Rect box;
  FmtXY s, e;
};

Mapped MapArc(int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t sx,
              int32_t sy, int32_t ex, int32_t ey) {
  Mapped m;
  PreviewMapRect(&m.box, ox, oy, zoom, x1, y1, x2, y2);
  m.s = PreviewMapPoint(ox, oy, zoom, sx, sy);
  m.e = PreviewMapPoint(ox, oy, zoom, ex, ey);
  return m;
}

// Moves to the start first, so nothing is drawn from the previous position.
bool Line(plat::Dc* dc, FmtXY s, FmtXY e) {
  dc->MoveTo(s.x, s.y);
  return dc->LineTo(e.x, e.y);
}

}  // namespace

void PreviewSetCentre(int32_t cx, int32_t cy) { g_centre = {cx, cy}; }
FmtXY PreviewCentre() { return g_centre; }

FmtXY PreviewMapPoint(int32_t ox, int32_t oy, double zoom, int32_t x, int32_t y) {
  const double s = zoom * 0.0001;
  // Adding the offset in double avoids integer overflow. The y result is mirrored about the
  // centre: with zoom 5000, centre (100, 80) and no offset, (40, 20) gives x 120 and y 160 - 90 =
  // 70.
  return FmtXY{dtol((double(x) + ox) * s + g_centre.x), 2 * g_centre.y - dtol((double(y) + oy) * s + g_centre.y)};
}

plat::Rect PreviewMapRect(plat::Rect* out, int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2,
                          int32_t y2) {
  const FmtXY a = PreviewMapPoint(ox, oy, zoom, x1, y1), b = PreviewMapPoint(ox, oy, zoom, x2, y2);
  // Corners keep the caller's order unsorted, so with y flipped, y1 below y2 gives a top greater
  // than the bottom.
  const plat::Rect r{a.x, a.y, b.x, b.y};
  if (out) *out = r;
  return r;
}

bool PreviewMoveTo(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x, int32_t y, FmtXY* old) {
  // Read before the move, and in device units, unlike x and y.
  if (old) *old = FmtXY{dc->State().x, dc->State().y};
  const FmtXY p = PreviewMapPoint(ox, oy, zoom, x, y);
  return dc->MoveTo(p.x, p.y);
}

bool PreviewLineTo(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x, int32_t y) {
  const FmtXY p = PreviewMapPoint(ox, oy, zoom, x, y);
  return dc->LineTo(p.x, p.y);
}

bool PreviewPolygon(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, const FmtXY* points, int32_t n) {
  if (!points || n < 1) return false;
  std::vector<plat::Point> pts;
  pts.reserve(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    const FmtXY p = PreviewMapPoint(ox, oy, zoom, points[i].x, points[i].y);
    pts.push_back(plat::Point{p.x, p.y});
  }
  return dc->Polygon(pts.data(), n);
}

bool PreviewArcTo(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  const Mapped m = MapArc(ox, oy, zoom, x1, y1, x2, y2, sx, sy, ex, ey);
  switch (Decide(m.box, m.s, m.e, x1, y1, x2, y2, sx, sy, ex, ey, true)) {
    case ArcDraw::Circle:
      return dc->ArcTo(m.box.left, m.box.top, m.box.right, m.box.bottom, m.s.x, m.s.y, m.e.x, m.e.y);
    case ArcDraw::Line:
      return Line(dc, m.s, m.e);
    case ArcDraw::Arc:
      break;
  }
  // Ends within a pixel: the box grown by one so GDI does not take the arc
  // for a full circle or for nothing.
  const bool near = std::abs(m.s.x - m.e.x) <= 1 && std::abs(m.s.y - m.e.y) <= 1;
  const int grow = near ? 1 : 0;
  return dc->ArcTo(m.box.left, m.box.top, m.box.right + grow, m.box.bottom + grow, m.s.x, m.s.y, m.e.x, m.e.y);
}

bool PreviewArc(plat::Dc* dc, int32_t ox, int32_t oy, double zoom, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
  const Mapped m = MapArc(ox, oy, zoom, x1, y1, x2, y2, sx, sy, ex, ey);
  if (Decide(m.box, m.s, m.e, x1, y1, x2, y2, sx, sy, ex, ey, false) == ArcDraw::Line) return Line(dc, m.s, m.e);
  const bool ok = dc->Arc(m.box.left, m.box.top, m.box.right + 1, m.box.bottom + 1, m.s.x, m.s.y, m.e.x, m.e.y);
  // GDI's Arc leaves the current position alone, so it is moved here, and only after a successful
  // draw.
  if (ok) dc->MoveTo(m.e.x, m.e.y);
  return ok;
}
