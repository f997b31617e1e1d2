// Plane regions and plane outlines: a plane page (an outer contour and its
// islands) as a fill region, islands cut out by exclusive-or, and the
// drawing of a placed plane's sides and fill.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;

// Region point list: a heap array of points whose element 0 holds {count,
// capacity}; points follow from element 1. Device points with a context,
// design points without. Freed with MemFree.
QNT_API FmtXY* PzbRgnAddPoints(DisplaySC* sc, FmtXY* list, const FmtXY* points, int n);
// Appends one side: its from point (straight, 273 or 274), or the pieces of
// the arc in its direction without its end (305, 306).
QNT_API FmtXY* PzbRgnAddSegment(FmtXY* list, DisplaySC* sc, int kind, FmtXY from, FmtXY to, FmtXY centre,
                                int32_t radius);
// The plane as a region (device coordinates of the context, or design
// coordinates without one); the caller deletes it. 0 for an empty page.
QNT_API plat::GdiObject PZB_CreateRegion(DisplaySC* sc, const DataPH* page);
// Draws the placed plane's sides and, unless highlighted, fills it inside
// the view's display area with the draw state's fill brush. 1.
QNT_API int DDM_DrawPlaneOutline(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                 const DataPH* page, PlaceFlags place, int32_t ox, int32_t oy);
// The same, filling with the context's selected brush (printing).
QNT_API int DDM_PaintPlaneOutline(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                  const DataPH* page, PlaceFlags place, int32_t ox, int32_t oy);
// One side as a filled line of the draw state's width.
QNT_API int DDM_DrawPlaneSide(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int kind, FmtXY from,
                              FmtXY to, FmtXY centre, int32_t radius);
