/*
 * Computes the rectangles that pads, lines and arcs cover for repainting, and finds a record again
 * from its page number and index.
 */
#include "core/editops/edit_batch_fig_box.h"

#include <algorithm>

#include "core/db/figures/via_kind.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"

DspRect EditBatch_PadBox(DDMContext* ctx, const QNFigRec& pad) {
  const FmtXY size = PDV_GetViaMaxSize(ctx, pad.tableNo);
  // Half the larger side plus one, so the box is square: a 60 by 41 pad gives 31 each way.
  const int32_t h = std::max(size.x, size.y) / 2 + 1;
  return DspRect{pad.p.pos.x - h, pad.p.pos.y - h, pad.p.pos.x + h, pad.p.pos.y + h};
}

DspRect EditBatch_LineBox(DDMContext* ctx, const QNFigRec& line) {
  void* lt = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  // The whole width, not half, is added on each side; without a line table only the 1 remains.
  const int32_t w = (lt ? TLL_Get_ZLinWidth(lt, line.tableNo) : 0) + 1;
  const auto& e = line.u.ends;
  int32_t x0 = std::min(e.x1, e.x2), x1 = std::max(e.x1, e.x2), y0 = std::min(e.y1, e.y2), y1 = std::max(e.y1, e.y2);
  // An arc's box takes in the full circle of radius 'length' about its centre, whichever part is
  // drawn.
  if (line.kind != kFigKindLine) {
    x0 = std::min(x0, line.p.centre.x - line.length), x1 = std::max(x1, line.p.centre.x + line.length);
    y0 = std::min(y0, line.p.centre.y - line.length), y1 = std::max(y1, line.p.centre.y + line.length);
  }
  return DspRect{x0 - w, y0 - w, x1 + w, y1 + w};
}

QNFigRec* EditBatch_FigAt(DDMContext* ctx, DAMPageNo no, int32_t index, DataPH** page) {
  void* data = ctx ? DAM_GetPage(ctx->dam, no) : nullptr;
  DataPH* p = data ? DAM_GetPageHeader(data) : nullptr;
  // On failure '*page' stays unset; a record's deleted bit is not checked here.
  if (!p || index < 0 || index >= dam_Get_cnt_of_DataPH(p)) return nullptr;
  if (page) *page = p;
  return static_cast<QNFigRec*>(data) + index;
}
