// Corner move on signal traces: a picked corner is dragged, with every
// string point, rats end and via that sits at it, to a new point. Each move
// goes into the design at once; the pick and the net lock stay held until
// the next pick, so that the last move can be taken back.
//
// NOTES ON THE DESIGN
// (1) The run's state block (FUNC_RunState) lives between the handler's calls; each call
//     reads one snapshot of the shared routing settings.
// (2) Requests: the pick (step 0, prompt 9) below the destination (step 1,
//     prompt 10); the undo question (step 2, prompt 24) sits on the pick.
// (3) Taking a move back finishes its bookkeeping whatever the via number
//     restore finds: a restore that cannot find the part pin still gives the
//     pick and the net back and closes the question, so that a second "Y"
//     cannot move the corner back twice.
// (4) The pick is held in the run's edit batch (signal kind), quietly
//     while it is only marked; a move sends its records locked (the members
//     keep it in use) and the next pick, the take-back or the end releases
//     it, so no member keeps it locked after the command let it go.
// (5) Each move is kept, with its way back recorded, in a batch of its own
//     (a kept commit): "Y" to the undo question is that batch's take back,
//     then the pick's release. The next pick drops it.
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/sig_cmove.h"
#include "core/editops/sig_cmove_rubber.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/nets/sig_sel_strings.h"
#include "core/nets/sig_status.h"
#include "core/select/corner_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_getters.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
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

constexpr int kPick = 0, kMove = 1, kUndo = 2;
constexpr int kPanel = kCornerMovePanelNo;

struct CornerMoveState {
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;
  SigDispTmp* work = nullptr;
  FmtXY corner{}, at{};
  bool moved = false;
  bool pinLost = false;    // the take back found no part pin to renumber
  int32_t cornerPin = 0;   // a pin standing at the corner
  int32_t net = 0;
  bool rtCheck = false;
  EditBatch batch;  // the pick, until it is given back
  EditBatch lastMove;  // the last move, kept for its take back (note 5)
};

// Both segments at the corner (with their tapers) marked in use and
// highlighted, drawn by the next repaint.
constexpr SigMarks kCornerPicked{SigMarker::kCornerTapers, 1, 1, 0};
// What a run keeps between its steps: its run's (FUNC_RunState).
CornerMoveState& StateOf(const FigCmd& c) { return FUNC_RunState<CornerMoveState>(c.row); }

// A pin at the corner takes the row of its defined via again.
void CheckCornerPin(const CornerMoveState& s, DDMContext* ctx, plat::Hwnd view) {
  if (s.cornerPin) DDM_SigPinExistCheck_GetPinElement(ctx, view, DDM_GetSelLineLevel(ctx, s.sel, 0, 0), s.cornerPin);
}

// A move from the corner to 'dest' taken back: the corner moved back, marked
// around the move as at the pick, and the via numbers the move changed (of
// the pin and the via given) derived again; a take back whatever the
// restore finds (note 3).
void MoveBack(CornerMoveState& s, DDMContext* ctx, plat::Hwnd view, FmtXY dest, int32_t pin, int32_t via) {
  SigEditKind::Mark(ctx, view, s.sel, kCornerPicked);
  int32_t movedPin = 0, movedVia = 0;
  DDM_SigCMoveDataMove(ctx, view, s.sel, dest.x, dest.y, s.corner.x, s.corner.y, 1, 0, &movedPin, &movedVia);
  SigEditKind::ClearMarks(ctx, view, s.sel, kCornerPicked);
  s.pinLost = !CornerRestorePinViaNo(ctx, s.net, pin);
  CornerRestoreViaViaNo(ctx, s.net, via);
  if (!s.pinLost) CheckCornerPin(s, ctx, view);
}

struct CornerMove {
  FigCmd& c;
  CornerMoveState& s = StateOf(c);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  RubberList* Rubber() {
    return DDM_SigCMoveMakeRubber(c.ctx, nullptr, set.rubberClr, set.rubberClrMm, s.sel, s.corner.x, s.corner.y);
  }
  SigEditKind& Sig() { return s.batch.Kind<SigEditKind>(); }
  // The pick marked or unmarked again around a change of its own.
  void Marks(int on) {
    if (on) SigEditKind::Mark(c.ctx, c.view, s.sel, kCornerPicked);
    else SigEditKind::ClearMarks(c.ctx, c.view, s.sel, kCornerPicked);
  }
  void EndWork(bool erase) {
    if (s.work && erase) DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 1);
    if (s.work) DDM_Sig_DispTmpEnd(c.ctx, s.work);
    s.work = nullptr;
  }
  // The held pick given back to the other members and freed; the last move
  // can no more be taken back.
  void Release() {
    if (!s.sel) return;
    s.lastMove = EditBatch();
    s.batch.Commit(c.ctx);
    RouteNetNotice(s.net, false);
    DDM_SelectObjFree(c.ctx, s.sel);
    s.sel = nullptr;
    s.moved = false;
  }
  void ShowLength() { SigReportNetLength(s.net, SigRouteShowNetLength(c.ctx, kPanel, s.net)); }

  StepNext Start() {
    CornerEdgeCatch(1);
    CornerPanelShow(kPanel);
    s = CornerMoveState{};
    s.cond = DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
    c.Push(DIN_REQ_POINT, PROMPT_CORNER, kPick, 0);
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    return StepNext::kStay;
  }

  int Pick(DinRequest* req) {
    s.at = FigSnapPoint(req);
    DIN_DropLastItem(req);
    Release();
    const FmtXY tol = RouteTolerance(c);
    const int32_t point[2] = {s.at.x, s.at.y};
    int32_t corner[2] = {0, 0};
    s.cornerPin = 0;
    s.sel = DDM_SigCMoveCornerCatch(c.ctx, c.view, s.cond, point, tol.x, tol.y, 0, corner, &s.cornerPin);
    if (!s.sel || DDM_GetSelectGrpDataNum(c.ctx, s.sel, 0) < 1) {
      if (s.sel) DDM_SelectObjFree(c.ctx, s.sel);
      s.sel = nullptr;
      return 0;
    }
    s.corner = {corner[0], corner[1]};
    char name[32] = {}, name2[32] = {};
    int32_t phys = 0;
    DDM_NetSelDataNetno(c.ctx, s.sel, 0, 0, &s.net, &phys, name, name2);
    SigPanel_SetNetName(kPanel, name);
    ShowLength();
    s.batch = EditBatch(c.view);
    Sig().HoldQuiet(c.ctx, c.view, s.sel, kCornerPicked);
    if ((s.work = DDM_Sig_DispTmpStart(c.ctx))) {
      DDM_SigLine_SelDupStringChk(c.ctx, s.sel);
      if (SigDispTmp* w = DDM_SigLine_DispTmpChange(c.ctx, s.work, s.sel)) s.work = w;
      DDM_SigLine_WorkCDataSelFlgSet(c.ctx, s.work, s.sel, 1);
      DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 0);
    }
    RouteNetNotice(s.net, true);
    if (c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kMove, 0, Rubber(), &s.corner)) {
      if (DinRequest* top = DIN_TopRequest()) {
        DIN_LockStack();
        top->rubberCursorX = s.at.x;
        top->rubberCursorY = s.at.y;
        DIN_UnlockStack();
      }
    }
    return 0;
  }

  void Move(DinRequest* req) {
    FmtXY p = FigSnapPoint(req);
    const FmtXY cursor = FigCursorPoint(req);
    const int kind = DIN_GetItemSnapKind(req, 1);
    DIN_DropLastItem(req);
    if ((kind == 3 || kind == 4) && CornerLockOn()) {
      FmtXY locked = p;
      if (!DDM_SigCMove_GetLockPoint(c.ctx, s.sel, 0, 0, cursor.x, cursor.y, p.x, p.y, &locked)) return;
      p = locked;
    }
    if (s.rtCheck) SigClearRtDrcError();
    int32_t pin = 0, via = 0;
    const int r =
        DDM_SigCMoveDataMove(c.ctx, c.view, s.sel, s.corner.x, s.corner.y, p.x, p.y, 0, s.rtCheck ? 1 : 0, &pin, &via);
    if (r < 0) {
      if (s.work) DDM_SigLine_DispTmp(c.ctx, c.view, s.work, 0);
      CornerRefused(c.ctx, r, true);
      return;
    }
    CheckCornerPin(s, c.ctx, c.view);
    s.lastMove = EditBatch();
    s.lastMove.Kind<EditInverseKind>().Record(
        [&st = s, view = c.view, p, pin, via](DDMContext* ctx) { MoveBack(st, ctx, view, p, pin, via); });
    s.lastMove.CommitKept(c.ctx);
    Sig().Unmark(c.ctx, 0);
    // Still held: the members keep the data in use until the next pick.
    Sig().SendLocked(c.ctx, 0);
    EndWork(true);
    c.CloseTop();
    s.moved = true;
    ShowLength();
    if (s.rtCheck) SigShowRtDrcMessage();
    SigEditKind::EndCarried(c.ctx, c.view, false, true);
  }

  // "Y" to the undo question: the last move's batch taken back, the pick
  // released.
  void TakeBack() {
    s.pinLost = false;
    s.lastMove.TakeBack(c.ctx);
    const bool pinLost = s.pinLost;
    s.batch.RepaintWhole();
    Release();  // note 3
    c.CloseTop();
    ShowLength();
    if (pinLost) {
      c.Beep(plat::MB_ICONERROR);
      SigShowMessageStrip(0, RouteText("部品ピンが見つかりません。").c_str());
    }
  }

  // The pick of step 1 given up: nothing moved (the batch's end unmarks
  // it).
  void GiveUp() {
    Marks(1);
    EndWork(true);
    Release();
  }

  // The end (after a step's give-up).
  void Leave() {
    Release();
    EndWork(true);
    SigPanel_ClearNetTip();
    if (s.cond) DDM_DelSelCondition(c.ctx, s.cond);
    s.cond = nullptr;
    CornerEdgeCatch(0);
  }
};

StepCommand CornerMoveCommand() {
  StepCommand d;
  d.steps = {
      {.step = kPick,
       .input = StepWith<CornerMove>([](CornerMove& r, const StepAns& a) { r.Pick(a.req); }),
       // Back at the pick asks to take the last move back, else ends.
       .back = [](StepCmd& c, const StepAns&) { return RouteAskTakeBack(c, CornerMove{c}.s.moved, kUndo); },
       .closable = 1},
      {.step = kMove,
       .input = StepWith<CornerMove>([](CornerMove& r, const StepAns& a) { r.Move(a.req); }),
       .panel = StepWith<CornerMove>([](CornerMove& r, const StepAns& a) {
         const int value = a.Value();
         if (a.kind == DIN_ANS_LINE || value == kRouteClearanceOn || value == kRouteClearance)
           FigCmd::SetRubber(a.req, r.Rubber());
       }),
       .leave = [](StepCmd& c, const StepAns&) { CornerMove{c}.GiveUp(); },
       .closable = 1},
      {.step = kUndo,
       .yes = StepWith<CornerMove>([](CornerMove& r, const StepAns&) {
         if (r.s.moved && r.s.sel) r.TakeBack();
         else r.c.CloseTop();
       }),
       .no = StepWith<CornerMove>([](CornerMove& r, const StepAns&) { r.c.CloseTop(); }),
       .back = StepStay,
       .closable = 0},
  };
  d.start = [](StepCmd& c, int) { return CornerMove{c}.Start(); };
  d.finish = [](StepCmd& c) { CornerMove{c}.Leave(); };
  d.before = RouteClearStrip;
  d.other = RouteLineStays;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = BAR_DATA_SIGNALS;
  return d;
}

}  // namespace

int CMD_SigCornerMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerMoveCommand();
  return StepCommandCall(row, flag, req, cmd);
}
