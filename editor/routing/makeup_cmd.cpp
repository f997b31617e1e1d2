// Make-up routing: a picked rats line or string segment is routed corner by
// corner from its end nearer the click toward its far end, and committed
// when the next connection is picked or the command ends.
//
// NOTES ON THE DESIGN
// (1) The run's state block (FUNC_RunState) lives between the handler's calls; each call
//     reads one snapshot of the shared routing settings.
// (2) Requests: the idle request (step 0, prompt 13) below the routing
//     request (step 1, prompt 12). A finished route stays pending in the
//     routing buffer under the idle request until it is committed; back
//     there asks first (step 2, a click request) before the route reopens.
// (3) A step the placement refuses (a negative error, also from a hold line
//     or a via) leaves the buffer as it was: a hold line that comes back
//     with an error is freed, never taken as made, so the commit never
//     registers a via that joins nothing.
// (4) The picked connection is shown in use through an edit batch
//     (SigShownKind, the routing marker) until it is given back; its net is
//     told to the other members by the net's own notices. The commit's
//     update reports what it stores and ends through a batch that draws the
//     whole view again; the contrast view is display only.
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/editops/edit_batch_sig_shown.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/display/display_context.h"
#include "core/editops/corner_edit_common.h"
#include "core/editops/route_commit.h"
#include "core/editops/route_hold.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_rollback.h"
#include "core/editops/sig_place_via.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/net_group_query.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_status.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_net_checks.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/level_popup.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "platform/ui_thread.h"

namespace {

constexpr int kIdle = 0, kRouting = 1, kAskTakeBack = 2;

struct MakeupState {
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;
  SigPlaceTmp* buf = nullptr;
  SigPlaceTmp* hold = nullptr;
  bool holdFlag = false;
  SigPlaceTmp* preview = nullptr;
  int previewFlags = 0;  // bit 0 start taper shown, bit 1 end taper
  int startEnd = 0;
  FmtXY S{}, F{}, C{};
  int32_t net = 0, phys = 0;
  int n = 0;
  int32_t baseLen = 0, routedLen = 0, stepLen = 0;
  bool open = false, viaPlaced = false, farConnects = false, holdOnFinish = false;
  bool discard = false;  // the end commits nothing (a back with no route)
  int32_t contrast = 0;
  bool rtCheck = false, warnOff = false;
  int lastKind = 0;
  int levelChoice = 0;  // the last level choice's result, kept across calls
  int32_t thermalVia = 0;
  bool thermal = false;
  EditBatch shown;  // the picked connection, shown in use until it is given back
};
// What a run keeps between its steps: its run's (FUNC_RunState).
MakeupState& StateOf(const FigCmd& c) { return FUNC_RunState<MakeupState>(c.row); }

struct Makeup {
  FigCmd& c;
  MakeupState& s = StateOf(c);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  void Rubber(DinRequest* req) {
    FigCmd::SetRubber(req, SigMakeupRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm, s.F.x, s.F.y));
    FigCmd::SetRubberPoint(req, s.C);
  }
  void PushRoute(int lock) {
    c.Push(DIN_REQ_POINT_LOCK, PROMPT_ADD_CORNER, kRouting, lock,
           SigMakeupRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm, s.F.x, s.F.y), &s.C);
    s.open = true;
  }
  void CloseRoute() {
    s.open = false;
    c.CloseTop();
    SigEnableViaButton(1);
  }
  void ShowLength() {
    SigReportNetLength(s.net, SigRouteShowSelNetLength(c.ctx, kRoutePanelNo, s.baseLen, s.sel, 0, s.routedLen, 1));
  }
  void RtShow() {
    if (s.rtCheck) SigShowRtDrcMessage();
  }
  void RtClear() {
    if (s.rtCheck) SigClearRtDrcError();
  }
  void EndPreview() {
    if (s.preview) DDM_SigPlace_TmpEnd(c.ctx, s.preview);
    s.preview = nullptr;
    s.previewFlags = 0;
  }
  void FreeHold(int erase) {
    int32_t len = 0;
    if (s.hold) DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, s.hold, erase, &len);
    s.hold = nullptr;
    s.holdFlag = false;
  }
  // The picked connection given back: in-use marks off, the net released,
  // the selection freed.
  void Release(int force) {
    if (s.sel) {
      s.shown.Kind<SigShownKind>().ClearRedraw(0, force);
      s.shown.Commit(c.ctx);
      RouteNetNotice(s.net, false);
      DDM_SelectObjFree(c.ctx, s.sel);
    }
    s.sel = nullptr;
  }
  void EndBuffer() {
    if (s.buf) DDM_SigPlace_TmpEnd(c.ctx, s.buf);
    s.buf = nullptr;
  }
  // Commits the pending route (when there is one) and gives its pick back.
  // The view is drawn again whole: the replaced rats line and the route's
  // in-use drawing would otherwise stay on it.
  void CommitPending() {
    const bool commit = s.buf && s.sel;
    if (commit)
      DDM_Makeup_UpdateData(c.ctx, c.view, s.sel, s.startEnd, s.buf, s.holdFlag ? 1 : 0, s.hold, s.F.x, s.F.y);
    EndBuffer();
    Release(0);
    FreeHold(0);
    EndPreview();
    if (commit) RouteRepaintWhole(c);
  }

  bool LastLine(const SigPlaceTmp* b, FmtXY* a, FmtXY* z) {
    FmtXY s1{}, s2{};
    return b && DDM_SigPlace_TmpGetLastLinePoint(c.ctx, b, &s1, &s2, a, z) != 0;
  }

  // ---- taper previews ----
  // The start taper (n = 1) and, when the route ended, the end taper. The
  // worst status.
  int Previews(bool ended) {
    int status = 0;
    FmtXY a{}, b{};
    if (s.n == 1 && LastLine(s.buf, &a, &b)) {
      s.preview = DDM_Makeup_SigTDUpdate(c.ctx, s.sel, s.startEnd, 1, DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf),
                                         DDM_SigPlace_TmpGetLastLineLinno(c.ctx, s.buf), a.x, a.y, b.x, b.y, 0,
                                         s.preview, &status);
      if (status > 0) s.previewFlags |= 1;
    }
    if (ended && status >= 0) {
      const SigPlaceTmp* from = s.hold ? s.hold : s.buf;
      int st = 0;
      if (LastLine(from, &a, &b)) {
        s.preview = DDM_Makeup_SigTDUpdate(c.ctx, s.sel, s.startEnd, 0, DDM_SigPlace_TmpGetLastLineLev(c.ctx, from),
                                           DDM_SigPlace_TmpGetLastLineLinno(c.ctx, from), a.x, a.y, b.x, b.y, 0,
                                           s.preview, &st);
        if (st > 0) s.previewFlags |= 2;
      }
      status = st < 0 ? st : status;
    }
    return status;
  }

  // ---- stepping back ----
  void TakeBack(DinRequest* req) {
    const uint16_t type = DDM_SigPlace_TmpGetLastDataType(c.ctx, s.buf);
    int32_t len = 0;
    if (SigPlaceTmp* b = DDM_SigPlace_TmpRollback(c.ctx, c.view, s.buf, &len)) s.buf = b;
    if (type == kPlaceItemVia) {
      const int16_t l = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
      if (l > 0) RouteSetLevel(c, l, set.contrast);
      s.viaPlaced = false;
    }
    s.viaPlaced = s.buf && s.buf->count > 0 && DDM_SigPlace_TmpGetLastDataType(c.ctx, s.buf) == kPlaceItemVia;
    s.C = RouteLastPoint(c, s.buf, s.S);
    --s.n;
    s.routedLen -= len;
    s.stepLen = len;
    if (req) Rubber(req);
    ShowLength();
  }

  // ---- adding a via at C ----
  // A via at C on the last line's level (or the active one); false when the
  // click ends there (the message shown).
  bool ViaAtC(int16_t level, int* err) {
    if (DDM_ViaPinExistCheck(c.ctx, s.net, s.C.x, s.C.y)) return false;
    RouteSteps().Begin();
    SigPlaceTmp* b = DDM_SigPlace_TmpAddVia(c.ctx, c.view, s.buf, level, s.C.x, s.C.y, s.net, s.phys, 1, err,
                                             s.rtCheck ? 1 : 0);
    if (!b) return false;
    s.buf = b;
    if (*err < 0) {
      RouteErrorStrip(c, *err);
      return false;
    }
    if (s.n > 0) ++s.n;
    return true;
  }

  // The line from C to the point: the loop of one click. *err the last
  // result; false when no line was added.
  bool LineTo(FmtXY cursor, FmtXY locked, int* err, int32_t* len) {
    bool viaTried = false;
    for (;;) {
      FmtXY from = s.C, to = cursor, bend = locked;
      const int lock = RouteLockMode(c);
      RtClear();
      RouteSteps().Begin();
      SigPlaceTmp* b = DDM_SigPlace_TmpAddLine(c.ctx, c.view, s.buf, &s.S, &from, lock == 2 || lock == 3 ? &bend : nullptr,
                                               &to, s.net, s.phys, 0, 0, 1, 0, 0, err, len, s.farConnects ? 1 : 0,
                                               s.rtCheck ? 1 : 0);
      if (!b) {
        c.Beep(plat::MB_ICONERROR);
        return false;
      }
      s.buf = b;
      RtShow();
      if (*err == -41 && !viaTried) {
        viaTried = true;
        int verr = 0;
        const int16_t l = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
        if (!ViaAtC(l > 0 ? l : RouteActiveLevel(c), &verr)) return false;
        continue;
      }
      if (*err == -53) {
        SigShowMessageStrip(0, RouteText("フラッシュの設定が無いので接続できません").c_str());
        c.Beep(plat::MB_ICONERROR);
        if (s.n > 0) {
          c.CloseTop();
          PushRoute(0);
        }
        return false;
      }
      if (*err >= 0) {
        s.C = RouteLastPoint(c, s.buf, to);
        return true;
      }
      return false;
    }
  }

  void ZeroWidthQuestion() {
    if (s.warnOff || RouteActiveLineWidth(c) != 0) return;
    if (SHELL_Port().ViewMessageBox(c.view,
                                    "サイズゼロのラインが指定されています\nワーニング表示を続けますか？",
                                    "警　告", plat::MB_YESNO) == plat::IDNO)
      s.warnOff = true;
  }

  // ---- the hold line and the route to the far end ----
  // Ends the route on a hold line from C to F. False when none came back.
  bool Hold(DinRequest* req) {
    int err = 0;
    int32_t len = 0;
    RtClear();
    SigPlaceTmp* h = DDM_Makeup_CreateHoryuuLine(c.ctx, c.view, s.sel, s.buf, &s.C, &s.F, s.net, s.phys, 1, &err,
                                                 &len, s.rtCheck ? 1 : 0);
    RtShow();
    if (!h) return false;
    if (err < 0) {
      // A hold line whose via joins nothing is refused, not taken as made.
      int32_t l = 0;
      DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, h, 1, &l);
      RouteErrorStrip(c, err);
      c.Beep(plat::MB_ICONERROR);
      if (req) Rubber(req);
      return false;
    }
    s.hold = h;
    s.holdFlag = true;
    CloseRoute();
    s.routedLen += len;
    s.stepLen = len;
    ShowLength();
    return true;
  }

  // Routes from C straight to F; false when a step was refused.
  bool ToFarEnd(DinRequest* req) {
    bool viaC = false, viaF = false;
    int err = 0;
    int32_t len = 0;
    for (;;) {
      FmtXY from = s.C, to = s.F;
      RtClear();
      SigPlaceTmp* b = DDM_SigPlace_TmpAddLine(c.ctx, c.view, s.buf, &s.S, &from, nullptr, &to, s.net, s.phys, 0, 0, 1,
                                               0, 0, &err, &len, viaF ? 0 : 1, s.rtCheck ? 1 : 0);
      if (!b) {
        c.Beep(plat::MB_ICONERROR);
        return false;
      }
      s.buf = b;
      RtShow();
      if (err == -41 && !viaC) {
        viaC = true;
        int verr = 0;
        if (!ViaAtC(RoutePickedLevel(c, s.sel), &verr)) break;
        continue;
      }
      if (err == -61 && !viaF) {
        viaF = true;
        if (DDM_ViaPinExistCheck(c.ctx, s.net, s.F.x, s.F.y)) break;
        int verr = 0;
        SigPlaceTmp* v = DDM_SigPlace_TmpAddVia(c.ctx, c.view, s.buf, RouteActiveLevel(c), s.F.x, s.F.y, s.net, s.phys,
                                                1, &verr, s.rtCheck ? 1 : 0);
        if (v) s.buf = v;
        if (!v || verr < 0) {
          err = verr < 0 ? verr : err;
          break;
        }
        continue;
      }
      if (err == -53) {
        SigShowMessageStrip(0, RouteText("フラッシュの設定が無いので接続できません").c_str());
        c.Beep(plat::MB_ICONERROR);
        return false;
      }
      break;
    }
    if (err < 0) {
      RouteErrorStrip(c, err);
      c.Beep(plat::MB_ICONERROR);
      s.C = RouteLastPoint(c, s.buf, s.S);
      if (req) Rubber(req);
      return false;
    }
    s.holdFlag = false;
    ++s.n;
    s.C = s.F;
    CloseRoute();
    s.routedLen += len;
    s.stepLen = len;
    ShowLength();
    return true;
  }

  // After a route or hold made by finish or the hold button: a negative
  // preview status reopens the route.
  void AfterEnd(bool made) {
    if (!made) return;
    if (Previews(true) >= 0) return;
    if (s.hold) {
      FreeHold(1);
    } else if (s.n > 0) {
      TakeBack(nullptr);
    }
    PushRoute(0);
    s.routedLen -= s.stepLen;
  }

  // ---- the calls ----
  StepNext Start() {
    RouteSteps().End();
    if (RouteActiveLineWidth(c) == 0) RouteWarn(c, "サイズゼロのラインが指定されています");
    if (DDM_GetDefViaUse(c.ctx)) BTNBAR_SetViaKind(2);
    if (set.angleLock) RouteLock(1);
    s = MakeupState{};
    s.holdOnFinish = (set.routeMode & kSigRouteModeHold) != 0;
    s.contrast = set.contrast;
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    RtClear();
    c.Push(DIN_REQ_POINT, PROMPT_LINE, kIdle, 0);
    RoutePanel_Show(c.ctx, kRoutePanelNo);
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    return StepNext::kStay;
  }

  int Pick(DinRequest* req) {
    const FmtXY at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    SigPanel_ShowViaSpan(c.ctx, kRoutePanelNo);
    if (set.routeLevelCount <= 0) {
      RouteWarn(c, "配線レベルの指定がありません");
      return 0;
    }
    if (RouteActiveLineWidth(c) == 0) RouteWarn(c, "サイズゼロのラインが指定されています");
    CommitPending();
    s.n = 0;
    const FmtXY tol = RouteTolerance(c);
    s.sel = DDM_NetLineOrRatsCatch2(c.ctx, s.cond, at.x, at.y, tol.x, tol.y);
    s.startEnd = s.sel ? DDM_Makeup_GetSpntEpnt(c.ctx, s.sel, at.x, at.y, &s.S, &s.F) : 0;
    if (!s.sel || s.startEnd == 0) {
      if (s.sel) DDM_SelectObjFree(c.ctx, s.sel);
      s.sel = nullptr;
      return 0;
    }
    s.C = s.S;
    s.buf = DDM_SigPlace_TmpStart(c.ctx);
    if (!s.buf) {
      c.Beep(plat::MB_ICONERROR);
      DDM_SelectObjFree(c.ctx, s.sel);
      s.sel = nullptr;
      return 0;
    }
    s.previewFlags = 0;
    DDM_SigLineFilletCheck(c.ctx, c.view, s.sel, 1);
    char name[80] = {}, name2[80] = {};
    DDM_NetSelDataNetno(c.ctx, s.sel, 0, 0, &s.net, &s.phys, name, name2);
    s.shown = EditBatch(c.view);
    s.shown.Kind<SigShownKind>().ShowRoute(c.ctx, c.view, s.sel, SigMarks{SigMarker::kNone, 1, 1, 1},
                                           SigShownKind::Tell::kNothing);
    RouteNetNotice(s.net, true);
    RouteTakeNetLine(c, s.net);
    const int16_t level = RoutePickedLevel(c, s.sel);
    int16_t smd = 0;
    if (RoutePickedRats(c, s.sel)) {
      if (DDM_SMDPinCheck(c.ctx, s.net, s.S.x, s.S.y, &smd) && smd > 0) RouteSetLevel(c, smd, 0);
    } else if (level > 0) {
      RouteSetLevel(c, level, 0);
    }
    BTNBAR_FillLevelList();
    s.farConnects = DDM_SigPlace_PntConnectChk(c.ctx, s.F.x, s.F.y, s.net, level, RoutePickedLineNo(c, s.sel), 0, 1, 1) != 0;
    if (set.autoScale) RouteZoom(c, s.C, s.F);
    PushRoute(1);
    SigEnableViaButton(0);
    SigPanel_SetNetName(kRoutePanelNo, name);
    s.baseLen = SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kRoutePanelNo, s.net));
    s.routedLen = 0;
    s.lastKind = 0;
    return 0;
  }

  // The level for a via at C: false when the user cancelled.
  bool NextLevel(FmtXY raw) {
    if (set.routeLevelCount > 2) {
      s.levelChoice = LevelPopup(c.view, raw.x, raw.y);
      return s.levelChoice != 0;
    }
    if (set.routeLevelCount == 2) SigSetRouteLevel(c.ctx, RouteActiveLevel(c));
    return true;
  }

  void ClickOnC(DinRequest* req, FmtXY raw) {
    if (s.n > 0) {
      if (s.viaPlaced) {
        c.Beep(plat::MB_ICONERROR);
        Rubber(req);
        return;
      }
      const int16_t was = RouteActiveLevel(c);
      if (!NextLevel(raw)) return;
      int err = 0;
      const int16_t lineLevel = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
      RtClear();
      RouteSteps().Begin();
      SigPlaceTmp* b = DDM_SigPlace_TmpAddVia_PlnCheck(c.ctx, c.view, s.buf, lineLevel, s.C.x, s.C.y, s.net, s.phys, 1,
                                                       s.levelChoice - 1, &err, s.rtCheck ? 1 : 0);
      if (!b) {
        c.Beep(plat::MB_ICONERROR);
        Rubber(req);
        RouteSetLevel(c, was, 0);
        return;
      }
      s.buf = b;
      if (err < 0) {
        c.Beep(plat::MB_ICONERROR);
        RouteErrorStrip(c, err);
        c.Beep(plat::MB_ICONERROR);
        Rubber(req);
        RouteSetLevel(c, was, 0);
        s.viaPlaced = false;
        return;
      }
      if (DDM_GetDefViaUse(c.ctx) && RoutePlaneLevel(c, RouteActiveLevel(c))) RouteSetLevel(c, was, 0);
      RouteShowLevel(s.contrast);
      s.viaPlaced = true;
      RtShow();
      StepTaken(req, 0, 0);
      return;
    }
    const int16_t was = RouteActiveLevel(c);
    if (set.routeLevelCount > 2) {
      s.levelChoice = LevelPopup(c.view, raw.x, raw.y);
      if (s.levelChoice == 0) return;
      if (s.levelChoice == 2) {
        s.thermalVia = 0;
        if (DDM_ViaPinExistCheckGet(c.ctx, c.view, s.net, s.C.x, s.C.y, 0, &s.thermalVia) && s.thermalVia) {
          if (!DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(c.ctx, c.view, s.net, was, 1, s.C.x, s.C.y)) return;
          s.thermal = true;
        }
      }
    } else if (set.routeLevelCount == 2) {
      SigSetRouteLevel(c.ctx, was);
    }
    RouteShowLevel(s.contrast);
  }

  void StepTaken(DinRequest* req, int err, int32_t len) {
    ZeroWidthQuestion();
    ++s.n;
    s.routedLen += len;
    s.stepLen = len;
    Rubber(req);
    ShowLength();
    bool closed = false, madeHold = false;
    int status = 0;
    if (err > 11) {
      if (s.C.x == s.F.x && s.C.y == s.F.y) {
        CloseRoute();
        closed = true;
      } else {
        int herr = 0;
        int32_t hlen = 0;
        SigPlaceTmp* h = DDM_Makeup_CreateHoryuuLine(c.ctx, c.view, s.sel, s.buf, &s.C, &s.F, s.net, s.phys, 1, &herr,
                                                     &hlen, s.rtCheck ? 1 : 0);
        if (h && herr < 0) {
          int32_t l = 0;
          DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, h, 1, &l);
          RouteErrorStrip(c, herr);
          c.Beep(plat::MB_ICONERROR);
        } else if (h) {
          s.hold = h;
          s.holdFlag = true;
          CloseRoute();
          closed = madeHold = true;
          s.routedLen += hlen;
          ShowLength();
        }
      }
      RtShow();
      status = Previews(closed);
    } else if (s.n == 1) {
      status = Previews(false);
    }
    if (status < 0) {
      if (madeHold) FreeHold(1);
      TakeBack(closed ? nullptr : req);
      if (closed) PushRoute(0);
    } else if (s.preview) {
      DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.preview), 0);
    }
  }

  void Route(DinRequest* req, FmtXY cursor, FmtXY locked, FmtXY raw) {
    RtClear();
    if (cursor.x == s.C.x && cursor.y == s.C.y) {
      ClickOnC(req, raw);
      s.lastKind = 0;
      return;
    }
    s.viaPlaced = false;
    s.thermal = false;
    int err = 0;
    int32_t len = 0;
    if (LineTo(cursor, locked, &err, &len)) {
      StepTaken(req, err, len);
    } else if (err < 0 && err != -53 && err != -41) {
      c.Beep(plat::MB_ICONERROR);
      RouteErrorStrip(c, err);
      c.Beep(plat::MB_ICONERROR);
    } else if (err == -41) {
      RouteErrorStrip(c, err);
      c.Beep(plat::MB_ICONERROR);
    }
    s.lastKind = 0;
  }

  // The end: a pending route committed unless a back at the idle step
  // ends the command.
  void Leave() {
    RouteSteps().End();
    SigPanel_ClearNetTip();
    if (!s.discard) {
      CommitPending();
    } else {
      EndBuffer();
      Release(1);
      FreeHold(0);
      EndPreview();
    }
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    SigEnableViaButton(1);
    BTNBAR_SetViaKind(1);
    RouteLock(0);
    s.open = false;
  }

  // Back at step 0 after a pending route: the route reopens.
  void Reopen(DinRequest*) {
    if (s.hold) {
      FreeHold(1);
    } else {
      TakeBack(nullptr);
    }
    PushRoute(0);
    s.routedLen -= 0;
    if (s.previewFlags & 2) {
      s.preview = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.preview, 1);
      s.previewFlags &= ~2;
      if (!s.preview) s.previewFlags = 0;
    }
    if (s.n < 1 && (s.previewFlags & 1)) {
      s.preview = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.preview, 1);
      s.previewFlags &= ~1;
    }
    if (s.lastKind == 3) SigToggleAutoLock(MAIN_GetState());
  }

  void GiveUp() {
    SigPanel_ClearNetTip();
    if (s.thermal) {
      DDM_ViaPinExistCheckGet(c.ctx, c.view, s.net, s.C.x, s.C.y, 0, &s.thermalVia);
      RouteRepaintWhole(c);
      s.thermal = false;
    }
    DDM_SigLineFilletRepair(c.ctx, c.view, s.sel, 1);
    s.baseLen = SigRouteShowNetLength(c.ctx, 0, s.net);
    EndBuffer();
    Release(1);
    EndPreview();
    FreeHold(1);
    CloseRoute();
    SigPanel_ShowLength(kRoutePanelNo, s.baseLen);
    SigReportNetLength(s.net, s.baseLen);
  }

  void Input(DinRequest* req) {
    FmtXY cur{}, lock{}, raw{};
    DIN_GetItemSnapPoint(req, 1, &cur.x, &cur.y);
    DIN_GetItemLockPoint(req, 1, &lock.x, &lock.y);
    DIN_GetItemRawPoint(req, 1, &raw.x, &raw.y);
    DIN_DropLastItem(req);
    Route(req, cur, lock, raw);
  }
  // Finish while routing: the route completed to its far end, or held.
  void Finish(DinRequest* req) {
    s.thermal = false;
    AfterEnd(s.holdOnFinish ? Hold(req) : ToFarEnd(req));
    s.lastKind = 3;
  }
  // Back at the idle step: a finished route is taken back only when the
  // designer says so; with none the command ends.
  StepNext BackAtIdle() {
    const StepNext next = RouteAskTakeBack(c, s.hold || s.n > 0, kAskTakeBack);
    s.discard = next == StepNext::kEnd;
    return next;
  }
  void BackWhileRouting(DinRequest* req) {
    if (s.n < 1) {
      GiveUp();
    } else {
      TakeBack(req);
      if (s.n < 1 && (s.previewFlags & 1)) {
        s.preview = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.preview, 1);
        EndPreview();
      }
    }
    s.lastKind = 4;
  }
  // The route reopens.
  void Reopened() {
    c.CloseTop();
    Reopen(nullptr);
    s.lastKind = 4;
  }
  // The zoom key shows the route, the key 'X' clicks on its last point, the
  // active line's change shows in the band.
  StepNext Other(const StepAns& a) {
    switch (a.kind) {
      case DIN_ANS_AUTOSCALE:
        if (s.open) RouteZoom(c, s.C, s.F);
        return StepNext::kStay;
      case DIN_ANS_CHAR:
        if ((a.Value() == 'X' || a.Value() == 'x') && a.step == kRouting) Route(a.req, s.C, s.C, s.C);
        return StepNext::kStay;
      case DIN_ANS_LINE:
        if (a.step == kRouting) Rubber(a.req);
        return StepNext::kStay;
      default: return StepNext::kPass;
    }
  }

  void Panel(DinRequest* req, int step, int control) {
    switch (control) {
      case kRouteAutoScale:
        if (s.open) RouteZoom(c, s.C, s.F);
        break;
      case kRouteHoldMode: s.holdOnFinish = (set.routeMode & kSigRouteModeHold) != 0; break;
      case kRouteContrast: RouteFollowContrast(c, &s.contrast, set.contrast); break;
      case kRouteAngleLock: RouteLock(set.angleLock ? 1 : 0); break;
      case kRouteDrc: s.rtCheck = set.routeMode >= kSigRouteModeDrc; break;
      case kRouteHoldButton:
        if (s.open) AfterEnd(s.holdOnFinish ? ToFarEnd(req) : Hold(req));
        break;
      case kRouteClearanceOn:
      case kRouteClearance:
        if (step == kRouting) Rubber(req);
        break;
      default: break;
    }
  }
};

StepCommand MakeupCommand() {
  using A = const StepAns&;
  const StepHook closeTop = [](StepCmd& c, A) {
    c.CloseTop();
    return StepNext::kStay;
  };
  StepCommand d;
  d.steps = {
      {.step = kIdle,
       .input = StepOn(&Makeup::Pick),
       .finish = StepAs<Makeup>([](Makeup& r, A) {
         r.s.thermal = false;
         return StepNext::kEnd;
       }),
       .back = StepAs<Makeup>([](Makeup& r, A) { return r.BackAtIdle(); }),
       .closable = 1},
      {.step = kRouting,
       .input = StepOn(&Makeup::Input),
       .finish = StepOn(&Makeup::Finish),
       .back = StepOn(&Makeup::BackWhileRouting),
       .terminate = StepStay,
       .closable = 0},
      // The take-back question: yes reopens the route, no keeps it pending.
      {.step = kAskTakeBack,
       .yes = StepOn(&Makeup::Reopened),
       .no = closeTop,
       .finish = StepStay,
       .back = StepStay,
       .terminate =
           [](StepCmd& c, A) {
             c.CloseTop();
             return StepNext::kEnd;
           },
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return Makeup{c}.Start(); };
  d.finish = [](StepCmd& c) { Makeup{c}.Leave(); };
  RouteStepsAround(d, kRouting);
  d.panelChange = StepWith<Makeup>([](Makeup& r, A a) {
    if (a.step != kAskTakeBack) r.Panel(a.req, a.step, a.Value());
  });
  d.other = StepAs<Makeup>([](Makeup& r, A a) { return r.Other(a); });
  return d;
}

}  // namespace

int CMD_SigMakeup(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = MakeupCommand();
  return StepCommandCall(row, flag, req, cmd);
}
