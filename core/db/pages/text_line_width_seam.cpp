// The stroke width of a text-line row (see text_line_width_seam.h): no
// text-line table yet, so 0.
#include "core/db/pages/text_line_width_seam.h"

int FigTextLineWidth(int) { return 0; }
