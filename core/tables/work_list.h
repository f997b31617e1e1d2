// The work list: where the temporary display buffers of commands in progress
// (signal data under edit, routing buffers, figure-plane displays) are
// registered, so that every repaint and print draws them and the view can
// snap to their corners and vias. Each buffer takes a numbered slot (from 1)
// when its command starts and gives it back when the command ends; the
// buffers belong to the commands. The page (code 0x1050, DAM code 9) stores a
// 32-bit token per slot, never an address: the token names the buffer in an
// in-process table, so a work file from an earlier run holds no live slot.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/font/geometry_seam.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeWorkList = 0x1050;
constexpr int32_t kWorkListDefaultCapacity = 100;

// Slot kinds.
enum : int32_t { kWorkKindNone = 0, kWorkKindSignal = 1, kWorkKindPlane = 2 };

#pragma pack(push, 4)
struct WorkListSlot {
  int32_t kind;
  uint32_t token;  // 0: the slot is free
};
// Slot k (1..capacity) lies at offset 8 k; the page data is 8 + 8 capacity bytes.
struct WorkList {
  int32_t capacity;
  int32_t count;  // the highest slot handed out so far
};
#pragma pack(pop)
static_assert(sizeof(WorkListSlot) == 8);
static_assert(sizeof(WorkList) == 8);

// The 68-byte display item of a signal-data buffer, as the catches read it.
// A buffer holds an i32 item count, then the items from offset 8.
#pragma pack(push, 2)
struct WorkItem {
  uint16_t type;  // 3 rats, 4 via, 5 line segment, 6 arc (start to end), 7 arc (end to start)
  uint32_t flags;
  char reserved6[4];
  int32_t number;  // line-table number, or via number
  int32_t net;
  char reserved18[16];
  int16_t level;
  char geometry[32];  // points and radius at the offsets below
};
#pragma pack(pop)
static_assert(sizeof(WorkItem) == 68);
static_assert(offsetof(WorkItem, number) == 10);
static_assert(offsetof(WorkItem, level) == 34);
constexpr size_t kWorkItemStartAt = 36, kWorkItemViaAt = 38, kWorkItemEndAt = 44, kWorkItemCentreAt = 52,
                 kWorkItemRadiusAt = 60, kWorkItemsAt = 8;
// The point stored at an item offset (x, then y).
QNT_API FmtXY WorkItemPoint(const WorkItem* item, size_t offset);

// The list: cached, else found (DAM code 9, code 0x1050), else created with
// 'capacity' slots (0: 100). Slots whose token names no buffer of this run
// are freed when the list is first opened by a context.
QNT_API WorkList* WRK_Open_WorkList(DDMContext* ctx, int32_t capacity);
// Opens or creates the list; 1, or 0 when neither works.
QNT_API int WRK_ModuleInit(DDMContext* ctx, int ignored);
// Frees every slot and sets the count to 0 (design initialisation, opening
// the work file). 1, or 0 without a list.
QNT_API int WRK_EmptyWorkList(DDMContext* ctx);

// Puts the buffer into the first free slot 1..count, else slot count + 1;
// the slot's kind becomes 0. The slot number, or 0 for a null buffer, a full
// list or no list.
QNT_API int32_t WRK_AppendData(DDMContext* ctx, void* buffer);
// Slot operations refuse slots outside 1..count with 0.
QNT_API int WRK_DeleteData(DDMContext* ctx, int32_t slot);
// Stores the buffer's new address (after it moved). 1, or 0.
QNT_API int WRK_SetData(DDMContext* ctx, int32_t slot, void* buffer);
// The kind, or 0.
QNT_API int32_t WRK_SetKind(DDMContext* ctx, int32_t slot, int32_t kind);
// The buffer and kind of a slot (null and 0 for a free or refused slot): what
// the display walks draw.
QNT_API void* WRK_GetData(DDMContext* ctx, int32_t slot);
QNT_API int32_t WRK_GetKind(DDMContext* ctx, int32_t slot);
// The count (0 without a list).
QNT_API int32_t WRK_GetCount(DDMContext* ctx);

// 1 when a corner or via of the signal data under edit lies at the point, which
// is then moved onto it; 0 when none does or there is no list.
QNT_API int WRK_Edge_Catch(DDMContext* ctx, FmtXY* point);
// The via item whose pad holds the point (the point moved to the via), or null.
QNT_API WorkItem* WRK_Via_Catch(DDMContext* ctx, FmtXY* point);
