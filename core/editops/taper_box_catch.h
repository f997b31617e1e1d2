// The catches of the taper commands: the string segments and signal vias a
// box touches get the work mark (0x8000), the nets the caught mark by the
// running total, and the part pin under a point is found cycling through the
// stacked ones.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/editops/taper_panel_values.h"
#include "core/nets/sig_via.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Marks the segments of live, shown strings of unlocked nets (_WithLock:
// every net) that meet the box grown by the margin plus the line's width;
// lineNo above 0 filters. After a net's pages it gets the caught mark when
// the running total is above 0. The number of segments caught.
QNT_API int32_t DDM_SigData_BoxCatch_Line(DDMContext* ctx, PanelValues pv, int32_t x1, int32_t y1, int32_t x2,
                                          int32_t y2, int32_t marginX, int32_t marginY, int32_t lineNo);
QNT_API int32_t DDM_SigData_BoxCatch_Line_WithLock(DDMContext* ctx, PanelValues pv, int32_t x1, int32_t y1,
                                                   int32_t x2, int32_t y2, int32_t marginX, int32_t marginY,
                                                   int32_t lineNo);
// The segment marking of one string page. The number caught.
QNT_API int32_t DDM_SigData_BoxCatch_LinePage(DDMContext* ctx, PanelValues pv, void* page, int32_t x1, int32_t y1,
                                              int32_t x2, int32_t y2, int32_t marginX, int32_t marginY,
                                              uint16_t bits, int32_t lineNo);
// Marks the vias (every net) whose pad square meets the box and that pass
// the panel's via filter; nets as for lines. The number caught.
QNT_API int32_t DDM_SigData_BoxCatch_Via(DDMContext* ctx, PanelValues pv, int32_t x1, int32_t y1, int32_t x2,
                                         int32_t y2);
QNT_API int32_t DDM_SigData_BoxCatch_ViaPage(DDMContext* ctx, PanelValues pv, void* page, int32_t x1, int32_t y1,
                                             int32_t x2, int32_t y2, uint32_t bits);
// 1 when the square reaching the full outer pad width from the via's centre
// meets the box on some via display level, else 0.
QNT_API int DDM_SigData_ViaPadInBox(DDMContext* ctx, const SigVia* via, int32_t x1, int32_t y1, int32_t x2,
                                    int32_t y2);
// Shows the work-marked vias as picked (inUse) or not, erasing the old image
// first (redraw and eraseFirst), setting or clearing the erase mark and
// redrawing (redraw). Reports nothing. 1; 0 when a via page without records
// was met (the walk still finishes).
QNT_API int DDM_SigViaCripDataInuse(DDMContext* ctx, plat::Hwnd view, int inUse, int erase, int redraw,
                                    int eraseFirst);
// The first pin of the net (0: any) on the point found on the via display
// levels (level above 0: only that one), searching on from the last hit
// (held pins passed over), so repeated calls cycle through stacked pins.
QNT_API QNFigRec* DDM_SigTaperPinCatch(DDMContext* ctx, PanelValues pv, int32_t netNo, int16_t level, FmtXY point,
                                       void** pinPage);
// The next pin, around all pins from the search cursor, that is not deleted
// or in use (nor held with skipHeld), of the net (when both are above 0),
// passing the via filter and the test (kind 1: the point on its pad; kind 4:
// its pad meets the box of the two points; other kinds: none). restart
// forgets the remembered first hit and remembers this one; a walk that comes
// back to the remembered first hit ends with null.
QNT_API QNFigRec* DDM_SigTaper_PinSearch(DDMContext* ctx, PanelValues pv, int32_t netNo, int restart, int16_t level,
                                         int skipHeld, int testKind, const FmtXY* points, void** pinPage);
