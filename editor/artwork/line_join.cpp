// The line join command and the join operations (see line_join.h). Steps: 1
// element 1, 2 element 2, 3 confirm, 4 choose between two crossings, 5 the
// back question. One join can be taken back until the next pick.
//
// NOTES ON THE DESIGN
// (1) Elements are named by page number and index in the join record: the
//     record outlives calls that may insert records elsewhere.
// (2) Both elements are held by the run's edit batch from their picks, by
//     the marking's one lock each. A join ends it with a kept commit (the
//     back question takes it back whole); a refusal, a crossing given up or
//     a terminate takes it back. While the crossing is chosen the moved
//     elements are drawn over the view; the batch's one repaint cleans up.
#include "editor/artwork/line_join.h"

#include <algorithm>
#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_rubber.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"

namespace {

enum Step { kFirst = 1, kSecond = 2, kConfirm = 3, kWhich = 4, kBackAsk = 5 };
constexpr char kCaption[] = "線接合";

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
FmtXY Centre(const QNFigRec& r) { return {r.p.centre.x, r.p.centre.y}; }
int64_t D2(FmtXY a, FmtXY b) {
  const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
  return dx * dx + dy * dy;
}

// A crossing inside the element: a line by its box, an arc by its span.
bool Inside(const QNFigRec& r, FmtXY p) {
  if (!FigIsArc(r)) return OnLinePointCheck(p.x, p.y, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2) == 0;
  const FmtXY c = Centre(r);
  const FmtXY s = r.kind == kFigKindArcCw ? End(r) : Start(r), e = r.kind == kFigKindArcCw ? Start(r) : End(r);
  return OnArcPointCheck(p.x, p.y, c.x, c.y, s.x, s.y, e.x, e.y, r.length) == 0;
}

bool Proportional(double a1, double a2, double b1, double b2) {
  // a2 / a1 = b2 / b1, with a zero on one line required on the other.
  if (a1 == 0 || a2 == 0) return (a1 == 0) == (a2 == 0) && (b1 == 0) == (b2 == 0);
  return std::fabs(a2 * b1 - a1 * b2) <= 1e-9 * std::max(std::fabs(a2 * b1), std::fabs(a1 * b2));
}

}  // namespace

QNFigRec* PdlJoinElement(DDMContext* ctx, const PdlJoinData& join, int k, DataPH** page) {
  const FilletJoinLine& l = join.rec.line[k];
  DataPH* h = ctx ? dAM_GetPage(ctx->dam, l.page) : nullptr;
  if (page) *page = h;
  if (!h || l.index < 0 || l.index >= FigPageRecordCount(h, sizeof(QNFigRec))) return nullptr;
  return static_cast<QNFigRec*>(DAM_GetPageData(h)) + l.index;
}

int PdlJoinPick(DDMContext* ctx, PdlJoinData* join, int which, FmtXY p) {
  DataPH* page = nullptr;
  QNFigRec* r = PdlCatchLine(ctx, 0, kPdlKindBoth, p, 0, &page);
  if (!r || !IsPagenoEmpty(r->taperPage)) return 0;
  FilletJoinLine& l = join->rec.line[which];
  l.page = page->pageNo;
  l.index = static_cast<int32_t>(r - static_cast<QNFigRec*>(DAM_GetPageData(page)));
  bool atStart;
  if (!FigIsArc(*r)) {
    atStart = Distance_Pnt_to_Pnt(p.x, p.y, r->u.ends.x1, r->u.ends.y1) <
              Distance_Pnt_to_Pnt(p.x, p.y, r->u.ends.x2, r->u.ends.y2);
  } else {
    const FmtXY c = Centre(*r);
    const double aS = AngleDirection(c.x, c.y, r->u.ends.x1, r->u.ends.y1);
    const double aE = AngleDirection(c.x, c.y, r->u.ends.x2, r->u.ends.y2);
    double aP = AngleDirection(c.x, c.y, p.x, p.y);
    const bool cw = r->kind == kFigKindArcCw;
    double h = cw ? aS : aE;
    const double g = cw ? aE : aS;
    if (g >= h) {
      if (aP <= h) aP += 360;
      h += 360;
    }
    const bool nearerH = h - aP <= aP - g;
    atStart = cw ? nearerH : !nearerH;
  }
  l.nearFirst = atStart ? 1 : 0;
  int32_t* saved = which == 0 ? join->rec.near1 : join->rec.near2;
  saved[0] = atStart ? r->u.ends.x1 : r->u.ends.x2;
  saved[1] = atStart ? r->u.ends.y1 : r->u.ends.y2;
  return 1;
}

int PdlJoinCollinear(FmtXY a1, FmtXY a2, FmtXY b1, FmtXY b2, FmtXY* point) {
  double pa, pb, pc, qa, qb, qc;
  if (!Chokusen(a1.x, a1.y, a2.x, a2.y, &pa, &pb, &pc) || !Chokusen(b1.x, b1.y, b2.x, b2.y, &qa, &qb, &qc)) return 0;
  if (!Proportional(pa, qa, pb, qb) || !Proportional(pa, qa, pc, qc) || !Proportional(pb, qb, pc, qc)) return 0;
  const FmtXY ends[4][2] = {{a1, b1}, {a1, b2}, {a2, b1}, {a2, b2}};
  int best = 0;
  for (int i = 1; i < 4; ++i)
    if (D2(ends[i][0], ends[i][1]) < D2(ends[best][0], ends[best][1])) best = i;
  *point = ends[best][0];
  return 1;
}

int32_t PdlJoinCross(DDMContext* ctx, PdlJoinData* join) {
  join->crossCount = 0;
  const QNFigRec* a = PdlJoinElement(ctx, *join, 0);
  const QNFigRec* b = PdlJoinElement(ctx, *join, 1);
  if (!a || !b) return 0;
  FmtXY pts[2] = {};
  int n = 0;
  if (!FigIsArc(*a) && !FigIsArc(*b)) {
    const auto &p = a->u.ends, &q = b->u.ends;
    if (Kouten_Count_Check(p.x1, p.y1, p.x2, p.y2, q.x1, q.y1, q.x2, q.y2))
      n = LineLineCrossPointCalc(p.x1, p.y1, p.x2, p.y2, q.x1, q.y1, q.x2, q.y2, &pts[0]);
    else
      n = PdlJoinCollinear(Start(*a), End(*a), Start(*b), End(*b), &pts[0]);
  } else if (FigIsArc(*a) != FigIsArc(*b)) {
    const QNFigRec& line = FigIsArc(*a) ? *b : *a;
    const QNFigRec& arc = FigIsArc(*a) ? *a : *b;
    const auto& l = line.u.ends;
    n = LineArcCrossPointCalc(l.x1, l.y1, l.x2, l.y2, arc.p.centre.x, arc.p.centre.y, arc.length, pts);
  } else {
    n = ArcArcCrossPointCalc(a->p.centre.x, a->p.centre.y, a->length, b->p.centre.x, b->p.centre.y, b->length, pts);
    if (n == 3) {
      // One circle: arc 2's end nearer to arc 1's start (its start when
      // strictly nearer).
      pts[0] = D2(Start(*b), Start(*a)) < D2(End(*b), Start(*a)) ? Start(*b) : End(*b);
      n = 1;
    }
  }
  n = std::max(0, std::min(n, 2));
  for (int i = 0; i < n; ++i) join->rec.point[i][0] = pts[i].x, join->rec.point[i][1] = pts[i].y;
  join->crossCount = n;
  return n;
}

int32_t PdlJoinFilterCross(DDMContext* ctx, PdlJoinData* join, int on1, int on2) {
  const QNFigRec* a = PdlJoinElement(ctx, *join, 0);
  const QNFigRec* b = PdlJoinElement(ctx, *join, 1);
  if (!a || !b) return join->crossCount = 0;
  const QNFigRec* fixed = !on1 ? a : !on2 ? b : nullptr;
  int32_t kept[2][2];
  int n = 0;
  bool tooShort = false;
  for (int i = 0; i < join->crossCount; ++i) {
    const FmtXY p{join->rec.point[i][0], join->rec.point[i][1]};
    if (fixed && !Inside(*fixed, p)) continue;
    if ((on1 && !DDM_PdlJoinLine_CheckLength(ctx, &join->rec, i, 0)) ||
        (on2 && !DDM_PdlJoinLine_CheckLength(ctx, &join->rec, i, 1))) {
      tooShort = true;
      continue;
    }
    kept[n][0] = p.x, kept[n][1] = p.y;
    ++n;
  }
  for (int i = 0; i < n; ++i) join->rec.point[i][0] = kept[i][0], join->rec.point[i][1] = kept[i][1];
  join->crossCount = n > 0 ? n : tooShort ? -1 : 0;
  return join->crossCount;
}

void PdlJoinDrawHeld(DDMContext* ctx, const EditBatch& batch, bool erase) {
  for (size_t i = 0; i < batch.Count(); ++i) {
    DataPH* page = nullptr;
    QNFigRec* rec = batch.Record(ctx, i, &page);
    if (!rec) continue;
    rec->status = (rec->status & ~(kFigInUse | kFigHeld)) | (erase ? kFigInUse : kFigHeld);
    PdlPaintLine(page, rec, 0, erase ? 0 : 1);
  }
}

void PdlJoinApply(DDMContext* ctx, const EditBatch& batch, PdlJoinData* join, int index, int on1, int on2) {
  PdlJoinDrawHeld(ctx, batch, true);
  DDM_PdlJoinLine_ChangePoint(ctx, &join->rec, index, on1, on2);
  PdlJoinDrawHeld(ctx, batch, false);
}

namespace {

// What a run keeps between its steps (FUNC_RunState).
struct JoinState {
  PdlJoinData join;
  EditBatch batch;  // the picked elements; after a join its kept commit (note 2)
  int shown = 0;    // the crossing shown at step 4
  int on1 = 1, on2 = 1;
};

// The panel's switches; both off only before the panel first made its
// record, which starts with both on.
LineJoinValues Switches() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kLineJoinPanelNo) : nullptr;
  LineJoinValues v = rec ? LineJoinValuesGet(rec) : LineJoinValues{1, 1};
  if (!v.figure1On && !v.figure2On) v = LineJoinValues{1, 1};
  return v;
}

struct JoinRun {
  FigCmd& c;
  JoinState& s = FUNC_RunState<JoinState>(c.row);

  void Fields(bool on) {
    FigPanelEnable(kLineJoinPanelNo, kFigJoinFigure1, on);
    FigPanelEnable(kLineJoinPanelNo, kFigJoinFigure2, on);
  }
  // Element k joins the batch, held by the marking's one lock; false when
  // it is gone or held already (element 2 picked on element 1).
  bool Hold(int k) {
    DataPH* page = nullptr;
    QNFigRec* r = PdlJoinElement(c.ctx, s.join, k, &page);
    return r && s.batch.Touch(c.ctx, page, r, 0, EditBatch::Hold::kMarked);
  }
  // The picks given back and let go; the elements as they were.
  void GiveBack() {
    s.batch.TakeBack(c.ctx);
    s.batch = EditBatch(c.view);
  }
  FmtXY Saved(int k) const {
    const int32_t* p = k == 0 ? s.join.rec.near1 : s.join.rec.near2;
    return {p[0], p[1]};
  }
  void ToFirst() {
    while (c.depth > 1) c.CloseTop();
  }
  // The join made: committed and kept for the back question.
  void Joined() {
    s.batch.CommitKept(c.ctx);
    Fields(true);
    ToFirst();
  }

  void Pick1(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    // A new pick: the last join can be taken back no more.
    s.batch = EditBatch(c.view);
    if (!PdlJoinPick(c.ctx, &s.join, 0, at) || !Hold(0)) return;
    const FmtXY e = Saved(0);
    c.Push(DIN_REQ_POINT, PROMPT_JOIN_SECOND_END, kSecond, 0, PdlMakePlaceRubber(nullptr, e.x, e.y), &e);
  }

  void Pick2(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    if (!PdlJoinPick(c.ctx, &s.join, 1, at) || !Hold(1)) return;
    const FmtXY a = Saved(0), b = Saved(1);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm, 0, PdlMakeMakeUpRubber(nullptr, a.x, a.y, b.x, b.y), &a);
  }

  // Element 2 given up: back to its pick.
  void DropSecond() {
    s.batch.TakeBackLast(c.ctx);
    Fields(true);
    c.CloseTop();
  }

  void Refused(const char* text) {
    VIEW_MessageBox(c.view, text, kCaption, plat::MB_OK);
    GiveBack();
    Fields(true);
    ToFirst();
  }

  void Confirmed() {
    Fields(false);
    PdlJoinCross(c.ctx, &s.join);
    const LineJoinValues v = Switches();
    s.on1 = v.figure1On ? 1 : 0, s.on2 = v.figure2On ? 1 : 0;
    const QNFigRec* a = PdlJoinElement(c.ctx, s.join, 0);
    const QNFigRec* b = PdlJoinElement(c.ctx, s.join, 1);
    // Two arcs of one circle: element 2 stays for this join.
    if (a && b && a->kind != kFigKindLine && b->kind != kFigKindLine && a->p.centre.x == b->p.centre.x &&
        a->p.centre.y == b->p.centre.y && a->length == b->length)
      s.on2 = 0;
    const int32_t n = PdlJoinFilterCross(c.ctx, &s.join, s.on1, s.on2);
    if (n == 0) return Refused("交点が存在しない為、処理できません。");
    if (n < 0) return Refused("ライン長がライン登録最小値未満になるため、処理できません。");
    s.shown = 0;
    PdlJoinApply(c.ctx, s.batch, &s.join, 0, s.on1, s.on2);
    if (n == 1) return Joined();
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_INTERSECTION, kWhich);
  }

  // The crossings given up: the elements back as they were, let go.
  void Unjoin() {
    GiveBack();
    Fields(true);
    ToFirst();
  }

  // The back question answered: yes takes the last join back; either way it
  // can be taken back no more.
  void BackAnswered(bool yes) {
    if (yes) s.batch.TakeBack(c.ctx);
    s.batch = EditBatch(c.view);
    ToFirst();
  }
};

template <void (JoinRun::*Step)(DinRequest*)>
StepNext Input(StepCmd& c, const StepAns& a) {
  JoinRun r{c};
  (r.*Step)(a.req);
  return StepNext::kStay;
}

template <typename Fn>
StepHook With(Fn fn) {
  return [fn](StepCmd& c, const StepAns& a) {
    JoinRun r{c};
    fn(r, a);
    return StepNext::kStay;
  };
}

// The two ends, the confirmation, the choice of crossing and the question
// whether to take the last join back; at the questions finish and back answer
// as a no does. The engine may close the command at the picks.
StepCommand LineJoin() {
  StepCommand d;
  d.steps = {{.step = kFirst,
              .input = Input<&JoinRun::Pick1>,
              .back =
                  [](StepCmd& c, const StepAns&) {
                    if (!FUNC_RunState<JoinState>(c.row).batch.Kept()) return StepNext::kEnd;
                    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kBackAsk);
                    return StepNext::kStay;
                  },
              .closable = 1},
             {.step = kSecond,
              .input = Input<&JoinRun::Pick2>,
              .leave = [](StepCmd& c, const StepAns&) { JoinRun{c}.GiveBack(); },
              .closable = 1},
             {.step = kConfirm,
              .yes = With([](JoinRun& r, const StepAns&) { r.Confirmed(); }),
              .no = With([](JoinRun& r, const StepAns&) { r.DropSecond(); }),
              .back = With([](JoinRun& r, const StepAns&) { r.DropSecond(); }),
              .closable = 0,
              .finishBacks = true},
             {.step = kWhich,
              .yes = With([](JoinRun& r, const StepAns&) { r.Joined(); }),
              .no = With([](JoinRun& r, const StepAns&) {
                r.s.shown ^= 1;
                PdlJoinApply(r.c.ctx, r.s.batch, &r.s.join, r.s.shown, r.s.on1, r.s.on2);
              }),
              .back = With([](JoinRun& r, const StepAns&) { r.Unjoin(); }),
              .closable = 0,
              .finishBacks = true},
             {.step = kBackAsk,
              .yes = With([](JoinRun& r, const StepAns&) { r.BackAnswered(true); }),
              .no = With([](JoinRun& r, const StepAns&) { r.BackAnswered(false); }),
              .back = With([](JoinRun& r, const StepAns&) { r.BackAnswered(false); }),
              .closable = 0,
              .finishBacks = true}};
  d.start = [](StepCmd& c, int) {
    FUNC_RunState<JoinState>(c.row).batch = EditBatch(c.view);
    c.Push(DIN_REQ_POINT, PROMPT_JOIN_FIRST_END, kFirst);
    FigPanelShow(c.ctx, kLineJoinPanelNo);
    return StepNext::kStay;
  };
  // Whatever is still held (a pick, a crossing shown) goes back.
  d.finish = [](StepCmd& c) {
    JoinRun r{c};
    if (!r.s.batch.Kept()) r.GiveBack();
    r.Fields(true);
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigLineJoin(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = LineJoin();
  return StepCommandCall(row, flag, req, d);
}
