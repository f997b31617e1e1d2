/*
 * Converters gather an entity's coordinates group by group, turn them into design points through
 * the source, and hand them to AddLine, AddArc or AddCircle, which meet in Insert. There the first
 * pass merely counts the record and the second stores it. The two polyline converters read a
 * header and leave the segments to Vertices, whose widths may claim rows in the line and size
 * tables during the second pass. Figures that do not fit are dropped with a flag in the shared
 * DxfInRun() state and still count as success; a false or 0 result means a record was refused. A
 * converter stops at its entity's closing group, so the groups it depends on must come earlier.
 */
#include "editor/exchange/dxf_in_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"
#include "core/tables/table_fields.h"
#include "editor/plot/out_files.h"
#include "platform/sjis.h"

namespace {

constexpr int16_t kKindLine = 1297;
constexpr int16_t kKindArcCw = 1313;
constexpr int16_t kKindArcCcw = 1314;
constexpr double kPi = 3.141592653589794;
// Compared with the raw group value of a top-level ARC, before any conversion to design units.
constexpr double kArcValueLimit = 21474.0;

// Codes whose value line is dropped along with them. Without this a value could pass for a code: a
// layer named "10" after group 8 would be read as an x coordinate.
#define DXF_COMMON_SKIP "1", "2", "3", "4", "5", "6", "7", "8", "30", "70", "62", "72"

bool Fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
FmtXY Xy(DxfPt p) { return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)}; }

// The single way into the design for this code. While measuring, nothing is stored and the answer
// of the count is passed on; otherwise a failed insertion sets addFailed, which makes the reader
// stop the file.
bool Insert(DxfSource& s, QNFigRec& rec) {
  if (s.measure) return s.measure->Add(false);
  DataPH* page = nullptr;
  if (PDL_InsertNewData(s.level, &rec, &page)) return true;
  DxfInRun().addFailed = 1;
  return false;
}

// A straight line when both ends lie in the work area, else the flag.
bool AddLine(DxfSource& s, int32_t lineNo, DxfPt a, DxfPt b) {
  // Leaving the line out is not a failure: the result stays true so that reading goes on, and the
  // flag brings the message at the end.
  if (!DxfInArea(a) || !DxfInArea(b)) {
    DxfInRun().outOfArea = 1;
    return true;
  }
  QNFigRec rec{};
  PDL_MakeNewQNLine(kKindLine, &rec, lineNo, -1, -1, -1, Xy(a).x, Xy(a).y, Xy(b).x, Xy(b).y);
  return Insert(s, rec);
}

// The range test guards the narrowing of centre and radius to 32 bits. A flat arc can have its
// centre far away although both ends are in the work area. The ends are not tested here; callers
// must have done that.
bool AddArc(DxfSource& s, int32_t lineNo, int16_t kind, DxfPt a, DxfPt b, DxfPt c, int64_t r) {
  if (!Fits32(c.x) || !Fits32(c.y) || !Fits32(r)) {
    DxfInRun().outOfArea = 1;
    return true;
  }
  QNFigRec rec{};
  FmtXY start = Xy(a), end = Xy(b), centre = Xy(c);
  int32_t radius = static_cast<int32_t>(r);
  PDL_MakeNewQNArc(kind, &rec, lineNo, -1, -1, -1, kPdlArcGiven, &start, &end, nullptr, &centre, &radius);
  return Insert(s, rec);
}

bool AddCircle(DxfSource& s, int32_t lineNo, DxfPt c, int64_t r) {
  if (!Fits32(c.x) || !Fits32(c.y) || !Fits32(r)) {
    DxfInRun().outOfArea = 1;
    return true;
  }
  QNFigRec rec{};
  // A full circle is given by centre and radius, so both end points are passed as zero.
  FmtXY start{}, end{}, centre = Xy(c);
  int32_t radius = static_cast<int32_t>(r);
  PDL_MakeNewQNArc(kKindArcCcw, &rec, lineNo, -1, -1, -1, kPdlArcFullCircle, &start, &end, nullptr, &centre,
                   &radius);
  return Insert(s, rec);
}

// The points are narrowed to 32 bits, so they must already have passed the work-area test.
int32_t Chord(DxfPt a, DxfPt b) {
  return Distance_Pnt_to_Pnt(Xy(a).x, Xy(a).y, Xy(b).x, Xy(b).y);
}

// A bulged segment of a POLYLINE, both ends in the work area.
bool BulgeSegment(DxfSource& s, int32_t lineNo, DxfPt a, DxfPt b, double bulge) {
  if (!std::isfinite(bulge)) {
    DxfInRun().outOfArea = 1;
    return true;
  }
  const bool block = !s.TopLevel();
  // A bulge is the tangent of a quarter of the arc's angle, so h is half that angle and the radius
  // is half the chord divided by sin h. Bulge 1 gives h = 90 degrees and a radius of half the
  // chord, a semicircle. Bulge 0 would divide by zero; the caller draws a plain line for it.
  const double h = 2.0 * std::atan(std::fabs(bulge));
  const double drawing = (Chord(a, b) / 2.0 / kUnitsPerMm) / std::sin(h);
  const double design = drawing * kUnitsPerMm;
  // Counterclockwise arcs at the top level are rounded, the others cut toward zero: 1000.6 becomes
  // 1001 or 1000.
  const double r = bulge > 0 && !block ? std::round(design) : std::trunc(design);
  // Written as a negated comparison so that a NaN is refused too, before the cast to an integer.
  if (!(r < 2147483648.0)) {
    DxfInRun().outOfArea = 1;
    return true;
  }
  DxfPt centre;
  int16_t status;
  // A clockwise arc is handed over with its ends swapped, which makes it counterclockwise for the
  // centre search. The centre then lies left of the chord up to a semicircle and right of it
  // beyond, when the bulge exceeds 1 in size.
  if (bulge > 0)
    status = DxfArcCentre(block ? bulge >= 1 : bulge > 1, a.x, a.y, b.x, b.y, static_cast<int64_t>(r), &centre);
  else
    status = DxfArcCentre(block ? bulge <= -1 : bulge < -1, b.x, b.y, a.x, a.y, static_cast<int64_t>(r), &centre);
  // No centre: the two points coincide (nothing to draw) or the radius came
  // out shorter than the half chord (the chord is drawn).
  if (status == 1) return true;
  if (status == 2) return AddLine(s, lineNo, a, b);
  return AddArc(s, lineNo, bulge > 0 ? kKindArcCcw : kKindArcCw, a, b, centre, static_cast<int64_t>(r));
}

// What the header readers pass to Vertices.
struct PolyHead {
  int32_t flags = 0;
  // Set from group 90 of an LWPOLYLINE; it stays 0 for a POLYLINE, which ends at SEQEND instead.
  int32_t count = 0;
  int64_t width = 0;
  bool pendingVertex = false;  // the header ended at the first vertex's group 10
};

int32_t LineNoOfWidth(DxfSource& s, int64_t width) {
  // A width that a table row cannot hold counts as no width.
  // The first pass leaves the tables as they are.
  if (width <= 0 || width == kDxfBad || s.measure) return s.lineNo;
  return DxfWidthToLineNo(s.ctx, static_cast<int32_t>(width), s.log);
}

// The widths a vertex gives the segment after it (groups 40 and 41); -1
// where the vertex gives none and the polyline's own width holds.
struct SegmentWidths {
  int64_t start = -1, end = -1;
};

// A design line has one width: a segment whose width changes along it is
// drawn at the wider end, and the log says so.
int64_t WidthOf(DxfSource& s, const SegmentWidths& w, int64_t polyWidth) {
  // A missing start width falls back to the polyline's, a missing end width to the start. With a
  // polyline width of 500, a start of 800 alone gives 800 without a log line; a start of 800 and
  // an end of 200 gives 800 and is logged.
  const int64_t a = w.start >= 0 ? w.start : polyWidth, b = w.end >= 0 ? w.end : a;
  if (a == b) return a;
  const int64_t wide = std::max(a, b);
  char text[200];
  const std::string what = plat::ToSjis("幅の変わる線分を太い方の幅");
  if (s.TopLevel())
    std::snprintf(text, sizeof text, "L%3d: %s %.5f\n", s.counter ? *s.counter : 0, what.c_str(), wide / kUnitsPerMm);
  else
    std::snprintf(text, sizeof text, "%s, %s %.5f\n", s.place->name.c_str(), what.c_str(), wide / kUnitsPerMm);
  s.Log(text);
  DxfInRun().skipped = 1;
  return wide;
}

// The vertices of a POLYLINE (lw false) or an LWPOLYLINE up to their end.
// Each segment is a line, or an arc when the vertex before it has a bulge;
// a closed polyline gets the segment from its last vertex back to its first
// in the same way.
bool Vertices(DxfSource& s, int32_t lineNo, const PolyHead& head, bool lw) {
  const bool top = s.TopLevel();
  // At the top level a POLYLINE's segment left out still moves the previous
  // point on; elsewhere the next segment starts from the last vertex kept.
  const bool advanceOnSkip = top && !lw;
  double x = 0.0, bulge = 0.0;
  SegmentWidths widths;
  DxfPt first, prev, last;
  int64_t vertices = 0, segments = 0;
  bool pending = head.pendingVertex, ended = false, ok = true;
  // Two results are kept apart: the return value is false for a segment outside the work area,
  // while 'ok' turns false when a record could not be added and ends the loop.
  auto segment = [&](DxfPt a, DxfPt b) {
    if (!DxfInArea(a) || !DxfInArea(b)) {
      DxfInRun().outOfArea = 1;
      return false;
    }
    const int64_t width = WidthOf(s, widths, head.width);
    // The polyline's own width already has its line number, so the tables are searched just for a
    // differing one.
    const int32_t no = width == head.width ? lineNo : LineNoOfWidth(s, width);
    ok = bulge == 0.0 ? AddLine(s, no, a, b) : BulgeSegment(s, no, a, b, bulge);
    return true;
  };
  // Runs when the y value arrives, so x must have been read before it. The bulge and widths in
  // hand still belong to the previous vertex and shape the segment ending here; they are cleared
  // afterwards for the new vertex's own values.
  auto vertex = [&](double y) {
    const DxfPt v = s.Point(x, y);
    last = v;
    if (++vertices == 1) {
      first = prev = v;
      return;
    }
    ++segments;
    // Take A inside, B outside, C inside. Where the point moves on, A-B and B-C are both dropped;
    // where it does not, A stays the start and A-C is drawn.
    if (!segment(prev, v) && !advanceOnSkip) return;
    prev = v;
    bulge = 0.0;
    widths = {};
  };
  while (ok) {
    // The header reader has already consumed this "10" line, so it is handled again instead of
    // reading the next one.
    if (pending) {
      pending = false;
    } else if (!s.Next()) {
      ended = true;
      break;
    }
    if (DxfCodeIn(s.code, {DXF_COMMON_SKIP}) || (!lw && !top && s.Is("66"))) {
      if (!s.Next()) ended = true;
      if (ended) break;
      continue;
    }
    const bool isBulge = s.Is("42"), isX = s.Is("10"), isY = s.Is("20"), isStart = s.Is("40"), isEnd = s.Is("41");
    if (isBulge || isX || isY || isStart || isEnd) {
      if (!s.Next()) {
        ended = true;
        break;
      }
      const double v = s.Number();
      // Negative widths are raised to 0 because -1 is kept for a width not given.
      if (isBulge) bulge = v;
      else if (isX) x = v;
      else if (isStart || isEnd) (isStart ? widths.start : widths.end) = std::max<int64_t>(DxfToDesign(v), 0);
      else vertex(v);
      continue;
    }
    // Other lines of a POLYLINE, such as "0" and "VERTEX", are passed over one at a time until
    // SEQEND. For an LWPOLYLINE with count 4, three segments must have been met first; those left
    // out count too.
    if (!lw) {
      if (s.Is("SEQEND")) break;
      continue;
    }
    // An LWPOLYLINE ends at the first foreign line once its vertices are in.
    if (segments >= int64_t{head.count} - 1) break;
  }
  if (!ok) return false;
  if (ended) return true;  // a file cut inside the polyline: no closing segment
  // An LWPOLYLINE is closed by its flag 1; a POLYLINE by any flag bit. A
  // last vertex on the first one already closes it.
  const bool closed = lw ? (head.flags & 1) != 0 : head.flags != 0;
  // The bulge and widths read after the last vertex have not been cleared yet, so they shape the
  // closing segment.
  if (closed && vertices >= 2 && (last.x != first.x || last.y != first.y)) segment(last, first);
  return ok;
}

}  // namespace

// Goes from the chord's midpoint along its normal by k, the root of r² - h², where h is half the
// chord. From (0,0) to (6,0) with r = 5, h is 3 and k is 4: the centre is (3,4), or (3,-4) with
// 'right'.
int16_t DxfArcCentre(int right, int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t r, DxfPt* centre) {
  if (x1 == x2 && y1 == y2) return 1;
  const double dx = static_cast<double>(x2 - x1), dy = static_cast<double>(y2 - y1);
  const double h = std::hypot(dx, dy) / 2.0;
  const double mx = (static_cast<double>(x1) + static_cast<double>(x2)) / 2.0;
  const double my = (static_cast<double>(y1) + static_cast<double>(y2)) / 2.0;
  const double R = static_cast<double>(r);
  // Cutting the half chord forgives a radius that lost its fraction: a chord of 7 with radius 3
  // compares 3 with 3 and takes the midpoint as centre. When ht is below the whole number R, h is
  // too, so the root below is of a positive number.
  const double ht = std::trunc(h);
  if (ht > R) return 2;
  double cx = mx, cy = my;
  if (ht < R) {
    const double k = std::sqrt(R * R - h * h);
    const double ox = k * dy / (2.0 * h), oy = k * dx / (2.0 * h);
    cx = right ? mx + ox : mx - ox;
    cy = right ? my - oy : my + oy;
  }
  // Values too large for 64 bits, and NaN, become kDxfBad, since casting them would be undefined.
  auto round = [](double v) { return std::fabs(v) < 4.0e18 ? static_cast<int64_t>(std::round(v)) : kDxfBad; };
  *centre = {round(cx), round(cy)};
  return 0;
}

// A line-table row gets its width from a row of the size table, so a new width may need a change
// in both. The order matters: an existing line row is reused first, then a base size is found or
// made, and last an empty line row is tied to it.
int32_t DxfWidthToLineNo(DDMContext* ctx, int32_t width, std::string* log) {
  void* lines = TLL_Of(ctx);
  DataPH* sizes = TSZ_Of(ctx);
  if (!lines) return 0;
  const int32_t rows = TLL_Get_ZLinTbl_UseNum(lines);
  for (int32_t k = 1; k < rows; ++k)
    if (TLL_Get_ZLinWidth(ctx, lines, k) == width) return k;
  int32_t base = 0;
  if (sizes) {
    const int32_t n = TSZ_Get_LinTbl_UseNum(sizes);
    for (int32_t k = 1; k <= n && !base; ++k) {
      const TszTblRec* r = TSZ_Get_TszTblRec(sizes, k);
      // An existing size row serves when it carries its own number, has shape 0 and low flag bits
      // other than 1, and its outX equals the width.
      if (r->number == k && r->shape == 0 && (r->flags & 3) != 1 && r->outX == width) base = k;
    }
    // Free size rows, those with outX 0, are taken from the end of the table downward.
    for (int32_t k = n; k >= 1 && !base; --k) {
      TszTblRec* r = TSZ_Get_TszTblRec(sizes, k);
      if (r->number != k || r->outX != 0) continue;  // row 0 stands in for a missing number
      r->outX = width;
      r->outY = 0;
      r->flags &= ~3u;
      r->shape = 0;
      base = k;
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeAPSizeTable, 0, 0, k, 0, 0, 0, sizeof *r, r);
    }
  }
  for (int32_t k = 1; k < rows; ++k) {
    if (TLL_Get_ZLinWidth(ctx, lines, k) != 0) continue;
    LineTbl_SetEntry(lines, k, base);
    char text[64];
    std::snprintf(text, sizeof text, "%s %d \n", plat::ToSjis("ライン番号更新").c_str(), k);
    if (log) *log += text;
    DxfInRun().lineTableUpdated = 1;
    // The row is read back after the change so that the update sent to the member client carries
    // what the table now holds.
    ZLinTbl row{};
    LineTbl_GetRow(&row, lines, k);
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeLineTable, 0, 0, k, 0, 0, 0, sizeof row, &row);
    return k;
  }
  return 0;
}

// Group 21 completes the line, and coordinates not given before it count as 0. If the file ends
// first, nothing is drawn and the result is still 1.
int DxfConvLine(DxfSource& s) {
  double x1 = 0, y1 = 0, x2 = 0;
  int result = 1;
  DxfGroups(s, {DXF_COMMON_SKIP, "100"}, [&]() -> DxfGroupAnswer {
    double v = 0.0;
    const bool end = s.Is("21");
    double* to = s.Is("10") ? &x1 : s.Is("20") ? &y1 : s.Is("11") ? &x2 : end ? &v : nullptr;
    if (!to) return kDxfOther;
    if (!DxfValue(s, to)) return kDxfDone;
    if (!end) return kDxfUsed;
    result = AddLine(s, s.lineNo, s.Point(x1, y1), s.Point(x2, v)) ? 1 : 0;
    return kDxfDone;
  });
  return result;
}

// Draws the outline of the triangle formed by the first three corners, completed by group 22.
// AddLine tests the sides separately, so one outside the work area does not stop the others.
int DxfConvSolid(DxfSource& s) {
  double c[6] = {};
  int result = 1;
  static const char* const kCodes[6] = {"10", "20", "11", "21", "12", "22"};
  DxfGroups(s, {DXF_COMMON_SKIP}, [&]() -> DxfGroupAnswer {
    int i = 0;
    while (i < 6 && !s.Is(kCodes[i])) ++i;
    if (i == 6) return kDxfOther;
    if (!DxfValue(s, &c[i])) return kDxfDone;
    if (i < 5) return kDxfUsed;
    const DxfPt p[3] = {s.Point(c[0], c[1]), s.Point(c[2], c[3]), s.Point(c[4], c[5])};
    for (int k = 0; k < 3 && result; ++k) result = AddLine(s, s.lineNo, p[k], p[(k + 1) % 3]) ? 1 : 0;
    return kDxfDone;
  });
  return result;
}

// Centre and radius must precede group 50, because the end points are computed as soon as their
// angles are read. Group 51 completes the arc, which runs counterclockwise from start to end.
int DxfConvArc(DxfSource& s) {
  double cx = 0, cy = 0, r = 0;
  bool overLimit = false;
  DxfPt start;
  int result = 1;
  auto pointAt = [&](double degrees) {
    double x, y;
    OutPointToReal(degrees / 180.0 * kPi, cx, cy, r, &x, &y);
    return s.Point(x, y);
  };
  DxfGroups(s, {DXF_COMMON_SKIP}, [&]() -> DxfGroupAnswer {
    double v = 0.0;
    const bool value = s.Is("10") || s.Is("20") || s.Is("40");
    const bool angle = s.Is("50") || s.Is("51");
    if (!value && !angle) return kDxfOther;
    const bool end = s.Is("51");
    // The code is judged before DxfValue, which moves the source on to the value line.
    const char which = s.code[0] == '1' ? 'x' : s.code[0] == '2' ? 'y' : 'r';
    if (!DxfValue(s, &v)) return kDxfDone;
    if (value) {
      (which == 'x' ? cx : which == 'y' ? cy : r) = v;
      // Only remembered here: reading continues to group 51, so the rest of the entity is not left
      // behind for the caller.
      if (s.TopLevel() && v > kArcValueLimit) overLimit = true;
      return kDxfUsed;
    }
    if (!end) {
      start = pointAt(v);
      return kDxfUsed;
    }
    const DxfPt finish = pointAt(v);
    if (overLimit) {
      DxfInRun().overLimit = 1;
      return kDxfDone;
    }
    const DxfPt centre = s.Point(cx, cy);
    const int64_t radius = DxfToDesign(r);
    if (!DxfInArea(start) || !DxfInArea(finish) || radius == kDxfBad) {
      DxfInRun().outOfArea = 1;
      return kDxfDone;
    }
    result = AddArc(s, s.lineNo, kKindArcCcw, start, finish, centre, radius) ? 1 : 0;
    return kDxfDone;
  });
  return result;
}

int DxfConvCircle(DxfSource& s) {
  double cx = 0, cy = 0;
  int result = 1;
  DxfGroups(s, {DXF_COMMON_SKIP}, [&]() -> DxfGroupAnswer {
    double v = 0.0;
    const bool end = s.Is("40");
    double* to = s.Is("10") ? &cx : s.Is("20") ? &cy : end ? &v : nullptr;
    if (!to) return kDxfOther;
    if (!DxfValue(s, to)) return kDxfDone;
    if (!end) return kDxfUsed;
    const int64_t r = DxfToDesign(v);
    // The work-area test uses the circle's point at angle 0: centre (10,5) with radius 3 is tested
    // at (13,5). Inside a block that point must lie in the area both before and after placing.
    const DxfPt local{DxfToDesign(cx), DxfToDesign(cy)};
    const DxfPt unplaced{DxfAdd(local.x, r), local.y};
    DxfPt centre, start;
    bool inside;
    if (s.TopLevel()) {
      centre = s.Point(cx, cy);
      start = {DxfAdd(centre.x, r), centre.y};
      inside = DxfInArea(start);
    } else {
      centre = s.Place(local);
      start = s.Place(unplaced);
      inside = DxfInArea(start) && DxfInArea(unplaced);
    }
    if (!inside || r == kDxfBad) {
      DxfInRun().outOfArea = 1;
      return kDxfDone;
    }
    result = AddCircle(s, s.lineNo, centre, r) ? 1 : 0;
    return kDxfDone;
  });
  return result;
}

// The header ends at group 40 or at the first VERTEX, so the flags of group 70 count only before
// that. Its own 10 and 20 are skipped and never become a vertex.
int DxfConvPolyline(DxfSource& s) {
  PolyHead head;
  double v = 0.0;
  bool ended = false;
  const std::initializer_list<const char*> skip = {"1", "66", "2", "3", "4", "5", "6", "7", "8", "30", "62", "72",
                                                   "10", "20"};
  const bool complete = DxfGroups(s, skip, [&]() -> DxfGroupAnswer {
    if (s.Is("VERTEX")) return kDxfDone;
    if (s.Is("70") || s.Is("40")) {
      const bool width = s.Is("40");
      if (!DxfValue(s, &v)) return ended = true, kDxfDone;
      if (!width) return head.flags = s.Whole(), kDxfUsed;
      head.width = DxfToDesign(v);
      return kDxfDone;
    }
    return kDxfOther;
  });
  if (!complete || ended) return 1;
  if (head.width < 0) head.width = 0;
  return Vertices(s, LineNoOfWidth(s, head.width), head, false) ? 1 : 0;
}

// Count and flags must come before group 43 or the first group 10, either of which ends the
// header. After 43 Vertices reads the first "10" itself; otherwise pendingVertex tells it that the
// line was already taken.
int DxfConvLwPolyline(DxfSource& s) {
  PolyHead head;
  double v = 0.0;
  bool ended = false;
  const std::initializer_list<const char*> skip = {"1", "2", "3", "4", "5", "6", "7", "8", "30", "62", "72", "20"};
  const bool complete = DxfGroups(s, skip, [&]() -> DxfGroupAnswer {
    // Without a constant width the header ends at the first vertex.
    if (s.Is("10")) return head.pendingVertex = true, kDxfDone;
    if (s.Is("70") || s.Is("90") || s.Is("43")) {
      const char c = s.code[0];
      if (!DxfValue(s, &v)) return ended = true, kDxfDone;
      if (c == '7') return head.flags = s.Whole(), kDxfUsed;
      if (c == '9') return head.count = s.Whole(), kDxfUsed;
      head.width = DxfToDesign(v);
      return kDxfDone;
    }
    return kDxfOther;
  });
  if (!complete || ended) return 1;
  if (head.width < 0) head.width = 0;
  return Vertices(s, LineNoOfWidth(s, head.width), head, true) ? 1 : 0;
}
