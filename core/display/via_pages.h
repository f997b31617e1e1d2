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
struct SymPlace;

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
                            const DataPH* pinPage, const DataPH* partPage, const SymPlace* part, PlaceFlags place);
QNT_API int DDM_DrawPinPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                             const DataPH* pinPage, const DataPH* partPage, const SymPlace* part, PlaceFlags place,
                             int holes);
// The pads of a pad-flash page, on the given level. 1.
QNT_API int DDM_DrawFlashPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                              int16_t level, const DataPH* page);
