// Catching figure tapers for the taper delete commands: the catch mark
// (0x8000) set at a point or in a box, the marked tapers held and released,
// and the marked (or all) tapers deleted.
#pragma once
#include <cstdint>

#include "core/db/figures/fig_taper.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

inline constexpr uint32_t kFigTaperCaught = 0x8000;
// Set by the receiving side while another member holds the taper.
inline constexpr uint32_t kFigTaperHeldByOther = 0x4001;

// Clears the catch mark of every taper in the pages of the code (0xA50E0)
// listed in the level pages; each taper unmarked is reported (update), and
// tapers held by another member keep theirs. Returns 1.
QNT_API int DDM_FigTaperFlagClear(DDMContext* ctx, uint32_t pageCode);
// Clears the marks, then marks the first taper (level-page order) whose
// outline the point hits within the half size (grown by half the taper's
// line width) and reports it. 1 caught, 0 none (or a taper page holding no
// taper met). Hidden levels and tapers held by another member are skipped.
QNT_API int DDM_FigTaperCatch_Flag(DDMContext* ctx, int32_t rx, int32_t ry, int32_t x, int32_t y);
// The same for every taper with an outline element in the box; each counted
// and reported once. The count.
QNT_API int32_t DDM_FigTaperCatchBox_Flag(DDMContext* ctx, int32_t rx, int32_t ry, int32_t x1, int32_t y1,
                                          int32_t x2, int32_t y2);
// For every taper (only caught ones when markedOnly): held bit 0x4 from
// 'highlight', in-use bit 0x2 from 'select' (with repaint and repaintBefore
// it is set first for a repaint), a lock (highlight) or unlock report, and a
// repaint when asked. 1, or 0 when a taper page holding no taper is met.
QNT_API int DDM_FigTaperCripDataInuse(DDMContext* ctx, plat::Hwnd view, int highlight, int select, int repaint,
                                      int repaintBefore, int markedOnly);
// Takes every caught taper (every taper when markedOnly is 0) out of its
// page; an emptied page goes, its owner's link and its level-page entry
// emptied. Nothing reported or repainted. 1, or 0 when a taper page holding
// no taper is met.
QNT_API int DDM_FigTaperDelete(DDMContext* ctx, int ignored, int markedOnly);
