// The text rectangle for a given stroke width (what FIG_GetTextLineRect does
// once it has the width).
#pragma once
#include <cstdint>

int32_t* FigTextLineRectOfWidth(int32_t rect[4], const void* textRecord, int32_t width);
