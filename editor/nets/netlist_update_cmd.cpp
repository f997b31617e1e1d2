// The netlist update command: the update dialog over the drawing view while
// the command waits, marked busy for its whole run; the design context of
// the command is lent to the dialog, whose result dialog writes the design.
#include "core/db/store/design_context.h"
#include "core/editops/design_run_kind.h"
#include "editor/common/cmd_requests.h"
#include "editor/nets/netlist_update.h"
#include "editor/nets/nets_commands.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

NetListUpdateWindow g_window = nullptr;

}  // namespace

void NetListUpdate_SetWindow(NetListUpdateWindow window) { g_window = window; }

int CMD_NetListUpdate(const FuncTblRec* row, int flag, DinRequest* req) {
  DIN_SetBusy(req, 1);
  CmdWithDesign([&](DDMContext* ctx) {
    NetListUpdateParam* p = NetListUpdate_Param();
    if (ctx) NetListUpdate_Prepare(ctx, p);
    if (flag == 0 && ctx && FUNC_Begin(row)) {
      const plat::Hwnd view = SHELL_Port().ViewWindow();
      if (NetListUpdateWindow window = g_window) plat::CallOnUiThread([&] { window(view, ctx, view, p); });
      FUNC_End(row);
      DesignRun_End(ctx, view, false);
    }
    return 0;
  });
  DIN_SetBusy(req, 0);
  return 0;
}
