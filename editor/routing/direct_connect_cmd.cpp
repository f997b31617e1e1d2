// Direct connect: a picked pin or signal VIA takes another VIA number, a
// realisation of its defined VIA with a land on the VIA layer chosen in the
// VIA layer panel, without routing. Each pick is one change; back undoes
// the last.
//
// NOTES ON THE DESIGN
// (1) The run's state block (FUNC_RunState): the condition and selection of the last pick
//     and the element's VIA number before its change (the undo value, 0
//     when there is nothing to undo).
// (2) The realisation is reported to the other members whatever its result,
//     with the same inputs, so that their copies reach the same result.
// (3) A picked element is held in an edit batch (signal kind) for each
//     change: locked, changed, then given up with its record; a refused
//     realisation gives it up with its notice. Back holds it again for the
//     change back, so that every release follows a lock of its own.
#include "core/concurrent/member_client.h"
#include "core/editops/direct_connect.h"
#include "core/editops/edit_batch_sig.h"
#include "core/nets/net_group_query.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/via_layer_panel.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr uint32_t kDefViaTableCode = 0x2060;
constexpr char kCaption[] = "ダイレクト接続";

struct DirectState {
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;
  int32_t undo = 0;
};
// What a run keeps between its steps: its run's (FUNC_RunState).
DirectState& StateOf(const FigCmd& c) { return FUNC_RunState<DirectState>(c.row); }

// The message of a failed realisation: -2 lines still connected, -1 or 0
// no land possible; null for a VIA number.
const char* Refusal(int32_t result) {
  if (result == -2) return "配線が接続されているので処理できません｡";
  if (result == -1 || result == 0) return "ランドが発生できませんでした。";
  return nullptr;
}

struct Direct {
  FigCmd& c;
  DirectState& s = StateOf(c);

  void Message(const char* utf8) const { SHELL_Port().ViewMessageBox(c.view, utf8, kCaption, plat::MB_OK); }
  void FreeCond() {
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
  }
  void FreeSel() {
    if (s.sel) DDM_SelectObjFree(c.ctx, s.sel);
    s.sel = nullptr;
  }
  // The picked element held (reported locked) in a batch of its own.
  int Hold(EditBatch& batch) { return batch.Kind<SigEditKind>().Hold(c.ctx, c.view, s.sel, SigMarks{}); }
  // The held element changed to the VIA number and given up with its record.
  void ChangeAndRelease(EditBatch& batch, int hold, int32_t viaNo) {
    DDM_SigDirectConnect_ChangeVno(c.ctx, batch, s.sel, viaNo);
    batch.Kind<SigEditKind>().Changed(hold);
    batch.Commit(c.ctx);
  }

  StepNext Start() {
    if (!DDM_GetDefViaUse(c.ctx)) {
      c.End(false);  // before the panel shows: nothing to hide
      return StepNext::kStay;
    }
    s = DirectState{};
    c.Push(DIN_REQ_POINT, PROMPT_PIN_OR_VIA_AFTER_PARAMETERS, 1);
    FigPanel_Show(c.ctx, kViaLayerPanelNo);
    return StepNext::kStay;
  }

  int Pick(DinRequest* req) {
    FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const ViaLayerPanelRec opt = ViaLayerPanel_Snapshot();
    if (opt.viaLayer == 0) {
      Message("ＶＩＡレイヤーを選択して下さい｡");
      return 0;
    }
    FreeCond();
    FreeSel();
    s.undo = 0;
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    int32_t net = 0, kind = 0, viaNo = 0;
    s.sel = DDM_SigDirectConnect_ViaPinCatch(c.ctx, s.cond, &at, &net, &kind, &viaNo);
    if (!s.sel) return 0;
    s.undo = viaNo;
    if (DDM_GetNetLock_lgnet(c.ctx, net) == 1) {
      c.Beep(plat::MB_OK);
      FreeSel();
      s.undo = 0;
      return 0;
    }
    EditBatch batch(c.view);
    const int hold = Hold(batch);
    const bool pin = kind == 1;
    const int32_t made = pin ? DDM_Tdv_ViaNoUpdate_Pin(c.ctx, &at, net, 1, viaNo, opt.viaLayer, opt.connection,
                                                       opt.placement)
                             : DDM_Tdv_ViaNoUpdate_Via(c.ctx, &at, net, 0, viaNo, opt.viaLayer, opt.connection,
                                                       opt.placement);
    const int32_t point[2] = {at.x, at.y};
    TZMC_UpdateData(TZMC_GetClient(), kTzmcRegister, kDefViaTableCode, pin ? 5 : 6, net, viaNo, opt.viaLayer,
                    opt.connection, opt.placement, sizeof point, point);
    if (const char* refusal = Refusal(made)) {
      Message(refusal);
      s.undo = 0;
      FreeCond();
      batch.Commit(c.ctx);
      FreeSel();
      return 0;
    }
    ChangeAndRelease(batch, hold, made);
    return 0;
  }

  // Back takes the last change back, else ends.
  StepNext Back() {
    if (s.undo <= 0 || !s.sel) return StepNext::kEnd;
    EditBatch batch(c.view);
    ChangeAndRelease(batch, Hold(batch), s.undo);
    s.undo = 0;
    return StepNext::kStay;
  }

  void Leave() {
    FreeCond();
    FreeSel();
    s.undo = 0;
  }
};

StepCommand DirectCommand() {
  StepCommand d;
  d.steps = {{.step = 1,
              .input = StepWith<Direct>([](Direct& r, const StepAns& a) { r.Pick(a.req); }),
              .back = [](StepCmd& c, const StepAns&) { return Direct{c}.Back(); }}};
  d.start = [](StepCmd& c, int) { return Direct{c}.Start(); };
  d.finish = [](StepCmd& c) { Direct{c}.Leave(); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

}  // namespace

int CMD_DirectConnect(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = DirectCommand();
  return StepCommandCall(row, flag, req, cmd);
}
