// Drawing of figure-via, signal-via, part-pin and pad-flash pages: pads on
// each via display slot, drill holes on each layer, thermal marks per
// via-layer row.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/display/via_passes.h"
#include "core/qnt_api.h"

struct DDMContext;
struct DataPH;
struct SymbolRec;

// All three passes of a figure-via page. 1.
QNT_API int DDM_DrawFigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                               const DataPH* page);
// Only the vias of the listed records (ascending indexes). 1.
int DDM_DrawFigViaRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          const DataPH* page, const std::vector<int32_t>& records);
// What a figure via page whose every via lies off the clip leaves in the
// draw state (its code and modes already set). 1.
int DDM_PassFigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip);
// Hole flag 0: pads and thermal marks; 1: holes. 1.
QNT_API int DDM_DrawFigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const DspRect& clip, const DataPH* page, int holes);
// The signal vias of a net page's via page. 1.
QNT_API int DDM_DrawSigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                               const DataPH* page);
// Only the vias of the records at these offsets, in their order.
int DDM_DrawSigViaRecords(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                          const DataPH* page, const std::vector<int32_t>& offsets);
QNT_API int DDM_DrawSigViaPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds,
                                const DspRect& clip, const DataPH* page, int holes);
// The pins of a placed part (its pin figure page). 1.
QNT_API int DDM_DrawPinPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                            const DataPH* pinPage, const DataPH* partPage, const SymbolRec* part, PlaceFlags place);
QNT_API int DDM_DrawPinPage2(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                             const DataPH* pinPage, const DataPH* partPage, const SymbolRec* part, PlaceFlags place,
                             int holes);
// What drawing a signal via page or a pin page whose every item lies off
// the clip leaves in the draw state (the page's code and modes already set):
// the passes with no item. 1.
QNT_API int DDM_PassSigViaPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip);
QNT_API int DDM_PassPinPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip);
// The items of a signal via page and of a figure via or pin page, as the
// passes read them.
// With 'offsets', the byte offset in the page's data of each item's record.
std::vector<ViaItem> DDM_SigViaItems(const DataPH* page, std::vector<int32_t>* offsets = nullptr);
// The items of the records at these offsets (from DDM_SigViaItems) that
// still hold a via.
std::vector<ViaItem> DDM_SigViaItemsAt(const DataPH* page, const std::vector<int32_t>& offsets);
std::vector<ViaItem> DDM_FigViaItems(const DataPH* page);
// One via item of a command's work data: pads (selected by flag bit 2),
// holes unless flag bit 0 or 1 is set (selected by bit 29, white by bits
// 9-11) and thermal marks. 1; 0 for a via number outside 0..2000. Nothing is
// drawn while the via display mode is 0.
QNT_API int DDM_DrawWorkVia(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                            int32_t viaNo, int32_t x, int32_t y, uint32_t flags, int32_t net);
// The pads of a pad-flash page, on the given level. 1.
QNT_API int DDM_DrawFlashPage(DDMContext* ctx, DDMContext* owner, DisplaySC* sc, DrawState* ds, const DspRect& clip,
                              int16_t level, const DataPH* page);
