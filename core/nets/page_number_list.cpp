// The page-number list of net groups and part pages (see the header).
#include <cstring>

#include "core/db/store/db_lock.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/page_number_list_internal.h"

namespace {

constexpr int64_t kMaxPageData = 0x7FFFFFFF;

}  // namespace

// A page whose bytes fall short of its stored capacity is held to its bytes: with the list at
// offset 40, 100 data bytes and a capacity of 20, the room is (100 - 40) / 4 = 15.
int32_t PNL_Room(const void* page, const PageNumberList& l) {
  int64_t held = (SigPageDataBytes(page) - int64_t(l.listOffset)) / 4;
  int64_t cap = RecGet<int32_t>(page, l.capacityAt);
  if (held < 0) held = 0;
  if (cap < 0) cap = 0;
  return static_cast<int32_t>(cap < held ? cap : held);
}

// A negative count reads as 0, but the count is not held to PNL_Room, so a loop that reads slots
// has to bound itself by both.
int32_t PNL_Count(const void* page, const PageNumberList& l) {
  int32_t n = RecGet<int32_t>(page, l.countAt);
  return n < 0 ? 0 : n;
}

DAMPageNo PNL_At(const void* page, const PageNumberList& l, int32_t i) {
  return RecGet<DAMPageNo>(page, l.listOffset + size_t(i) * 4);
}

void* PNL_Create(DDMContext* ctx, const PageNumberList& l, int32_t capacity) {
  // Dividing the limit by the slot size keeps the test free of overflow for large capacities.
  if (!ctx || capacity < 0 || capacity > (kMaxPageData - int64_t(l.listOffset)) / 4) return nullptr;
  if (capacity == 0) capacity = l.defaultCapacity;
  void* page = DAM_CreatePage(ctx->dam, kDamRoot, l.pageCode, static_cast<uint32_t>(l.listOffset + 4 * size_t(capacity)));
  if (!page) return nullptr;
  RecPut<int32_t>(page, l.capacityAt, capacity);
  RecPut<int32_t>(page, l.countAt, 0);
  for (int32_t i = 0; i < capacity; ++i) RecPut<DAMPageNo>(page, l.listOffset + size_t(i) * 4, MakeDAMPageNo(0, 0));
  return page;
}

void* PNL_Grow(DDMContext* ctx, void* page, const PageNumberList& l) {
  if (!ctx || !page || DAM_GetPageCode(page) != l.pageCode) return nullptr;
  // The guard lives to the end of the function, so the re-size and the new capacity word fall
  // under one lock.
  DDM_LockGuard lock;
  int64_t room = PNL_Room(page, l);
  // Doubling starts from the real room, not the stored capacity: a room of 8 becomes 16, and a
  // page without room gets the default.
  int64_t cap = room > 0 ? room * 2 : l.defaultCapacity;
  int64_t bytes = int64_t(l.listOffset) + 4 * cap;
  if (bytes > kMaxPageData) return nullptr;
  void* grown = DAM_ReSizePage(ctx->dam, page, static_cast<uint32_t>(bytes), nullptr);
  if (!grown) return nullptr;
  // Slots beyond the page's old bytes are zero, the empty page number.
  RecPut<int32_t>(grown, l.capacityAt, static_cast<int32_t>(cap));
  return grown;
}

void* PNL_Append(DDMContext* ctx, void* page, const PageNumberList& l, DAMPageNo no) {
  if (!ctx || !page) return nullptr;
  int32_t count = PNL_Count(page, l);
  if (count >= PNL_Room(page, l)) {
    page = PNL_Grow(ctx, page, l);
    if (!page || count >= PNL_Room(page, l)) return nullptr;
  }
  // The slot is filled before the count rises, so the count does not cover an unwritten slot.
  RecPut<DAMPageNo>(page, l.listOffset + size_t(count) * 4, no);
  RecPut<int32_t>(page, l.countAt, count + 1);
  return page;
}
