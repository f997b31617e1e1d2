// Rubber bands of the figure commands: the lists the view draws in XOR while
// a figure command asks for a point (a line to the cursor, a circle about
// it, an element or a via pad carried by it, the preview of a corner edit).
// The list format is core/base/rubber/rubber_list.h; every list has the
// white pen, no half width and no base offset, and is taken under the
// builder's name.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;

// A line from (x, y) to the cursor: a move there and a relative line at
// (0, 0). A given list is refilled in place (it must hold two steps) and
// returned.
RubberList* PdlMakePlaceRubber(RubberList* list, int32_t x, int32_t y);
// A line from the start through the cursor to the fixed end. A given list is
// refilled in place (it must hold three steps).
RubberList* PdlMakeMakeUpRubber(RubberList* list, int32_t sx, int32_t sy, int32_t ex, int32_t ey);
// A full circle of radius r about the cursor.
RubberList* PdlMakeRadiusArcRubber(int32_t r);

// The element carried by the cursor: a line or an arc with its points
// relative to the pick point (px, py), so that with the cursor on the pick
// point it lies where it is; a via's pad outline about the cursor (see
// fig_rubber.cpp for the pad it takes). Null for another kind, a via without
// a pad, or when memory is short.
RubberList* PdlMakeRubber(DDMContext* ctx, const QNFigRec& rec, int32_t px, int32_t py);

// The corner at (x, y) following the cursor: each of the count elements
// (lines and arcs by their two ends, vias by their pads; other kinds add
// nothing) moves with the cursor. A line's far end stays and the end on the
// corner follows; with wide the line is drawn with half its line-table width
// plus the clearance (millimetres) on either side, each end circle once. A
// via keeps its offset to the cursor. The old list is freed. Null when count
// is below 1, a line does not end on the corner, or memory is short.
RubberList* PdlMakeCMoveRubber(DDMContext* ctx, RubberList* old, int wide, double clearance, int32_t x, int32_t y,
                               int32_t count, QNFigRec* const* recs);

// The corner previews leave the lines as they are: the commands hold them
// through their edit batch.
//
// The preview of dropping the corner at (x, y) where two lines meet: a line
// between their far ends, whose length goes to *length (may be null). Null
// when it is below the minimum line length or (x, y) is an end of neither.
RubberList* PztMakeCAddRubber(int32_t x, int32_t y, QNFigRec* const recs[2], int32_t* length);
// The preview of a chamfer of the class's chamfer length at the corner: the
// far end of the first line, the two cut points, the far end of the second.
// Null when the cut does not fit on both lines, a segment would be shorter
// than the minimum line length or a line's tapers would not survive the cut.
RubberList* PztChamferRubber(DDMContext* ctx, int32_t x, int32_t y, QNFigRec* const recs[2]);
