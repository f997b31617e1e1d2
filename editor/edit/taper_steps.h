// What the taper commands of figure and signal data share on the step base:
// each runs one of two sub-commands chosen by its taper panel's mode word
// (0 single, 2 box), its modes that word one up. Here are the steps of the
// two sub-commands (two picks; a catch and a confirmation) and the panel's
// mode change that restarts them.
#pragma once
#include <functional>
#include <vector>

#include "editor/common/step_command.h"
#include "editor/shell/din_request.h"

// Step 0 waits for the first pick or the box, step 1 for the second pick or
// the confirmation.
enum TaperStep : int { kTaperFirst = 0, kTaperSecond = 1 };
// The commands' modes: the panel's mode word one up.
inline constexpr int kTaperSingleMode = 1, kTaperBoxMode = 3;
inline int TaperModeOf(int panelMode) { return panelMode + 1; }

class TaperSteps {
 public:
  virtual ~TaperSteps() = default;
  // Catches what the request's point or box gives, its items taken off;
  // true when there is something to confirm (it is then marked).
  virtual bool Catch(DinRequest*) { return false; }
  // The confirmation answered: yes makes or deletes; either way every mark
  // is released. Nothing when nothing is marked.
  virtual void Confirm(bool) {}
  // The panel's single and box buttons.
  virtual void EnableModes(int on) = 0;
  // The two picks of the single sub-command, their points taken off the
  // request: the first pushes the second pick's request when it took
  // something, the second closes it when the work is done.
  virtual void PickFirst(DinRequest*) {}
  virtual void PickSecond(DinRequest*) {}
  // What the first pick holds given back; nothing when it holds nothing.
  virtual void GiveBack() {}
  // The panel's mode changed: what the sub-command made for its mode goes.
  virtual void Switched() {}
};

// Hands the command's taper of the call to use.
using TaperRun = std::function<void(StepCmd&, const std::function<void(TaperSteps&)>& use)>;

// A command's steps. A creation picks twice in the single mode: finish or
// back while the second pick waits give the first back and wait for it
// again. A deletion, and a creation in the box mode, catch and then
// confirm: finish, back or the end while the confirmation waits are taken
// as "no" before the command ends, so nothing stays marked or locked for
// the others.
std::vector<StepDecl> TaperCommandSteps(bool deletion, const TaperRun& run);
