// The steps the taper commands share (see taper_steps.h).
//
// NOTES ON THE DESIGN
// (1) The panel's mode change (an answer of kind panel with the mode 0 or
//     2) gives back what the waiting step holds and restarts the command in
//     the mode now; other values are ignored. The buttons are off while a
//     second step waits; should a change come all the same, what is held is
//     given back first.
// (2) An active line's change and the answers no step names pass on to the
//     menu selection.
#include "editor/edit/taper_steps.h"

#include "editor/shell/prompt_numbers.h"

namespace {

using TaperBody = std::function<StepNext(TaperSteps&, StepCmd&, const StepAns&)>;

StepHook With(const TaperRun& run, TaperBody body) {
  return [run, body](StepCmd& c, const StepAns& a) {
    StepNext next = StepNext::kStay;
    run(c, [&](TaperSteps& t) { next = body(t, c, a); });
    return next;
  };
}

std::function<void(StepCmd&, const StepAns&)> Leave(const TaperRun& run, std::function<void(TaperSteps&)> body) {
  return [run, body](StepCmd& c, const StepAns&) { run(c, body); };
}

StepHook Switch(const TaperRun& run) {
  return With(run, [](TaperSteps& t, StepCmd&, const StepAns& a) {
    if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
    const int mode = a.Value();
    if (mode != 0 && mode != 2) return StepNext::kStay;
    if (a.step == kTaperSecond) {
      t.GiveBack();
      t.Confirm(false);
    }
    t.EnableModes(1);
    t.Switched();
    return StepNext::kRestart;
  });
}

void ModesOn(TaperSteps& t) { t.EnableModes(1); }

// The single sub-command in the mode: finish or back while the second pick
// waits give the first back and wait for it again; the engine may close the
// command at either pick.

std::vector<StepDecl> TaperSingleSteps(int mode, const TaperRun& run) {
  return {{.step = kTaperFirst,
           .mode = mode,
           .input = With(run,
                         [](TaperSteps& t, StepCmd&, const StepAns& a) {
                           t.PickFirst(a.req);
                           return StepNext::kStay;
                         }),
           .terminate = With(run,
                             [](TaperSteps& t, StepCmd&, const StepAns&) {
                               t.GiveBack();
                               return StepNext::kEnd;
                             }),
           .panel = Switch(run),
           .leave = Leave(run, ModesOn),
           .closable = 1},
          {.step = kTaperSecond,
           .mode = mode,
           .input = With(run,
                         [](TaperSteps& t, StepCmd&, const StepAns& a) {
                           t.PickSecond(a.req);
                           return StepNext::kStay;
                         }),
           .panel = Switch(run),
           .leave = Leave(run, [](TaperSteps& t) { t.GiveBack(); }),
           .closable = 1,
           .finishBacks = true}};
}

// A sub-command that catches and then confirms, in the mode (0: every
// mode). Finish, back or the end while the confirmation waits are taken as
// "no" before the command ends, so nothing stays marked or locked for the
// others.
std::vector<StepDecl> TaperConfirmedSteps(int mode, const TaperRun& run) {
  const auto answered = [&run](bool yes) {
    return With(run, [yes](TaperSteps& t, StepCmd& c, const StepAns&) {
      t.Confirm(yes);
      t.EnableModes(1);
      c.CloseTop();
      return StepNext::kStay;
    });
  };
  // The confirmation left: as "no", then the end.
  const auto abandon = Leave(run, [](TaperSteps& t) {
    t.Confirm(false);
    t.EnableModes(1);
  });
  return {{.step = kTaperFirst,
           .mode = mode,
           .input = With(run,
                         [](TaperSteps& t, StepCmd& c, const StepAns& a) {
                           if (t.Catch(a.req)) {
                             t.EnableModes(0);
                             c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kTaperSecond);
                           }
                           return StepNext::kStay;
                         }),
           // A box's first corner given goes back; else the command ends.
           .back = With(run,
                        [](TaperSteps& t, StepCmd&, const StepAns& a) {
                          if (DIN_GetItemCount(a.req) > 0) {
                            DIN_DropLastItem(a.req);
                            return StepNext::kStay;
                          }
                          t.EnableModes(1);
                          return StepNext::kEnd;
                        }),
           .panel = Switch(run),
           .leave = abandon,
           .closable = 1},
          {.step = kTaperSecond,
           .mode = mode,
           .yes = answered(true),
           .no = answered(false),
           .back =
               [abandon](StepCmd& c, const StepAns& a) {
                 abandon(c, a);
                 return StepNext::kEnd;
               },
           .panel = Switch(run),
           .leave = abandon,
           .closable = 0}};
}

}  // namespace

std::vector<StepDecl> TaperCommandSteps(bool deletion, const TaperRun& run) {
  if (deletion) return TaperConfirmedSteps(0, run);
  std::vector<StepDecl> steps = TaperSingleSteps(kTaperSingleMode, run);
  const std::vector<StepDecl> box = TaperConfirmedSteps(kTaperBoxMode, run);
  steps.insert(steps.end(), box.begin(), box.end());
  return steps;
}
