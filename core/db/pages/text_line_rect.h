// The outline rectangle of a text as drawn: its box grown by half the stroke.
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The stroke width of texts drawn with text-line row 'textLineNo' of ctx's
// design: the outer X width of the row's aperture, or the row's own width
// when it names none; 0 without a text-line table or for a number no row
// holds.
QNT_API int32_t Get_TextLine_Size(DDMContext* ctx, int32_t textLineNo);
// The same in the session's design (design_session.h): for the UI thread, and
// for callers not yet given their design.
QNT_API int32_t Get_TextLine_Size(int32_t textLineNo);

// rect = {min x, min y, max x, max y} of the text record's (0, 0) and (w, h)
// corners, grown on every side by (stroke width / 2) + 1, the width being
// Get_TextLine_Size of the record's text-line number. Returns rect.
QNT_API int32_t* FIG_GetTextLineRect(int32_t rect[4], const TextRec* text);
