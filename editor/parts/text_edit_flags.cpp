/*
 * Picks a text through PdtPickMark with its last argument 0, and turns the find into its TextRec.
 */
#include "editor/parts/text_edit_flags.h"

#include "editor/parts/text_kind_marks.h"
#include "editor/parts/text_search.h"

by_flag::Found PdtPickAnyMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark) {
  return PdtPickMark(ctx, x, y, mark, 0);
}

TextRec* PdtFoundRecord(by_flag::Found f) { return by_flag::RecordAt<TextMarkKind>(f); }
