// The layer change and the corner offset of figure lines (see
// fig_layer_cmd.h), and their command handlers.
//
// NOTES ON THE DESIGN
// (1) Both commands name picked records by {page serial, index}: the layer
//     change inserts copies and the corner offset commits its marks, either
//     of which may re-size a page.
// (2) The layer change holds its chain in an edit batch from the second pick
//     to the answer to the confirmation; a change is then kept in it, so
//     that a back at the start prompt gives the lines back, under their own
//     element numbers and on the levels they came from, until the next pick.
//     The vias at the chain's ends are placed or deleted by the change's own
//     plan, after the lines, and given back before them.
// (3) The corner offset's result waits in the placement work list, drawn but
//     not registered, until the next accepted pick, the end of the command or
//     a no to the undo question registers it, or a yes takes it back.
// (4) The corner offset's confirmation and undo question are click requests:
//     only a click answers them; finish and back there are passed over.
#include "editor/figure/fig_layer_cmd.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_fig_told.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_active_level.h"
#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_cross.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_layer_change.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_shapes.h"
#include "editor/figure/fig_update_notify.h"
#include "editor/figure/fig_work_list.h"
#include "editor/figure/figure_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/prompt_numbers.h"

namespace {

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Equal(FmtXY a, FmtXY b) { return IsEqualPoint(a.x, a.y, b.x, b.y) != 0; }
bool Same(by_flag::Found a, by_flag::Found b) { return a.serial == b.serial && a.index == b.index; }

// Turns a picked record of the design, an edit of its own: the batch follows
// the record (no hold: the picks are shown held only at the confirmation)
// and tells it updated with its level as it now runs. Nothing is repainted:
// a turned line looks the same.
void Turn(DDMContext* ctx, by_flag::Found f) {
  const FigAt at = PdlFoundAt(f);
  if (!at.rec) return;
  EditBatch turn;
  if (ctx) turn.Kind<FigToldKind>().Touch(ctx, nullptr, at.page, at.rec, FigToldKind::Told{false, true});
  PdlReverseElement(at.rec);
  turn.Commit(ctx);
}

int32_t LineLenMin(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  return env ? ENV_GetLineLenMin(env) : 0;
}


// A line's ends through the record's own update (length, dx and dy follow);
// an arc's end fields only.
void SetEnds(QNFigRec& r, FmtXY start, FmtXY end) {
  if (r.kind == kFigKindLine) {
    PDL_UpdateQNLine(&r, r.tableNo, r.phNet, r.lgNet, r.pinNo, start.x, start.y, end.x, end.y);
  } else {
    r.u.ends.x1 = start.x, r.u.ends.y1 = start.y;
    r.u.ends.x2 = end.x, r.u.ends.y2 = end.y;
  }
}

int64_t Square(FmtXY a, FmtXY b) {
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

// The length of a copy along its own direction.
double CopyLength(const QNFigRec& r) {
  const auto& e = r.u.ends;
  if (!FigIsArc(r)) return Distance_Pnt_to_Pnt(e.x1, e.y1, e.x2, e.y2);
  const double a1 = GetAngle(r.p.centre.x, r.p.centre.y, e.x1, e.y1);
  const double a2 = GetAngle(r.p.centre.x, r.p.centre.y, e.x2, e.y2);
  // A clockwise arc runs counterclockwise from its end to its start.
  return r.kind == kFigKindArcCcw ? GetArcDistance(r.length, a1, a2) : GetArcDistance(r.length, a2, a1);
}

// Joins copy k-1 (a) and copy k (b) at the corner; false when they never
// meet (the caller bridges them).
bool Join(QNFigRec& a, QNFigRec& b, FmtXY corner) {
  const FmtXY aEnd = End(a), bStart = Start(b);
  FmtXY at{};
  if (std::abs(int64_t{aEnd.x} - bStart.x) <= 10 && std::abs(int64_t{aEnd.y} - bStart.y) <= 10) {
    SetEnds(b, aEnd, End(b));
    return true;
  }
  FmtXY points[2]{};
  uint32_t flags[2]{};
  const int n = PdlCrossPoints(&a, &b, points, flags);
  if (n <= 0) return false;
  if (n == 1) {
    at = points[0];
  } else if (flags[0] == (kCrossOffFirst | kCrossOffSecond)) {
    at = points[0];
  } else if (flags[1] == (kCrossOffFirst | kCrossOffSecond)) {
    at = points[1];
  } else {
    at = Square(points[0], corner) < Square(points[1], corner) ? points[0] : points[1];
  }
  SetEnds(a, Start(a), at);
  SetEnds(b, at, End(b));
  return true;
}

}  // namespace

int PdlCOffsetConnect(DDMContext* ctx, COffsetPicks& picks, by_flag::Found element) {
  const QNFigRec* e = PdlFoundRecord(element);
  if (!e) return 0;
  if (picks.count <= 0) return 1;
  if (picks.count >= 3) return 0;
  by_flag::Found last = picks.picks[picks.count - 1];
  const QNFigRec* p = PdlFoundRecord(last);
  if (!p) return 0;
  if (picks.count == 1) {
    if (Equal(Start(*p), Start(*e)) || Equal(Start(*p), End(*e))) Turn(ctx, last);
  } else if (Equal(Start(*p), Start(*e)) || Equal(Start(*p), End(*e))) {
    return 0;
  }
  if (Equal(End(*p), Start(*e))) return 1;
  if (Equal(End(*p), End(*e))) {
    Turn(ctx, element);
    return 1;
  }
  return 0;
}

int PdlCOffsetBuild(DDMContext* ctx, const COffsetPicks& picks, int32_t length) {
  const int32_t n = picks.count;
  if (n < 1 || n > 3) return 0;
  const int16_t level = FigActiveLevel(ctx);
  const int32_t lineNo = TLL_ActiveLineNoOf(ctx);
  FmtXY corners[3]{};
  int32_t base = 0;
  {
    std::lock_guard hold(PdlWorkLock());
    base = PdlWorkCount(PdlWorkGet());
  }
  for (int32_t k = 0; k < n; ++k) {
    const QNFigRec* pick = PdlFoundRecord(picks.picks[k]);
    if (!pick || !PdlWorkAddOffset(ctx, *pick, 0, level, lineNo)) return 0;
    corners[k] = End(*pick);
  }
  struct Bridge {
    FmtXY from, to;
  };
  Bridge bridges[2]{};
  int32_t bridgeCount = 0;
  {
    std::lock_guard hold(PdlWorkLock());
    QNFigRec* copies = PdlWorkRecords(PdlWorkGet()) + base;
    for (int32_t k = 1; k < n; ++k)
      if (!Join(copies[k - 1], copies[k], corners[k - 1])) bridges[bridgeCount++] = {End(copies[k - 1]), Start(copies[k])};
    QNFigRec& first = copies[0];
    if (first.kind == kFigKindLine)
      SetEnds(first, XYfromPoint(first.u.ends.x2, first.u.ends.y2, first.u.ends.x1, first.u.ends.y1, length), End(first));
    QNFigRec& last = copies[n - 1];
    if (last.kind == kFigKindLine)
      SetEnds(last, Start(last), XYfromPoint(last.u.ends.x1, last.u.ends.y1, last.u.ends.x2, last.u.ends.y2, length));
    const int32_t least = LineLenMin(ctx);
    for (int32_t k = 0; k < n; ++k)
      if (CopyLength(copies[k]) < least) return 0;
  }
  for (int32_t i = 0; i < bridgeCount; ++i) {
    const Bridge& b = bridges[i];
    FmtXY centre{static_cast<int32_t>((int64_t{b.from.x} + b.to.x) / 2),
                 static_cast<int32_t>((int64_t{b.from.y} + b.to.y) / 2)};
    int32_t radius = dtol(Distance_Pnt_to_Pnt(centre.x, centre.y, b.from.x, b.from.y));
    if (!PdlWorkAddArc(0, kPdlArcGiven, level, lineNo, -1, -1, b.from, b.to, FmtXY{}, &centre, &radius)) return 0;
  }
  std::lock_guard hold(PdlWorkLock());
  const QNFigRec* copies = PdlWorkRecords(PdlWorkGet()) + base;
  for (int32_t k = 0; k < n; ++k) PdlPaintLine(nullptr, &copies[k], level, 1);
  return 1;
}

RubberList* PdlMakeCOffsetRubber(const COffsetPicks& picks) {
  if (picks.count < 1) return nullptr;
  const QNFigRec* first = PdlFoundRecord(picks.picks[0]);
  const QNFigRec* second = picks.count >= 2 ? PdlFoundRecord(picks.picks[1]) : nullptr;
  if (!first) return nullptr;
  const int32_t steps = picks.count >= 2 ? 3 : 2;
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(steps), "PdlMakeLayerChangeRubber"));
  if (!list) return nullptr;
  list->colour = RUBBER_COLOUR_WHITE;
  list->stepCount = steps;
  RubberStep s[3]{};
  const FmtXY a = PdlElementMidPoint(*first);
  s[0].kind = RUBBER_MOVE, s[0].x = a.x, s[0].y = a.y;
  s[1].kind = RUBBER_REL_LINE;
  if (steps == 3) {
    const FmtXY b = second ? PdlElementMidPoint(*second) : a;
    s[2].kind = RUBBER_LINE, s[2].x = b.x, s[2].y = b.y;
  }
  std::memcpy(RubberListSteps(list), s, sizeof(RubberStep) * size_t(steps));
  return list;
}

namespace {


// ---- Layer change --------------------------------------------------------------------

enum LayerStep { kLayerFirst = 0, kLayerSecond = 1, kLayerConfirm = 2 };

// What a run keeps between its steps (FUNC_RunState); the chain is freed
// with it.
struct LayerState {
  LayerState() = default;
  LayerState(const LayerState&) = delete;
  LayerState& operator=(const LayerState&) = delete;
  ~LayerState() { PdlChainFree(list); }
  PdlChainItem* list = nullptr;
  int32_t count = 0;
  int16_t level = 0;
  PdlViaPlan plans[2]{};
  FmtXY ends[2]{};
  // The picked chain until the answer, then the change kept for a take
  // back (note (2)).
  EditBatch batch;
};

LayerState& StateOf(const FigCmd& c) { return FUNC_RunState<LayerState>(c.row); }

struct LayerRun {
  FigCmd& c;
  LayerState& s = StateOf(c);

  void Hold() {
    for (int32_t i = 0; s.list && i < s.count; ++i)
      if (const FigAt at = PdlFoundAt(s.list[i].at); at.rec)
        s.batch.Touch(c.ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked);
  }
  // A chain still held is let go; a kept change can no longer be taken back.
  void Release() {
    if (!s.batch.Kept()) s.batch.Commit(c.ctx);
    s.batch = EditBatch(c.view);
  }

  // The free ends of the chain: a single line's two ends; else those of the
  // first and the second pick, away from the chain.
  void FreeEnds() {
    const QNFigRec* first = PdlFoundRecord(s.list[0].at);
    if (s.count == 1) {
      s.ends[0] = Start(*first), s.ends[1] = End(*first);
      return;
    }
    const QNFigRec* second = PdlFoundRecord(s.list[1].at);
    s.ends[0] = s.list[0].forward ? End(*first) : Start(*first);
    s.ends[1] = s.list[1].forward ? Start(*second) : End(*second);
  }

  void PickFirst(DinRequest* req) {
    s.count = 0;
    Release();
    FmtXY at{};
    DataPH* page = nullptr;
    QNFigRec* rec = FigCatchAtCursor(c, req, &at, &page);
    if (!rec) return;
    PdlChainItem* grown = PdlChainPut(s.list, 0, FigFound(page, rec));
    if (!grown) return;
    s.list = grown;
    s.count = 1;
    s.level = FigLineKind::Level(page);
    c.Push(DIN_REQ_POINT, PROMPT_LAYER_SWAP_TO, kLayerSecond, 0, PdlMakeLayerChangeRubber(*rec), &at);
  }

  void PickSecond(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, s.level, kPdlKindBoth, at, 0, &page);
    if (!rec) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    const by_flag::Found f = FigFound(page, rec);
    int32_t n = 1;  // the same line twice: a chain of that line
    if (!Same(f, s.list[0].at)) {
      PdlChainItem* grown = PdlChainPut(s.list, 1, f);
      if (!grown) return;
      s.list = grown;
      n = PdlPairSameLevel2(c.ctx, 2, s.list);
      if (n < 1) {
        c.Beep(plat::MB_ICONINFORMATION);
        return;
      }
    }
    s.count = n;
    Hold();
    FreeEnds();
    int32_t cancel = 0;
    s.plans[0] = PdlLayerChangeViaPlan(c.ctx, c.view, s.list, s.count, s.level, s.ends[0], &cancel);
    if (cancel == 0) s.plans[1] = PdlLayerChangeViaPlan(c.ctx, c.view, s.list, s.count, s.level, s.ends[1], &cancel);
    if (cancel != 0) {
      Release();
      s.count = 0;
      c.CloseTop();
      return;
    }
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kLayerConfirm);
  }

  void Change() {
    for (size_t i = 0; i < s.batch.Count(); ++i) s.batch.LetGo(c.ctx, i, 0);
    if (!PdlLayerChangeCommit(c.ctx, c.view, s.batch)) return;
    PdlLayerChangeVias(c.ctx, s.batch, s.plans, s.ends[0], s.ends[1], s.level);
    s.batch.CommitKept(c.ctx);
  }

  // The end vias go back with the lines: the batch holds them.
  void ChangeBack() {
    s.batch.TakeBack(c.ctx);
    Release();
  }

  void Quit() {
    Release();
    s.count = 0;
    PdlChainFree(s.list);
    s.list = nullptr;
  }
};

StepCommand LayerChange() {
  StepCommand d;
  // The confirmation, yes or no: the chain changed or let go, the pick again.
  const StepHook confirm = StepWith<LayerRun>([](LayerRun& r, const StepAns& a) {
    if (a.kind == DIN_ANS_CLICK)
      r.Change();
    else
      r.Release();
    r.s.count = 0;
    r.c.CloseTop();
    r.c.CloseTop();
  });
  d.steps = {
      {.step = kLayerFirst,
       .input = StepWith<LayerRun>([](LayerRun& r, const StepAns& a) { r.PickFirst(a.req); }),
       // Back takes a kept change back first.
       .back =
           [](StepCmd& c, const StepAns&) {
             LayerRun r{c};
             if (!r.s.batch.Kept()) return StepNext::kEnd;
             r.ChangeBack();
             return StepNext::kStay;
           }},
      {.step = kLayerSecond,
       .input = StepWith<LayerRun>([](LayerRun& r, const StepAns& a) { r.PickSecond(a.req); }),
       .leave = [](StepCmd& c, const StepAns&) { LayerRun{c}.s.count = 0; },
       .closable = 1},
      {.step = kLayerConfirm,
       .yes = confirm,
       .no = confirm,
       .back = StepStay,
       // The engine's end lets the chain go and leaves the rest to it.
       .terminate = StepWith<LayerRun>([](LayerRun& r, const StepAns&) {
         r.Release();
         r.s.count = 0;
       })},
  };
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_LAYER_SWAP_FROM, kLayerFirst);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) { LayerRun{c}.Quit(); };
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

// ---- Corner offset ------------------------------------------------------------------

enum OffsetStep { kOffsetPick = 0, kOffsetConfirm = 1, kOffsetUndo = 2 };

struct OffsetRun {
  FigCmd& c;

  COffsetPicks* Picks() const { return static_cast<COffsetPicks*>(FUNC_GetWork(c.row)); }

  // The pending result registered; the list ready for the next one.
  void Commit(COffsetPicks& p) {
    if (!p.pending) return;
    FigWorkCommit(c);
    FigWorkErase();
    PdlWorkReset();
    p.pending = 0;
  }

  void Notify(const COffsetPicks& p, int highlight) {
    for (int32_t k = 0; k < p.count; ++k) {
      const FigAt at = PdlFoundAt(p.picks[k]);
      if (at.rec) PdlUpdateNotify(c.ctx, c.view, at.page, at.rec, 0, highlight);
    }
  }

  // The picks released and forgotten after a confirmation; the pick
  // request's rubber freed.
  void Settle(COffsetPicks& p) {
    Notify(p, 0);
    p.count = 0;
    p.level = 0;
    c.CloseTop();
    if (DinRequest* top = DIN_TopRequest()) FigCmd::SetRubber(top, nullptr);
  }

  void Confirm(COffsetPicks& p) {
    Notify(p, 1);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kOffsetConfirm);
  }

  void Quit(COffsetPicks* p) {
    if (p) Commit(*p);
    PdlWorkFree(c.view);
  }

  void Pick(COffsetPicks& p, DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, p.count > 0 ? p.level : int16_t{0}, kPdlKindBoth, at, 0, &page);
    const by_flag::Found f = FigFound(page, rec);
    bool picked = false;
    for (int32_t k = 0; k < p.count; ++k) picked |= Same(p.picks[k], f);
    const bool fullCircle = rec && FigIsArc(*rec) && Equal(Start(*rec), End(*rec));
    if (!rec || (rec->taperPage >> kDamCodeBits) != 0 || fullCircle || picked || !PdlCOffsetConnect(c.ctx, p, f)) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    Commit(p);
    p.picks[p.count++] = f;
    p.level = FigLineKind::Level(PdlFoundAt(f).page);
    if (p.count < 3) {
      FigCmd::SetRubber(req, PdlMakeCOffsetRubber(p));
      FigCmd::SetRubberPoint(req, at);
    } else {
      Confirm(p);
    }
  }

  void Build(COffsetPicks& p) {
    if (TLL_ActiveLineWidthOf(c.ctx) == 0) {
      VIEW_MessageBox(c.view, "アクティブラインにサイズを設定をしてください", "Cｵﾌｾｯﾄ", plat::MB_OK);
    } else if (PdlCOffsetBuild(c.ctx, p, PdlGetCOffset(PDL_Get_PdlClass()))) {
      p.pending = 1;
    } else {
      FigWorkErase();
      PdlWorkReset();
    }
  }

  // The pending result, never registered, leaves the work list.
  void DropResult(COffsetPicks& p) {
    FigWorkRollbackAll();
    p.count = 0;
    p.level = 0;
    p.pending = 0;
  }
};

// Finish at the pick: with no pick the command ends; with one a beep; with
// two the confirmation.
StepNext OffsetFinish(StepCmd& c, const StepAns&) {
  OffsetRun r{c};
  COffsetPicks* p = r.Picks();
  if (!p || p->count == 0) return StepNext::kEnd;
  if (p->count == 1)
    c.Beep(plat::MB_ICONINFORMATION);
  else
    r.Confirm(*p);
  return StepNext::kStay;
}

// Back at the pick: a result waiting is offered for a take back; else the
// last pick is dropped, and with none the command ends.
StepNext OffsetBack(StepCmd& c, const StepAns& a) {
  COffsetPicks* p = OffsetRun{c}.Picks();
  if (!p || (!p->pending && p->count == 0)) return StepNext::kEnd;
  if (p->pending) {
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kOffsetUndo);
    return StepNext::kStay;
  }
  --p->count;
  if (p->count == 0) p->level = 0;
  StepCmd::SetRubber(a.req, PdlMakeCOffsetRubber(*p));
  return StepNext::kStay;
}

// The engine's end ends the command only at the pick with nothing picked.
StepNext OffsetTerminate(StepCmd& c, const StepAns& a) {
  COffsetPicks* p = OffsetRun{c}.Picks();
  return !p || (a.step == kOffsetPick && p->count == 0) ? StepNext::kEnd : StepNext::kStay;
}

template <typename Body>
StepHook WithPicks(Body body) {
  return [body](StepCmd& c, const StepAns& a) {
    OffsetRun r{c};
    COffsetPicks* p = r.Picks();
    if (!p) return StepNext::kEnd;
    return body(r, *p, a);
  };
}

StepCommand CornerOffset() {
  StepCommand d;
  d.steps = {
      {.step = kOffsetPick,
       .input = WithPicks([](OffsetRun& r, COffsetPicks& p, const StepAns& a) {
         r.Pick(p, a.req);
         return StepNext::kStay;
       }),
       .finish = OffsetFinish,
       .back = OffsetBack,
       .terminate = OffsetTerminate,
       .mayClose =
           [](StepCmd& c) {
             const COffsetPicks* p = OffsetRun{c}.Picks();
             return p && p->count == 0;
           }},
      {.step = kOffsetConfirm,
       .yes = WithPicks([](OffsetRun& r, COffsetPicks& p, const StepAns&) {
         r.Build(p);
         r.Settle(p);
         return StepNext::kStay;
       }),
       .no = WithPicks([](OffsetRun& r, COffsetPicks& p, const StepAns&) {
         r.Settle(p);
         return StepNext::kStay;
       }),
       .finish = StepStay,
       .back = StepStay,
       .terminate = OffsetTerminate},
      {.step = kOffsetUndo,
       .yes = WithPicks([](OffsetRun& r, COffsetPicks& p, const StepAns&) {
         r.DropResult(p);
         r.c.CloseTop();
         return StepNext::kStay;
       }),
       .no = [](StepCmd&, const StepAns&) { return StepNext::kEnd; },
       .finish = StepStay,
       .back = StepStay,
       .terminate = OffsetTerminate},
  };
  d.start = [](StepCmd& c, int) {
    if (!PdlWorkAlloc(c.view)) return StepNext::kEnd;
    PdlWorkReset();
    auto* picks = static_cast<COffsetPicks*>(MemAlloc(c.view, sizeof(COffsetPicks), "CMD_FigCOffset"));
    if (!picks) {
      PdlWorkFree(c.view);
      c.End(false);
      return StepNext::kStay;
    }
    FUNC_SetWork(c.row, picks);
    c.Push(DIN_REQ_POINT, PROMPT_FIGURES_COUNTERCLOCKWISE, kOffsetPick);
    FigPanelShow(c.ctx, kCOffsetPanelNo);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    OffsetRun r{c};
    r.Quit(r.Picks());
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

int CMD_FigLayerChange(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = LayerChange();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigCOffset(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerOffset();
  return StepCommandCall(row, flag, req, cmd);
}
