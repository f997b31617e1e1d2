/*
 * Runs the by-flag walks on board texts by giving their templates TextMarkKind, which tells them
 * the page kind, the level, the shift and the insert of a text. Only the redraw has code of its
 * own: the frame of a text is the smallest upright box round its corners, and the view is asked to
 * repaint that.
 */
#include "editor/parts/text_marked.h"

#include <algorithm>

#include "editor/figure/view_update.h"
#include "editor/parts/text_kind_marks.h"

void PdtSetEditFlagsMarkedNoFlush(uint32_t mask, int inUse, int held) {
  by_flag::SetSelect<TextMarkKind>(mask, inUse, held);
}

void PdtDrawFrame(plat::Hwnd view, const TextRec& t) {
  // Starts as a point at the first corner, not at zero, so the origin never widens the box.
  MinMaxRect r{t.corner[0].x, t.corner[0].y, t.corner[0].x, t.corner[0].y};
  for (const TextCorner& c : t.corner) {
    r.minx = std::min(r.minx, c.x), r.miny = std::min(r.miny, c.y);
    r.maxx = std::max(r.maxx, c.x), r.maxy = std::max(r.maxy, c.y);
  }
  FigInvalidateRect(view, r);
}

void PdtDrawMarkedFrame(plat::Hwnd view, uint32_t mask) {
  by_flag::ForEach<TextMarkKind>(mask, by_flag::Match::Any, [&](DataPH*, int16_t, TextRec& t) { PdtDrawFrame(view, t); });
}

void PdtMoveMarkedSel(uint32_t mask, int32_t dx, int32_t dy, int subtract) {
  by_flag::Move<TextMarkKind>(mask, dx, dy, subtract);
}

int32_t PdtCopyMarkedSel(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count) {
  return by_flag::Copy<TextMarkKind>(mask, level, dx, dy, count);
}

void PdtDeleteMarkedSel(uint32_t mask, int del) { by_flag::Delete<TextMarkKind>(mask, del); }

