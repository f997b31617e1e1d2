// The text rectangle for a given stroke width (what FIG_GetTextLineRect does
// once it has the width).
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"

int32_t* FigTextLineRectOfWidth(int32_t rect[4], const TextRec* text, int32_t width);
