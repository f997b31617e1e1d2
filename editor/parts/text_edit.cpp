// Text edits. The marked walks visit the pages as they stand when the walk
// starts, so the copies a walk inserts are never walked again.
//
// Invariant: (1) the marked walks get a mask with a bit (0 would take every
// text: all of no bits are always there).
#include "editor/parts/text_edit.h"

#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_pick_list.h"
#include "platform/invariant.h"
#include "platform/msgbox.h"

namespace {

void Report(int op, int16_t level, const TextRec& t, bool withRecord) {
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodeTextPage, 0, level, t.elementNo, 0, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof t) : 0, withRecord ? &t : nullptr);
}

// fn(page level, text) for every text holding all bits of the mask.
template <typename Fn>
void ForMarked(uint32_t mask, Fn fn) {
  TOLVA_INVARIANT(mask != 0, "a mask of 0 takes every text");
  by_flag::ForEach<TextMarkKind>(mask, by_flag::Match::All, [&](DataPH*, int16_t level, TextRec& t) { fn(level, t); });
}

}  // namespace

int PdtListOffset(ElemPickList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (int32_t i = 0; list && i < list->count; ++i)
    if (TextRec* t = PdtEntryRecord(list->entries[i])) TextMarkKind::Shift(*t, x2 - x1, y2 - y1);
  return 1;
}

int PdtListChangeString(DDMContext* ctx, ElemPickList* list, const char* text) {
  const size_t bytes = text ? std::strlen(text) : 0;
  std::vector<uint16_t> codes(bytes + 1);
  int n = bytes ? Char2Short(codes.data(), text, static_cast<int>(bytes)) : 0;
  if (n > kTextMaxCodes) n = kTextMaxCodes;
  for (int32_t i = 0; list && i < list->count; ++i) {
    TextRec* t = PdtEntryRecord(list->entries[i]);
    if (!t) continue;
    if (n == 0) {
      plat::MessageBox(VPT_DefaultWindow(), "処理エラー　文字を変更前に戻します", "文字変更",
                       plat::MB_OK | plat::MB_ICONSTOP);
      continue;
    }
    std::memset(t->codes, 0, sizeof t->codes);
    std::memcpy(t->codes, codes.data(), sizeof(uint16_t) * size_t(n));
    const FmtXY size = FNT_CalcStrWidth(ctx, t->textLineNo, t->codes, t->height, n);
    t->width = size.x;
    t->height = size.y;
    FmtXY c[4];
    FNT_CalcArea(t->flags, t->x, t->y, t->width, t->height, &c[0], &c[1], &c[2], &c[3]);
    for (int k = 0; k < 4; ++k) t->corner[k] = {c[k].x, c[k].y};
    t->count = static_cast<int16_t>(n);
  }
  return 1;
}

void PdtDeleteMarked(uint32_t mask, int del) {
  ForMarked(mask, [&](int16_t level, TextRec& t) {
    if (del) {
      t.status |= kTextDeleted;
      Report(kTzmcDelete, level, t, false);
    } else {
      t.status &= ~kTextDeleted;
      Report(kTzmcUpdate, level, t, true);
    }
  });
}

void PdtMoveMarked(uint32_t mask, int direction, int32_t dx, int32_t dy) {
  if (!direction) dx = -dx, dy = -dy;
  ForMarked(mask, [&](int16_t level, TextRec& t) {
    TextMarkKind::Shift(t, dx, dy);
    Report(kTzmcUpdate, level, t, true);
  });
}

void PdtCopyMarked(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t n) {
  ForMarked(mask, [&](int16_t from, TextRec& t) {
    t.status &= ~1u;
    const TextRec source = t;  // the page may take the copies
    for (int32_t k = 1; k <= n; ++k) {
      TextRec copy = source;
      copy.status = (source.status & ~mask) | 1u;
      TextMarkKind::Shift(copy, k * dx, k * dy);
      DataPH* page = nullptr;
      PDT_InsertNewData(level ? level : from, &copy, &page);
    }
  });
}
