// The stroke font: every text on the board is drawn, measured, plotted and
// photoplotted with the polyline glyphs of "text.fnt", loaded once into one
// process-wide table. Character codes are 16-bit: a single byte, or a
// Shift-JIS lead byte times 256 plus its trail byte.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/base/records/sig_point.h"
#include "core/qnt_api.h"

struct DDMContext;

// Font units: 32 are the text height (in x before the width scale, as in y).
inline constexpr int kFntHeightUnits = 32;
// A pen lift among a glyph's points; no real coordinate reaches it.
inline constexpr int32_t kFntPenLift = 45;
// Entries the table holds, and triples the reader takes from a file.
inline constexpr int kFntMaxEntries = 9000;

struct FontPoint {
  int32_t x;
  int32_t y;
};

// One glyph on the heap: point 0 is the advance to the next character's pen
// origin, point 1 starts the first stroke, each following point is drawn to
// from the one before, and after a pen lift the next point starts a new stroke.
struct FontGlyph {
  int32_t code;
  int32_t count;
  FontPoint points[];
};

// The strokes of a string as FNT_Text2Line gives them (one heap block, freed
// with MemFree): kind 273 moves to the point, 274 draws to it; x and y are
// design coordinates; every other field is 0.
#pragma pack(push, 1)
struct FntStrokeList {
  uint8_t reserved[6];
  int32_t count;
  SigPoint points[];
};
#pragma pack(pop)
static_assert(offsetof(FntStrokeList, count) == 6);
static_assert(offsetof(FntStrokeList, points) == 10);

// Reading the font. Both empty the table, then read every triple of the file
// (at most 9000); a bad triple is reported in a box captioned "FONT" and
// skipped. 0 (after a message box, with an empty table) when the file cannot be
// opened, else 1. FNT_Initialize reads "text.fnt" of the program folder;
// FNT_ReadFontFile is the outside tools' entry.
QNT_API int FNT_Initialize();
QNT_API int FNT_ReadFontFile();

// One glyph from a triple of tokens (code, x string, y string), on the heap;
// null after the triple's message box.
QNT_API FontGlyph* FNT_ParseFontLine(const char* code, const char* xs, const char* ys);
// Fills the glyph's points from the two strings (of equal length, at least the
// glyph's count); 1, or 0 at the first character outside '0'-'W' or a '-' in
// only one string.
QNT_API int FNT_DecodeStrokeChars(const char* xs, const char* ys, FontGlyph* glyph);

// Lookups: the first entry of a code wins; null when there is none.
QNT_API FontGlyph* FNT_GetFontInformation(int code);
QNT_API FontGlyph* FNT_FindEntry(int code, int* index);
// The glyph's points and their count.
QNT_API FontPoint* FNT_Point(FontGlyph* glyph, int* count);
// Walks the table: restart != 0 goes back to the first entry; each call gives
// the entry under the cursor and advances; null after the last.
QNT_API FontGlyph* FNT_Search(int restart);
// Enters a glyph of count points: an existing code is overwritten, a new one
// appended. 1, or 0 when count is below 1, the table is full or the heap fails.
QNT_API int FNT_Entry(int code, int count, const FontPoint* points);

// One font point as a design point: scaled by height / 32 (x also by the width
// scale), mirrored and rotated by the text flags, moved to the origin.
QNT_API FmtXY FNT_ConvFntPoint(int32_t fx, int32_t fy, int32_t height, double width_scale, int32_t ox, int32_t oy,
                               PlaceFlags text_flags);

// The strokes of count codes (see FntStrokeList); str_width is not used.
// Codes without a glyph are skipped. Null only when the heap fails.
QNT_API FntStrokeList* FNT_Text2Line(const uint16_t* codes, int32_t str_width, int32_t height, double width_scale,
                                     int count, int32_t x, int32_t y, PlaceFlags text_flags, int font_gap,
                                     PlaceFlags place_flags, int32_t place_x, int32_t place_y);

// The strokes of a string appended to a rubber-band list as relative steps
// (401 move, 402 draw), or to a new list (white pen, no wide rubber, base
// offset 0) when list is null. The text is placed as FNT_Text2Line places it,
// with the text's and the placement's words combined into one. Returns the
// list; when the heap fails the list comes back as it was (or null when it was
// to be new).
QNT_API RubberList* FNT_TextRubber(RubberList* list, const uint16_t* codes, int32_t str_width, int32_t height,
                                   double width_scale, int count, int32_t x, int32_t y, PlaceFlags text_flags,
                                   int font_gap, PlaceFlags place_flags, int32_t place_x, int32_t place_y);

// (width, height) of a string of the given text-line row: the advances and
// gaps of its characters, without a gap after the last one.
// The character gap of a text line whose table gives none.
inline constexpr int kFntDefaultGap = 5;

// How the font reads a text line's character gap and width scale: the
// text-line table installs its getters here when the library loads.
struct FntTextLineReaders {
  int (*fontGap)(DDMContext* ctx, int32_t textLineNo);
  double (*widthScale)(DDMContext* ctx, int32_t textLineNo);
};
QNT_API void FNT_SetTextLineReaders(const FntTextLineReaders& readers);
QNT_API FmtXY FNT_CalcStrWidth(DDMContext* ctx, int text_line_no, const uint16_t* codes, int32_t height, int count);

// The four corners of a text's box of width w and height h placed at (x, y)
// with the text flags, given out as (0, h), (0, 0), (w, h), (w, 0). Returns 1.
QNT_API int FNT_CalcArea(PlaceFlags text_flags, int32_t x, int32_t y, int32_t w, int32_t h, FmtXY* p0h, FmtXY* p00,
                         FmtXY* pwh, FmtXY* pw0);

// Bytes (Shift-JIS) to 16-bit codes; returns the number of codes written
// (at most byte_count).
QNT_API int Char2Short(uint16_t* codes, const char* bytes, int byte_count);
// Codes to a zero-terminated byte string (room for 2 * count + 1 bytes); a
// zero code ends it. Returns its length without the terminator.
QNT_API int Short2Char(char* bytes, const uint16_t* codes, int count);

// The value-input character check: mode 0 accepts every code, 1 codes below
// 128, 2 the codes the font holds, any other mode none. 1 accepts, 0 refuses.
QNT_API int FNT_CharLimitCheck(int code, int mode);
