// The font's access to the text-line table (see text_line_seam.h): the
// design's text-line rows, with the table's own answers for a design without
// a text-line table or a number no row holds.
#include "core/base/font/text_line_seam.h"

#include "core/tables/text_line_table.h"

int FntTextLineFontGap(DDMContext* ctx, int k) { return TTL_GetFontGap(ctx, k); }

double FntTextLineWidthScale(DDMContext* ctx, int k) { return TTL_GetWidthScale(ctx, k); }
