// The commands the router completes on the UI thread without a dialog
// command: exit, new design, design information, part list, print, window
// map, help, pair level, the coordinate-input modes and assign zoom.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/view/view_state.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_session.h"
#include "core/db/files/template_file.h"
#include "core/db/files/tpw_format.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/dialog_command.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/design_in_bars.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/pcb_info_dialog.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/side_menu.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_commands.h"
#include "platform/instances.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

// Runs a command picked by its id and leaves the screen in step with the result. NewDesign,
// PairLevel and WindowMap open their own design context on the work store and close it again
// before they return. NewDesign is the long path: it loads the template, joins the design session,
// shows the design information and then refreshes bars and view. The information, part list and
// print commands end with the same message to the main window.
constexpr const char* kManualFile = "ZU-VOREVﾏﾆｭｱﾙ.pdf";
constexpr int kMsgRefused = 1029;

// Sent after the dialog commands whether or not they were accepted, so it does not by itself mean
// failure.
void Refuse() { SHELL_Port().SendMainMessage(kMsgRefused, 0, 0); }
MainCommandPort* Port() { return ROUTE_Port(); }

// Null without an open work store; otherwise the caller must close the context.
DDMContext* OpenDesign() {
  WPSHandle store = ENGENV_WorkStore();
  return store ? DDM_Open(store) : nullptr;
}

// Works in separate short contexts, and none is open during the join. If the join fails the main
// window is asked to close and the later steps are skipped.
void NewDesign(plat::Hwnd window) {
  if (DDMContext* dc = OpenDesign()) {
    DDM_LoadTQP(window, dc, ROUTE_TemplatePath(), EDT_LoadString(EDS_DLGCMD_TEMPLATE_LOAD));
    SYS_SetPlaneDrc_OnOff(dc, 1);
    SYS_SetPlaneDrc_ShortLineCheck(dc, 1);
    if (EnvironTable* env = ENV_Of(dc)) ENV_SetTQPpathfile(env, ROUTE_TemplatePath());
    ENV_SetBinPath(dc, ENV_GetBinPath());
    DDM_Close(dc);
  }
  // A null error text means that the join succeeded.
  if (const char* error = TZMC_ErrorMsg(TZMC_ReqJoin(TZMC_GetClient(), 1, kTzmProductKey))) {
    TZMC_Release();
    char text[1024];
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_DLGCMD_NO_JOIN), error);
    SHELL_Port().MessageBox(nullptr, text, EDT_LoadString(EDS_MAIN_CAPTION), plat::MB_OK | plat::MB_ICONERROR);
    if (Port()) Port()->CloseMain();
    return;
  }
  VIEW_InitStateFromScreen();
  if (DDMContext* dc = OpenDesign()) {
    // The calls with 1 and 0 bracket the modal dialog and must stay paired.
    TZMC_EnterDialog(1, 157);
    PcbInfoDlg_Run(window, dc, TZMC_GetDlgLimitLevel() == 1);
    TZMC_EnterDialog(0, 157);
    DDM_Close(dc);
  }
  if (DDMContext* dc = OpenDesign()) {
    // Read from a context opened after the dialog has closed, so the view takes the mode the
    // design holds now.
    if (ViewWndState* v = VIEW_GetState()) v->viewMode = static_cast<int16_t>(ENV_GetViewMode(dc));
    ENV_SetCursorJump(dc, 1);
    DDM_Close(dc);
  }
  // The template's tables are the design's now: the line and via lists too,
  // not only the levels.
  MAIN_ShowDesignInBars();
  VIEW_Invalidate(nullptr, 1, 1);
}

// The manual in the desktop's viewer; a box says why when it is not there or
// nothing can show it.
void Help() {
  const std::string manual = plat::ResolveExisting(plat::NativePath(ROUTE_HelpPath(ENV_GetBinPath())));
  std::error_code ec;
  // The viewer is tried only when the file exists. With the error code argument a failed file
  // check gives false instead of throwing.
  const int why = !std::filesystem::is_regular_file(manual, ec) ? EDS_HELP_NO_MANUAL
                  : !plat::OpenDocument(manual)                  ? EDS_HELP_NO_VIEWER
                                                                 : 0;
  if (!why) return;
  char text[2048];
  std::snprintf(text, sizeof text, EDT_LoadString(why), manual.c_str());
  SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, EDT_LoadString(EDS_HELP_CAPTION),
                          plat::MB_OK | plat::MB_ICONINFORMATION);
}

// Makes the active level's swap partner active: if level 1 is paired with 4, 4 takes over. The
// level list is refilled even when no design could be opened.
void PairLevel() {
  if (DDMContext* dc = OpenDesign()) {
    if (DataPH* levels = DDM_Open_LevelTable(dc))
      TLV_SetActiveLevel(levels, TLV_GetSwapLevel(levels, TLV_GetActiveLevel(levels)));
    DDM_Close(dc);
  }
  BTNBAR_FillLevelList();
}

void WindowMap(plat::Hwnd window) {
  MainWndState* st = MAIN_GetState();
  DDMContext* dc = OpenDesign();
  ViewWndState* v = VIEW_GetState();
  plat::Hwnd map = kShellEntries.mapButtonClick(window, dc, v, v ? v->clientWidth : 0, v ? v->clientHeight : 0, 0);
  // A null result is stored too, so the state does not keep an earlier map window.
  if (st) st->windowMap = map;
  if (map) WindowKeepOnScreen(map, true);
  if (dc) DDM_Close(dc);
}

}  // namespace

std::string ROUTE_HelpPath(const std::string& program_folder) {
  // The manual lies in "Help" beside the program's own folder.
  size_t cut = program_folder.size();
  for (int seen = 0; cut > 0;) {
    --cut;
    if (plat::SjisEndsWithBackslash(std::string_view(program_folder).substr(0, cut + 1)) && ++seen == 2) break;
  }
  return program_folder.substr(0, cut) + "\\Help\\" + plat::ToSjis(kManualFile);
}

void ROUTE_CompleteOnUi(plat::Hwnd window, int id) {
  switch (id) {
    case MENU_EXIT:
      if (Port()) Port()->CloseMain();
      return;
    case 172: NewDesign(window); return;
    case MENU_PCB_INFO:
      // The view is repainted only when the dialog reports a change to act on, with a result other
      // than 0.
      if (RunDialogCommand(window, id)) VIEW_Invalidate(nullptr, 1, 1);
      Refuse();
      return;
    case MENU_PART_LIST:
      if (RunDialogCommand(window, id) && kShellEntries.partListOutWrite)
        kShellEntries.partListOutWrite(ROUTE_RecordFor(MENU_PART_LIST));
      Refuse();
      return;
    case MENU_PRINT:
      SIDEMENU_SelectCommand(id);
      kShellEntries.printMain(window);
      Refuse();
      return;
    case 175: WindowMap(window); return;
    case MENU_HELP: Help(); return;
    case 165: PairLevel(); return;
    case 156:
    case 173:
      // The two coordinate modes differ only in the setting and the indicator; both then post the
      // same points message to the view.
      if (id == 156) {
        ENGENV_SetAbsZahyou(1);
        SHELL_Port().ShowZahyouMode(ZAHYOU_ABS, 1);
      } else {
        ENGENV_SetAssInZahyou(nullptr, 1);
        SHELL_Port().ShowZahyouMode(ZAHYOU_ASSIN, 1);
      }
      SHELL_Port().PostViewMessage(DIN_MSG_POINTS, 0, nullptr);
      return;
    case 196: CMD_AssignZoom(); return;
    default: return;
  }
}
