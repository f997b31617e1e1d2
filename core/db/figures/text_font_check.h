// Texts the stroke font cannot draw whole: a design made with another font
// file may hold codes this one has no glyph for.
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Calls found(text, code, user) for every live text of the text pages of
// levels 1 to the level table's count, level by level, whose bulletin line
// word is not positive and which holds a code without a glyph, with its first
// such code. Returns how many texts were found.
QNT_API int32_t FIG_TextsWithMissingGlyph(DDMContext* ctx, void (*found)(const TextRec& text, int code, void* user),
                                          void* user);
