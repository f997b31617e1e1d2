// The chamfer removal and the fillet removal commands (see
// fig_cut_remove_cmd.h): single (pick a marked element, confirm) and box
// (catch the marked elements in a box, leaving those carrying tapers out,
// confirm), chosen by the radios of the chamfer or fillet panel.
//
// NOTES ON THE DESIGN
// (1) The elements are held by the command's edit batch, each by the one lock
//     of its marking. The removal settles each element as it goes, so every
//     change is reported in the order it is made: the removed element as
//     deleted, each extended neighbour (followed, not held) as updated with
//     its record, an element that only loses its mark as changed, and every
//     element left alone as let go. The commit repaints once.
// (2) Nothing stays highlighted: elements the run does not reach (after a
//     failed taper check) are let go too.
#include "editor/figure/fig_cut_remove_cmd.h"

#include <cstdlib>

#include "core/base/geometry/intersect.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_connect.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "core/editops/fig_taper_inuse.h"
#include "editor/common/sel_polygon.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_cut_cmd.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/figure_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"

namespace {

constexpr int kStepPick = 1, kStepConfirm = 2;
constexpr int kChamfer = 1, kFillet = 2;

FmtXY EndOf(const QNFigRec& r, int end) {
  return end ? FmtXY{r.u.ends.x2, r.u.ends.y2} : FmtXY{r.u.ends.x1, r.u.ends.y1};
}

// The two neighbours of an element, each with the end it meets the element
// by.
struct Neighbours {
  int32_t count = 0;
  bool sameEnd = false;
  FigAt at[2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  int end[2] = {0, 0};

  Neighbours(DDMContext* ctx, const FigAt& e) {
    int32_t firstEnd = 0, lastEnd = 0, firstOwn = 0, lastOwn = 0;
    FigRecRefList* list = DDM_QnLin_ConnectCatch(ctx, e.page, e.rec, &firstEnd, &lastEnd, &firstOwn, &lastOwn);
    if (!list) return;
    count = list->count;
    sameEnd = firstOwn == lastOwn;
    end[0] = firstEnd, end[1] = lastEnd;
    for (int i = 0; i < 2 && i < count; ++i) {
      const FigRecRef ref = FigRecRefs(list)[i];
      DataPH* p = dAM_GetPage(ctx->dam, ref.pageNo);
      if (p && ref.index < dam_Get_cnt_of_DataPH(p)) at[i] = {p, static_cast<QNFigRec*>(DAM_GetPageData(p)) + ref.index};
    }
    MemFree(ctx->owner, list, "DDM_QnLin_ConnectCatch");
  }
  bool Two() const { return count == 2 && !sameEnd && at[0].rec && at[1].rec; }
};

// The neighbour's meeting end put on x: a line rebuilt (dx, dy, length), an
// arc's end moved; repainted, its tapers following, reported (followed by
// the batch unless it holds the neighbour already).
void Extend(DDMContext* ctx, EditBatch& batch, const FigAt& n, int end, FmtXY x) {
  const bool follows = batch.Follow(ctx, n.page, n.rec);
  QNFigRec old = *n.rec;
  QNFigRec& r = *n.rec;
  if (FigIsLine(r)) {
    const FmtXY s = end ? EndOf(r, 0) : x, e = end ? x : EndOf(r, 1);
    PDL_UpdateQNLine(&r, r.tableNo, r.phNet, r.lgNet, r.pinNo, s.x, s.y, e.x, e.y);
  } else if (end) {
    r.u.ends.x2 = x.x, r.u.ends.y2 = x.y;
  } else {
    r.u.ends.x1 = x.x, r.u.ends.y1 = x.y;
  }
  DDM_PdlLinChamfer_Taper(ctx, batch, &old, n.rec);
  if (follows) batch.Settle(ctx, batch.Count() - 1);
}

// The i-th element deleted, its neighbours extended to x.
void Remove(DDMContext* ctx, EditBatch& batch, size_t i, const Neighbours& nb, FmtXY x) {
  if (!batch.Delete(ctx, i)) return;
  for (int k = 0; k < 2; ++k) Extend(ctx, batch, nb.at[k], nb.end[k], x);
}

// The new far-end-to-crossing geometry of a neighbour for the taper check.
bool TapersHold(DDMContext* ctx, const FigAt& n, int end, FmtXY x) {
  const FmtXY far = EndOf(*n.rec, end ? 0 : 1);
  return DDM_PDL_CEdit_TaperUpdateCheck(ctx, n.rec, far.x, far.y, x.x, x.y) != 0;
}

// Walks the batch's elements: how(i, element, its neighbours) answers 1
// removed, 0 left, -1 stop (the rest are left). Branching is counted for
// the message. The batch is committed.
template <typename How>
int RemoveList(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, int type, How how) {
  const size_t count = batch.Count();
  if (count == 0) return 0;
  int all = 1;
  int32_t branching = 0;
  bool stopped = false;
  for (size_t i = 0; i < count; ++i) {
    FigAt e{nullptr, nullptr};
    e.rec = batch.Record(ctx, i, &e.page);
    if (!e.rec || FigIsDeleted(*e.rec)) continue;
    if (stopped) {
      batch.Settle(ctx, i);
      continue;
    }
    const Neighbours nb(ctx, e);
    if (!nb.Two()) {
      if (nb.count > 1) ++branching;
      batch.Settle(ctx, i);
      all = 0;
      continue;
    }
    const int r = how(i, e, nb);
    if (r <= 0) all = 0;
    if (r < 0) {
      stopped = true;
      batch.Settle(ctx, i);
    }
  }
  batch.AskRedraw();
  batch.Commit(ctx);
  if (branching > 0) FigBranchingMessage(view, type, count == 1);
  return all;
}

}  // namespace

int PdlChamferRemoveList(DDMContext* ctx, plat::Hwnd view, EditBatch& batch) {
  return RemoveList(ctx, view, batch, kChamfer, [&](size_t i, const FigAt& e, const Neighbours& nb) {
    const QNFigRec &a = *nb.at[0].rec, &b = *nb.at[1].rec;
    FmtXY x{};
    const bool lines = FigIsLine(a) && FigIsLine(b);
    const bool crosses = lines && LineLineCrossPointCalc(a.u.ends.x1, a.u.ends.y1, a.u.ends.x2, a.u.ends.y2,
                                                         b.u.ends.x1, b.u.ends.y1, b.u.ends.x2, b.u.ends.y2, &x);
    if (!lines) {  // a chamfer beside an arc has no line to extend
      batch.Settle(ctx, i);
      return 0;
    }
    if (!crosses || !WorkAreaCheckXY(x.x, x.y)) {
      // Stays as an ordinary line.
      e.rec->status &= ~kFigCornerCut;
      batch.Settle(ctx, i);
      return 0;
    }
    if (!TapersHold(ctx, nb.at[0], nb.end[0], x) || !TapersHold(ctx, nb.at[1], nb.end[1], x)) return -1;
    Remove(ctx, batch, i, nb, x);
    return 1;
  });
}

int PdlFilletRemoveList(DDMContext* ctx, plat::Hwnd view, EditBatch& batch) {
  return RemoveList(ctx, view, batch, kFillet, [&](size_t i, const FigAt&, const Neighbours& nb) {
    const QNFigRec *a = nb.at[0].rec, *b = nb.at[1].rec;
    FmtXY x[2] = {};
    int n = 0;
    if (FigIsLine(*a) && FigIsLine(*b)) {
      n = LineLineCrossPointCalc(a->u.ends.x1, a->u.ends.y1, a->u.ends.x2, a->u.ends.y2, b->u.ends.x1,
                                 b->u.ends.y1, b->u.ends.x2, b->u.ends.y2, &x[0]);
    } else if (!FigIsLine(*a) && !FigIsLine(*b)) {
      n = ArcArcCrossPointCalc(a->p.centre.x, a->p.centre.y, a->length, b->p.centre.x, b->p.centre.y, b->length, x);
      if (n > 2) n = 0;  // one circle: no corner to find
    } else {
      const QNFigRec& line = FigIsLine(*a) ? *a : *b;
      const QNFigRec& arc = FigIsLine(*a) ? *b : *a;
      n = LineArcCrossPointCalc(line.u.ends.x1, line.u.ends.y1, line.u.ends.x2, line.u.ends.y2, arc.p.centre.x,
                                arc.p.centre.y, arc.length, x);
    }
    FmtXY at = x[0];
    if (n == 2) {
      const FmtXY m = EndOf(*b, nb.end[1]);
      const int64_t d0 = std::llabs(int64_t{m.x} - x[0].x) + std::llabs(int64_t{m.y} - x[0].y);
      const int64_t d1 = std::llabs(int64_t{m.x} - x[1].x) + std::llabs(int64_t{m.y} - x[1].y);
      if (d1 < d0) at = x[1];
    }
    // Without a crossing, or with one the design cannot hold, the arc stays.
    if (n <= 0 || !WorkAreaCheckXY(at.x, at.y)) {
      batch.Settle(ctx, i);
      return 0;
    }
    Remove(ctx, batch, i, nb, at);
    return 1;
  });
}

namespace {

// What a run keeps between its steps (FUNC_RunState).
struct RemoveState {
  EditBatch batch;  // the elements picked, held until the confirmation
};
RemoveState& StateOf(const FigCmd& c) { return FUNC_RunState<RemoveState>(c.row); }

int PanelOf(int type) { return type == kChamfer ? kChamferPanelNo : kFilletPanelNo; }
int KindOf(int type) { return type == kChamfer ? kPdlKindLines : kPdlKindArcs; }
// The radio of the other mode, disabled while a confirmation waits.
int OtherRadio(int type, int mode) {
  if (type == kChamfer) return mode == 2 ? kFigChamferSingle : kFigChamferBox;
  return mode == 2 ? kFigFilletSingle : kFigFilletBox;
}

// The elements picked let go, as they were.
void Drop(FigCmd& c, RemoveState& s) { s.batch.TakeBack(c.ctx); }

// The elements of the list join a new batch, each marked by one lock; the
// list is freed. False when none joined.
bool Hold(FigCmd& c, RemoveState& s, PdlCatchList* list) {
  s.batch = EditBatch(c.view);
  for (int32_t i = 0; list && i < list->count; ++i) {
    const FigAt at = PdlListAt(list, i);
    s.batch.Touch(c.ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
  }
  PdlListFree(list);
  return !s.batch.Empty();
}

// The marked element under the point joins a new batch; false when there is none.
bool HoldOne(FigCmd& c, RemoveState& s, FmtXY at, int kind) {
  DataPH* page = nullptr;
  QNFigRec* rec = PdlCatchLine(c.ctx, 0, kind, at, 0, &page);
  if (!rec || !(rec->status & kFigCornerCut)) return false;
  s.batch = EditBatch(c.view);
  return s.batch.Touch(c.ctx, page, rec, 0, EditBatch::Hold::kMarked);
}

StepNext PickInput(StepCmd& c, const StepAns& a, int type) {
  RemoveState& s = StateOf(c);
  if (a.mode == 2) {
    const FmtXY p = FigCursorPoint(a.req, 1), q = FigCursorPoint(a.req, 2);
    DIN_DropLastItem(a.req);
    DIN_DropLastItem(a.req);
    if (!Hold(c, s, PdlCatchToList(c.ctx, p.x, p.y, q.x, q.y, KindOf(type), 0, kFigCornerCut, 1)))
      return StepNext::kStay;
  } else {
    const FmtXY at = FigCursorPoint(a.req);
    DIN_DropLastItem(a.req);
    if (!HoldOne(c, s, at, KindOf(type))) return StepNext::kStay;
  }
  FigPanelEnable(PanelOf(type), OtherRadio(type, a.mode), false);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kStepConfirm);
  return StepNext::kStay;
}

// The picked elements let go (nothing after a confirmation: the batch has
// ended) and the other mode's radio enabled again.
void Release(StepCmd& c, const StepAns& a, int type) {
  Drop(c, StateOf(c));
  FigPanelEnable(PanelOf(type), OtherRadio(type, a.mode), true);
}

StepCommand RemoveCommand(int type) {
  StepCommand d = FigCutCommand(type);
  const auto leave = [type](StepCmd& c, const StepAns& a) { Release(c, a, type); };
  d.steps = {
      {.step = kStepPick,
       .input = [type](StepCmd& c, const StepAns& a) { return PickInput(c, a, type); },
       // A box's corner already caught is dropped first.
       .back =
           [type](StepCmd& c, const StepAns& a) {
             Release(c, a, type);
             if (a.mode != 2 || DIN_GetItemCount(a.req) == 0) return StepNext::kEnd;
             DIN_DropLastItem(a.req);
             return StepNext::kStay;
           },
       .leave = leave},
      {.step = kStepConfirm,
       .yes =
           [type](StepCmd& c, const StepAns& a) {
             FigPanelEnable(PanelOf(type), OtherRadio(type, a.mode), true);
             EditBatch& batch = StateOf(c).batch;
             type == kChamfer ? PdlChamferRemoveList(c.ctx, c.view, batch) : PdlFilletRemoveList(c.ctx, c.view, batch);
             c.CloseTop();
             return StepNext::kStay;
           },
       .leave = leave,
       .finishBacks = true},
  };
  return d;
}

}  // namespace

int CMD_FigChamferRemove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = RemoveCommand(kChamfer);
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigFilletRemove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = RemoveCommand(kFillet);
  return StepCommandCall(row, flag, req, cmd);
}
