// Closing and destroying the main window.
//
// NOTES ON THE DESIGN
// (1) A refused close leaves everything as it was: nothing is saved before
//     every question has been answered.
// (2) The grid limits are written back only when they were read (both are
//     nonzero then: the settings file's defaults are 2 and 3), so a window
//     whose creation failed early does not overwrite the user's settings
//     with zeros.
#include <atomic>
#include <cstdio>
#include <string>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_session.h"
#include "core/concurrent/member_sync.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file.h"
#include "editor/shell/bulletin_board.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/opening_model.h"
#include "editor/shell/shell_entries.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/startup.h"

namespace {

// The context events of every store when the last save ended; 0 none.
std::atomic<uint64_t> g_saved_at{0};

bool UnchangedSinceSave() {
  const uint64_t at = g_saved_at.load();
  return at != 0 && DDM_ContextEvents(ENGENV_WorkStore()).events == at;
}

int Ask(const std::string& text, unsigned style) {
  MainCommandPort* port = ROUTE_Port();
  if (port) {
    int x = 0, y = 0;
    port->MainCentre(&x, &y);
    SHELL_Port().SetPointerPos(x - 20, y + 45);
  }
  return SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, EDT_LoadString(EDS_CLOSE_CAPTION), style);
}

// A designer joined to another's design, also after that session ended
// (the parent holds permit 1).
bool JoinedChild() {
  const TzcClientRec* client = TZMC_GetClient();
  return ENGENV_ConcurrentMode() == 1 && (TZMC_PermitNo(client) > 1 || TZMC_LostPermitNo(client) > 1);
}

// What every close that goes ahead does: the panel layout, the bulletin
// board, the window's place and the work file.
bool LeaveAndClose(MainWndState* st, MainCommandPort* port) {
  if (st) CTSETUP_SaveAndClose(st);
  BulletinBoardClose();
  WindowPlacement placement{};
  if (port && port->GetPlacement(&placement)) PlacementWrite(placement);
  WPSHandle wps = st && st->workFile ? st->workFile : ENGENV_WorkStore();
  if (wps) WPS_Close(wps);
  if (st) st->workFile = nullptr;
  ENGENV_SetWorkStore(nullptr);
  return true;
}

}  // namespace

bool OnMainClose(plat::Hwnd) {
  MainWndState* st = MAIN_GetState();
  MainCommandPort* port = ROUTE_Port();
  if (const FuncTblRec* cur = FUNC_GetCurrent()) {
    if (st && st->panels.groupLengthList) {
      if (st->panels.groupLengthListBusy) return false;
      if (port) port->DestroyWindow(st->panels.groupLengthList);
      st->panels.groupLengthList = nullptr;
    }
    if (cur->funcNo != FUNC_NO_ROOT &&
        Ask(EDT_LoadString(EDS_CLOSE_COMMAND_RUNNING), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
      return false;
  }
  // A joined designer leaves the session by itself: the design stays with
  // the others, its own work file is kept as at any close, and the design's
  // file is the parent's to register.
  if (JoinedChild()) return LeaveAndClose(st, port);
  const int members = TZMC_JoinedMembers(TZMC_GetClient());
  if (members < 1) {
    char text[1024];
    const char* why = TZMC_ErrorMsg(members);
    std::snprintf(text, sizeof text, EDT_LoadString(EDS_CLOSE_MANAGER_ERROR), why ? why : "");
    SHELL_Port().MessageBox(SHELL_Port().MainWindow(), text, EDT_LoadString(EDS_CLOSE_CAPTION),
                            plat::MB_OK | plat::MB_ICONWARNING);
    return true;  // destroyed at once: nothing is saved
  }
  // The parent ends the session for everyone only when asked: refusing
  // outright whenever others work would leave two designers unable to end.
  // Its manager goes with it, so the others' links end.
  if (members >= 2 &&
      Ask(EDT_LoadString(EDS_CLOSE_OTHERS_WORKING), plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return false;
  // The reminder to save is left out right after a save.
  if (!UnchangedSinceSave() &&
      Ask(EDT_LoadString(EDS_CLOSE_SAVED_QUESTION), plat::MB_OKCANCEL | plat::MB_ICONQUESTION) != plat::IDOK)
    return false;
  return LeaveAndClose(st, port);
}

void MAIN_NoteSaved() { g_saved_at.store(DDM_ContextEvents(ENGENV_WorkStore()).events); }

void MAIN_OnDestroy(plat::Hwnd) {
  MainWndState* st = MAIN_GetState();
  if (st && (st->panels.mainGridLimit != 0 || st->panels.subGridLimit != 0)) {
    if (kShellEntries.iniSetMainGrid) kShellEntries.iniSetMainGrid(st->panels.mainGridLimit);
    if (kShellEntries.iniSetSubGrid) kShellEntries.iniSetSubGrid(st->panels.subGridLimit);
  }
}
