// The corner add and corner move of figure outlines: a picked line is split
// at a new point; a picked corner is dragged with every line (and a figure
// VIA with its free flashes) meeting there, or, in line-select mode, with
// the lines picked one by one by their end on the corner. A corner move can
// be taken back once from the pick step.
//
// NOTES ON THE DESIGN
// (1) Held elements are kept as {kind, page serial, index} and looked up
//     again at every use: other edits between two calls may re-size pages.
// (2) The lines and vias at the corner are held by the command's edit
//     batch (the flashes, which the batch does not take, go along by hand);
//     every way out of a waiting step lets them go through it, so no element
//     stays announced taken (a mode change on the panel too, which the
//     command takes as a restart). A move made is kept in the batch for the
//     take back from the pick step.
// (3) With the angle lock on, a grid or lock snapped point is moved to where
//     the lines at the corner run at multiples of 45 degrees; with three or
//     more lines at the corner the snapped point is used as it is.
#include "editor/figure/fig_corner_cmd.h"

#include <algorithm>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_batch.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_corner_edit.h"
#include "editor/figure/fig_corner_geom.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/figure_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"

namespace {

constexpr int32_t kEndReach = 254000;  // 2.54 mm
constexpr int32_t kMaxAtCorner = 256;

int64_t Square(FmtXY a, FmtXY b) {
  const int64_t dx = int64_t{a.x} - b.x, dy = int64_t{a.y} - b.y;
  return dx * dx + dy * dy;
}

void EdgeCatch(DDMContext* ctx, int32_t v) {
  if (EnvironTable* env = ENV_Of(ctx)) ENV_SetEdgeCatchMode(env, v);
}

bool LockOn(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  return env && ENV_GetLock(env) != 0;
}

// The snapped point of the request, moved by the lock geometry when it was
// locked or grid-rounded and the angle lock is on; false when the lock
// admits no corner. The item is dropped.
template <typename Lock>
bool NewPoint(DDMContext* ctx, DinRequest* req, FmtXY* p, Lock lock) {
  *p = FigSnapPoint(req);
  const FmtXY cursor = FigCursorPoint(req);
  const int kind = DIN_GetItemSnapKind(req, 1);
  DIN_DropLastItem(req);
  if ((kind == 3 || kind == 4) && LockOn(ctx)) return lock(cursor, p);
  return true;
}

// ---- Elements held at a corner ----------------------------------------------------

struct Held {
  struct Entry {
    int kind;  // page-list kind of the record
    by_flag::Found at;
  };
  std::vector<Entry> e;

  static int KindOf(const QNFigRec& r) {
    if (r.kind == kFigKindVia) return kKindFigVias;
    if (r.kind == kFigKindFlash) return kKindEditListByLevel;
    return kKindFigLines;
  }
  void Add(DataPH* page, const QNFigRec* rec) {
    e.push_back({KindOf(*rec), {dam_GetPageNo(page), static_cast<int32_t>(
                                                         rec - static_cast<const QNFigRec*>(DAM_GetPageData(page)))}});
  }
  // Pages and records now, in order (null for a record gone).
  void Resolve(std::vector<DataPH*>& pages, std::vector<QNFigRec*>& recs) const {
    pages.assign(e.size(), nullptr);
    recs.assign(e.size(), nullptr);
    for (size_t i = 0; i < e.size(); ++i) {
      DataPH* p = dam_GetDataInPage(e[i].kind, e[i].at.serial);
      if (!p || e[i].at.index >= dam_Get_cnt_of_DataPH(p)) continue;
      pages[i] = p;
      recs[i] = static_cast<QNFigRec*>(DAM_GetPageData(p)) + e[i].at.index;
    }
  }
  int32_t Count() const { return static_cast<int32_t>(e.size()); }
};

// The held records' pages and records, the flashes alone.
struct HeldFlashes {
  std::vector<DataPH*> pages;
  std::vector<QNFigRec*> recs;
  explicit HeldFlashes(const Held& h) {
    std::vector<DataPH*> p;
    std::vector<QNFigRec*> r;
    h.Resolve(p, r);
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i] && r[i]->kind == kFigKindFlash) pages.push_back(p[i]), recs.push_back(r[i]);
  }
  int32_t Count() const { return static_cast<int32_t>(recs.size()); }
};

RubberList* MoveRubber(FigCmd& c, const Held& h, FmtXY corner) {
  std::vector<DataPH*> pages;
  std::vector<QNFigRec*> recs;
  h.Resolve(pages, recs);
  const FigPanelValues v = FigCornerPanelValues();
  return PdlMakeCMoveRubber(c.ctx, nullptr, v.clearanceOn, v.clearanceValue, corner.x, corner.y, h.Count(),
                            recs.data());
}

// The records the batch holds and the held flashes moved from the corner to
// 'to'.
bool Commit(FigCmd& c, EditBatch& batch, const Held& h, FmtXY from, FmtXY to) {
  HeldFlashes f(h);
  return PdlCornerMoveCommit(c.ctx, batch, from, to, f.Count(), f.pages.data(), f.recs.data()) != 0;
}

bool LockedPoint(const GrdObject* grid, const Held& h, FmtXY corner, FmtXY cursor, FmtXY* p) {
  std::vector<DataPH*> pages;
  std::vector<QNFigRec*> recs;
  h.Resolve(pages, recs);
  FmtXY out{};
  if (!PdlCornerMovePoint(grid, corner, h.Count(), recs.data(), cursor, *p, &out)) return false;
  *p = out;
  return true;
}

void EnableLineSelect(bool on) { FigPanelEnable(kCornerPanelNo, kFigLineSelect, on); }

// ---- Corner add -------------------------------------------------------------------

// What a run keeps between its steps (FUNC_RunState).
// The picked line, held by the batch (its only record) while the new point
// is asked.
struct AddState {
  EditBatch batch;
};
EditBatch& Adding(const FigCmd& c) { return FUNC_RunState<AddState>(c.row).batch; }

// The picked line let go as it was picked: unlocked for the mark and for the
// hold.
void AddRelease(FigCmd& c) {
  Adding(c).TakeBack(c.ctx);
  Adding(c) = EditBatch(c.view);
}

RubberList* AddRubber(FigCmd& c) {
  DataPH* page = nullptr;
  QNFigRec* rec = Adding(c).Record(c.ctx, 0, &page);
  if (!rec) return nullptr;
  const FigPanelValues v = FigCornerPanelValues();
  return PdlMakeCAddRubber(c.ctx, nullptr, v.clearanceOn, v.clearanceValue, rec);
}

// Whether the panel or line answer changes the rubber's clearance band.
bool BandChange(const StepAns& a) {
  const int control = a.Value();
  return a.kind == DIN_ANS_LINE || control == kFigClearanceEdit || control == kFigClearanceCheck;
}

StepNext AddPick(StepCmd& c, const StepAns& a) {
  const FmtXY at = FigCursorPoint(a.req);
  DIN_DropLastItem(a.req);
  DataPH* page = nullptr;
  QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindLines, at, 0, &page);
  if (!rec) {
    c.Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  Adding(c) = EditBatch(c.view);
  Adding(c).Touch(c.ctx, page, rec, 1);
  c.Push(DIN_REQ_POINT, PROMPT_POINT_TO_ADD, 1, 0, AddRubber(c), &at);
  FigEdgeLeadin(c.ctx, 0);
  return StepNext::kStay;
}

StepNext AddPoint(StepCmd& c, const StepAns& a) {
  EditBatch& batch = Adding(c);
  const QNFigRec* line = batch.Record(c.ctx, 0);
  FmtXY p{};
  const bool placed = NewPoint(c.ctx, a.req, &p, [&](FmtXY, FmtXY* q) {
    if (!line) return false;
    FmtXY from{line->u.ends.x1, line->u.ends.y1}, to{line->u.ends.x2, line->u.ends.y2};
    return PdlCornerMoveGeom(SYS_GetGridBlock(c.ctx), &from, q, &to) != 0;
  });
  if (!placed || !line) return StepNext::kStay;
  if (PdlCornerAddCommit(c.ctx, c.view, batch, 0, p)) {
    batch.Commit(c.ctx);
  } else if (!batch.Empty()) {
    return StepNext::kStay;  // refused: the line stays picked
  }
  // Done, or taken back whole when its tapers could not follow.
  batch = EditBatch(c.view);
  FigEdgeLeadin(c.ctx, 3);
  c.CloseTop();
  return StepNext::kStay;
}

StepCommand CornerAdd() {
  StepCommand d;
  d.steps = {
      {.step = 0, .input = AddPick, .closable = 1},
      {.step = 1,
       .input = AddPoint,
       .panel =
           [](StepCmd& c, const StepAns& a) {
             if (BandChange(a)) StepCmd::SetRubber(a.req, AddRubber(c));
             return StepNext::kStay;
           },
       // The picked line let go, the pick's edge lead-in back.
       .leave =
           [](StepCmd& c, const StepAns&) {
             AddRelease(c);
             FigEdgeLeadin(c.ctx, 3);
           },
       .closable = 1},
  };
  d.begin = [](StepCmd& c) {
    EdgeCatch(c.ctx, 1);
    FigPanelShow(c.ctx, kCornerPanelNo);
  };
  d.start = [](StepCmd& c, int) {
    c.Push(DIN_REQ_POINT, PROMPT_LINE, 0);
    FigEdgeLeadin(c.ctx, 3);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    EdgeCatch(c.ctx, 0);
    FigEdgeLeadin(c.ctx, 0);
  };
  d.panel = true;
  return d;
}

// ---- Corner move, single ----------------------------------------------------------

// What a run keeps between its steps (FUNC_RunState).
// What a run keeps between its steps (FUNC_RunState): every record at the
// corner (for the band and the angle lock), the lines and vias among them
// held by the batch, which keeps a move made for its take back.
struct MoveState {
  Held held;
  EditBatch batch;
  FmtXY corner{}, moved{};
  bool moveMade = false;
};
MoveState& Moving(const FigCmd& c) { return FUNC_RunState<MoveState>(c.row); }

// The record joins the corner's: a line or via held by the batch, only
// highlighted, locked once; a flash only kept (no record of the batch: the
// end of the hold repaints the whole view). False when the batch holds it
// already.
bool Take(FigCmd& c, DataPH* page, QNFigRec* rec) {
  MoveState& m = Moving(c);
  if (rec->kind == kFigKindFlash) m.batch.RepaintWhole();
  else if (!m.batch.Touch(c.ctx, page, rec, 0, EditBatch::Hold::kMarked)) return false;
  m.held.Add(page, rec);
  return true;
}

// A new pick: the last move can no longer be taken back.
void NewPick(FigCmd& c) {
  Moving(c).held.e.clear();
  Moving(c).batch = EditBatch(c.view);
  Moving(c).moveMade = false;
}

void ReleaseAll(FigCmd& c) {
  if (!Moving(c).batch.Kept()) Moving(c).batch.TakeBack(c.ctx);
  NewPick(c);
}

// The operation back asked at the pick step: yes moves the corner back.
// The batch gives the lines and vias back; the flashes go back by hand.
// 'whole' draws the whole view again (the line select's lines may meet a via
// or flash the batch does not hold).
void MoveBackAnswer(FigCmd& c, bool yes, bool whole) {
  MoveState& m = Moving(c);
  if (yes) {
    HeldFlashes f(m.held);
    PdlMoveFlashes(f.Count(), f.pages.data(), f.recs.data(), m.corner);
    if (whole || f.Count() > 0) m.batch.RepaintWhole();
    m.batch.AskRedraw();
    m.batch.TakeBack(c.ctx);
  }
  NewPick(c);
  EnableLineSelect(true);
  c.CloseTop();
}

// Back at the pick: a move made is offered for a take back (at the
// mode's question step), else the command ends.
StepNext PickBack(StepCmd& c, const StepAns& a) {
  if (!Moving(c).moveMade) {
    EnableLineSelect(true);
    return StepNext::kEnd;
  }
  EnableLineSelect(false);
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, a.mode == 2 ? 3 : 2);
  return StepNext::kStay;
}

// A line or the corner's new point taken: the elements move, are let go
// and the move is kept for a take back; 'redraw' closes it with the
// members' redraw request.
bool MoveTo(FigCmd& c, DinRequest* req, bool redraw) {
  MoveState& m = Moving(c);
  FmtXY p{};
  const bool placed = NewPoint(c.ctx, req, &p, [&](FmtXY cursor, FmtXY* q) { return LockedPoint(SYS_GetGridBlock(c.ctx), m.held, m.corner, cursor, q); });
  if (!placed || !Commit(c, m.batch, m.held, m.corner, p)) return false;
  if (redraw) m.batch.AskRedraw();
  m.batch.CommitKept(c.ctx);
  m.moved = p;
  m.moveMade = true;
  EnableLineSelect(true);
  return true;
}


// The corner's elements let go unless a move of them is kept for its take
// back; the line select enabled again.
void MoveRelease(StepCmd& c, const StepAns&) {
  ReleaseAll(c);
  EnableLineSelect(true);
}

void LineSelectOn(StepCmd&, const StepAns&) { EnableLineSelect(true); }

// The line select restarts the command in the other mode; a clearance
// change redraws the band while the new point is asked.
StepNext MovePanel(StepCmd& c, const StepAns& a) {
  if (a.kind == DIN_ANS_PANEL && a.Value() == kFigLineSelect) {
    ReleaseAll(c);
    return StepNext::kRestart;
  }
  if (a.step == 1 && BandChange(a)) StepCmd::SetRubber(a.req, MoveRubber(c, Moving(c).held, Moving(c).corner));
  return StepNext::kStay;
}

// ---- Corner move, single: pick (0), new point (1), take back (2) -------------------

StepNext SinglePick(StepCmd& c, const StepAns& a) {
  const FmtXY at = FigCursorPoint(a.req);
  DIN_DropLastItem(a.req);
  NewPick(c);
  DataPH* pages[kMaxAtCorner];
  QNFigRec* recs[kMaxAtCorner];
  FmtXY corner{};
  const int32_t n = PdlCollectThroughVia(c.ctx, at, kMaxAtCorner, pages, recs, &corner);
  if (n < 1) {
    c.Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  for (int32_t i = 0; i < n; ++i) Take(c, pages[i], recs[i]);
  Moving(c).corner = corner;
  EnableLineSelect(false);
  c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, 1, 0, MoveRubber(c, Moving(c).held, corner), &at);
  return StepNext::kStay;
}

// ---- Corner move, line select: first line (0), more lines (1), new point
// (2), take back (3) ------------------------------------------------------------------

// The corner moved to the new point: the pick again (the line select's
// lines drawn whole and the members asked to redraw).
StepNext NewPointTaken(StepCmd& c, const StepAns& a) {
  if (MoveTo(c, a.req, a.mode == 2))
    while (c.depth > 1) c.CloseTop();
  return StepNext::kStay;
}

// Back to the pick step from the new point's request.
void LinesBackToPick(StepCmd& c) {
  ReleaseAll(c);
  while (c.depth > 1) c.CloseTop();
  EnableLineSelect(true);
}

StepNext LinesFirst(StepCmd& c, const StepAns& a) {
  const FmtXY at = FigCursorPoint(a.req);
  DIN_DropLastItem(a.req);
  DataPH* page = nullptr;
  QNFigRec* line = nullptr;
  FmtXY end{};
  NewPick(c);
  if (!PdlCatchLineEnd(c.ctx, at, &page, &line, &end)) {
    c.Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  Moving(c).corner = end;
  Take(c, page, line);
  // The lines may meet a via or flash the batch does not hold, which a
  // repaint of the lines' rectangle leaves drawn wrong: each end of the hold
  // draws the whole view again.
  Moving(c).batch.RepaintWhole();
  c.Push(DIN_REQ_POINT, PROMPT_LINE_END_UNTIL_COMPLETE, 1, 0, MoveRubber(c, Moving(c).held, end), &at);
  EnableLineSelect(false);
  return StepNext::kStay;
}

// A line is taken only by its end on the corner, only once, and only while
// there is room for it.
StepNext LinesMore(StepCmd& c, const StepAns& a) {
  const FmtXY at = FigCursorPoint(a.req);
  DIN_DropLastItem(a.req);
  DataPH* page = nullptr;
  QNFigRec* line = nullptr;
  FmtXY end{};
  MoveState& m = Moving(c);
  if (!PdlCatchLineEnd(c.ctx, at, &page, &line, &end) || end.x != m.corner.x || end.y != m.corner.y ||
      m.held.Count() >= kMaxAtCorner || !Take(c, page, line)) {
    c.Beep(plat::MB_ICONERROR);
    return StepNext::kStay;
  }
  StepCmd::SetRubber(a.req, MoveRubber(c, m.held, m.corner));
  StepCmd::SetRubberPoint(a.req, at);
  return StepNext::kStay;
}

// Finish ends the lines' picking: the new point is asked.
StepNext LinesDone(StepCmd& c, const StepAns& a) {
  const FmtXY at{a.req->rubberCursorX, a.req->rubberCursorY};
  c.Push(DIN_REQ_POINT, PROMPT_MOVE_TO, 2, 0, MoveRubber(c, Moving(c).held, Moving(c).corner), &at);
  return StepNext::kStay;
}

// Back gives the last line picked back; with none left, the pick again.
StepNext LinesLess(StepCmd& c, const StepAns& a) {
  MoveState& m = Moving(c);
  m.batch.TakeBackLast(c.ctx);
  m.held.e.pop_back();
  if (!m.held.e.empty()) {
    StepCmd::SetRubber(a.req, MoveRubber(c, m.held, m.corner));
  } else {
    c.CloseTop();
    EnableLineSelect(true);
  }
  return StepNext::kStay;
}

StepCommand CornerMove() {
  StepCommand d;
  const auto yes = [](bool whole) {
    return [whole](StepCmd& c, const StepAns&) {
      MoveBackAnswer(c, true, whole);
      return StepNext::kStay;
    };
  };
  const auto no = [](bool whole) {
    return [whole](StepCmd& c, const StepAns&) {
      MoveBackAnswer(c, false, whole);
      return StepNext::kStay;
    };
  };
  d.steps = {
      {.step = 0, .mode = 1, .input = SinglePick, .back = PickBack, .panel = MovePanel, .leave = LineSelectOn},
      {.step = 0, .mode = 2, .input = LinesFirst, .back = PickBack, .panel = MovePanel, .leave = LineSelectOn},
      {.step = 1,
       .mode = 1,
       .input = NewPointTaken,
       .panel = MovePanel,
       .leave = MoveRelease,
       .closable = 1},
      {.step = 2, .mode = 1, .yes = yes(false), .no = no(false), .back = PickBack, .panel = MovePanel,
       .leave = LineSelectOn},
      {.step = 1, .mode = 2, .input = LinesMore, .finish = LinesDone, .back = LinesLess, .panel = MovePanel,
       .leave = MoveRelease},
      {.step = 2,
       .mode = 2,
       .input = NewPointTaken,
       .back =
           [](StepCmd& c, const StepAns&) {
             LinesBackToPick(c);
             return StepNext::kStay;
           },
       .panel = MovePanel,
       .leave = MoveRelease,
       .closable = 1},
      {.step = 3, .mode = 2, .yes = yes(true), .no = no(true), .back = PickBack, .panel = MovePanel,
       .leave = MoveRelease},
  };
  d.begin = [](StepCmd& c) {
    EdgeCatch(c.ctx, 1);
    FigPanelShow(c.ctx, kCornerPanelNo);
  };
  d.start = [](StepCmd& c, int mode) {
    NewPick(c);
    EnableLineSelect(true);
    c.Push(DIN_REQ_POINT, mode == 2 ? PROMPT_LINE_END : PROMPT_CORNER, 0);
    return StepNext::kStay;
  };
  d.mode = [] { return FigCornerPanelValues().lineSelectState == 2 ? 2 : 1; };
  d.finish = [](StepCmd& c) { EdgeCatch(c.ctx, 0); };
  d.panel = true;
  return d;
}

}  // namespace

// ---- Shared -----------------------------------------------------------------------

FigPanelValues FigCornerPanelValues() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kFigValuesPanelNo) : nullptr;
  return rec ? FigPanelValuesGet(rec) : FigPanelValues{};
}

StepCommand FigCutCommand(int type) {
  StepCommand d;
  d.start = [](StepCmd& c, int mode) {
    c.Push(mode == 2 ? DIN_REQ_BOX : DIN_REQ_POINT, mode == 2 ? PROMPT_CORNER_BOX : PROMPT_CORNER, 1);
    return StepNext::kStay;
  };
  d.mode = [type] {
    const FigPanelValues v = FigCornerPanelValues();
    return (type == 1 ? v.chamferMode : v.filletMode) == 2 ? 2 : 1;
  };
  d.begin = [type](StepCmd& c) { FigPanelShow(c.ctx, type == 1 ? kChamferPanelNo : kFilletPanelNo); };
  d.panel = true;
  return d;
}

void FigPanelEnable(int n, int control, bool on) {
  MainWndState* st = MAIN_GetState();
  if (plat::Hwnd w = st ? PANEL_Window(st, n) : nullptr) PANEL_EnableControl(w, control, on ? 1 : 0);
}

int PdlCatchLineEnd(DDMContext* ctx, FmtXY point, DataPH** page, QNFigRec** line, FmtXY* end) {
  const PdlViewMapping m;
  DataPH* hitPage = nullptr;
  PdlSearchArgs a{ctx, m.get(), 1, kPdlKindLines, 0, kPdlHighlightSkip, 1, 1, kPdlTestPoint, &point, 0, &hitPage};
  const int64_t reach = int64_t{kEndReach} * kEndReach;
  for (QNFigRec* r = PDL_QnLineSearch(a); r; r = PDL_QnLineSearch(a)) {
    a.first = 0;
    const FmtXY s{r->u.ends.x1, r->u.ends.y1}, e{r->u.ends.x2, r->u.ends.y2};
    const int64_t ds = Square(point, s), de = Square(point, e);
    if (std::min(ds, de) > reach) continue;
    if (page) *page = hitPage;
    if (line) *line = r;
    if (end) *end = ds < de ? s : e;
    return 1;
  }
  return 0;
}

RubberList* PdlMakeCAddRubber(DDMContext* ctx, RubberList* old, int wide, double margin, const QNFigRec* line) {
  constexpr char kCaption[] = "PdlMakeCAddRubber";
  if (old) RubberListFree(nullptr, old, kCaption);
  if (!line) return nullptr;
  int32_t h = 0;
  if (wide)
    if (void* lines = DDM_Open_LineLineTable(ctx))
      h = TLL_Get_ZLinWidth(ctx, lines, line->tableNo) / 2 + dtol(margin * kUnitsPerMm);
  RubberList* list = RubberListNew(3, kCaption);
  if (!list) return nullptr;
  RubberStepWriter out{list};
  const auto& e = line->u.ends;
  if (h > 0) {
    out.Put(RUBBER_WIDE_START, h, e.x1, e.y1);
    out.Put(RUBBER_REL_WIDE_LINE, h, 0, 0);
    out.Put(RUBBER_WIDE_LINE, h, e.x2, e.y2);
  } else {
    out.Put(RUBBER_MOVE, 0, e.x1, e.y1);
    out.Put(RUBBER_REL_LINE, 0, 0, 0);
    out.Put(RUBBER_LINE, 0, e.x2, e.y2);
  }
  return list;
}


int CMD_FigCornerAdd(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerAdd();
  return StepCommandCall(row, flag, req, cmd);
}

int CMD_FigCornerMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = CornerMove();
  return StepCommandCall(row, flag, req, cmd);
}
