// The route change command's handler: each answer goes through the state
// table (route_change_state.h) to the action of its row.
#include "editor/routing/route_change_run.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_strips.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/shell_port.h"

namespace {

// What a run keeps between its steps: its run's (FUNC_RunState).
RouteChangeState& StateOf(const FigCmd& c) { return FUNC_RunState<RouteChangeState>(c.row); }

// Finish, back and terminate first switch off a coordinate-input mode; when
// one was on, finish and back did only that. Terminate goes on: the command
// must end.
bool OnlyModesOff(int32_t answer) {
  if (!FigModesWereOn()) return false;
  SHELL_Port().SetButtonBarDataKind(BAR_DATA_SIGNAL_ROUTE);
  return answer != DIN_ANS_TERMINATE;
}

}  // namespace

int RouteChange::Run(DinRequest* req) {
  SigShowMessageStrip(1, nullptr);
  const int32_t answer = DIN_GetAnswerKind(req);
  const RcPhase phase = RouteChangePhase(req->step, req->type);
  const RcAction action = RouteChangeAction(phase, answer);
  // The strings' reading is kept only from one route click to the next.
  if (action != RcAction::RoutePoint) RouteSteps().End();
  const bool keys = answer == DIN_ANS_FINISH || answer == DIN_ANS_BACK || answer == DIN_ANS_TERMINATE;
  if (keys && action != RcAction::Ignore && OnlyModesOff(answer)) return 0;
  switch (action) {
    case RcAction::Unhandled: return 2;
    case RcAction::Ignore: return 0;
    case RcAction::FirstPick: FirstPick(req); return 0;
    case RcAction::SecondPick: SecondPick(req); return 0;
    case RcAction::Replace: return Replace();
    case RcAction::Decline: Decline(); return 0;
    case RcAction::EndAtPick1: return EndAtPick1(true);
    case RcAction::TerminateAtPick1: return EndAtPick1(false);
    case RcAction::EndAtPick2: return EndAtPick2(true);
    case RcAction::BackAtPick2: BackAtPick2(); return 0;
    case RcAction::TerminateAtPick2: return EndAtPick2(false);
    case RcAction::RoutePoint: RoutePoint(req); return 0;
    case RcAction::RouteFinish: RouteFinish(req); return 0;
    case RcAction::RouteBack: RouteBack(req); return 0;
    case RcAction::CommitAndPick: return CommitAndPick(req);
    case RcAction::CommitAndEnd: return CommitAndEnd(false);
    case RcAction::CommitAndTerminate: return CommitAndEnd(true);
    case RcAction::Reopen: return Reopen(req);
    case RcAction::Panel: Panel(req, phase, DIN_GetAnswerValue(req)); return 0;
    case RcAction::LineChanged: Rubber(req); return 0;
    case RcAction::CloseAgree: DIN_SetCloseReply(req, 1); return 0;
    case RcAction::CloseRefuse: DIN_SetCloseReply(req, 0); return 0;
  }
  return 2;
}

int CMD_SigRouteChange(const FuncTblRec* row, int flag, DinRequest* req) {
  return FigCommandCall(
      row, flag, req, [](FigCmd& c) { return RouteChange{c, StateOf(c)}.Start(); },
      [](FigCmd& c, DinRequest* r) { return RouteStepsPrime(c, kRcStepRoute, RouteChange{c, StateOf(c)}.Run(r)); });
}
