// The route change command's handler: each answer goes through the state
// table (route_change_state.h) to the action of its row. On the step base
// every step hands its answers to the table; the base answers only the
// engine's close question (by the table's rows: agreed but while the
// question or the routing waits) and switches a coordinate-input mode off
// at a terminate.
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

// What every answer does first: the message strip cleared; the strings'
// reading is kept only from one route click to the next.
void Prelude(RcAction action) {
  SigShowMessageStrip(1, nullptr);
  if (action != RcAction::RoutePoint) RouteSteps().End();
}

StepCommand RouteChangeCommand() {
  const StepHook answer = [](StepCmd& c, const StepAns& a) {
    return RouteChange{c, StateOf(c)}.Run(a.req) == FUNC_NO_MENU_SELECT ? StepNext::kPass : StepNext::kStay;
  };
  StepCommand d;
  for (const int step : {kRcStepPick1, kRcStepPick2, kRcStepRoute, kRcStepDone})
    d.steps.push_back(StepEveryAnswer(step, answer, step == kRcStepRoute ? 0 : 1));
  d.start = [](StepCmd& c, int) {
    RouteChange{c, StateOf(c)}.Start();
    return StepNext::kStay;
  };
  d.before = [](StepCmd&, const StepAns& a) {
    if (a.kind == DIN_ANS_CLOSE) Prelude(RouteChangeAction(RouteChangePhase(a.step, a.req->type), a.kind));
  };
  d.after = [](StepCmd& c, int result) { return RouteStepsPrime(c, kRcStepRoute, result); };
  d.other = answer;
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int RouteChange::Run(DinRequest* req) {
  const int32_t answer = DIN_GetAnswerKind(req);
  const RcPhase phase = RouteChangePhase(req->step, req->type);
  const RcAction action = RouteChangeAction(phase, answer);
  Prelude(action);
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
  static const StepCommand cmd = RouteChangeCommand();
  return StepCommandCall(row, flag, req, cmd);
}
