// The command thread: its loop, the root command and the response wait.
//
// The thread calls, for ever, the handler of the current function number with
// the top request and takes its result as the next number. The response wait
// (number 0) blocks until the UI answers the top request and turns the answer
// into the number of the handler that asked; the root (number 1) leaves the
// request at the bottom of the stack that waits for a menu command; the menu
// selection (number 2) applies the level rules.
//
// NOTES ON THE DESIGN
// (1) A number without a row, or a row without a handler, is a handler's
//     error. The loop never calls through it: it shows a message, ends the
//     running command (answer kind 99 to its handler; when that does not end
//     it, its own requests are closed and FUNC_End is called for it) and
//     goes back to the response wait, which serves the command below.
// (2) Stopping (tests, shutdown): the stop flag is set and the event
//     signalled; the loop leaves at its next wait or between two handler
//     calls. Nothing else ends the thread.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sync.h"

namespace {

std::atomic<bool> g_stop{false};
std::thread g_thread;
plat::Event g_thread_done(true, false);

// Ends the running command after its handler sent the loop to a number it
// cannot call (note 1); the next number.
int EndBrokenCommand(int func_no) {
  FUNC_ReportNoHandler(func_no);
  const FuncTblRec* cur = FUNC_GetCurrent();
  if (!cur || FUNC_IsEngineRow(cur)) return FUNC_NO_RESPONSE_WAIT;
  DinRequest* top = DIN_TopRequest();
  if (cur->handler && top) {
    DIN_SetBusy(top, 0);
    DIN_SetAnswerKind(top, DIN_ANS_TERMINATE);
    FUNC_CallHandler(cur, 1, top);
  }
  if (FUNC_GetCurrent() == cur) {
    int depth = FUNC_WorkOf(cur).reqDepth;
    while (DIN_StackCount() > depth) CloseRequest(DIN_TopRequest());
    FUNC_End(cur);
  }
  return FUNC_NO_RESPONSE_WAIT;
}

}  // namespace

void FUNC_ReportNoHandler(int func_no) {
  const FuncTblRec* cur = FUNC_GetCurrent();
  char text[256];
  std::snprintf(text, sizeof text, EDT_LoadString(EDS_FUNC_NO_HANDLER), func_no);
  const char* caption = cur && !FUNC_IsEngineRow(cur) ? cur->name : EDT_LoadString(EDS_FUNC_ENGINE_CAPTION);
  SHELL_Port().MessageBox(SHELL_Port().ViewWindow(), text, caption, plat::MB_OK | plat::MB_ICONSTOP);
}

bool FUNC_StopRequested() { return g_stop.load(); }
void FUNC_ClearStop() { g_stop.store(false); }

int CMD_RootApp(const FuncTblRec* row, int, DinRequest*) {
  if (!FUNC_Begin(row)) return FUNC_NO_RESPONSE_WAIT;
  DIN_PushStepRequest(FUNC_NO_MENU_SELECT, DIN_REQ_NONE, 0, PROMPT_MENU, 0, nullptr, 0);
  return FUNC_NO_RESPONSE_WAIT;
}

int CMD_ResponseWait(const FuncTblRec* row, int, DinRequest*) {
  ShellPort& port = SHELL_Port();
  DinRequest* req = DIN_TopRequest();
  port.ViewFeedback(req, 1);
  port.RefreshPointer();
  port.SetCursorKind(req ? req->cursorKind : 0);
  DIN_SetWaiting(req, 1);
  DIN_WaitAnswer();
  if (g_stop.load()) return FUNC_NO_RESPONSE_WAIT;
  req = DIN_TopRequest();
  port.SetCursorKind(0);
  port.ViewFeedback(req, 0);
  if (DIN_GetAnswerKind(req) == DIN_ANS_SCROLL) return port.ViewScroll(row, 1, req);
  return DIN_GetFuncNo(req);
}

void FUNC_CommandThreadProc() {
  // The main window signals once it has its bars, view and panels.
  DIN_WaitAnswer();
  int func_no = FUNC_NO_ROOT;
  DinRequest* req = nullptr;
  while (!g_stop.load()) {
    const FuncTblRec* row = FUNC_FindByNo(func_no);
    func_no = row && row->handler ? FUNC_CallHandler(row, 1, req) : EndBrokenCommand(func_no);
    req = DIN_TopRequest();
  }
}

int FUNC_StartCommandThread() {
  if (g_thread.joinable()) return 0;
  g_stop.store(false);
  g_thread_done.Reset();
  g_thread = std::thread([] {
    FUNC_CommandThreadProc();
    g_thread_done.Set();
  });
  return 1;
}

int FUNC_StopCommandThread(uint32_t timeout_ms) {
  if (!g_thread.joinable()) return 1;
  g_stop.store(true);
  DIN_SetEvent();
  if (g_thread_done.Wait(timeout_ms) != plat::kWaitObject0) return 0;
  g_thread.join();
  return 1;
}
