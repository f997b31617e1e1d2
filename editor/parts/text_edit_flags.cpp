#include "editor/parts/text_edit_flags.h"

#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_marked.h"
#include "editor/parts/text_search.h"

by_flag::Found PdtPickAnyMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark) {
  return PdtPickMark(ctx, x, y, mark, 0);
}

TextRec* PdtFoundRecord(by_flag::Found f) { return by_flag::RecordAt<TextMarkKind>(f); }

void PdtFoundSetEditFlags(by_flag::Found text, int on) {
  TextRec* t = PdtFoundRecord(text);
  if (!t) return;
  DataPH* page = dam_GetDataInPage(TextMarkKind::kKind, text.serial);
  t->status = (t->status & ~(kMarkSelected | kMarkHighlighted)) | (on ? kMarkHighlighted : 0);
  by_flag::Report<TextMarkKind>(on ? kTzmcLock : kTzmcUnlock, TextMarkKind::Level(page), *t, false);
}

void PdtSetEditFlagsMarkedSel(uint32_t mask, int on) { PdtSetEditFlagsMarkedNoFlush(mask, 0, on); }
