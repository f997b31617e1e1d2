// The netlist edit command: the dialog over the drawing view while the
// command waits, marked busy for its whole run; the design context of the
// command is lent to the dialog, whose OK writes the design.
#include <string>

#include "core/db/store/design_context.h"
#include "core/editops/design_run_kind.h"
#include "editor/common/cmd_requests.h"
#include "editor/nets/net_edit_log.h"
#include "editor/nets/netlist_edit_model.h"
#include "editor/nets/nets_commands.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

NetListEditWindow g_window = nullptr;

}  // namespace

void NetListEdit_SetWindow(NetListEditWindow window) { g_window = window; }

int CMD_NetListEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  DIN_SetBusy(req, 1);
  CmdWithDesign([&](DDMContext* ctx) {
    std::string& remembered = NetListEdit_LogPath();
    if (remembered.empty() && ctx) remembered = NetEdit_DefaultLogPath(ctx, ".NEL");
    if (flag == 0 && ctx && FUNC_Begin(row)) {
      const plat::Hwnd view = SHELL_Port().ViewWindow();
      std::string path = remembered;
      int result = 0;
      if (NetListEditWindow window = g_window) plat::CallOnUiThread([&] { result = window(view, ctx, view, &path); });
      remembered = path;
      FUNC_End(row);
      if (result == 1) DesignRun_End(ctx, view, false);
    }
    return 0;
  });
  DIN_SetBusy(req, 0);
  return 0;
}
