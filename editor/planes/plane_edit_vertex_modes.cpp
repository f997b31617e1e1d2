// The seven vertex modes of the plane edit command: corner move and add,
// corner delete, chain delete, chamfer, fillet and arc to straight side.
// Each edits the plane in the work and registers it at once (the skeleton in
// plane_edit_cmd.h); a mode's state is the run's.
#include <functional>

#include "editor/figure/fig_command.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_corner_round.h"
#include "editor/planes/plane_edit_cmd.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_marked.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/plane_rubber.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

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
using Which = VertexMode VertexModes::*;

// The mode's state and its done flag, for the hooks.
std::function<VertexMode&(PzbModeCall&)> StateOf(Which which) {
  return [which](PzbModeCall& m) -> VertexMode& { return FUNC_RunState<VertexModes>(m.c.row).*which; };
}
PzbModeDone DoneOf(Which which) {
  return [which](PzbModeCall& m) -> int& { return (FUNC_RunState<VertexModes>(m.c.row).*which).done; };
}

void Beep(const FigCmd& c) { c.Beep(plat::MB_ICONHAND); }

FmtXY Cursor(DinRequest* req) {
  const FmtXY p = FigCursorPoint(req);
  DIN_DropLastItem(req);
  return p;
}

// A finish at step 1 that repaints the marks first.
void RedrawnFinish(PzbModeCall& m) {
  PzbEditRedrawMarked(m.c.ctx, m.work);
  PzbModeFinish(m);
}

bool CorrectMove(const PzbEditWork& w, FmtXY from, FmtXY* out) {
  return PzbCornerMovePoint(w, w.figure, 0, from.x, from.y, out) != 0;
}
bool CorrectInsert(const PzbEditWork& w, FmtXY from, FmtXY* out) {
  return PzbInsertPoint(w, w.figure, 0, from.x, from.y, out) != 0;
}

// Corner move and corner add: a pick, then the target point.
PzbMode TwoStepMode(int id, Which which, bool move) {
  const auto state = StateOf(which);
  const PzbModeHook pick = [state, move](PzbModeCall& m) {
    VertexMode& s = state(m);
    const FmtXY p = Cursor(m.req);
    const bool found = move ? PzbEditCatchCorner(1, p, &s.figure, &s.vertex) == 1
                            : PzbEditCatchVertex(0, 1, p, &s.figure, &s.vertex) == 1;
    if (!found) return Beep(m.c);
    s.rect = PzbEditMarkSide(m.c.ctx, m.work);
    RubberList* band = move ? PzbMakeCornerRubber(m.work, s.figure) : PzbMakeInsertRubber(m.work, s.figure);
    m.c.Push(DIN_REQ_POINT, move ? PROMPT_MOVE_TO : PROMPT_ADD_CORNER, m.Step(2), 0, band, &p);
  };
  PzbModeStep target{.k = 2, .panel = PzbModeSwitchAbove(DoneOf(which), false)};
  target.input = [state, move](PzbModeCall& m) {
    VertexMode& s = state(m);
    FmtXY to{};
    const FmtXY from = move ? FigCursorPoint(m.req) : FigSnapPoint(m.req);
    const bool ok = PzbModeLockedPoint(m, from, move ? CorrectMove : CorrectInsert, &to);
    DIN_DropLastItem(m.req);
    if (!ok) return;
    if (!(move ? PzbEditMoveVertex(to) : PzbEditInsertVertex(to))) return Beep(m.c);
    if (PzbModeRegister(m, 0, false)) s.done = 1;
    PzbEditRedrawMarkedRect(m.c.ctx, m.work, s.rect);
    m.c.CloseTop();
  };
  target.back = [move](PzbModeCall& m) {
    if (move) PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
  };
  if (move)
    target.finish = RedrawnFinish;
  else
    target.finish = [](PzbModeCall& m) { m.c.CloseTop(); };
  return {id, PzbModeBegin(DoneOf(which), move ? PROMPT_CORNER : PROMPT_LINE),
          {PzbModeFirstStep(DoneOf(which), false, pick), target}};
}

// Corner delete and arc to straight side: a pick, then a Yes or No.
PzbMode ConfirmMode(int id, Which which, bool arc) {
  const auto state = StateOf(which);
  PzbModeStep pick = PzbModeFirstStep(DoneOf(which), arc, [state, arc](PzbModeCall& m) {
    VertexMode& s = state(m);
    const FmtXY p = Cursor(m.req);
    const bool found = arc ? PzbEditCatchVertex(0, 2, p, &s.figure, &s.vertex) == 1
                           : PzbEditCatchCorner(1, p, &s.figure, &s.vertex) == 1;
    if (!found) return Beep(m.c);
    if (arc)
      PzbEditMarkVertex(m.work);
    else
      s.rect = PzbEditMarkCorner(m.c.ctx, m.work);
    m.c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, m.Step(2));
  });
  if (arc) pick.finish = RedrawnFinish;
  PzbModeStep confirm{.k = 2, .panel = PzbModeSwitchAbove(DoneOf(which), false)};
  confirm.yes = [state, arc](PzbModeCall& m) {
    VertexMode& s = state(m);
    if (arc) PzbEditRedrawMarked(m.c.ctx, m.work);
    if (arc ? PzbEditRemoveArc() : PzbEditDeleteVertex()) {
      if (PzbModeRegister(m, arc ? 1 : 0, !arc)) s.done = 1;
    } else {
      Beep(m.c);
    }
    if (!arc) PzbEditRedrawMarkedRect(m.c.ctx, m.work, s.rect);
    m.c.CloseTop();
  };
  confirm.no = [](PzbModeCall& m) {
    PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
  };
  return {id, PzbModeBegin(DoneOf(which), arc ? PROMPT_ARC : PROMPT_CORNER), {pick, confirm}};
}

// Chamfer and fillet: each pick is one whole change.
PzbMode CutMode(int id, Which which, bool chamfer) {
  const auto state = StateOf(which);
  PzbModeStep pick = PzbModeFirstStep(DoneOf(which), false, [state, chamfer](PzbModeCall& m) {
    VertexMode& s = state(m);
    const FmtXY p = Cursor(m.req);
    if (PzbEditCatchCorner(1, p, &s.figure, &s.vertex) != 1 ||
        !(chamfer ? PzbEditChamferCorner(m.work) : PzbEditFilletCorner(m.work)))
      return Beep(m.c);
    if (PzbModeRegister(m, 1, false)) s.done = 1;
  });
  pick.finish = RedrawnFinish;
  return {id, PzbModeBegin(DoneOf(which), PROMPT_CORNER), {pick}};
}

// Chain delete: two sides of one figure, then a Yes or No.
PzbMode ChainMode(int id, Which which) {
  const auto state = StateOf(which);
  const PzbModeHook first = [state](PzbModeCall& m) {
    VertexMode& s = state(m);
    const FmtXY p = Cursor(m.req);
    if (PzbEditCatchVertex(0, 1, p, &s.figure, &s.vertex) != 1) return Beep(m.c);
    s.rect = PzbEditMarkSide(m.c.ctx, m.work);
    m.c.Push(DIN_REQ_POINT, PROMPT_SECOND_POINT, m.Step(2), 0, PzbMakeRunRubber(s.figure, s.vertex, -1, -1), &p);
  };
  PzbModeStep second{.k = 2, .panel = PzbModeSwitchAbove(DoneOf(which), false)};
  second.input = [state](PzbModeCall& m) {
    VertexMode& s = state(m);
    const FmtXY p = Cursor(m.req);
    if (PzbEditCatchVertex(0, 1, p, &s.figure2, &s.vertex2) != 1) return Beep(m.c);
    if (s.figure2 != s.figure) return;  // wait for a side of the same figure
    PzbEditMarkRun(m.work, s.figure, s.vertex, s.vertex2, &s.records);
    m.c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, m.Step(3), 0, PzbMakeRunRubber(s.figure, s.vertex, s.figure2, s.vertex2),
             &p);
  };
  second.finish = [](PzbModeCall& m) {
    PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
  };
  second.back = [](PzbModeCall& m) {
    PzbEditClearMarks(m.work, 1);
    m.c.CloseTop();
  };
  PzbModeStep confirm{.k = 3, .panel = PzbModeSwitchAbove(DoneOf(which), true)};
  confirm.yes = [state](PzbModeCall& m) {
    VertexMode& s = state(m);
    PzbEditRedrawMarked(m.c.ctx, m.work);
    if (PzbEditDeleteRun(s.figure, s.vertex, s.vertex2, s.records)) {
      if (PzbModeRegister(m, 1, true)) s.done = 1;
    } else {
      Beep(m.c);
    }
    m.c.CloseTop();
    m.c.CloseTop();
  };
  confirm.no = [](PzbModeCall& m) {
    PzbEditClearMarks(m.work, 1);
    m.c.CloseTop();
    m.c.CloseTop();
  };
  return {id, PzbModeBegin(DoneOf(which), PROMPT_FIRST_POINT),
          {PzbModeFirstStep(DoneOf(which), false, first), second, confirm}};
}

}  // namespace

std::vector<PzbMode> PzbVertexModes() {
  return {TwoStepMode(kPeCornerMove, &VertexModes::move, true),
          TwoStepMode(kPeCornerAdd, &VertexModes::add, false),
          ConfirmMode(kPeCornerDelete, &VertexModes::del, false),
          ChainMode(kPeChainDelete, &VertexModes::chain),
          CutMode(kPeChamfer, &VertexModes::chamfer, true),
          CutMode(kPeFillet, &VertexModes::fillet, false),
          ConfirmMode(kPeArcLine, &VertexModes::arc, true)};
}
