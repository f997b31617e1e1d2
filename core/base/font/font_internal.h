// Inside the stroke font: the table's maintenance, the reader of a font file
// at a given path (tests and the two entry points use it) and the walk over
// the strokes of a string that the stroke list and the text rubber share.
#pragma once
#include <cstdint>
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

// Walks the strokes of count codes from the pen position: for every stroke
// point, emit(move, p) with move true where a stroke starts and p the point
// converted with FNT_ConvFntPoint (height, width scale, pen, flags); then the
// pen advances by the glyph's advance plus the font gap, rounded per
// character. Codes without a glyph are skipped and do not advance.
template <class Emit>
void FntWalkStrokes(const uint16_t* codes, int count, int32_t height, double width_scale, PlaceFlags flags,
                    int font_gap, FmtXY pen, Emit emit) {
  for (int i = 0; i < count && codes; ++i) {
    const FontGlyph* glyph = FNT_GetFontInformation(codes[i]);
    if (!glyph) continue;
    // A lift only raises the pen: the next real point starts a stroke, so a
    // lift at the end of a glyph (or two in a row) never reads past it.
    bool pen_up = true;
    for (int k = 1; k < glyph->count; ++k) {
      const FontPoint& fp = glyph->points[k];
      if (fp.x == kFntPenLift && fp.y == kFntPenLift) {
        pen_up = true;
        continue;
      }
      emit(pen_up, FNT_ConvFntPoint(fp.x, fp.y, height, width_scale, pen.x, pen.y, flags));
      pen_up = false;
    }
    const FontPoint& adv = glyph->points[0];
    pen = FNT_ConvFntPoint(adv.x + font_gap, adv.y, height, width_scale, pen.x, pen.y, flags);
  }
}
