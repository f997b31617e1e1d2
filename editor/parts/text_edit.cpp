// Text edits on the texts of a pick list.
#include "editor/parts/text_edit.h"

#include <cstring>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/text_kind.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_pick_list.h"
#include "platform/msgbox.h"

// Moves or rewrites the texts of a pick list by changing their records in place. Both functions
// accept a null list, skip entries without a record and return 1 in every case, so the result does
// not tell whether anything changed.
int PdtListOffset(ElemPickList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  for (int32_t i = 0; list && i < list->count; ++i)
    if (TextRec* t = PdtEntryRecord(list->entries[i])) TextMarkKind::Shift(*t, x2 - x1, y2 - y1);
  return 1;
}

int PdtListChangeString(DDMContext* ctx, ElemPickList* list, const char* text) {
  const size_t bytes = text ? std::strlen(text) : 0;
  // The extra element keeps the buffer non-empty for a null or empty text.
  std::vector<uint16_t> codes(bytes + 1);
  int n = bytes ? Char2Short(codes.data(), text, static_cast<int>(bytes)) : 0;
  if (n > kTextMaxCodes) n = kTextMaxCodes;
  for (int32_t i = 0; list && i < list->count; ++i) {
    TextRec* t = PdtEntryRecord(list->entries[i]);
    if (!t) continue;
    // Without codes each record stays untouched, and the message appears once per text.
    if (n == 0) {
      plat::MessageBox(VPT_DefaultWindow(), "処理エラー　文字を変更前に戻します", "文字変更",
                       plat::MB_OK | plat::MB_ICONSTOP);
      continue;
    }
    std::memset(t->codes, 0, sizeof t->codes);
    std::memcpy(t->codes, codes.data(), sizeof(uint16_t) * size_t(n));
    // The size must be stored first, because the corners are computed from it.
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
