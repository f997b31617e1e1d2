// The single figure line commands: move one picked line or arc by its
// nearer end, delete it after a confirmation, copy it a number of times
// along an offset.
//
// NOTES ON THE DESIGN
// (1) The picked element is kept as its page number and index, never as a
//     pointer: the edits of other records between two calls may move pages.
// (2) Each command edits through its batch: the pick touches the line
//     (marks, locks), so that every way out of the waiting step gives it back
//     (unmarks, unlocks, one repaint). The move's destination shifts it and
//     commits, the delete's confirmation deletes it and commits. A copy gives
//     its source back and commits a batch of the copies it stored.
#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_line.h"
#include "core/editops/edit_batch.h"
#include "editor/common/edit_strings.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/figure_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

enum Step { kPick = 0, kSecond = 1, kCount = 2 };

// What a run of one of the three commands keeps between its steps
// (FUNC_RunState).
struct LineState {
  by_flag::Found picked;
  FmtXY grip{}, from{}, to{};
  EditBatch batch;  // the edit while the line is picked
};

LineState& StateOf(const FigCmd& c) { return FUNC_RunState<LineState>(c.row); }

struct LineRun {
  FigCmd& c;
  LineState& s;

  FigAt Picked() const { return s.picked.serial < 0 ? FigAt{nullptr, nullptr} : PdlFoundAt(s.picked); }

  // The element under the cursor point of the request's item, or a beep.
  bool Pick(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, 0, 0, at, 0, &page);
    if (!rec) {
      c.Beep(plat::MB_ICONINFORMATION);
      return false;
    }
    s.picked = FigFound(page, rec);
    return true;
  }

  // The picked element taken into a new batch (select: move).
  void Take(int select) {
    const FigAt at = Picked();
    s.batch = EditBatch(c.view);
    if (at.rec) s.batch.Touch(c.ctx, at.page, at.rec, select);
  }

  // Gives the picked element back: marks off, repainted, announced free.
  void Release() {
    s.batch.TakeBack(c.ctx);
    s.picked = {};
  }

  // Back to the pick step (the batch repainted what the step changed).
  void BackToPick() {
    FigEdgeLeadin(c.ctx, 3);
    s.picked = {};
    while (c.depth > 1) c.CloseTop();
  }
};

int64_t Square(FmtXY a, int32_t x, int32_t y) {
  const int64_t dx = int64_t{a.x} - x, dy = int64_t{a.y} - y;
  return dx * dx + dy * dy;
}

StepNext MovePick(StepCmd& c, const StepAns& a) {
  LineRun r{c, StateOf(c)};
  const FmtXY at = FigCursorPoint(a.req);
  if (!r.Pick(a.req)) return StepNext::kStay;
  const FigAt picked = r.Picked();
  const auto& ends = picked.rec->u.ends;
  // A tie takes the end.
  r.s.grip =
      Square(at, ends.x1, ends.y1) < Square(at, ends.x2, ends.y2) ? FmtXY{ends.x1, ends.y1} : FmtXY{ends.x2, ends.y2};
  c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, kSecond, 0, PdlMakeRubber(c.ctx, *picked.rec, r.s.grip.x, r.s.grip.y), &at);
  r.Take(1);
  FigEdgeLeadin(c.ctx, 0);
  return StepNext::kStay;
}

StepNext MoveTo(StepCmd& c, const StepAns& a) {
  LineRun r{c, StateOf(c)};
  const FmtXY to = FigSnapPoint(a.req);
  DIN_DropLastItem(a.req);
  if (QNFigRec* rec = r.s.batch.Change(c.ctx, 0)) PdlShiftElement(c.ctx, r.s.batch, rec, r.s.grip, to);
  r.s.batch.Commit(c.ctx);
  r.BackToPick();
  return StepNext::kStay;
}

StepNext DeletePick(StepCmd& c, const StepAns& a) {
  LineRun r{c, StateOf(c)};
  if (!r.Pick(a.req)) return StepNext::kStay;
  r.Take(0);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kSecond);
  FigEdgeLeadin(c.ctx, 0);
  return StepNext::kStay;
}

StepNext DeleteYes(StepCmd& c, const StepAns&) {
  LineRun r{c, StateOf(c)};
  if (r.s.batch.Delete(c.ctx, 0))
    r.s.batch.Commit(c.ctx);
  else
    r.Release();
  r.BackToPick();
  return StepNext::kStay;
}

// The element's extent for the work-area check: a line's two ends, an arc's
// own sweep.
MinMaxRect Extent(const QNFigRec& e) {
  FmtXY lo{}, hi{};
  if (e.kind == kFigKindLine)
    Lin_MinMaxPointGet(e.u.ends.x1, e.u.ends.y1, e.u.ends.x2, e.u.ends.y2, &lo, &hi);
  else
    PDL_Arc_MinMaxPointGet(&e, &lo, &hi);
  return MinMaxRect{lo.x, lo.y, hi.x, hi.y};
}

void CopyMade(FigCmd& c, DinRequest* req) {
  LineRun r{c, StateOf(c)};
  const auto* io = static_cast<const IntegerIORec*>(req->items);
  const int32_t n = io ? io->value : 0;
  const FigAt at = r.Picked();
  r.Release();
  if (at.rec && n > 0) {
    const int m = RectRepeatCheck(Extent(*at.rec), r.s.from, r.s.to, 1, n);
    if (m > 0) {
      r.s.batch = EditBatch(c.view);
      PdlCopyElement(c.ctx, c.view, at.page, at.rec, r.s.from, r.s.to, m, &r.s.batch);
      r.s.batch.Commit(c.ctx);
    }
    if (m != n) VIEW_MessageBox(c.view, EDIT_LoadString(2400), EDIT_LoadString(2401), plat::MB_OK);
  }
  r.BackToPick();
}

StepNext CopyPick(StepCmd& c, const StepAns& a) {
  LineRun r{c, StateOf(c)};
  const FmtXY at = FigCursorPoint(a.req);
  if (!r.Pick(a.req)) return StepNext::kStay;
  r.Take(0);
  c.Push(DIN_REQ_FROM_TO, PROMPT_COPY_FROM_TO, kSecond, 0, nullptr, &at);
  FigEdgeLeadin(c.ctx, 0);
  return StepNext::kStay;
}

StepNext CopyPoints(StepCmd& c, const StepAns& a) {
  LineState& s = StateOf(c);
  s.from = FigSnapPoint(a.req, 1);
  s.to = FigSnapPoint(a.req, 2);
  DIN_DropLastItem(a.req);
  DIN_DropLastItem(a.req);
  c.Push(DIN_REQ_INTEGER, PROMPT_ENTER_COPY_COUNT, kCount, 0, nullptr, nullptr, IntegerIO(0, 1, 999, 0));
  return StepNext::kStay;
}

// The picked element let go; the pick's edge lead-in back.
void LetGo(StepCmd& c, const StepAns&) {
  LineRun{c, StateOf(c)}.Release();
  FigEdgeLeadin(c.ctx, 3);
}

// The three commands: the pick (its prompt), then the step of each.
StepCommand LineCommand(int prompt, std::vector<StepDecl> next) {
  StepCommand d;
  d.steps = std::move(next);
  d.steps.insert(d.steps.begin(), StepDecl{.step = kPick});
  d.start = [prompt](StepCmd& c, int) {
    FigEdgeLeadin(c.ctx, 3);
    c.Push(DIN_REQ_POINT, prompt, kPick);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    LineRun{c, StateOf(c)}.Release();
    FigEdgeLeadin(c.ctx, 0);
  };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// Finish does not end a move: it only beeps.
StepNext Beep(StepCmd& c, const StepAns&) {
  c.Beep(plat::MB_ICONINFORMATION);
  return StepNext::kStay;
}

StepCommand LineMove() {
  StepCommand d = LineCommand(PROMPT_LINE_MOVE, {{.step = kSecond, .input = MoveTo, .finish = Beep, .leave = LetGo}});
  d.steps[0].input = MovePick;
  d.steps[0].finish = Beep;
  return d;
}

StepCommand LineDelete() {
  StepCommand d = LineCommand(
      PROMPT_LINE_DELETE, {{.step = kSecond,
                            .yes = DeleteYes,
                            .no =
                                [](StepCmd& c, const StepAns& a) {
                                  LetGo(c, a);
                                  LineRun{c, StateOf(c)}.BackToPick();
                                  return StepNext::kStay;
                                },
                            // Back leaves the command as finish does.
                            .back = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
                            .leave = LetGo}});
  d.steps[0].input = DeletePick;
  return d;
}

StepCommand LineCopy() {
  StepCommand d = LineCommand(PROMPT_LINE_COPY,
                              {{.step = kSecond,
                                .input = CopyPoints,
                                // Back drops the from point first.
                                .back =
                                    [](StepCmd& c, const StepAns& a) {
                                      if (DIN_GetItemCount(a.req) > 0) {
                                        DIN_DropLastItem(a.req);
                                        return StepNext::kStay;
                                      }
                                      LetGo(c, a);
                                      LineRun{c, StateOf(c)}.BackToPick();
                                      return StepNext::kStay;
                                    },
                                .leave = LetGo,
                                .finishBacks = true},
                               {.step = kCount,
                                .input =
                                    [](StepCmd& c, const StepAns& a) {
                                      CopyMade(c, a.req);
                                      return StepNext::kStay;
                                    },
                                .finishBacks = true}});
  d.steps[0].input = CopyPick;
  return d;
}

}  // namespace

int CMD_FigLineMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LineMove();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigLineDelete(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LineDelete();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigLineCopy(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LineCopy();
  return StepCommandCall(row, flag, req, cmd);
}
