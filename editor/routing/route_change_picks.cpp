// Route change: the two picks on one net, the question, the replacement of
// the stretch between them by a rats line, and the ends of the command
// before routing starts.
//
// NOTES ON THE DESIGN
// (1) The picks use the signal delete panel: its mode controls are disabled
//     while a net is taken and its net name and length fields follow the
//     pick. Every ending path enables the modes again, so that the panel is
//     never left with its modes switched off for the next command.
// (2) The stretch's two ends are checked before it is marked, so that a
//     refused second pick leaves no in-use marks behind.
// (3) The replacement runs in a fixed order: the stretch marked as going,
//     the length left shown, the stretch deleted, the rats flash chosen and
//     the rats line put in its place. Each core call reports its own change.
// (4) The stretch is shown highlighted through an edit batch
//     (SigShownKind) while the question waits; the members are told of the
//     net by its own notices, not of the stretch's elements. Every answer
//     ends the batch: "no" takes the highlight off, "yes" deletes the
//     stretch with its marks.
#include <cstring>

#include "core/nets/net_group_query.h"
#include "core/nets/sig_lin_nets.h"
#include "core/select/chain_catch.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/db/pages/environ_access.h"
#include "core/editops/edit_batch_sig_shown.h"
#include "core/editops/route_hold.h"
#include "core/editops/sig_del_box.h"
#include "core/editops/sig_string_cut.h"
#include "core/nets/sig_strings.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "editor/routing/route_change_run.h"
#include "editor/common/sig_rubbers.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr SigMarks kStretchShown{SigMarker::kSelect, 0, 1, 1};
constexpr SigMarks kStretchGoing{SigMarker::kSelect, 1, 0, 1};

bool HasEntries(DDMContext* ctx, const SelectObj* sel) {
  return sel && DDM_GetSelectGrpNum(ctx, sel) >= 1 && DDM_GetSelectGrpDataNum(ctx, sel, 0) >= 1;
}

// A line or rats line at the point, or null (beeped).
SelectObj* CatchAt(const RouteChange& r, FmtXY at) {
  const FmtXY tol = RouteTolerance(r.c);
  SelectObj* sel = DDM_NetLineOrRatsCatch(r.c.ctx, r.s.cond, at.x, at.y, tol.x, tol.y);
  if (HasEntries(r.c.ctx, sel)) return sel;
  if (sel) DDM_SelectObjFree(r.c.ctx, sel);
  r.c.Beep(plat::MB_ICONASTERISK);
  return nullptr;
}

int32_t NetOf(DDMContext* ctx, const SelectObj* sel) {
  int32_t net = 0, phys = 0;
  char name[80] = {}, name2[80] = {};
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &phys, name, name2);
  return net;
}

void Free(DDMContext* ctx, SelectObj*& sel) {
  if (sel) DDM_SelectObjFree(ctx, sel);
  sel = nullptr;
}

}  // namespace

int32_t RouteChangeReplaceStretch(DDMContext* ctx, EditSink& sink, plat::Hwnd view, SelectObj* stretch, FmtXY a,
                                  FmtXY b, int32_t base, int16_t ratsLevel, int32_t ratsLine, int32_t* flash) {
  SigEditKind::Mark(ctx, view, stretch, kStretchGoing);
  const int32_t left = SigRouteShowSelNetLength(ctx, 0, base, stretch, 0, 0, 1);
  DDM_SigDataDelete(ctx, sink, stretch);
  *flash = DDM_Tsz_Use1stIdx2(ctx);
  DDM_SigRouteChange_RatsAppend(ctx, sink, view, stretch, a.x, a.y, b.x, b.y, ratsLevel, ratsLine, *flash);
  return left;
}

void RouteChange::DelPanelModes(int on) { SigDelPanel_EnableModes(kSigDelPanelNo, on); }
void RouteChange::DelPanelOptions(int on) { SigDelPanel_EnableOptions(kSigDelPanelNo, on); }
void RouteChange::DelPanelNet(const char* sjis) { SigDelPanel_SetNetText(kSigDelPanelNo, sjis ? sjis : ""); }
void RouteChange::DelPanelLength(int32_t length) { SigDelPanel_ShowLength(kSigDelPanelNo, length); }

void RouteChange::FreePicks() {
  Free(c.ctx, s.stretch);
  Free(c.ctx, s.pick1);
  Free(c.ctx, s.pick2);
}

int RouteChange::Start() {
  RouteSteps().End();
  s = RouteChangeState{};
  RoutePanel_Show(c.ctx, kRoutePanelNo);
  SHELL_Port().SetButtonBarDataKind(BAR_DATA_SIGNAL_ROUTE);
  c.Push(DIN_REQ_POINT, PROMPT_LINE_DELETE, kRcStepPick1);
  DelPanelNet("");
  return 0;
}

void RouteChange::FirstPick(DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
  s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* pick = CatchAt(*this, at);
  if (!pick) return;
  s.pick1 = pick;
  s.pickPoint = at;
  DelPanelModes(0);
  s.net = NetOf(c.ctx, pick);
  RouteNetNotice(s.net, true);
  RouteTakeNetLine(c, s.net);
  const int16_t level = DDM_GetSelLineLevel(c.ctx, pick, 0, 0);
  if (level > 0)
    RouteSetLevel(c, level, 0);
  else
    BTNBAR_FillLevelList();
  const char* name = DDM_GetNetName_lgnet(c.ctx, s.net, &s.netLineNo);
  SigPanel_SetNetName(kSigDelPanelNo, name ? name : "");  // the field and the net tip
  s.baseLen = SigRouteShowNetLength(c.ctx, 0, s.net);
  DelPanelLength(s.baseLen);
  c.Push(DIN_REQ_POINT, PROMPT_LINE_DELETE, kRcStepPick2, 0, SigDeleteRubber(c.ctx, pick), &at);
}

void RouteChange::SecondPick(DinRequest* req) {
  const FmtXY at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  SelectObj* pick = CatchAt(*this, at);
  if (!pick) return;
  if (NetOf(c.ctx, pick) != s.net) {
    DDM_SelectObjFree(c.ctx, pick);
    c.Beep(plat::MB_ICONASTERISK);
    return;
  }
  FmtXY a{}, b{};
  int32_t status = 0;
  SelectObj* stretch = DDM_SigChaineDataCatch(c.ctx, s.pick1, pick, 1, 1, &a, &b, &status);
  bool ok = HasEntries(c.ctx, stretch);
  if (ok && DDM_GetSelectGrpDataNum(c.ctx, stretch, 0) == 1) {
    FmtXY from{}, to{};
    ok = DDM_Makeup_GetSpntEpnt(c.ctx, stretch, s.pickPoint.x, s.pickPoint.y, &from, &to) != 0;
  }
  if (!ok) {
    Free(c.ctx, stretch);
    DDM_SelectObjFree(c.ctx, pick);
    c.Beep(plat::MB_ICONASTERISK);
    return;
  }
  s.pick2 = pick;
  s.stretch = stretch;
  s.stretchStart = a;
  s.stretchEnd = b;
  s.shown = EditBatch(c.view);
  s.shown.Kind<SigShownKind>().Show(c.ctx, c.view, s.stretch, kStretchShown, SigShownKind::Tell::kNothing);
  RouteNetNotice(s.net, true);
  LtrbRect box{};
  if (set.autoScale && DDM_Sig_GetChaineMinMax(c.ctx, s.stretch, 1, &box))
    RouteZoom(c, {box.left, box.top}, {box.right, box.bottom});
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kRcStepRoute);
}

void RouteChange::Decline() {
  s.shown.Commit(c.ctx);
  RouteNetNotice(s.net, false);
  FreePicks();
  DelPanelModes(1);
  c.CloseTop();
  c.CloseTop();
}

int RouteChange::Replace() {
  SigRouteSettings* shared = SigRoute_Settings();
  const int16_t ratsLevel = SigLin_GetRatsLevelFromNetNo(c.ctx, s.net);
  const int32_t ratsLine = SigLin_GetRatsLineNoFromNetNo(c.ctx, s.net);
  SigStore(shared->netRatsLevel, ratsLevel);
  SigStore(shared->netRatsLineNo, ratsLine);
  if (ratsLevel < 1 || ratsLine < 1) {
    SHELL_Port().ViewMessageBox(
        c.view, "信号線設定表にラッツを発生するレベルとライン番号を設定してください\n処理を中断します",
        "ルート変更", plat::MB_OK | plat::MB_ICONERROR);
    RouteNetNotice(s.net, false);
    s.shown.AskRedraw();
    s.shown.Commit(c.ctx);
    FreePicks();
    return EndCommand(true);
  }
  s.cursorKind = MAIN_SetCursorKind(2);
  DelPanelOptions(0);
  SHELL_Port().SetStatusText(RouteText("処理中です").c_str());
  int32_t flash = 0;
  DelPanelLength(RouteChangeReplaceStretch(c.ctx, s.shown, c.view, s.stretch, s.stretchStart, s.stretchEnd,
                                           s.baseLen, ratsLevel, ratsLine, &flash));
  s.shown.Kind<SigShownKind>().Gone(0);
  s.shown.Commit(c.ctx);
  SigStore(shared->freeTszIndex, flash);
  if (const int32_t net = NetOf(c.ctx, s.pick1); net > 0) s.net = net;
  FreePicks();
  DelPanelModes(1);
  c.CloseAll();
  if (RouteActiveLineWidth(c) == 0) RouteWarn(c, "サイズゼロのラインが指定されています");
  SHELL_Port().SetButtonBarDataKind(BAR_DATA_SIGNAL_ROUTE);
  if (DDM_GetDefViaUse(c.ctx)) BTNBAR_SetViaKind(2);
  RouteLock(set.angleLock ? 1 : 0);
  s.completeOnFinish = (set.routeMode & kSigRouteModeHold) == 0;
  s.contrast = set.contrast;
  s.rtCheck = set.routeMode >= kSigRouteModeDrc;
  if (s.rtCheck) SigClearRtDrcError();
  if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
  s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, s.net, nullptr, nullptr, 0);
  s.n = 0;
  s.preview = nullptr;
  s.previewFlags = 0;
  return StartRouting();
}

int RouteChange::EndCommand(bool eraseTip) {
  DelPanelModes(1);
  if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
  s.cond = nullptr;
  if (eraseTip && ENV_GetNetNameGamenDisp(c.ctx)) SigPanel_ClearNetTip();
  SigEnableViaButton(1);
  BTNBAR_SetViaKind(1);
  RouteLock(0);
  return c.End(true);
}

int RouteChange::EndAtPick1(bool eraseTip) { return EndCommand(eraseTip); }

int RouteChange::EndAtPick2(bool eraseTip) {
  RouteNetNotice(s.net, false);
  FreePicks();
  return EndCommand(eraseTip);
}

void RouteChange::BackAtPick2() {
  DelPanelModes(1);
  RouteNetNotice(s.net, false);
  FreePicks();
  c.CloseTop();
}
