// What a text covers on the view, for the repaints of the edits that hold
// texts: its corners grown by half its strokes' width. The widths come from
// the text line table; a walk over many texts opens it once and asks each
// line number once in a row (texts of one edit mostly share their line).
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "core/qnt_api.h"

QNT_API DspRect EditBatch_TextRect(const TextRec& t, int32_t strokeWidth);

class QNT_API TextLineWidths {
 public:
  explicit TextLineWidths(DDMContext* ctx);
  // The stroke width of the text's line; 0 without a table.
  int32_t Of(const TextRec& t);

 private:
  void* table_;
  int32_t lastLine_ = -1;
  int32_t lastWidth_ = 0;
};
