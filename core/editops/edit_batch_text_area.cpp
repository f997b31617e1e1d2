/*
 * Finds a text's repaint rectangle and looks up the stroke width it is grown by.
 */
#include "core/editops/edit_batch_text_area.h"

#include <algorithm>

#include "core/tables/text_line_table.h"

DspRect EditBatch_TextRect(const TextRec& t, int32_t strokeWidth) {
  int32_t x0 = t.x, y0 = t.y, x1 = t.x, y1 = t.y;
  for (const TextCorner& c : t.corner)
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  // The added 1 makes up for the halving rounding down: width 5 grows each side by 3, width 0 by
  // 1.
  const int32_t w = strokeWidth / 2 + 1;
  return DspRect{x0 - w, y0 - w, x1 + w, y1 + w};
}

TextLineWidths::TextLineWidths(DDMContext* ctx) : table_(ctx ? DDM_Open_TextLineTable(ctx) : nullptr) {}

int32_t TextLineWidths::Of(const TextRec& t) {
  if (!table_) return 0;
  if (t.textLineNo != lastLine_) lastLine_ = t.textLineNo, lastWidth_ = TTL_Get_TextLinWidth(table_, t.textLineNo);
  return lastWidth_;
}
