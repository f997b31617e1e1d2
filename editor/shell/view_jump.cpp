/*
 * Recentres the drawing view on a rectangle, keeping its width and height, then invalidates it.
 */
#include "editor/shell/view_jump.h"

#include <cstdlib>

#include "editor/shell/view_area.h"

void ViewCenterOnRect(const int32_t rect[4]) {
  ViewWndState* st = VIEW_GetState();
  if (!st || !rect) return;
  VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
  // Adding half the difference avoids overflow from summing two large same-sign coordinates; 100
  // and 201 give 150.
  const int32_t cx = rect[0] + (rect[2] - rect[0]) / 2, cy = rect[1] + (rect[3] - rect[1]) / 2;
  const int32_t w = std::abs(st->x2 - st->x1), h = std::abs(st->y1 - st->y2);
  VIEW_EnvSetCenter(cx, cy);
  VIEW_SetArea(st, cx, cy, w, h);
  VIEW_Invalidate(nullptr, 1, 1);
}
