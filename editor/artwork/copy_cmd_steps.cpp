/*
 * Grows, shrinks and closes the polygon held in the rubber list of an input request, and handles
 * the shared back step and messages of the copies. The first point opens a request that carries
 * the list; later points and back steps replace that list, and finishing hands it to the caller's
 * select function. Each change of a stacked request's list pointer is made between DIN_LockStack
 * and DIN_UnlockStack.
 */
#include "editor/artwork/copy_cmd_steps.h"

#include "editor/artwork/rot_copy_engine.h"
#include "editor/common/edit_strings.h"
#include "editor/common/sel_polygon.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/prompt_numbers.h"

bool CopyPolyInput(CmdRequests& requests, DinRequest* req, int step, int selectStep, int polygonStep, int prompt) {
  int x = 0, y = 0;
  DIN_GetItemPoint(req, 1, &x, &y);
  DIN_DropLastItem(req);
  if (step == selectStep) {
    const FmtXY at{x, y};
    RubberList* poly = SelPolyPointAdd(nullptr, x, y);
    return poly && requests.Push(DIN_REQ_POINT, prompt, polygonStep, 0, poly, &at);
  }
  DIN_LockStack();
  // A list that cannot grow stays the request's, without the point.
  if (RubberList* grown = SelPolyPointAdd(req->rubber, x, y)) req->rubber = grown;
  DIN_UnlockStack();
  return false;
}

bool CopyPolyBack(CmdRequests& requests, DinRequest* req) {
  // A missing list or one with fewer than three steps has nothing left to shrink, so the request
  // itself goes.
  if (req->rubber && req->rubber->stepCount >= 3) {
    DIN_LockStack();
    if (RubberList* shrunk = SelPolyClose(req->rubber)) req->rubber = shrunk;
    DIN_UnlockStack();
    return false;
  }
  requests.CloseTop();
  return true;
}

int CopyPolyFinish(const std::function<int(RubberList** list)>& select) {
  DinRequest* top = DIN_TopRequest();
  RubberList* poly = top ? top->rubber : nullptr;
  // select works on a local pointer outside the lock; writing it back afterwards keeps the request
  // from holding a list that select replaced.
  const int hit = select(&poly);
  if (top) {
    DIN_LockStack();
    top->rubber = poly;
    DIN_UnlockStack();
  }
  return hit;
}

bool CopyBackAtSelect(CmdRequests& requests, DinRequest* req, bool boxMode, bool& copied, int takeBackStep) {
  if (boxMode && DIN_GetItemCount(req) > 0) {
    DIN_DropLastItem(req);
    return true;
  }
  if (!copied) return false;
  requests.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, takeBackStep);
  // Cleared when the question is pushed, not when it is answered, so the same copy is offered only
  // once.
  copied = false;
  return true;
}

void CopyMessage(plat::Hwnd owner, const char* text) {
  VIEW_MessageBox(owner, text, EDT_LoadString(EDS_COPY_FAN_CAPTION), plat::MB_OK);
}

void CopyAreaMessage(plat::Hwnd owner) { CopyMessage(owner, EDIT_LoadString(EDS_EDIT_AREA_OVER)); }
