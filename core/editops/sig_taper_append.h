// Appending one signal taper where a picked segment runs into a pad (a part
// pin, a signal via or the end of a wider line, handed over as a flash
// record), and the registration the box appends share.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/editops/taper_panel_values.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

// One segment to be tapered. The string is named by its page and index and
// found again where it is used.
struct SigTaperWorkLine {
  DAMPageNo stringPage;
  int32_t stringIndex;
  int32_t startIndex;  // the segment's first point
  int32_t endIndex;    // startIndex + 1
  int16_t level;
  int32_t net;
  QNFigRec line;  // the segment as DDM_SigTaper1SigLineToQNLine makes it
};

// The string a work line names, or null.
SigStringData* SigTaperWorkString(DDMContext* ctx, const SigTaperWorkLine& w);

// Tapers the segment of entry 0 of group 0 into the flash's pad: exactly one
// end must lie in the pad (it gives the side), the point must have no taper
// on that side, the string no 0x100000 status and the point no side mark.
// Paints the taper (drawNet as its net). 1 when made or the selection is
// empty, 0 when no taper could be made.
QNT_API int DDM_SigTaperAppendSingle(DDMContext* ctx, plat::Hwnd view, PanelValues pv, const SelectObj* sel,
                                     const QNFigRec* flash, int32_t drawNet);
// The figure line of the segment starting at the point (a fillet corner's
// from its tangent point toward the next point): the point's flags, kind
// 1297, the string's line number, length and deltas, links and pin -1, the
// string's index in its page in the work word and the previous point's
// element number (point 0: the string's). Other kinds leave out untouched.
// 1; 0 when a fillet cannot be computed.
QNT_API int DDM_SigTaper1SigLineToQNLine(DDMContext* ctx, const void* string, int32_t stringIndex,
                                         int32_t pointIndex, QNFigRec* out);
// 1 when the point's side mark forbids a taper on that side (0x8000000: the
// end point carries 0x200; 0x4000000: the start point carries 0x400).
QNT_API int DDM_SigTaper_SideMarkCheck(DDMContext* ctx, const void* string, int32_t startIndex, int32_t endIndex,
                                       uint32_t side);
// Makes, numbers, stores on the owning point and reports the taper of the
// work line into the flash's pad (startSide: the segment's start lies in the
// pad). The stored record, or null (the line not narrower than the pad, or
// the point's page full).
QNT_API SigTaper* DDM_SigTaper_RegistOne(DDMContext* ctx, plat::Hwnd view, int32_t smooth, int32_t taperLength,
                                         const SigTaperWorkLine* work, const QNFigRec* flash, int startSide);
