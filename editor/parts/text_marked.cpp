#include "editor/parts/text_marked.h"

#include <algorithm>

#include "core/display/sig_display_update.h"
#include "editor/parts/text_kind_marks.h"

void PdtSetEditFlagsMarkedNoFlush(uint32_t mask, int select, int highlight) {
  by_flag::SetSelect<TextMarkKind>(mask, select, highlight);
}

void PdtDrawMarked(plat::Hwnd view, uint32_t mask) {
  DisplaySC* sc = view ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return;
  by_flag::ForEach<TextMarkKind>(mask, by_flag::Match::Any, [&](DataPH*, int16_t, TextRec& t) {
    DspRect r{t.corner[0].x, t.corner[0].y, t.corner[0].x, t.corner[0].y};
    for (const TextCorner& c : t.corner) {
      r.x1 = std::min(r.x1, c.x), r.y1 = std::max(r.y1, c.y);
      r.x2 = std::max(r.x2, c.x), r.y2 = std::min(r.y2, c.y);
    }
    DDM_Sig_DispUpdate(view, sc, r, 1);
  });
  DSP_ReleaseSC(view, sc);
}

void PdtMoveMarked(uint32_t mask, int32_t dx, int32_t dy, int subtract) {
  by_flag::Move<TextMarkKind>(mask, dx, dy, subtract);
}

int32_t PdtCopyMarked(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count) {
  return by_flag::Copy<TextMarkKind>(mask, level, dx, dy, count);
}

void PdtDeleteMarked(uint32_t mask, int del) { by_flag::Delete<TextMarkKind>(mask, del); }

void PdtClearStatus(uint32_t bits) { by_flag::ClearStatus<TextMarkKind>(bits); }
