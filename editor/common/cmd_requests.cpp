#include "editor/common/cmd_requests.h"

#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_run_state.h"

// Several requests are closed with no request named: the stack closes its top
// each time.

namespace {

struct OpenRequests {
  int n = 0;
};

}  // namespace

int& CmdOpenRequests(const FuncTblRec* row) { return FUNC_RunState<OpenRequests>(row).n; }

bool CmdRequests::Push(int type, int prompt, int step, int value, RubberList* rubber, const FmtXY* at) {
  DinRequest* r = DIN_PushStepRequest(row->funcNo, type, value, prompt, 0, nullptr, step);
  if (!r) {
    RubberListFree(nullptr, rubber, "CmdRequests");
    return false;
  }
  // The view reads the rubber of the top request under the stack's lock.
  DIN_LockStack();
  r->rubber = rubber;
  if (at) r->rubberBaseX = r->rubberCursorX = at->x, r->rubberBaseY = r->rubberCursorY = at->y;
  DIN_UnlockStack();
  ++depth;
  return true;
}

void CmdRequests::CloseTop() {
  if (depth < 1) return;
  DIN_CloseRequestsPrompt(1, nullptr);
  --depth;
}

void CmdRequests::CloseDownToFirst() {
  if (depth <= 1) return;
  DIN_CloseRequestsPrompt(depth - 1, nullptr);
  depth = 1;
}

void CmdRequests::End() {
  const int n = depth;
  depth = 0;
  DIN_CloseRequestsEnd(n, nullptr, row);
}

int CmdWithDesign(const std::function<int(DDMContext*)>& body) {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  const int next = body(ctx);
  if (ctx) DDM_Close(ctx);
  return next;
}

