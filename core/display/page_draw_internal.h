// Shared by the string and taper page painters.
#pragma once
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/base/geometry/geometry_types.h"

#include <cstdint>

struct DDMContext;
struct DDMLHead;

// Paints each visible element of a converted line list (and frees the list):
// highlight = seed or element bit 2, in use = bit 14, white = bits 9-11, the
// tools chosen with each element; filled sets display mode 3 after the tool.
void DDM_PaintSigElements(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          DDMLHead* list, int seed, bool filled);

// One line or arc of the draw state's table row with its tools: a dashed row
// (line type 2) as its dash pieces, any other whole (filled with fillWhole).
void DDM_DrawRowLine(DDMContext* ctx, DisplaySC* sc, DrawState* ds, int kind, FmtXY s, FmtXY e, FmtXY c, int32_t r,
                     bool fillWhole = false);
// The same with the row's line type already known.
void DDM_DrawRowLineOfType(DDMContext* ctx, DisplaySC* sc, DrawState* ds, uint32_t lineType, int kind, FmtXY s,
                           FmtXY e, FmtXY c, int32_t r, bool fillWhole = false);

// The width and line type of a line-table row, looked up once for a run of
// records of that row (the tables do not change during a page walk).
struct PassLookups;
struct RowMemo {
  DDMContext* ctx;
  PassLookups* pass = nullptr;  // the pass's lookups, when at hand
  int32_t row = INT32_MIN;
  int32_t width = 0;
  uint32_t lineType = 0;
  void For(int32_t tableRow);
};

struct QNFigRec;
struct TextRec;
// LineDispCheckPoint with the record's width already known.
int LineDispVisible(const QNFigRec* rec, int32_t width, PlaceFlags place, int32_t ox, int32_t oy, const DspRect& clip,
                    FmtXY* start, FmtXY* end, FmtXY* centre, int32_t* radius);
// The box of a design record's line or arc as LineDispVisible tests it
// (unplaced), before its width is added.
void LineDispBounds(const QNFigRec* rec, FmtXY* lo, FmtXY* hi);
// The placed box of a text, as its visibility test takes it.
void TextDispBounds(const TextRec* text, PlaceFlags place, int32_t ox, int32_t oy, FmtXY* lo, FmtXY* hi);
// How far a text's strokes of that text-line row reach past its box: the
// stroke width (the pen's, wider than half of it on every side) and a unit.
int32_t TextStrokeReach(DDMContext* ctx, int32_t textLineNo);
// SigLineDispCheckPoint with the element's width already known.
int SigLineDispVisible(const QNFigRec* rec, int32_t width, const DspRect& clip, FmtXY* start, FmtXY* end,
                       FmtXY* centre, int32_t* radius);
