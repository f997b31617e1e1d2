// Records of the clearance check shared by the check kernel, the check data
// preparation, the real-time check and the design rule check: the line/arc
// primitive, the pad shape, the pair result and the result codes. They live
// in memory only (never in a file or packet), so addresses are real pointers.
#pragma once
#include <cstdint>

// Result codes of the pair checks, in rising order of severity.
inline constexpr int16_t kDrcNone = 0;
inline constexpr int16_t kDrcContact = 1;      // closer than the required clearance
inline constexpr int16_t kDrcHoleContact = 2;  // contact with a hole (set by the real-time check)
inline constexpr int16_t kDrcCrossing = 3;     // a line's body crosses the other shape
inline constexpr int16_t kDrcTBranchA = 4;     // an end of the first line lies on the second's body
inline constexpr int16_t kDrcTBranchB = 5;     // an end of the second line lies on the first's body
inline constexpr int16_t kDrcOverlap = 6;      // two identical lines
inline constexpr int16_t kDrcMisconnect = 7;   // the shapes overlap or share an end point

// Kinds of a DRCLA.
inline constexpr uint16_t kDrclaLine = 1297;
inline constexpr uint16_t kDrclaArc = 1313;
// A part outline's full circle (start == end); only the design rule check
// makes it, and the kernel does not take it for an arc.
inline constexpr uint16_t kDrclaFullCircle = 1314;

// Bits the conversions add to DRCLA::flags (the rest is the source record's
// status word).
inline constexpr uint32_t kDrclaFlagArc = 0x80;
inline constexpr uint32_t kDrclaFlagHalfTurnOrMore = 0x40;
inline constexpr uint32_t kDrclaFlagLaterOutline = 0x100;
inline constexpr uint32_t kDrclaFlagLastEdge = 0x200;      // last primitive of a contour of a fill
inline constexpr uint32_t kDrclaFlagLastContour = 0x400;   // its last contour's last primitive
inline constexpr uint32_t kDrclaFlagEndsExchanged = 0x1000;
inline constexpr uint32_t kDrclaFlagFillEdge = 0x2000;
// Source bits the design rule check reads: either of the first pair keeps a
// line out of the run's arc report; either of the second keeps a pair of
// lines from being judged a T-branch.
inline constexpr uint32_t kDrclaFlagsNoArcReport = 0x20000 | 0x100000;
inline constexpr uint32_t kDrclaFlagsNoTBranch = 0x100000 | 0x800000;

// Highest aperture shape code; even codes have round ends, odd square ends.
inline constexpr uint16_t kDrcMaxApertureShape = 7;

// A line or arc with a width under check. A line runs from (x1, y1) to
// (x2, y2); an arc runs counterclockwise from start (x1, y1) to end (x2, y2)
// about (dx, dy) with radius 'length', start == end being a full circle.
struct DRCLA {
  uint32_t flags;
  uint16_t kind;           // kDrclaLine or kDrclaArc
  int32_t x1, y1, x2, y2;
  int32_t dx, dy;          // line: x2 - x1, y2 - y1; arc: the centre
  int32_t length;          // line: its length; arc: the radius
  int16_t level;
  int32_t lineTable;      // line-table number
  int32_t net;             // physical net, -1 none
  int16_t pin;             // pin number, -1 none
  int32_t part;            // part index, 0 none
  int32_t logicalNet;     // -1 none
  int32_t width;
  uint16_t aperture;       // aperture shape code 0..7
  const void* source;      // the record the primitive was made from; null for figure data
  uint32_t pointIndex;     // the string point it was made from; not read by the checks
  int32_t rule;            // rule number
};

// An arc primitive (a full circle of a part outline is not one).
inline bool drcIsArc(const DRCLA& p) { return p.kind == kDrclaArc; }

// Pad shapes. An oblong is a stadium: the smaller of u and v is the radius of
// its end caps and its straight part runs along the axis of the larger one.
inline constexpr int16_t kPadHole = 0;
inline constexpr int16_t kPadRound = 1;
inline constexpr int16_t kPadRect = 2;
inline constexpr int16_t kPadOblong = 3;

struct DrcPadShape {
  int16_t shape;  // kPadHole .. kPadOblong
  int32_t u;      // radius, or half size in x
  int32_t v;      // half size in y; 0 for round shapes
  int32_t x, y;   // centre
};

// The pair under evaluation and its best finding so far.
struct DrcCheckResult {
  int32_t attrA;          // attribute word of object A
  int16_t kindA;
  const void* prim_a;      // A's check primitive
  int32_t netA;           // physical net, -1 none
  int32_t logicalNetA;
  const void* source_a;    // record A's primitive was made from; null for figure data
  int32_t attrB;
  int16_t kindB;
  const void* prim_b;
  int32_t netB;
  int32_t logicalNetB;
  const void* source_b;
  uint16_t spare16;
  int16_t errorClass;     // best code so far; raised by the callers
  int32_t level;
  int32_t distance;        // gap of the best finding; negative for a slight overlap
  int32_t ax, ay;          // point of the finding on one shape
  int32_t bx, by;          // and on the other
  int32_t clearance;       // required clearance C
  int32_t tolerance;       // connection tolerance T
  int32_t spare[2];
};
