// Steps the fan and mirror copy commands share: the polygon being drawn as
// the top request's rubber band, and the message boxes of a copy.
#pragma once
#include <functional>

#include "editor/common/cmd_requests.h"
#include "editor/common/step_command.h"
#include "platform/msgbox.h"

// A point of a polygon selection: at the selection step a new polygon
// request (step polygonStep, the point as rubber base) is pushed; at the
// polygon step the point is added to its list. The point is taken off the
// request. True when the polygon request was pushed.
bool CopyPolyInput(CmdRequests& requests, DinRequest* req, int step, int selectStep, int polygonStep, int prompt);
// Back on the polygon request: the last point dropped while two or more
// are given, else the polygon request closed (true).
bool CopyPolyBack(CmdRequests& requests, DinRequest* req);
// The top request's polygon, closed and handed to select(list) (which may
// replace the list); select's answer.
int CopyPolyFinish(const std::function<int(RubberList** list)>& select);

// Back at the selection step, the cases both copies share: in box mode a
// given first corner is dropped; right after a copy the take-back is asked
// (prompt 24, step takeBackStep) and the copied flag cleared. True when one
// of them applied (after the second the caller disables its panel).
bool CopyBackAtSelect(CmdRequests& requests, DinRequest* req, bool boxMode, bool& copied, int takeBackStep);

// The answers of a copy command's run whose Input(req, step), Finish(step),
// Back(req, step) and Terminate() take those kinds; the clicks and the panel
// are the command's own.
template <class Run>
StepRunAnswers CopyRunAnswers(Run& r) {
  StepRunAnswers a;
  a.input = [&r](int step, DinRequest* req) { r.Input(req, step); };
  a.finish = [&r](int step, DinRequest*) { r.Finish(step); };
  a.back = [&r](int step, DinRequest* req) { r.Back(req, step); };
  a.terminate = [&r](int, DinRequest*) { r.Terminate(); };
  return a;
}

// The copy's message box (OK button) with the fan copy's caption.
void CopyMessage(plat::Hwnd owner, const char* text);
// The work area was left: the whole pass is undone.
void CopyAreaMessage(plat::Hwnd owner);
