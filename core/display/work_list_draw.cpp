// Walks of the work list for the redraw and the print passes.
#include "core/display/work_list_draw.h"

#include "core/display/redraw.h"
#include "core/display/work_draw.h"
#include "core/tables/work_list.h"

namespace {

using Drawer = int (*)(DDMContext*, DDMContext*, DisplaySC*, DrawState*, const DspRect&, const void*);

// Every slot up to the count whose kind is 'kind', drawn by 'draw'.
int EverySlot(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, int32_t kind, Drawer draw) {
  if (!ctx || !sc || !ds) return 1;
  ds->highlight = 0;
  const DspRect clip = DDM_ClipOf(sc);
  // The count is read once, before the first slot is drawn.
  for (int32_t slot = 1, n = WRK_GetCount(ctx); slot <= n; ++slot) {
    const void* data = WRK_GetData(ctx, slot);
    // The drawer's result is dropped, so a slot that gives 0, such as a plane in a mirrored view,
    // does not keep later slots from being drawn.
    if (data && WRK_GetKind(ctx, slot) == kind) draw(ctx, owner, sc, ds, clip, data);
  }
  return 1;
}

}  // namespace

int WRK_DrawTmpData(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  if (!ctx || !sc || !ds) return 1;
  ds->highlight = 0;
  const DspRect clip = DDM_ClipOf(sc);
  for (int32_t slot = 1, n = WRK_GetCount(ctx); slot <= n; ++slot) {
    const void* data = WRK_GetData(ctx, slot);
    // Ends the walk, unlike EverySlot: with slots 1 and 3 filled and 2 empty, slot 3 is not
    // reached here but is by the print passes.
    if (!data) break;
    const int32_t kind = WRK_GetKind(ctx, slot);
    // A refusal here also leaves the planes in later slots undrawn.
    if (kind == kWorkKindSignal && !WRK_DrawWorkItems(ctx, owner, sc, ds, clip, data)) return 0;
    // The result is ignored on purpose of the walk: a plane gives 0 in a mirrored view, and the
    // signal data in the slots after it must still be drawn.
    if (kind == kWorkKindPlane) WRK_DrawWorkLines(ctx, owner, sc, ds, clip, data);
  }
  return 1;
}

// Lines and vias are separate passes over the same signal slots, so a caller needs both this and
// WRK_PrintTmpVia to print all of the signal data.
int WRK_PrintTmpLine(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return EverySlot(ctx, owner, sc, ds, kWorkKindSignal, WRK_DrawWorkLinesArcs);
}

int WRK_PrintTmpVia(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return EverySlot(ctx, owner, sc, ds, kWorkKindSignal, WRK_DrawWorkVias);
}

int WRK_PrintTmpPlane(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return EverySlot(ctx, owner, sc, ds, kWorkKindPlane, WRK_DrawWorkLines);
}

int WRK_DrawTmpPlane(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds) {
  return EverySlot(ctx, owner, sc, ds, kWorkKindPlane, WRK_DrawWorkLines);
}
