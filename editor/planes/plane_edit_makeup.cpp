// The make-up mode of the plane edit command.
//
// NOTES ON THE DESIGN
// (1) Step 1 picks a straight side A-B; step 2 takes corners. The corners
//     run from the end nearer the pick's far side: picked near B they go
//     A, c1, c2, ..., B (each after the last); picked near A they go A, ...,
//     c2, c1, B (each before the last), so the band always runs from the
//     last corner through the cursor to the end still to be reached.
// (2) Each corner is registered at once; a refusal takes it out again. The
//     undo record names the last corner (make-up code), and each step back
//     deletes it and names the corner inserted before, in drawing order.
// (3) The band's start and the request's base point follow the last corner.
#include "editor/planes/plane_edit_makeup.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/rubber/rubber_steps.h"
#include "editor/figure/fig_command.h"
#include "editor/planes/plane_catch.h"
#include "editor/planes/plane_edit_cmd.h"
#include "editor/planes/plane_edit_display.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_undo.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/plane_register.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

constexpr uint16_t kMoveTo = 273, kToCursor = 402, kLineTo = 274;

// The mode's state, in the plane edit's run.
struct MakeUpState {
  int done = 0;
  int32_t figure = 0, vertex = 0;
  FmtXY a{}, b{};
  int direction = 1;
  int32_t corners = 0;
  MinMaxRect rect{};
};

MakeUpState& Up(const PzbModeCall& m) { return FUNC_RunState<MakeUpState>(m.c.row); }

FmtXY BandStart(const MakeUpState& u) { return u.direction ? u.a : u.b; }
FmtXY BandEnd(const MakeUpState& u) { return u.direction ? u.b : u.a; }

// The band from 'from' and the request's base point there.
void SetBand(DinRequest* req, FmtXY from, const MakeUpState& u) {
  FigCmd::SetRubber(req, PzbMakeUpRubber(from, BandEnd(u)));
  FigCmd::SetRubberPoint(req, from);
}

// The undo record names the current vertex as the corner to take back.
void RecordCorner(PzbEditWork& w) {
  w.undo.code = kPzbUndoMakeUp;
  w.undo.vertex = w.vertex;
  w.undo.page = w.page;
}

FmtXY Current(const PzbEditWork& w) { return PzbEditAbs(w.figure, w.vertex); }

bool Register(int redraw, PzbModeCall& m) { return PzbModeStore(m, redraw); }

void Pick(PzbModeCall& m) {
  MakeUpState& u = Up(m);
  const FmtXY cursor = FigCursorPoint(m.req), snap = FigSnapPoint(m.req);
  DIN_DropLastItem(m.req);
  if (PzbEditCatchSide(0, 1, cursor, &u.figure, &u.vertex, &u.a, &u.b) != 1) return m.c.Beep(plat::MB_ICONHAND);
  u.corners = 0;
  u.rect = PzbMakeUpMarkSide(m.work, 1, 0);
  u.direction = Distance_Pnt_to_Pnt(snap.x, snap.y, u.a.x, u.a.y) >=
                          Distance_Pnt_to_Pnt(snap.x, snap.y, u.b.x, u.b.y)
                      ? 1
                      : 0;
  if (m.c.Push(DIN_REQ_POINT_BASE, PROMPT_ADD_CORNER, m.Step(2), 0, PzbMakeUpRubber(BandStart(u), BandEnd(u)), &snap))
    if (DinRequest* top = DIN_TopRequest()) SetBand(top, BandStart(u), u);
}

void Corner(PzbModeCall& m) {
  MakeUpState& u = Up(m);
  FmtXY corner{};
  PzbModeLockedPoint(m, FigSnapPoint(m.req), nullptr, &corner);
  DIN_DropLastItem(m.req);
  const int inserted = u.corners != 0;
  if (!PzbMakeUpInsert(m.work, corner, u.direction, inserted)) return m.c.Beep(plat::MB_ICONHAND);
  if (Register(0, m)) {
    ++u.corners;
    SetBand(m.req, Current(m.work), u);
  } else {
    PzbMakeUpUndo(m.work, u.direction, inserted);
  }
  u.rect = PzbMakeUpMarkSide(m.work, u.direction, u.corners != 0);
}

// Back at step 2: the last corner out again, or with none left the side
// given up.
void Back(PzbModeCall& m) {
  MakeUpState& u = Up(m);
  if (u.corners == 0) {
    m.work.undo.code = 0;
    PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
    return;
  }
  PzbMakeUpUndo(m.work, u.direction, u.corners > 1);
  --u.corners;
  Register(1, m);
  SetBand(m.req, u.corners > 0 ? Current(m.work) : BandStart(u), u);
  PzbEditRedrawMarkedRect(m.c.ctx, m.work, u.rect);
}

}  // namespace

int PzbEditCatchSide(int figureMode, int sideMode, FmtXY p, int32_t* figure, int32_t* vertex, FmtXY* a, FmtXY* b) {
  if (PzbEditCatchVertex(figureMode, sideMode, p, figure, vertex) != 1) return 0;
  int32_t from = *vertex;
  if (PzbEditRecs()[from].pt.kind == kPzbArcCw || PzbEditRecs()[from].pt.kind == kPzbArcCcw)
    from = PzbEditRingPrev(*figure, from);
  *a = PzbEditAbs(*figure, from);
  *b = PzbEditAbs(*figure, PzbEditRingNext(*figure, *vertex));
  return 1;
}

RubberList* PzbMakeUpRubber(FmtXY start, FmtXY end) {
  RubberList* list = RubberListNew(3, "PztMakeCAddRubber");
  if (!list) return nullptr;
  RubberStepWriter out{list};
  out.Put(kMoveTo, 0, start.x, start.y);
  out.Put(kToCursor, 0, 0, 0);
  out.Put(kLineTo, 0, end.x, end.y);
  return list;
}

int PzbMakeUpInsert(PzbEditWork& w, FmtXY point, int direction, int inserted) {
  const int32_t f = w.figure, current = w.vertex;
  if (!PzbEditRecs() || current <= PzbEditClosing(f)) return 0;
  if (direction == 0 && inserted) w.vertex = PzbEditRingPrev(f, current);
  if (!PzbEditInsertVertex(point)) {
    w.vertex = current;
    return 0;
  }
  RecordCorner(w);
  return 1;
}

int PzbMakeUpDeleteCurrent(PzbEditWork& w, int direction, int inserted) {
  const int32_t f = w.figure, current = w.vertex;
  if (!PzbEditRecs() || current <= PzbEditClosing(f) || PzbEditDead(current)) return 0;
  const int32_t next = PzbEditRingNext(f, current);
  if (!PzbEditDeleteVertex()) return 0;
  if (direction == 0 && inserted) w.vertex = next;
  PzbEditSideLen();
  RecordCorner(w);
  return 1;
}

int32_t PzbMakeUpUndo(PzbEditWork& w, int direction, int inserted) {
  const int32_t held = w.page;
  if (w.undo.code != 0 && w.page == -1 && w.undo.page > 0) w.page = w.undo.page;
  const int32_t used = w.page;
  if (w.undo.code == kPzbUndoMakeUp && w.undo.vertex > 0) {
    w.vertex = w.undo.vertex;
    PzbMakeUpDeleteCurrent(w, direction, inserted);
  }
  w.page = held;
  return used;
}

MinMaxRect PzbMakeUpMarkSide(PzbEditWork& w, int direction, int inserted) {
  PzbEditClearMarks(w, 0);
  const int32_t f = w.figure, v = w.vertex;
  const int32_t prev = PzbEditRingPrev(f, v), next = PzbEditRingNext(f, v);
  const bool last = v == PzbEditLastVertex(f, nullptr);
  if (last && (direction == 1 || !inserted)) {
    w.links[v].marks |= kPzbMarkRunStart;
    w.links[PzbEditClosing(f)].marks |= kPzbMarkRun;
  } else if (direction == 0 && inserted) {
    w.links[prev].marks |= kPzbMarkRunStart;
    w.links[v].marks |= kPzbMarkRun;
  } else {
    w.links[v].marks |= kPzbMarkRunStart;
    w.links[next].marks |= kPzbMarkRun;
  }
  // For the last vertex the first one stands in for its successor.
  const FmtXY pts[] = {PzbEditAbs(f, prev), PzbEditAbs(f, v), PzbEditAbs(f, last ? PzbEditFirst(f) : next)};
  MinMaxRect r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const FmtXY& p : pts)
    r.minx = std::min(r.minx, p.x), r.miny = std::min(r.miny, p.y), r.maxx = std::max(r.maxx, p.x),
    r.maxy = std::max(r.maxy, p.y);
  const int32_t g = PzbEditGrowth(w.lineNo);
  r.minx -= g, r.miny -= g, r.maxx += g, r.maxy += g;
  PzbEditRepaintMarks(r);
  return r;
}

PzbMode PzbMakeUpMode() {
  const PzbModeDone done = [](PzbModeCall& m) -> int& { return Up(m).done; };
  PzbModeStep corners{.k = 2, .input = Corner, .back = Back, .panel = PzbModeSwitchAbove(done, false)};
  // Finish: the side as it stands, and back to the side pick.
  corners.finish = [](PzbModeCall& m) {
    Up(m).corners = 0;
    Register(1, m);
    m.work.undo.code = 0;
    PzbEditRedrawMarked(m.c.ctx, m.work);
    m.c.CloseTop();
  };
  return {kPeMakeup, PzbModeBegin(done, PROMPT_LINE), {PzbModeFirstStep(done, false, Pick), corners}};
}
