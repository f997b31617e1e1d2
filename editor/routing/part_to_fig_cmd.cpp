// Partial figure lines: the signal data of one net, picked on the board or
// chosen in the net-name panel, becomes figure data on its levels.
//
// NOTES ON THE DESIGN
// (1) Requests: the pick (step 1, prompt 153) and the question (step 2,
//     prompt 8) on top of it. The panel's choose button is off while the
//     question waits.
// (2) The picked net stays highlighted while the question waits; every way
//     out of the question takes the highlight off again. The highlight is
//     display only: the whole view is drawn again as it goes on and off
//     (RouteRedrawForHighlight).
// (3) The conversion holds the net in an edit batch (signal kind), marked
//     in use; its strings and vias go with their marks, and the batch ends
//     with the whole view drawn again.
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/nets/logical_net_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_maintenance.h"
#include "core/select/same_net_checks.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/net_name_panel.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_strips.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr SigMarks kConverting{SigMarker::kNet, 1, 0, 0};
enum Step { kPick = 1, kAsk = 2 };

struct PartFigState {
  int32_t net = 0;
};
// What a run keeps between its steps: its run's (FUNC_RunState).
PartFigState& StateOf(const FigCmd& c) { return FUNC_RunState<PartFigState>(c.row); }

struct PartToFig {
  FigCmd& c;
  PartFigState& s = StateOf(c);

  void Highlight(int32_t net) {
    LtrbRect box{};
    DDM_LogicalNetDisp_SetSelect(c.ctx, net, 1, &box);
    if (SigLoad(SigRoute_Settings()->autoScale) && box.left <= box.right)
      RouteZoom(c, {box.left, box.top}, {box.right, box.bottom});
    RouteRedrawForHighlight();
  }
  void Unhighlight() {
    LtrbRect box{};
    DDM_LogicalNetDisp_SetSelect(c.ctx, 0, 0, &box);
    RouteRedrawForHighlight();
  }
  void Chosen(int32_t net) {
    s.net = net;
    Highlight(net);
    SigPartFigPanel_ShowNetName(net);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kAsk);
    NetNamePanel_EnableChoose(0);
  }
  // The question answered or left: back to the pick.
  void Leave() {
    c.CloseTop();
    SigPartFigPanel_ShowNetName(0);
    NetNamePanel_EnableChoose(1);
    s.net = 0;
  }

  void Pick(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (req->step != kPick) return;
    const FmtXY tol = RouteTolerance(c);
    const int32_t net = DDM_LogicalNetDisp_Catch(c.ctx, at.x, at.y, tol.x, tol.y, 1);
    if (net > 0) Chosen(net);
  }
  void Panel(DinRequest* req) {
    if (req->step != kPick || DIN_GetAnswerValue(req) != kNetNameChoose) return;
    const auto* net = static_cast<const int32_t*>(DIN_GetAnswerData(req));
    if (!net || *net < 1) return;
    if (DDM_GetNetLock_lgnet(c.ctx, *net) == 1) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    Chosen(*net);
  }
  void Convert() {
    SigShowMessageStrip(0, RouteText("処理中です").c_str());
    MAIN_SetCursorKind(2);
    LtrbRect box{};
    DDM_LogicalNetDisp_SetSelect(c.ctx, 0, 0, &box);
    EditBatch batch(c.view);
    SigEditKind& sig = batch.Kind<SigEditKind>();
    const int hold = sig.HoldNet(c.ctx, c.view, s.net, kConverting);
    DDM_SigDataToFigDataDelete_Lgnet(c.ctx, s.net);
    sig.Gone(hold);
    Leave();
    MAIN_SetCursorKind(0);
    SigShowMessageStrip(1, "");
    batch.RepaintWhole();
    batch.Commit(c.ctx);
  }

  void Close() {
    if (s.net > 0) Unhighlight();
    SigPartFigPanel_ShowNetName(0);
    NetNamePanel_EnableChoose(1);
  }
  StepNext Start() {
    s = PartFigState{};
    FigPanelShow(c.ctx, kNetNamePanelNo);
    SigPartFigPanel_ShowNetName(0);
    NetNamePanel_SetAutoScale(SigLoad(SigRoute_Settings()->autoScale));
    NetNamePanel_EnableChoose(1);
    c.Push(DIN_REQ_POINT, PROMPT_SIG_TO_FIGURE, kPick);
    return StepNext::kStay;
  }
  void Declined() {
    Leave();
    Unhighlight();
  }
};

StepCommand PartToFigCommand() {
  StepCommand d;
  d.steps = {
      {.step = kPick, .input = StepOn(&PartToFig::Pick)},
      // Back at the question ends the command as finish does.
      {.step = kAsk,
       .input = StepOn(&PartToFig::Pick),
       .yes = StepOn(&PartToFig::Convert),
       .no = StepOn(&PartToFig::Declined),
       .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return PartToFig{c}.Start(); };
  d.finish = [](StepCmd& c) { PartToFig{c}.Close(); };
  d.panelChange = StepOn(&PartToFig::Panel);
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_PARTS;
  return d;
}

}  // namespace

int CMD_SigPartToFigLine(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PartToFigCommand();
  return StepCommandCall(row, flag, req, cmd);
}
