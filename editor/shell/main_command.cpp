// The main window's command handler.
//
// NOTES ON THE DESIGN
// (1) Order: the side menu's title entry, the concurrent-design mode lists,
//     commands without their function, defined-via placement, the space key,
//     the side menu's and the bars' own ids, the level rules, the
//     equal-length list, then the dispatch by id. A refusal ends with message
//     1029 so that the side menu never keeps an entry highlighted for a
//     command that did not start.
// (2) Handing over is answering the top request with kind 5 and the id; the
//     command thread's menu selection starts the row. The answer data of the
//     file commands live here, program-wide, until the next file command.
// (3) The bars, the side menu list and the pop-up menu are called directly:
//     all of them live on the UI thread, where the router runs.
#include "editor/shell/main_command.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/view/view_state.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_sync.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file.h"
#include "core/tables/defvia_table.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/bulletin_board.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/dialog_command.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/menu_ids.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/shortcut_panel.h"
#include "editor/shell/side_menu.h"
#include "editor/shell/side_menu_widget.h"
#include "editor/shell/startup.h"
#include "editor/shell/view_area.h"
#include "platform/paths.h"

namespace {

constexpr int kMsgRefused = 1029;
constexpr const char* kWorkFileName = "qntolva.wps";

EnvPathFile g_path;
EnvPathFile g_template;
RouteOpenParams g_open{&g_path, 0, 0};
// The records the routed-result choice and the four footprint generators fill.
struct alignas(8) RouteRecord {
  unsigned char bytes[kRouteRecordBytes];
};
RouteRecord g_records[5];
MainCommandPort* g_port = nullptr;
// The answer data of the command handed over now (the wheel's zoom anchor).
void* g_hand_data = nullptr;

void Focus() {
  if (g_port) g_port->FocusMain();
}
void Refuse() { SHELL_Port().SendMainMessage(kMsgRefused, 0, 0); }
void Beep() { SHELL_Port().MessageBeep(0); }
int Ask(int text, int caption, unsigned style) {
  return SHELL_Port().MessageBox(SHELL_Port().MainWindow(), EDT_LoadString(text), EDT_LoadString(caption), style);
}
void SelectInSideMenu(int id) { SIDEMENU_SelectCommand(id); }
void Hand(int id, void* data = nullptr) { DIN_Answer(DIN_ANS_MENU, id, data); }
int TopType() { return DIN_GetType(DIN_TopRequest()); }

// The pointer on the default button of a message box centred on the main window.
void PointerOnDefaultButton() {
  if (!g_port) return;
  int x = 0, y = 0;
  g_port->MainCentre(&x, &y);
  SHELL_Port().SetPointerPos(x - 20, y + 45);
}

void RepaintViewNow() { VIEW_Invalidate(nullptr, 1, 1); }

// The start's command (the open with code 1, the new design with the main
// window as control, posted while the window is made) may come before the
// command engine first waits for a command; refused then as a command during
// work, the chosen design would never be read. It is held back (posted
// again) until the engine waits, for at most a few seconds.
bool StartCommandEarly(int id, intptr_t control, int code) {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point first{};
  const bool start = (id == MENU_PCB_READ && code == 1) || (id == MENU_NEW_PCB && control != 0);
  if (!start) return false;
  const Clock::time_point now = Clock::now();
  if (first == Clock::time_point{}) first = now;
  if (!DIN_IsWaitArmed() && now - first < std::chrono::seconds(5)) return true;
  first = Clock::time_point{};
  return false;
}

// Closes the equal-length group list when it is open: false (after 1029)
// while it is busy.
bool CloseGroupLengthList() {
  MainWndState* st = MAIN_GetState();
  if (!st || !st->panels.groupLengthList) return true;
  if (st->panels.groupLengthListBusy) {
    Refuse();
    return false;
  }
  if (g_port) g_port->DestroyWindow(st->panels.groupLengthList);
  st->panels.groupLengthList = nullptr;
  RepaintViewNow();
  return true;
}

void DestroyWindowMap() {
  MainWndState* st = MAIN_GetState();
  if (!st || !st->windowMap) return;
  if (g_port) g_port->DestroyWindow(st->windowMap);
  st->windowMap = nullptr;
}

void PathFromEnvironment() { ROUTE_DesignPathFromEnvironment(&g_path); }

// Refusals of concurrent design; true when the id was refused.
bool RefusedByMode(int id) {
  if (ENGENV_ConcurrentMode() != 1) return false;
  const int members = TZMC_JoinedMembers(TZMC_GetClient());
  int list = ROUTE_ModeList(id, members);
  // The design's file is the parent's: a child that saved over it would
  // write the file the parent owns and saves.
  if (list == 0 && id == MENU_PCB_SAVE && TZMC_PermitNo(TZMC_GetClient()) > 1) list = 2;
  if (list == 0) return false;
  static constexpr int kText[] = {0, EDS_ROUTE_NORMAL_ONLY, EDS_ROUTE_PARENT_ONLY, EDS_ROUTE_OTHERS_WORKING};
  if (list == 4)
    Beep();
  else
    Ask(kText[list], EDS_ROUTE_CAPTION, plat::MB_OK | plat::MB_ICONINFORMATION);
  Refuse();
  Focus();
  return true;
}

bool DesignUsesDefinedVias() {
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* dc = store ? DDM_Open(store) : nullptr;
  if (!dc) return false;
  const int use = DDM_GetDefViaUse(dc);
  DDM_Close(dc);
  return use != 0;
}

void Save(plat::Hwnd) {
  SelectInSideMenu(MENU_PCB_SAVE);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const char* name = env ? ENV_GetPCBfilename(env) : nullptr;
  if (!name || !*name) {
    if (g_port) g_port->PostMainCommand(MENU_PCB_SAVE_AS, 0, 0);
    return;
  }
  PathFromEnvironment();
  const std::string full = ROUTE_FullPath(g_path);
  if (CheckOtherInstance(full.c_str()) == 0) {
    Refuse();
    return;
  }
  PointerOnDefaultButton();
  if (SHELL_Port().MessageBox(SHELL_Port().MainWindow(), EDT_LoadString(EDS_ROUTE_OVERWRITE_QUESTION), plat::DisplayPath(full),
                              plat::MB_OKCANCEL | plat::MB_ICONQUESTION) == plat::IDOK)
    Hand(MENU_PCB_SAVE, &g_path);
  else
    Refuse();
}

// The file-kind dialog and the file dialog it leads to, again while the file
// dialog is cancelled. 1 chosen, 0 nothing chosen, -1 stopped by a busy list.
int ChooseDesignFile(plat::Hwnd window) {
  const ShellEntries& e = kShellEntries;
  for (;;) {
    g_open.oldDesignFile = g_open.sharedApertures = 0;
    const int kind = e.fileKindDialog ? e.fileKindDialog(window) : 0;
    if (kind == 0) return 0;
    VIEW_CursorToCenter();
    DestroyWindowMap();
    BulletinBoardClose();
    if (!CloseGroupLengthList()) return -1;
    int chosen = 0;
    if (kind == 2 || kind == 4) {
      g_open.sharedApertures = kind == 4;
      chosen = e.pcbOpenDialog2 ? e.pcbOpenDialog2(window, &g_path) : 0;
    } else {
      g_open.oldDesignFile = kind == 3;
      chosen = e.designOpenDialogCheck ? e.designOpenDialogCheck(window, &g_path) : 0;
    }
    if (chosen) return 1;
  }
}

// The work file anew for the chosen design: false when it cannot be opened
// (the program then ends as a start without work file does).
bool ReopenWorkFile() {
  MainWndState* st = MAIN_GetState();
  const char* folder = ENV_GetBinPath();
  WPSHandle old = st ? st->workFile : ENGENV_WorkStore();
  if (old) WPS_Close(old);
  WPS_Delete(folder, kWorkFileName);
  WPSHandle fresh = WPS_Open(folder, kWorkFileName);
  if (st) st->workFile = fresh;
  ENGENV_SetWorkStore(fresh);
  return fresh != nullptr;
}

void Open(plat::Hwnd window, int code) {
  if (code == 0) {
    VIEW_CursorToCenter();
    PathFromEnvironment();
    const int chosen = ChooseDesignFile(window);
    if (chosen < 0) return;
    if (chosen == 0) {
      Refuse();
      return;
    }
    if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetPCBpathfile(env, &g_path);
    ENV_SetRecentFile(&g_path);
    if (kShellEntries.iniSetWpsName) kShellEntries.iniSetWpsName(g_path.file);
    if (kShellEntries.iniSetPcbPath) kShellEntries.iniSetPcbPath(g_path.folder);
    if (!ReopenWorkFile()) {
      // A command handed a closed work file would write nowhere: end here.
      SHELL_Port().MessageBox(nullptr, EDT_LoadString(EDS_ROUTE_NO_WORK_FILE), EDT_LoadString(EDS_MAIN_CAPTION),
                              plat::MB_OK | plat::MB_ICONERROR);
      if (g_port) g_port->Quit(1);
      return;
    }
  }
  dam_Clear2(window);
  g_open.path = &g_path;
  if (MainWndState* st = MAIN_GetState()) CTSETUP_Load(st);
  ShortcutPanelReopen(MAIN_GetState());
  Hand(MENU_PCB_READ, &g_open);
}

// A confirmation, then the command handed over; every No sends 1029.
void ConfirmAndHand(int id, std::initializer_list<int> questions) {
  SelectInSideMenu(id);
  for (int text : questions) {
    PointerOnDefaultButton();
    const bool compress = id == MENU_COMPRESS;
    const int caption = compress ? EDS_ROUTE_COMPRESS_CAPTION : EDS_ROUTE_TO_FIGURE_CAPTION;
    const unsigned first_icon = text == EDS_ROUTE_TO_FIGURE_NOTE ? plat::MB_ICONWARNING : plat::MB_ICONERROR;
    const unsigned style = compress ? plat::MB_OKCANCEL | plat::MB_ICONQUESTION : plat::MB_YESNO | first_icon;
    const int yes = compress ? plat::IDOK : plat::IDYES;
    if (Ask(text, caption, style) != yes) {
      Refuse();
      return;
    }
  }
  if (id == MENU_COMPRESS && g_port) g_port->RepaintMain();
  Hand(id);
}

void Merge(plat::Hwnd window, int id) {
  if (!RunDialogCommand(window, id)) {
    Refuse();
    return;
  }
  DestroyWindowMap();
  MainWndState* st = MAIN_GetState();
  if (st && st->panels.groupLengthList) {
    if (st->panels.groupLengthListBusy) {
      Refuse();
      return;  // the focus stays where it is
    }
    if (g_port) g_port->DestroyWindow(st->panels.groupLengthList);
    st->panels.groupLengthList = nullptr;
  }
  BulletinBoardClose();
  for (int control : {ATRBAR_BOARD, ATRBAR_LENGTH}) ATRBAR_Enable(control, false);
  for (int control : {SETBAR_GRID_NEXT, SETBAR_GRID_PREV, SETBAR_GRID_GROUP, SETBAR_LOCK, SETBAR_ANGLE})
    SETBAR_Enable(control, false);
  Hand(id, &g_path);
  Focus();
}

void SaveAs(plat::Hwnd window) {
  VIEW_CursorToCenter();
  if (!RunDialogCommand(window, MENU_PCB_SAVE_AS)) {
    Refuse();
    return;
  }
  Hand(MENU_PCB_SAVE_AS, &g_path);
}

bool IsOneOf(int id, std::initializer_list<int> ids) {
  for (int i : ids)
    if (i == id) return true;
  return false;
}

// Step 6: the settings bar's and the pop-up menu's ids; true when handled.
bool BarCommand(int id) {
  if (id >= 321 && id <= 327) {
    SETBAR_OnCommand(id, 0);
    return true;
  }
  if (id == 148 || id == 149 || id == 328 || id == 329) {
    const int bar_id = id == 148 ? 328 : id == 149 ? 329 : id;
    SETBAR_OnCommand(bar_id, 0);
    if (TopType() == DIN_REQ_NONE) SIDEMENU_ListCommand(id);
    // The pop-up comes back with its new check marks.
    if (id >= 328) SIDEMENU_ShowPopupAgain();
    return true;
  }
  if (id == 320) {
    int running = -1;
    if (TopType() != DIN_REQ_NONE && !FUNC_CloseCurrent(&running, 1)) return true;
    SIDEMENU_ListCommand(320);
    return true;
  }
  return false;
}

}  // namespace

void ROUTE_SetPort(MainCommandPort* port) { g_port = port; }
MainCommandPort* ROUTE_Port() { return g_port; }
EnvPathFile* ROUTE_DesignPath() { return &g_path; }
RouteOpenParams* ROUTE_OpenParams() { return &g_open; }
EnvPathFile* ROUTE_TemplatePath() { return &g_template; }
void* ROUTE_RecordFor(int id) {
  if (id == MENU_SPECTRA_IN) return g_records[0].bytes;
  if (id >= MENU_FOOTPRINT_QFP && id <= MENU_FOOTPRINT_BGA) return g_records[id - MENU_FOOTPRINT_QFP + 1].bytes;
  return nullptr;
}

void OnMainCommand(plat::Hwnd window, int id, intptr_t control, int code) {
  if (StartCommandEarly(id, control, code)) {
    if (g_port) g_port->PostMainCommand(id, code, control);
    return;
  }
  if (id == 153) {
    Refuse();
    Focus();
    return;
  }
  if (RefusedByMode(id)) return;
  if (ROUTE_IsUnavailable(id)) {
    Beep();
    Refuse();
    Focus();
    return;
  }
  if (id == MENU_SIG_DEF_VIA_PLACE && !DesignUsesDefinedVias()) {
    Beep();
    Refuse();
    Focus();
    return;
  }
  if (id == 1961) {
    Focus();
    DinRequest* top = DIN_TopRequest();
    const int type = DIN_GetType(top);
    if (top && type != DIN_REQ_NONE && type != DIN_REQ_CLICK && type != DIN_REQ_CLICK_ALT)
      DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
    return;
  }
  if (id == MENU_SIDE_MENU_SELECT) {
    SIDEMENU_OnSelectionChanged(code);
    Focus();
    return;
  }
  if (BarCommand(id)) return;

  int running = -1;
  if (!FUNC_PrepareStart(id, &running)) {
    if (running >= 0) SelectInSideMenu(running);
    if (id == ATRBAR_VIA) ATRBAR_SetCheck(ATRBAR_VIA, false);
    Focus();
    return;
  }
  if (IsOneOf(id, {MENU_NET_IN, MENU_SIG_LINE_TABLE, MENU_DRC_SETTING, MENU_SIG_TO_FIG_LINE, MENU_DIRECT_EDIT_CHANGE,
                   MENU_DIRECT_EDIT_DELETE, MENU_DIRECT_EDIT_SWAP, MENU_NET_LIST_EDIT, MENU_NET_LIST_UPDATE,
                   MENU_SIG_COPY, MENU_SIG_PART_TO_FIG_LINE, MENU_SIG_LINE_VIA_NET_CHANGE}) &&
      !CloseGroupLengthList())
    return;

  switch (id) {
    case MENU_LEVEL_TABLE_BUTTON: OnMainCommand(window, MENU_LEVEL_TABLE, control, code); return;
    case MENU_NET_LIST_SELECT: OnMainCommand(window, MENU_CHECK_LOGICAL_NET_DISP, control, code); return;
    case MENU_LINE_TABLES_BUTTON: {
      const ViewWndState* v = VIEW_GetState();
      const int kind = v ? v->barDataKind : BAR_DATA_NONE;
      OnMainCommand(window,
                    kind == BAR_DATA_PLANES  ? MENU_PLANE_LINE_TABLE
                    : kind == BAR_DATA_TEXTS ? MENU_TEXT_LINE_TABLE
                                             : MENU_LINE_TABLE,
                    control, code);
      return;
    }
    case MENU_VIA_TABLES_BUTTON: {
      const ViewWndState* v = VIEW_GetState();
      OnMainCommand(window, v && v->barViaKind == BAR_VIA_DEFINED ? MENU_DEF_VIA_TABLE : MENU_VIA_TABLE, control, code);
      return;
    }
    case MENU_SCROLL_UP: case MENU_SCROLL_DOWN: case MENU_SCROLL_LEFT: case MENU_SCROLL_RIGHT: {
      static constexpr int kCode[] = {0x0200, 0x0202, 0x0100, 0x0101};
      if (g_port) g_port->PostMainCommand(MENU_SCROLL, kCode[id - MENU_SCROLL_UP], 0);
      break;
    }
    case MENU_SCROLL: {
      DinRequest* top = DIN_TopRequest();
      if (!(DIN_IsBusy(top) && DIN_GetFuncNo(top) == 401))
        DIN_Answer(DIN_ANS_SCROLL, ((code >> 8) & 0xFF) | ((code & 0xF) << 16), nullptr);
      break;
    }
    case MENU_AUTO_SCALE: DIN_Answer(DIN_ANS_AUTOSCALE, id, nullptr); break;
    case MENU_INPUT_GRID_NEXT: case MENU_INPUT_GRID_PREV: case MENU_RELATIVE_BASE_POINT: Hand(id); break;
    case MENU_AUTO_LOCK_TURN: SETBAR_OnCommand(SETBAR_AUTO_LOCK_TURN, 0); break;
    case MENU_PCB_SAVE: Save(window); break;
    case MENU_PCB_READ: Open(window, code); break;
    case MENU_PCB_SAVE_AS: SaveAs(window); break;
    case MENU_COMPRESS: ConfirmAndHand(id, {EDS_ROUTE_COMPRESS_QUESTION}); break;
    case MENU_SIG_TO_FIG_LINE: ConfirmAndHand(id, {EDS_ROUTE_TO_FIGURE_WARNING, EDS_ROUTE_TO_FIGURE_NOTE}); break;
    case MENU_SIG_PART_TO_FIG_LINE: ConfirmAndHand(id, {EDS_ROUTE_PART_TO_FIGURE_WARNING}); break;
    case MENU_TPW_MERGE: case MENU_SIG_LINE_MERGE: Merge(window, id); return;
    case MENU_NET_IN: case MENU_SPECTRA_IN: case MENU_TEMPLATE_OUT:
      if (RunDialogCommand(window, id))
        Hand(id, id == MENU_NET_IN         ? nullptr
                 : id == MENU_TEMPLATE_OUT ? static_cast<void*>(&g_template)
                                           : ROUTE_RecordFor(id));
      else
        Refuse();
      break;
    case MENU_FOOTPRINT_QFP: case MENU_FOOTPRINT_SOP: case MENU_FOOTPRINT_CHIP: case MENU_FOOTPRINT_BGA:
      if (RunDialogCommand(window, id)) {
        SelectInSideMenu(id);
        Hand(id, ROUTE_RecordFor(id));
      } else {
        Refuse();
      }
      break;
    case MENU_PCB_INFO:
    case MENU_EXIT:
    case MENU_PART_LIST:
    case MENU_PRINT:
    case MENU_NEW_PCB:
    case MENU_MAP_WINDOW:
    case MENU_ABSOLUTE_COORDS:
    case MENU_PAIR_LAYER_SWITCH:
    case MENU_PAN_ASSIGN_ZOOM:
    case MENU_ASSIGN_ZOOM:
    case MENU_HELP: ROUTE_CompleteOnUi(window, id); break;
    case MENU_PART_LIST_SELECT:
    case MENU_SHORTCUT:
    case MENU_GROUP_LENGTH_DISP:
    case MENU_SIZE_TABLE:
    case MENU_LEVEL_TABLE:
    case MENU_PLANE_LINE_TABLE:
    case MENU_INPUT_GRID_SETTING:
    case MENU_LINE_TABLE:
    case MENU_TEXT_LINE_TABLE:
    case MENU_VIA_TABLE:
    case MENU_DEF_VIA_TABLE:
    case MENU_LEVEL_ENV_CHANGE: RunDialogCommand(window, id); break;
    case MENU_PREV_AREA: case MENU_OPENING: break;
    default:
      if (FUNC_GetRouteById(id) == FUNC_ROUTE_D) {
        RunDialogCommand(window, id);
        Refuse();
        break;
      }
      SelectInSideMenu(id);
      Hand(id, g_hand_data);
      break;
  }
  Focus();
}

void ROUTE_WheelZoom(plat::Hwnd window, bool up, int x, int y) {
  // The zoom command reads the anchor on the command thread before its
  // request waits again: a notch while the request is not waiting is
  // dropped, as the button's press would be refused, and never overwrites
  // an anchor not yet read.
  static ViewZoomAnchor anchor;
  DinRequest* top = DIN_TopRequest();
  if (!top || !DIN_IsWaiting(top) || DIN_IsBusy(top)) return;
  anchor = {x, y};
  g_hand_data = &anchor;
  OnMainCommand(window, up ? MENU_ZOOM_UP : MENU_ZOOM_DOWN, 0, 0);
  g_hand_data = nullptr;
}
