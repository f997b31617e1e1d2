// Integer-plane routines of the line offset on the line-and-arc records of
// the board-file form (PcbLineRec): a line keeps dx, dy and its length in
// the three words after its ends, an arc its centre and radius there, and
// runs counterclockwise from start to end.
#pragma once
#include <cstdint>

#include "editor/files/pcb_format.h"

constexpr uint16_t kOfsSwapped = 0x0400;  // flag word: ends exchanged by OffsetRecOrder

inline bool OffsetIsArc(const PcbLineRec& r) { return (r.mode & kPcbArc) != 0; }

// dx, dy and the rounded length from the ends.
void OffsetRecCalc(PcbLineRec* r);
// A line with its ends in ascending order (x, then y): 1 when they were
// exchanged (flag 0x0400 then set, else cleared). Arcs: 0, untouched.
int OffsetRecOrder(PcbLineRec* r);
// Start and end exchanged, dx and dy set to the new differences.
void OffsetRecSwap(PcbLineRec* r);

// The crossing of two infinite lines, rounded: 1, or 0 when parallel.
int OffsetCrossLL(const PcbLineRec& a, const PcbLineRec& b, int32_t* x, int32_t* y);
// The crossings (0, 1 or 2) of an infinite line with the circle of an arc.
int OffsetCrossLineArc(const PcbLineRec& line, const PcbLineRec& arc, int32_t xs[2], int32_t ys[2]);
// The crossings of two circles: 0 none, 1 touching, 2 two points, 3 the
// same circle (no points).
int OffsetCrossArcArc(const PcbLineRec& a, const PcbLineRec& b, int32_t xs[2], int32_t ys[2]);

// A value in [0, 4) growing counterclockwise from the +x axis for points on
// the circle of radius r.
double OffsetPseudoAngle(double dx, double dy, double r);
// 1 the point is the start or lies below the segment's range, 2 the end or
// above it, 0 within the segment's box.
int OffsetPointOnLine(int32_t x, int32_t y, const PcbLineRec& line);
// 0 when the point's direction from the centre lies within the arc's span.
int OffsetPointOnArc(int32_t x, int32_t y, const PcbLineRec& arc);
// 1 when the second point is strictly nearer to (x, y) than the first.
int OffsetSecondNearer(int32_t x, int32_t y, const int32_t xs[2], const int32_t ys[2]);
// 1 when the offset side flips between two consecutive chain elements.
int OffsetSideFlip(const PcbLineRec& prev, const PcbLineRec& cur);
// The side of a point: 0 left of a line's start->end or outside an arc, 1
// right or inside, -1 undecided (an arc's circle not reached).
int OffsetSideOfPoint(const PcbLineRec& e, int32_t x, int32_t y);

// The box of the arc's ends widened past every axis it crosses.
void OffsetArcBox(const PcbLineRec& arc, int32_t* minx, int32_t* miny, int32_t* maxx, int32_t* maxy);
// The box widened by every record whose mode word has no bit of modeMask and
// whose flag word no bit of flagMask.
void OffsetRecBox(uint16_t modeMask, uint16_t flagMask, int32_t count, const PcbLineRec* recs, int32_t* minx,
                  int32_t* miny, int32_t* maxx, int32_t* maxy);

// True when the two records share the point: a's start (0) or end (1), b's.
bool OffsetEndsMeet(const PcbLineRec& a, int endA, const PcbLineRec& b, int endB);
