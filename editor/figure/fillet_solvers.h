// Fillets where a figure line meets an arc and where two arcs meet (two
// lines are core/base/geometry's calc_Fillet), and the plane steps they are
// built from: offset curves and their crossings, the perpendicular foot on a
// segment, the tangent point on an arc, the sweep test of an arc and the
// choice between two crossings. Products of lengths are taken in doubles and
// truncated toward zero; pseudo-angles are doubles.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"

// A working copy of one line or arc.
inline constexpr uint16_t kOffsetCurveLine = 0;
inline constexpr uint16_t kOffsetCurveArc = 0x80;

struct OffsetCurve {
  uint16_t flags;  // kOffsetCurveLine or kOffsetCurveArc
  uint16_t kind;   // the figure kind: line, clockwise or counter-clockwise arc
  int32_t x1, y1;  // start
  int32_t x2, y2;  // end
  int32_t a, b;    // line: dx, dy (end - start); arc: centre
  int32_t c;       // line: length; arc: radius
  uint16_t lineNo;  // low half of the line-table number
};

// The working copy of a figure line or arc.
OffsetCurve OffsetCurveOf(const QNFigRec& rec);

// The pseudo-angle of (dx, dy) on a circle of the radius: growing
// counter-clockwise from +x through 0..4 (0 for radius 0 with dx, dy >= 0).
double OffsetLineLineCross(int32_t dx, int32_t dy, int32_t radius);
// The crossings of two circles (centres a, b; radii c), rounded: 0 to 2.
int OffsetParallelLA(const OffsetCurve& circle1, const OffsetCurve& circle2, int32_t x[2], int32_t y[2]);
// The crossings of the line through (x1, y1) with direction (a, b) and the
// circle (centre a, b; radius c), rounded: 0 to 2.
int OffsetParallelLL(const OffsetCurve& line, const OffsetCurve& circle, int32_t x[2], int32_t y[2]);

// A solver's answer: the tangent point on the first element, on the second,
// and the centre of the fillet arc.
struct FilletResult {
  int32_t t1x, t1y;
  int32_t t2x, t2y;
  int32_t cx, cy;
};

// The fillet of radius r at the corner (x, y) of a line and an arc, or of two
// arcs: four trials of offset curves in a fixed order, the first that gives
// a fillet wins. 0 with *out filled; -1 when none exists.
int FilletLineArc(int32_t x, int32_t y, int32_t r, QNFigRec line, QNFigRec arc, FilletResult* out);
int FilletArcArc(int32_t x, int32_t y, int32_t r, QNFigRec arc1, QNFigRec arc2, FilletResult* out);

// One trial: the crossing of the offset curves nearer the corner is the
// centre (cx[0], cy[0]); the tangent points (tx[0], ty[0]) on the first and
// (tx[1], ty[1]) on the second element must lie on them. 0 when the trial
// gives a fillet, else -1 (anything written then is meaningless).
int FilletCentreLineArc(const OffsetCurve& line, const OffsetCurve& arc, int32_t x, int32_t y,
                        const OffsetCurve& offset_line, const OffsetCurve& offset_circle, int32_t cx[2],
                        int32_t cy[2], int32_t tx[2], int32_t ty[2]);
int FilletCentreArcArc(const OffsetCurve& arc1, const OffsetCurve& arc2, int32_t x, int32_t y,
                       const OffsetCurve& offset1, const OffsetCurve& offset2, int32_t cx[2], int32_t cy[2],
                       int32_t tx[2], int32_t ty[2]);

// The foot of the perpendicular from (px, py) on the segment, truncated: 1
// when it lies outside the segment, else 0.
int PerpendicularFoot(int32_t px, int32_t py, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* fx,
                      int32_t* fy);
// The point of the arc's circle toward the fillet centre (cx, cy) as seen
// from the arc's centre, scaled by the offset circle's radius: 0 when it lies
// in the arc's sweep, -1 outside.
int ArcTangentPoint(int32_t cx, int32_t cy, const OffsetCurve& arc, const OffsetCurve& offset_circle, int32_t* tx,
                    int32_t* ty);
// 1 when (px, py) lies outside the arc's sweep, else 0. Both ends of a
// counter-clockwise arc are inside; of a clockwise arc the end is inside and
// the start outside.
int ArcPointInRange(int32_t px, int32_t py, const OffsetCurve& arc, int clockwise);
// Orders the two crossings so the one nearer (x, y) (|dx| + |dy|) comes
// first; equal distances keep the order. 0.
int NearerCrossingFirst(int32_t x, int32_t y, int32_t cx[2], int32_t cy[2]);
