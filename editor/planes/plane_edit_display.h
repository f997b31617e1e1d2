// The part of the plane under edit that an operation is changing, shown
// apart: the display marks of the work's link table (a marked run starts with
// kPzbMarkRunStart and goes on with kPzbMarkRun; a side is marked when the
// record at its end carries kPzbMarkRun), and the two display lists the
// work-data redraw draws: list 1 the plane without its marked sides, list 2
// the marked sides only. Every mark operation first clears the marks of the
// whole chain. Positions are absolute (the figure's origin added). Each
// operation works on the work it is handed; the widths and colours come from
// the design given (ctx).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;
struct DispList;
struct PzbEditWork;

// The current vertex's two sides: its predecessor starts the run, it and its
// successor continue it. The plane's area is repainted.
void PzbEditMarkVertex(PzbEditWork& w);
// As PzbEditMarkVertex; for the figure's first vertex the run is the first
// vertex, its successor and the closing record. The box of the three records
// grown by half the plane-line width plus one unit is repainted and returned.
MinMaxRect PzbEditMarkCorner(DDMContext* ctx, PzbEditWork& w);
// The side leaving the current vertex. The box of the vertex and its two
// neighbours grown by the plane-line width is repainted (no erase) and
// returned.
MinMaxRect PzbEditMarkSide(DDMContext* ctx, PzbEditWork& w);
// The run of the figure from first to last (ring order, through the first
// vertex when last lies before first by index): first starts it, the records
// after it up to last and the one after last continue it; *count gets the
// records marked to continue it. The plane's area is repainted.
void PzbEditMarkRun(PzbEditWork& w, int32_t figure, int32_t first, int32_t last, int32_t* count);
// Every point record of the current figure: its first vertex starts the run.
void PzbEditMarkFigure(PzbEditWork& w);
// Repaints around every marked record (its box with its two ring
// neighbours) and clears their marks.
void PzbEditRedrawMarked(DDMContext* ctx, PzbEditWork& w);
// Repaints the box of display marks set on the copy by a mode of its own.
void PzbEditRepaintMarks(const MinMaxRect& box);
// Repaints the rectangle grown by the width of the work's plane line in the
// design, then around every marked record, clearing the marks.
void PzbEditRedrawMarkedRect(DDMContext* ctx, PzbEditWork& w, const MinMaxRect& rect);
// Clears every display mark of the copy; with repaint the plane's area is
// repainted.
void PzbEditClearMarks(PzbEditWork& w, int repaint);

// List 1: the plane without its marked sides, in the highlight colour (a
// registered plane) or the level's plane-line colour (a new one); none while
// no plane is held, its level is hidden or it has fewer than 2 steps. ctx (may
// be null) tells whether planes are drawn by offset (then no pen width) and
// whether arcs are drawn mirrored.
DispList* PzbEdit_DispData_Area_Create(DDMContext* ctx);
// List 2: the marked sides, moves elsewhere; none for a new plane. The caller
// frees each list (MemFree).
DispList* PzbEdit_DispData_Area_Create2(DDMContext* ctx);
