// The plane edit command: its frame, the mode skeleton every mode follows and
// the declarations of the modes put onto the step base.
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
// (4) Each mode declares its steps (plane_edit_vertex_modes, _void_modes,
//     _makeup); their request steps are the mode's own, so an answer goes to
//     the mode that asked, whatever the panel shows by then. A mode's state
//     is the run's.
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
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_drc.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/plane_register.h"
#include "editor/planes/planes_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/shell_port.h"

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

int ReadMode() {
  const PlanePanelRecords* r = PlanePanels_Records();
  const int32_t mode = r ? SigLoad(r->plane.editMode) : 0;
  return mode ? mode : kPeCornerMove;
}

void EnableButtons(int on) {
  MainWndState* st = MAIN_GetState();
  if (plat::Hwnd w = st ? PANEL_Window(st, kPlaneEditPanelNo) : nullptr) PlaneEditPanel_Enable(w, on);
}

bool LockOn(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  return env && ENV_GetLock(env) != 0;
}

DataPH* PickedPage(const EditState& s) {
  return s.pickedPage > 0 ? dam_GetDataInPage(kKindPlanes, int16_t(s.pickedPage)) : nullptr;
}

const std::vector<PzbMode>& Modes() {
  static const std::vector<PzbMode> all = [] {
    std::vector<PzbMode> m = PzbVertexModes();
    m.push_back(PzbMakeUpMode());
    for (PzbMode& v : PzbVoidModes()) m.push_back(std::move(v));
    return m;
  }();
  return all;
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

PzbModeCall ModeCall(FigCmd& c, DinRequest* req, int mode) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  return PzbModeCall{c, req, mode, s.modeChanged, s.pickedPage, s.needPick, s.batch.Kind<PlaneEditKind>(),
                     s.batch, *s.work};
}

// The mode the panel chose starts on the plane loaded; an unknown mode does
// nothing.
void StartMode(FigCmd& c, DinRequest* req) {
  const int mode = FUNC_RunState<EditState>(c.row).mode;
  for (const PzbMode& d : Modes()) {
    if (d.id != mode) continue;
    PzbModeCall m = ModeCall(c, req, mode);
    if (d.start) d.start(m);
  }
}

// A plane picked: checked as it stands, then the mode starts on it.
void Pick(FigCmd& c, DinRequest* req, FmtXY p) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  s.work = PzbEditWorkTake(c.view);
  if (!s.work) return;
  s.pickedPage = PzbEditLoadCaught(c.ctx, p.x, p.y, false);
  if (s.pickedPage < 1) {
    c.Beep(plat::MB_ICONHAND);
    return;
  }
  s.batch = EditBatch(c.view);
  s.batch.Kind<PlaneEditKind>().Touch(c.ctx, c.view, int16_t(s.pickedPage), PlaneEditKind::Hold::kPicked);
  DataPH* page = PickedPage(s);
  if (!page) return;
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(page));
  const int16_t level = int16_t(dam_Get_key_of_DataPH(page, 1));
  if (PlaneDrc(page, level, page->cnt > 0 ? r[0].head.lineNo : 0, kPlaneDrcEdit) == 1) {
    s.batch.TakeBack(c.ctx);
    PzbEditRelease(s.work->page, 0);
    return;
  }
  EnableButtons(1);
  s.needPick = 0;
  // The mode starts here; a later panel answer that is no mode button must
  // not start it a second time.
  s.modeChanged = 0;
  StartMode(c, req);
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

// What the frame does after a mode took an answer of each kind: the
// buttons follow a plane let go, a finish that let it go reports it, and a
// panel answer follows a mode switched.
void ButtonsFollow(FigCmd& c) {
  if (FUNC_RunState<EditState>(c.row).needPick) EnableButtons(0);
}
void FinishFollows(FigCmd& c) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  // Only a finish that let the plane go reports it: a finish that only
  // went back a step keeps the plane held and locked.
  if (!s.needPick) return;
  EnableButtons(0);
  ReportPlane(c, s);
}
void PanelFollows(FigCmd& c) {
  EditState& s = FUNC_RunState<EditState>(c.row);
  s.mode = ReadMode();
  if (s.modeChanged) {
    if (!PzbEditRepick(*s.work, s.pickedPage)) return;
    if (!s.needPick) StartMode(c, DIN_TopRequest());
    s.modeChanged = 0;
  }
  ButtonsFollow(c);
}

// A mode's hook as a step's: the mode's call made, the hook run (an empty
// one passes the answer on), then the frame's follow-up.
StepHook ModeHook(int mode, PzbModeHook hook, void (*follow)(FigCmd&)) {
  return [mode, hook, follow](StepCmd& c, const StepAns& a) {
    if (hook) {
      PzbModeCall m = ModeCall(c, a.req, mode);
      hook(m);
    }
    if (follow) follow(c);
    return hook ? StepNext::kStay : StepNext::kPass;
  };
}

// The panel hook: the active line's change passes on; a control the mode
// does not take passes on after the frame followed it.
StepHook ModePanel(int mode, PzbModePanelHook hook) {
  return [mode, hook](StepCmd& c, const StepAns& a) {
    if (a.kind == DIN_ANS_LINE) return StepNext::kPass;
    PzbModeCall m = ModeCall(c, a.req, mode);
    const bool taken = hook && hook(m);
    PanelFollows(c);
    return taken ? StepNext::kStay : StepNext::kPass;
  };
}

StepDecl ModeStep(int mode, const PzbModeStep& s) {
  return {.step = PzbModeStepOf(mode, s.k),
          .input = ModeHook(mode, s.input, nullptr),
          .yes = ModeHook(mode, s.yes, ButtonsFollow),
          .no = ModeHook(mode, s.no, ButtonsFollow),
          .finish = ModeHook(mode, s.finish, FinishFollows),
          .back = ModeHook(mode, s.back, ButtonsFollow),
          .terminate = StepStay,
          .panel = ModePanel(mode, s.panel),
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
  d.steps = {
      // The plane pick: the mode starts on the plane picked; the panel and
      // the clicks wait.
      {.step = kPzbStepPick,
       .input = [](StepCmd& c, const StepAns& a) {
         const FmtXY p = FigCursorPoint(a.req);
         DIN_DropLastItem(a.req);
         if (FUNC_RunState<EditState>(c.row).needPick) Pick(c, a.req, p);
         return StepNext::kStay;
       },
       .closable = 1},
  };
  for (const PzbMode& mode : Modes())
    for (const PzbModeStep& s : mode.steps) d.steps.push_back(ModeStep(mode.id, s));
  return d;
}

}  // namespace

// ---- the skeleton ----

bool PzbEditIsModeButton(int id) {
  for (const PzbMode& d : Modes())
    if (d.id == id) return true;
  return false;
}

PzbModeHook PzbModeBegin(PzbModeDone done, int prompt) {
  return [done, prompt](PzbModeCall& m) {
    done(m) = 0;
    m.c.Push(DIN_REQ_POINT, prompt, m.Step(1));
  };
}

PzbModeStep PzbModeFirstStep(PzbModeDone done, bool onlyWhenUndone, PzbModeHook input) {
  return {.k = 1,
          .input = std::move(input),
          .finish = PzbModeFinish,
          .back = [done, onlyWhenUndone](PzbModeCall& m) { PzbModeBack(m, &done(m), onlyWhenUndone); },
          .panel = [done](PzbModeCall& m) {
            if (PzbEditIsModeButton(DIN_GetAnswerValue(m.req))) {
              done(m) = 0;
              PzbModeSwitch(m);
            }
            return true;
          }};
}

PzbModePanelHook PzbModeSwitchAbove(PzbModeDone done, bool clear) {
  return [done, clear](PzbModeCall& m) {
    if (!PzbEditIsModeButton(DIN_GetAnswerValue(m.req))) return false;
    if (clear)
      PzbEditClearMarks(m.work, 1);
    else
      PzbEditRedrawMarked(m.c.ctx, m.work);
    done(m) = 0;
    PzbModeSwitch(m);
    return true;
  };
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
  PzbEditUndo(m.work);
  if (repaintOnRefusal) m.held.Shown(m.c.ctx, m.c.view, PzbModePlane(m), true);
  return false;
}

void PzbModeBack(PzbModeCall& m, int* done, bool onlyWhenUndone) {
  if (!*done) return;
  // A step that drew its plane at once (a corner moved or added) left it on
  // the view beyond what the batch last showed: the repaint covers it too.
  m.held.DrawnAsItStands(m.c.ctx, PzbModePlane(m));
  const int32_t page = PzbEditUndo(m.work);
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
