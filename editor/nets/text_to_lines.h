// Turning one free text into ordinary figure lines: every stroke of every
// glyph becomes a straight line on the text's level, drawn with the line
// number whose base size is the text line's; the text is then deleted.
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"

struct DDMContext;

// The lowest line number (1 to the number in use) whose base size is that of
// text-line row n, and the width of the text line's base size. False when no
// line has it.
bool TextFigLineFind(DDMContext* ctx, int32_t textLineNo, int32_t* lineNo, int32_t* width);

// The text's strokes inserted as figure lines of the line number on the
// level, glyph by glyph in stroke order, each numbered and registered. A
// pen lift starts a new stroke; a stroke of fewer than two points, a code
// without a glyph and a trailing lift give no line. The lines made.
int32_t TextToFigLines(DDMContext* ctx, int16_t level, const TextRec& text, int32_t lineNo);
