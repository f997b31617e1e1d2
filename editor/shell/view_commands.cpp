// The view commands' handlers.
//
// NOTES ON THE DESIGN
// (1) A handler marks its request busy while it works. The view's area and
//     history are the UI thread's: handlers change them through blocking
//     calls onto it.
#include "editor/shell/view_commands.h"

#include "core/base/grid/grid.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/editops/assign_support.h"
#include "core/tables/system_table.h"
#include "editor/shell/atr_bar.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_command_port.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/screen_port.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_values.h"
#include "editor/shell/view_widget.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

namespace {

// What the area zoom and the pan put back at their end: the button bar's data
// kind, kept in their run.
struct FrozenState {
  int dataKind = 0;
};

// The edge catch mode kept in the relative base point's run while the point
// is asked.
struct RelativeBaseState {
  int keptEdgeMode = 0;
};

template <class F>
void OnUi(F f) {
  plat::CallOnUiThread(f);
}

// A command that finishes within its start call: busy around the work.
template <class F>
int Instant(DinRequest* req, F f) {
  const int was = DIN_SetBusy(req, 1);
  f();
  DIN_SetBusy(req, was);
  return 0;
}

void Invalidate(int erase) {
  OnUi([erase] { VIEW_Invalidate(nullptr, erase, 1); });
}

int Toggle(int32_t (*get)(EnvironTable*), int32_t (*set)(EnvironTable*, int32_t)) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (env) set(env, !get(env));
  return env ? 1 : 0;
}

// Menu and buttons off while a box or centre is asked: the main menu's
// top-level items, the button bar's level, VIA and line buttons and the
// attribute bar's pin-name and rats buttons.
void MenuAndButtons(bool on) {
  OnUi([on] {
    if (MainCommandPort* port = ROUTE_Port()) port->EnableMenuBar(on);
    BTNBAR_EnableLevelBtn(on);
    BTNBAR_EnableViaBtn(on);
    BTNBAR_EnableLineBtn(on);
    ATRBAR_Enable(ATRBAR_PIN, on);
    ATRBAR_Enable(ATRBAR_RATS, on);
  });
}

int StartRequest(const FuncTblRec* row, int type, int prompt, int work_catch) {
  if (!FUNC_Begin(row)) return 0;
  DinRequest* r = CreateRequest(row->funcNo, type, 0, prompt, 0, nullptr, work_catch);
  if (!r || !DIN_PushRequest(r)) FUNC_End(row);
  return 0;
}

// The area zoom's or the pan's start: menus and buttons off while it asks.
int StartFrozen(const FuncTblRec* row, int type, int prompt) {
  MenuAndButtons(false);
  int kind = BAR_DATA_NONE;
  OnUi([&] { kind = VIEW_GetState() ? VIEW_GetState()->barDataKind : BAR_DATA_NONE; });
  const int r = StartRequest(row, type, prompt, 0);
  FUNC_RunState<FrozenState>(row).dataKind = kind;
  return r;
}

int EndFrozen(DinRequest* req, const FuncTblRec* row) {
  const int kind = FUNC_RunState<FrozenState>(row).dataKind;
  DIN_CloseRequestsEnd(1, req, row);
  MenuAndButtons(true);
  SHELL_Port().SetButtonBarDataKind(kind);
  return 0;
}

// The answers the area zoom and the pan share besides their input: finish
// beeps and keeps the request, back (with nothing to drop) and terminate
// end the command, others go to the menu selection.
int FrozenOther(DinRequest* req, const FuncTblRec* row, int kind) {
  if (kind == DIN_ANS_FINISH) {
    SHELL_Port().MessageBeep(plat::MB_ICONASTERISK);
    DIN_SetBusy(req, 0);
    return 0;
  }
  if (kind == DIN_ANS_BACK || kind == DIN_ANS_TERMINATE) return EndFrozen(req, row);
  DIN_SetBusy(req, 0);
  return 2;
}

// Shows the part the assign entry remembered, held for the while, in a box
// about p as large as twice its outline's spread, and forgets it. False when
// no part is remembered.
bool ShowAssignPart(const int32_t p[2]) {
  SymbolRec* part = DDM_PanAssGetQnSymAdr();
  if (!part) return false;
  const WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  part->head |= kPdpHeld;
  int32_t lo[2], hi[2];
  VIEW_CenteredBounds(p, part->body, lo, hi);
  OnUi([&] { ViewZoomToArea(lo[0], lo[1], hi[0], hi[1], 2.0, 0); });
  part->head &= ~kPdpHeld;
  DDM_PanAssSetQnSymAdr(nullptr);
  if (ctx) DDM_Close(ctx);
  return true;
}

}  // namespace

int CMD_ZoomArea(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag == 0) {
    return StartFrozen(row, DIN_REQ_BOX, PROMPT_ZOOM_BOX);
  }
  DIN_SetBusy(req, 1);
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      int32_t a[2], b[2];
      DIN_GetItemPoint(req, 1, &a[0], &a[1]);
      DIN_GetItemPoint(req, 2, &b[0], &b[1]);
      DIN_DropLastItem(req);
      DIN_DropLastItem(req);
      OnUi([&] { VIEW_ZoomArea(a[0], a[1], b[0], b[1], 1); });
      return EndFrozen(req, row);
    }
    case DIN_ANS_BACK:
      if (DIN_GetItemCount(req) > 0) {
        DIN_DropLastItem(req);
        DIN_SetBusy(req, 0);
        return 0;
      }
      return EndFrozen(req, row);
    default:
      return FrozenOther(req, row, DIN_GetAnswerKind(req));
  }
}

namespace {
// One zoom step; the wheel's step carries its pointer as the answer's data.
int ZoomStep(DinRequest* req, bool up) {
  const auto* at = static_cast<const ViewZoomAnchor*>(DIN_GetAnswerData(req));
  const ViewZoomAnchor where = at ? *at : ViewZoomAnchor{};
  return Instant(req, [&] { OnUi([&] { VIEW_ZoomStepAt(up, VIEW_EnvRate(), at ? &where : nullptr); }); });
}
}  // namespace

int CMD_ZoomDown(const FuncTblRec*, int, DinRequest* req) { return ZoomStep(req, false); }
int CMD_ZoomUp(const FuncTblRec*, int, DinRequest* req) { return ZoomStep(req, true); }

int CMD_Pan(const FuncTblRec* row, int flag, DinRequest* req) {
  if (flag == 0) {
    DDM_PanAssSetQnSymAdr(nullptr);
    return StartFrozen(row, DIN_REQ_POINT, PROMPT_CENTRE);
  }
  DIN_SetBusy(req, 1);
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT: {
      int32_t p[2];
      DIN_GetItemPoint(req, 1, &p[0], &p[1]);
      DIN_DropLastItem(req);
      OnUi([&] {
        if (ViewWndState* st = VIEW_GetState()) VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
      });
      if (ShowAssignPart(p)) return EndFrozen(req, row);
      OnUi([&] {
        ViewWndState* st = VIEW_GetState();
        if (!st) return;
        VIEW_EnvSetCenter(p[0], p[1]);
        VIEW_SetArea(st, p[0], p[1], st->x2 - st->x1, st->y1 - st->y2);
        VIEW_Invalidate(nullptr, 1, 1);
      });
      return EndFrozen(req, row);
    }
    default:
      return FrozenOther(req, row, DIN_GetAnswerKind(req));
  }
}

int CMD_ZoomByFactor(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    if (EnvironTable* env = ENV_Of(DDM_SessionContext())) ENV_SetScaleManualChange(env, 1);
  });
}

int CMD_Redraw(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] { Invalidate(1); });
}

int VIEW_StepInputGrid(bool next) {
  GrdObject* obj = SYS_GetGridBlock(DDM_SessionContext());
  GrdGroup* g = GRD_GetInpGridGroup(obj, GRD_GetCurrentGridGroupNo(obj));
  if (!g) return 0;
  const int s = g->activeSlot;
  auto filled = [&](int i) {
    const int16_t v = g->slots[i];
    return v != kGrdEmptySlot;
  };
  int found = -1;
  if (next) {
    for (int i = s + 1; i < kGrdSlots && found < 0; ++i)
      if (filled(i)) found = i;
    for (int i = 0; i < s && found < 0; ++i)
      if (filled(i)) found = i;
  } else {
    for (int i = s - 1; i >= 0 && found < 0; --i)
      if (filled(i)) found = i;
    for (int i = kGrdSlots - 1; i > s && found < 0; --i)
      if (filled(i)) found = i;
  }
  if (found < 0) return 0;
  g->activeSlot = static_cast<int16_t>(found);
  SETBAR_ShowGridName();
  return 1;
}

int CMD_InputGridNext(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    if (VIEW_StepInputGrid(true)) Invalidate(1);
  });
}
int CMD_InputGridPrev(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    if (VIEW_StepInputGrid(false)) Invalidate(1);
  });
}

int CMD_FitAll(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    const WPSHandle store = ENGENV_WorkStore();
    DDMContext* ctx = store ? DDM_Open(store) : nullptr;
    if (!ctx) return;
    FmtXY maxPt{}, minPt{};
    const int32_t count =
        FIG_AllDataCount(ctx, &maxPt, &minPt, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    DDM_Close(ctx);
    if (count == 0) return;
    OnUi([&] { VIEW_FitExtent(minPt.x, minPt.y, maxPt.x, maxPt.y); });
  });
}

int CMD_PrevArea(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] { OnUi([] { VIEW_PreviousArea(); }); });
}
int CMD_AreaHistoryBack(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] { OnUi([] { VIEW_HistoryBack(); }); });
}
int CMD_AreaHistoryForward(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] { OnUi([] { VIEW_HistoryForward(); }); });
}

int CMD_RelativeBasePoint(const FuncTblRec* row, int flag, DinRequest* req) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  if (flag == 0) {
    if (ENGENV_GetRelZahyou()) {
      ENGENV_SetRelZahyou(0);
      return 0;
    }
    SHELL_Port().ShowZahyouMode(ZAHYOU_REL, 1);
    const int kept = env ? ENV_GetEdgeCatchMode(env) : 0;
    if (env) ENV_SetEdgeCatchMode(env, 0);
    const int r = StartRequest(row, DIN_REQ_POINT, PROMPT_BASE_POINT, 1);
    FUNC_RunState<RelativeBaseState>(row).keptEdgeMode = kept;
    return r;
  }
  DIN_SetBusy(req, 1);
  const int kind = DIN_GetAnswerKind(req);
  if (kind == DIN_ANS_INPUT) {
    int32_t p[2];
    DIN_GetItemSnapPoint(req, 1, &p[0], &p[1]);
    ENGENV_SetRelZahyou(1);
    VIEW_MarkRelBase(p[0], p[1]);
    if (env) ENV_SetRelBasePnt(env, FmtXY{p[0], p[1]});
    DIN_DropLastItem(req);
  } else if (kind != DIN_ANS_FINISH && kind != DIN_ANS_BACK && kind != DIN_ANS_TERMINATE) {
    DIN_SetBusy(req, 0);
    return 2;
  }
  SHELL_Port().ShowZahyouMode(ZAHYOU_REL, 0);
  if (env) ENV_SetEdgeCatchMode(env, FUNC_RunState<RelativeBaseState>(row).keptEdgeMode);
  DIN_CloseRequestsEnd(1, req, row);
  return 0;
}

int CMD_ToggleGrid(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    Toggle(ENV_GetGridVisible, ENV_SetGridVisible);
    Invalidate(1);
  });
}
int CMD_ToggleOrigin(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    Toggle(ENV_GetGentenVisible, ENV_SetGentenVisible);
    Invalidate(1);
  });
}

int CMD_ToggleAssignNames(const FuncTblRec*, int, DinRequest* req) {
  return Instant(req, [] {
    EnvironTable* env = ENV_Of(DDM_SessionContext());
    Invalidate(env && ENV_GetAssignDisp(env) ? 0 : 1);
  });
}

int CMD_ToggleRats(const FuncTblRec* row, int, DinRequest* req) {
  return Instant(req, [row] {
    if (!FUNC_Begin(row)) return;
    Invalidate(1);
    FUNC_End(row);
  });
}

void CMD_AssignZoom() {
  int32_t p[2];
  if (AssignPinJump(VIEW_GetHwnd(), p) == 1) {
    if (ViewWndState* st = VIEW_GetState()) VIEW_PushArea(st->x1, st->y1, st->x2, st->y2);
    ShowAssignPart(p);
  }
  SHELL_Port().SetStatusText(DIN_GetMessage(DIN_GetPromptNo(DIN_TopRequest())));
}
