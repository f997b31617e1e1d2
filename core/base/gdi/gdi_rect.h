// Solid rectangles and one-pixel 3-D frames, for the owner-drawn bars and
// panels of the editor.
#pragma once
#include "core/qnt_api.h"
#include "platform/dc.h"

// Sets the context's background colour to 'color' (it stays so) and fills
// (x, y)-(x + width, y + height) with it by an opaque text output without
// text. Negative extents fill towards the origin. Returns the output's result.
QNT_API bool FillSolidRect(plat::Dc* dc, int x, int y, int width, int height, plat::ColorRef color);

// A one-pixel frame by four fills, in this order: top edge and left edge in
// 'top_left', right edge and bottom edge in 'bottom_right'; the bottom-right
// colour wins at the two corners it shares. Also at width or height 1 all four
// fills are made. Returns the result of the last fill.
QNT_API bool Draw3dRect(plat::Dc* dc, int x, int y, int width, int height, plat::ColorRef top_left,
                        plat::ColorRef bottom_right);
