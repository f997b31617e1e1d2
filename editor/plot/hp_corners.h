// Corners of the outline of a wide chain in plain HPGL (which has no pen
// width): what is appended to the command text at one inner vertex of the
// point buffer for a round pen and for a square pen with sides along the
// axes, with the segment geometry those corners use. w is hpHalfX.
#pragma once
#include <cstdint>

#include "editor/plot/hp_commands.h"

struct HpSeg {
  int32_t x1, y1, x2, y2;
};

// Direction class: 1 E, 2 NE, 3 N, 4 NW, 5 W, 6 SW, 7 S, 8 SE; ends closer
// than 5 units in x count as upright, then in y as level.
int HpSegDir(const HpSeg& s);
// Segment k of the buffer (from P[k] to P[k+1]).
HpSeg HpBufferSeg(HpRunState& run, int k);
// Segment k moved by hpHalfOff to its right (side 0) or left (side 1).
HpSeg HpOffsetSeg(HpRunState& run, int side, int k);
// Appends "PA" of corner k (1 (+w,-w), 2 (+w,+w), 3 (-w,+w), 4 (-w,-w)) of
// the square pen around P[i].
void HpPenCornerPoint(HpRunState& run, int k, int i);
// Segment k moved by type 1 (+w,-w), 2 (+w,+w), 3 (-w,-w), 4 (-w,+w).
HpSeg HpShiftSeg(HpRunState& run, int type, int k);
HpPoint HpSegAtX(const HpSeg& s, int32_t x);
HpPoint HpSegAtY(const HpSeg& s, int32_t y);
HpPoint HpLineCross(const HpSeg& s1, const HpSeg& s2);
HpPoint HpLineCrossLow(const HpSeg& s1, const HpSeg& s2);

void HpRoundCorner(HpRunState& run, int i);
void HpSquareCorner(HpRunState& run, int i);
