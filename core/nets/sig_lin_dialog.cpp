/*
 * Builds the working table from the open design, lends it to the shared dialog state while the
 * registered window runs over a model, then frees it, with the whole run kept on the UI thread.
 */
#include "core/nets/sig_lin_dialog.h"

#include <atomic>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_table.h"
#include "platform/ui_thread.h"

namespace {

std::atomic<SlnDialogPort> g_port{nullptr};

int RunHere(WPSHandle store, plat::Hwnd owner) {
  DDMContext* ctx = DDM_Open(store);
  if (!ctx) return 0;
  DDM_SetOwnerWnd(ctx, owner);
  int result = 0;
  sln::SigLinDlgState& state = sln::SLN_State();
  if (SigLinDlgTable* table = SLN_BuildTable(ctx)) {
    SlnDialogPort port = g_port.load();
    if (port) {
      state.table = table;
      sln::SigLinDialogModel model(ctx, state, TZMC_GetDlgLimitLevel() == 1, owner);
      result = port(model, owner);
      // The shown list holds pointers into the table block, so both are dropped before MemFree;
      // the state outlives this run.
      state.shown.clear();
      state.table = nullptr;
    }
    MemFree(nullptr, table, nullptr);
  }
  DDM_Close(ctx);
  return result;
}

}  // namespace

SlnDialogPort SLN_SetDialogPort(SlnDialogPort port) { return g_port.exchange(port); }

int SLN_ModifayDlg(WPSHandle store, plat::Hwnd owner) {
  if (plat::IsUiThread()) return RunHere(store, owner);
  int result = 0;
  plat::CallOnUiThread([&] { result = RunHere(store, owner); });
  return result;
}
