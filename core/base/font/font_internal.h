// Inside the stroke font: the table's maintenance and the reader of a font
// file at a given path (tests and the two entry points use it).
#pragma once
#include <string>

#include "core/base/font/font.h"

// Empties the table and frees its glyphs.
void FntClearTable();
// Appends a glyph the table takes over; 0 (the glyph freed) when full.
int FntAppend(FontGlyph* glyph);
// Empties the table and reads the font file at a native path; as FNT_Initialize.
int FntReadFontPath(const std::string& native_path);
// Bytes a token of the font file may have: the code, and each stroke string.
inline constexpr size_t kFntCodeTokenMax = 11;
inline constexpr size_t kFntStrokeTokenMax = 199;
