/*
 * Turns each answer to a taper command's request into calls on its TaperSteps and an outcome for
 * the caller. The request's step tells which wait was answered, so one answer kind can mean a
 * first or second pick, or a catch or its confirmation. Both answer functions send panel answers
 * to TaperPanelSwitch and return kTaperNone for kinds they do not name.
 */
#include "editor/edit/taper_cmd_frame.h"
#include "editor/shell/prompt_numbers.h"

namespace {

// The confirmation left by finish, back or the end: as "no", then the end.
int Abandon(FigCmd& c, TaperSteps& t) {
  t.Confirm(false);
  t.EnableModes(1);
  c.CloseAll();
  return kTaperEnd;
}


}  // namespace

int TaperAnswerSingle(FigCmd& c, TaperSteps& t, DinRequest* req) {
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == kTaperFirst)
        t.PickFirst(req);
      else
        t.PickSecond(req);
      return kTaperWait;
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
      // A true result uses up this finish or back: the step stays as it is and the command goes on
      // waiting.
      if (FigModesWereOn()) return kTaperWait;
      if (step == kTaperSecond) {
        t.GiveBack();
        c.CloseTop();
        return kTaperWait;
      }
      t.EnableModes(1);
      c.CloseAll();
      return kTaperEnd;
    case DIN_ANS_PANEL: return TaperPanelSwitch(c, t, req);
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return kTaperWait;
    case DIN_ANS_TERMINATE:
      // The result is dropped here, so termination goes ahead whatever it says.
      FigModesWereOn();
      t.GiveBack();
      c.CloseAll();
      return kTaperEnd;
    default: return kTaperNone;
  }
}

int TaperAnswerConfirmed(FigCmd& c, TaperSteps& t, DinRequest* req) {
  const int step = req->step;
  const int kind = DIN_GetAnswerKind(req);
  switch (kind) {
    case DIN_ANS_INPUT:
      // The step is tested first, so input during the confirmation never reaches Catch.
      if (step == kTaperFirst && t.Catch(req)) {
        t.EnableModes(0);
        c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kTaperSecond);
      }
      return kTaperWait;
    case DIN_ANS_CLICK:
    case DIN_ANS_RCLICK:
      if (step != kTaperSecond) return kTaperWait;
      // A click is yes and a right click no. Both then close only the confirmation, which leaves
      // the first request ready for another catch.
      t.Confirm(kind == DIN_ANS_CLICK);
      t.EnableModes(1);
      c.CloseTop();
      return kTaperWait;
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return kTaperWait;
      if (step == kTaperSecond) return Abandon(c, t);
      // Only back undoes a box's first corner; finish ends the command even with one corner given.
      if (kind == DIN_ANS_BACK && DIN_GetItemCount(req) > 0) {
        DIN_DropLastItem(req);
        return kTaperWait;
      }
      t.EnableModes(1);
      c.CloseAll();
      return kTaperEnd;
    case DIN_ANS_PANEL: return TaperPanelSwitch(c, t, req);
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == kTaperFirst ? 1 : 0); return kTaperWait;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      return Abandon(c, t);
    default: return kTaperNone;
  }
}

int TaperPanelSwitch(FigCmd& c, TaperSteps& t, DinRequest* req) {
  const int mode = DIN_GetAnswerValue(req);
  if (mode != 0 && mode != 2) return kTaperWait;
  // The buttons are off while a second step waits; should a change come all
  // the same, what is held is given back first.
  if (req->step == kTaperSecond) {
    // Both calls are made because the sub-command is not known here: GiveBack serves the two
    // picks, Confirm(false) the catch, and each does nothing when it has nothing to release.
    t.GiveBack();
    t.Confirm(false);
  }
  t.EnableModes(1);
  c.CloseAll();
  return kTaperSwitch;
}
