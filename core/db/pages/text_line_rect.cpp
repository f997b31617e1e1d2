// The rectangle a text covers on the board, for extents and repaints.
#include "core/db/pages/text_line_rect.h"

#include <algorithm>

#include "core/db/pages/text_line_rect_internal.h"
#include "core/db/pages/text_line_width_seam.h"
#include "core/db/pages/text_rec_seam.h"

int32_t* FigTextLineRectOfWidth(int32_t rect[4], const void* textRecord, int32_t width) {
  FmtXY a = text_rec_seam::Corner(textRecord, 1);  // (0, 0)
  FmtXY b = text_rec_seam::Corner(textRecord, 2);  // (w, h)
  int64_t h = width / 2 + 1;
  // Stored corners come from files: widen in 64 bits and keep the result in range.
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  rect[0] = clamp(int64_t{std::min(a.x, b.x)} - h);
  rect[1] = clamp(int64_t{std::min(a.y, b.y)} - h);
  rect[2] = clamp(int64_t{std::max(a.x, b.x)} + h);
  rect[3] = clamp(int64_t{std::max(a.y, b.y)} + h);
  return rect;
}

int32_t* FIG_GetTextLineRect(int32_t rect[4], const void* textRecord) {
  return FigTextLineRectOfWidth(rect, textRecord, FigTextLineWidth(text_rec_seam::TextLineNo(textRecord)));
}
