// Corner add on signal strings: a picked segment gets a new corner at a
// placed point, so that it runs as two segments through it. The corner stays
// pending (shown, not in the design) until the next pick or the end of the
// command commits it, and can be taken back while it is pending.
//
// NOTES ON THE DESIGN
// (1) The run's state block (FUNC_RunState) lives between the handler's calls; each call
//     reads one snapshot of the shared routing settings.
// (2) Requests: the pick (step 0, prompt 13) below the placement (step 1,
//     prompt 12); the undo question (step 2, prompt 24) sits on the pick.
// (3) What is shown while a pick is held: the picked string hidden, standing
//     in for it the work display (the picked segment hidden in it), the
//     proposal (the string with the new corner) and the taper preview.
// (4) A taper preview that cannot be made takes the two new segments back
//     without a message: the placement is refused as a whole.
// (5) The pick is held in the run's edit batch (signal kind), quietly: its
//     marker sends the string as it marks and unmarks it. Committing the
//     corner ends the batch (the string stored anew, the view repainted); a
//     corner taken back is sent with its record, not released, as it was
//     never locked.
// (6) The waiting corner's change to the design (the via numbers it derived
//     again) is kept with its restore in a batch of its own (a kept
//     commit), which "Y" to the undo question takes back.
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/corner_edit_common.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_corner_add.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_rollback.h"
#include "core/nets/net_lengths.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_net_display.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_strings.h"
#include "core/select/net_line_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/corner_cmd_common.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

namespace {

constexpr int kPick = 0, kPlace = 1, kUndo = 2;
constexpr int kPanel = kCornerAddPanelNo;

struct CornerAddState {
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;
  SigPlaceTmp* buf = nullptr;     // the two new segments
  SigPlaceTmp* shown = nullptr;   // the string with the new corner
  SigDispTmp* work = nullptr;     // the picked string as work data
  SigPlaceTmp* tapers = nullptr;  // the taper preview
  bool pending = false;
  bool pinLost = false;  // the take back found no part pin to renumber
  int32_t net = 0, baseLen = 0;
  FmtXY a{}, b{}, at{};  // the segment's ends and the picked point
  int16_t level = 0;
  int32_t lineNo = 0;
  bool rtCheck = false;
  EditBatch batch;  // the pick, until committed or given up
  // The via numbers the waiting corner changed, kept with their restore for
  // its take back.
  EditBatch placed;
};

// The picked segment and its tapers marked in use and highlighted.
constexpr SigMarks kSegmentPicked{SigMarker::kLineTapers, 1, 1, 1};
// What a run keeps between its steps: its run's (FUNC_RunState).
CornerAddState& StateOf(const FigCmd& c) { return FUNC_RunState<CornerAddState>(c.row); }

struct CornerAdd {
  FigCmd& c;
  CornerAddState& s = StateOf(c);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  void RtClear() {
    if (s.rtCheck) SigClearRtDrcError();
  }
  void RtShow() {
    if (s.rtCheck) SigShowRtDrcMessage();
  }
  RubberList* Rubber() {
    return SigMakeCAddRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm, s.lineNo, s.a.x, s.a.y, s.b.x, s.b.y);
  }
  void PushPlace() {
    if (!c.Push(DIN_REQ_POINT, PROMPT_ADD_CORNER, kPlace, 0, Rubber(), &s.a)) return;
    if (DinRequest* top = DIN_TopRequest()) {
      DIN_LockStack();
      top->rubberCursorX = s.at.x;
      top->rubberCursorY = s.at.y;
      DIN_UnlockStack();
    }
  }

  // ---- what is shown while a pick is held ----
  void EndWork(bool erase) {
    if (s.work && erase) DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 1);
    if (s.work) DDM_Sig_DispTmpEnd(c.ctx, s.work);
    s.work = nullptr;
  }
  void EndPlaced(SigPlaceTmp*& b, bool erase) {
    if (b && erase) DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(b), 1);
    if (b) DDM_SigPlace_TmpEnd(c.ctx, b);
    b = nullptr;
  }
  void EndTapers(bool erase) { EndPlaced(s.tapers, erase); }
  // Both new segments taken out of the buffer.
  void RollBack() {
    for (int k = 0; k < 2 && s.buf && s.buf->count > 0; ++k) {
      int32_t len = 0;
      if (SigPlaceTmp* b = DDM_SigPlace_TmpRollback(c.ctx, c.view, s.buf, &len)) s.buf = b;
    }
  }
  void ReleaseSel() {
    if (s.sel) DDM_SelectObjFree(c.ctx, s.sel);
    s.sel = nullptr;
  }

  // The pending corner into the design and the pick given back.
  void CommitPending() {
    if (!s.pending || !s.sel) return;
    s.placed = EditBatch();
    DDM_CAdd_UpdateData(c.ctx, 0, s.sel, s.buf);
    EndPlaced(s.buf, false);
    EndPlaced(s.shown, false);
    EndTapers(false);
    // The string is stored anew with its marks gone; its tapers keep theirs.
    SigEditKind::ClearMarks(c.ctx, c.view, s.sel, SigMarks{SigMarker::kTapersOfLine, 0, 0, 1});
    s.batch.Kind<SigEditKind>().Gone(0);
    EndWork(false);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 0);
    RouteNetNotice(s.net, false);
    ReleaseSel();
    s.pending = false;
    // The in-use and work drawings of the old string would otherwise stay.
    s.batch.RepaintWhole();
    s.batch.Commit(c.ctx);
  }

  // The held pick given up without a change (step 1, or an undone corner,
  // which the members learn as released).
  void GiveUp(bool report = false) {
    RouteNetNotice(s.net, false);
    DDM_SigLineFilletRepair(c.ctx, c.view, s.sel, 1);
    EndPlaced(s.buf, true);
    EndTapers(true);
    s.batch.Kind<SigEditKind>().Unmark(c.ctx, 0);
    EndWork(true);
    EndPlaced(s.shown, true);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 0, 1);
    if (report) s.batch.Kind<SigEditKind>().SendAtEnd(0);
    s.batch.Commit(c.ctx);
    SigSelDefViaCheck(c.ctx, c.view, s.sel, s.net);
    ReleaseSel();
    s.baseLen = SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kPanel, s.net));
    SigPanel_EnableLength(kPanel, 1);
  }

  StepNext Start() {
    CornerEdgeCatch(1);
    CornerPanelShow(kPanel);
    s = CornerAddState{};
    c.Push(DIN_REQ_POINT, PROMPT_LINE, kPick, 0);
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, int32_t(kPageCodeSigString), 0, 0, 0, nullptr, nullptr, 0);
    return StepNext::kStay;
  }

  int Pick(DinRequest* req) {
    s.at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    CommitPending();
    const FmtXY tol = RouteTolerance(c);
    s.sel = DDM_NetLineOrRatsCatch2(c.ctx, s.cond, s.at.x, s.at.y, tol.x, tol.y);
    if (!s.sel || DDM_GetSelectGrpDataNum(c.ctx, s.sel, 0) < 1) {
      ReleaseSel();
      return 0;
    }
    // The work display first: a full repaint draws only the first two
    // work-list slots, which then show the string with the new corner.
    s.work = DDM_Sig_DispTmpStart(c.ctx);
    s.shown = DDM_SigPlace_TmpStart(c.ctx);
    s.buf = DDM_SigPlace_TmpStart(c.ctx);
    if (!s.work || !s.buf || !s.shown) {
      EndWork(false);
      EndPlaced(s.shown, false);
      EndPlaced(s.buf, false);
      c.Beep(plat::MB_ICONERROR);
      ReleaseSel();
      return 0;
    }
    char name[32] = {}, name2[32] = {};
    int32_t phys = 0;
    DDM_NetSelDataNetno(c.ctx, s.sel, 0, 0, &s.net, &phys, name, name2);
    DDM_SigLineFilletCheck(c.ctx, c.view, s.sel, 1);
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().HoldQuiet(c.ctx, c.view, s.sel, kSegmentPicked);
    DDM_SigString_Hidden(c.ctx, c.view, s.sel, 1, 1);
    if (SigDispTmp* w = DDM_SigLine_DispTmpChange(c.ctx, s.work, s.sel)) s.work = w;
    DDM_SigLine_WorkDataHiddenFlgSet(c.ctx, s.work, s.sel, 1);
    DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 0);
    RouteNetNotice(s.net, true);
    DDM_GetSelSigLinPoint(c.ctx, s.sel, 0, 0, &s.a, &s.b);
    s.level = DDM_GetSelLineLevel(c.ctx, s.sel, 0, 0);
    s.lineNo = DDM_GetSelLineLineNo(c.ctx, s.sel, 0, 0);
    PushPlace();
    SigPanel_SetNetName(kPanel, name);
    s.baseLen = SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kPanel, s.net));
    SigPanel_BlankLength(kPanel);
    SigPanel_EnableLength(kPanel, 0);
    return 0;
  }

  // The two segments' tapers previewed; false when a preview failed.
  bool PreviewTapers() {
    FmtXY a0{}, p0{}, b1{}, p1{};
    DDM_SigPlace_TmpGetLinePoint(c.ctx, s.buf, 0, &a0, &p0);
    DDM_SigPlace_TmpGetLinePoint(c.ctx, s.buf, 1, &b1, &p1);
    int st0 = 0, st1 = 0;
    // Each taper is aimed at the new corner: the start's as the end of line
    // 0, the end's as the start of line 1 taken from the corner.
    s.tapers = DDM_Makeup_SigTDUpdate(c.ctx, s.sel, 1, 1, s.level, s.lineNo, a0.x, a0.y, p0.x, p0.y, 0, s.tapers,
                                      &st0);
    s.tapers = DDM_Makeup_SigTDUpdate(c.ctx, s.sel, 1, 0, s.level, s.lineNo, p1.x, p1.y, b1.x, b1.y, 0, s.tapers,
                                      &st1);
    return st0 >= 0 && st1 >= 0;
  }

  void Place(DinRequest* req) {
    FmtXY p = FigSnapPoint(req);
    const int kind = DIN_GetItemSnapKind(req, 1);
    DIN_DropLastItem(req);
    if ((kind == 3 || kind == 4) && CornerLockOn()) {
      FmtXY first = s.a, corner = p, second = s.b;
      if (!SIG_GetRoundLock_3p(SYS_GetGridBlock(c.ctx), &first, &corner, &second)) return;
      p = corner;
    }
    RtClear();
    SigPanel_EnableLength(kPanel, 1);
    int err = 0;
    int32_t added = 0, pin = 0, via = 0;
    SigPlaceTmp* b = DDM_SigCAddAppendCorner(c.ctx, c.view, s.sel, s.buf, p.x, p.y, 1, &err, &added, &s.shown,
                                             s.rtCheck ? 1 : 0, &pin, &via);
    if (!b) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    s.buf = b;
    if (err < 0) {
      CornerRefused(c.ctx, err, false);
    } else if (!PreviewTapers()) {
      RollBack();
      EndTapers(true);
      EndPlaced(s.shown, true);
      s.shown = DDM_SigPlace_TmpStart(c.ctx);
      if (s.work) DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 0);
    } else {
      if (s.tapers) DDM_SigLine_DispTmp(c.ctx, c.view, reinterpret_cast<const SigDispTmp*>(s.tapers), 0);
      s.pending = true;
      s.placed = EditBatch();
      s.placed.Kind<EditInverseKind>().Record([&st = s, pin, via](DDMContext* ctx) {
        st.pinLost = !CornerRestorePinViaNo(ctx, st.net, pin);
        CornerRestoreViaViaNo(ctx, st.net, via);
      });
      s.placed.CommitKept(c.ctx);
      c.CloseTop();
      SigReportNetLength(s.net, SigRouteShowSelNetLength(c.ctx, kPanel, s.baseLen, s.sel, 0, added, 1));
    }
    RtShow();
  }

  // "Y" to the undo question: the pending corner dropped, the pick given
  // up, the via numbers it changed taken back with its batch.
  void TakeBack() {
    s.pending = false;
    RollBack();
    GiveUp(true);
    s.pinLost = false;
    s.placed.TakeBack(c.ctx);
    c.CloseTop();
    SigPanel_ShowLength(kPanel, s.baseLen);
    if (s.pinLost) SigShowMessageStrip(0, RouteText("部品ピンが見つかりません。").c_str());
  }

  // The end: a waiting corner committed, a held pick given up.
  void Leave() {
    if (s.sel) {
      if (s.pending) {
        CommitPending();
      } else {
        RollBack();
        GiveUp();
      }
    }
    SigPanel_ClearNetTip();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    CornerEdgeCatch(0);
  }

  void FollowPanel(DinRequest* req, bool placing) {
    const int value = DIN_GetAnswerValue(req);
    if (value == kRouteDrc) s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    if ((value == kRouteClearanceOn || value == kRouteClearance) && placing) FigCmd::SetRubber(req, Rubber());
  }
};

StepCommand CornerAddCommand() {
  StepCommand d;
  d.steps = {
      {.step = kPick,
       .input = StepWith<CornerAdd>([](CornerAdd& r, const StepAns& a) { r.Pick(a.req); }),
       // Back at the pick asks to take a waiting corner back, else ends.
       .back = [](StepCmd& c, const StepAns&) { return RouteAskTakeBack(c, CornerAdd{c}.s.pending, kUndo); },
       .closable = 1},
      {.step = kPlace,
       .input = StepWith<CornerAdd>([](CornerAdd& r, const StepAns& a) { r.Place(a.req); }),
       .back = StepWith<CornerAdd>([](CornerAdd& r, const StepAns&) {
         r.GiveUp();
         r.c.CloseTop();
       }),
       .panel = StepWith<CornerAdd>([](CornerAdd& r, const StepAns& a) {
         if (a.kind == DIN_ANS_LINE) FigCmd::SetRubber(a.req, r.Rubber());
         else r.FollowPanel(a.req, true);
       }),
       .closable = 1},
      {.step = kUndo,
       .yes = StepWith<CornerAdd>([](CornerAdd& r, const StepAns&) {
         if (r.s.pending) r.TakeBack();
         else r.c.CloseTop();
       }),
       .no = StepWith<CornerAdd>([](CornerAdd& r, const StepAns&) { r.c.CloseTop(); }),
       .back = StepStay,
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return CornerAdd{c}.Start(); };
  d.finish = [](StepCmd& c) { CornerAdd{c}.Leave(); };
  d.before = RouteClearStrip;
  d.panelChange = StepWith<CornerAdd>([](CornerAdd& r, const StepAns& a) { r.FollowPanel(a.req, false); });
  d.other = RouteLineStays;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

}  // namespace

int CMD_SigCornerAdd(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerAddCommand();
  return StepCommandCall(row, flag, req, cmd);
}
