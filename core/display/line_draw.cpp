// Painting one line or arc.
//
// NOTES ON THE DESIGN
// (1) Arcs run counterclockwise in design terms. The device context draws
//     them counterclockwise as seen on the screen, which is the same in a
//     normal view; a mirrored view (mode not 0) reverses it, so there the
//     ends are exchanged for every device arc, and piece lists are made
//     clockwise from the exchanged start, which gives the same points.
// (2) Wide elements are paths: the contour of the wide line, filled or
//     stroked as one figure, so raster operations touch each pixel once.
#include "core/base/geometry/geometry_types.h"
#include "core/display/line_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/lines.h"
#include "core/base/geometry/square_hull.h"
#include "core/base/heap/heap.h"

namespace {

// Paints one line or arc in one of three ways: as a thin stroke, as a square-ended polygon, or as
// a path round the wide element that is filled or stroked. DDM_DrawOneLine picks the way and, in a
// mirrored view, exchanges an arc's ends once, so the helpers below expect ends that are already
// exchanged. Arcs of large radius are drawn as short lines from DspArcToPiece, except for filled
// wide arcs and full circles, which stay device arcs.
constexpr int32_t kThinArcLimit = 500000;
constexpr int32_t kOutlineArcLimit = 1000000;

struct Arc {
  FmtXY s, e, c;
  int32_t r;
};

// The length aimed at for one piece, growing in steps with the radius: 100000 gives 10000, 600000
// gives 20000. The least value is 1, since r / 10 is 0 for radii below 10 and the caller divides
// by the result.
int32_t SegmentLength(int32_t r) {
  int32_t w = r <= 300000 ? r / 10 : r <= 1000000 ? r / 30 : r <= 60000000 ? r / 102 : r / 300;
  return std::max(w, 1);
}

// atan2 gives -180 to 180 degrees; negative angles are moved up, so that directions run from 0 to
// 360.
double DegreesOf(FmtXY p, FmtXY c) {
  double a = std::atan2(static_cast<double>(p.y) - c.y, static_cast<double>(p.x) - c.x);
  if (a < 0) a += 2 * kGeoPi;
  return a * 180.0 / kGeoPi;
}

FmtXY Along(FmtXY from, FmtXY centre, int32_t d) {
  // The point at distance d from 'from' on the radial through it (outwards
  // for d > 0).
  const double a = std::atan2(static_cast<double>(from.y) - centre.y, static_cast<double>(from.x) - centre.x);
  return FmtXY{dtol(from.x + d * std::cos(a)), dtol(from.y + d * std::sin(a))};
}

// The box is passed as left, top, right, bottom, with the larger y as top.
void ArcBoxTo(DisplaySC* sc, FmtXY c, int32_t r, FmtXY s, FmtXY e) {
  DSP_ArcTo(sc, c.x - r, c.y + r, c.x + r, c.y - r, s.x, s.y, e.x, e.y);
}

void ArcBox(DisplaySC* sc, FmtXY c, int32_t r, FmtXY s, FmtXY e) {
  DSP_Arc(sc, c.x - r, c.y + r, c.x + r, c.y - r, s.x, s.y, e.x, e.y);
}

// Lines to the pieces of the arc (without its start).
void PieceLines(DisplaySC* sc, int kind, FmtXY c, FmtXY s, FmtXY e, int32_t r) {
  int n = 0;
  FmtXY* p = DspArcToPiece(kind, c.x, c.y, s.x, s.y, e.x, e.y, r, &n);
  if (!p) return;
  // Slot 0 is left out, so the first line starts at the current position. With several pieces the
  // exact end in slot n + 1 is not drawn to either; a caller that needs it adds that line itself.
  for (int i = 1; i <= n; ++i) DSP_LineTo(sc, p[i].x, p[i].y);
  MemFree(nullptr, p, "ArcToPiece");
}

void ThinElement(DisplaySC* sc, int kind, const Arc& a, bool mirrored) {
  if (kind == kDrawLine) {
    DSP_MoveToEx(sc, a.s.x, a.s.y, nullptr);
    DSP_LineTo(sc, a.e.x, a.e.y);
    return;
  }
  const bool full = a.s.x == a.e.x && a.s.y == a.e.y;
  DSP_MoveToEx(sc, a.s.x, a.s.y, nullptr);
  // A full circle stays a device arc at any radius: with equal ends the piece list mostly finds a
  // sweep of 0 and gives a single piece of no length.
  if (a.r <= kThinArcLimit || full)
    ArcBoxTo(sc, a.c, a.r, a.s, a.e);
  else
    PieceLines(sc, mirrored ? kDrawArcCw : kDrawArcCcw, a.c, a.s, a.e, a.r);
}


void SquareLine(DisplaySC* sc, FmtXY s, FmtXY e, int32_t h) {
  std::vector<FmtXY> hull = SquareEndHull(s, e, h);
  std::reverse(hull.begin() + 1, hull.end());  // clockwise, from the same corner
  DSP_Polygon(sc, hull.data(), static_cast<int>(hull.size()));
}

void RoundLine(DisplaySC* sc, FmtXY s, FmtXY e, int32_t h, int mode, bool mirrored) {
  const double a = AngleDirection(s.x, s.y, e.x, e.y);
  // For a line from (0,0) to (1000,0) with h 50, sl is (0,50) and sr (0,-50). The counterclockwise
  // cap from sl to sr then passes (-50,0), outside the line.
  FmtXY sl = XYDistAngle(s.x, s.y, h, a + 90), sr = XYDistAngle(s.x, s.y, h, a - 90);
  FmtXY el = XYDistAngle(e.x, e.y, h, a + 90), er = XYDistAngle(e.x, e.y, h, a - 90);
  // In a mirrored view the device arcs run the other way, so without this exchange both caps would
  // bulge into the line.
  if (mirrored) {
    std::swap(sl, sr);
    std::swap(el, er);
  }
  plat::Dc* dc = sc->dc;
  dc->BeginPath();
  DSP_MoveToEx(sc, sl.x, sl.y, nullptr);
  ArcBoxTo(sc, s, h, sl, sr);
  DSP_LineTo(sc, er.x, er.y);
  ArcBoxTo(sc, e, h, er, el);
  DSP_LineTo(sc, sl.x, sl.y);
  dc->EndPath();
  if (mode == 3)
    dc->FillPath();
  else
    dc->StrokePath();
}

void WideArc(DisplaySC* sc, const Arc& a, int32_t h, int mode, bool mirrored) {
  const FmtXY si = Along(a.s, a.c, -h), so = Along(a.s, a.c, h);
  const FmtXY ei = Along(a.e, a.c, -h), eo = Along(a.e, a.c, h);
  const int32_t outer = a.r + h, inner = a.r - h;
  const bool full = a.s.x == a.e.x && a.s.y == a.e.y;
  plat::Dc* dc = sc->dc;
  dc->BeginPath();
  if (mode == 3) {
    DSP_MoveToEx(sc, ei.x, ei.y, nullptr);
    DSP_LineTo(sc, si.x, si.y);
    ArcBoxTo(sc, a.s, h, si, so);
    ArcBoxTo(sc, a.c, outer, so, eo);
    ArcBoxTo(sc, a.e, h, eo, ei);
    DSP_LineTo(sc, ei.x, ei.y);
    DSP_LineTo(sc, si.x, si.y);
    // The outer and inner arcs run the same way round, and the line from ei to si closes both
    // loops. The area between that line and the inner arc is thus enclosed twice, and ALTERNATE
    // leaves it empty; a winding fill would paint it.
    ArcBoxTo(sc, a.c, inner, si, ei);
    dc->EndPath();
    dc->SetPolyFillMode(plat::ALTERNATE);
    dc->FillPath();
    return;
  }
  const int pieceKind = mirrored ? kDrawArcCw : kDrawArcCcw;
  auto side = [&](int32_t radius, FmtXY from, FmtXY to) {
    // The arc's own radius decides, not the side's, so that both sides are drawn by the same
    // method.
    if (a.r <= kOutlineArcLimit || full) {
      ArcBoxTo(sc, a.c, radius, from, to);
    } else {
      PieceLines(sc, pieceKind, a.c, from, to, radius);
      // The pieces stop at the last computed point, so this line reaches the exact end, where the
      // cap joins.
      DSP_LineTo(sc, to.x, to.y);
    }
  };
  DSP_MoveToEx(sc, si.x, si.y, nullptr);
  ArcBox(sc, a.s, h, si, so);
  side(outer, so, eo);
  ArcBox(sc, a.e, h, eo, ei);
  DSP_MoveToEx(sc, si.x, si.y, nullptr);
  side(inner, si, ei);
  dc->EndPath();
  dc->StrokePath();
}

}  // namespace

FmtXY* DspArcToPiece(int kind, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t r,
                     int* count) {
  const FmtXY c{cx, cy}, s{sx, sy}, e{ex, ey};
  const double a1 = DegreesOf(s, c);
  double a2 = DegreesOf(e, c);
  // This matters when both directions are 0: a counterclockwise arc then sweeps 360 degrees
  // instead of 0.
  if (a2 == 0.0) a2 = 360.0;
  double sweep = kind == kDrawArcCcw ? a2 - a1 : a1 - a2;
  // Carries the sweep across direction 0: counterclockwise from 350 to 10 gives -340, hence 20.
  if (sweep < 0) sweep += 360.0;
  // A quarter turn at radius 100000 is about 157080 long; divided by 10000 that is 15.7, so 16
  // pieces. A radius of 0 or less gives one piece.
  const double steps = r > 0 ? 2 * kGeoPi * r * sweep / 360.0 / SegmentLength(r) : 0.0;
  const int n = static_cast<int>(std::min(steps, 1e6)) + 1;
  // This list has only two slots and ends exactly at e, so slot count + 1 must not be read when
  // count is 1.
  if (n <= 1) {
    auto* p = static_cast<FmtXY*>(MemAlloc(nullptr, 2 * sizeof(FmtXY), "ArcToPiece"));
    if (!p) return nullptr;
    p[0] = s;
    p[1] = e;
    *count = 1;
    return p;
  }
  auto* p = static_cast<FmtXY*>(MemAlloc(nullptr, (static_cast<size_t>(n) + 2) * sizeof(FmtXY), "ArcToPiece"));
  if (!p) return nullptr;
  p[0] = s;
  for (int i = 1; i <= n; ++i) {
    const double deg = kind == kDrawArcCcw ? a1 + i * sweep / n : a1 - i * sweep / n;
    const double rad = deg * kGeoPi / 180.0;
    p[i] = FmtXY{cx + dtol(r * std::cos(rad)), cy + dtol(r * std::sin(rad))};
  }
  // Slot n is computed from the radius and may miss the given end by rounding or an inexact
  // radius, so the true end is kept as well.
  p[n + 1] = e;
  *count = n;
  return p;
}

int DDM_DrawOneLine(DDMContext*, DisplaySC* sc, int thin, int kind, int mode, int endShape, int32_t width, int32_t sx,
                    int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r) {
  if (kind != kDrawLine && kind != kDrawArcCw && kind != kDrawArcCcw) return 1;
  const bool mirrored = sc->viewMode != 0;
  Arc a{{sx, sy}, {ex, ey}, {cx, cy}, r};
  // The helpers draw both arc kinds alike, as a kDrawArcCw arc arrives with its ends already
  // exchanged; only the view matters here.
  if (kind != kDrawLine && mirrored) std::swap(a.s, a.e);
  if (thin || mode == 1) {
    ThinElement(sc, kind, a, mirrored);
    return 1;
  }
  const int32_t h = width / 2;
  if (kind == kDrawLine) {
    // A line of width 0 or 1 has no half width to build a contour from, so it is drawn thin.
    if (h == 0)
      ThinElement(sc, kind, a, mirrored);
    else if (endShape == 1)
      SquareLine(sc, a.s, a.e, h);
    else
      RoundLine(sc, a.s, a.e, h, mode, mirrored);
    return 1;
  }
  WideArc(sc, a, h, mode, mirrored);
  return 1;
}
