// The fan of lines that fills a teardrop, shared by signal and figure
// tapers: lines from points spread across the pad, one line width apart, to a
// tip on the segment.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/line_list.h"

struct TaperFan {
  FmtXY far, pad, centre;  // P1 the segment's far point, P2 its pad-side point, C the pad centre
  int32_t halfWidth, padRadius;
  int32_t wholeLine, length;
  int16_t level;
  uint32_t status;
  int32_t lineNo;
  int32_t lgNet;
  const void* source;
  bool figure;  // offsets rounded before they are multiplied; lines run from the tip
};

// The tip every fan line runs to: the crossing of the segment's line with
// the circle of the tip distance round the pad-side point that is nearer the
// far point. 0 when there are not two crossings or both are equally far.
int TaperFanTip(const TaperFan& t, FmtXY* tip);
// Visits the fan points in drawing order (centre, then each pair left and
// right, then the remainder pair) with the drawing's truncations; visit
// returns false to stop. True when the taper gives a fan and every point was
// visited without a stop: the edits' fill check and the drawing share it, so
// what the check accepts is what the drawing draws.
bool TaperFanPoints(const TaperFan& t, const std::function<bool(int32_t x, int32_t y)>& visit);
struct FigTaperRec;
// Along an arc: the reach from the pad end (the arc length to the far end
// for a whole-line taper, else the taper length or the pad's width, at most
// that arc length), and the tip that far round the base arc from the pad end.
int32_t FigArcTaperReach(const FigTaperRec& t);
FmtXY FigArcTaperTip(const FigTaperRec& t);
// Appends the fan's lines (none when the taper gives no fan); *list may move.
void TaperFanLines(DDMContext* ctx, const TaperFan& t, DDMLHead** list);
// One fan line from (x, y): 1 added, 2 computed but shorter than the minimum
// line length (not kept), 0 no tip (the fan stops).
int TaperFanLine(DDMContext* ctx, const TaperFan& t, int32_t x, int32_t y, DDMLHead** list);
