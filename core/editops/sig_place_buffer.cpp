// The routing buffer (see the header).
#include "core/editops/sig_place_buffer.h"

#include <cstring>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/store/db_lock.h"
#include "core/editops/sig_place_paint.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_temp_lines.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/work_list.h"

namespace {

// Room for at least one item is always counted, so an empty buffer and a buffer of one item have
// the same size. The first append therefore asks for the size the block already has.
size_t BlockBytes(int32_t items) {
  return sizeof(SigPlaceTmp) + sizeof(SigPlaceTmpItem) * size_t(items < 1 ? 1 : items);
}

bool IsLine(const SigPlaceTmpItem& it) { return it.type == kPlaceItemLine; }
FmtXY Start(const SigPlaceTmpItem& it) { return {it.u.line.x1, it.u.line.y1}; }
FmtXY End(const SigPlaceTmpItem& it) { return {it.u.line.x2, it.u.line.y2}; }

// Index of the last (first) line item, or -1.
int32_t LastLine(const SigPlaceTmp* b) {
  // A null or empty buffer starts the index at -1, so the loop is skipped and -1 is returned.
  for (int32_t i = b ? b->count - 1 : -1; i >= 0; --i)
    if (IsLine(SigPlaceTmpItems(b)[i])) return i;
  return -1;
}
int32_t FirstLine(const SigPlaceTmp* b) {
  for (int32_t i = 0; b && i < b->count; ++i)
    if (IsLine(SigPlaceTmpItems(b)[i])) return i;
  return -1;
}

// The level and line number of item i, 0 for no item (i below 0).
int16_t LevelOf(const SigPlaceTmp* b, int32_t i) { return i < 0 ? 0 : SigPlaceTmpItems(b)[i].level; }
int32_t NumberOf(const SigPlaceTmp* b, int32_t i) { return i < 0 ? 0 : SigPlaceTmpItems(b)[i].number; }

void Put(FmtXY* out, FmtXY p) {
  if (out) *out = p;
}

// Builds both line and rats items; the two differ only in type and step, and both keep their ends
// in u.line. A null out is refused before anything is written.
SigPlaceTmpItem* MakeItem(SigPlaceTmpItem* out, DDMContext* ctx, uint16_t type, int32_t step, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2, int32_t net, int32_t physNet, int16_t level, int32_t lineNo) {
  if (!out) return nullptr;
  // Clears the fields not set below, the flags among them, so a new item never starts out marked
  // erased.
  std::memset(out, 0, sizeof *out);
  // Level 0, for example, becomes the active level. If there is no context or the table does not
  // open, the value passed in stays, so the item can still carry a level below 1. The line number
  // follows the same rule.
  if (level < 1) {
    DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
    level = levels ? TLV_GetActiveLevel(levels) : level;
  }
  if (lineNo < 1) {
    void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
    lineNo = lines ? TLL_GetActiveLTblNo(lines) : lineNo;
  }
  out->type = type;
  out->step = step;
  out->number = lineNo;
  out->net = net;
  out->physNet = physNet;
  out->level = level;
  out->u.line.x1 = x1;
  out->u.line.y1 = y1;
  out->u.line.x2 = x2;
  out->u.line.y2 = y2;
  return out;
}

}  // namespace

SigPlaceTmp* DDM_SigPlace_TmpStart(DDMContext* ctx) {
  auto* b = static_cast<SigPlaceTmp*>(MemAlloc(nullptr, BlockBytes(0), nullptr));
  if (!b) return nullptr;
  // The guard lasts until the function returns. The slot names the block before count is set, and
  // the lock keeps a repaint from reading that unset count.
  DDM_LockGuard lock;
  b->workSlot = WRK_AppendData(ctx, b);
  WRK_SetKind(ctx, b->workSlot, kWorkKindSignal);
  b->count = 0;
  return b;
}

int DDM_SigPlace_TmpEnd(DDMContext* ctx, SigPlaceTmp* buffer) {
  DDM_LockGuard lock;
  // The slot goes first and the block after it, both under the lock, so the work list never names
  // freed memory.
  if (buffer) WRK_DeleteData(ctx, buffer->workSlot);
  return MemFree(nullptr, buffer, nullptr);
}

SigPlaceTmpItem* DDM_SigPlace_MakeTmpLine(SigPlaceTmpItem* out, DDMContext* ctx, int32_t step, int32_t x1, int32_t y1,
                                          int32_t x2, int32_t y2, int32_t net, int32_t physNet, int16_t level,
                                          int32_t lineNo) {
  return MakeItem(out, ctx, kPlaceItemLine, step, x1, y1, x2, y2, net, physNet, level, lineNo);
}

SigPlaceTmpItem* DDM_SigPlace_MakeTmpRats(SigPlaceTmpItem* out, DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                          int32_t y2, int32_t net, int32_t physNet, int16_t level, int32_t lineNo) {
  return MakeItem(out, ctx, kPlaceItemRats, 0, x1, y1, x2, y2, net, physNet, level, lineNo);
}

// The item is read after the block may have moved, and once more for the paint, so it must not
// point into the buffer itself.
SigPlaceTmp* DDM_SigPlace_TmpAppendItem(DDMContext* ctx, SigPlaceTmp* buffer, const SigPlaceTmpItem* item,
                                        plat::Hwnd view) {
  if (!buffer || !item) return nullptr;
  SigPlaceTmp* grown = nullptr;
  {
    DDM_LockGuard lock;
    // The result goes into a separate variable, so a failed call does not lose the old address.
    grown = static_cast<SigPlaceTmp*>(MemReAlloc(nullptr, buffer, BlockBytes(buffer->count + 1), nullptr));
    if (!grown) return nullptr;
    // The slot number moved along with the block's contents, so it is read from the new block. The
    // slot must be updated before the lock is released, or a repaint could follow the old address.
    WRK_SetData(ctx, grown->workSlot, grown);
    SigPlaceTmpItems(grown)[grown->count++] = *item;
  }
  // Painted after the inner block has released the lock, from the caller's item and not from the
  // buffer.
  SigPlaceTmpPaint(ctx, view, *item, SigPlaceTmpPaintCode(item->type));
  return grown;
}

uint16_t DDM_SigPlace_TmpGetLastDataType(DDMContext*, const SigPlaceTmp* buffer) {
  return buffer && buffer->count > 0 ? SigPlaceTmpItems(buffer)[buffer->count - 1].type : 0;
}

int64_t DDM_SigPlace_TmpGetLastPoint(DDMContext*, const SigPlaceTmp* buffer, int32_t x, int32_t y) {
  FmtXY p{x, y};
  if (buffer && buffer->count > 0) {
    const SigPlaceTmpItem& it = SigPlaceTmpItems(buffer)[buffer->count - 1];
    // A rats as the last item matches neither test, so the caller's (x, y) is returned for it as
    // for an empty buffer.
    if (it.type == kPlaceItemVia) p = {it.u.via.x, it.u.via.y};
    if (IsLine(it)) p = End(it);
  }
  // Each coordinate passes through uint32_t so that a negative x does not spread its sign bits
  // over y: x = -1, y = 2 gives 0x00000002FFFFFFFF. The reader has to turn each half back into a
  // signed 32-bit value.
  return int64_t(uint64_t(uint32_t(p.x)) | (uint64_t(uint32_t(p.y)) << 32));
}

// Looks back past vias and rats to the last line; 0 means that the buffer holds none.
int16_t DDM_SigPlace_TmpGetLastLineLev(DDMContext*, const SigPlaceTmp* buffer) {
  return LevelOf(buffer, LastLine(buffer));
}

int32_t DDM_SigPlace_TmpGetLastLineLinno(DDMContext*, const SigPlaceTmp* buffer) {
  return NumberOf(buffer, LastLine(buffer));
}

int DDM_SigPlace_TmpGetLastLinePoint(DDMContext*, const SigPlaceTmp* buffer, FmtXY* stepStart, FmtXY* stepEnd,
                                     FmtXY* lastStart, FmtXY* lastEnd) {
  const int32_t i = LastLine(buffer);
  if (i < 0) return 0;
  const SigPlaceTmpItem* items = SigPlaceTmpItems(buffer);
  // For a bent step the last line has step 1 and the item before it is the first half, which
  // becomes the step pair. The test i > 0 has to come first, as it guards the access to items[i -
  // 1].
  const SigPlaceTmpItem& step = i > 0 && items[i].step > 0 && IsLine(items[i - 1]) ? items[i - 1] : items[i];
  Put(lastStart, Start(items[i]));
  Put(lastEnd, End(items[i]));
  Put(stepStart, Start(step));
  Put(stepEnd, End(step));
  return 1;
}

int DDM_SigPlace_TmpGetLinePoint(DDMContext*, const SigPlaceTmp* buffer, int32_t index, FmtXY* start, FmtXY* end) {
  // The type is tested last, because the index must be known to be in range before the item is
  // read.
  if (!buffer || index < 0 || index >= buffer->count || !IsLine(SigPlaceTmpItems(buffer)[index])) return 0;
  Put(start, Start(SigPlaceTmpItems(buffer)[index]));
  Put(end, End(SigPlaceTmpItems(buffer)[index]));
  return 1;
}

int16_t DDM_SigPlace_TmpGetStartLineLev(DDMContext*, const SigPlaceTmp* buffer) {
  return LevelOf(buffer, FirstLine(buffer));
}

int32_t DDM_SigPlace_TmpGetStartLineLinno(DDMContext*, const SigPlaceTmp* buffer) {
  return NumberOf(buffer, FirstLine(buffer));
}

int DDM_SigPlace_TmpGetStartLinePoint(DDMContext* ctx, const SigPlaceTmp* buffer, FmtXY* start, FmtXY* end) {
  const int32_t i = FirstLine(buffer);
  return i < 0 ? 0 : DDM_SigPlace_TmpGetLinePoint(ctx, buffer, i, start, end);
}

int32_t DDM_GetDistSigPlaceWorkArea(DDMContext*, int32_t, const SigPlaceTmp* buffer) {
  // A buffer that holds only vias or rats gives 0, so -1 marks an empty or null buffer alone.
  if (!buffer || buffer->count < 1) return -1;
  int32_t sum = 0;
  for (int32_t i = 0; i < buffer->count; ++i) {
    const SigPlaceTmpItem& it = SigPlaceTmpItems(buffer)[i];
    if (IsLine(it)) sum += Distance_Pnt_to_Pnt(it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2);
  }
  return sum;
}
