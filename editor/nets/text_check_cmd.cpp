// The assign text check command: it keeps its panel up while the panel does
// the check; after a jump a rubber line runs from the element jumped to to
// the cursor until a finish or back takes it off.
//
// NOTES ON THE DESIGN
// (1) Steps of the one request: 1 waiting, 2 a jump's line shown, 0 after
//     the line was taken off.
#include "core/base/heap/heap.h"
#include "editor/common/cmd_requests.h"
#include "editor/figure/fig_rubber.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/text_check_panel.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_area.h"

namespace {

constexpr int kStepLine = 2, kStepWait = 1;
constexpr char kCaption[] = "CMD_TextCheck";

void SetRubber(DinRequest* req, RubberList* band) {
  DIN_LockStack();
  RubberList* old = req->rubber;
  req->rubber = band;
  DIN_UnlockStack();
  RubberListFree(nullptr, old, kCaption);
}

void End(CmdRequests& r) {
  PANEL_Hide();
  r.End();
  VIEW_Invalidate(nullptr, 1, 1);
}

int Answer(const FuncTblRec* row, DinRequest* req) {
  CmdRequests r{row, CmdOpenRequests(row)};
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      DIN_DropLastItem(req);
      return 0;
    case DIN_ANS_PANEL:
      if (const auto* at = static_cast<const FmtXY*>(DIN_GetAnswerData(req))) {
        SetRubber(req, PdlMakePlaceRubber(nullptr, at->x, at->y));
        DIN_SetBasePoint(req, at->x, at->y);
        req->step = kStepLine;
      }
      return 0;
    case DIN_ANS_FINISH:
    case DIN_ANS_BACK:
      if (FUNC_ResetZahyouModes() != 0) return 0;
      if (step == kStepLine) {
        SetRubber(req, nullptr);
        req->step = 0;
        VIEW_Invalidate(nullptr, 1, 1);
        return 0;
      }
      End(r);
      return 0;
    case DIN_ANS_CLOSE:
      DIN_SetCloseReply(req, 1);
      PANEL_Hide();
      VIEW_Invalidate(nullptr, 1, 1);
      return 0;
    case DIN_ANS_TERMINATE:
      End(r);
      return 0;
    default:
      return 2;
  }
}

}  // namespace

int CMD_TextCheck(const FuncTblRec* row, int flag, DinRequest* req) {
  auto start = [&](DDMContext*) {
    if (!FUNC_Begin(row)) return 0;
    PANEL_Show(kTextCheckPanelNo);
    CmdRequests r{row, CmdOpenRequests(row)};
    r.Push(DIN_REQ_POINT, PROMPT_TEXT_CHECK_LEVEL, kStepWait);
    return 0;
  };
  return CmdCall(flag, req, start, [&](DDMContext*) { return Answer(row, req); });
}
