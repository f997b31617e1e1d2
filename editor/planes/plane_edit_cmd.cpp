// The plane edit command (its frame and the seven vertex modes) and the mode
// skeleton the void and make-up modes follow too.
//
// NOTES ON THE DESIGN
// (1) The command's own request (step 0) picks a plane; a running mode
//     stacks its requests (steps 1 to 3) over it, so the step of the answered
//     request says who handles it. Finish at a mode's step 1 goes back to the
//     pick; the command then reports the plane (update, unlock, flush).
// (2) Each change is registered at once in the edited mode, which writes the
//     page without announcing it, and shown at once; the content goes out at
//     the mode's finish.
// (3) A mode button while a mode runs releases the plane and sets mode
//     changed; the command then loads the same page again and starts the new
//     mode on it.
// (4) Per-mode state is process-wide and belongs to the one running command.
// (5) The picked plane is held in the run's edit batch from the pick to the
//     mode's finish (or the end of the run): the batch locks, marks and
//     repaints it, shows each registered step (the plane kind's Shown), and
//     its commit reports the plane as it stands, unlocks it and repaints it.
//     A mode switch reloads the plane into the work but keeps it held.
#include "editor/planes/plane_edit_cmd.h"

#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_plane.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/plane_line_table.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_corner_round.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_makeup.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_edit_void_modes.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/plane_register.h"
#include "editor/planes/plane_rubber.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"
#include "core/editops/sig_route_settings.h"

namespace {


// What a run keeps between its steps: its run's (FUNC_RunState).
struct EditState {
  int mode = kPeCornerMove;
  int needPick = 1;
  int modeChanged = 0;
  int32_t pickedPage = 0;
  PzbEditWork* work = nullptr;  // the run's, from the start
  EditBatch batch;  // the picked plane, from the pick to the mode's finish
};

// The state of one vertex mode.
struct VertexMode {
  int done = 0;
  int32_t figure = 0, vertex = 0;   // the pick
  int32_t figure2 = 0, vertex2 = 0;  // chain delete: the second side
  int32_t records = 0;               // chain delete: the records of the run
  MinMaxRect rect{};                 // the marked sides
};
// Each vertex mode's, in the run.
struct VertexModes {
  VertexMode move, add, del, chain, chamfer, fillet, arc;
};

int ReadMode() {
  const PlanePanelRecords* r = PlanePanels_Records();
  const int32_t mode = r ? SigLoad(r->plane.editMode) : 0;
  return mode ? mode : kPeCornerMove;
}

void EnableButtons(int on) {
  MainWndState* st = MAIN_GetState();
  if (plat::Hwnd w = st ? PANEL_Window(st, kPlaneEditPanelNo) : nullptr) PlaneEditPanel_Enable(w, on);
}

void Beep(const FigCmd& c) { c.Beep(plat::MB_ICONHAND); }

FmtXY Cursor(DinRequest* req) {
  const FmtXY p = FigCursorPoint(req);
  DIN_DropLastItem(req);
  return p;
}

bool LockOn(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  return env && ENV_GetLock(env) != 0;
}

DataPH* PickedPage(const EditState& s) {
  return s.pickedPage > 0 ? dam_GetDataInPage(kKindPlanes, int16_t(s.pickedPage)) : nullptr;
}

// ---- the frame ----

// Before the end: a plane still held (the run ended inside a mode) ends as
// it stands, the work goes.
void EndCommand(StepCmd& c) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  s.batch.Commit(c.ctx);
  if (s.work) PzbEditRelease(s.work->page, 0);
  PzbEditWorkFree(c.view, FUNC_GetName(c.row));
  EnableButtons(0);
  s.needPick = 1;
}

PzbModeCall ModeCall(FigCmd& c, DinRequest* req, bool start) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  return PzbModeCall{c, req, s.modeChanged, start, s.pickedPage, s.needPick, s.batch.Kind<PlaneEditKind>(),
                     s.batch, *s.work};
}

int Dispatch(FigCmd& c, DinRequest* req, bool start) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  PzbModeCall m = ModeCall(c, req, start);
  return PzbEditModeDispatch(m, s.mode);
}

// A plane picked: checked as it stands, then the mode starts on it.
int Pick(FigCmd& c, DinRequest* req, FmtXY p) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  s.work = PzbEditWorkTake(c.view);
  if (!s.work) return 0;
  s.pickedPage = PzbEditLoadCaught(c.ctx, p.x, p.y, false);
  if (s.pickedPage < 1) {
    Beep(c);
    return 0;
  }
  s.batch = EditBatch(c.view);
  s.batch.Kind<PlaneEditKind>().Touch(c.ctx, c.view, int16_t(s.pickedPage), PlaneEditKind::Hold::kPicked);
  DataPH* page = PickedPage(s);
  if (!page) return 0;
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(page));
  const int16_t level = int16_t(dam_Get_key_of_DataPH(page, 1));
  if (PlaneDrc(page, level, page->cnt > 0 ? r[0].head.lineNo : 0, kPlaneDrcEdit) == 1) {
    s.batch.TakeBack(c.ctx);
    PzbEditRelease(s.work->page, 0);
    return 0;
  }
  EnableButtons(1);
  s.needPick = 0;
  // The mode starts here; a later panel answer that is no mode button must
  // not start it a second time.
  s.modeChanged = 0;
  return Dispatch(c, req, true);
}

// The plane's content, its unlock and the end of the changes, at a mode's
// finish: told as it stands even when no step changed it.
void ReportPlane(FigCmd& c, EditState& s) {
  PlaneEditKind& held = s.batch.Kind<PlaneEditKind>();
  // A picked plane a void add replaced is told deleted, nothing more.
  const DataPH* picked = held.Page(0);
  if (picked && !(picked->status & kPlanePageDeleted)) held.Changed(0);
  s.batch.Commit(c.ctx);
}


// An answer to a mode's request: the mode's, then what it left the frame
// (the buttons, the plane reported, a mode button's switch).
int ModeAnswer(FigCmd& c, DinRequest* req) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  const int kind = DIN_GetAnswerKind(req);
  const int result = Dispatch(c, req, false);
  switch (kind) {
    case DIN_ANS_CLICK:
    case DIN_ANS_RCLICK:
    case DIN_ANS_BACK:
      if (s.needPick) EnableButtons(0);
      break;
    case DIN_ANS_FINISH:
      // Only a finish that let the plane go reports it: a finish that only
      // went back a step keeps the plane held and locked.
      if (s.needPick) {
        EnableButtons(0);
        ReportPlane(c, s);
      }
      break;
    case DIN_ANS_PANEL:
      s.mode = ReadMode();
      if (s.modeChanged) {
        if (!PzbEditRepick(*s.work, s.pickedPage)) return result;
        if (!s.needPick) Dispatch(c, DIN_TopRequest(), true);
        s.modeChanged = 0;
      }
      if (s.needPick) EnableButtons(0);
      break;
    default:
      break;
  }
  return result;
}

StepNext ToMode(StepCmd& c, const StepAns& a) {
  return ModeAnswer(c, a.req) == 0 ? StepNext::kStay : StepNext::kPass;
}

// A mode's request (steps 1 to 3): every answer is the mode's; the engine may
// not close the command and its terminate waits.
StepDecl ModeStep(int step) {
  return {.step = step,
          .input = ToMode,
          .yes = ToMode,
          .no = ToMode,
          .finish = ToMode,
          .back = ToMode,
          .terminate = StepStay,
          .panel = ToMode,
          .closable = 0};
}

StepCommand PlaneEditCommand() {
  StepCommand d;
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  d.dataKind = kPlaneDataKind;
  d.start = [](StepCmd& c, int) {
    EditState& s = FUNC_RunState<EditState>(c.row);
    s.work = PzbEditWorkTake(c.view);
    if (!s.work) return StepNext::kEnd;
    FigPanelShow(c.ctx, kPlaneEditPanelNo);
    s.mode = ReadMode();
    s.needPick = 1;
    s.modeChanged = 1;
    s.pickedPage = 0;
    c.Push(DIN_REQ_POINT, PROMPT_PLANE_EDIT, kPzbStepPick);
    EnableButtons(0);
    return StepNext::kStay;
  };
  d.finish = EndCommand;
  // The answers no hook names go to the running mode, but at the pick.
  d.other = [](StepCmd& c, const StepAns& a) { return a.step == kPzbStepPick ? StepNext::kPass : ToMode(c, a); };
  d.steps = {
      // The plane pick: the mode starts on the plane picked; the panel and
      // the clicks wait.
      {.step = kPzbStepPick,
       .input = [](StepCmd& c, const StepAns& a) {
         const FmtXY p = Cursor(a.req);
         if (FUNC_RunState<EditState>(c.row).needPick) Pick(c, a.req, p);
         return StepNext::kStay;
       },
       .closable = 1},
      ModeStep(kPzbStep1),
      ModeStep(kPzbStep2),
      ModeStep(kPzbStep3),
  };
  return d;
}

// ---- the vertex modes ----

bool CorrectMove(const PzbEditWork& w, FmtXY from, FmtXY* out) {
  return PzbCornerMovePoint(w.figure, 0, from.x, from.y, out) != 0;
}
bool CorrectInsert(const PzbEditWork& w, FmtXY from, FmtXY* out) {
  return PzbInsertPoint(w.figure, 0, from.x, from.y, out) != 0;
}

// Corner move and corner add: a pick, then the target point.
int TwoStepMode(PzbModeCall& m, VertexMode& s, bool move) {
  FigCmd& c = m.c;
  if (PzbModeStarted(m, &s.done, move ? PROMPT_CORNER : PROMPT_LINE)) return 0;
  const int kind = DIN_GetAnswerKind(m.req);
  if (m.req->step == kPzbStep1) {
    if (kind != DIN_ANS_INPUT) return PzbModeSkeleton(m, &s.done, false);
    const FmtXY p = Cursor(m.req);
    const bool found = move ? PzbEditCatchCorner(1, p, &s.figure, &s.vertex) == 1
                            : PzbEditCatchVertex(0, 1, p, &s.figure, &s.vertex) == 1;
    if (!found) {
      Beep(c);
      return 0;
    }
    s.rect = PzbEditMarkSide();
    RubberList* band = move ? PzbMakeCornerRubber(s.figure) : PzbMakeInsertRubber(s.figure);
    c.Push(DIN_REQ_POINT, move ? PROMPT_MOVE_TO : PROMPT_ADD_CORNER, kPzbStep2, 0, band, &p);
    return 0;
  }
  if (PzbModeSwitchAbove(m, &s.done, false)) return 0;
  switch (kind) {
    case DIN_ANS_INPUT: {
      FmtXY target{};
      const FmtXY from = move ? FigCursorPoint(m.req) : FigSnapPoint(m.req);
      const bool ok = PzbModeLockedPoint(m, from, move ? CorrectMove : CorrectInsert, &target);
      DIN_DropLastItem(m.req);
      if (!ok) return 0;
      if (!(move ? PzbEditMoveVertex(target) : PzbEditInsertVertex(target))) {
        Beep(c);
        return 0;
      }
      if (PzbModeRegister(m, 0, false)) s.done = 1;
      PzbEditRedrawMarkedRect(s.rect);
      c.CloseTop();
      return 0;
    }
    case DIN_ANS_BACK:
      if (move) PzbEditRedrawMarked();
      c.CloseTop();
      return 0;
    case DIN_ANS_FINISH:
      if (!move) {
        c.CloseTop();
        return 0;
      }
      PzbEditRedrawMarked();
      PzbModeFinish(m);
      return 0;
    default:
      return 2;
  }
}

// Corner delete and arc to straight side: a pick, then a Yes or No.
int ConfirmMode(PzbModeCall& m, VertexMode& s, bool arc) {
  FigCmd& c = m.c;
  if (PzbModeStarted(m, &s.done, arc ? PROMPT_ARC : PROMPT_CORNER)) return 0;
  const int kind = DIN_GetAnswerKind(m.req);
  if (m.req->step == kPzbStep1) {
    if (kind == DIN_ANS_FINISH && arc) PzbEditRedrawMarked();
    if (kind != DIN_ANS_INPUT) return PzbModeSkeleton(m, &s.done, arc);
    const FmtXY p = Cursor(m.req);
    const bool found = arc ? PzbEditCatchVertex(0, 2, p, &s.figure, &s.vertex) == 1
                           : PzbEditCatchCorner(1, p, &s.figure, &s.vertex) == 1;
    if (!found) {
      Beep(c);
      return 0;
    }
    if (arc)
      PzbEditMarkVertex();
    else
      s.rect = PzbEditMarkCorner();
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kPzbStep2);
    return 0;
  }
  if (PzbModeSwitchAbove(m, &s.done, false)) return 0;
  switch (kind) {
    case DIN_ANS_CLICK:
      if (arc) PzbEditRedrawMarked();
      if (arc ? PzbEditRemoveArc() : PzbEditDeleteVertex()) {
        if (PzbModeRegister(m, arc ? 1 : 0, !arc)) s.done = 1;
      } else {
        Beep(c);
      }
      if (!arc) PzbEditRedrawMarkedRect(s.rect);
      c.CloseTop();
      return 0;
    case DIN_ANS_RCLICK:
      PzbEditRedrawMarked();
      c.CloseTop();
      return 0;
    default:
      return 2;
  }
}

// Chamfer and fillet: each pick is one whole change.
int CutMode(PzbModeCall& m, VertexMode& s, bool chamfer) {
  FigCmd& c = m.c;
  if (PzbModeStarted(m, &s.done, PROMPT_CORNER)) return 0;
  const int kind = DIN_GetAnswerKind(m.req);
  if (kind == DIN_ANS_FINISH) PzbEditRedrawMarked();
  if (kind != DIN_ANS_INPUT) return PzbModeSkeleton(m, &s.done, false);
  const FmtXY p = Cursor(m.req);
  if (PzbEditCatchCorner(1, p, &s.figure, &s.vertex) != 1 ||
      !(chamfer ? PzbEditChamferCorner() : PzbEditFilletCorner())) {
    Beep(c);
    return 0;
  }
  if (PzbModeRegister(m, 1, false)) s.done = 1;
  return 0;
}

// Chain delete: two sides of one figure, then a Yes or No.
int ChainMode(PzbModeCall& m, VertexMode& s) {
  FigCmd& c = m.c;
  if (PzbModeStarted(m, &s.done, PROMPT_FIRST_POINT)) return 0;
  const int kind = DIN_GetAnswerKind(m.req);
  const int step = m.req->step;
  if (step == kPzbStep1) {
    if (kind != DIN_ANS_INPUT) return PzbModeSkeleton(m, &s.done, false);
    const FmtXY p = Cursor(m.req);
    if (PzbEditCatchVertex(0, 1, p, &s.figure, &s.vertex) != 1) {
      Beep(c);
      return 0;
    }
    s.rect = PzbEditMarkSide();
    c.Push(DIN_REQ_POINT, PROMPT_SECOND_POINT, kPzbStep2, 0, PzbMakeRunRubber(s.figure, s.vertex, -1, -1), &p);
    return 0;
  }
  if (PzbModeSwitchAbove(m, &s.done, step == kPzbStep3)) return 0;
  if (step == kPzbStep2) {
    switch (kind) {
      case DIN_ANS_INPUT: {
        const FmtXY p = Cursor(m.req);
        if (PzbEditCatchVertex(0, 1, p, &s.figure2, &s.vertex2) != 1) {
          Beep(c);
          return 0;
        }
        if (s.figure2 != s.figure) return 0;  // wait for a side of the same figure
        PzbEditMarkRun(s.figure, s.vertex, s.vertex2, &s.records);
        c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kPzbStep3, 0, PzbMakeRunRubber(s.figure, s.vertex, s.figure2, s.vertex2),
               &p);
        return 0;
      }
      case DIN_ANS_FINISH:
      case DIN_ANS_BACK:
        if (kind == DIN_ANS_FINISH)
          PzbEditRedrawMarked();
        else
          PzbEditClearMarks(1);
        c.CloseTop();
        return 0;
      default:
        return 2;
    }
  }
  switch (kind) {
    case DIN_ANS_CLICK:
      PzbEditRedrawMarked();
      if (PzbEditDeleteRun(s.figure, s.vertex, s.vertex2, s.records)) {
        if (PzbModeRegister(m, 1, true)) s.done = 1;
      } else {
        Beep(c);
      }
      c.CloseTop();
      c.CloseTop();
      return 0;
    case DIN_ANS_RCLICK:
      PzbEditClearMarks(1);
      c.CloseTop();
      c.CloseTop();
      return 0;
    default:
      return 2;
  }
}

}  // namespace

// ---- the skeleton ----

bool PzbEditIsModeButton(int id) {
  switch (id) {
    case kPeCornerMove: case kPeCornerAdd: case kPeCornerDelete: case kPeChainDelete: case kPeChamfer:
    case kPeFillet: case kPeArcLine: case kPeMakeup: case kPeVoidAdd: case kPeVoidMove: case kPeVoidDelete:
      return true;
    default:
      return false;
  }
}

bool PzbModeStarted(PzbModeCall& m, int* done, int prompt) {
  if (!m.start) return false;
  *done = 0;
  m.c.Push(DIN_REQ_POINT, prompt, kPzbStep1);
  return true;
}

int PzbModeSkeleton(PzbModeCall& m, int* done, bool onlyWhenUndone) {
  switch (DIN_GetAnswerKind(m.req)) {
    case DIN_ANS_FINISH:
      PzbModeFinish(m);
      return 0;
    case DIN_ANS_BACK:
      PzbModeBack(m, done, onlyWhenUndone);
      return 0;
    case DIN_ANS_PANEL:
      if (PzbEditIsModeButton(DIN_GetAnswerValue(m.req))) {
        *done = 0;
        PzbModeSwitch(m);
      }
      return 0;
    default:
      return 2;
  }
}

bool PzbModeSwitchAbove(PzbModeCall& m, int* done, bool clear) {
  if (DIN_GetAnswerKind(m.req) != DIN_ANS_PANEL || !PzbEditIsModeButton(DIN_GetAnswerValue(m.req))) return false;
  if (clear)
    PzbEditClearMarks(1);
  else
    PzbEditRedrawMarked();
  *done = 0;
  PzbModeSwitch(m);
  return true;
}

void PzbModeCloseAll(PzbModeCall& m) { m.c.CloseDownToFirst(); }

void PzbModeFinish(PzbModeCall& m) {
  PzbEditRelease(m.work.page, 0);
  PzbModeCloseAll(m);
  m.needPick = 1;
}

void PzbModeSwitch(PzbModeCall& m) {
  PzbModeCloseAll(m);
  PzbEditRelease(m.work.page, 0);
  m.modeChanged = 1;
}

bool PzbModeStore(PzbModeCall& m, int redraw) {
  int16_t moved = 0;
  if (!PzbEditRegister(0, &moved, kPzbRegisterEdited)) return false;
  if (moved > 0) m.pickedPage = moved;
  if (redraw) m.held.Shown(m.c.ctx, m.c.view, PzbModePlane(m));
  return true;
}

bool PzbModeRegister(PzbModeCall& m, int redraw, bool repaintOnRefusal) {
  if (PzbModeStore(m, redraw)) return true;
  PzbEditUndo();
  if (repaintOnRefusal) m.held.Shown(m.c.ctx, m.c.view, PzbModePlane(m), true);
  return false;
}

void PzbModeBack(PzbModeCall& m, int* done, bool onlyWhenUndone) {
  if (!*done) return;
  const int32_t page = PzbEditUndo();
  if (page <= 0) m.c.Beep(plat::MB_ICONHAND);
  if (page > 0 || !onlyWhenUndone) PzbModeStore(m, 1);
  *done = 0;
}

bool PzbModeLockedPoint(const PzbModeCall& m, FmtXY from, bool (*correct)(const PzbEditWork&, FmtXY, FmtXY*),
                        FmtXY* out) {
  const DinRequest* req = m.req;
  *out = FigSnapPoint(req);
  const int code = DIN_GetItemSnapKind(req, 1);
  if ((code != 3 && code != 4) || !LockOn(m.c.ctx)) return true;
  if (correct) return correct(m.work, from, out);
  int x = 0, y = 0;
  DIN_GetItemLockPoint(req, 1, &x, &y);
  *out = {x, y};
  return true;
}

int PzbEditModeDispatch(PzbModeCall& m, int mode) {
  VertexModes& v = FUNC_RunState<VertexModes>(m.c.row);
  switch (mode) {
    case kPeCornerMove: return TwoStepMode(m, v.move, true);
    case kPeCornerAdd: return TwoStepMode(m, v.add, false);
    case kPeCornerDelete: return ConfirmMode(m, v.del, false);
    case kPeChainDelete: return ChainMode(m, v.chain);
    case kPeChamfer: return CutMode(m, v.chamfer, true);
    case kPeFillet: return CutMode(m, v.fillet, false);
    case kPeArcLine: return ConfirmMode(m, v.arc, true);
    case kPeMakeup: return PzbEditMakeUpMode(m);
    case kPeVoidAdd: return PzbEditVoidAddMode(m);
    case kPeVoidMove: return PzbEditVoidMoveMode(m);
    case kPeVoidDelete: return PzbEditVoidDeleteMode(m);
    default: return 0;
  }
}

int PzbEditRepick(PzbEditWork& w, int32_t page) {
  if (page < 0) return 0;
  DataPH* p = dam_GetDataInPage(kKindPlanes, int16_t(page));
  if (!p) return 0;
  if (w.page >= 0 && !PzbEditRelease(w.page, 0)) return 0;
  return PzbEditLoad(page, p) ? 1 : 0;
}

int CMD_PlaneEdit(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = PlaneEditCommand();
  return StepCommandCall(row, flag, req, cmd);
}
