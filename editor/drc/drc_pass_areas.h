// The area passes of the design rule check: VIA pads, lines and fills of a
// layer against the keep-out areas of a keep-out level, placed parts' outlines
// against the height-limit areas of a level, and the plane continuity of a
// wiring layer (a pad cut off from the fill of its own net on a negative
// level is a break, a pad touching a fill of another net a misconnection).
//
// Findings are appended to the level's conflict list (keep-out and height
// through DrcErr_AddArea, continuity through DrcErr_AddContinuity); nothing
// merges physical nets. A fill or area side names its piece's first outline
// element as its shape until the measurement names another, so that every
// marker built from it is a real outline element.
//
// Each loop over pads or lines against area pieces asks a candidate index
// (editor/drc/drc_index.h) and keeps the walk's order, its box tests and what
// it leaves behind: the run-wide check area of its last iteration and the
// mark bit 2 that the keep-out line step leaves on the line items.
// DrcIndex_SetLiteral(1) makes the plain walk.
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "editor/drc/drc_records.h"

class ProgressPort;
struct DrcFlashRec;
struct DrcFillPiece;
struct DrcFillSet;
struct DrcRunState;

// ---- Passes --------------------------------------------------------------------------

// VIAs (check 51), lines (52) and fills (53) of the layer's tables against
// the keep-out pieces; a negative clearance switches its step off. The third
// argument is not used. 1.
int DrcPass_KeepOut(DrcRunState& run, ProgressPort* window, int unused, int16_t layer, const char* reportPath,
                    const DrcFillSet* keepOut, int32_t clrPad, int32_t clrLine, int32_t clrFill, int32_t rule);
// The part outlines against the height-limit pieces (check 54): every part
// that overlaps an area and is taller than 'limit' is recorded. 1.
int DrcPass_Height(DrcRunState& run, ProgressPort* window, int unused, int16_t layer, const char* reportPath,
                   const DrcFillSet* heightAreas, const DrcFillSet* partOutlines, int32_t limit);
// Pin pads, then signal VIA pads, against every fill set of the layer
// (checks 56 and 57). 1, or 0 when the user cancelled.
int DrcPass_PlaneContinuity(DrcRunState& run, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                            const char* reportPath);

// ---- Recorders: each measures one pair and appends a non-zero class ---------------

// A VIA pad against a keep-out piece. 1.
int DrcZone_PadArea(DrcFlashRec* pad, const DrcFillPiece* area, DrcPairRec* p);
// A line item against a keep-out piece. 1.
int DrcZone_LineArea(DRCLA* line, const DrcFillPiece* area, DrcPairRec* p);
// A keep-out piece against a fill piece. 1.
int DrcZone_FillArea(const DrcFillPiece* area, const DrcFillPiece* fill, DrcPairRec* p);
// A height-limit piece against a part outline: recorded when they overlap
// and the part's shape is taller than 'limit' (the gap takes the height). 1.
int DrcZone_OutlineHeight(const DrcFillPiece* area, const DrcFillPiece* outline, DrcPairRec* p, int32_t limit);
// The pad against the fill piece: a break (56) or a misconnection (57).
// The result of the last append (0).
int DrcCont_PadPlane(DrcFlashRec* pad, const DrcFillPiece* fill, DrcPairRec* p);

// ---- Continuity loops ---------------------------------------------------------------

// The pin pads (signal VIA pads) of the layer that have a logical net against
// the pieces of one fill set. 0.
int DrcCont_PinPlanes(DrcRunState& run, ProgressPort* window, int16_t level, const DrcFillSet* set);
int DrcCont_ViaPlanes(DrcRunState& run, ProgressPort* window, int16_t level, const DrcFillSet* set);

// ---- Check area -----------------------------------------------------------------------

// The check area becomes the smallest box holding both ends of every
// primitive; with a count of 0 it is left empty (minimum 2147483647, maximum
// -2147483647). 1.
int DrcArea_SetLines(int32_t count, const DRCLA* prims);
