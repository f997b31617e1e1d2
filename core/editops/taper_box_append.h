// Box taper appends: every caught (work-marked) segment that runs into a pad
// inside the box gets its taper: at the pins the editor marked, at the vias
// the via box catch marked, and where a narrower segment meets the end of a
// wider one.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_taper_append.h"
#include "core/editops/taper_panel_values.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// The next work-marked segment (of the net when above 0, on the level when
// above 0, on a shown level, of a line with an aperture) with an end inside
// the box (x1 <= x2, y1 <= y2, edges included), from a process-wide cursor
// that restart sets back. 1 with the segment in *out, 0 when none is left.
QNT_API int DDM_SigTaper_NextBoxLine(DDMContext* ctx, int restart, int32_t ignored, int32_t netNo, int16_t level,
                                     int32_t x1, int32_t y1, int32_t x2, int32_t y2, SigTaperWorkLine* out);
// Tapers at every pin whose flags hold all the mark bits and that passes the
// via filter, level by shown level. 1.
QNT_API int DDM_SigTaperAppendBoxPin(DDMContext* ctx, plat::Hwnd view, PanelValues pv, uint32_t markBits);
// Tapers at every work-marked via that passes the via filter, level by shown
// level. 1; 0 when a via page without records was met (the walk still
// finishes).
QNT_API int DDM_SigTaperAppendBoxVia(DDMContext* ctx, plat::Hwnd view, PanelValues pv);
// Tapers where a narrower caught segment ends exactly at an end of a wider
// caught one. 1; 0 when a string page without records was met (the walk
// still finishes).
QNT_API int DDM_SigTaperAppendBoxLine(DDMContext* ctx, plat::Hwnd view, PanelValues pv);
