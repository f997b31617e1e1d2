// The corner commands of signal lines: fillet and chamfer (picked corners
// rounded or cut, the last edit undone by back) and their removals (picked
// fillets or chamfers made sharp again; back ends). Corners are picked at a
// point or in a box, as the corner panel's mode says.
//
// NOTES ON THE DESIGN
// (1) The run's state block (FUNC_RunState), one per run of the four commands:
//     the selection of the last edit is held until the next pick, the undo,
//     a mode change or the end, so that it can be undone and is reported to
//     the other members (released, with its new records) when given up.
// (2) The one request stays on the stack: a pick drops its points and the
//     next pick answers the same request. A mode change replaces it by a
//     request of the other kind.
// (3) Elements caught are reported in use to the other members; every path
//     that gives a caught selection up, a failed edit included, reports them
//     released again, so no member keeps them locked.
// (4) The caught corners are held in the run's edit batch (signal kind):
//     locked as they are caught (the chamfer removal's once made sharp),
//     sent with their records and released when given up. A refused edit
//     ends the batch with the release alone; what the edits repaint or ask
//     the members to redraw while the hold stays is ended at once
//     (SigEditKind::EndCarried).
// (5) A fillet or chamfer is kept with its way back (the corners made sharp
//     again) in a batch of its own, a kept commit: back takes that batch
//     back while the corners are held; the next pick drops it.
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "core/editops/chamfer_cancel.h"
#include "core/editops/chamfer_catches.h"
#include "core/editops/corner_edit_catches.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/editops/edit_batch_sig.h"
#include "core/editops/fillet_cancel.h"
#include "core/editops/sig_chamfer.h"
#include "core/nets/net_sts_clear.h"
#include "core/nets/sig_corner_fillet.h"
#include "core/select/net_sel_netno.h"
#include "core/select/select_obj.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_panels.h"
#include "editor/routing/route_cmd_support.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/routing_commands.h"
#include "editor/routing/sig_corner_panels.h"
#include "editor/routing/sig_strips.h"
#include "editor/routing/sig_view_helpers.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {


enum class Kind { kFillet, kChamfer, kFilletRemove, kChamferRemove };

struct CornerState {
  SelectObj* held = nullptr;
  bool rtCheck = false;
  EditBatch batch;  // the caught corners, until given up
  EditBatch made;   // the last fillet or chamfer, kept for its take back (note 5)
};
// What a run keeps between its steps: its run's (FUNC_RunState).
CornerState& StateOf(const FigCmd& c) { return FUNC_RunState<CornerState>(c.row); }

int PanelOf(Kind k) {
  return k == Kind::kFillet ? kSigFilletPanelNo : k == Kind::kChamfer ? kSigChamferPanelNo : kSigCornerRemovePanelNo;
}

struct Corner {
  FigCmd& c;
  Kind kind;
  CornerState& s = StateOf(c);
  SigRouteSettings set = SigRouteSnapshot(*SigRoute_Settings());

  bool Box() const { return set.cornerMode == 1; }
  int32_t Radius() const { return dtol(set.filletMm * kUnitsPerMm); }
  int32_t Cut() const { return dtol(set.chamferMm * kUnitsPerMm); }

  void PushPick() {
    if (Box())
      c.Push(DIN_REQ_BOX, PROMPT_TOP_LEFT_BOTTOM_RIGHT, 0);
    else
      c.Push(DIN_REQ_POINT, PROMPT_CORNER, 0);
  }
  void RtClear() const {
    if (s.rtCheck) SigClearRtDrcError();
  }
  void RtShow() const {
    if (s.rtCheck) SigShowRtDrcMessage();
  }
  // The corners caught join a new batch, locked.
  void Hold(SelectObj* sel, SigSend send) {
    s.batch = EditBatch(c.view);
    s.batch.Kind<SigEditKind>().Hold(c.ctx, c.view, sel, SigMarks{}, send);
  }
  // The held selection reported (released, its new records) and freed.
  void GiveUpHeld() {
    if (!s.held) return;
    s.made = EditBatch();
    s.batch.Commit(c.ctx);
    DDM_SelectObjFree(c.ctx, s.held);
    s.held = nullptr;
  }
  // A caught selection given up after a refused edit: released at the
  // other members too (when it was locked).
  void Drop(SelectObj* sel) {
    c.Beep(plat::MB_ICONERROR);
    s.batch.Commit(c.ctx);
    DDM_SelectObjFree(c.ctx, sel);
  }
  void ShowLength(const SelectObj* sel) {
    int32_t net = 0, phys = 0;
    DDM_NetSelDataNetno(c.ctx, sel, 0, 0, &net, &phys, nullptr, nullptr);
    SigReportNetLength(net, SigRouteShowNetLength(c.ctx, PanelOf(kind), net));
  }

  StepNext Start() {
    s.held = nullptr;
    FigPanel_Show(c.ctx, PanelOf(kind));
    PushPick();
    if (kind == Kind::kFillet || kind == Kind::kChamfer) DDM_NetStsClear(c.ctx, 0x80000000u);
    s.rtCheck = set.routeMode >= kSigRouteModeDrc;
    return StepNext::kStay;
  }

  // The catch of the pick: the corners to edit, or null.
  SelectObj* Catch(DinRequest* req, SelCondition* cond, const DisplaySC* sc, FmtXY tol) {
    if (Box()) {
      const FmtXY a = FigSnapPoint(req, 1), b = FigSnapPoint(req, 2);
      DIN_DropLastItem(req);
      DIN_DropLastItem(req);
      switch (kind) {
        case Kind::kFillet:
        case Kind::kChamfer: return DDM_SigCEditConrnerBoxCatch(c.ctx, c.view, sc, cond, b.x, b.y, a.x, a.y);
        case Kind::kFilletRemove:
          return DDM_SigCEditFilletChamferBoxCatch(c.ctx, c.view, sc, cond, b.x, b.y, a.x, a.y, !set.cornerFlagA,
                                                   !set.cornerFlagB);
        case Kind::kChamferRemove: return DDM_SigCEditChamferBoxCatch(c.ctx, c.view, cond, nullptr, b.x, b.y, a.x, a.y);
      }
      return nullptr;
    }
    const FmtXY p = FigSnapPoint(req);
    DIN_DropLastItem(req);
    switch (kind) {
      case Kind::kFillet:
      case Kind::kChamfer:
        return DDM_SigCEditConrnerCatch(c.ctx, c.view, cond, p.x, p.y, tol.x, tol.y, Radius());
      case Kind::kFilletRemove:
        return DDM_SigCEditFilletChamferCatch(c.ctx, c.view, cond, p.x, p.y, tol.x, tol.y, !set.cornerFlagA,
                                              !set.cornerFlagB);
      case Kind::kChamferRemove: return DDM_SigChamferCatch(c.ctx, nullptr, cond, p.x, p.y, tol.x, tol.y);
    }
    return nullptr;
  }

  // The edit of the caught corners: true when made.
  bool Edit(SelectObj* sel) {
    int status = 0;
    switch (kind) {
      case Kind::kFillet:
        RtClear();
        return DDM_SigCEditFillet(c.ctx, c.view, sel, Radius(), &status, s.rtCheck ? 1 : 0) != 0;
      case Kind::kChamfer:
        RtClear();
        return DDM_SigCEditChamfer(c.ctx, c.view, sel, Cut(), &status, s.rtCheck ? 1 : 0) != 0;
      case Kind::kFilletRemove:
        return DDM_SigCEditFCCancel(c.ctx, c.view, sel, !set.cornerFlagA, !set.cornerFlagB, s.rtCheck ? 1 : 0) != 0;
      case Kind::kChamferRemove:
        DDM_SigCEditChamferCancelFlgSet(c.ctx, nullptr, sel);
        RtClear();
        return DDM_SigCEditChamferCancel(c.ctx, c.view, nullptr, 0, s.rtCheck ? 1 : 0) != 0;
    }
    return false;
  }

  int Pick(DinRequest* req) {
    const FmtXY tol = RouteTolerance(c);
    GiveUpHeld();
    if (kind == Kind::kFillet || kind == Kind::kChamfer) DDM_SigCEditSts2BitClr(c.ctx, kCEditPickMarks);
    SelCondition* cond =
        DDM_CleateSelCondition(c.ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, kind == Kind::kChamfer ? 1 : 0);
    // The display context is held for the catch only: the edits paint into
    // the view themselves.
    DisplaySC* sc = Box() ? DSP_GetDisplaySC(c.view, nullptr, nullptr) : nullptr;
    SelectObj* sel = Catch(req, cond, sc, tol);
    if (sc) DSP_ReleaseSC(c.view, sc);
    if (!sel) {
      c.Beep(plat::MB_ICONERROR);
    } else {
      // The chamfer removal reports its corners in use once they are made
      // sharp; the others as soon as they are caught.
      if (kind != Kind::kChamferRemove) Hold(sel, SigSend::kNotices);
      if (kind == Kind::kChamfer && Box()) SigEditKind::EndCarried(c.ctx, c.view, true, false);
      if (!Edit(sel)) {
        Drop(sel);
      } else {
        Made(sel);
      }
    }
    if (cond) DDM_DelSelCondition(c.ctx, cond);
    return 0;
  }

  void Made(SelectObj* sel) {
    s.held = sel;
    KeepWayBack();
    s.batch.Kind<SigEditKind>().Changed(0);
    const bool removal = kind == Kind::kFilletRemove || kind == Kind::kChamferRemove;
    if (!Box()) ShowLength(sel);
    else SigReportNetLength(0, 0);  // a box edit may change many nets
    if (kind == Kind::kFilletRemove) SigEditKind::EndCarried(c.ctx, c.view, false, true);
    if (kind == Kind::kChamferRemove) Hold(sel, SigSend::kRecords);
    if (removal && Box()) SigEditKind::EndCarried(c.ctx, c.view, true, false);
    RtShow();
  }

  // A fillet's or chamfer's way back kept: the held corners' fillets
  // cancelled, or every chamfer the edit flagged.
  void KeepWayBack() {
    s.made = EditBatch();
    if (kind == Kind::kFillet) {
      s.made.Kind<EditInverseKind>().Record(
          [&st = s, view = c.view](DDMContext* ctx) { DDM_SigCEditFilletCancel(ctx, view, st.held, 1); });
    } else if (kind == Kind::kChamfer) {
      s.made.Kind<EditInverseKind>().Record([view = c.view, rt = s.rtCheck ? 1 : 0](DDMContext* ctx) {
        DDM_SigCEditChamferCancel(ctx, view, nullptr, 1, rt);
      });
    }
    s.made.CommitKept(c.ctx);
  }

  // Back with a held edit: the last pick's fillets or chamfers taken back
  // with their batch.
  void TakeBack() {
    if (kind == Kind::kFillet) {
      s.made.TakeBack(c.ctx);
      if (!Box()) ShowLength(s.held);
      s.batch.RepaintWhole();
      GiveUpHeld();
      return;
    }
    s.batch.Commit(c.ctx);
    RtClear();
    s.made.TakeBack(c.ctx);
    if (!Box()) ShowLength(s.held);
    SigEditKind::EndCarried(c.ctx, c.view, false, true);
    DDM_SelectObjFree(c.ctx, s.held);
    s.held = nullptr;
  }

  void Leave() {
    if (s.held) {
      GiveUpHeld();
      SigEditKind::EndCarried(c.ctx, c.view, true, false);
    }
  }

  // Back undoes the last fillet or chamfer while it is held, else ends.
  StepNext Back() {
    if (!s.held || (kind != Kind::kFillet && kind != Kind::kChamfer)) return StepNext::kEnd;
    TakeBack();
    return StepNext::kStay;
  }

  // A panel change gives the held edit up and asks for a pick again (the
  // box or the corner, as the panel now says).
  StepNext Repick(DinRequest* req) {
    GiveUpHeld();
    while (DIN_GetItemCount(req) > 0) DIN_DropLastItem(req);
    c.CloseTop();
    PushPick();
    return StepNext::kStay;
  }
};

StepCommand CornerCommand(Kind kind) {
  StepCommand d;
  d.steps = {{.step = 0,
              .input = StepOn(&Corner::Pick, kind),
              .back = StepAs<Corner>([](Corner& r, const StepAns&) { return r.Back(); }, kind)}};
  d.start = [kind](StepCmd& c, int) { return Corner{c, kind}.Start(); };
  d.finish = [kind](StepCmd& c) { Corner{c, kind}.Leave(); };
  d.panelChange = StepAs<Corner>([](Corner& r, const StepAns& a) { return r.Repick(a.req); }, kind);
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

int Run(Kind kind, const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmds[] = {CornerCommand(Kind::kFillet), CornerCommand(Kind::kChamfer),
                                     CornerCommand(Kind::kFilletRemove), CornerCommand(Kind::kChamferRemove)};
  return StepCommandCall(row, flag, req, cmds[static_cast<int>(kind)]);
}

}  // namespace

int CMD_SigFillet(const FuncTblRec* row, int flag, DinRequest* req) { return Run(Kind::kFillet, row, flag, req); }
int CMD_SigChamfer(const FuncTblRec* row, int flag, DinRequest* req) { return Run(Kind::kChamfer, row, flag, req); }
int CMD_SigFilletRemove(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run(Kind::kFilletRemove, row, flag, req);
}
int CMD_SigChamferRemove(const FuncTblRec* row, int flag, DinRequest* req) {
  return Run(Kind::kChamferRemove, row, flag, req);
}
