// What the taper commands of figure and signal data share: each runs one of
// two sub-commands chosen by its taper panel's mode word (0 single, 2 box);
// a sub-command's answer gives an outcome (wait for the next answer, restart
// in the panel's new mode, end, or hand the answer to the menu selection).
// Here are the answers of the two sub-commands (two picks; a catch and a
// confirmation) and the panel's mode change.
#pragma once

#include "editor/figure/fig_command.h"
#include "editor/shell/din_request.h"

enum TaperOutcome : int { kTaperNone = 0, kTaperWait = 1, kTaperSwitch = 2, kTaperEnd = 3 };
// Step 0 waits for the first pick or the box, step 1 for the second pick or
// the confirmation.
enum TaperStep : int { kTaperFirst = 0, kTaperSecond = 1 };

class TaperSteps {
 public:
  virtual ~TaperSteps() = default;
  // Catches what the request's point or box gives, its items taken off;
  // true when there is something to confirm (it is then marked).
  virtual bool Catch(DinRequest* req) = 0;
  // The confirmation answered: yes makes or deletes; either way every mark
  // is released. Nothing when nothing is marked.
  virtual void Confirm(bool yes) = 0;
  // The panel's single and box buttons.
  virtual void EnableModes(int on) = 0;
  // The two picks of the single sub-command, their points taken off the
  // request: the first pushes the second pick's request when it took
  // something, the second closes it when the work is done.
  virtual void PickFirst(DinRequest*) {}
  virtual void PickSecond(DinRequest*) {}
  // What the first pick holds given back; nothing when it holds nothing.
  virtual void GiveBack() {}
};

// The answers of the single sub-command: finish or back while the second
// pick waits give the first back and wait for it again.
int TaperAnswerSingle(FigCmd& c, TaperSteps& t, DinRequest* req);

// The answers of a sub-command that catches and then confirms. Finish, back
// or the end while the confirmation waits are taken as "no" before the
// command ends, so nothing stays marked or locked for the others.
int TaperAnswerConfirmed(FigCmd& c, TaperSteps& t, DinRequest* req);
// The panel's mode answered (kind 7): 0 and 2 give back what is held and
// restart; other values are ignored.
int TaperPanelSwitch(FigCmd& c, TaperSteps& t, DinRequest* req);
