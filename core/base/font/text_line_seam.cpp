// The font's access to the text-line table (see text_line_seam.h): no table
// module yet, so every row answers as a design without a text-line table.
#include "core/base/font/text_line_seam.h"

int FntTextLineFontGap(DDMContext*, int) { return 5; }

double FntTextLineWidthScale(DDMContext*, int) { return 1.0; }
