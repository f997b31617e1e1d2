// Dialog commands on the UI thread, the commands the router completes there,
// the next free design name and the access prompt of the hidden file
// information item.
//
// NOTES ON THE DESIGN
// (1) Every function behind a dialog command is an entry of the shell's
//     entry table; a command whose entry is missing never gets here (the
//     router refuses it), and a missing file dialog answers "cancelled".
#include "editor/shell/dialog_command.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/base/settings/registry.h"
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
#include "editor/shell/concurrent_carry.h"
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
#include "keyin/quillet.h"
#include "keyin/quillet_ask.h"
#include "platform/instances.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMsgRefused = 1029;
constexpr int kAccessCodeBytes = 255;
constexpr int kAccessCodePrompt = 727;  // what the keyboard box asks for
constexpr const char* kNewDesignName = "board.tpw";

std::atomic<int> g_running{0};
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

// The design path of the environment with ".tpw" ("*.tpw" to an empty name)
// into rec.
void PathWithExtension(EnvPathFile* rec) {
  std::memset(rec, 0, sizeof *rec);
  if (EnvironTable* env = ENV_Of(DDM_SessionContext()))
    if (EnvPathFile* p = ENV_GetPCBpathfile(env)) *rec = *p;
  rec->file[sizeof rec->file - 1] = 0;
  std::string name = rec->file;
  name += name.empty() ? "*.tpw" : ".tpw";
  std::snprintf(rec->file, sizeof rec->file, "%s", name.c_str());
}

std::string g_companion;  // the companion file of the design being saved under another name

int SaveAsPrepare(plat::Hwnd window) {
  EnvPathFile* rec = ROUTE_DesignPath();
  // A cancel at either dialog saves nothing: the shared record goes back to
  // what it held, so later users of it (the net edit log, the next save) do
  // not take the proposed name for the design's.
  const EnvPathFile before = *rec;
  VIEW_CursorToCenter();
  PathWithExtension(rec);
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
  PathWithExtension(rec);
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

// The case of one id; its result.
int RunCase(plat::Hwnd window, int id, WpsHeader* wps, DDMContext* dc) {
  const ShellEntries& e = kShellEntries;
  int r = 0;
  switch (id) {
    case MENU_LEVEL_TABLE_BUTTON:
    case MENU_LEVEL_TABLE:
      if (g_level_pos[0] == 0 && g_level_pos[1] == 0) {
        int x = 0, y = 0;
        if (MAIN_ScreenOps() && MAIN_ScreenOps()->ViewScreenTopLeft(&x, &y)) g_level_pos[0] = x, g_level_pos[1] = y;
      }
      if ((r = e.dlgLevel(wps, g_level_pos, &g_level_selected))) {
        SetClearanceMax(dc);
        LevelList();
        ViaList();
        Invalidate();
        ReopenWindowMap(window, dc);
      }
      return r;
    case MENU_LEVEL_ENV_CHANGE:
    case MENU_LAYER_STRUCTURE: {
      int32_t levels = 0, via_layers = 0;
      // The via layers are rebuilt from the levels as they were before.
      int32_t kept_count = 0;
      void* kept = TLV_KeepLevelRows(dc, &kept_count);
      if (id == MENU_LEVEL_ENV_CHANGE) {
        levels = via_layers = e.dlgEdtLevel(wps);
      } else {
        e.levStructInfo(wps, &levels, &via_layers);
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
    case MENU_PLANE_LINE_TABLE:
    case MENU_LINE_TABLE:
    case MENU_TEXT_LINE_TABLE: {
      int (*dlg)(WpsHeader*) = id == MENU_PLANE_LINE_TABLE ? e.dlgPlaneLine
                               : id == MENU_LINE_TABLE     ? e.dlgLineLine
                                                           : e.dlgTextLine;
      if ((r = dlg(wps))) {
        if (const ViewWndState* v = VIEW_GetState()) SHELL_Port().SetButtonBarDataKind(v->barDataKind);
        ViaList();
        Invalidate();
        if (id == MENU_LINE_TABLE) DIN_Answer(DIN_ANS_LINE, 0, nullptr);
      }
      return r;
    }
    case MENU_VIA_TABLE:
      if ((r = e.dlgQNVia(wps))) {
        ViaList();
        Invalidate();
        DIN_Answer(DIN_ANS_VIA, 0, nullptr);
      }
      return r;
    case MENU_DEF_VIA_TABLE:
      if (!DDM_GetDefViaUse(dc)) {
        // Nothing to edit: said, so the menu item is not taken for broken.
        SHELL_Port().MessageBox(window, EDT_LoadString(EDS_DLGCMD_NO_DEFVIA), EDT_LoadString(EDS_DLGCMD_WARNING_CAPTION),
                                plat::MB_OK | plat::MB_ICONINFORMATION);
        return 0;
      }
      if ((r = e.dlgDFVia(wps))) {
        if (!DDM_DefViaUpdate_ViaTblUpdate(dc))
          SHELL_Port().MessageBox(window, EDT_LoadString(EDS_DLGCMD_DEFVIA_INCOMPLETE),
                                  EDT_LoadString(EDS_DLGCMD_WARNING_CAPTION), plat::MB_OK | plat::MB_ICONWARNING);
        ViaList();
        Invalidate();
      }
      return r;
    case MENU_HOLE_TABLE:
      if ((r = e.dlgHole(wps))) {
        DDM_TDV_FlashUpdate_Hole(dc);
        ViaList();
        Invalidate();
      }
      return r;
    case MENU_SIZE_TABLE:
      if ((r = e.dlgSize(wps))) {
        LineList();
        ViaList();
        Invalidate();
      }
      return r;
    case MENU_INNER_LAYER_TABLE:
      if (!DDM_GetDefViaUse(dc) && (r = e.innModifyDlg(wps, window))) Invalidate();
      return r;
    case MENU_SIG_LINE_TABLE:
    case MENU_RULE_TABLE:
      if ((r = id == MENU_SIG_LINE_TABLE ? e.slnModifyDlg(wps, window) : e.dlgRule(wps))) {
        SetClearanceMax(dc);
        Invalidate();
      }
      return r;
    case MENU_INPUT_GRID_SETTING:
      TZMC_EnterDialog(1, 130);
      GridDlg_Run(window);
      TZMC_EnterDialog(0, 130);
      SETBAR_ShowGridName();
      SETBAR_Refresh();
      Invalidate();
      return 0;
    case MENU_PALETTE:
      r = e.dlgPalette(wps);
      Invalidate();
      return r;
    case MENU_PCB_INFO: {
      TZMC_EnterDialog(1, 157);
      PcbInfoDlg_Run(window, dc, TZMC_GetDlgLimitLevel() == 1);
      TZMC_EnterDialog(0, 157);
      // A changed view mode reaches the view, and an open window map again.
      ViewWndState* v = VIEW_GetState();
      const int mode = ENV_GetViewMode(dc);
      if (v && v->viewMode != mode) {
        v->viewMode = static_cast<int16_t>(mode);
        ReopenWindowMap(window, dc);
      }
      Invalidate();
      return 1;
    }
    case MENU_TPW_MERGE: return MergePrepare(window, e.mergeConfirm);
    case MENU_SIG_LINE_MERGE: return MergePrepare(window, e.patternMergeConfirm);
    case MENU_PCB_SAVE_AS: return SaveAsPrepare(window);
    case MENU_TEMPLATE_OUT: return TemplateOutPrepare(window);
    case MENU_NET_IN: return e.netInParamDialog(window);
    case MENU_SPECTRA_IN:
      VIEW_CursorToCenter();
      return e.spInSelectSpwFile(window, ROUTE_RecordFor(id));
    case MENU_FOOTPRINT_QFP: case MENU_FOOTPRINT_SOP: case MENU_FOOTPRINT_CHIP: case MENU_FOOTPRINT_BGA:
      return e.chiMake[id - MENU_FOOTPRINT_QFP](window, dc, ROUTE_RecordFor(id));
    case MENU_PART_LIST: {
      int16_t kind = 0;
      for (;;) {
        if (!e.partListParamDialog(window, &kind)) return 0;
        VIEW_Invalidate(nullptr, 1, 1);
        const int chosen =
            e.partListOutFileDialog ? e.partListOutFileDialog(window, ROUTE_RecordFor(MENU_PART_LIST), kind) : 0;
        VIEW_Invalidate(nullptr, 1, 1);
        if (chosen) return 1;
      }
    }
    case MENU_PART_TABLE: return e.partTableDlgOpen(window);
    case MENU_PART_DISPLAY_CHECK: return e.chiPreviewOpen(window);
    case MENU_VIA_DATA_INFO:
      if ((r = e.viaDataInfoDlgOpen(window))) ViaList();
      return r;
    case MENU_LINE_DATA_INFO: return e.lineDataInfoDlgOpen(window);
    case MENU_RATS_DATA_INFO: return e.ratsDataInfoDlgOpen(window);
    case MENU_TEXT_DATA_INFO: return e.textDataInfoDlgOpen(window);
    case MENU_PLANE_DATA_INFO: return e.planeDataInfoDlgOpen(window);
    case MENU_PART_DATA_INFO: return e.partDataInfoDlgOpen(window, dc);
    case MENU_PART_HEIGHT_INFO: return e.partHeightDlgOpen(window, dc);
    case MENU_TABLE_PRINT: return e.tablePrintDialog(window);
    case MENU_PART_UPDATE: return e.partUpdateOpen(window);
    case MENU_GERBER_OUT: return e.gbOutMain(window);
    case MENU_PLOT_OUT: return e.hpOutMain(window);
    case MENU_GERBER_IN: return e.gbInMain(window);
    case MENU_DRILL_OUT: return e.drillDataMain(window);
    case MENU_DRC_RESULT_DISP: return e.drcResultDisp(window);
    case MENU_NET_OUT: return e.correctNetOut(window);
    case MENU_TEXT_LIST: return e.textListOut(window);
    case MENU_TEXT_CHECK_LOG: return e.textCheckLog(window);
    case MENU_PART_IN: return e.partIn(window);
    case MENU_CHI_OUT: return e.chiOutDlgOpen(window);
    case MENU_PART_LIST_SELECT: return e.symbolListSelect();
    case MENU_OLD_PART_CONVERT: return e.dlgChildConv(dc);
    case MENU_IDF_OUT: return e.idfOutMain(window, dc);
    case MENU_DXF_OUT: return e.dxfOutMain(window, dc);
    case MENU_DXF_IN: return e.dxfInMain(window, dc);
    case MENU_PARAM_COMPARE: {
      // The comparison adds the extension itself: hand it the design's own
      // path, not the shared record an earlier file dialog left ".tpw" on.
      EnvPathFile design{};
      if (EnvironTable* env = ENV_Of(dc))
        if (EnvPathFile* p = ENV_GetPCBpathfile(env)) design = *p;
      design.file[sizeof design.file - 1] = 0;
      return e.aplParamCp(design, window, dc);
    }
    case MENU_FILE_INFO:
      if (!MAIN_AskAccessCode(window)) {
        if (MainCommandPort* p = ROUTE_Port()) p->DeleteMenuItem(MENU_FILE_INFO);
        return 0;
      }
      {
        // The information window reads the design file: its name with the
        // extension, kept apart from the shared record.
        EnvPathFile design{};
        PathWithExtension(&design);
        return e.aplTpwInfo(design, window, dc);
      }
    case MENU_BULLETIN_BOARD: BulletinBoardOpen(); return 0;
    case MENU_GROUP_LENGTH_DISP: ToggleGroupLengthList(); return 0;
    case MENU_SHORTCUT: ShortcutPanelToggle(); return 0;
    default: return 0;
  }
}

bool DropsSideMenuEntry(int id) {
  for (int i :
       {MENU_LEVEL_TABLE_BUTTON, MENU_SIZE_TABLE, MENU_LEVEL_TABLE, MENU_PLANE_LINE_TABLE, MENU_INPUT_GRID_SETTING,
        MENU_LINE_TABLE, MENU_TEXT_LINE_TABLE, MENU_VIA_TABLE, MENU_DEF_VIA_TABLE, MENU_LEVEL_ENV_CHANGE})
    if (i == id) return true;
  return false;
}

}  // namespace

int MAIN_IsDialogCommandRunning() { return g_running.load(); }

int RunDialogCommand(plat::Hwnd window, int id) {
  if (ROUTE_IsUnavailable(id)) return 0;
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
    result = RunCase(window, id, wps, dc);
    whole.Sent(result, dc, EDT_LoadString(EDS_SYNC_SAVE_CAPTION));
  }
  if (dc) {
    DDM_FlushFileBuffers(dc);
    DDM_Close(dc);
  }
  if (DropsSideMenuEntry(id) && idle) SHELL_Port().SendMainMessage(kMsgRefused, 0, 0);
  VIEW_Invalidate(nullptr, 0, 1);
  if (ENGENV_GetCursorJump() && !idle) VIEW_ReleaseCursor(SHELL_Port().ViewWindow());
  g_running.store(0);
  if (MainCommandPort* p = ROUTE_Port()) p->FocusMain();
  return result;
}

std::string ROUTE_FullPath(const EnvPathFile& rec) {
  return std::string(rec.folder, strnlen(rec.folder, sizeof rec.folder)) +
         std::string(rec.file, strnlen(rec.file, sizeof rec.file));
}

std::string ROUTE_CompanionName(const std::string& path) {
  return path.size() < 3 ? path : path.substr(0, path.size() - 3) + "hnp";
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

int MAIN_AskAccessCode(plat::Hwnd owner) {
  char text[kAccessCodeBytes + 1] = {};
  if (QuilletStringAsking(owner, text, kAccessCodeBytes, 0, 1, EDT_LoadString(kAccessCodePrompt)) != 1) return 0;
  char code[kAccessCodeBytes + 1] = {};
  uint32_t size = sizeof code;
  // None set: any confirmed text passes (no code is built in).
  if (!GetMachineRegistry(code, &size, "Access Code") || code[0] == 0) return 1;
  return std::strcmp(code, text) == 0 ? 1 : 0;
}
