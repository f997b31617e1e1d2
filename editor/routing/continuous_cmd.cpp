// Continuous routing: the signal lines of one net entered point by point
// from a pin, signal via or signal line of the net. Each click appends a line
// to the routing buffer; a click on the last point changes the level with a
// via. A route ends by itself on an element of its net or by the finish,
// and is registered when the next route starts or the command ends.
//
// NOTES ON THE DESIGN
// (1) The request's step carries the state: 0 the start pick (a finished
//     route may be pending in the buffer), 1 routing.
// (2) A buffer that cannot grow leaves no consistent route: the route is
//     dropped (the net released, the buffer ended) with an error beep and
//     a message, and the start pick is on top again.
// (3) The registration reports each line and via as it stores them; it ends
//     through an edit batch that draws the whole view again. The net's
//     highlight and the contrast view are display only (route_cmd_support).
#include <cstring>

#include "core/base/rubber/rubber_steps.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_regist.h"
#include "core/editops/sig_place_rollback.h"
#include "core/editops/sig_place_via.h"
#include "core/tables/line_table.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/net_group_query.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_net_display.h"
#include "core/select/same_net_checks.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/continuous_cmd.h"
#include "editor/routing/level_popup.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/routing_remembered.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kStart = 0, kRouting = 1;

struct ContState {
  int n = 0;  // items appended since the route started; 0: nothing pending
  SigPlaceTmp* buf = nullptr;
  SelCondition* cond = nullptr;
  int32_t net = 0, phys = 0;
  FmtXY S{}, L{};
  bool viaJust = false;
  int32_t displayed = 0;
  int32_t baseLen = 0, routedLen = 0;
  int32_t contrast = 0;
  bool rtCheck = false;
  int32_t startVia = 0;
  bool startViaChanged = false;
};
// What a run keeps between its steps: its run's (FUNC_RunState).
ContState& StateOf(const FigCmd& c) { return FUNC_RunState<ContState>(c.row); }

struct Cont {
  FigCmd& c;
  ContState& s = StateOf(c);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  RubberList* Band() { return SigStringRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm); }
  void Rubber(DinRequest* req) {
    FigCmd::SetRubber(req, Band());
    FigCmd::SetRubberPoint(req, s.L);
  }
  void RtClear() {
    if (s.rtCheck) SigClearRtDrcError();
  }
  void RtShow() {
    if (s.rtCheck) SigShowRtDrcMessage();
  }
  void Highlight(bool on) {
    if (on && s.net) {
      DDM_SigNetDataDisp_Net(c.ctx, c.view, s.net, 1, 1, 1, 1);
      s.displayed = s.net;
    } else if (!on && s.displayed) {
      DDM_SigNetDataDisp_Net(c.ctx, c.view, s.displayed, 0, 1, 1, 1);
      s.displayed = 0;
    }
  }
  void ShowLength() {
    SigReportNetLength(s.net, SigRouteShowSelNetLength(c.ctx, kContRoutePanelNo, s.baseLen, nullptr, 0, s.routedLen, 1));
  }
  void EndBuffer() {
    if (s.buf) DDM_SigPlace_TmpEnd(c.ctx, s.buf);
    s.buf = nullptr;
  }
  void RegisterPending() {
    if (s.n > 0 && s.buf) {
      RouteNetNotice(s.net, false);
      DDM_SigPlace_Regist(c.ctx, c.view, s.buf);
      RouteRepaintWhole(c);
    }
    EndBuffer();
    s.n = 0;
  }
  void Message(int code) {
    char t[256];
    SigPlaceErrText(c.ctx, code, t);
    SigShowMessageStrip(0, t);
  }
  void Taken(DinRequest* req, FmtXY at) {
    ++s.n;
    s.L = at;
    Rubber(req);
  }

  void Leave() {
    RouteSteps().End();
    Highlight(false);
    SigPanel_ClearNetTip();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    SigEnableViaButton(1);
    BTNBAR_SetViaKind(1);
    RouteLock(0);
  }

  StepNext Start() {
    RouteSteps().End();
    if (RouteActiveLineWidth(c) == 0) RouteWarn(c, "サイズゼロのラインが指定されています");
    if (DDM_GetDefViaUse(c.ctx)) BTNBAR_SetViaKind(2);
    RouteLock(set.angleLock ? 1 : 0);
    s = ContState{};
    s.contrast = set.contrast;
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    RtClear();
    c.Push(DIN_REQ_POINT, PROMPT_ENTER_CONTINUOUS_LINE, kStart, 0);
    RoutePanel_Show(c.ctx, kContRoutePanelNo);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    return StepNext::kStay;
  }

  int Pick(DinRequest* req) {
    FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    if (set.routeLevelCount < 1) {
      RouteWarn(c, "配線レベルの指定がありません");
      return 0;
    }
    if (RouteActiveLineWidth(c) == 0) RouteWarn(c, "サイズゼロのラインが指定されています");
    RegisterPending();
    const FmtXY tol = RouteTolerance(c);
    int32_t net = 0, number = 0;
    FmtXY point{};
    int16_t level = 0;
    const int kind = DDM_SigDataCheck(c.ctx, s.cond, at.x, at.y, tol.x, tol.y, &net, &number, &point, &level);
    if (kind == 0) return 0;
    s.net = net;
    s.phys = number;
    RouteNetNotice(s.net, true);
    at = point;
    int16_t smd = 0;
    if (kind == 1 && level > 0) {
      RouteSetLevel(c, level, 0);
    } else if (kind != 1 && DDM_SMDPinCheck(c.ctx, s.net, at.x, at.y, &smd) && smd > 0) {
      RouteSetLevel(c, smd, 0);
    }
    s.buf = DDM_SigPlace_TmpStart(c.ctx);
    if (!s.buf) {
      c.Beep(plat::MB_ICONERROR);
      RouteNetNotice(s.net, false);
      return 0;
    }
    s.S = s.L = at;
    c.Push(DIN_REQ_POINT_LOCK, PROMPT_ENTER_CONTINUOUS_LINE, kRouting, 1, Band(), &s.L);
    SigEnableViaButton(0);
    int32_t lineNo = 0;
    const char* name = DDM_GetNetName_lgnet(c.ctx, s.net, &lineNo);
    SigPanel_SetNetName(kContRoutePanelNo, name ? name : "");
    RouteTakeNetLine(c, s.net);
    Highlight(true);
    s.routedLen = 0;
    s.baseLen = SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kContRoutePanelNo, s.net));
    return 0;
  }

  // The buffer could not grow: the route is dropped.
  void Drop() {
    RouteSteps().End();
    c.Beep(plat::MB_ICONERROR);
    RouteNetNotice(s.net, false);
    Highlight(false);
    EndBuffer();  // a refused growth leaves the old block whole and the caller's
    s.n = 0;
    c.CloseTop();
    SigEnableViaButton(1);
    SigShowMessageStrip(0, RouteText("メモリが不足したため配線を中止しました").c_str());
  }

  void AddLine(DinRequest* req, FmtXY cur, FmtXY lock) {
    s.viaJust = false;
    s.startViaChanged = false;
    bool viaTried = false;
    for (;;) {
      FmtXY from = s.L, to = cur, bend = lock;
      const int mode = RouteLockMode(c);
      int res = 0;
      int32_t len = 0;
      RtClear();
      RouteSteps().Begin();
      SigPlaceTmp* b = DDM_SigPlace_TmpAddLine(c.ctx, c.view, s.buf, &s.S, &from, mode == 2 || mode == 3 ? &bend : nullptr,
                                               &to, s.net, s.phys, 0, 0, 1, 0, 0, &res, &len, 1, s.rtCheck ? 1 : 0);
      RtShow();
      if (!b) {
        Drop();
        return;
      }
      s.buf = b;
      if (res == -41) {
        if (!viaTried && !DDM_ViaPinExistCheck(c.ctx, s.net, s.L.x, s.L.y)) {
          viaTried = true;
          const int16_t l = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
          int vres = 0;
          RouteSteps().Begin();
          SigPlaceTmp* v = DDM_SigPlace_TmpAddVia(c.ctx, c.view, s.buf, l > 0 ? l : RouteActiveLevel(c), s.L.x, s.L.y,
                                                  s.net, s.phys, 1, &vres, s.rtCheck ? 1 : 0);
          if (!v) {
            Drop();
            return;
          }
          s.buf = v;
          if (vres >= 0) {
            if (s.n > 0) ++s.n;
            continue;
          }
          Message(vres);
          c.Beep(plat::MB_ICONERROR);
          c.Beep(plat::MB_ICONERROR);
        }
        Message(-41);
        c.Beep(plat::MB_ICONERROR);
        return;
      }
      if (res == -53) {
        SigShowMessageStrip(0, RouteText("フラッシュの設定が無いので接続できません").c_str());
        c.Beep(plat::MB_ICONERROR);
        if (s.n > 0) {
          c.CloseTop();
          c.Push(DIN_REQ_POINT_LOCK, PROMPT_ADD_CORNER, kRouting, 0, Band(), &s.L);
        }
        return;
      }
      if (res < 0) {
        Message(res);
        c.Beep(plat::MB_ICONERROR);
        return;
      }
      if (!ROUTING_Remembered().continuousWarnOff && RouteActiveLineWidth(c) == 0 &&
          SHELL_Port().ViewMessageBox(c.view, "サイズゼロのラインが指定されています\nワーニング表示を続けますか？",
                                      "警　告", plat::MB_YESNO) == plat::IDNO)
        ROUTING_Remembered().continuousWarnOff = true;
      s.routedLen += len;
      ShowLength();
      Taken(req, RouteLastPoint(c, s.buf, to));
      if (res >= 12) {
        RouteSteps().End();  // the highlight goes off: a write
        c.CloseTop();
        SigEnableViaButton(1);
        Highlight(false);
        // The net's pins come back from the highlight painted alone in the
        // level colours, over the route that waits to be registered: the
        // view is drawn again, the waiting route with it.
        RouteRedrawForHighlight();
      }
      return;
    }
  }

  // The level for a via or for the start: false when the user dismissed the
  // choice. *plane: -1 no list shown, 0 a level chosen, 1 the thermal row.
  bool Choose(int* plane, int* choice) {
    *plane = -1;
    *choice = 0;
    if (set.routeLevelCount == 2) {
      SigSetRouteLevel(c.ctx, RouteActiveLevel(c));
    } else if (set.routeLevelCount >= 3) {
      *choice = LevelPopup(c.view, s.L.x, s.L.y);
      if (*choice == 0) return false;
      *plane = *choice == 2 ? 1 : 0;
    }
    return true;
  }

  void LevelChange(DinRequest* req) {
    int plane = -1, choice = 0;
    if (s.n == 0) {
      const int16_t was = RouteActiveLevel(c);
      if (!Choose(&plane, &choice)) return;
      if (choice == 2) {
        s.startVia = 0;
        if (DDM_ViaPinExistCheckGet(c.ctx, c.view, s.net, s.S.x, s.S.y, 0, &s.startVia) && s.startVia) {
          if (!DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(c.ctx, c.view, s.net, was, 1, s.S.x, s.S.y)) return;
          s.startViaChanged = true;
        }
      }
      RouteShowLevel(s.contrast);
      return;
    }
    if (s.viaJust) {
      c.Beep(plat::MB_ICONERROR);
      Rubber(req);
      return;
    }
    if (!Choose(&plane, &choice)) return;
    const int16_t lineLevel = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
    int res = 0;
    RtClear();
    RouteSteps().Begin();
    SigPlaceTmp* b = DDM_SigPlace_TmpAddVia_PlnCheck(c.ctx, c.view, s.buf, lineLevel, s.L.x, s.L.y, s.net, s.phys, 1,
                                                     plane, &res, s.rtCheck ? 1 : 0);
    RtShow();
    if (!b) {
      c.Beep(plat::MB_ICONERROR);
      Rubber(req);
      RouteSetLevel(c, lineLevel, 0);
      return;
    }
    s.buf = b;
    if (res < 0) {
      c.Beep(plat::MB_ICONERROR);
      Message(res);
      c.Beep(plat::MB_ICONERROR);
      Rubber(req);
      RouteSetLevel(c, lineLevel, 0);
      s.viaJust = false;
      return;
    }
    if (DDM_GetDefViaUse(c.ctx) && RoutePlaneLevel(c, RouteActiveLevel(c))) RouteSetLevel(c, lineLevel, 0);
    RouteShowLevel(s.contrast);
    s.viaJust = true;
    Taken(req, s.L);
  }

  // Back while routing: the last line or via rolled out of the routing
  // buffer (nothing is in the design before the registration), the level
  // and length shown as before it.
  void DropLast(DinRequest* req) {
    const uint16_t type = DDM_SigPlace_TmpGetLastDataType(c.ctx, s.buf);
    int32_t len = 0;
    if (SigPlaceTmp* b = DDM_SigPlace_TmpRollback(c.ctx, c.view, s.buf, &len)) s.buf = b;
    if (type == kPlaceItemVia) {
      const int16_t l = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
      if (l > 0) RouteSetLevel(c, l, s.contrast);
      s.viaJust = false;
    } else {
      s.routedLen -= len;
      ShowLength();
    }
    s.L = RouteLastPoint(c, s.buf, s.S);
    --s.n;
    if (req) Rubber(req);
  }

  StepNext Finish(int step) {
    Highlight(false);
    s.startViaChanged = false;
    if (step == kRouting && s.n > 0) {
      const int16_t ratsLevel = SigLin_GetRatsLevelFromNetNo(c.ctx, s.net);
      const int32_t ratsLine = SigLin_GetRatsLineNoFromNetNo(c.ctx, s.net);
      SigRouteSettings* shared = SigRoute_Settings();
      SigStore(shared->netRatsLevel, ratsLevel);
      SigStore(shared->contRatsLineNo, ratsLine);
      FmtXY pin{};
      if (set.ratsGenerate && ratsLevel > 0 && ratsLine > 0 &&
          DDM_GetNearPinPoint_Lgnet(c.ctx, s.L.x, s.L.y, s.net, &s.S, &pin)) {
        int res = 0;
        int32_t len = 0;
        SigPlaceTmp* b = DDM_SigPlace_TmpAddRats(c.ctx, c.view, s.buf, s.L.x, s.L.y, pin.x, pin.y, s.net, s.phys,
                                                 ratsLevel, ratsLine, &res, &len);
        if (!b) {
          c.Beep(plat::MB_ICONERROR);
          return StepNext::kStay;
        }
        s.buf = b;
        if (res >= 0) ++s.n;
      }
      c.CloseTop();
      SigEnableViaButton(1);
      return StepNext::kStay;
    }
    if (step == kRouting) {
      RouteNetNotice(s.net, false);
      EndBuffer();
      return StepNext::kEnd;
    }
    RegisterPending();
    return StepNext::kEnd;
  }

  StepNext Back(DinRequest* req, int step) {
    if (step == kStart) {
      if (s.n > 0 && s.buf) {
        Highlight(true);
        DropLast(nullptr);
        c.Push(DIN_REQ_POINT_LOCK, PROMPT_ADD_CORNER, kRouting, 0, Band(), &s.L);
        return StepNext::kStay;
      }
      EndBuffer();
      return StepNext::kEnd;
    }
    if (s.n == 0) {
      if (s.startViaChanged) {
        DDM_ViaPinExistCheckGet(c.ctx, c.view, s.net, s.S.x, s.S.y, 0, &s.startVia);
        s.startViaChanged = false;
      }
      RouteNetNotice(s.net, false);
      Highlight(false);
      EndBuffer();
      c.CloseTop();
      SigEnableViaButton(1);
      return StepNext::kStay;
    }
    Highlight(true);
    DropLast(req);
    return StepNext::kStay;
  }

  // The point given: a line to it, or on the last point a level change.
  void Input(DinRequest* req) {
    FmtXY cur{}, lock{};
    DIN_GetItemSnapPoint(req, 1, &cur.x, &cur.y);
    DIN_GetItemLockPoint(req, 1, &lock.x, &lock.y);
    DIN_DropLastItem(req);
    if (cur.x != s.L.x || cur.y != s.L.y)
      AddLine(req, cur, lock);
    else
      LevelChange(req);
  }
  void Panel(DinRequest* req, int step) {
    switch (DIN_GetAnswerValue(req)) {
      case kRouteDrc: s.rtCheck = set.routeMode >= kSigRouteModeDrc; break;
      case kRouteContrast: RouteFollowContrast(c, &s.contrast, set.contrast); break;
      case kRouteAngleLock: RouteLock(set.angleLock ? 1 : 0); break;
      case kRouteClearanceOn:
      case kRouteClearance:
        if (step == kRouting) Rubber(req);
        break;
      default: break;
    }
  }
  // A key 'X' while routing changes the level; the active line's change
  // shows in the band.
  StepNext Other(const StepAns& a) {
    if (a.kind == DIN_ANS_CHAR) {
      if ((a.Value() == 'X' || a.Value() == 'x') && a.step == kRouting) LevelChange(a.req);
      return StepNext::kStay;
    }
    if (a.kind != DIN_ANS_LINE) return StepNext::kPass;
    if (a.step == kRouting) Rubber(a.req);
    return StepNext::kStay;
  }
};

StepCommand ContinuousCommand() {
  using A = const StepAns&;
  StepCommand d;
  d.steps = {
      {.step = kStart,
       .input = StepOn(&Cont::Pick),
       .finish = StepAs<Cont>([](Cont& r, A) { return r.Finish(kStart); }),
       .back = StepAs<Cont>([](Cont& r, A a) { return r.Back(a.req, kStart); }),
       .terminate = StepAs<Cont>([](Cont& r, A) {
         r.RegisterPending();
         return StepNext::kEnd;
       }),
       .closable = 1},
      {.step = kRouting,
       .input = StepOn(&Cont::Input),
       .finish = StepAs<Cont>([](Cont& r, A) { return r.Finish(kRouting); }),
       .back = StepAs<Cont>([](Cont& r, A a) { return r.Back(a.req, kRouting); }),
       .terminate = StepAs<Cont>([](Cont& r, A) {
         RouteNetNotice(r.s.net, false);
         r.EndBuffer();
         r.s.n = 0;
         return StepNext::kEnd;
       }),
       // The engine may close the command while no route is pending.
       .mayClose = [](StepCmd& c) { return StateOf(c).n == 0; }},
  };
  d.start = [](StepCmd& c, int) { return Cont{c}.Start(); };
  d.finish = [](StepCmd& c) { Cont{c}.Leave(); };
  RouteStepsAround(d, kRouting);
  d.panelChange = StepWith<Cont>([](Cont& r, A a) { r.Panel(a.req, a.step); });
  d.other = StepAs<Cont>([](Cont& r, A a) { return r.Other(a); });
  return d;
}

}  // namespace

RubberList* SigStringRubber(DDMContext* ctx, RubberList* old, int32_t clearanceOn, double clearanceMm) {
  RubberListFree(nullptr, old, "SigStringRubber");
  void* lines = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  const int32_t active = lines ? TLL_GetActiveLTblNo(lines) : 0;
  RubberList* list = RubberListNew(0, "SigStringRubber");
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->halfWidth = SigRubberHalfWidth(ctx, active, clearanceOn, clearanceMm);
  list->baseDx = list->baseDy = 0;
  list->stepCount = 0;
  return list;
}

int CMD_SigContinuousRoute(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = ContinuousCommand();
  return StepCommandCall(row, flag, req, cmd);
}
