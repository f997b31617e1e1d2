// Drawing of line, text, plane and rats pages, and the stroke-font string
// painter. Common arguments: design context, owner, display context, draw
// state, clip box (left, top, right, bottom, design units); routines that
// also draw a placed part's data take its part page, part record, placement
// word and origin (none, 0 and (0, 0) for design data).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;
struct SymbolRec;

QNT_API int DDM_DrawFigLinePage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                                int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                                PlaceFlags place, int32_t ox, int32_t oy);
// The same for a design page (no part), visiting only the listed records
// (ascending indexes); a record listed still passes the visibility test.
QNT_API int DDM_DrawFigLineRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                   const DspRect& clip, int16_t level, const DataPH* page,
                                   const std::vector<int32_t>& records);
// 0 for level 0 (nothing drawn), else 1.
QNT_API int DDM_DrawQNtext(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                           int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                           PlaceFlags place, int32_t ox, int32_t oy);
// The same for a design page (no part), visiting only the listed records
// (ascending indexes); a record listed still passes the visibility test.
int DDM_DrawQNtextRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          int16_t level, const DataPH* page, const std::vector<int32_t>& records);
// Screen (fill brush of the draw state) and painted print (selected brush).
QNT_API int DDM_DrawPlanePage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                              int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                              PlaceFlags place, int32_t ox, int32_t oy);
QNT_API int DDM_DrawPlanePage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                               int16_t level, const DataPH* page, const DataPH* partPage, const SymbolRec* part,
                               PlaceFlags place, int32_t ox, int32_t oy);
QNT_API int DDM_DrawRatsPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                             const DataPH* page);
// The signal strings of a net page's string page (page data): each live
// string on a shown level (or highlighted, in ignore mode 2) converted once
// into its segments, each visible segment painted. 1.
QNT_API int DDM_DrawSigStringPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                  const DspRect& clip, const void* netPage, void* stringPage);
// A stroke-font string with the draw state's tools; under 5 pixels high
// only its box. 1.
QNT_API int DDM_DrawFontString(DisplaySC* sc, const uint16_t* codes, int32_t width, int32_t height, double scale,
                               int count, int32_t x, int32_t y, PlaceFlags direction, int gap, PlaceFlags place,
                               int32_t ox, int32_t oy, DrawState* ds, DDMContext* ctx);
// The tapers of a figure-taper page and of a net's signal-taper page (page
// data): each live taper on a shown level (or highlighted, in ignore mode 2)
// converted into its fan and painted like a string. 1.
QNT_API int DDM_DrawFigTaperPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                 const DspRect& clip, void* taperPage);
QNT_API int DDM_DrawSigTaperPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                 const DspRect& clip, const void* netPage, void* taperPage);
