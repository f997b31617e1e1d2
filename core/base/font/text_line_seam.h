// What the font reads of the text-line table: the character gap and width
// scale of a text-line row. Until the table module is in this tree these give
// the table's own answers for a design without a text-line table.
#pragma once

struct DDMContext;

// The character gap of row k, in font units (5 without a table).
int FntTextLineFontGap(DDMContext* ctx, int k);
// The width scale of row k (1.0 without a table).
double FntTextLineWidthScale(DDMContext* ctx, int k);
