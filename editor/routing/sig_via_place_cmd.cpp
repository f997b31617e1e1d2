// Signal via placement: after a net is chosen in the panel, every click
// places one free via of the net (the active via, or the via the active
// defined via gives at the point); the last one can be taken back after a
// question.
//
// NOTES ON THE DESIGN
// (1) Steps of the top request: 0 no net yet, 1 net chosen and nothing
//     placed since the start or the last take-back, 2 placed since, 3 the
//     take-back question above the placement request.
// (2) The net is chosen by the panel's net button, which answers with the
//     net number as data; another net holds for the vias placed after it.
// (3) The members hear of each via through the edit batch's signal kind:
//     its registration as it is stored (the store reports nothing), its
//     deletion by the delete's own report; the end asks them to redraw.
//     Placing and taking back repaint the whole view: the via's own paint
//     differs from the design's drawing, and its erasure leaves its drill.
#include "editor/routing/sig_via_place_cmd.h"

#include <utility>

#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_via_delete.h"
#include "core/nets/net_group_display.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_via_rubber.h"
#include "editor/common/net_disp_panel.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/routing/via_place_net_name.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

enum Step { kNoNet = 0, kNetChosen = 1, kPlaced = 2, kQuestion = 3 };

// What a run keeps between its steps: its run's (FUNC_RunState).
struct PlaceState {
  SelCondition* cond = nullptr;
  int32_t net = 0;
  FmtXY last{};
  int32_t lastDefViaNo = 0;
};
void SetStep(DinRequest* req, int step) {
  if (!req) return;
  DIN_LockStack();
  req->step = step;
  DIN_UnlockStack();
}

int32_t ActiveDefVia(DDMContext* ctx) {
  const void* defs = DDM_Open_DefViaTable(ctx);
  return defs ? TDV_GetActiveDefViaNo(defs) : 0;
}

struct Place {
  FigCmd& c;
  bool defined;
  PlaceState& s = FUNC_RunState<PlaceState>(c.row);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  StepNext Start() {
    if (defined) {
      if (!DDM_GetDefViaUse(c.ctx)) {
        c.End(false);  // before the panel shows: nothing to hide
        return StepNext::kStay;
      }
      BTNBAR_SetViaKind(2);
    }
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    s.net = 0;
    s.lastDefViaNo = 0;
    if (defined) {
      FigPanelShow(c.ctx, kDefViaPlacePanelNo);
      SigShowNetName(0);
    } else {
      FigPanelShow(c.ctx, kViaPlacePanelNo);
      SigViaPlacePanelShow(0);
      NetDispPanel_SetNetName(0);
    }
    c.Push(DIN_REQ_POINT, PROMPT_SIG_VIA_NET, kNoNet);
    return StepNext::kStay;
  }

  RubberList* Band() {
    if (!defined) return PdlMakeViaRubber(0, 0);
    const FmtXY origin{0, 0};
    s.lastDefViaNo = DDM_SigPlaceGetDefVia2ViaNo2(c.ctx, &origin, s.net, ActiveDefVia(c.ctx), 0, 0);
    return PdlMakeViaRubber2(0, 0, s.lastDefViaNo);
  }

  void NetChosen(DinRequest* req) {
    const auto* net = static_cast<const int32_t*>(DIN_GetAnswerData(req));
    if (!net) return;
    s.net = *net;
    SigEnableViaButton(0);
    if (req->step != kNoNet) return;
    const FmtXY origin{0, 0};
    c.Push(DIN_REQ_POINT, PROMPT_CENTRE, kNetChosen, 0, Band(), &origin);
  }

  // The via number for the point; 0 when none (after the message).
  int32_t ViaNo(FmtXY at) {
    if (!defined) return TVT_Get_ActiveQNViaNo(TVT_Of(c.ctx));
    const int32_t no = DDM_SigTViaHaichi_GetViaNo(c.ctx, &at, s.net, ActiveDefVia(c.ctx));
    if (no > 0) return no;
    SHELL_Port().ViewMessageBox(c.view,
                                no == -1 ? "定義ＶＩＡ表にフラッシュの設定が無いので接続できません"
                                         : "ＶＩＡ表に追加できません",
                                "定義ＶＩＡ配置", plat::MB_ICONERROR);
    return 0;
  }

  void PlaceAt(DinRequest* req) {
    s.last = FigSnapPoint(req);
    DIN_DropLastItem(req);
    const int32_t viaNo = ViaNo(s.last);
    if (viaNo <= 0) return;
    SigVia v{};
    DDM_MakeFmtSigVia(c.ctx, viaNo, -1, 0, s.last.x, s.last.y, &v);
    TZMC_ReqElementNo(TZMC_GetClient(), &v.elementNo, 1);
    const void* stored = DDM_RegistorSigVia(c.ctx, &v, s.net, "", "", nullptr);
    if (!stored) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    SigEditKind::ViaRegistered(s.net, v);
    const bool check = !defined || set.routeMode >= kSigRouteModeDrc;
    SigClearRtDrcError();
    DDM_DspNetGrpData(c.ctx, c.view, stored, -1, check ? 1 : 0, s.net);
    SigShowRtDrcMessage();
    // The paint above runs the check; the view then shows the via as the
    // design draws it.
    SigEditKind::EndCarried(c.ctx, c.view, false, true);
    SetStep(req, kPlaced);
  }

  void TakeBack() {
    SelectObj* sel = DDM_SigDispViaCatch(c.ctx, s.cond, s.last.x, s.last.y);
    if (!sel || DDM_GetSelectGrpDataNum(c.ctx, sel, 0) < 1) {
      if (sel) DDM_SelectObjFree(c.ctx, sel);
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    DDM_SigViaDelete(c.ctx, EditSink_Members(), sel, 1);
    // The delete leaves its marks: cleared; the marker leaves its drill
    // drawn, so the whole view is repainted.
    SigEditKind::ClearMarks(c.ctx, c.view, sel, SigMarks{SigMarker::kNet, 0, 0, 1});
    SigEditKind::EndCarried(c.ctx, c.view, false, true);
    DDM_SelectObjFree(c.ctx, sel);
    c.CloseTop();
    SetStep(DIN_TopRequest(), kNetChosen);
  }

  void KeepPlaced() {
    c.CloseTop();
    SetStep(DIN_TopRequest(), kPlaced);
  }

  void Leave() {
    SigEditKind::EndCarried(c.ctx, c.view, true, false);
    SigEnableViaButton(1);
    if (defined) BTNBAR_SetViaKind(1);
    SigViaPlacePanelShow(5);
    DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }
};

StepNext DropItem(StepCmd&, const StepAns& a) {
  DIN_DropLastItem(a.req);
  return StepNext::kStay;
}

StepCommand PlaceCommand(bool defined) {
  StepCommand d;
  d.steps = {
      {.step = kNoNet, .input = DropItem},
      {.step = kNetChosen,
       .input = StepOn(&Place::PlaceAt, defined),
       .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; }},
      {.step = kPlaced,
       .input = StepOn(&Place::PlaceAt, defined),
       .back =
           [](StepCmd& c, const StepAns&) {
             c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kQuestion);
             return StepNext::kStay;
           }},
      {.step = kQuestion,
       .input = DropItem,
       .yes = StepOn(&Place::TakeBack, defined),
       .no = StepOn(&Place::KeepPlaced, defined),
       .back = StepOn(&Place::KeepPlaced, defined)},
  };
  d.start = [defined](StepCmd& c, int) { return Place{c, defined}.Start(); };
  d.finish = [defined](StepCmd& c) { Place{c, defined}.Leave(); };
  d.panelChange = StepWith<Place>(
      [](Place& r, const StepAns& a) {
        if (a.Value() == kViaPlaceNetButton) r.NetChosen(a.req);
      },
      defined);
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// The window of panel n while its area has made one.
plat::Hwnd PanelWindow(int n, int templateId) {
  if (!PANEL_WindowOf(templateId)) return nullptr;
  MainWndState* st = MAIN_GetState();
  return st ? PANEL_Window(st, n) : nullptr;
}

}  // namespace

void SigViaPlacePanelShow(int show) {
  const plat::Hwnd panel = PanelWindow(kViaPlacePanelNo, kViaPlaceTemplate);
  if (!panel) return;
  for (int id : {int(kViaPlaceKeep), int(kViaPlaceAutoScale)}) PANEL_EnableControl(panel, id, show != 0);
}

void SigShowNetName(int32_t netNo) {
  ROUTING_ViaPlaceNetName().Set(RouteNetNameText(netNo));
  if (PanelWindow(kDefViaPlacePanelNo, kDefViaPlaceTemplate)) PANEL_Refresh(kDefViaPlacePanelNo);
}

std::string SigViaPlaceNetName() { return ROUTING_ViaPlaceNetName().Get(); }

int CMD_SigViaPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PlaceCommand(false);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_SigDefViaPlace(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PlaceCommand(true);
  return StepCommandCall(row, flag, req, cmd);
}
