// The routing buffer: the segments, vias and rats of a route in progress,
// collected before anything is written into the design. One heap block, an
// item count and a work-list slot followed by exactly max(count, 1) items;
// the work list borrows the block's address so that every repaint draws the
// route, and each new item is painted at once.
//
// Every call that adds or removes items may move the block: it stores the
// new address into the work slot under the database lock (the lock the
// view's repaint takes), so a repaint never reads a moved or freed block,
// and returns it; the caller uses that address from then on.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_place_item.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SigPlaceTmp {
  int32_t count;     // items in use
  int32_t workSlot;  // the work-list slot (kind 1) that names the block
  // SigPlaceTmpItem items[max(count, 1)] follow
};
static_assert(sizeof(SigPlaceTmp) == 8);

inline SigPlaceTmpItem* SigPlaceTmpItems(SigPlaceTmp* b) { return reinterpret_cast<SigPlaceTmpItem*>(b + 1); }
inline const SigPlaceTmpItem* SigPlaceTmpItems(const SigPlaceTmp* b) {
  return reinterpret_cast<const SigPlaceTmpItem*>(b + 1);
}

// A new empty buffer registered in the work list, or null when the heap
// refuses (after its message).
QNT_API SigPlaceTmp* DDM_SigPlace_TmpStart(DDMContext* ctx);
// Frees the work slot and the block; MemFree's result.
QNT_API int DDM_SigPlace_TmpEnd(DDMContext* ctx, SigPlaceTmp* buffer);

// A line item (type 5) of the step index; a level below 1 becomes the active
// level, a line number below 1 the active line. Every other field 0. out.
QNT_API SigPlaceTmpItem* DDM_SigPlace_MakeTmpLine(SigPlaceTmpItem* out, DDMContext* ctx, int32_t step, int32_t x1,
                                                  int32_t y1, int32_t x2, int32_t y2, int32_t net, int32_t physNet,
                                                  int16_t level, int32_t lineNo);
// The same as a rats item (type 3, step 0).
QNT_API SigPlaceTmpItem* DDM_SigPlace_MakeTmpRats(SigPlaceTmpItem* out, DDMContext* ctx, int32_t x1, int32_t y1,
                                                  int32_t x2, int32_t y2, int32_t net, int32_t physNet, int16_t level,
                                                  int32_t lineNo);
// The last step of every append: the block grown by the item, the slot
// updated, the item painted in the view window (message 1124, code 0xA5030
// line, 0xA5040 via, 0xA5020 rats, with a one-entry line list). The new
// address; null when the block cannot grow, and then the buffer passed in is
// still whole, still in its slot and still the caller's.
QNT_API SigPlaceTmp* DDM_SigPlace_TmpAppendItem(DDMContext* ctx, SigPlaceTmp* buffer, const SigPlaceTmpItem* item,
                                                plat::Hwnd view);

// Queries (nothing is changed; an empty buffer gives 0 or the default).
QNT_API uint16_t DDM_SigPlace_TmpGetLastDataType(DDMContext* ctx, const SigPlaceTmp* buffer);
// The last via's centre or line's end point, else (x, y): x in the low 32
// bits, y in the high 32 bits.
QNT_API int64_t DDM_SigPlace_TmpGetLastPoint(DDMContext* ctx, const SigPlaceTmp* buffer, int32_t x, int32_t y);
QNT_API int16_t DDM_SigPlace_TmpGetLastLineLev(DDMContext* ctx, const SigPlaceTmp* buffer);
QNT_API int32_t DDM_SigPlace_TmpGetLastLineLinno(DDMContext* ctx, const SigPlaceTmp* buffer);
// 1 with the last line's ends in the last pair and, when it continues a step
// (step index above 0, not the first item), the item before it in the step
// pair (the last pair again when that item is no line); 0 without a line.
QNT_API int DDM_SigPlace_TmpGetLastLinePoint(DDMContext* ctx, const SigPlaceTmp* buffer, FmtXY* stepStart,
                                             FmtXY* stepEnd, FmtXY* lastStart, FmtXY* lastEnd);
// 1 with the ends of line item index, 0 for another item or an index out of
// range.
QNT_API int DDM_SigPlace_TmpGetLinePoint(DDMContext* ctx, const SigPlaceTmp* buffer, int32_t index, FmtXY* start,
                                         FmtXY* end);
QNT_API int16_t DDM_SigPlace_TmpGetStartLineLev(DDMContext* ctx, const SigPlaceTmp* buffer);
QNT_API int32_t DDM_SigPlace_TmpGetStartLineLinno(DDMContext* ctx, const SigPlaceTmp* buffer);
QNT_API int DDM_SigPlace_TmpGetStartLinePoint(DDMContext* ctx, const SigPlaceTmp* buffer, FmtXY* start, FmtXY* end);
// The summed lengths of the line items (each rounded); -1 when empty.
QNT_API int32_t DDM_GetDistSigPlaceWorkArea(DDMContext* ctx, int32_t unused, const SigPlaceTmp* buffer);
