// The taper preview of a route: the outline lines of the tapers that a
// commit will move onto the new path, each carrying its side bit, in a
// routing buffer that the view draws; and its trimming from the end.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/sig_taper.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Statuses of the previews.
inline constexpr int kPreviewNoPage = -1;
inline constexpr int kPreviewNoString = -2;
inline constexpr int kPreviewNoOutline = -5;
inline constexpr int kPreviewNoRoom = -6;
inline constexpr int kPreviewNoBuffer = -7;

// The taper of the picked segment at the route's start (side 1: start end 1
// the first point's, else the second point's; attach point (x2, y2)) or at
// its end (side 0, the other taper; attach point (x1, y1)), previewed on the
// level and line number with that line's half width. *status 1 appended,
// 0 no taper or not a string page, or a negative status above; the buffer
// (made when null), or the one given when nothing was appended.
QNT_API SigPlaceTmp* DDM_Makeup_SigTDUpdate(DDMContext* ctx, const SelectObj* sel, int startEnd, int side,
                                            int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, int32_t reserved, SigPlaceTmp* preview, int* status);
// Takes off the lines of the last previewed taper (the trailing lines that
// share a side bit with the last line), painted as removed when redraw is
// set. Null when nothing is left (the buffer then ended) or the block cannot
// be re-sized; else the buffer.
QNT_API SigPlaceTmp* DDM_SigLineWorkData_LastTaperDelete(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* preview,
                                                         int redraw);

// The copy's outline appended to the preview (made when null). *status as
// above; the buffer, or the one given when nothing was appended.
SigPlaceTmp* SigTaperPreviewAppend(DDMContext* ctx, const SigTaper& copy, SigPlaceTmp* preview, int* status);
// The copy of a taper re-aimed onto a line: level, line number, that line's
// half width and the new far (attach) point.
SigTaper SigTaperReaimed(DDMContext* ctx, const SigTaper& t, int16_t level, int32_t lineNo, FmtXY far);
