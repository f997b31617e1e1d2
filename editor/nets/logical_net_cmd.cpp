// The logical net display: every element of one logical net highlighted,
// the net picked in the view or chosen by name (at the start and from the
// panel's button), with the continue switch deciding whether the highlight
// outlives the command.
//
// NOTES ON THE DESIGN
// (1) The shown net is the run's (FUNC_RunState); whether a net is
//     highlighted outlives the run (NETS_Remembered): with the continue
//     switch on a highlight left by one run is taken down by the next pick.
// (2) The highlight bits are this member's display state; nothing is
//     reported to the other members.
#include <cstdint>
#include <cstring>

#include "core/db/parts/part_lookup.h"
#include "core/db/parts/part_records.h"
#include "core/editops/assign_support.h"
#include "core/nets/logical_net_display.h"
#include "editor/figure/fig_command.h"
#include "editor/files/net_name_select.h"
#include "editor/common/net_disp_panel.h"
#include "editor/nets/nets_commands.h"
#include "editor/nets/nets_remembered.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kStepPick = 1;

// What a run keeps between its steps: its run's (FUNC_RunState).
struct LogicalNetState {
  int32_t shown = 0;
};

// Whether a net is highlighted, as the last run left it.
int32_t& Highlighted() { return NETS_Remembered().logicalHighlighted; }

void Repaint(const LtrbRect& box) {
  if (box.left > box.right || box.bottom > box.top) return;
  const int32_t rect[4] = {box.left, box.top, box.right, box.bottom};
  plat::CallOnUiThread([&] { VIEW_Invalidate(rect, 1, 1); });
}

struct LogicalNet {
  FigCmd& c;
  LogicalNetState& s;

  void ClearAll() {
    LtrbRect box{};
    DDM_LogicalNetDisp_SetSelect(c.ctx, 0, 0, &box);
    Repaint(box);
  }

  void Show(int32_t net) {
    if (Highlighted()) ClearAll();
    else Highlighted() = 1;
    s.shown = net;
    LtrbRect box{};
    DDM_LogicalNetDisp_SetSelect(c.ctx, net, 1, &box);
    if (NetDispPanel_AutoScale() && box.left <= box.right && box.bottom <= box.top)
      RouteZoom(c, {box.left, box.bottom}, {box.right, box.top});
    Repaint(box);
    NetDispPanel_SetNetName(net);
  }

  void TakeDown() {
    ClearAll();
    s.shown = 0;
    NetDispPanel_SetNetName(0);
    Highlighted() = 0;
  }

  void Start() {
    FigPanelShow(c.ctx, kNetDispPanelNo);
    s.shown = 0;
    NetDispPanel_SetNetName(0);
    const int32_t chosen = NetNameSelectDlg(NetDispPanel_AutoScale(), 0);
    // A cancelled choice leaves a highlight a former run kept: still known,
    // so the next pick takes it down.
    if (chosen != 0) Highlighted() = chosen;
    if (chosen > 0) s.shown = chosen;
    DDM_PanAssSetQnSymAdr(nullptr);
    DDM_PanAssSetQnPinName(nullptr);
    c.Push(DIN_REQ_POINT, PROMPT_FIGURE_CHECK, kStepPick);
  }

  // The net of the assign panel's current pin, or of what lies at the point.
  int32_t NetAt(FmtXY at) {
    const char* pinName = DDM_PanAssGetQnPinName();
    if (pinName && *pinName) {
      int32_t net = -1;
      SymbolRec* part = DDM_PanAssGetQnSymAdr();
      if (part) {
        char assign[sizeof part->assignName + 1] = {};
        std::memcpy(assign, part->assignName, sizeof part->assignName);
        FmtXY point{};
        DataPH* page = nullptr;
        SymPinRec* pin = nullptr;
        if (DDM_GetData_AssignPin(c.ctx, assign, pinName, &point, &page, &pin) && pin) net = pin->lgNet;
      }
      DDM_PanAssSetQnPinName(nullptr);
      return net;
    }
    const FmtXY tol = RouteTolerance(c);
    return DDM_LogicalNetDisp_Catch(c.ctx, at.x, at.y, tol.x, tol.y, 0);
  }

  void Pick(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const int32_t net = NetAt(at);
    if (net > 0) Show(net);
    else if (net >= kLgCatchNoNet)
      SHELL_Port().ViewMessageBox(c.view, "指定されたデータは論理ネットを持ちません。", "論理ネット表示", plat::MB_OK);
  }

  // Before the end: the highlight stays only with the continue switch on.
  void Finish() {
    if (Highlighted() && !NetDispPanel_Continue()) TakeDown();
    plat::CallOnUiThread([] { SETBAR_Enable(SETBAR_PAN_ASSIGN, true); });
  }

  // Back takes the highlight down and waits on; with the continue switch on
  // it ends the command as the finish does.
  StepNext Back() {
    if (NetDispPanel_Continue()) return StepNext::kEnd;
    TakeDown();
    return StepNext::kStay;
  }

  void Panel(const StepAns& a) {
    if (a.kind != DIN_ANS_PANEL || a.Value() != kNetDispPick) return;
    const auto* net = static_cast<const int32_t*>(DIN_GetAnswerData(a.req));
    if (net && *net > 0) Show(*net);
  }
};

LogicalNet Of(StepCmd& c) { return LogicalNet{c, FUNC_RunState<LogicalNetState>(c.row)}; }

StepCommand LogicalNetCommand() {
  StepCommand d;
  d.dataKind = BAR_DATA_PARTS;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.start = [](StepCmd& c, int) {
    Of(c).Start();
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { Of(c).Finish(); };
  d.steps = {{.step = kStepPick,
              .input = [](StepCmd& c, const StepAns& a) {
                Of(c).Pick(a.req);
                return StepNext::kStay;
              },
              .back = [](StepCmd& c, const StepAns&) { return Of(c).Back(); },
              .panel = [](StepCmd& c, const StepAns& a) {
                Of(c).Panel(a);
                return StepNext::kStay;
              }}};
  return d;
}

}  // namespace

int CMD_LogicalNetDisp(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LogicalNetCommand();
  return StepCommandCall(row, flag, req, cmd);
}
