// The route change's state table (see route_change_state.h).
//
// NOTES ON THE DESIGN
// (1) Yes and no act only while the question is asked: a click answer in
//     another phase would otherwise replace a stretch that was never picked.
// (2) Close requests are agreed while picking and after a completed route,
//     refused at the question and while routing (the route lives only in the
//     command's buffers until it is committed).
// (3) The auto-scale key (kind 8) and typed characters are left to the menu
//     selection; the panel's auto-scale control comes as a panel answer.
#include "editor/routing/route_change_state.h"

#include <iterator>

#include "editor/shell/din_request.h"

namespace {

using P = RcPhase;
using A = RcAction;

constexpr RcRow kTable[] = {
    {P::Pick1, DIN_ANS_INPUT, A::FirstPick},
    {P::Pick1, DIN_ANS_CLICK, A::Ignore},
    {P::Pick1, DIN_ANS_RCLICK, A::Ignore},
    {P::Pick1, DIN_ANS_FINISH, A::EndAtPick1},
    {P::Pick1, DIN_ANS_BACK, A::EndAtPick1},
    {P::Pick1, DIN_ANS_TERMINATE, A::TerminateAtPick1},
    {P::Pick1, DIN_ANS_PANEL, A::Panel},
    {P::Pick1, DIN_ANS_LINE, A::Ignore},
    {P::Pick1, DIN_ANS_CLOSE, A::CloseAgree},

    {P::Pick2, DIN_ANS_INPUT, A::SecondPick},
    {P::Pick2, DIN_ANS_CLICK, A::Ignore},
    {P::Pick2, DIN_ANS_RCLICK, A::Ignore},
    {P::Pick2, DIN_ANS_FINISH, A::EndAtPick2},
    {P::Pick2, DIN_ANS_BACK, A::BackAtPick2},
    {P::Pick2, DIN_ANS_TERMINATE, A::TerminateAtPick2},
    {P::Pick2, DIN_ANS_PANEL, A::Panel},
    {P::Pick2, DIN_ANS_LINE, A::Ignore},
    {P::Pick2, DIN_ANS_CLOSE, A::CloseAgree},

    {P::Confirm, DIN_ANS_CLICK, A::Replace},
    {P::Confirm, DIN_ANS_RCLICK, A::Decline},
    {P::Confirm, DIN_ANS_FINISH, A::Ignore},
    {P::Confirm, DIN_ANS_BACK, A::Ignore},
    {P::Confirm, DIN_ANS_TERMINATE, A::Ignore},
    {P::Confirm, DIN_ANS_PANEL, A::Panel},
    {P::Confirm, DIN_ANS_LINE, A::Ignore},
    {P::Confirm, DIN_ANS_CLOSE, A::CloseRefuse},

    {P::Route, DIN_ANS_INPUT, A::RoutePoint},
    {P::Route, DIN_ANS_CLICK, A::Ignore},
    {P::Route, DIN_ANS_RCLICK, A::Ignore},
    {P::Route, DIN_ANS_FINISH, A::RouteFinish},
    {P::Route, DIN_ANS_BACK, A::RouteBack},
    {P::Route, DIN_ANS_TERMINATE, A::Ignore},
    {P::Route, DIN_ANS_PANEL, A::Panel},
    {P::Route, DIN_ANS_LINE, A::LineChanged},
    {P::Route, DIN_ANS_CLOSE, A::CloseRefuse},

    {P::Done, DIN_ANS_INPUT, A::CommitAndPick},
    {P::Done, DIN_ANS_CLICK, A::Ignore},
    {P::Done, DIN_ANS_RCLICK, A::Ignore},
    {P::Done, DIN_ANS_FINISH, A::CommitAndEnd},
    {P::Done, DIN_ANS_BACK, A::Reopen},
    {P::Done, DIN_ANS_TERMINATE, A::CommitAndTerminate},
    {P::Done, DIN_ANS_PANEL, A::Panel},
    {P::Done, DIN_ANS_LINE, A::Ignore},
    {P::Done, DIN_ANS_CLOSE, A::CloseAgree},
};

}  // namespace

RcPhase RouteChangePhase(int32_t step, int32_t requestType) {
  switch (step) {
    case kRcStepPick1: return P::Pick1;
    case kRcStepPick2: return P::Pick2;
    case kRcStepRoute: return requestType == DIN_REQ_CLICK ? P::Confirm : P::Route;
    default: return P::Done;
  }
}

const RcRow* RouteChangeTable(size_t* count) {
  if (count) *count = std::size(kTable);
  return kTable;
}

RcAction RouteChangeAction(RcPhase phase, int32_t answer) {
  for (const RcRow& r : kTable)
    if (r.phase == phase && r.answer == answer) return r.action;
  return A::Unhandled;
}
