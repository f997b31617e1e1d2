// The copper gap of a pair measured exactly, and the clearance kernel's
// results settled by it.
//
// The kernel measures lines through pads put at truncated feet and rounds its
// distances to whole units, asking a diagonal gap to stay one unit under the
// clearance; a gap a fraction of a unit under it can then pass. The check
// asks the kernel first and, for the shapes measured here, lets the exact gap
// decide between "no finding" and "closer than the clearance": round-ended
// lines and arcs (arcs as arcs), round pads and oblong pads. Overlaps, holes,
// rectangles and square-ended lines are left to the kernel's rules.
#pragma once
#include <optional>

#include "core/base/check/drc_records.h"

// Copper as a core (a point, a segment or an arc) grown by a radius.
struct DrcExactShape {
  enum Kind { kPoint, kSegment, kArc } kind = kPoint;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the point, or the ends (an arc's counterclockwise)
  double cx = 0, cy = 0, r = 0;           // an arc's centre and radius
  double grow = 0;
};

// The shapes measured exactly; nothing for the others.
std::optional<DrcExactShape> DrcExact_Line(const DRCLA& line);
std::optional<DrcExactShape> DrcExact_Pad(const DrcPadShape& pad);

struct DrcExactGap {
  double gap;            // between the two coppers; negative when they overlap
  double ax, ay, bx, by;  // the nearest points on the two coppers
};
DrcExactGap DrcExact_Gap(const DrcExactShape& a, const DrcExactShape& b);

// The kernel's checks, settled by the exact gap where both shapes are
// measured here: a kernel 0 whose copper lies closer than the clearance
// becomes a contact (gap rounded down, points recorded when they improve the
// record); a kernel contact at or beyond the clearance becomes 0 and leaves
// the record as it found it. Other results stand.
int DrcExact_LinLin(DRCLA* a, DRCLA* b, DrcCheckResult* r);
int DrcExact_PadLin(const DrcPadShape& a, DRCLA* b, DrcCheckResult* r);
int16_t DrcExact_PadPad(const DrcPadShape& a, const DrcPadShape& b, DrcCheckResult* r);
