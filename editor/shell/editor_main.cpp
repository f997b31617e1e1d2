// The editor from the opening loop to the end of the message loop.
#include "core/base/heap/heap.h"
#include "core/base/settings/registry.h"
#include "core/concurrent/member_session.h"
#include "core/db/pages/env_paths.h"
#include "core/db/store/work_file.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_window.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/startup.h"
#include "platform/paths.h"
#include "platform/qt_translations.h"

int EditorStart(const char* command_line, plat::Hwnd* window) {
  *window = nullptr;
  // Qt's own buttons and dialogs speak the user's language beside the
  // program's Japanese texts.
  plat::InstallQtTranslations();
  int error = 0;
  const std::string folder = plat::ProgramFolder(&error);
  if (error) {
    ErrMsgFormat(nullptr, error, folder.c_str());
    return 1;
  }
  ENV_SetCrrPath();
  OpeningDlgParam param{};
  if (!StartupLoop(command_line, &param)) return 0;
  WPSHandle wps = WPS_Open(ENV_GetBinPath(), "qntolva.wps");
  if (!wps) {
    plat::MessageBox(nullptr, EDT_LoadString(EDS_ROUTE_NO_WORK_FILE), EDT_LoadString(EDS_MAIN_CAPTION),
                     plat::MB_OK | plat::MB_ICONERROR);
    return 1;
  }
  ENGENV_SetWorkStore(wps);
  *window = tolva::MAIN_CreateWindow(param.choice);
  if (!*window) return 0;
  WindowPlacement placement{};
  tolva::MAIN_ShowPlaced(*window, PlacementRead(&placement) ? &placement : nullptr);
  if (ENGENV_ConcurrentMode() == 1) BackupTimer_Start(*window, nullptr);
  return 0;
}

void EditorFinish(plat::Hwnd window) {
  // The window's end stops and joins the command thread.
  tolva::MAIN_DestroyWindow(window);
  TZMC_Release();
  TZM_Release();
  TzmInfo_Delete();
  if (WPSHandle left = ENGENV_WorkStore()) WPS_Close(left);
  ENGENV_SetWorkStore(nullptr);
  // The print records outlive the application; their printers must not.
  if (kShellEntries.releasePrinters) kShellEntries.releasePrinters();
}

int EditorMain(const char* command_line) {
  plat::Hwnd window = nullptr;
  const int rc = EditorStart(command_line, &window);
  if (!window) return rc;
  const int loop = tolva::MAIN_RunLoop();
  EditorFinish(window);
  return loop;
}
