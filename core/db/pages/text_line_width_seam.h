// The stroke width of a text-line row (the outer x width of the aperture the
// row names), which the text-line and aperture tables give as
// Get_TextLine_Size. Until those tables are in this tree there is no row, and
// texts have no stroke width.
#pragma once

int FigTextLineWidth(int textLineNo);
