// The dialog commands the shell runs itself, one function each, and the file
// dialogs around the file commands.
//
// NOTES ON THE DESIGN
// (1) Every function behind a dialog command is an entry of the shell's
//     entry table; a command whose entry is missing never gets here (its
//     definition's readiness makes the router refuse it), and a missing file
//     dialog answers "cancelled".
#include "editor/shell/dialog_commands.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/view/view_state.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/base/heap/heap.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/editops/realtime_check.h"
#include "core/nets/net_maintenance.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_rows_copy.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_renumber.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/bulletin_board.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/grid_dialog.h"
#include "editor/shell/main_command.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/pcb_info_dialog.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shortcut_panel.h"
#include "editor/shell/side_menu.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_commands.h"
#include "platform/paths.h"
#include "platform/sjis.h"

#include "editor/shell/dialog_command.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMsgRefused = 1029;
constexpr const char* kNewDesignName = "board.tpw";

int32_t g_level_pos[2] = {0, 0};
int16_t g_level_selected = 0;

bool FileExists(const std::string& windows_path) {
  std::error_code ec;
  return fs::exists(plat::ResolveExisting(plat::NativePath(windows_path)), ec);
}

void Invalidate() { VIEW_Invalidate(nullptr, 1, 0); }
void ViaList() { BTNBAR_FillViaList(); }
void LevelList() { BTNBAR_FillLevelList(); }
void LineList() { BTNBAR_FillLineList(); }
void SetClearanceMax(DDMContext* dc) { DDM_drcCheck_SetClearanceMax(dc); }
// A status-line text of the editor's strings (they are UTF-8, the line CP932).
void Status(int id) { SBAR_SetText(plat::ToSjis(EDT_LoadString(id)).c_str()); }

void ReopenWindowMap(plat::Hwnd window, DDMContext* dc) {
  MainWndState* st = MAIN_GetState();
  if (!st || !st->windowMap || !kShellEntries.mapButtonClick) return;
  if (MainCommandPort* p = ROUTE_Port()) p->DestroyWindow(st->windowMap);
  st->windowMap = nullptr;
  const ViewWndState* v = VIEW_GetState();
  st->windowMap = kShellEntries.mapButtonClick(window, dc, const_cast<ViewWndState*>(v), v ? v->clientWidth : 0,
                                               v ? v->clientHeight : 0, 0);
}

std::string g_companion;  // the companion file of the design being saved under another name

int SaveAsPrepare(plat::Hwnd window) {
  EnvPathFile* rec = ROUTE_DesignPath();
  // A cancel at either dialog saves nothing: the shared record goes back to
  // what it held, so later users of it (the net edit log, the next save) do
  // not take the proposed name for the design's.
  const EnvPathFile before = *rec;
  VIEW_CursorToCenter();
  ROUTE_DesignPathFromEnvironment(rec);
  g_companion = ROUTE_CompanionName(ROUTE_FullPath(*rec));
  // A design never saved has no name to number: it is offered a plain one.
  const bool unnamed = std::strcmp(rec->file, "*.tpw") == 0;
  if (unnamed) std::snprintf(rec->file, sizeof rec->file, "%s", kNewDesignName);
  if (!unnamed || FileExists(ROUTE_FullPath(*rec))) FileName_NextFree(rec);
  VIEW_CursorToCenter();
  int chosen = kShellEntries.designSaveDialog ? kShellEntries.designSaveDialog(window, rec) : 0;
  if (chosen && kShellEntries.folderDialog && !kShellEntries.folderDialog(window, rec)) chosen = 0;
  if (!chosen) {
    *rec = before;
    return 0;
  }
  // A design without a companion file has nothing to copy: not reported.
  std::error_code ec;
  fs::copy_file(plat::NativePath(g_companion), plat::NativePath(ROUTE_CompanionName(ROUTE_FullPath(*rec))),
                fs::copy_options::overwrite_existing, ec);
  return chosen;
}

// Merges: the confirmation, then the design file to merge.
int MergePrepare(plat::Hwnd window, int (*confirm)(plat::Hwnd)) {
  VIEW_CursorToCenter();
  if (!confirm || !confirm(window)) return 0;
  EnvPathFile* rec = ROUTE_DesignPath();
  const EnvPathFile before = *rec;  // given back when no file is chosen
  ROUTE_DesignPathFromEnvironment(rec);
  const int chosen = kShellEntries.designOpenDialog ? kShellEntries.designOpenDialog(window, rec) : 0;
  if (!chosen) *rec = before;
  return chosen;
}

int TemplateOutPrepare(plat::Hwnd window) {
  const ShellEntries& e = kShellEntries;
  if (!e.templateOutDialog || !e.templateOutDialog(window)) return 0;
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  EnvPathFile* rec = ROUTE_TemplatePath();
  if (env)
    if (EnvPathFile* t = ENV_GetTQPpathfile(env)) *rec = *t;
  VIEW_CursorToCenter();
  const int chosen = e.templateSaveDialog ? e.templateSaveDialog(window, rec) : 0;
  if (chosen && env) ENV_SetTQPpathfile(env, rec);
  return chosen;
}

void ToggleGroupLengthList() {
  MainWndState* st = MAIN_GetState();
  if (!st) return;
  if (st->panels.groupLengthList && st->panels.groupLengthListBusy) {
    SHELL_Port().SendMainMessage(kMsgRefused, 0, 0);
  } else if (st->panels.groupLengthList) {
    if (kShellEntries.groupLengthListKeepPosition) kShellEntries.groupLengthListKeepPosition(st->panels.groupLengthList);
    if (MainCommandPort* p = ROUTE_Port()) p->DestroyWindow(st->panels.groupLengthList);
    st->panels.groupLengthList = nullptr;
  } else if (kShellEntries.groupLengthListOpen) {
    kShellEntries.groupLengthListOpen();
  }
  ATRBAR_SetCheck(ATRBAR_LENGTH, false);
}

void LevelsTouched(plat::Hwnd window, DDMContext* dc) {
  SetClearanceMax(dc);
  LevelList();
  ViaList();
  Invalidate();
  ReopenWindowMap(window, dc);
}

// The signal-line and rule tables change the clearances.
int ClearanceTable(int result, DDMContext* dc) {
  if (result) {
    SetClearanceMax(dc);
    Invalidate();
  }
  return result;
}

}  // namespace

int DLGCMD_LevelTable(const DialogCall& c) {
  if (g_level_pos[0] == 0 && g_level_pos[1] == 0) {
    int x = 0, y = 0;
    if (MAIN_ScreenOps() && MAIN_ScreenOps()->ViewScreenTopLeft(&x, &y)) g_level_pos[0] = x, g_level_pos[1] = y;
  }
  const int r = kShellEntries.dlgLevel(c.wps, g_level_pos, &g_level_selected);
  if (r) LevelsTouched(c.window, c.dc);
  return r;
}

int DLGCMD_LevelsAndViaLayers(const DialogCall& c) {
  const ShellEntries& e = kShellEntries;
  DDMContext* dc = c.dc;
  int32_t levels = 0, via_layers = 0;
  // The via layers are rebuilt from the levels as they were before.
  int32_t kept_count = 0;
  void* kept = TLV_KeepLevelRows(dc, &kept_count);
  if (c.id == MENU_LEVEL_ENV_CHANGE) {
    levels = via_layers = e.dlgEdtLevel(c.wps);
  } else {
    e.levStructInfo(c.wps, &levels, &via_layers);
  }
  if (MainCommandPort* p = ROUTE_Port()) p->RepaintMain();
  if (!levels && !via_layers) {
    MemFree(nullptr, kept, "TLV_KeepLevelRows");
    return 0;
  }
  Status(EDS_DLGCMD_UPDATING);
  if (MainCommandPort* p = ROUTE_Port()) p->WaitCursor(true);
  LevelList();
  if (via_layers && dc) {
    if (kept) DDM_ViaLayerTblReCreate(dc, kept, kept_count);
    TLV_ViaLayerNoInit(dc);
    DDM_ViaNoUpdate_Lgnet(dc, 0, 1, 1);
  }
  MemFree(nullptr, kept, "TLV_KeepLevelRows");
  ViaList();
  Invalidate();
  if (MainCommandPort* p = ROUTE_Port()) p->WaitCursor(false);
  Status(EDS_PROMPT_FIRST + int{PROMPT_MENU});
  return 1;
}

int DLGCMD_LineTables(const DialogCall& c) {
  const ShellEntries& e = kShellEntries;
  int (*dlg)(WpsHeader*) = c.id == MENU_PLANE_LINE_TABLE ? e.dlgPlaneLine
                           : c.id == MENU_LINE_TABLE     ? e.dlgLineLine
                                                         : e.dlgTextLine;
  const int r = dlg(c.wps);
  if (r) {
    if (const ViewWndState* v = VIEW_GetState()) SHELL_Port().SetButtonBarDataKind(v->barDataKind);
    ViaList();
    Invalidate();
    if (c.id == MENU_LINE_TABLE) DIN_Answer(DIN_ANS_LINE, 0, nullptr);
  }
  return r;
}

int DLGCMD_ViaTable(const DialogCall& c) {
  const int r = kShellEntries.dlgQNVia(c.wps);
  if (r) {
    ViaList();
    Invalidate();
    DIN_Answer(DIN_ANS_VIA, 0, nullptr);
  }
  return r;
}

int DLGCMD_DefViaTable(const DialogCall& c) {
  if (!DDM_GetDefViaUse(c.dc)) {
    // Nothing to edit: said, so the menu item is not taken for broken.
    SHELL_Port().MessageBox(c.window, EDT_LoadString(EDS_DLGCMD_NO_DEFVIA), EDT_LoadString(EDS_DLGCMD_WARNING_CAPTION),
                            plat::MB_OK | plat::MB_ICONINFORMATION);
    return 0;
  }
  const int r = kShellEntries.dlgDFVia(c.wps);
  if (r) {
    if (!DDM_DefViaUpdate_ViaTblUpdate(c.dc))
      SHELL_Port().MessageBox(c.window, EDT_LoadString(EDS_DLGCMD_DEFVIA_INCOMPLETE),
                              EDT_LoadString(EDS_DLGCMD_WARNING_CAPTION), plat::MB_OK | plat::MB_ICONWARNING);
    ViaList();
    Invalidate();
  }
  return r;
}

int DLGCMD_HoleTable(const DialogCall& c) {
  const int r = kShellEntries.dlgHole(c.wps);
  if (r) {
    DDM_TDV_FlashUpdate_Hole(c.dc);
    ViaList();
    Invalidate();
  }
  return r;
}

int DLGCMD_SizeTable(const DialogCall& c) {
  const int r = kShellEntries.dlgSize(c.wps);
  if (r) {
    LineList();
    ViaList();
    Invalidate();
  }
  return r;
}

int DLGCMD_InnerLayerTable(const DialogCall& c) {
  int r = 0;
  if (!DDM_GetDefViaUse(c.dc) && (r = kShellEntries.innModifyDlg(c.wps, c.window))) Invalidate();
  return r;
}

int DLGCMD_SigLineTable(const DialogCall& c) { return ClearanceTable(kShellEntries.slnModifyDlg(c.wps, c.window), c.dc); }

int DLGCMD_RuleTable(const DialogCall& c) { return ClearanceTable(kShellEntries.dlgRule(c.wps), c.dc); }

int DLGCMD_InputGrid(const DialogCall& c) {
  TZMC_EnterDialog(1, 130);
  GridDlg_Run(c.window);
  TZMC_EnterDialog(0, 130);
  SETBAR_ShowGridName();
  SETBAR_Refresh();
  Invalidate();
  return 0;
}

int DLGCMD_Palette(const DialogCall& c) {
  const int r = kShellEntries.dlgPalette(c.wps);
  Invalidate();
  return r;
}

int DLGCMD_PcbInfo(const DialogCall& c) {
  TZMC_EnterDialog(1, 157);
  PcbInfoDlg_Run(c.window, c.dc, TZMC_GetDlgLimitLevel() == 1);
  TZMC_EnterDialog(0, 157);
  // A changed view mode reaches the view, and an open window map again.
  ViewWndState* v = VIEW_GetState();
  const int mode = ENV_GetViewMode(c.dc);
  if (v && v->viewMode != mode) {
    v->viewMode = static_cast<int16_t>(mode);
    ReopenWindowMap(c.window, c.dc);
  }
  Invalidate();
  return 1;
}

int DLGCMD_TpwMerge(const DialogCall& c) { return MergePrepare(c.window, kShellEntries.mergeConfirm); }
int DLGCMD_SigLineMerge(const DialogCall& c) { return MergePrepare(c.window, kShellEntries.patternMergeConfirm); }
int DLGCMD_SaveAs(const DialogCall& c) { return SaveAsPrepare(c.window); }
int DLGCMD_TemplateOut(const DialogCall& c) { return TemplateOutPrepare(c.window); }

int DLGCMD_SpectraIn(const DialogCall& c) {
  VIEW_CursorToCenter();
  return kShellEntries.spInSelectSpwFile(c.window, ROUTE_RecordFor(c.id));
}

int DLGCMD_Footprint(const DialogCall& c) {
  return kShellEntries.chiMake[c.id - MENU_FOOTPRINT_QFP](c.window, c.dc, ROUTE_RecordFor(c.id));
}

int DLGCMD_PartList(const DialogCall& c) {
  const ShellEntries& e = kShellEntries;
  int16_t kind = 0;
  for (;;) {
    if (!e.partListParamDialog(c.window, &kind)) return 0;
    VIEW_Invalidate(nullptr, 1, 1);
    const int chosen =
        e.partListOutFileDialog ? e.partListOutFileDialog(c.window, ROUTE_RecordFor(MENU_PART_LIST), kind) : 0;
    VIEW_Invalidate(nullptr, 1, 1);
    if (chosen) return 1;
  }
}

int DLGCMD_ViaDataInfo(const DialogCall& c) {
  const int r = kShellEntries.viaDataInfoDlgOpen(c.window);
  if (r) ViaList();
  return r;
}

int DLGCMD_ParamCompare(const DialogCall& c) {
  // The comparison adds the extension itself: hand it the design's own
  // path, not the shared record an earlier file dialog left ".tpw" on.
  EnvPathFile design{};
  if (EnvironTable* env = ENV_Of(c.dc))
    if (EnvPathFile* p = ENV_GetPCBpathfile(env)) design = *p;
  design.file[sizeof design.file - 1] = 0;
  return kShellEntries.aplParamCp(design, c.window, c.dc);
}

int DLGCMD_FileInfo(const DialogCall& c) {
  if (!MAIN_AskAccessCode(c.window)) {
    if (MainCommandPort* p = ROUTE_Port()) p->DeleteMenuItem(MENU_FILE_INFO);
    return 0;
  }
  // The information window reads the design file: its name with the
  // extension, kept apart from the shared record.
  EnvPathFile design{};
  ROUTE_DesignPathFromEnvironment(&design);
  return kShellEntries.aplTpwInfo(design, c.window, c.dc);
}

int DLGCMD_BulletinBoard(const DialogCall&) {
  BulletinBoardOpen();
  return 0;
}

int DLGCMD_GroupLengthList(const DialogCall&) {
  ToggleGroupLengthList();
  return 0;
}

int DLGCMD_ShortcutPanel(const DialogCall&) {
  ShortcutPanelToggle();
  return 0;
}

int FileName_NextFree(EnvPathFile* rec) {
  for (;;) {
    std::string name(rec->file, strnlen(rec->file, sizeof rec->file));
    if (name.size() >= 4) name.resize(name.size() - 4);
    char buf[sizeof rec->file];
    std::snprintf(buf, sizeof buf, "%s", name.c_str());
    FileName_IncSuffix(buf, static_cast<int>(sizeof buf) - 4);
    std::string next = std::string(buf) + ".tpw";
    std::snprintf(rec->file, sizeof rec->file, "%s", next.c_str());
    if (!FileExists(ROUTE_FullPath(*rec))) return 1;
  }
}
