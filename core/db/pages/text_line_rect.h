// The outline rectangle of a text as drawn: its box grown by half the stroke.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// rect = {min x, min y, max x, max y} of the text record's (0, 0) and (w, h)
// corners, grown on every side by (stroke width / 2) + 1, the width being
// that of the record's text-line row. Returns rect.
QNT_API int32_t* FIG_GetTextLineRect(int32_t rect[4], const void* textRecord);
