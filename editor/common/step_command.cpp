// The command frame and step base (see step_command.h).
//
// NOTES ON THE DESIGN
// (1) A command counts the requests it pushed (its depth), so that its end
//     closes exactly its own requests whatever step it is in.
// (2) Rubber lists and the request's points are written under the stack's
//     lock: the view reads the top request's rubber while it waits.
// (3) A restart closes the requests and starts the mode now at once; a
//     guard stops a panel that keeps changing the mode.
#include "editor/common/step_command.h"

#include <utility>

#include "core/base/heap/heap.h"
#include "editor/common/cmd_requests.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

// The rubber list is taken over on both outcomes, freed here or hung on the request, so the caller
// must not free it after a failure. Depth rises only once the stack has the request, so a failed
// push leaves nothing extra for CloseAll to close. With a null 'at' the points stay as the push
// left them.
bool StepCmd::Push(int type, int prompt, int step, int value, RubberList* rubber, const FmtXY* at, void* items) {
  DinRequest* r = DIN_PushStepRequest(row->funcNo, type, value, prompt, 0, items, step);
  if (!r) {
    // A request the stack could not take is freed with its items.
    RubberListFree(nullptr, rubber, "StepCmd");
    return false;
  }
  DIN_LockStack();
  r->rubber = rubber;
  if (at) {
    r->rubberBaseX = r->rubberCursorX = r->baseX = at->x;
    r->rubberBaseY = r->rubberCursorY = r->baseY = at->y;
  }
  DIN_UnlockStack();
  ++depth;
  return true;
}

void StepCmd::CloseTop() { CmdRequests{row, depth}.CloseTop(); }

void StepCmd::CloseDownToFirst() { CmdRequests{row, depth}.CloseDownToFirst(); }

// Zeroing the count makes a second call do nothing. End depends on that when a restart has closed
// the requests and the new start then asks to end.
void StepCmd::CloseAll() {
  if (depth > 0) DIN_CloseRequestsPrompt(depth, nullptr);
  depth = 0;
}

// The requests go first: depth may refer to the count kept in the command's run, so it is written
// before FUNC_End ends that run.
int StepCmd::End(bool panel) {
  CloseAll();
  if (panel) StepPanelHide();
  FUNC_End(row);
  return 0;
}

void StepCmd::Beep(unsigned kind) const { SHELL_Port().MessageBeep(kind); }

// Takes the list over even without a request, in which case it is freed at once.
void StepCmd::SetRubber(DinRequest* req, RubberList* list) {
  if (!req) {
    RubberListFree(nullptr, list, "StepCmd");
    return;
  }
  DIN_LockStack();
  RubberList* old = req->rubber;
  req->rubber = list;
  DIN_UnlockStack();
  // Freed only after the swap, when the view can no longer reach the old list through the request.
  // Handing in the list already set must not free it, hence the comparison.
  if (old != list) RubberListFree(nullptr, old, "StepCmd");
}

void StepCmd::SetRubberPoint(DinRequest* req, FmtXY at) {
  if (!req) return;
  DIN_LockStack();
  req->rubberBaseX = req->rubberCursorX = req->baseX = at.x;
  req->rubberBaseY = req->rubberCursorY = req->baseY = at.y;
  DIN_UnlockStack();
}

StepNext StepStay(StepCmd&, const StepAns&) { return StepNext::kStay; }

StepNext StepCloseTop(StepCmd& c, const StepAns&) {
  c.CloseTop();
  return StepNext::kStay;
}

StepNext StepEnd(StepCmd&, const StepAns&) { return StepNext::kEnd; }

// Finish and back are set to StepStay because an empty hook would get the base's answer, which
// ends the command or goes back a request.
StepDecl StepQuestion(int step, StepHook yes, StepHook no) {
  return {.step = step,
          .yes = std::move(yes),
          .no = std::move(no),
          .finish = StepStay,
          .back = StepStay,
          .closable = 0};
}

StepDecl StepEveryAnswer(int step, const StepHook& hook, int closable) {
  return {.step = step,
          .input = hook,
          .yes = hook,
          .no = hook,
          .finish = hook,
          .back = hook,
          .terminate = hook,
          .panel = hook,
          .closable = closable};
}

// With three points given, three backs drop them one by one and the fourth ends the command.
StepNext StepDropPointOrEnd(StepCmd&, const StepAns& a) {
  if (DIN_GetItemCount(a.req) == 0) return StepNext::kEnd;
  DIN_DropLastItem(a.req);
  return StepNext::kStay;
}

int StepAns::Value() const { return DIN_GetAnswerValue(req); }

// Asking also switches the modes off, so a second call for the same answer would find none on.
// Call it once and keep the result.
bool StepModesWereOn() { return FUNC_ResetZahyouModes() != 0; }

void StepPanelHide() {
  plat::CallOnUiThread([] { PANEL_Hide(); });
}

int StepFrameCall(const FuncTblRec* row, int flag, DinRequest* req, const std::function<int(StepCmd&)>& start,
                  const std::function<int(StepCmd&, DinRequest*)>& answer, int dataKind, int* depth,
                  bool jump) {
  // The run's count is found once the run has begun.
  const auto open = [&]() -> int& { return depth ? *depth : CmdOpenRequests(row); };
  // The design's context is open around the call; an answer runs with its
  // request busy, and the request then on top is left not busy.
  return CmdWithDesign([&](DDMContext* ctx) {
    if (flag == 0) {
      if (!FUNC_Begin(row)) return 0;
      // The count outlives a single call, and a caller's own *depth may still hold an earlier
      // run's value, so each start begins from zero.
      open() = 0;
      StepCmd cmd{row, open(), ctx, SHELL_Port().ViewWindow(), req};
      if (dataKind != kStepKeepDataKind) SHELL_Port().SetButtonBarDataKind(dataKind);
      const int next = start(cmd);
      if (jump && FUNC_GetCurrent() == row) FUNC_CursorJump(ctx);
      return next;
    }
    DIN_SetBusy(req, 1);
    StepCmd cmd{row, open(), ctx, SHELL_Port().ViewWindow(), req};
    const int next = answer(cmd, req);
    // The answer may have closed req or pushed another request over it, so the mark is cleared on
    // whatever is on top now and not on req.
    if (DinRequest* top = DIN_TopRequest()) DIN_SetBusy(top, 0);
    return next;
  });
}

namespace {

// The mode the command runs in, kept in its run.
struct RunningMode {
  // 1 is also what a command without a mode callback runs in. 0 is no running mode, since in a
  // StepDecl it stands for every mode.
  int mode = 1;
};

// An exact step number beats kStepAny wherever it stands in the list; among equals the first
// declared wins, so a declaration for one mode must stand before a mode 0 one of the same step.
// With {kStepAny, mode 0} and {step 3, mode 2}, step 3 gets the second in mode 2 and the first in
// mode 1. Null when nothing fits.
const StepDecl* Find(const StepCommand& d, int mode, int step) {
  const StepDecl* any = nullptr;
  for (const StepDecl& s : d.steps) {
    if (s.mode != 0 && s.mode != mode) continue;
    if (s.step == step) return &s;
    if (s.step == kStepAny && !any) any = &s;
  }
  return any;
}

StepNext Leave(StepCmd& c, const StepAns& a, const StepDecl& s) {
  if (s.leave) s.leave(c, a);
  return StepNext::kEnd;
}

// The leave hook runs while the step's request is still open. At depth 2 the top request closes
// and the command waits on the first; at depth 1 it ends.
StepNext Back(StepCmd& c, const StepAns& a, const StepDecl& s) {
  Leave(c, a, s);
  if (c.depth <= 1) return StepNext::kEnd;
  c.CloseTop();
  return StepNext::kStay;
}

// Finish and back: true when they only switched a coordinate-input mode off.
bool ModesOnly(const StepCommand& d) {
  // The order of the tests matters: a command with modesFirst off keeps its modes untouched here,
  // while modesOffGoesOn is read last, so the modes are already off when the answer goes on to the
  // step.
  if (!d.modesFirst || !StepModesWereOn() || d.modesOffGoesOn) return false;
  if (d.modesOffShowsData) SHELL_Port().SetButtonBarDataKind(d.dataKind);
  return true;
}

// What the answer asks of the command.
StepNext Dispatch(StepCmd& c, const StepAns& a, const StepCommand& d, const StepDecl& s) {
  auto run = [&](const StepHook& h, StepNext otherwise) { return h ? h(c, a) : otherwise; };
  switch (a.kind) {
    case DIN_ANS_INPUT: return run(s.input, StepNext::kStay);
    case DIN_ANS_CLICK: return run(s.yes, StepNext::kStay);
    case DIN_ANS_RCLICK:
      if (s.no) return s.no(c, a);
      if (!s.yes) return StepNext::kStay;
      return s.back ? s.back(c, a) : Back(c, a, s);
    case DIN_ANS_FINISH:
      if (ModesOnly(d)) return StepNext::kStay;
      // finishBacks wins over a finish hook, which is then not called.
      if (s.finishBacks) return s.back ? s.back(c, a) : Back(c, a, s);
      return s.finish ? s.finish(c, a) : Leave(c, a, s);
    case DIN_ANS_BACK:
      if (ModesOnly(d)) return StepNext::kStay;
      return s.back ? s.back(c, a) : Back(c, a, s);
    case DIN_ANS_TERMINATE:
      // The result is ignored on purpose: a terminate goes on whether or not a mode was on.
      StepModesWereOn();
      return s.terminate ? s.terminate(c, a) : Leave(c, a, s);
    case DIN_ANS_CLOSE:
      // mayClose decides when set; otherwise a negative closable allows the close only at the
      // bottom request (depth 1 replies 1, depth 2 replies 0), and 0 or 1 is the reply itself.
      DIN_SetCloseReply(a.req, s.mayClose ? s.mayClose(c) : s.closable < 0 ? c.depth <= 1 : s.closable);
      return StepNext::kStay;
    case DIN_ANS_LINE:
      if (s.panel) return s.panel(c, a);
      return d.other ? d.other(c, a) : StepNext::kPass;
    case DIN_ANS_PANEL:
      if (s.panel) return s.panel(c, a);
      // Replaces the restart altogether, so the step's leave hook is not run on this path.
      if (d.panelChange) return d.panelChange(c, a);
      if (d.mode) {
        if (s.leave) s.leave(c, a);
        return StepNext::kRestart;
      }
      return StepNext::kStay;
    default: return d.other ? d.other(c, a) : StepNext::kPass;
  }
}

// Carries out what a hook or start asked for. The new mode is stored before start runs, so
// StepMode already gives it there. If the fourth restart still asks for another, the loop stops
// and 0 is returned, with the command waiting on what that start pushed.
int Settle(StepCmd& c, const StepCommand& d, int& running, StepNext next) {
  for (int turns = 0; next == StepNext::kRestart && turns < 4; ++turns) {
    c.CloseAll();
    running = d.mode ? d.mode(c) : 1;
    next = d.start(c, running);
  }
  if (next == StepNext::kPass) return d.passOn;
  if (next != StepNext::kEnd) return 0;
  if (d.finish) d.finish(c);
  return c.End(d.panel);
}

}  // namespace

int StepMode(const StepCmd& c) { return FUNC_RunState<RunningMode>(c.row).mode; }

int StepCommandCall(const FuncTblRec* row, int flag, DinRequest* req, const StepCommand& d) {
  return StepFrameCall(
      row, flag, req,
      [&](StepCmd& c) {
        if (d.begin) d.begin(c);
        int& running = FUNC_RunState<RunningMode>(row).mode;
        running = d.mode ? d.mode(c) : 1;
        return Settle(c, d, running, d.start(c, running));
      },
      [&](StepCmd& c, DinRequest* r) {
        int& running = FUNC_RunState<RunningMode>(row).mode;
        // Kind, step and mode are copied before a hook runs, so closing the request does not
        // change them. Value() reads the request itself and must be called while it is open.
        const StepAns a{r, DIN_GetAnswerKind(r), r->step, running};
        // A step nobody declared gets the base's answer to everything through this empty
        // declaration.
        static const StepDecl none{};
        const StepDecl* s = Find(d, running, a.step);
        if (d.before) d.before(c, a);
        const int result = Settle(c, d, running, Dispatch(c, a, d, s ? *s : none));
        // Also runs when the answer has just ended the command.
        return d.after ? d.after(c, result) : result;
      },
      d.dataKind, nullptr, d.cursorJump);
}

// The hooks capture their callables by value because the returned command outlives this call.
StepCommand StepRunCommand(const std::vector<int>& steps, std::function<bool(StepCmd&, int step)> closable,
                           std::function<void(StepCmd&)> start, StepRun run) {
  // A hook that hands the call's answers to 'answer' and waits on.
  const auto with = [run](std::function<void(const StepRunAnswers&, const StepAns&)> answer) -> StepHook {
    return [run, answer](StepCmd& c, const StepAns& a) {
      // The panel hook gets both panel and active-line changes; the latter is turned away before a
      // run is made, and kPass becomes passOn.
      if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
      // The inner callback refers to this call's answer, so run must use it before returning and
      // not keep it.
      run(c, a.req, [&](const StepRunAnswers& x) { answer(x, a); });
      return StepNext::kStay;
    };
  };
  StepCommand d;
  for (const int step : steps)
    d.steps.push_back({.step = step,
                       .input = with([](const StepRunAnswers& x, const StepAns& a) { x.input(a.step, a.req); }),
                       .yes = with([](const StepRunAnswers& x, const StepAns& a) { x.click(a.step, true); }),
                       .no = with([](const StepRunAnswers& x, const StepAns& a) { x.click(a.step, false); }),
                       .finish = with([](const StepRunAnswers& x, const StepAns& a) { x.finish(a.step, a.req); }),
                       .back = with([](const StepRunAnswers& x, const StepAns& a) { x.back(a.step, a.req); }),
                       .terminate = with([](const StepRunAnswers& x, const StepAns& a) { x.terminate(a.step, a.req); }),
                       .panel = with([](const StepRunAnswers& x, const StepAns& a) { x.panel(a.step); }),
                       .mayClose = [closable, step](StepCmd& c) { return closable(c, step); }});
  d.start = [start](StepCmd& c, int) {
    start(c);
    // Returned even when start has ended the command itself, so that Settle does not end it a
    // second time.
    return StepNext::kStay;
  };
  d.modesFirst = false;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kStepKeepDataKind;
  d.cursorJump = false;
  return d;
}
