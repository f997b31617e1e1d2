// The "DRC設定" command (menu 40246): the one entry to the design rule check.
//
// NOTES ON THE DESIGN
// (1) The options dialog may be reopened any number of times (the
//     confirmation's "ｷｬﾝｾﾙ", or "いいえ" to the net-file question); each
//     time the context and the copies are opened again and the paths rebuilt,
//     so the dialog shows what was just written back. The run happens at most
//     once.
// (2) Joins of further designers are refused from the first step to the
//     last; every way out allows them again.
// (3) A run writes "<design>.net". When that file exists and no check wrote
//     it (the net files remember what they wrote), the command asks before
//     the run; "いいえ" leaves it untouched and reopens the options.
// (4) A report path that does not fit its slot is never cut: the run is
//     refused with the open error naming the path.
#include "editor/drc/drc_setting.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/realtime_check.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_table.h"
#include "editor/common/cmd_requests.h"
#include "editor/drc/drc_commands.h"
#include "editor/drc/drc_confirm_dialog.h"
#include "editor/drc/drc_net_files.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_result_dialog.h"
#include "editor/drc/drc_result_model.h"
#include "editor/drc/drc_run.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr DrcSettingUi kProgramUi{&DrcConfirmDlg_Run, &DrcResultDlg_Run};
const DrcSettingUi* g_ui = &kProgramUi;

int Box(plat::Hwnd owner, int text, int caption, unsigned type) {
  return plat::MessageBox(owner, EDT_LoadString(text), EDT_LoadString(caption), type);
}

// The copies of one opening of the options dialog (step 3), closed in step 9.
struct Opened {
  DDMContext* ctx = nullptr;
  DRCParam* param = nullptr;
  void* levels = nullptr;
  void* lines = nullptr;

  ~Opened() {
    if (!ctx) return;
    if (lines) DDM_CloseLineLineTable(ctx, lines);
    if (levels) DDM_CloseLevelTable(ctx, levels);
    if (param) DDM_CloseDRCParam(ctx, param);
  }
};

// Note 3: true when the run may write the net file.
bool NetFileMayBeReplaced(plat::Hwnd view, const DRCParam* p) {
  if (!(p->flags & kDrcRoutingParts) || !p->outputs[kDrcOutNet].on) return true;
  const char* path = p->outputs[kDrcOutNet].path;
  if (DrcNet_NetFileIsOurs(path)) return true;
  char text[600];
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_DRCS_NET_OVERWRITE), plat::DisplayPath(path).c_str());
  return plat::MessageBox(view, text, EDT_LoadString(EDS_DRC_CAPTION), plat::MB_YESNO | plat::MB_ICONQUESTION) ==
         plat::IDYES;
}

// Steps 7 and 8.
void RunCheck(plat::Hwnd view, DDMContext* ctx, DRCParam* p, int32_t errorCount) {
  const int cursor = MAIN_SetCursorKind(2);
  int32_t warning = 0, outline = 0;
  const int32_t result = DrcRun_Execute(view, p, &errorCount, &warning, &outline);
  p->errorCount = errorCount;
  DDM_UpdateDRCParam(ctx, p);
  MAIN_SetCursorKind(cursor);
  if (result == 1 || result == kDrcRunStoppedAtLimit) {
    unsigned icon = 0;
    if (const int text = DrcSetting_EndMessage(warning, outline, &icon))
      if (Box(view, text, EDS_DRC_CAPTION, plat::MB_YESNO | icon) == plat::IDYES) g_ui->resultList(view);
  }
  p->flags &= ~kDrcNoUnroutedPins;
  DDM_UpdateDRCParam(ctx, p);
}

// Steps 3 to 8 once, on a context of the round's own: false when the options
// dialog is to open again.
bool OptionsOnce(plat::Hwnd view, plat::Hwnd mainWindow, DDMContext* ctx) {
  Opened o;
  o.ctx = ctx;
  if (!o.ctx) return true;
  o.param = DDM_OpenDRCParam(o.ctx);
  o.levels = DDM_OpenLevelTable(o.ctx);
  o.lines = DDM_OpenLineLineTable(o.ctx);
  DDM_Open_ViaTable(o.ctx);
  DDM_Open_DefViaTable(o.ctx);
  if (!o.param) return true;
  DRCParam* p = o.param;
  const int32_t errorCount = p->errorCount;
  EnvironTable* env = DDM_Open_EnvironTable(o.ctx);
  if (!DrcReport_MakePaths(view, p, ENV_GetPCBpathname(env), ENV_GetPCBfilename(env))) return true;
  DDM_SetOwnerWnd(o.ctx, mainWindow);

  const int code = DLG_Drc(o.ctx);
  // The dialog may have grown the copy to hold every level: the context has it.
  p = o.param = DDM_OpenDRCParam(o.ctx);
  if (!p) return true;
  if (code >= 10) VIEW_Invalidate(nullptr, 1, 1);
  switch (code % 10) {
    case 1:
      p->flags &= ~kDrcNoUnroutedPins;
      DDM_UpdateDRCParam(o.ctx, p);
      DrcOpt_SetSameNetPinVia(p);
      DrcOpt_SetSameNetFill(p);
      DDM_drcCheck_SetClearanceMax(o.ctx);
      return true;
    case 3:
      // The hatching check never runs from here; cleared before the copy
      // is written back, so the options reopened from the confirmation
      // show it off, as the page holds it after any run.
      p->flags &= ~kDrcHatching;
      DDM_UpdateDRCParam(o.ctx, p);
      DrcOpt_SetSameNetPinVia(p);
      DrcOpt_SetSameNetFill(p);
      if (ENV_GetDrcParamDisp(o.ctx) == 0 && (p->flags & kDrcRoutingParts) && (p->flags & kDrcNetCompare) &&
          g_ui->confirm(view, p) == 1)
        return false;
      if (!NetFileMayBeReplaced(view, p)) return false;
      RunCheck(view, o.ctx, p, errorCount);
      return true;
    default:
      return true;  // cancelled: nothing written back
  }
}

}  // namespace

const DrcSettingUi& DrcSetting_Ui() { return *g_ui; }
void DrcSetting_SetUi(const DrcSettingUi* ui) { g_ui = ui ? ui : &kProgramUi; }

int DrcSetting_EndMessage(int32_t warning, int32_t outlineError, unsigned* icon) {
  static constexpr int kTexts[3][2] = {
      {EDS_DRCS_END_00, EDS_DRCS_END_01}, {EDS_DRCS_END_10, EDS_DRCS_END_11}, {EDS_DRCS_END_20, EDS_DRCS_END_21}};
  if (warning < 0 || warning > 2) return 0;
  const int outline = outlineError ? 1 : 0;
  if (icon) *icon = warning == 0 && outline == 0 ? 0u : plat::MB_ICONHAND;
  return kTexts[warning][outline];
}

void DrcSetting_Run(plat::Hwnd view, plat::Hwnd mainWindow) {
  TzcClientRec* client = TZMC_GetClient();
  if (TZMC_ReqJoinEnable(client, 0) != 1) {
    Box(view, EDS_DRCS_JOINED, EDS_DRCS_ERROR_CAPTION, plat::MB_OK);
    TZMC_ReqJoinEnable(client, 1);
    return;
  }
  const bool named = CmdWithDesign([](DDMContext* ctx) {
    const char* name = ctx ? ENV_GetPCBfilename(DDM_Open_EnvironTable(ctx)) : nullptr;
    return name && name[0] ? 1 : 0;
  });
  if (!named) {
    Box(view, EDS_DRCS_NO_NAME, EDS_DRCS_NO_NAME_CAPTION, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    TZMC_ReqJoinEnable(client, 1);
    return;
  }
  while (!CmdWithDesign([&](DDMContext* ctx) { return OptionsOnce(view, mainWindow, ctx) ? 1 : 0; })) {
  }
  TZMC_ReqJoinEnable(client, 1);
}

int CMD_DrcSetting(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag != 0) return 0;
  DIN_SetBusy(req, 1);
  if (!FUNC_Begin(row)) {
    DIN_SetBusy(req, 0);
    return 0;
  }
  DrcSetting_Run(SHELL_Port().ViewWindow(), SHELL_Port().MainWindow());
  FUNC_End(row);
  DIN_SetBusy(req, 0);
  return 0;
}
