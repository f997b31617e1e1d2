// The design folder change command.
#include "editor/files/folder_change.h"

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/common/cmd_requests.h"
#include "editor/files/design_names.h"
#include "editor/files/files_commands.h"
#include "editor/files/folder_dialog.h"
#include "editor/files/folder_model.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {
// Runs the folder dialog on a copy of the design's path block and stores the copy only when a
// folder was chosen, so a cancelled dialog leaves the design's path as it was. While this pointer
// is null the command uses FolderDlg_Run.
FolderChangeDialogFn g_dialog = nullptr;
}  // namespace

void FOLDERCHG_SetDialog(FolderChangeDialogFn dialog) { g_dialog = dialog; }

int CMD_FolderChange(const FuncTblRec* row, int flag, DinRequest*) {
  if (flag) return 0;
  return CmdWithDesign([&](DDMContext* ctx) {
    EnvironTable* env = ENV_Of(ctx);
    EnvPathFile block = env ? *ENV_GetPCBpathfile(env) : EnvPathFile{};
    // A refused start returns without FUNC_End; past this point the run has to reach it.
    if (!FUNC_Begin(row)) return 0;
    FolderDlgParam param{FOLDER_CHANGE, &block};
    int chosen = 0;
    // Widgets may only be used on the UI thread; chosen and block are captured by reference and
    // read once the call is back.
    plat::CallOnUiThread([&] { chosen = (g_dialog ? g_dialog : FolderDlg_Run)(SHELL_Port().ViewWindow(), &param); });
    if (chosen && env) {
      DesignName_CutExtension(&block);
      ENV_SetPCBpathfile(env, &block);
    }
    FUNC_End(row);
    return 0;
  });
}
