// Layer swap: pick a line, pick a second line of the same net and level, and
// the chain of lines between them moves to the target level after a
// confirmation.
//
// NOTES ON THE DESIGN
// (1) Requests: the pick request (step 0), the second pick with a rubber
//     band from the first (step 1) on top of it, and the question (step 2)
//     on top of both. The net is announced in use from the first pick until
//     the question is answered or the first pick is given back.
// (2) The target level lives in the shared signal settings, where the panel's
//     list writes it too; unless the environment's level-fixed switch is on,
//     the first pick sets it to the picked level's swap partner.
// (3) The level change itself decides on the vias at the chain's ends and
//     moves nothing when an end cannot be made to work; its failure codes
//     are only shown here.
// (4) The chain is held in an edit batch (signal kind) from the second pick
//     to the answer, quietly: the members hear of it through the net's
//     in-use notice and the level change's own reports. A "no" ends it
//     (unmarked); a "yes" ends it with the whole view repainted.
#include "editor/routing/layer_swap_cmd.h"

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_level_change.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/select/chain_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_del_panels.h"
#include "editor/common/sig_rubbers.h"
#include "editor/routing/sig_strips.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kFirst = 0, kSecond = 1, kAsk = 2;

struct SwapState {
  SelCondition* cond = nullptr;
  SelectObj* first = nullptr;
  SelectObj* second = nullptr;
  SelectObj* chain = nullptr;
  FmtXY end1{}, end2{};
  int32_t net = 0;
  bool rtCheck = false;
  EditBatch batch;  // the chain, from the second pick to the answer
};

// The chain highlighted while the question waits.
constexpr SigMarks kChainShown{SigMarker::kSelect, 0, 1, 1};
// What a run keeps between its steps: its run's (FUNC_RunState).
SwapState& StateOf(const FigCmd& c) { return FUNC_RunState<SwapState>(c.row); }

struct LayerSwap {
  FigCmd& c;
  SwapState& s = StateOf(c);

  void Refuse() { c.Beep(plat::MB_ICONINFORMATION); }

  // The line under the request's point, or null (refused with a beep).
  SelectObj* Catch(DinRequest* req, FmtXY* point = nullptr) {
    const FmtXY at = FigCursorPoint(req);
    if (point) *point = at;
    DIN_DropLastItem(req);
    const FmtXY tol = RouteTolerance(c);
    SelectObj* sel = DDM_NetLineOrRatsCatch(c.ctx, s.cond, at.x, at.y, tol.x, tol.y);
    if (!sel) {
      Refuse();
      return nullptr;
    }
    if (DDM_GetSelectGrpNum(c.ctx, sel) < 1 || DDM_GetSelectGrpDataNum(c.ctx, sel, 0) < 1) {
      Refuse();
      DDM_SelectObjFree(c.ctx, sel);
      return nullptr;
    }
    return sel;
  }
  int32_t NetOf(const SelectObj* sel) { return RouteSelNet(c, sel); }
  void Free(SelectObj*& sel) {
    if (sel) DDM_SelectObjFree(c.ctx, sel);
    sel = nullptr;
  }
  // The first pick given back: the net released.
  void ReleaseFirst() {
    RouteNetNotice(s.net, false);
    Free(s.first);
  }

  StepNext Start() {
    s = SwapState{};
    LayerSwapPanel_Show(c.ctx, false);
    if (DDM_GetDefViaUse(c.ctx)) BTNBAR_SetViaKind(2);
    c.Push(DIN_REQ_POINT, PROMPT_LINE, kFirst);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, int32_t(kPageCodeSigString), 0, 0, 0, nullptr, nullptr, 0);
    s.rtCheck = SigLoad(SigRoute_Settings()->routeMode) >= kSigRouteModeDrc;
    if (s.rtCheck) SigClearRtDrcError();
    return StepNext::kStay;
  }

  void PickFirst(DinRequest* req) {
    FmtXY at{};
    SelectObj* sel = Catch(req, &at);
    if (!sel) return;
    s.first = sel;
    if (!LayerSwap_LevelFixed()) {
      SigStore(SigRoute_Settings()->swapLevel, LayerSwapPartner(c.ctx, DDM_GetSelLineLevel(c.ctx, sel, 0, 0)));
      LayerSwapPanel_Show(c.ctx, true);
    }
    s.net = NetOf(sel);
    RouteNetNotice(s.net, true);
    c.Push(DIN_REQ_POINT, PROMPT_LINE, kSecond, 0, SigDeleteRubber(c.ctx, sel), &at);
  }

  void PickSecond(DinRequest* req) {
    SelectObj* sel = Catch(req);
    if (!sel) return;
    if (DDM_GetSelLineLevel(c.ctx, sel, 0, 0) != DDM_GetSelLineLevel(c.ctx, s.first, 0, 0) || NetOf(sel) != s.net) {
      Refuse();
      DDM_SelectObjFree(c.ctx, sel);
      return;
    }
    s.second = sel;
    int32_t status = 0;
    s.chain = DDM_SigChaineDataCatch_Level(c.ctx, s.first, s.second, 1, 1, 1, &s.end1, &s.end2, &status);
    if (!s.chain || DDM_GetSelectGrpDataNum(c.ctx, s.chain, 0) < 1) {
      Refuse();
      Free(s.chain);
      Free(s.second);
      return;
    }
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().HoldQuiet(c.ctx, c.view, s.chain, kChainShown);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kAsk);
  }

  void Confirmed(bool yes) {
    if (yes) {
      if (s.rtCheck) SigClearRtDrcError();
      const int r = DDM_SigDataLevelChange(c.ctx, s.batch, c.view, s.chain, SigLoad(SigRoute_Settings()->swapLevel),
                                           &s.end1, &s.end2, s.rtCheck ? 1 : 0);
      // The marks go without a repaint of their own: the whole view is
      // repainted, not the chain's box, as the vias at its ends reach past
      // the box and were painted alone in the level colour.
      s.batch.Kind<SigEditKind>().UnmarkUnpainted(c.ctx, 0);
      s.batch.RepaintWhole();
      s.batch.Commit(c.ctx);
      RouteNetNotice(s.net, false);
      if (r < 0) {
        Refuse();
        if (const char* text = LayerSwapErrorText(r)) RouteWarn(c, text);
      }
      if (s.rtCheck) SigShowRtDrcMessage();
    } else {
      s.batch.Commit(c.ctx);
      RouteNetNotice(s.net, false);
    }
    Free(s.chain);
    Free(s.first);
    Free(s.second);
    c.CloseTop();
    c.CloseTop();
  }

  void Leave() {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    BTNBAR_SetViaKind(1);
  }
};

StepCommand LayerSwapCommand() {
  const auto answered = [](bool yes) {
    return StepWith<LayerSwap>([yes](LayerSwap& r, const StepAns&) { r.Confirmed(yes); });
  };
  StepCommand d;
  d.steps = {
      {.step = kFirst, .input = StepWith<LayerSwap>([](LayerSwap& r, const StepAns& a) { r.PickFirst(a.req); })},
      {.step = kSecond,
       .input = StepWith<LayerSwap>([](LayerSwap& r, const StepAns& a) { r.PickSecond(a.req); }),
       .leave = [](StepCmd& c, const StepAns&) { LayerSwap{c}.ReleaseFirst(); },
       .closable = 1},
      // The question is answered by a click only.
      {.step = kAsk,
       .yes = answered(true),
       .no = answered(false),
       .finish = StepStay,
       .back = StepStay,
       .terminate = StepStay,
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return LayerSwap{c}.Start(); };
  d.finish = [](StepCmd& c) { LayerSwap{c}.Leave(); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

}  // namespace

int16_t LayerSwapPartner(DDMContext* ctx, int16_t level) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!levels) return level;
  const int16_t partner = TLV_GetSwapLevel(levels, level);
  const uint32_t type = TLV_GetLevCode_DatType(levels, partner);
  return (type == 2 || type == 15) && TLV_GetPosiNega(levels, partner) == 0 ? partner : level;
}

const char* LayerSwapErrorText(int code) {
  switch (code) {
    case kLevelChangeViaCollides: return "ＶＩＡ接続エラー。";
    case kLevelChangePinNoPad: return "配置されているピンにフラッシュの設定が足りません。";
    case kLevelChangeNoFlash: return "ＶＩＡが発生できません。";
    case kLevelChangeActiveViaNoPad: return "アクティブＶＩＡにフラッシュの設定が足りません。";
    case kLevelChangeViaNoPad: return "配置されているＶＩＡにフラッシュの設定が足りません。";
    default: return nullptr;
  }
}

int CMD_SigLayerSwap(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LayerSwapCommand();
  return StepCommandCall(row, flag, req, cmd);
}
