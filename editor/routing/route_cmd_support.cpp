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

// Both notices go out through this one call. Only the code, subMode and net vary.
void Notice(uint32_t code, int32_t subMode, int32_t net) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, code, subMode, net, 0, 0, 0, 0, 0, nullptr);
}
}  // namespace

std::string RouteText(const char* utf8) { return plat::ToSjis(utf8); }

// Taking a net sends the in-use notice with subMode 1 between two access warning resets. Releasing
// it sends only the in-use notice with subMode 0.
void RouteNetNotice(int32_t net, bool take) {
  if (!take) {
    Notice(kNetInUse, 0, net);
    return;
  }
  Notice(kAccessWarningReset, 0, 0);
  Notice(kNetInUse, 1, net);
  Notice(kAccessWarningReset, 0, 0);
}

int16_t RouteActiveLevel(const StepCmd& c) {
  DataPH* t = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr;
  return t ? TLV_GetActiveLevel(t) : 0;
}

// A level of 0 or less changes nothing and refreshes nothing, so the 0 that RouteActiveLevel gives
// without a table can be passed on harmlessly.
void RouteSetLevel(const StepCmd& c, int16_t level, int32_t contrast) {
  DataPH* t = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr;
  if (!t || level <= 0) return;
  TLV_SetActiveLevel(t, level);
  RouteShowLevel(contrast);
}

// The level list is refilled on each call, but the view is repainted only when contrast is on.
// Callers that pass 0 skip the repaint.
void RouteShowLevel(int32_t contrast) {
  if (contrast) FigRepaintView();
  BTNBAR_FillLevelList();
}

void RouteRedrawForHighlight() { FigRepaintView(); }

// The batch holds no edit, only the whole-view repaint, which is requested before the commit.
void RouteRepaintWhole(const StepCmd& c) {
  EditBatch batch(c.view);
  batch.Kind<SigEditKind>().Carried(false);
  batch.RepaintWhole();
  batch.Commit(c.ctx);
}

bool RoutePlaneLevel(const StepCmd& c, int16_t level) {
  DataPH* t = c.ctx ? DDM_Open_LevelTable(c.ctx) : nullptr;
  return t && level > 0 && TLV_GetPosiNega(t, level) != 0;
}

// 0 means either a line of zero width or no context or table. RouteChange's zero-width question
// treats both alike.
int32_t RouteActiveLineWidth(const StepCmd& c) {
  void* lines = c.ctx ? DDM_Open_LineLineTable(c.ctx) : nullptr;
  return lines ? TLL_Get_ZLinWidth(lines, TLL_GetActiveLTblNo(lines)) : 0;
}

// The lock is read from the session's environment table, not from the command's context. LineTo
// hands over a bend point only for modes 2 and 3.
int RouteLockMode(const StepCmd&) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetLock(env) : 0;
}

void RouteLock(int on) { SETBAR_EnableLock(on); }

// Three display units each way, converted through the view's display context, which has to be
// released again. Without a view or display context the tolerance is zero.
FmtXY RouteTolerance(const StepCmd& c) {
  DisplaySC* sc = c.view ? DSP_GetDisplaySC(c.view, nullptr, nullptr) : nullptr;
  if (!sc) return {0, 0};
  const FmtXY t = DSP_DWtoLWz(sc, 3, 3);
  DSP_ReleaseSC(c.view, sc);
  return t;
}

// An empty buffer gives the fallback, so taking back the last element returns the current point to
// the route's start.
FmtXY RouteLastPoint(const StepCmd& c, const SigPlaceTmp* buffer, FmtXY fallback) {
  if (!buffer || buffer->count <= 0) return fallback;
  const int64_t p = DDM_SigPlace_TmpGetLastPoint(c.ctx, buffer, fallback.x, fallback.y);
  // The point comes packed, x in the low 32 bits and y in the high. For example 0x00000002FFFFFFFF
  // gives x = -1 and y = 2.
  return {static_cast<int32_t>(p & 0xFFFFFFFF), static_cast<int32_t>(p >> 32)};
}

void RouteErrorStrip(const StepCmd& c, int error) {
  char text[256];
  SigRouteErrorText(c.ctx, error, text);
  SigShowMessageStrip(0, text);
}

void RouteWarn(const StepCmd& c, const char* utf8) { SHELL_Port().ViewMessageBox(c.view, utf8, "警　告", plat::MB_OK); }

void RouteTakeNetLine(const StepCmd& c, int32_t net) {
  int32_t lineNo = 0;
  DDM_GetNetName_lgnet(c.ctx, net, &lineNo);
  void* lines = c.ctx ? DDM_Open_LineLineTable(c.ctx) : nullptr;
  // A net without a positive line number leaves the active line as it was.
  if (lineNo > 0 && lines) {
    tLL_SetActiveLTblNo(lines, lineNo);
    BTNBAR_FillLineList();
  }
}

// Only the first item of the first group decides, by the code of the page it is stored on. A null
// or empty selection counts as not rats.
bool RoutePickedRats(const StepCmd& c, const SelectObj* sel) {
  if (!sel || sel->grpNum < 1 || !sel->grp[0] || sel->grp[0]->count < 1) return false;
  void* page = DAM_GetPage(DDM_GetDamHandle(c.ctx), sel->grp[0]->data[0].pageNo);
  return page && DAM_GetPageCode(page) == kPageCodeRats;
}

// 0 for a null selection or a rats line, whose own level is not reported. RoutePickedLineNo
// follows the same rule.
int16_t RoutePickedLevel(const StepCmd& c, const SelectObj* sel) {
  return sel && !RoutePickedRats(c, sel) ? DDM_GetSelLineLevel(c.ctx, sel, 0, 0) : 0;
}

int32_t RoutePickedLineNo(const StepCmd& c, const SelectObj* sel) {
  return sel && !RoutePickedRats(c, sel) ? DDM_GetSelLineLineNo(c.ctx, sel, 0, 0) : 0;
}

void RouteZoom(const StepCmd&, FmtXY a, FmtXY b) {
  plat::CallOnUiThread([&] { ViewZoomToArea(a.x, a.y, b.x, b.y, 1.25); });
}

void RouteShowContrast(const StepCmd&, int32_t on) {
  plat::CallOnUiThread([&] { ATRBAR_SetCheck(ATRBAR_CONTRAST, on != 0); });
  FigRepaintView();
}

void RouteFollowContrast(const StepCmd& c, int32_t* shown, int32_t wanted) {
  // Without a change there is no repaint. *shown is the caller's record of what is displayed.
  if (wanted == *shown) return;
  *shown = wanted;
  RouteShowContrast(c, wanted);
}

// A non-null result has at least one item in group 0, and the caller must free it. An empty
// selection is freed here and reported as null.
SelectObj* RouteCatchLineOrRats(const StepCmd& c, SelCondition* cond, FmtXY at) {
  const FmtXY tol = RouteTolerance(c);
  SelectObj* sel = DDM_NetLineOrRatsCatch(c.ctx, cond, at.x, at.y, tol.x, tol.y);
  if (sel && DDM_GetSelectGrpNum(c.ctx, sel) > 0 && DDM_GetSelectGrpDataNum(c.ctx, sel, 0) > 0) return sel;
  if (sel) DDM_SelectObjFree(c.ctx, sel);
  return nullptr;
}

ProbeStepSession& RouteSteps() {
  static ProbeStepSession steps;  // only the command thread routes
  return steps;
}

// Primes the step session only if the command goes on, is still the current one and waits at its
// routing step. The click test matters because a question can share that step number, as in route
// change. The result passes through unchanged, so a handler can return this call directly.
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

// With something to take back, the command stays and a click request asks first. Its answer
// arrives under the given step.
StepNext RouteAskTakeBack(StepCmd& c, bool takeBack, int step) {
  if (!takeBack) return StepNext::kEnd;
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, step, 0);
  return StepNext::kStay;
}

// Hooks that run around each answer. The lambdas copy routingStep because they are called after
// this function has returned.
void RouteStepsAround(StepCommand& d, int routingStep) {
  d.before = [routingStep](StepCmd&, const StepAns& a) {
    SigShowMessageStrip(1, nullptr);
    // Only a point given at the routing step may use the primed session. Any other answer ends it,
    // and the after hook primes it again if routing still waits.
    if (a.kind != DIN_ANS_INPUT || a.step != routingStep) RouteSteps().End();
  };
  d.after = [routingStep](StepCmd& c, int result) { return RouteStepsPrime(c, routingStep, result); };
  d.panel = true;
  d.modesOffShowsData = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNAL_ROUTE;
}

// Opens its own context on the work store for the lookup and closes it again, so no command
// context is needed. A number below 1 gives an empty text.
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

SelectObj* RoutePickLineOrRats(const StepCmd& c, SelCondition* cond, DinRequest* req, FmtXY* at) {
  *at = FigCursorPoint(req);
  // The point has to be read before its item is dropped from the request. *at is set even when
  // nothing is caught.
  DIN_DropLastItem(req);
  SelectObj* sel = RouteCatchLineOrRats(c, cond, *at);
  if (!sel) SHELL_Port().MessageBeep(plat::MB_ICONINFORMATION);
  return sel;
}

// The net of the first item in the first group. It stays -1 if the lookup sets nothing.
int32_t RouteSelNet(const StepCmd& c, const SelectObj* sel) {
  int32_t net = -1, word = -1;
  char name[32] = {}, name2[32] = {};
  DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &net, &word, name, name2);
  return net;
}
