// The routing commands' shared pieces (see route_cmd_support.h).
#include "editor/routing/route_cmd_support.h"

#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_place_buffer.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_status.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/sig_strips.h"
#include "editor/shell/din_request.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {
constexpr uint32_t kAccessWarningReset = 0xF00B0, kNetInUse = 0xF00D0;

void Notice(uint32_t code, int32_t subMode, int32_t net) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, subMode, net, 0, 0, 0, 0, 0, nullptr);
}
}  // namespace

std::string RouteText(const char* utf8) { return plat::ToSjis(utf8); }

void RouteNetNotice(int32_t net, bool take) {
  if (!take) {
    Notice(kNetInUse, 0, net);
    return;
  }
  Notice(kAccessWarningReset, 0, 0);
  Notice(kNetInUse, 1, net);
  Notice(kAccessWarningReset, 0, 0);
}

int16_t RouteCall::ActiveLevel() const {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return t ? TLV_GetActiveLevel(t) : 0;
}

void RouteCall::SetLevel(int16_t level, int32_t contrast) const {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!t || level <= 0) return;
  TLV_SetActiveLevel(t, level);
  ShowLevel(contrast);
}

void RouteCall::ShowLevel(int32_t contrast) {
  if (contrast) FigRepaintView();
  BTNBAR_FillLevelList();
}

void RouteCall::RedrawForHighlight() { FigRepaintView(); }

void RouteCall::RepaintWhole() const {
  EditBatch batch(view);
  batch.Kind<SigEditKind>().Carried(false);
  batch.RepaintWhole();
  batch.Commit(ctx);
}

bool RouteCall::PlaneLevel(int16_t level) const {
  DataPH* t = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  return t && level > 0 && TLV_GetPosiNega(t, level) != 0;
}

int32_t RouteCall::ActiveLineWidth() const {
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  return lines ? TLL_Get_ZLinWidth(lines, TLL_GetActiveLTblNo(lines)) : 0;
}

int RouteCall::LockMode() const {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLock(env) : 0;
}

void RouteCall::Lock(int on) { SETBAR_EnableLock(on); }

FmtXY RouteCall::Tolerance() const {
  DisplaySC* sc = view ? DSP_GetDisplaySC(view, nullptr, nullptr) : nullptr;
  if (!sc) return {0, 0};
  const FmtXY t = DSP_DWtoLWz(sc, 3, 3);
  DSP_ReleaseSC(view, sc);
  return t;
}

FmtXY RouteCall::LastPoint(const SigPlaceTmp* buffer, FmtXY fallback) const {
  if (!buffer || buffer->count <= 0) return fallback;
  const int64_t p = DDM_SigPlace_TmpGetLastPoint(ctx, buffer, fallback.x, fallback.y);
  return {static_cast<int32_t>(p & 0xFFFFFFFF), static_cast<int32_t>(p >> 32)};
}

void RouteCall::ErrorStrip(int error) const {
  char text[256];
  SigRouteErrorText(ctx, error, text);
  SigShowMessageStrip(0, text);
}

void RouteCall::Warn(const char* utf8) const { SHELL_Port().ViewMessageBox(view, utf8, "警　告", plat::MB_OK); }

void RouteCall::TakeNetLine(int32_t net) const {
  int32_t lineNo = 0;
  DDM_GetNetName_lgnet(ctx, net, &lineNo);
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  if (lineNo > 0 && lines) {
    tLL_SetActiveLTblNo(lines, lineNo);
    BTNBAR_FillLineList();
  }
}

bool RouteCall::PickedRats(const SelectObj* sel) const {
  if (!sel || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1) return false;
  void* page = DAM_GetPage(DDM_GetDamHandle(ctx), sel->grp[0]->data[0].pageNo);
  return page && DAM_GetPageCode(page) == kPageCodeRats;
}

int16_t RouteCall::PickedLevel(const SelectObj* sel) const {
  return sel && !PickedRats(sel) ? DDM_GetSelLineLevel(ctx, sel, 0, 0) : 0;
}

int32_t RouteCall::PickedLineNo(const SelectObj* sel) const {
  return sel && !PickedRats(sel) ? DDM_GetSelLineLineNo(ctx, sel, 0, 0) : 0;
}

void RouteCall::Zoom(FmtXY a, FmtXY b) const {
  plat::CallOnUiThread([&] { ViewZoomToArea(a.x, a.y, b.x, b.y, 1.25); });
}

void RouteCall::ShowContrast(int32_t on) const {
  plat::CallOnUiThread([&] { ATRBAR_SetCheck(ATRBAR_CONTRAST, on != 0); });
  FigRepaintView();
}

void RouteCall::FollowContrast(int32_t* shown, int32_t wanted) const {
  if (wanted == *shown) return;
  *shown = wanted;
  ShowContrast(wanted);
}

SelectObj* RouteCall::CatchLineOrRats(SelCondition* cond, FmtXY at) const {
  const FmtXY tol = Tolerance();
  SelectObj* sel = DDM_NetLineOrRatsCatch(ctx, cond, at.x, at.y, tol.x, tol.y);
  if (sel && DDM_GetSelectGrpNum(ctx, sel) > 0 && DDM_GetSelectGrpDataNum(ctx, sel, 0) > 0) return sel;
  if (sel) DDM_SelectObjFree(ctx, sel);
  return nullptr;
}

ProbeStepSession& RouteSteps() {
  static ProbeStepSession steps;  // only the command thread routes
  return steps;
}

int RouteStepsPrime(const FigCmd& c, int routingStep, int result) {
  const DinRequest* top = DIN_TopRequest();
  if (result == 0 && c.ctx && FUNC_GetCurrent() == c.row && top && top->step == routingStep &&
      top->type != DIN_REQ_CLICK)
    RouteSteps().Prime(c.ctx);
  return result;
}

void RouteClearStrip(StepCmd&, const StepAns&) { SigShowMessageStrip(1, nullptr); }

StepNext RouteLineStays(StepCmd&, const StepAns& a) {
  return a.kind == DIN_ANS_LINE ? StepNext::kStay : StepNext::kPass;
}

StepNext RouteAskTakeBack(StepCmd& c, bool takeBack, int step) {
  if (!takeBack) return StepNext::kEnd;
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, step, 0);
  return StepNext::kStay;
}

void RouteStepsAround(StepCommand& d, int routingStep) {
  d.before = [routingStep](StepCmd&, const StepAns& a) {
    SigShowMessageStrip(1, nullptr);
    if (a.kind != DIN_ANS_INPUT || a.step != routingStep) RouteSteps().End();
  };
  d.after = [routingStep](StepCmd& c, int result) { return RouteStepsPrime(c, routingStep, result); };
  d.panel = true;
  d.modesOffShowsData = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNAL_ROUTE;
}

std::string RouteNetNameText(int32_t netNo) {
  char text[256] = {};
  if (netNo >= 1) {
    WPSHandle store = ENGENV_WorkStore();
    DDMContext* ctx = store ? DDM_Open(store) : nullptr;
    SigLin_GetNetNo2NetName(ctx, netNo, text);
    if (ctx) DDM_Close(ctx);
  }
  return text;
}

SelectObj* RouteCall::PickLineOrRats(SelCondition* cond, DinRequest* req, FmtXY* at) const {
  *at = FigCursorPoint(req);
  DIN_DropLastItem(req);
  SelectObj* sel = CatchLineOrRats(cond, *at);
  if (!sel) SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
  return sel;
}

int32_t RouteCall::SelNet(const SelectObj* sel) const {
  int32_t net = -1, word = -1;
  char name[32] = {}, name2[32] = {};
  DDM_NetSelDataNetno(ctx, sel, 0, 0, &net, &word, name, name2);
  return net;
}
