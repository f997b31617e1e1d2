// The drag feedback of the corner move: the rubber band of everything that
// sits at the dragged corner (string segments, rats ends, via pads) and the
// 45-degree lock point the command snaps the cursor to.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// A new list (heap block without owner, caller frees) whose moving steps are
// relative to the anchor: per string point a start at the cursor and a line
// to each neighbour that stays (to the far tangent point of a filleted
// neighbour), per rats end a line from the cursor to its other end, per via
// its pad outline around the cursor. With wide, string steps are wide by half
// the line width plus the clearance (millimetres) and each end circle is drawn
// once. The previous list is freed once the selection has been measured.
// Null for a null or empty selection, a missing page or a refused heap.
QNT_API RubberList* DDM_SigCMoveMakeRubber(DDMContext* ctx, RubberList* previous, int wide, double clearanceMm,
                                           const SelectObj* sel, int32_t anchorX, int32_t anchorY);

// The cursor locked to 45 degrees from the corner's one or two neighbours
// (first neighbours found in the string entries); the fallback when there are
// none or more than two. 1, or 0 when no two-sided lock point exists (out then
// unchanged); 1 with out unchanged for a null or empty selection.
QNT_API int DDM_SigCMove_GetLockPoint(DDMContext* ctx, const SelectObj* sel, int32_t ignored1, int32_t ignored2,
                                      int32_t cursorX, int32_t cursorY, int32_t fallbackX, int32_t fallbackY,
                                      FmtXY* out);
