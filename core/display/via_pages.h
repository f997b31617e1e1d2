// Drawing of figure-via, signal-via, part-pin and pad-flash pages: pads on
// each via display slot, drill holes on each layer, thermal marks per
// via-layer row.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;
struct SymbolRec;

// All three passes of a figure-via page. 1.
QNT_API int DDM_DrawFigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                               const DataPH* page);
// Hole flag 0: pads and thermal marks; 1: holes. 1.
QNT_API int DDM_DrawFigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const DspRect& clip, const DataPH* page, int holes);
// The signal vias of a net page's via page. 1.
QNT_API int DDM_DrawSigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                               const DataPH* page);
QNT_API int DDM_DrawSigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const DspRect& clip, const DataPH* page, int holes);
// The pins of a placed part (its pin figure page). 1.
QNT_API int DDM_DrawPinPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                            const DataPH* pinPage, const DataPH* partPage, const SymbolRec* part, PlaceFlags place);
QNT_API int DDM_DrawPinPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                             const DataPH* pinPage, const DataPH* partPage, const SymbolRec* part, PlaceFlags place,
                             int holes);
// One via item of a command's work data: pads (selected by flag bit 2),
// holes unless flag bit 0 or 1 is set (selected by bit 29, white by bits
// 9-11) and thermal marks. 1; 0 for a via number outside 0..2000. Nothing is
// drawn while the via display mode is 0.
QNT_API int DDM_DrawWorkVia(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                            int32_t viaNo, int32_t x, int32_t y, uint32_t flags, int32_t net);
// The pads of a pad-flash page, on the given level. 1.
QNT_API int DDM_DrawFlashPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                              int16_t level, const DataPH* page);
