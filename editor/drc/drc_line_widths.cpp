/*
 * Copies aperture widths and shapes onto the layer's line items, then derives the widest width
 * over the line items and part lines.
 */
#include "editor/drc/drc_line_widths.h"

#include <algorithm>

#include "core/tables/aperture_table.h"
#include "core/tables/line_table.h"

void DrcShapes_SetLineWidths(DDMContext* ctx, DrcShapeTables& t, int32_t none, bool resetNets) {
  void* lines = TLL_Of(ctx);
  DataPH* sizes = TSZ_Of(ctx);
  int32_t widest = 0;
  for (int32_t i = 0; i < t.lineItems.count; ++i) {
    DRCLA& item = t.lineItems[i];
    if (resetNets) item.net = -1;
    // Without both tables, or without a matching aperture, the item keeps its present width, which
    // still counts towards the maximum.
    if (const TszTblRec* ap = (lines && sizes) ? TSZ_Get_TszTblRec(sizes, TLL_Get_AptNo(lines, item.lineTable)) : nullptr) {
      item.width = ap->outX;
      item.aperture = ap->shape;
    }
    widest = std::max(widest, item.width);
  }
  for (int32_t i = 0; i < t.partLines.count; ++i) widest = std::max(widest, t.partLines[i].width);
  t.maxLineWidth = widest != 0 ? widest : none;
}
