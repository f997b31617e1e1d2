/*
 * Builds a moving part's band from the shape key of the list's first entry and the view's mode,
 * taken as 0 without a view state.
 */
#include "editor/parts/part_rubber.h"

#include "core/db/parts/part_rubber_build.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/view_area.h"

RubberList* MakeSingleSymRubber(DDMContext* ctx, plat::Hwnd, const ElemPickList* list, int32_t, int32_t,
                                PlaceFlags flags, int32_t* steps) {
  // Set first, so the early null return also reports no steps.
  if (steps) *steps = 0;
  if (!list || list->count < 1 || !list->entries[0].part) return nullptr;
  const ViewWndState* st = VIEW_GetState();
  return PDP_MakeShapeRubber(ctx, st ? st->viewMode : 0, PdpSymRecord(list->entries[0].part)->shapeKey, flags,
                             steps);
}
