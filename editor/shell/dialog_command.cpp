// Dialog commands on the UI thread: the run around each (the side menu, the
// design opened and flushed, concurrent design's whole-design send), the
// commands the router completes there, the paths of the file commands and
// the access prompt of the hidden file information item. What each dialog
// command does is its definition's UI entry (editor/shell/command_def.h).
#include "editor/shell/dialog_command.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/settings/registry.h"
#include "core/base/view/view_state.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "editor/shell/command_def.h"
#include "editor/shell/concurrent_carry.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/side_menu.h"
#include "editor/shell/view_area.h"
#include "keyin/quillet.h"
#include "keyin/quillet_ask.h"

namespace {

constexpr int kMsgRefused = 1029;
constexpr int kAccessCodeBytes = 255;
constexpr int kAccessCodePrompt = 727;  // what the keyboard box asks for

std::atomic<int> g_running{0};

}  // namespace

int MAIN_IsDialogCommandRunning() { return g_running.load(); }

int RunDialogCommand(plat::Hwnd window, int id) {
  if (ROUTE_IsUnavailable(id)) return 0;
  const CommandRegistry& defs = COMMANDS_Editor();
  const FuncTblRec* cur = FUNC_GetCurrent();
  const bool idle = !cur || cur->funcNo == FUNC_NO_ROOT;
  if (idle) SIDEMENU_SelectCommand(id);
  WPSHandle wps = ENGENV_WorkStore();
  DDMContext* dc = wps ? DDM_Open(wps) : nullptr;
  g_running.store(1);
  int result = 0;
  {
    // With others joined, an editor whose follow-ups reach across the design
    // sends it whole once they ran.
    ConcWholeDesignEdit whole(id, dc, idle);
    result = defs.RunDialog(DialogCall{window, id, wps, dc});
    whole.Sent(result, dc, EDT_LoadString(EDS_SYNC_SAVE_CAPTION));
  }
  if (dc) {
    DDM_FlushFileBuffers(dc);
    DDM_Close(dc);
  }
  if (defs.RefusesSideMenu(id) && idle) SHELL_Port().SendMainMessage(kMsgRefused, 0, 0);
  VIEW_Invalidate(nullptr, 0, 1);
  if (ENGENV_GetCursorJump() && !idle) VIEW_ReleaseCursor(SHELL_Port().ViewWindow());
  g_running.store(0);
  if (MainCommandPort* p = ROUTE_Port()) p->FocusMain();
  return result;
}

void ROUTE_DesignPathFromEnvironment(EnvPathFile* rec) {
  std::memset(rec, 0, sizeof *rec);
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (EnvPathFile* p = ENV_GetPCBpathfile(env)) *rec = *p;
  rec->file[sizeof rec->file - 1] = 0;
  std::string name = rec->file;
  name += name.empty() ? "*.tpw" : ".tpw";
  std::snprintf(rec->file, sizeof rec->file, "%s", name.c_str());
}

std::string ROUTE_FullPath(const EnvPathFile& rec) {
  return std::string(rec.folder, strnlen(rec.folder, sizeof rec.folder)) +
         std::string(rec.file, strnlen(rec.file, sizeof rec.file));
}

std::string ROUTE_CompanionName(const std::string& path) {
  return path.size() < 3 ? path : path.substr(0, path.size() - 3) + "hnp";
}

int MAIN_AskAccessCode(plat::Hwnd owner) {
  char text[kAccessCodeBytes + 1] = {};
  if (QuilletStringAsking(owner, text, kAccessCodeBytes, 0, 1, EDT_LoadString(kAccessCodePrompt)) != 1) return 0;
  char code[kAccessCodeBytes + 1] = {};
  uint32_t size = sizeof code;
  // None set: any confirmed text passes (no code is built in).
  if (!GetMachineRegistry(code, &size, "Access Code") || code[0] == 0) return 1;
  return std::strcmp(code, text) == 0 ? 1 : 0;
}
