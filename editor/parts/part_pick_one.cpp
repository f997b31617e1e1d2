/*
 * Gives the single part that the resuming search finds under a point, and works out and repaints
 * the rectangle a part needs on the view.
 */
#include "editor/parts/part_pick_one.h"

#include <algorithm>

#include "core/base/heap/heap.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/display/display_context.h"
#include "core/tables/aperture_table.h"
#include "editor/figure/view_update.h"
#include "editor/parts/part_marked.h"

ElemPickList* PdpSymPickOne(plat::Hwnd view, int32_t x, int32_t y) {
  DisplaySC sc{};
  const FmtXY pt{x, y};
  // The search moves on past a part showing nothing all the same.
  DataPH* part = PdpSymSearchResume(PdpSymViewMapping(view, &sc), 1, &pt);
  // A part showing nothing ends this pick with null; the next pick goes on from there.
  if (!part || !PdpSymShown(part)) return nullptr;
  auto* list = static_cast<ElemPickList*>(MemAlloc(nullptr, sizeof(ElemPickList), "PdpSymPickOne"));
  if (!list) return nullptr;
  *list = ElemPickList{};
  list->count = 1;
  list->entries[0].part = part;
  list->entries[0].pins = PDP_GetCripSymUsePinData(part);
  return list;
}

void PdpSymInvalidate(DDMContext* ctx, plat::Hwnd view, DataPH* part) {
  if (part) FigInvalidateRect(view, PdpSymEditRect(ctx, part));
}

MinMaxRect PdpSymEditRect(DDMContext* ctx, DataPH* part) {
  LtrbRect box{};
  PDP_GetSymbolRect(&box, part);
  const FmtXY aperture = ctx ? TSZ_GetMaxSize(ctx) : FmtXY{0, 0};
  // The added unit covers the half lost in division: a width of 101 gives 51.
  const int32_t gx = aperture.x / 2 + 1, gy = aperture.y / 2 + 1;
  // Bottom is the smaller y, so it becomes the minimum.
  return MinMaxRect{box.left - gx, box.bottom - gy, box.right + gx, box.top + gy};
}
