// Commands whose option panel chooses between sub-modes (corner delete:
// single or chain): one handler per sub-mode behind the command's handler.
// A sub-mode handler tells through its out word what happens next: it was
// left for a panel change (the other sub-mode starts), the command ends, the
// command waits for its next answer, or the same answer is to be handled
// once more (a coordinate mode was only switched off).
#pragma once
#include <functional>

#include "editor/figure/fig_command.h"

enum SubModeOut : int { kSubModeRestart = 1, kSubModeEnd = 2, kSubModeWait = 3, kSubModeAgain = 4 };

// A sub-mode handler: start (req null) or an answer; the next function
// number, with *out set.
using SubModeHandler = std::function<int(FigCmd& c, DinRequest* req, int* out)>;

// Runs the handler of the current sub-mode (mode() chooses it) and then, by
// its out word: a restart runs the handler of the sub-mode mode() now gives
// from its start; "again" gives it the same answer; an end closes what is
// left of the command's requests, hides the panel and ends the command; a
// wait returns. Eight hand-overs in one call end in a wait, so handlers that
// keep passing the answer on cannot hang the command.
int SubModeDispatch(FigCmd& c, DinRequest* req, const std::function<int()>& mode,
                    const std::function<SubModeHandler(int mode)>& handlerOf);

// One call of such a command: the start (the command begins; refusal gives
// 0, and the pointer goes back into the view), showing the panel, or an
// answer with its request busy; both through SubModeDispatch. The requests
// the command has open are counted in its run (func_run_state.h).
int SubModeCommandCall(const FuncTblRec* row, int flag, DinRequest* req, int panel,
                       const std::function<int()>& mode, const std::function<SubModeHandler(int mode)>& handlerOf);
