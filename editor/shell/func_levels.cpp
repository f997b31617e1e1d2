// The level rules: whether a new command nests on the running one, replaces
// it, is refused or only beeps. The menu selection applies them on the
// command thread; the main window's router applies them on the UI thread
// before it hands a menu command over (FUNC_PrepareStart, FUNC_CloseCurrent).
//
// NOTES ON THE DESIGN
// (1) Levels, running L against new N: L > N refuses (message 1029); the same
//     function number beeps; L = N (not 15) replaces the running command when
//     it agrees to close (answer kind 10, reply above 0) and is not busy, by
//     terminating it (answer kind 99); otherwise the new command nests.
// (2) On the UI thread the running command's handler is called only while the
//     command thread is blocked in its wait and the request is not busy;
//     otherwise the command counts as busy and nothing is closed. A command
//     that stays when a new one was chosen beeps.
// (3) The engine rows never start as commands: a menu answer naming one
//     (menu id 0, sent to wake the command thread) is refused by the level
//     rule while a command runs and ignored at the root.
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kMsgCommandRefused = 1029;

void Refuse() { SHELL_Port().SendMainMessage(kMsgCommandRefused, 0, 0); }

}  // namespace

int FUNC_AskToClose(const FuncTblRec* cur, DinRequest* req, bool terminate) {
  if (!cur || !cur->handler || !req) return 0;
  int kept = DIN_GetAnswerKind(req);
  DIN_SetCloseReply(req, 0);
  if (DIN_IsBusy(req)) return 0;
  DIN_SetAnswerKind(req, DIN_ANS_CLOSE);
  FUNC_CallHandler(cur, 1, req);
  int reply = DIN_GetCloseReply(req);
  DIN_SetAnswerKind(req, kept);
  if (reply <= 0 || DIN_IsBusy(req)) {
    // A new command was asked for and does not come: the user hears why
    // nothing happens.
    if (terminate) SHELL_Port().MessageBeep(plat::MB_ICONHAND);
    return 0;
  }
  if (terminate) {
    DIN_SetAnswerKind(req, DIN_ANS_TERMINATE);
    FUNC_CallHandler(cur, 1, req);
  }
  return 1;
}

int FUNC_PrepareStart(int menu_id, int* running) {
  *running = -1;
  // The command thread works: nothing of its state may be read here (note 2).
  if (!DIN_IsWaitArmed()) return 0;
  const FuncTblRec* cur = FUNC_GetCurrent();
  const FuncTblRec* nw = FUNC_FindById(menu_id);
  if (!cur || !nw || cur->funcNo == 0 || nw->funcNo == 0 || cur->funcNo == nw->funcNo) return 0;
  *running = cur->menuId;
  if (cur->level > nw->level) {
    Refuse();
    return 0;
  }
  if (cur->level == nw->level && cur->level != FUNC_LEVEL_VIEW)
    return FUNC_AskToClose(cur, DIN_TopRequest(), true);
  return 1;
}

int FUNC_CloseCurrent(int* running, int terminate) {
  const FuncTblRec* cur = DIN_IsWaitArmed() ? FUNC_GetCurrent() : nullptr;
  *running = cur ? cur->menuId : -1;
  if (!cur) return 0;
  if (cur->level == FUNC_LEVEL_VIEW) return 1;
  // The root never closes.
  if (FUNC_IsEngineRow(cur)) return 0;
  return FUNC_AskToClose(cur, DIN_TopRequest(), terminate != 0);
}

int CMD_MenuSelect(const FuncTblRec*, int, DinRequest* req) {
  if (DIN_GetAnswerKind(req) != DIN_ANS_MENU) return 0;
  const FuncTblRec* cur = FUNC_GetCurrent();
  const FuncTblRec* nw = FUNC_FindById(DIN_GetAnswerValue(req));
  if (!nw) return 0;
  int running_level = cur ? cur->level : FUNC_LEVEL_ENGINE;
  if (running_level > nw->level) {
    Refuse();
    return 0;
  }
  if (FUNC_IsEngineRow(nw)) return 0;
  if (cur && cur->funcNo == nw->funcNo) {
    SHELL_Port().MessageBeep(plat::MB_ICONHAND);
    return 0;
  }
  if (!nw->handler) {
    FUNC_ReportNoHandler(nw->funcNo);
    return 0;
  }
  if (cur && running_level == nw->level && nw->level != FUNC_LEVEL_VIEW) {
    if (!FUNC_AskToClose(cur, req, true)) return 0;
    req = DIN_TopRequest();
  }
  return FUNC_CallHandler(nw, 0, req);
}
