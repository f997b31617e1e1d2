#include "editor/parts/text_search.h"

#include "editor/edit/sel_polygon.h"
#include "editor/figure/fig_search.h"
#include "editor/parts/text_kind_marks.h"

namespace {

bool Admitted(DDMContext* ctx, int16_t level, const TextRec& t, int locks) {
  return !(t.status & (kTextDeleted | kMarkSelected | kMarkHighlighted)) && PdlLevelOpen(ctx, level, locks);
}

}  // namespace

void PdtFrame(const TextRec& t, FmtXY out[5]) {
  // The corners are stored (0, h), (0, 0), (w, h), (w, 0): walk them round.
  const int order[5] = {0, 1, 3, 2, 0};
  for (int i = 0; i < 5; ++i) out[i] = {t.corner[order[i]].x, t.corner[order[i]].y};
}

by_flag::Found PdtPick(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int locks) {
  const by_flag::Found f = by_flag::FindFirst<TextMarkKind>([&](int16_t level, const TextRec& t) {
    FmtXY frame[5];
    PdtFrame(t, frame);
    return Admitted(ctx, level, t, locks) && PolygonHitPoints(x, y, frame, 5);
  });
  if (TextRec* t = by_flag::RecordAt<TextMarkKind>(f)) t->status |= mark;
  return f;
}

int32_t PdtBoxMark(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks) {
  return by_flag::MarkWhere<TextMarkKind>(mark, [&](int16_t level, const TextRec& t) {
    if (!Admitted(ctx, level, t, locks)) return false;
    for (const TextCorner& c : t.corner)
      if (c.x < box.minx || c.x > box.maxx || c.y < box.miny || c.y > box.maxy) return false;
    return true;
  });
}
