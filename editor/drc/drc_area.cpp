// The check area of the design rule check: its set operations and the box
// tests of candidate items against it, and the option words of a run.
//
// Borders count as inside for the end tests of lines; the separation tests
// (IsSeparateRect) report boxes that only touch, or overlap by less than one
// unit, as apart.
#include "editor/drc/drc_area.h"

#include <algorithm>

#include "core/base/check/fill_geometry.h"
#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"

namespace {

// The one area shared by the run. The DrcArea_Set functions overwrite it, and the tests that take
// no area argument read it, so the matching Set must come first.
DrcCheckArea& Area() { return DrcRun_State().area; }

DrcCheckArea Grown(DrcCheckArea b, int32_t c) { return {b.minX - c, b.minY - c, b.maxX + c, b.maxY + c}; }

DrcCheckArea Union(DrcCheckArea a, const DrcCheckArea& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// Y grows upward, so the top of the rectangle is maxY.
LtrbRect Ltrb(const DrcCheckArea& b) { return LtrbRect{b.minX, b.maxY, b.maxX, b.minY}; }

bool ApartFrom(const DrcCheckArea& b, const DrcCheckArea& a) { return IsSeparateRect(Ltrb(b), Ltrb(a)) != 0; }
bool Apart(const DrcCheckArea& b) { return ApartFrom(b, Area()); }

bool InsideOf(const DrcCheckArea& a, int32_t x, int32_t y) {
  return x >= a.minX && x <= a.maxX && y >= a.minY && y <= a.maxY;
}
bool Inside(int32_t x, int32_t y) { return InsideOf(Area(), x, y); }

// The last primitive of the outer contour, kept within the piece.
int32_t OuterLast(const DrcFillPiece& piece) { return std::min(piece.secondCount, piece.Last()); }

}  // namespace

// Starts from the box of the two ends and, for an arc about (dx, dy) with radius length, pushes
// out each side whose extreme point the arc passes.
DrcCheckArea DrcArea_LineBox(const DRCLA& prim, int32_t c) {
  DrcCheckArea b{std::min(prim.x1, prim.x2), std::min(prim.y1, prim.y2), std::max(prim.x1, prim.x2),
                 std::max(prim.y1, prim.y2)};
  if ((prim.flags & kDrclaFlagArc) != 0) {
    // Pseudo-angles 0 +x, 1 +y, 2 -x, 3 -y; the arc runs counter-clockwise
    // from its first end, so the end angle is taken above the start angle.
    const double start = drcArcAngleCal(prim.x1 - prim.dx, prim.y1 - prim.dy, prim.length);
    double end = drcArcAngleCal(prim.x2 - prim.dx, prim.y2 - prim.dy, prim.length);
    // Equal ends become a whole turn, so a full circle reaches all four sides.
    if (end <= start) end += 4;
    for (int k = 1; k <= 4; ++k) {
      // An extreme lying before the start is met one turn later. An arc from 3.5 to 0.5 has its
      // end at 4.5: k = 1, 2 and 3 become 5, 6 and 7 and are skipped, while k = 4 stays 4 and sets
      // maxX.
      const double t = start > k ? k + 4 : k;
      if (t > end) continue;
      if (k == 1) b.maxY = prim.dy + prim.length;
      if (k == 2) b.minX = prim.dx - prim.length;
      if (k == 3) b.minY = prim.dy - prim.length;
      if (k == 4) b.maxX = prim.dx + prim.length;
    }
  }
  return Grown(b, c);
}

// The clearance goes in twice, once per primitive and once at the end, which is why the empty case
// grows by 2 * c. An outline from 0 to 100 with c = 10 gives -20 to 120. Only the outer contour
// counts.
DrcCheckArea DrcArea_FillBox(const DrcFillPiece& piece, int32_t c) {
  if (piece.prims.empty()) return Grown(DrcCheckArea{}, 2 * c);
  const DRCLA& first = piece.prims[0];
  DrcCheckArea b{first.x1, first.y1, first.x1, first.y1};
  for (int32_t i = 0; i <= OuterLast(piece); ++i) b = Union(b, DrcArea_LineBox(piece.prims[static_cast<size_t>(i)], c));
  return Grown(b, c);
}

DrcCheckArea DrcArea_FillApartBox(const DrcFillPiece& piece, int32_t g) {
  if (piece.prims.empty()) return Grown(DrcCheckArea{}, g + 3);
  const DRCLA& first = piece.prims[0];
  DrcCheckArea b{first.x1, first.y1, first.x1, first.y1};
  if (piece.secondCount == 0) {
    // A single element: a full circle that starts and ends at its rightmost point.
    b = {first.x1 - 2 * first.length, first.y1 - first.length, first.x1, first.y1 + first.length};
  } else {
    for (int32_t i = 0; i <= OuterLast(piece); ++i) {
      DrcCheckArea e;
      DrcLineSearchAreaSet2(0, &piece.prims[static_cast<size_t>(i)], &e.minX, &e.minY, &e.maxX, &e.maxY);
      b = Union(b, e);
    }
  }
  return Grown(b, g + 3);
}

int DrcArea_SetPoint(int32_t c, const DrcFlashRec* pad) {
  Area() = {pad->x - c, pad->y - c, pad->x + c, pad->y + c};
  return 0;
}

int DrcArea_SetLine(int32_t c, const DRCLA* prim) {
  Area() = DrcArea_LineBox(*prim, c);
  return 0;
}

// Takes no clearance, and returns 1 where the other Set functions return 0. The minimum and
// maximum keep the box in order when the text is turned and its corners change sides.
int DrcArea_SetText(TextRec text) {
  // Lower-left and upper-right x, upper-left and lower-right y.
  const int32_t x1 = text.corner[1].x, x2 = text.corner[2].x, y1 = text.corner[0].y, y2 = text.corner[3].y;
  Area() = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  return 1;
}

int DrcArea_SetFill(int32_t c, const DrcFillPiece* piece) {
  Area() = DrcArea_FillBox(*piece, c);
  return 0;
}

// Stored as given: each minimum must not exceed its maximum, or the inside tests find no point.
int DrcArea_SetBox(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  Area() = {minX, minY, maxX, maxY};
  return 0;
}

int DrcArea_FillApart(const DrcFillPiece* piece) { return DrcArea_FillApartGrown(piece, 0); }

// 1 means the piece is clear of the area, the opposite sense of the Hit functions.
int DrcArea_FillApartGrown(const DrcFillPiece* piece, int32_t g) {
  return Apart(DrcArea_FillApartBox(*piece, g)) ? 1 : 0;
}

int DrcArea_HitFlash(DRCLA arc) { return DrcArea_HitFlashIn(Area(), arc); }

int DrcArea_HitLine(DRCLA line, int32_t w) { return DrcArea_HitLineIn(Area(), line, w); }

// Tests the box of the whole circle even for a partial arc, so an arc can count as a hit though
// its drawn part lies outside the area.
int DrcArea_HitFlashIn(const DrcCheckArea& a, const DRCLA& arc) {
  const int32_t r = arc.length + 3;
  return ApartFrom({arc.dx - r, arc.dy - r, arc.dx + r, arc.dy + r}, a) ? 0 : 1;
}

int DrcArea_HitLineIn(const DrcCheckArea& a, const DRCLA& line, int32_t w) {
  const int32_t h = w / 2;
  if (InsideOf(a, line.x1, line.y1)) return 1;
  if (InsideOf(a, line.x2, line.y2)) return 2;
  if (InsideOf(a, line.x1 - h, line.y1 - h)) return 1;
  if (InsideOf(a, line.x2 + h, line.y2 - h)) return 2;
  if (InsideOf(a, line.x1 - h, line.y1 + h)) return 1;
  if (InsideOf(a, line.x2 + h, line.y2 + h)) return 2;
  // From here only the boxes are compared, without the width, so 4 means a possible crossing. With
  // an area from 0 to 100 both ways, a line from (-50, 60) to (60, 170) gives 4 though it passes
  // above the corner.
  if (std::max(line.x1, line.x2) < a.minX || std::min(line.x1, line.x2) > a.maxX) return 0;
  if (std::max(line.y1, line.y2) < a.minY || std::min(line.y1, line.y2) > a.maxY) return 0;
  return 4;
}

int DrcArea_HitLineExact(DRCLA line) {
  if (Inside(line.x1, line.y1)) return 1;
  if (Inside(line.x2, line.y2)) return 2;
  const DrcCheckArea& a = Area();
  // Left, top, right and bottom edge.
  const int32_t edges[4][4] = {{a.minX, a.minY, a.minX, a.maxY},
                               {a.minX, a.maxY, a.maxX, a.maxY},
                               {a.maxX, a.maxY, a.maxX, a.minY},
                               {a.maxX, a.minY, a.minX, a.minY}};
  // The first edge that reports a crossing decides the result; later edges are not tried.
  for (const auto& e : edges) {
    if (Kouten_Count_Check(line.x1, line.y1, line.x2, line.y2, e[0], e[1], e[2], e[3]) == 0) continue;
    const FmtXY p = Kouten_LineLine(line.x1, line.y1, line.x2, line.y2, e[0], e[1], e[2], e[3]);
    const int onEdge = OnLinePointCheck(p.x, p.y, e[0], e[1], e[2], e[3]);
    if (onEdge != 0) return onEdge;
    return OnLinePointCheck(p.x, p.y, line.x1, line.y1, line.x2, line.y2) != 0 ? 3 : 0;
  }
  return 0;
}

// count is the end index, not a number of items from first: first 2 with count 5 tests items 2, 3
// and 4. A negative first starts at 0.
int32_t DrcArea_MarkItems(int32_t w, uint32_t m, int32_t first, int32_t count, DRCLA* prims) {
  int32_t marked = 0;
  for (int32_t i = std::max(first, 0); i < count; ++i) {
    DRCLA& p = prims[i];
    // Clearing first removes a mark left by an earlier area. m must not contain kDrclaFlagArc,
    // which is read just below to choose the test.
    p.flags &= ~m;
    const int hit = (p.flags & kDrclaFlagArc) != 0 ? DrcArea_HitFlash(p) : DrcArea_HitLine(p, w);
    if (hit == 0) continue;
    p.flags |= m;
    ++marked;
  }
  return marked;
}

void DrcArea_LinesBox(const DRCLA* prims, int32_t count, int32_t* minX, int32_t* minY, int32_t* maxX,
                      int32_t* maxY) {
  constexpr int32_t kFar = 150000000;
  // Starts inside out so that the first primitive sets all sides. With count 0 the caller gets
  // this reversed box back, minimum above maximum. Arcs count by their ends only, unlike in
  // DrcArea_LineBox.
  DrcCheckArea b{kFar, kFar, -kFar, -kFar};
  for (int32_t i = 0; i < count; ++i) {
    const DRCLA& p = prims[i];
    b = Union(b, {std::min(p.x1, p.x2), std::min(p.y1, p.y2), std::max(p.x1, p.x2), std::max(p.y1, p.y2)});
  }
  *minX = b.minX, *minY = b.minY, *maxX = b.maxX, *maxY = b.maxY;
}

int DrcOpt_Load(const DRCParam* param) {
  DrcCheckOptions& o = DrcRun_State().opt;
  // Back to the defaults first, so that nothing of an earlier run's options remains.
  o = DrcCheckOptions{};
  const uint32_t f = param->flags;
  const struct {
    uint32_t from;
    uint16_t to;
  } bits[] = {{kDrcCross, kDrcOptCross},           {kDrcTBranch, kDrcOptTBranch},
              {kDrcOverlapCheck, kDrcOptOverlap},  {kDrcNetCompare, kDrcOptNetCompare},
              {kDrcNoUnroutedPins, kDrcOptNoUnroutedPins}, {kDrcDrill, kDrcOptDrill}};
  // The run's option word has its own bits, so each is carried over by the table; a parameter flag
  // without a row here does not reach o.flags.
  for (const auto& b : bits)
    if ((f & b.from) != 0) o.flags = static_cast<uint16_t>(o.flags | b.to);
  o.signalTable = (f & kDrcNetRulesFirst) != 0 ? 1 : 0;
  o.ratsDelete = (f & kDrcDeleteRats) != 0 ? 1 : 0;
  o.netDigits = param->netListDigits;
  std::copy(std::begin(param->tolerance), std::end(param->tolerance), o.pairTolerance);
  return 1;
}
