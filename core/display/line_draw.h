// Painting of lines and arcs (traces, figure lines, plane sides, rats, text
// strokes) with a width, an end shape and a display mode, and the visibility
// tests that come before any tool is chosen.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/qnt_api.h"

struct DDMContext;
struct QNFigRec;
struct TextRec;

inline constexpr int kDrawLine = 1297;
inline constexpr int kDrawArcCw = 1313;   // handed to DDM_DrawOneLine with its ends exchanged
inline constexpr int kDrawArcCcw = 1314;

// A point placed by a placement word and then moved by the offset.
QNT_API FmtXY DDM_PlacePoint(int32_t x, int32_t y, PlaceFlags place, int32_t ox, int32_t oy);
// Exactly one of the mirror bits: arcs run the other way.
constexpr bool DDM_PlaceMirrors(PlaceFlags place) { return ((place & 1) != 0) != ((place & 2) != 0); }

// 1 when the placed figure line or arc, grown by its width, meets the clip
// rectangle (left, top, right, bottom; top the larger y); fills the placed
// ends (a 1313 arc's exchanged, and back again when placed mirrored), the
// centre, radius and width. 0 for a deleted or in-use record unless it is
// marked to be drawn anyway (0x800).
QNT_API int LineDispCheckPoint(DDMContext* ctx, const QNFigRec* rec, PlaceFlags place, int32_t ox, int32_t oy,
                               const DspRect& clip, FmtXY* start, FmtXY* end, FmtXY* centre, int32_t* radius,
                               int32_t* width);
// The same for a line or arc of signal data (no placement; status bits 0
// and 1 hide it unless 0x4000 is set).
QNT_API int SigLineDispCheckPoint(DDMContext* ctx, const QNFigRec* rec, const DspRect& clip, FmtXY* start,
                                  FmtXY* end, FmtXY* centre, int32_t* radius, int32_t* width);
// 1 when the placed box of the text, grown by the reach of its strokes,
// meets the clip rectangle.
QNT_API int TextDispCheckPoint(DDMContext* ctx, const TextRec* text, PlaceFlags place, int32_t ox, int32_t oy,
                               const DspRect& clip);

// The arc as a heap polyline (freed by the caller with MemFree): slots
// 0..count from start to end, and for count > 1 the exact end in slot
// count + 1. Kind 1314 runs counterclockwise, others clockwise. Null only
// when the heap fails.
QNT_API FmtXY* DspArcToPiece(int kind, int32_t cx, int32_t cy, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                             int32_t r, int* count);

// Draws one line or arc (an arc counterclockwise from start to end) with the
// context's current pen and brush: thin (flag or mode 1), outline (2) or
// filled (3); end shape 0 round, 1 square. 1.
QNT_API int DDM_DrawOneLine(DDMContext* ctx, DisplaySC* sc, int thin, int kind, int mode, int endShape, int32_t width,
                            int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r);
