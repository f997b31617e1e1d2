// Line and via net change: a chain of signal data between two picks on one
// net moves to another net; its inner rats, segments and vias are made again
// in the new net and the whole chain leaves the old one, so the lines at
// both ends (still attached to the old net's pins) are gone.
//
// NOTES ON THE DESIGN
// (1) Requests: the first pick (step 0, prompt 174), the second pick (step
//     1, prompt 175) on top, the question (step 2, prompt 8) on top of both.
//     Every way out of steps 1 and 2 frees the picks and the chain and
//     closes the requests above the first pick.
// (2) The old chain is deleted only after its inner part was made again in
//     full; a re-creation that fails takes back what it made and leaves the
//     chain as it was.
// (3) Joining the net's strings at the first pick may absorb the picked
//     string, so the pick is taken again after a join.
// (4) The net change panel shows the picked net's name; the command clears
//     it whenever the pick is given back.
// (5) The chain is held in an edit batch (signal kind) from the second pick
//     to the answer, quietly: the members hear of it through the net's
//     in-use notice and the deletion's and re-creation's own reports. A
//     deletion ends it with the whole view repainted.
#include <cstdio>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_chain_inner.h"
#include "core/editops/sig_net_change.h"
#include "core/editops/sig_string_cut.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_string_join.h"
#include "core/nets/sig_strings.h"
#include "core/select/chain_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/select_obj.h"
#include "editor/figure/fig_command.h"
#include "editor/files/net_name_select.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/common/sig_rubbers.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

namespace {

enum Step { kFirst = 0, kSecond = 1, kAsk = 2 };
constexpr char kCaptionChange[] = "信号ラインネット名変更";
constexpr char kCaptionName[] = "ネット名変更";
// The chain highlighted while the question waits, marked in use while it
// is deleted.
constexpr SigMarks kChainShown{SigMarker::kSelect, 0, 1, 1};
constexpr SigMarks kChainDeleting{SigMarker::kSelect, 1, 0, 1};

struct NetChangeState {
  SelCondition* cond = nullptr;
  SelectObj* first = nullptr;
  int32_t net = 0;  // the old net
  FmtXY at{};
  SelectObj* second = nullptr;
  SelectObj* chain = nullptr;
  FmtXY from{}, to{};
  EditBatch batch;  // the chain, from the second pick to the answer
  // How the command ends: a back at the first pick keeps the buttons and
  // the angle lock, a terminate the net tip.
  bool keepButtons = false, keepTip = false;
};
// What a run keeps between its steps: its run's (FUNC_RunState).
NetChangeState& StateOf(const FigCmd& c) { return FUNC_RunState<NetChangeState>(c.row); }

struct NetChange {
  FigCmd& c;
  NetChangeState& s = StateOf(c);

  void Info() { c.Beep(plat::MB_ICONINFORMATION); }
  void Free(SelectObj*& sel) {
    if (sel) DDM_SelectObjFree(c.ctx, sel);
    sel = nullptr;
  }
  void ShowName(const char* sjis) { SigPanel_SetNetName(kNetChangePanelNo, sjis); }
  int Ask(const std::string& utf8, const char* caption, unsigned style) {
    return SHELL_Port().ViewMessageBox(c.view, utf8, caption, style);
  }
  std::string NameOf(int32_t net) {
    const char* name = DDM_GetNetName_lgnet(c.ctx, net, nullptr);
    return plat::FromSjis(name ? name : "");
  }

  SelectObj* Catch(FmtXY at) {
    SelectObj* sel = RouteCatchLineOrRats(c, s.cond, at);
    if (!sel) Info();
    return sel;
  }
  int32_t NetOf(const SelectObj* sel) { return RouteSelNet(c, sel); }

  // ---- step 0: where the chain starts ----
  void First(DinRequest* req) {
    FmtXY at{};
    SelectObj* sel = RoutePickLineOrRats(c, s.cond, req, &at);
    if (!sel) return;
    s.at = at;
    s.net = NetOf(sel);
    if (DDM_MargeOneSigString(c.ctx, s.net)) {
      SigEditKind::StringsJoined(s.net);
      // The pick may name a string the join absorbed: taken again from the
      // joined data.
      Free(sel);
      sel = Catch(at);
      if (!sel) return;
    }
    s.first = sel;
    RouteNetNotice(s.net, true);
    const char* name = DDM_GetNetName_lgnet(c.ctx, s.net, nullptr);
    ShowName(name ? name : "");
    c.Push(DIN_REQ_POINT, PROMPT_NET_CHANGE_TO, kSecond, 0, SigDeleteRubber(c.ctx, sel), &at);
  }

  // ---- step 1: where it ends ----
  void Second(DinRequest* req) {
    FmtXY at{};
    SelectObj* sel = RoutePickLineOrRats(c, s.cond, req, &at);
    if (!sel) return;
    if (NetOf(sel) != s.net) {
      Info();
      Free(sel);
      return;
    }
    int32_t status = 0;
    SelectObj* chain = DDM_SigChaineDataCatch(c.ctx, s.first, sel, 1, 1, &s.from, &s.to, &status);
    if (!chain || DDM_GetSelectGrpDataNum(c.ctx, chain, 0) < 1) {
      Info();
      Free(chain);
      Free(sel);
      return;
    }
    s.second = sel;
    s.chain = chain;
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().HoldQuiet(c.ctx, c.view, s.chain, kChainShown);
    RouteNetNotice(s.net, true);
    if (SigLoad(SigRoute_Settings()->autoScale)) {
      LtrbRect box{};
      if (DDM_Sig_GetChaineMinMax(c.ctx, s.chain, 1, &box)) RouteZoom(c, {box.left, box.top}, {box.right, box.bottom});
    }
    int32_t lines = 0, vias = 0, rats = 0;
    if (SigNetChangeCheckChain(c.ctx, 0, s.chain, &lines, &vias, &rats) >= 1 &&
        Ask("選択したラインには以下のデータのいずれかが含まれています。\n\n   ・ＡＣテーパー\n   ・ラインテーパー\n"
            "   ・Ｒ付け\n   ・面取り\n\nネット名変更を実行すると、これらはすべて削除または解除されます。\n\n"
            "  実行してよろしいですか？",
            kCaptionChange, plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES) {
      Cancel();
      return;
    }
    if (lines >= 2) {
      c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kAsk);
      return;
    }
    if (Ask("選択したラインは3本以下の為、ラインすべて削除されます。\n\n  削除してよろしいですか？", kCaptionChange,
            plat::MB_YESNO | plat::MB_ICONWARNING) != plat::IDYES) {
      Cancel();
      return;
    }
    MAIN_SetCursorKind(2);
    SigShowMessageStrip(0, RouteText("処理中です").c_str());
    DeleteChain();
    s.batch.Commit(c.ctx);
    MAIN_SetCursorKind(0);
    ShowName("");
    BackToFirst();
  }

  // The held chain deleted (its string ends remade as the pins and vias
  // there need); the batch's end repaints the whole view.
  void DeleteChain() {
    SigEditKind::Mark(c.ctx, c.view, s.chain, kChainDeleting);
    DDM_SigDataDelete2(c.ctx, s.batch, s.chain);
    DDM_ViaPinExistReMakeDefVia(c.ctx, c.view, s.net, s.from.x, s.from.y);
    DDM_ViaPinExistReMakeDefVia(c.ctx, c.view, s.net, s.to.x, s.to.y);
    s.batch.Kind<SigEditKind>().Gone(0);
    s.batch.RepaintWhole();
  }
  // The chain given back unchanged: its marks off, the net released.
  void Cancel() {
    s.batch.Commit(c.ctx);
    RouteNetNotice(s.net, false);
    BackToFirst();
  }
  // Picks and chain freed, the requests above the first pick closed.
  void BackToFirst() {
    Free(s.chain);
    Free(s.second);
    Free(s.first);
    while (c.depth > 1) c.CloseTop();
  }

  // ---- step 2: the new net ----
  void Change() {
    const int32_t to = NetNameSelectDlg(0, 1);
    if (to == 0) return;
    if (to < 0) {
      Info();
      return;
    }
    if (to == s.net) {
      char text[64];
      std::snprintf(text, sizeof text, "同じネット名です (%d)\n", to);
      Ask(text, kCaptionName, plat::MB_OK);
      return;
    }
    const std::string question = "選択した信号線のネット名を変更します。\n\n現ネット名 " + NameOf(s.net) + "　新ネット名 " +
                                 NameOf(to) + " \n\n◎チェイン両端のラインは削除されます。\n\n　　実行してよろしいですか？";
    if (Ask(question, kCaptionChange, plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) return;
    MAIN_SetCursorKind(2);
    SigEditKind::Mark(c.ctx, c.view, s.chain, kChainDeleting);
    SelectObj* inner = nullptr;
    int32_t count = 0;
    SigPoint* points = DDM_SigChainInnerList(c.ctx, s.chain, &inner, &count);
    const int made = SigNetChangeRemake(c.ctx, s.batch, s.chain, inner, to, points);
    Free(inner);
    if (!made) {
      // Nothing of the change stays: the chain is shown again as it was.
      s.batch.RepaintWhole();
      s.batch.Commit(c.ctx);
      RouteNetNotice(s.net, false);
      MAIN_SetCursorKind(0);
      ShowName("");
      BackToFirst();
      Ask("ネット名を変更できませんでした。", kCaptionName, plat::MB_OK | plat::MB_ICONERROR);
      return;
    }
    DeleteChain();
    DDM_SetViaNewViaNolgnet(c.ctx, to);
    s.batch.Commit(c.ctx);
    MAIN_SetCursorKind(0);
    ShowName("");
    BackToFirst();
    Ask("変更しました。　　", kCaptionName, plat::MB_OK);
  }

  // ---- ends ----
  // Back or finish in step 1 or 2: the pick given back.
  void GiveBack() {
    if (!s.first) return;
    ShowName("");
    Cancel();
  }
  void Leave() {
    GiveBack();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    if (!s.keepTip && ENV_GetNetNameGamenDisp(c.ctx)) SigPanel_ClearNetTip();
    if (!s.keepButtons) {
      SigEnableViaButton(1);
      BTNBAR_SetViaKind(1);
      RouteLock(0);
    }
  }

  StepNext Start() {
    s = NetChangeState{};
    FigPanelShow(c.ctx, kNetChangePanelNo);
    c.Push(DIN_REQ_POINT, PROMPT_NET_CHANGE_FROM, kFirst);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    ShowName("");
    return StepNext::kStay;
  }
};

StepCommand NetChangeCommand() {
  const StepHook terminate = [](StepCmd& c, const StepAns&) {
    NetChange{c}.s.keepTip = true;
    return StepNext::kEnd;
  };
  StepCommand d;
  d.steps = {
      {.step = kFirst,
       .input = StepOn(&NetChange::First),
       .back =
           [](StepCmd& c, const StepAns&) {
             NetChange{c}.s.keepButtons = true;
             return StepNext::kEnd;
           },
       .terminate = terminate,
       .closable = 1},
      {.step = kSecond,
       .input = StepOn(&NetChange::Second),
       .back = StepOn(&NetChange::GiveBack),
       .terminate = terminate,
       .closable = 1},
      {.step = kAsk,
       .input = [](StepCmd&, const StepAns& a) {
         DIN_DropLastItem(a.req);
         return StepNext::kStay;
       },
       .yes = StepOn(&NetChange::Change),
       .no = StepOn(&NetChange::GiveBack),
       .back = StepOn(&NetChange::GiveBack),
       .terminate = terminate,
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return NetChange{c}.Start(); };
  d.finish = [](StepCmd& c) { NetChange{c}.Leave(); };
  d.before = [](StepCmd&, const StepAns&) { SigShowMessageStrip(1, ""); };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNAL_ROUTE;
  return d;
}

}  // namespace

int CMD_SigLineViaNetChange(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = NetChangeCommand();
  return StepCommandCall(row, flag, req, cmd);
}
