// Commands with sub-modes chosen on their panel (see sub_mode_cmd.h).
#include "editor/routing/sub_mode_cmd.h"

#include "editor/common/cmd_requests.h"
#include "editor/routing/corner_cmd_common.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/shell_port.h"

// Runs a command whose panel picks among several handlers. SubModeCommandCall builds the FigCmd
// for a start or an answer and passes it to SubModeDispatch, which asks mode() anew on each round,
// so a panel change made by one handler decides which one runs next.
int SubModeDispatch(FigCmd& c, DinRequest* req, const std::function<int()>& mode,
                    const std::function<SubModeHandler(int mode)>& handlerOf) {
  int next = 0;
  for (int handOvers = 0; handOvers < 8; ++handOvers) {
    // Preset to wait, so a handler that leaves the out word alone ends the loop instead of going
    // round again.
    int out = kSubModeWait;
    next = handlerOf(mode())(c, req, &out);
    if (out == kSubModeRestart) {
      req = nullptr;  // the new sub-mode from its start
      continue;
    }
    if (out == kSubModeAgain) continue;
    if (out == kSubModeEnd) c.End(true);
    return next;
  }
  return next;
}

int SubModeCommandCall(const FuncTblRec* row, int flag, DinRequest* req, int panel,
                       const std::function<int()>& mode, const std::function<SubModeHandler(int mode)>& handlerOf) {
  return CmdCall(
      flag, req,
      [&](DDMContext* ctx) {
        if (!FUNC_Begin(row)) return 0;
        int& depth = CmdOpenRequests(row);
        // Zeroed only at a start; an answer takes up the count left by earlier calls.
        depth = 0;
        FigCmd c{row, depth, ctx, SHELL_Port().ViewWindow()};
        FUNC_CursorJump(ctx);
        CornerPanelShow(panel);
        return SubModeDispatch(c, nullptr, mode, handlerOf);
      },
      [&](DDMContext* ctx) {
        FigCmd c{row, CmdOpenRequests(row), ctx, SHELL_Port().ViewWindow()};
        return SubModeDispatch(c, req, mode, handlerOf);
      });
}
