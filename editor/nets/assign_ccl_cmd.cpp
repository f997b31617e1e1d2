// The assign renumbering command ("アサインCCL"): it runs to the end when
// chosen. Warning, prefixes, dialog, log, side A, side B, closing message.
// It cannot be taken back; the warning says so.
#include <cstring>
#include <utility>

#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/design_run_kind.h"
#include "core/tables/level_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/nets/assign_ccl.h"
#include "editor/nets/assign_ccl_dialog.h"
#include "editor/nets/assign_log.h"
#include "editor/nets/nets_commands.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Runs the renumbering from the user's consent to the closing message. CMD_AssignCcl brackets the
// work with the function and busy states and calls Run with the open design. Run lets the dialog
// edit a copy of the remembered settings, stores the copy back when accepted, and renumbers while
// the log is open.
constexpr const char* kCaption = "アサインCCL";
constexpr const char* kReportCaption = "アサインＣＣＬ";
constexpr const char* kWarning =
    "アサインＣＣＬはオペレーションバックができません。\n実行前にＰＣＢのバックアップを行って下さい。\n実行してよろしいで"
    "すか";

AssignCclDialogFn g_dialog;

std::vector<std::string> LevelNames(DDMContext* ctx) {
  std::vector<std::string> names;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  const int32_t n = levels ? TLV_Get_Level_UseNum(levels) : 0;
  // Level k lands at index k - 1, and the dialog puts one "no level" line before the names, so its
  // combo index equals the level number. Names are read up to 32 bytes.
  for (int16_t k = 1; k <= n; ++k) {
    const char* name = TLV_Get_LevelName(levels, k);
    names.push_back(plat::FromSjis(std::string(name, strnlen(name, 32))));
  }
  return names;
}

void Run(DDMContext* ctx) {
  ShellPort& port = SHELL_Port();
  const plat::Hwnd view = port.ViewWindow();
  port.ViewCursorToCenter();
  if (port.ViewMessageBox(view, kWarning, kCaption, plat::MB_OKCANCEL | plat::MB_ICONWARNING) != plat::IDOK) return;
  bool overflow = false;
  CclParams params;
  params.prefixes = CclPrefixCollect(&overflow);
  if (overflow)
    port.ViewMessageBox(view, "アサイン名の種類が１００を超えています。先頭の１００種類だけを処理します。", kReportCaption,
                        plat::MB_OK | plat::MB_ICONWARNING);
  // Without a live part that has a prefix there is nothing to choose, and the command ends
  // quietly.
  if (params.prefixes.empty()) return;
  std::string& remembered = CclRememberedLogName();
  if (remembered.empty()) remembered = AclDefaultLogName(ctx);
  params.settings = CclRunSettings();
  params.settings.startNo = 1;
  params.logName = remembered;
  params.levelNames = LevelNames(ctx);
  int ok = 0;
  // ok and params are captured by reference and read right after, so the call must not return
  // before the dialog has ended.
  plat::CallOnUiThread([&] { ok = g_dialog ? g_dialog(view, &params) : AssignCclDlg_Run(view, &params); });
  if (!ok) return;
  // Stored before the log is opened, so the choices survive a log that cannot be opened; a
  // cancelled dialog leaves them as they were.
  CclRunSettings() = params.settings;
  remembered = params.logName;
  TextLog* log = CclLog_Open(view, params.logName, params.settings.append);
  if (!log) return;
  CclLog_WriteHead(log, ctx);
  const CclResult result = CclRenumberRun(ctx, params.settings, params.prefixes, log);
  // Closed before the closing message, which may send the user to the log file.
  AclLog_Close(log);
  // The parts renamed were reported one by one: the run closes with the
  // members' redraw request and one repaint.
  DesignRun_End(ctx, view, true);
  port.ViewMessageBox(view, CclReportText(result), kReportCaption, plat::MB_OK);
}

}  // namespace

void AssignCcl_SetDialog(AssignCclDialogFn dialog) { g_dialog = std::move(dialog); }

int CMD_AssignCcl(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag != 0) return 0;
  // A refused begin leaves before the busy state is set; past this point both are ended again
  // below.
  if (!FUNC_Begin(row)) return 0;
  DIN_SetBusy(req, 1);
  CmdWithDesign([](DDMContext* ctx) {
    if (ctx) Run(ctx);
    return 0;
  });
  DIN_SetBusy(req, 0);
  FUNC_End(row);
  return 0;
}
