// Painting of data under edit: one element repainted in the tools of its
// current state (normal, highlighted, dimmed, white, or erased in palette
// colour 0 with the copy raster operation), never with XOR. Each painter
// uses a fresh draw state and ends by putting the window's own pen and
// brush back; that last selection is its result.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// A figure line or arc (data code 0x24010) or the pads and thermal marks of
// a figure via. 0x8000 (nothing drawn) when the level is hidden. copy: paint
// with the copy raster operation.
QNT_API int DDM_PaintLine(plat::Hwnd window, DDMContext* ctx, DisplaySC* sc, int16_t level, const QNFigRec* rec,
                          int copy);
// The same, a line or arc drawn in one piece always filled.
QNT_API int DDM_PaintLine2(plat::Hwnd window, DDMContext* ctx, DisplaySC* sc, int16_t level, const QNFigRec* rec,
                           int copy);
// A figure via completely: pads, holes, name, thermal marks. 0 without
// drawing while the via display mode is 0. The page is not used.
QNT_API int DDM_PaintVia(plat::Hwnd window, DDMContext* ctx, DisplaySC* sc, const void* page, const QNFigRec* rec,
                         int copy);
// The same, leaving the current net alone and painting the holes with the
// via's own highlight, in-use and erase flags and never white.
QNT_API int DDM_PaintViaMore(plat::Hwnd window, DDMContext* ctx, DisplaySC* sc, const QNFigRec* rec, int copy);
// One figure record after a change of state (flag set: shown again with the
// context's raster operation; clear: copy). Without a context the view
// port's is taken and released. The tapers of a taper page follow through
// the view's paint message.
QNT_API void DDM_PaintFigData(DDMContext* ctx, plat::Hwnd window, DisplaySC* sc, const DataPH* page,
                              const QNFigRec* rec, void* taperPage, int flag);
// The view's paint message: mode (low four bits; 1 copy), data code, item:
// a line list (0xA5030, 0xA50D0, 0xA50E0), rats (0xA5020), signal vias
// (0xA5040), one pin figure (0x740A0), a marker (0xF0010) or a part page
// (0xF0020, its assign name). 0 for a null item.
QNT_API int DDM_RealtimePaint(DDMContext* ctx, plat::Hwnd window, DisplaySC* sc, int mode, uint32_t code,
                              const void* item);
// The design box of what the paint message drew of a line list or rats,
// grown by each line's width. Painted at once, a line lies over pads that
// the design draws over it, and one painted away leaves gaps in what
// crosses it: the view paints that box again from the design. 0 for other
// items and empty lists.
QNT_API int DDM_RealtimePaintBox(DDMContext* ctx, uint32_t code, const void* item, int32_t box[4]);

// The marker of the paint message: a design point, a size in pixels.
struct PaintMarker {
  int32_t shape;  // 0 cross, 1 plus, 2 circle, 3 two circles
  int32_t x, y;
  int32_t size;
  uint32_t colour;
};
