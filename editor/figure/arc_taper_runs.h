// Arc tapers over a selection: every selected figure via (or pin) on every
// shown level gets the arc tapers of the figure lines ending on its pad,
// filtered by the via-number and line-number settings of the figure-line
// class page; the run counts the tapers made and the failures and can copy
// each failure onto the error-output level. Also the search of line ends in
// a pad's box and the narrowing of a selection to the arc-taper items in a
// box that the deletion uses.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

struct DataPH;
struct QNFigRec;

// Runs over the figure vias (or pins) whose status holds every bit of the
// mask: *made the lines tapered, *failed the lines whose taper failed (a line
// with both ends on the pad is counted neither way). The arcs are reported
// registered as they are stored; a tapered line's change is left to the
// caller's edit batch, which holds the lines. Shows "実行中です" in the
// status line meanwhile. 1.
int PdvArcTaperBuildAll(DDMContext* ctx, uint32_t mask, int32_t* made, int32_t* failed);
int PinArcTaperBuildAll(DDMContext* ctx, uint32_t mask, int32_t* made, int32_t* failed);

// Error output of a failed taper: on the error-output level with the
// error-output line number, a copy of the line from its start to its end and,
// when the pad has an outer width, a full circle of half that width around
// the pad's centre. 1 when both went in.
int PdlAddArcTaperLines(const QNFigRec& line, const QNFigRec& pad);

// The next figure line of the level whose status holds every bit of the mask
// and whose start or end lies in the box of the two corners; first 1 starts
// at the level's first page. The walk ends at the level's last record as it
// stood at the first call: lines added meanwhile are not returned. *page gets
// the hit's page.
QNFigRec* PdlLineEndInBoxSearch(int first, uint32_t mask, int16_t level, FmtXY corner1, FmtXY corner2,
                                DataPH** page);

// 1 when the point lies in the box of the two corners (in any order, borders
// included), else 0.
int PointInSegBox(FmtXY corner1, FmtXY corner2, FmtXY point);

// Command codes of the arc-taper deletion: figure data and signal data.
enum : int { kArcTaperDeleteFigure = 329, kArcTaperDeleteSignal = 357 };

// Narrows the figure lines and arcs holding every bit of the mask to the
// arc-taper items of the command: arc-taper arcs of its data (329: without
// the signal mark, 357: with it) and lines whose tapered start or end lies in
// the box; the others lose the mask bits. Their number.
int32_t ArcTaperDeleteBox(FmtXY corner1, FmtXY corner2, uint32_t mask, int commandCode);
