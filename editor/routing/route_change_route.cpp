// Route change: routing the new path along the rats line that replaced the
// stretch, its two ways of finishing (a hold line or a route to the end),
// the back steps and the commit.
//
// NOTES ON THE DESIGN
// (1) Nothing of the new path is in the design before the commit: it lives
//     in the placement and hold buffers. The rats line is in the design from
//     the replacement on, whether the route is committed or abandoned.
// (2) A hold line that comes back with a negative error is refused like any
//     other refused step (message, beep, routing stays open); taking it as
//     made would let the commit register a via that joins nothing.
// (3) When the rats line cannot be caught after the replacement, the command
//     ends as after a missing rats level: the net released, the cursor
//     restored, the panel hidden, the lock and via kind given back. The
//     rats line stays in the design in place of the deleted stretch.
// (4) Panel answers that act on the route act only while routing.
// (5) The rats line being routed is shown in use through the command's edit
//     batch (SigShownKind, the routing marker) until the route is committed
//     or given up; its net is told by the net's own notices. The commit's
//     update reports what it stores; the contrast view is display only.
#include "core/editops/corner_edit_common.h"
#include "core/editops/edit_batch_sig_shown.h"
#include "core/editops/route_commit.h"
#include "core/editops/route_hold.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_place_append.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_rollback.h"
#include "core/editops/sig_place_via.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_place_item.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "editor/routing/level_popup.h"
#include "editor/routing/route_change_run.h"
#include "editor/routing/routing_remembered.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {


struct Router {
  RouteChange& r;
  FigCmd& c = r.c;
  RouteChangeState& s = r.s;

  int Rt() const { return s.rtCheck ? 1 : 0; }
  void RtClear() const {
    if (s.rtCheck) SigClearRtDrcError();
  }
  void RtShow() const {
    if (s.rtCheck) SigShowRtDrcMessage();
  }
  void ShowLength() const {
    SigRouteShowSelNetLength(c.ctx, kRoutePanelNo, s.baseLen, s.rats, 0, s.addedLen, 1);
  }
  void Refused(int code) const {
    c.Beep(plat::MB_ICONERROR);
    RouteErrorStrip(c, code);
    c.Beep(plat::MB_ICONERROR);
  }
  void PushRoute() {
    c.Push(DIN_REQ_POINT_LOCK, PROMPT_ADD_CORNER, kRcStepRoute, 1,
           SigMakeupRubber(c.ctx, nullptr, r.set.rubberClr, r.set.rubberClrMm, s.end.x, s.end.y), &s.cur);
  }
  void PushDone() { c.Push(DIN_REQ_POINT, PROMPT_LINE_DELETE, kRcStepDone, 0, nullptr, &s.cur); }
  // The routing request closed, the via button back.
  void CloseRoute() {
    c.CloseTop();
    SigEnableViaButton(1);
  }
  void EndPreview() {
    if (s.preview) DDM_SigPlace_TmpEnd(c.ctx, s.preview);
    s.preview = nullptr;
    s.previewFlags = 0;
  }
  void DropPreviewSide(int bit) {
    if (!(s.previewFlags & bit)) return;
    if (SigPlaceTmp* p = DDM_SigLineWorkData_LastTaperDelete(c.ctx, c.view, s.preview, 1)) {
      s.preview = p;
      s.previewFlags &= ~bit;
    }
  }
  void FreeHold(int erase) {
    int32_t len = 0;
    if (s.hold) DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, s.hold, erase, &len);
    s.hold = nullptr;
    s.holdFlag = false;
  }
  void EndBuffer() {
    if (s.buf) DDM_SigPlace_TmpEnd(c.ctx, s.buf);
    s.buf = nullptr;
  }
  void FreeRats() {
    if (s.rats) DDM_SelectObjFree(c.ctx, s.rats);
    s.rats = nullptr;
  }

  // ---- taper previews ----
  // One side's preview from the buffer's last line; its status.
  int Preview(const SigPlaceTmp* from, int side) {
    FmtXY s1{}, s2{}, a{}, b{};
    if (!from || !DDM_SigPlace_TmpGetLastLinePoint(c.ctx, from, &s1, &s2, &a, &b)) return 0;
    int status = 0;
    s.preview = DDM_Makeup_SigTDUpdate(c.ctx, s.rats, s.startEnd, side, DDM_SigPlace_TmpGetLastLineLev(c.ctx, from),
                                       DDM_SigPlace_TmpGetLastLineLinno(c.ctx, from), a.x, a.y, b.x, b.y, 0,
                                       s.preview, &status);
    if (status > 0) s.previewFlags |= side == 1 ? 1 : 2;
    return status;
  }
  // The start side when firstElement, then the end side; the worst status.
  int EndPreviews(const SigPlaceTmp* from, bool firstElement) {
    int status = firstElement ? Preview(from, 1) : 0;
    if (status >= 0) {
      const int end = Preview(from, 0);
      if (end < 0) status = end;
    }
    if (status >= 0 && s.preview)
      DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.preview), 0);
    return status;
  }

  // ---- rollback ----
  void TakeBack(DinRequest* req) {
    const uint16_t type = DDM_SigPlace_TmpGetLastDataType(c.ctx, s.buf);
    int32_t len = 0;
    if (SigPlaceTmp* b = DDM_SigPlace_TmpRollback(c.ctx, c.view, s.buf, &len)) s.buf = b;
    if (type == kPlaceItemVia) {
      const int16_t level = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
      if (level > 0) RouteSetLevel(c, level, s.contrast);
      s.viaPending = false;
    }
    if (s.buf && s.buf->count > 0 && DDM_SigPlace_TmpGetLastDataType(c.ctx, s.buf) == kPlaceItemVia)
      s.viaPending = true;
    s.cur = RouteLastPoint(c, s.buf, s.start);
    if (s.n > 0) --s.n;
    s.addedLen -= len;
    if (req) {
      r.Rubber(req);
      ShowLength();
    }
  }

  // ---- vias ----
  // A via at the point on the level, counted as an element when asked and
  // something is placed already. False when it could not be added (a
  // refusal shown).
  bool ViaAt(int16_t level, FmtXY at, bool count = true) {
    int code = 0;
    RtClear();
    RouteSteps().Begin();
    SigPlaceTmp* b =
        DDM_SigPlace_TmpAddVia(c.ctx, c.view, s.buf, level, at.x, at.y, s.routeNet, s.routePhys, 1, &code, Rt());
    if (b) s.buf = b;
    RtShow();
    if (!b) return false;
    if (code < 0) {
      Refused(code);
      return false;
    }
    if (count && s.n > 0) ++s.n;
    return true;
  }

  void ZeroWidthQuestion() {
    if (ROUTING_Remembered().routeChangeWarnOff || RouteActiveLineWidth(c) != 0) return;
    if (SHELL_Port().ViewMessageBox(c.view, "サイズゼロのラインが指定されています\nワーニング表示を続けますか？",
                                    "警　告", plat::MB_YESNO) == plat::IDNO)
      ROUTING_Remembered().routeChangeWarnOff = true;
  }

  // An element placed: counted, the current point moved, the length shown,
  // and after the first element the start-side taper preview.
  void Placed(DinRequest* req, int32_t len) {
    ZeroWidthQuestion();
    ++s.n;
    s.cur = RouteLastPoint(c, s.buf, s.cur);
    r.Rubber(req);
    s.addedLen += len;
    ShowLength();
    if (s.n != 1) return;
    if (Preview(s.buf, 1) < 0) {
      TakeBack(req);
    } else if (s.preview) {
      DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.preview), 0);
      s.previewFlags |= 1;
    }
  }

  // ---- a click on the current point: the level changes ----
  // The next level: the popup beyond two routing levels (0 cancelled), the
  // other routing level with two. -1 when no popup was opened.
  int ChooseLevel(FmtXY raw) {
    const int32_t count = r.set.routeLevelCount;
    if (count >= 3) return s.popup = LevelPopup(c.view, raw.x, raw.y);
    if (count == 2) SigSetRouteLevel(c.ctx, RouteActiveLevel(c));
    s.popup = 0;
    return -1;
  }

  void LevelChange(DinRequest* req, FmtXY raw) {
    if (s.viaPending) {
      c.Beep(plat::MB_ICONERROR);
      r.Rubber(req);
      return;
    }
    const int choice = ChooseLevel(raw);
    if (choice == 0) return;
    if (s.n == 0) {
      if (choice == 2) {
        s.thermalVia = 0;
        if (DDM_ViaPinExistCheckGet(c.ctx, c.view, s.routeNet, s.start.x, s.start.y, 0, &s.thermalVia) &&
            s.thermalVia) {
          if (!DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(c.ctx, c.view, s.routeNet, RouteActiveLevel(c), 1, s.start.x,
                                                         s.start.y))
            return;
          s.thermal = true;
        }
      }
      RouteShowLevel(s.contrast);
      return;
    }
    const int16_t lineLevel = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
    int code = 0;
    RtClear();
    RouteSteps().Begin();
    SigPlaceTmp* b = DDM_SigPlace_TmpAddVia_PlnCheck(c.ctx, c.view, s.buf, lineLevel, s.cur.x, s.cur.y, s.routeNet,
                                                     s.routePhys, 1, choice > 0 ? choice - 1 : -1, &code, Rt());
    RtShow();
    if (!b) {
      c.Beep(plat::MB_ICONERROR);
      r.Rubber(req);
      RouteSetLevel(c, lineLevel, 0);
      return;
    }
    s.buf = b;
    if (code < 0) {
      Refused(code);
      r.Rubber(req);
      RouteSetLevel(c, lineLevel, 0);
      s.viaPending = false;
      return;
    }
    if (DDM_GetDefViaUse(c.ctx) && RoutePlaneLevel(c, RouteActiveLevel(c))) RouteSetLevel(c, lineLevel, 0);
    RouteShowLevel(s.contrast);
    s.viaPending = true;
    Placed(req, 0);
  }

  // ---- a line to the clicked point ----
  void LineTo(DinRequest* req, FmtXY target, FmtXY locked) {
    s.viaPending = false;
    bool viaTried = false;
    for (;;) {
      FmtXY from = s.cur, to = target, bend = locked;
      const int lock = RouteLockMode(c);
      int code = 0;
      int32_t len = 0;
      RtClear();
      RouteSteps().Begin();
      SigPlaceTmp* b = DDM_SigPlace_TmpAddLine(c.ctx, c.view, s.buf, &s.start, &from,
                                               lock == 2 || lock == 3 ? &bend : nullptr, &to, s.routeNet,
                                               s.routePhys, 0, 0, 1, 0, 0, &code, &len, s.endConnects ? 1 : 0, Rt());
      if (!b) {
        c.Beep(plat::MB_ICONERROR);
        return;
      }
      s.buf = b;
      RtShow();
      if (code == kPlaceNoContinue && !viaTried && !DDM_ViaPinExistCheck(c.ctx, s.routeNet, s.cur.x, s.cur.y)) {
        viaTried = true;
        const int16_t l = DDM_SigPlace_TmpGetLastLineLev(c.ctx, s.buf);
        if (!ViaAt(l > 0 ? l : RouteActiveLevel(c), s.cur)) return;
        continue;
      }
      if (code == kPlaceViaNoFailed) {
        FlashMissing(req);
        return;
      }
      if (code >= 12) {
        ++s.n;
        s.cur = RouteLastPoint(c, s.buf, target);
        CloseRoute();
        PushDone();
        s.holdPossible = false;
        s.addedLen += len;
        ShowLength();
        return;
      }
      if (code >= 0) {
        Placed(req, len);
        return;
      }
      Refused(code);
      return;
    }
  }

  // -53: the flash message; with elements placed the routing request is
  // made again.
  void FlashMissing(DinRequest*) {
    SigShowMessageStrip(0, RouteText("フラッシュの設定が無いので接続できません").c_str());
    c.Beep(plat::MB_ICONERROR);
    if (s.n > 0) {
      c.CloseTop();
      PushRoute();
    }
  }

  // ---- finishing ----
  // A hold line from the current point to the route end. 1 made, 0 not
  // made (routing goes on), -1 made but its taper refused (taken back).
  int Hold(DinRequest* req) {
    int code = 0;
    int32_t len = 0;
    RtClear();
    SigPlaceTmp* h = DDM_Makeup_CreateHoryuuLine(c.ctx, c.view, s.rats, s.buf, s.n == 0 ? &s.start : nullptr,
                                                 &s.end, s.routeNet, s.routePhys, 1, &code, &len, Rt());
    RtShow();
    if (!h) return 0;
    if (code < 0) {
      int32_t l = 0;
      DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, h, 1, &l);
      Refused(code);
      if (req) r.Rubber(req);
      return 0;
    }
    s.hold = h;
    s.holdFlag = true;
    s.holdPossible = false;
    CloseRoute();
    s.addedLen += len;
    ShowLength();
    const int status = EndPreviews(s.hold, s.n == 0);
    if (status >= 0) return 1;
    int32_t l = 0;
    DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, s.hold, 1, &l);
    s.addedLen -= l;
    s.hold = nullptr;
    s.holdFlag = false;
    ShowLength();
    return -1;
  }

  // The route completed to its end: 1 made, 0 refused (routing goes on),
  // -1 made but its taper refused (taken back).
  int Complete(DinRequest* req, bool button) {
    s.viaPending = false;
    bool viaC = false, viaF = false;
    int code = 0;
    int32_t len = 0;
    for (;;) {
      FmtXY from = s.n == 0 ? s.start : s.cur, to = s.end;
      RtClear();
      SigPlaceTmp* b = DDM_SigPlace_TmpAddLine(c.ctx, c.view, s.buf, &s.start, &from, nullptr, &to, s.routeNet,
                                               s.routePhys, 0, 0, 1, 0, 0, &code, &len, viaF ? 0 : 1, Rt());
      if (!b) {
        c.Beep(plat::MB_ICONERROR);
        return 0;
      }
      s.buf = b;
      RtShow();
      if (code == kPlaceNoContinue && !viaC) {
        viaC = true;
        if (DDM_ViaPinExistCheck(c.ctx, s.routeNet, s.cur.x, s.cur.y)) break;
        const int16_t level = button ? RouteActiveLevel(c) : DDM_GetSelLineLevel(c.ctx, s.rats, 0, 0);
        if (!ViaAt(level > 0 ? level : RouteActiveLevel(c), s.cur)) return 0;
        continue;
      }
      if (code == kPlaceNoConnect && !viaF) {
        viaF = true;
        if (DDM_ViaPinExistCheck(c.ctx, s.routeNet, s.end.x, s.end.y)) break;
        // The end via is counted with the line that reaches it.
        if (!ViaAt(RouteActiveLevel(c), s.end, false)) return 0;
        continue;
      }
      break;
    }
    if (code == kPlaceViaNoFailed) {
      FlashMissing(req);
      return 0;
    }
    if (code < 0) {
      RouteErrorStrip(c, code);
      c.Beep(plat::MB_ICONERROR);
      s.cur = RouteLastPoint(c, s.buf, s.start);
      if (req) r.Rubber(req);
      return 0;
    }
    s.holdFlag = false;
    ++s.n;
    s.holdPossible = false;
    CloseRoute();
    s.addedLen += len;
    ShowLength();
    s.cur = s.end;
    if (EndPreviews(s.buf, s.n == 1) >= 0) return 1;
    TakeBack(nullptr);
    return -1;
  }

  // Finish (button false) or the hold button: the finish mode decides, the
  // button does the opposite.
  void Finish(DinRequest* req, bool button) {
    const bool complete = button ? !s.completeOnFinish : s.completeOnFinish;
    const int made = complete ? Complete(req, button) : Hold(req);
    if (made == 0) return;
    if (made < 0) {
      // What was made is taken back: routing goes on from where it was, so
      // that a route stopping short is never committed.
      s.cur = RouteLastPoint(c, s.buf, s.start);
      PushRoute();
      s.holdPossible = true;
      ShowLength();
      return;
    }
    PushDone();
    if (!button) s.finishMarker = 3;
  }

  // Back with nothing placed: the route is abandoned, the rats line stays.
  void Abandon() {
    RouteNetNotice(s.routeNet, false);
    EndBuffer();
    s.shown.Commit(c.ctx);
    RouteNetNotice(s.routeNet, false);
    FreeRats();
    EndPreview();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    c.CloseTop();
    PushDone();
    SigEnableViaButton(1);
    BTNBAR_SetViaKind(1);
    RouteLock(0);
  }
};

}  // namespace

void RouteChange::Rubber(DinRequest* req) {
  FigCmd::SetRubber(req, SigMakeupRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm, s.end.x, s.end.y));
  FigCmd::SetRubberPoint(req, s.cur);
}

int RouteChange::StartRouting() {
  Router ro{*this};
  const FmtXY tol = RouteTolerance(c);
  int32_t entered = 0;
  s.rats = DDM_NetLineOrRatsCatch2_forRouteChange(c.ctx, s.cond, s.stretchStart.x, s.stretchStart.y, s.stretchEnd.x,
                                                  s.stretchEnd.y, tol.x, tol.y, &entered);
  const bool caught = s.rats && DDM_GetSelectGrpNum(c.ctx, s.rats) >= 1 &&
                      DDM_GetSelectGrpDataNum(c.ctx, s.rats, 0) >= 1 &&
                      (s.startEnd = DDM_Makeup_GetSpntEpnt(c.ctx, s.rats, s.stretchStart.x, s.stretchStart.y,
                                                           &s.start, &s.end)) != 0;
  if (caught) s.buf = DDM_SigPlace_TmpStart(c.ctx);
  if (!caught || !s.buf) {
    if (caught) c.Beep(plat::MB_ICONERROR);
    ro.FreeRats();
    RouteNetNotice(s.net, false);
    MAIN_SetCursorKind(s.cursorKind);
    return EndCommand(true);
  }
  s.cur = s.start;
  s.holdPossible = true;
  s.previewFlags = 0;
  s.finishMarker = 0;
  DDM_SigLineFilletCheck(c.ctx, c.view, s.rats, 1);
  char name[80] = {}, name2[80] = {};
  DDM_NetSelDataNetno(c.ctx, s.rats, 0, 0, &s.routeNet, &s.routePhys, name, name2);
  s.shown = EditBatch(c.view);
  s.shown.Kind<SigShownKind>().ShowRoute(c.ctx, c.view, s.rats, SigMarks{SigMarker::kNone, 1, 1, 1},
                                         SigShownKind::Tell::kNothing);
  RouteNetNotice(s.routeNet, true);
  s.endConnects = DDM_SigPlace_PntConnectChk(c.ctx, s.end.x, s.end.y, s.routeNet,
                                             DDM_GetSelLineLevel(c.ctx, s.rats, 0, 0),
                                             DDM_GetSelLineLineNo(c.ctx, s.rats, 0, 0), 0, 1, 1) != 0;
  if (set.autoScale) RouteZoom(c, s.start, s.end);
  ro.PushRoute();
  SigEnableViaButton(0);
  SigPanel_SetNetName(kRoutePanelNo, name);
  s.baseLen = SigRouteShowNetLength(c.ctx, kRoutePanelNo, s.routeNet);
  s.addedLen = 0;
  ro.ShowLength();
  DelPanelOptions(1);
  MAIN_SetCursorKind(s.cursorKind);
  return 0;
}

void RouteChange::RoutePoint(DinRequest* req) {
  Router ro{*this};
  FmtXY target{}, locked{}, raw{};
  DIN_GetItemSnapPoint(req, 1, &target.x, &target.y);
  DIN_GetItemLockPoint(req, 1, &locked.x, &locked.y);
  DIN_GetItemRawPoint(req, 1, &raw.x, &raw.y);
  DIN_DropLastItem(req);
  ro.RtClear();
  s.finishMarker = 0;
  if (target.x == s.cur.x && target.y == s.cur.y) {
    ro.LevelChange(req, raw);
    return;
  }
  s.thermal = false;
  ro.LineTo(req, target, locked);
}

void RouteChange::RouteFinish(DinRequest* req) { Router{*this}.Finish(req, false); }

void RouteChange::RouteBack(DinRequest* req) {
  Router ro{*this};
  if (s.n < 1) {
    ro.Abandon();
    return;
  }
  ro.TakeBack(req);
  if (s.n < 1 && s.preview) {
    ro.DropPreviewSide(1);
    ro.EndPreview();
  }
}

void RouteChange::Commit(bool releaseFirst) {
  Router ro{*this};
  if (!s.buf || !s.rats) return;
  if (releaseFirst) RouteNetNotice(s.routeNet, false);
  DDM_Makeup_UpdateData(c.ctx, c.view, s.rats, s.startEnd, s.buf, s.holdFlag ? 1 : 0, s.hold, s.end.x, s.end.y);
  ro.EndBuffer();
  s.shown.Kind<SigShownKind>().ClearRedraw(0, 0);
  s.shown.Commit(c.ctx);
  ro.FreeRats();
  ro.FreeHold(0);
  ro.EndPreview();
  if (!releaseFirst) RouteNetNotice(s.routeNet, false);
}

int RouteChange::CommitAndPick(DinRequest* req) {
  Commit(true);
  req->step = kRcStepPick1;
  RouteRepaintWhole(c);
  FirstPick(req);
  return 0;
}

int RouteChange::CommitAndEnd(bool terminate) {
  Commit(false);
  return EndCommand(!terminate);
}

int RouteChange::Reopen(DinRequest* req) {
  Router ro{*this};
  bool undone = false;
  if (s.hold) {
    int32_t len = 0;
    DDM_Makeup_FreeHoryuuLine(c.ctx, c.view, s.hold, 1, &len);
    s.addedLen -= len;
    s.hold = nullptr;
    s.holdFlag = false;
    undone = true;
  } else {
    s.holdFlag = false;
    if (s.buf && s.n > 0) {
      ro.TakeBack(nullptr);
      undone = true;
    }
  }
  if (undone) {
    c.CloseTop();
    ro.PushRoute();
    s.holdPossible = true;
    ro.ShowLength();
    ro.DropPreviewSide(2);
    if (s.n < 1) ro.DropPreviewSide(1);
    if (s.finishMarker == 3) SigToggleAutoLock(MAIN_GetState());
    s.finishMarker = 0;
    return 0;
  }
  // Nothing to take back: the route is given up and the command ends.
  ro.EndBuffer();
  if (s.rats) s.shown.Commit(c.ctx);
  if (s.rats) RouteNetNotice(s.routeNet, false);
  ro.FreeRats();
  ro.EndPreview();
  (void)req;
  return EndCommand(true);
}

void RouteChange::Panel(DinRequest* req, RcPhase phase, int32_t control) {
  Router ro{*this};
  const bool routing = phase == RcPhase::Route;
  switch (control) {
    case kRouteAutoScale:
      if (routing && s.holdPossible) RouteZoom(c, s.cur, s.end);
      break;
    case kRouteHoldMode: s.completeOnFinish = (set.routeMode & kSigRouteModeHold) == 0; break;
    case kRouteContrast: RouteFollowContrast(c, &s.contrast, set.contrast); break;
    case kRouteAngleLock: RouteLock(set.angleLock ? 1 : 0); break;
    case kRouteDrc: s.rtCheck = set.routeMode >= kSigRouteModeDrc; break;
    case kRouteHoldButton:
      if (routing && s.holdPossible) ro.Finish(req, true);
      break;
    case kRouteClearanceOn:
    case kRouteClearance:
      if (routing) Rubber(req);
      break;
    default: break;
  }
}
