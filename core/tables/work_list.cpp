// The work list (WRK): the page, its slots and the token table behind them.
//
// NOTES ON THE DESIGN
//
// (1) Tokens. A slot stores a 32-bit token; the in-process table maps it to
//     the buffer and the store it was registered for. Tokens are never
//     reused within a run. A token the table does not know for this store
//     (one written by an earlier run into the work file) is a free slot: the
//     first open of the list by a context frees such slots, and lowers the
//     count to 0 when no slot stays in use, so opening the work file leaves
//     the list empty.
// (2) The page's capacity and count come from the work file: both are
//     bounded by what the page holds before any slot is touched.
// (3) A full list refuses a new buffer with 0; nothing is written past it.
//
// Slot states: free (token 0) --AppendData--> in use, kind 0 --SetKind--> in
// use, kind 1 or 2 --SetData--> same slot, new address --DeleteData--> free.
#include "core/tables/work_list.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

struct Registered {
  WPSHandle store;
  void* buffer;
};

std::mutex g_mutex;
uint32_t g_lastToken = 0;
std::unordered_map<uint32_t, Registered>& Tokens() {
  static auto* m = new std::unordered_map<uint32_t, Registered>;
  return *m;
}

uint32_t NewToken(WPSHandle store, void* buffer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (++g_lastToken == 0) ++g_lastToken;
  Tokens()[g_lastToken] = Registered{store, buffer};
  return g_lastToken;
}

void* Lookup(WPSHandle store, uint32_t token) {
  if (token == 0) return nullptr;
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Tokens().find(token);
  return it != Tokens().end() && it->second.store == store ? it->second.buffer : nullptr;
}

void Rebind(uint32_t token, void* buffer) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = Tokens().find(token);
  if (it != Tokens().end()) it->second.buffer = buffer;
}

void Drop(uint32_t token) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Tokens().erase(token);
}

WPSHandle StoreOf(DDMContext* ctx) { return ctx && ctx->dam ? ctx->dam->store : nullptr; }

int32_t SlotsHeld(const WorkList* list) {
  int64_t bytes = int64_t{DAM_GetPageHeader(list)->pageSize} - kDataPHBytes;
  return static_cast<int32_t>(std::max<int64_t>(0, bytes / int64_t(sizeof(WorkListSlot)) - 1));
}

WorkListSlot* Slots(WorkList* list) { return reinterpret_cast<WorkListSlot*>(list); }  // slot k at index k

// Makes capacity and count fit the page and frees slots of no live buffer.
void Validate(DDMContext* ctx, WorkList* list) {
  list->capacity = std::clamp(list->capacity, 0, SlotsHeld(list));
  list->count = std::clamp(list->count, 0, list->capacity);
  bool anyLive = false;
  for (int32_t k = 1; k <= list->count; ++k) {
    WorkListSlot& s = Slots(list)[k];
    if (s.token != 0 && Lookup(StoreOf(ctx), s.token)) {
      anyLive = true;
      continue;
    }
    s = WorkListSlot{0, 0};
  }
  if (!anyLive) list->count = 0;
}

WorkListSlot* SlotOf(DDMContext* ctx, int32_t slot) {
  WorkList* list = WRK_Open_WorkList(ctx, 0);
  return list && slot >= 1 && slot <= list->count ? &Slots(list)[slot] : nullptr;
}

}  // namespace

FmtXY WorkItemPoint(const WorkItem* item, size_t offset) {
  FmtXY p;
  std::memcpy(&p, reinterpret_cast<const char*>(item) + offset, sizeof p);
  return p;
}

WorkList* WRK_Open_WorkList(DDMContext* ctx, int32_t capacity) {
  if (!ctx) return nullptr;
  if (void* cached = DDM_GetCachedPage(ctx, kDdmWorkList)) return static_cast<WorkList*>(cached);
  auto* list = static_cast<WorkList*>(DAM_OpenPage(ctx->dam, kDamWorkList, kPageCodeWorkList));
  if (list) {
    Validate(ctx, list);
  } else {
    int32_t n = capacity > 0 ? capacity : kWorkListDefaultCapacity;
    list = static_cast<WorkList*>(
        DAM_CreatePage(ctx->dam, kDamWorkList, kPageCodeWorkList, uint32_t(8 + 8 * int64_t{n})));
    if (!list) return nullptr;
    list->capacity = n;
  }
  return static_cast<WorkList*>(DDM_SetCachedPage(ctx, kDdmWorkList, list, false));
}

int WRK_ModuleInit(DDMContext* ctx, int) { return WRK_Open_WorkList(ctx, 0) ? 1 : 0; }

int WRK_EmptyWorkList(DDMContext* ctx) {
  WorkList* list = WRK_Open_WorkList(ctx, 0);
  if (!list) return 0;
  for (int32_t k = 1; k <= list->capacity; ++k) {
    Drop(Slots(list)[k].token);
    Slots(list)[k] = WorkListSlot{0, 0};
  }
  list->count = 0;
  return 1;
}

int32_t WRK_AppendData(DDMContext* ctx, void* buffer) {
  WorkList* list = WRK_Open_WorkList(ctx, 0);
  if (!list || !buffer) return 0;
  int32_t k = 1;
  while (k <= list->count && Slots(list)[k].token != 0) ++k;
  if (k > list->capacity) return 0;
  Slots(list)[k] = WorkListSlot{kWorkKindNone, NewToken(StoreOf(ctx), buffer)};
  if (k > list->count) list->count = k;
  return k;
}

int WRK_DeleteData(DDMContext* ctx, int32_t slot) {
  WorkListSlot* s = SlotOf(ctx, slot);
  if (!s) return 0;
  Drop(s->token);
  *s = WorkListSlot{0, 0};
  return 1;
}

int WRK_SetData(DDMContext* ctx, int32_t slot, void* buffer) {
  WorkListSlot* s = SlotOf(ctx, slot);
  if (!s) return 0;
  if (!buffer) {
    Drop(s->token);
    s->token = 0;
  } else if (s->token != 0 && Lookup(StoreOf(ctx), s->token)) {
    Rebind(s->token, buffer);
  } else {
    s->token = NewToken(StoreOf(ctx), buffer);
  }
  return 1;
}

int32_t WRK_SetKind(DDMContext* ctx, int32_t slot, int32_t kind) {
  WorkListSlot* s = SlotOf(ctx, slot);
  if (!s) return 0;
  s->kind = kind;
  return kind;
}

void* WRK_GetData(DDMContext* ctx, int32_t slot) {
  WorkListSlot* s = SlotOf(ctx, slot);
  return s ? Lookup(StoreOf(ctx), s->token) : nullptr;
}

int32_t WRK_GetKind(DDMContext* ctx, int32_t slot) {
  WorkListSlot* s = SlotOf(ctx, slot);
  return s ? s->kind : 0;
}

int32_t WRK_GetCount(DDMContext* ctx) {
  WorkList* list = WRK_Open_WorkList(ctx, 0);
  return list ? list->count : 0;
}
