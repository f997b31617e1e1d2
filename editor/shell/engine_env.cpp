// The engine's interface to the design, the environment table and the member
// client.
//
// NOTES ON THE DESIGN
// (1) The switches are relaxed atomics: the option panels and the bars write
//     them on the UI thread while the command thread reads them.
#include "editor/shell/engine_env.h"

#include <atomic>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"

namespace {

std::atomic<int> g_abs{0}, g_rel{0}, g_assin{0};
std::atomic<int> g_jump{0}, g_jump_x{0}, g_jump_y{0};
std::atomic<int> g_concurrent{0};
std::atomic<DinMemberClient*> g_client{nullptr};
std::atomic<void (*)()> g_flush_hook{nullptr};
std::atomic<WPSHandle> g_store{nullptr};
constexpr auto kRelaxed = std::memory_order_relaxed;

}  // namespace

void ENGENV_FlushDesign() {
  if (auto hook = g_flush_hook.load()) {
    hook();
    return;
  }
  WPSHandle store = g_store.load();
  if (!store) return;
  if (DDMContext* ctx = DDM_Open(store)) {
    DDM_FlushFileBuffers(ctx);
    DDM_Close(ctx);
  }
}
void ENGENV_SetWorkStore(WPSHandle store) { g_store.store(store); }
WPSHandle ENGENV_WorkStore() { return g_store.load(); }
void ENGENV_SetFlushHook(void (*hook)()) { g_flush_hook.store(hook); }

// The coordinate-input switches live in the open design's environment table;
// without a design the values kept here answer.
int ENGENV_GetAbsZahyou() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetAbsZahyou(env) : g_abs.load(kRelaxed);
}
void ENGENV_SetAbsZahyou(int on) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetAbsZahyou(env, on);
  else g_abs.store(on, kRelaxed);
}
int ENGENV_GetRelZahyou() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetRelZahyou(env) : g_rel.load(kRelaxed);
}
void ENGENV_SetRelZahyou(int on) {
  if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetRelZahyou(env, on);
  else g_rel.store(on, kRelaxed);
}
int ENGENV_GetAssInZahyou() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetAssInZahyou(env) : g_assin.load(kRelaxed);
}
void ENGENV_SetAssInZahyou(void* table, int on) {
  EnvironTable* env = table ? static_cast<EnvironTable*>(table) : ENV_Of(DDM_SessionContext());
  if (env) ENV_SetAssInZahyou(env, on);
  else g_assin.store(on, kRelaxed);
}

// The cursor jump and its position are the open design's environment fields;
// without a work file the values kept here answer.
namespace {
template <class F>
bool WithDesign(F f) {
  WPSHandle store = g_store.load();
  if (!store || !ENV_Of(DDM_SessionContext())) return false;
  DDMContext* ctx = DDM_Open(store);
  if (!ctx) return false;
  f(ctx);
  DDM_Close(ctx);
  return true;
}
}  // namespace

int ENGENV_GetCursorJump() {
  int on = 0;
  return WithDesign([&](DDMContext* ctx) { on = ENV_GetCursorJump(ctx); }) ? on : g_jump.load(kRelaxed);
}
void ENGENV_SetCursorJump(int on) {
  if (!WithDesign([&](DDMContext* ctx) { ENV_SetCursorJump(ctx, on); })) g_jump.store(on, kRelaxed);
}
void ENGENV_GetCsrJmpXY(int* x, int* y) {
  FmtXY p{g_jump_x.load(kRelaxed), g_jump_y.load(kRelaxed)};
  WithDesign([&](DDMContext* ctx) { p = ENV_GetCsrJmpXY(ctx); });
  *x = p.x;
  *y = p.y;
}
void ENGENV_SetCsrJmpXY(int x, int y) {
  const FmtXY p{x, y};
  if (!WithDesign([&](DDMContext* ctx) { ENV_SetCsrJmpXY(ctx, &p); })) {
    g_jump_x.store(x, kRelaxed);
    g_jump_y.store(y, kRelaxed);
  }
}

int ENGENV_ConcurrentMode() { return g_concurrent.load(kRelaxed); }
void ENGENV_SetConcurrentMode(int mode) { g_concurrent.store(mode, kRelaxed); }

void ENGENV_SetMemberClient(DinMemberClient* client) { g_client.store(client); }
DinMemberClient* ENGENV_MemberClient() { return g_client.load(); }
