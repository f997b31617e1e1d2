// The design open command: loads the chosen file and sets the view, bars and
// settings up for it.
#include "editor/files/pcb_read.h"

#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/view/view_port.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/quillet_param_page.h"
#include "core/db/parts/part_extents.h"
#include "core/editops/design_run_kind.h"
#include "editor/common/cmd_requests.h"
#include "editor/files/design_load.h"
#include "editor/files/design_names.h"
#include "editor/files/files_commands.h"
#include "editor/files/folder_dialog.h"
#include "editor/files/folder_model.h"
#include "editor/files/font_check.h"
#include "editor/files/ini_file.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/bulletin_board.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/view_area.h"
#include "keyin/quillet_param.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kWaitCursor = 2;
constexpr int kBackupTimer = 2;
constexpr double kFitMargin = 1.05;

// The view shows the loaded data; a design without data keeps the area.
void FitView(DDMContext* ctx) {
  FmtXY maxPt{}, minPt{};
  if (!FIG_AllDataCount(ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) return;
  ViewWndState* st = VIEW_GetState();
  DesignFit fit{};
  if (!st || !DesignFitArea(minPt.x, minPt.y, maxPt.x, maxPt.y, st->visibleWidth, st->visibleHeight, &fit)) return;
  VIEW_SetArea(st, fit.cx, fit.cy, fit.w, fit.h);
  // The corners are read from the view state, so VIEW_SetArea has to come first.
  VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
  VIEW_EnvSetZoom(fit.zoom);
  VIEW_EnvSetCenter(fit.cx, fit.cy);
  PartExtentRecalcAll(ctx);
}

void ShowLoadedDesign() {
  const char* bin = ENV_GetBinPath();
  const double mainGrid = Ini_GetMainGrid(bin), subGrid = Ini_GetSubGrid(bin);
  if (MainWndState* st = MAIN_GetState()) {
    st->panels.mainGridLimit = mainGrid;
    st->panels.subGridLimit = subGrid;
  }
  SetDspMainGrdLimit(mainGrid);
  SetDspSubGrdLimit(subGrid);
  // The title, bars and lists are refreshed in one UI-thread call, and the design run is ended
  // only after they have been filled.
  plat::CallOnUiThread([] {
    MAIN_SetTitle();
    SETBAR_ShowGridName();
    SETBAR_Refresh();
    BTNBAR_FillLineList();
    BTNBAR_FillViaList();
    BTNBAR_FillLevelList();
    ATRBAR_ShowToggles();
    DesignRun_End(nullptr, VPT_DefaultWindow(), false);
  });
}

// A board's new design (ctx) gets a folder named after the board.
void BoardFolder(DDMContext* ctx, const EnvPathFile& chosen) {
  if (!chosen.file[0] || DesignName_Extension(chosen.file) != "pcb") return;
  // The dialog works on a copy through the pointer in param, so 'chosen' keeps the path as the
  // load left it.
  EnvPathFile copy = chosen;
  FolderDlgParam param{FOLDER_BOARD_IMPORT, &copy};
  plat::CallOnUiThread([&] { FolderDlg_Run(SHELL_Port().MainWindow(), &param); });
  // The copy is read here, after the dialog, so a folder picked there goes into the design. The
  // extension is cut first: main.pcb is stored as main.
  DesignName_CutExtension(&copy);
  if (EnvironTable* env = ENV_Of(ctx)) ENV_SetPCBpathfile(env, &copy);
}

// The keyboard box opens where it can be seen.
void KeepKeyboardBoxOnScreen(DDMContext* ctx) {
  QuilletParam* q = DDM_Open_QuilletParam(ctx);
  MainScreenOps* ops = MAIN_ScreenOps();
  if (!q || !ops) return;
  int x = q->posX, y = q->posY;
  if (!WindowPosOnScreen(&x, &y, 200, 200)) return;
  int sx = 0, sy = 0, sw = 0, sh = 0;
  ops->VirtualScreen(&sx, &sy, &sw, &sh);
  q->posX = sw / 3;
  q->posY = sh / 3;
}

}  // namespace

bool DesignFitArea(int32_t minx, int32_t miny, int32_t maxx, int32_t maxy, int32_t viewW, int32_t viewH,
                   DesignFit* out) {
  // The subtraction is done in double, because the distance between two far apart int32_t
  // coordinates can exceed the int32_t range.
  const int32_t w = dtol((double(maxx) - minx) * kFitMargin);
  const int32_t h = dtol((double(maxy) - miny) * kFitMargin);
  if (w <= 0 || h <= 0 || viewW <= 0 || viewH <= 0) return false;
  // The smaller ratio wins, so both directions fit. An extent of 1000 x 400 grows to 1050 x 420;
  // in a view of 2100 x 1050 the ratios are 2.0 and 2.5, so the zoom is 2.0 and the area 1050 x
  // 525. The area keeps the view's proportions, not those of the data.
  const double zx = double(viewW) / w, zy = double(viewH) / h;
  out->zoom = zx < zy ? zx : zy;
  out->w = dtol(viewW / out->zoom);
  out->h = dtol(viewH / out->zoom);
  out->cx = dtol((double(minx) + maxx) / 2);
  out->cy = dtol((double(miny) + maxy) / 2);
  return true;
}

int CMD_PcbRead(const FuncTblRec* row, int, DinRequest* req) {
  if (!FUNC_Begin(row)) return 0;
  auto* open = static_cast<RouteOpenParams*>(DIN_GetAnswerData(req));
  // Nothing but the function has been started yet, so this exit ends just that and does not go
  // through finish.
  if (!open || !open->path) {
    FUNC_End(row);
    return 0;
  }
  EnvPathFile path = *open->path;
  const int cursor = MAIN_SetCursorKind(kWaitCursor);
  DIN_SetBusy(req, 1);
  if (MainCommandPort* p = ROUTE_Port()) plat::CallOnUiThread([&] { p->KillTimer(SHELL_Port().MainWindow(), kBackupTimer); });
  // Undoes the function start, the busy mark and the wait cursor. Any exit from here on has to go
  // through it, or the editor stays busy with the wait cursor showing.
  auto finish = [&] {
    FUNC_End(row);
    DIN_SetBusy(req, 0);
    MAIN_SetCursorKind(cursor);
    return 0;
  };
  // Only a file that loaded becomes the last design.
  const EnvPathFile asChosen = path;
  // The load gets the address of path and may change it, which is why asChosen was copied before.
  // The recent file and the ini entries use asChosen; the design's own path comes from path after
  // the load.
  if (!DesignFileLoad(&path, open->oldDesignFile, open->sharedApertures, 1, nullptr, row->name, 1, 1)) return finish();
  ENV_SetRecentFile(&asChosen);
  Ini_SetWpsName(asChosen.file);
  Ini_SetPcbPath(asChosen.folder);
  const EnvPathFile chosen = path;
  EnvPathFile stored = path;
  DesignName_CutExtension(&stored);
  CmdWithDesign([&](DDMContext* ctx) {
    if (!ctx) return 0;
    if (EnvironTable* env = ENV_Of(ctx)) ENV_SetPCBpathfile(env, &stored);
    FitView(ctx);
    if (ViewWndState* st = VIEW_GetState()) st->viewMode = static_cast<int16_t>(ENV_GetViewMode(ctx));
    return 0;
  });
  ShowLoadedDesign();
  // Runs after the path without extension has been stored above, because for a board it replaces
  // that path with the one from the folder dialog.
  CmdWithDesign([&](DDMContext* ctx) {
    BoardFolder(ctx, chosen);
    return 0;
  });
  // The flag is cleared only after a load that succeeded; a failed one leaves it set for the next
  // try.
  open->oldDesignFile = 0;
  CmdWithDesign([](DDMContext* ctx) {
    if (!ctx) return 0;
    ENV_SetBinPath(ctx, ENV_GetBinPath());
    KeepKeyboardBoxOnScreen(ctx);
    return 0;
  });
  BBS_ForgetSavedWidth();
  PdtFontCheckLog();
  return finish();
}
