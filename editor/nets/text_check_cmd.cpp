// The assign text check command: it keeps its panel up while the panel does
// the check; after a jump a rubber line runs from the element jumped to to
// the cursor until a finish or back takes it off.
//
// NOTES ON THE DESIGN
// (1) Steps of the one request: 1 waiting, 2 a jump's line shown, 0 after
//     the line was taken off.
#include "core/base/heap/heap.h"
#include "editor/common/step_command.h"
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

// A jump from the panel: a line from the element jumped to follows the cursor.
StepNext Jumped(StepCmd&, const StepAns& a) {
  if (a.kind != DIN_ANS_PANEL) return StepNext::kStay;
  if (const auto* at = static_cast<const FmtXY*>(DIN_GetAnswerData(a.req))) {
    StepCmd::SetRubber(a.req, PdlMakePlaceRubber(nullptr, at->x, at->y));
    DIN_SetBasePoint(a.req, at->x, at->y);
    a.req->step = kStepLine;
  }
  return StepNext::kStay;
}

StepDecl Waiting(int step) {
  return {.step = step,
          .input = [](StepCmd&, const StepAns& a) {
            DIN_DropLastItem(a.req);
            return StepNext::kStay;
          },
          .panel = Jumped,
          // The engine's terminate may not follow a close: the panel goes now.
          .mayClose = [](StepCmd&) {
            PANEL_Hide();
            VIEW_Invalidate(nullptr, 1, 1);
            return true;
          }};
}

StepCommand TextCheckCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    PANEL_Show(kTextCheckPanelNo);
    c.Push(DIN_REQ_POINT, PROMPT_TEXT_CHECK_LEVEL, kStepWait);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd&) { VIEW_Invalidate(nullptr, 1, 1); };
  // Finish or back with the line shown takes it off and waits on.
  StepDecl line = Waiting(kStepLine);
  line.finish = line.back = [](StepCmd&, const StepAns& a) {
    StepCmd::SetRubber(a.req, nullptr);
    a.req->step = 0;
    VIEW_Invalidate(nullptr, 1, 1);
    return StepNext::kStay;
  };
  d.steps = {Waiting(kStepWait), Waiting(0), line};
  return d;
}

}  // namespace

int CMD_TextCheck(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = TextCheckCommand();
  return StepCommandCall(row, flag, req, cmd);
}
