// Line and rats items appended to the routing buffer: each confirmed point
// becomes one segment, or a straight and a 45-degree segment with the
// automatic angle lock, after the start, continuation, end, minimum-length
// and connection rules; the new items are painted at once.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Refusals of the appends (the object codes of the point check besides).
inline constexpr int kPlaceTooShort = -31;
inline constexpr int kPlaceNoContinue = -41;
inline constexpr int kPlaceViaNoFailed = -53;
inline constexpr int kPlaceNoConnect = -61;

// Appends the segment start -> end (bent at *bend when bend is given and
// the angle lock is automatic). *result 0 or the connection code of the
// end object (the end then snapped onto it), or a negative refusal with the
// buffer unchanged (-53 on a bend's second segment keeps the first); *length
// the appended length. prev (may be null) is never snapped back onto. The
// buffer, moved or not; null when it cannot grow.
QNT_API SigPlaceTmp* DDM_SigPlace_TmpAddLine(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, const FmtXY* prev,
                                             const FmtXY* start, FmtXY* bend, FmtXY* end, int32_t net,
                                             int32_t physNet, int16_t level, int32_t lineNo, int endCheck,
                                             int connect, int cont, int* result, int32_t* length, int ratsEnd,
                                             int rtCheck);
// The same for one buffer of pair routing: the previous line is first
// stretched to the new start (its change taken into *runLength), and only a
// bend equal to the end counts as none.
QNT_API SigPlaceTmp* DDM_SigPairPlace_TmpAddLine(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer,
                                                 const FmtXY* prev, const FmtXY* start, FmtXY* bend, FmtXY* end,
                                                 int32_t net, int32_t physNet, int16_t level, int32_t lineNo,
                                                 int endCheck, int connect, int cont, int* result, int32_t* length,
                                                 int ratsEnd, int rtCheck, int32_t* runLength);
// A rats item, refused with -31 below the minimum line length.
QNT_API SigPlaceTmp* DDM_SigPlace_TmpAddRats(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int32_t x1,
                                             int32_t y1, int32_t x2, int32_t y2, int32_t net, int32_t physNet,
                                             int16_t level, int32_t lineNo, int* result, int32_t* length);
// 0 when the point may be connected (something of the net, or with
// ratsEnd a rats end of it, lies there; or no level or line given), -61.
QNT_API int DDM_SigPlace_PntConnectChk(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level,
                                       int32_t lineNo, int ratsEnd, int skipMarked, int allLevels);
// Whether the line item may follow the buffer's last item: 0 or -41. A
// generated via row before it is replaced by the row spanning both levels.
QNT_API int DDM_SigPlace_NextLineCheck(DDMContext* ctx, SigPlaceTmp* buffer, const SigPlaceTmpItem* line);
