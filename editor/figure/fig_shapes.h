// Whole shapes for the placement work list: a rectangle from two corners, an
// oval from two centres and a half width, a line with one bend, and the
// offset copy of one element of a closed outline. Each checks the shape
// against the minimum line length and appends its lines and arcs to the
// process's work list (fig_work_list.h), so that the command takes it back
// with the rollback and registers it with the commit.
//
// Names also known as: PdlWorkAddRectangle (PdlWorkAddRect),
// PdlWorkAddBentLine (PdlWorkAddLine2).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"

// The four sides (x1, y1)-(x2, y1)-(x2, y2)-(x1, y2)-(x1, y1) on the active
// level with the active line number, each a step of its own. 1 added; 0 when
// a side is shorter than the minimum line length (nothing added) or the list
// refuses a side (the sides before it stay). The level, line number and
// minimum are those of ctx's design, as for the oval and the offset below.
int PdlWorkAddRectangle(DDMContext* ctx, FmtXY corner1, FmtXY corner2);

// A line from start to end, or with a bend (bend not null) the line start to
// bend and the line end to bend as one step. 1 added; 0 as soon as a line is
// refused (a first line that was added stays).
int PdlWorkAddBentLine(int32_t mode, int16_t level, int32_t lineNo, int32_t attr1, int32_t attr2, FmtXY start,
                       const FmtXY* bend, FmtXY end);

// The segment start-end shifted by the distance to its left (side 1) or its
// right (side 0) as seen along it. The segment runs to the right or straight
// up; one without length stays where it is.
void PdlOffsetSide(int side, int32_t distance, FmtXY start, FmtXY end, FmtXY* offsetStart, FmtXY* offsetEnd);

// The oval of half width w about the two centres on the active level with the
// active line number: its two sides, then the end arcs about the left (lower)
// and the right (upper) centre, counterclockwise. 1 added; 0 when the centres
// coincide, a side or an end arc is shorter than the minimum line length
// (nothing added), or the list refuses an element.
int PdlWorkAddOval(DDMContext* ctx, int32_t w, FmtXY centre1, FmtXY centre2);

// One element of a closed-outline offset: the line or arc moved to its right
// by half the width of the line number's row and appended to the process's
// work list on the level (a line keeps its attribute words; an arc takes the
// active line number). No length check and no drawing. 1 appended; 0 when the
// list is full, the element is neither line nor arc, a line has no length or
// an arc's new radius would be below 1.
int PdlWorkAddOffset(DDMContext* ctx, const QNFigRec& source, int32_t mode, int16_t level, int32_t lineNo);
