// The rectangle a text covers on the board, for extents and repaints, and the
// stroke width of its text-line row.
//
// NOTES ON THE DESIGN
// (1) The corners come from design files: the box is widened in 64 bits and
//     kept in the coordinate range.
// (2) A text-line row that names no aperture draws with its own width, so
//     that width grows the box; reading an aperture row for it would give a
//     box narrower than the drawn text and leave marks after a repaint.
#include "core/db/pages/text_line_rect.h"

#include <algorithm>

#include "core/db/pages/text_line_rect_internal.h"
#include "core/db/store/design_session.h"
#include "core/tables/text_line_table.h"

int32_t Get_TextLine_Size(DDMContext* ctx, int32_t textLineNo) {
  return TTL_Get_TextLinWidth(ctx, TTL_Of(ctx), textLineNo);
}
int32_t Get_TextLine_Size(int32_t textLineNo) { return Get_TextLine_Size(DDM_SessionContext(), textLineNo); }

int32_t* FigTextLineRectOfWidth(int32_t rect[4], const TextRec* text, int32_t width) {
  // Values, not references: the record is packed.
  const int64_t ax = text->corner[1].x, ay = text->corner[1].y;  // (0, 0)
  const int64_t bx = text->corner[2].x, by = text->corner[2].y;  // (w, h)
  const int64_t h = width / 2 + 1;
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  rect[0] = clamp(std::min(ax, bx) - h);
  rect[1] = clamp(std::min(ay, by) - h);
  rect[2] = clamp(std::max(ax, bx) + h);
  rect[3] = clamp(std::max(ay, by) + h);
  return rect;
}

int32_t* FIG_GetTextLineRect(int32_t rect[4], const TextRec* text) {
  return FigTextLineRectOfWidth(rect, text, Get_TextLine_Size(text->textLineNo));
}
