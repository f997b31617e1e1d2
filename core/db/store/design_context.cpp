// Design contexts: opening and closing them, their page caches and edit
// copies, and the context-level flush, copy and clearing of the work store.
//
// NOTES ON THE DESIGN
//
// (1) A cached pointer names a live page of the context's store. When any
//     context re-sizes a page, the page store tells every open context (one
//     observer, registered on the first DDM_Open) and each replaces the old
//     pointer by the new one, in the form it cached (data or header); a
//     deleted page empties the slot, and clearing the store empties them all.
//     So a context never hands out a stale address, whoever moved the page.
// (2) Slots are written by the thread that owns the context and by the thread
//     that moves a page (under the database lock when the page is a shared
//     list); they are atomics so neither sees half a pointer.
// (3) Edit copies are heap blocks owned by the context until their table's
//     close function or DDM_Close frees them; nothing is written back on close.
// (4) The session's context follows the store opened last. When that store
//     changes, the old context is unregistered (its slots are no longer kept)
//     but its memory is kept to the end of the process: a thread that fetched
//     it a moment before the change never reads freed memory. It is one small
//     block per design opened, outside the design heap, so the heap's counts
//     of live blocks do not see the session come and go.
//
// States: closed --DDM_Open--> open, caches empty --openers--> caches filled
//         --DDM_ClearContext--> open, caches empty --DDM_Close--> closed
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file.h"

namespace {

std::mutex g_contextsMutex;
DdmContextEvents g_events{};  // under g_contextsMutex
thread_local uint64_t t_events = 0;
std::vector<DDMContext*>& OpenContexts() {
  static auto* v = new std::vector<DDMContext*>;
  return *v;
}

void RefreshCaches(WPSHandle store, DAMPageNo no, void* oldData, void* newData) {
  std::lock_guard<std::mutex> lock(g_contextsMutex);
  for (DDMContext* ctx : OpenContexts()) {
    if (!ctx->dam || ctx->dam->store != store) continue;
    for (auto& slot : ctx->pages) {
      if (no == 0) {
        slot.ptr = nullptr;
        continue;
      }
      bool header = slot.isHeader;
      void* old = header ? static_cast<void*>(DAM_GetPageHeader(oldData)) : oldData;
      if (slot.ptr.load() != old) continue;
      slot.ptr = header ? static_cast<void*>(DAM_GetPageHeader(newData)) : newData;
    }
  }
}

void RegisterContext(DDMContext* ctx) {
  static const bool observing = (DAM_AddPageMoveObserver(RefreshCaches), true);
  (void)observing;
  std::lock_guard<std::mutex> lock(g_contextsMutex);
  OpenContexts().push_back(ctx);
  if (ctx->reader) return;
  ctx->serial = ++g_events.events;
  ++t_events;
}

void UnregisterContext(DDMContext* ctx) {
  std::lock_guard<std::mutex> lock(g_contextsMutex);
  auto& v = OpenContexts();
  v.erase(std::remove(v.begin(), v.end(), ctx), v.end());
  if (ctx->reader) return;
  g_events.closedAt = ++g_events.events;
  g_events.closedSerial = ctx->serial;
  ++t_events;
}

void FreeCopies(DDMContext* ctx, const char* caption) {
  for (void*& copy : ctx->copies) {
    if (copy) MemFree(nullptr, copy, caption);
    copy = nullptr;
  }
}

void EmptyCaches(DDMContext* ctx) {
  for (auto& slot : ctx->pages) {
    slot.ptr = nullptr;
    slot.isHeader = false;
  }
}

}  // namespace

namespace {

DDMContext* Open(WPSHandle store, bool reader) {
  if (!store) return nullptr;
  void* block = MemAlloc(nullptr, sizeof(DDMContext), "DDM Open");
  if (!block) return nullptr;
  auto* ctx = new (block) DDMContext{};
  ctx->reader = reader;
  ctx->dam = DAM_Open(store, nullptr);
  if (!ctx->dam) {
    ctx->~DDMContext();
    MemFree(nullptr, block, "DDM Open");
    return nullptr;
  }
  RegisterContext(ctx);
  return ctx;
}

}  // namespace

namespace {

std::mutex g_sessionMutex;
std::atomic<WPSHandle> g_sessionStore{nullptr};
std::atomic<DDMContext*> g_sessionCtx{nullptr};

std::vector<DDMContext*>& RetiredSessions() {
  static auto* v = new std::vector<DDMContext*>;
  return *v;
}

}  // namespace

DDMContext* DDM_SessionContext() {
  WPSHandle store = DAM_GetStoreHandle();
  if (!store) return nullptr;
  if (g_sessionStore.load(std::memory_order_acquire) == store) return g_sessionCtx.load(std::memory_order_acquire);
  std::lock_guard<std::mutex> lock(g_sessionMutex);
  if (g_sessionStore.load() == store) return g_sessionCtx.load();
  if (DDMContext* old = g_sessionCtx.load()) {
    UnregisterContext(old);
    RetiredSessions().push_back(old);
  }
  // Made by hand rather than by DAM_Open: the session must not take the
  // design heap's blocks nor change the store's owner window.
  auto* ctx = new DDMContext{};
  ctx->reader = true;
  ctx->dam = new DAMHandle{store, nullptr, 1};
  RegisterContext(ctx);
  g_sessionCtx.store(ctx, std::memory_order_release);
  g_sessionStore.store(store, std::memory_order_release);
  return ctx;
}

DDMContext* DDM_Open(WPSHandle store) { return Open(store, false); }
DDMContext* DDM_OpenReader(WPSHandle store) { return Open(store, true); }

int DDM_Close(DDMContext* ctx) {
  if (!ctx) return 0;
  UnregisterContext(ctx);
  MemFree(nullptr, ctx->dam, "DDM Close");
  FreeCopies(ctx, "DDM Close");
  ctx->~DDMContext();
  MemFree(nullptr, ctx, "DDM Close");
  return 1;
}

DdmContextEvents DDM_ContextEvents(WPSHandle store) {
  std::lock_guard<std::mutex> lock(g_contextsMutex);
  DdmContextEvents e = g_events;
  e.open = int32_t(std::count_if(OpenContexts().begin(), OpenContexts().end(),
                                 [store](const DDMContext* c) { return !c->reader && c->dam && c->dam->store == store; }));
  e.mine = t_events;
  return e;
}

plat::Hwnd DDM_SetOwnerWnd(DDMContext* ctx, plat::Hwnd wnd) {
  if (!ctx) return wnd;
  ctx->owner = wnd;
  if (wnd && !ctx->ownerInstance) ctx->ownerInstance = DLL_GetInstance();
  return wnd;
}

plat::Hwnd DDM_GetOwnerWnd(DDMContext* ctx) { return ctx ? ctx->owner : nullptr; }
DAMHandle* DDM_GetDamHandle(DDMContext* ctx) { return ctx ? ctx->dam : nullptr; }
DAMPageNo DDM_GetPageNo(DDMContext* ctx, const void* data) { return DAM_GetPageNo(DDM_GetDamHandle(ctx), data); }

int DDM_FlushFileBuffers(DDMContext* ctx) { return ctx ? WPS_FlushView(ctx->dam->store) : 0; }

int DDM_CopyWorkFile(DDMContext* ctx, const char* folder, const char* name) {
  return ctx ? WPS_CopyWorkFile(ctx->dam->store, folder, name) : 0;
}

int DDM_ClearContext(DDMContext* ctx) {
  if (!ctx) return 0;
  DAM_Clear(ctx->dam);
  FreeCopies(ctx, "DDM Clear");
  DAMHandle* dam = ctx->dam;
  ctx->owner = nullptr;
  ctx->ownerInstance = nullptr;
  EmptyCaches(ctx);
  ctx->dam = dam;
  return 1;
}

void* DDM_GetCachedPage(DDMContext* ctx, DdmPageSlot slot) { return ctx->pages[slot].ptr; }

void* DDM_SetCachedPage(DDMContext* ctx, DdmPageSlot slot, void* ptr, bool isHeader) {
  ctx->pages[slot].isHeader = isHeader;
  ctx->pages[slot].ptr = ptr;
  return ptr;
}
