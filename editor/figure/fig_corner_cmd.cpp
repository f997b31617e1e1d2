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

constexpr int kPromptLine = 13, kPromptAddPoint = 23, kPromptCorner = 9, kPromptMoveTo = 10, kPromptBack = 24;
constexpr int kPromptLineEnd = 120, kPromptMoreEnds = 121;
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
  return PdlCornerMoveCommit(c.ctx, c.view, batch, from, to, f.Count(), f.pages.data(), f.recs.data()) != 0;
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

int AddEnd(FigCmd& c) {
  EdgeCatch(c.ctx, 0);
  FigEdgeLeadin(0);
  return c.End(true);
}

int AddAnswer(FigCmd& c, DinRequest* req) {
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) {
        const FmtXY at = FigCursorPoint(req);
        DIN_DropLastItem(req);
        DataPH* page = nullptr;
        QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindLines, at, 0, &page);
        if (!rec) {
          c.Beep(plat::MB_ICONERROR);
          return 0;
        }
        Adding(c) = EditBatch(c.view);
        Adding(c).Touch(c.ctx, page, rec, 1);
        c.Push(DIN_REQ_POINT, kPromptAddPoint, 1, 0, AddRubber(c), &at);
        FigEdgeLeadin(0);
      } else {
        EditBatch& batch = Adding(c);
        const QNFigRec* line = batch.Record(c.ctx, 0);
        FmtXY p{};
        const bool placed = NewPoint(c.ctx, req, &p, [&](FmtXY, FmtXY* q) {
          if (!line) return false;
          FmtXY a{line->u.ends.x1, line->u.ends.y1}, b{line->u.ends.x2, line->u.ends.y2};
          return PdlCornerMoveGeom(SYS_GetGridBlock(c.ctx), &a, q, &b) != 0;
        });
        if (!placed || !line) return 0;
        if (PdlCornerAddCommit(c.ctx, c.view, batch, 0, p)) {
          batch.Commit(c.ctx);
        } else if (!batch.Empty()) {
          return 0;  // refused: the line stays picked
        }
        // Done, or taken back whole when its tapers could not follow.
        batch = EditBatch(c.view);
        FigEdgeLeadin(3);
        c.CloseTop();
      }
      return 0;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return 0;
      if (step == 1) AddRelease(c);
      return AddEnd(c);
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return 0;
      if (step == 0) return AddEnd(c);
      AddRelease(c);
      FigEdgeLeadin(3);
      c.CloseTop();
      return 0;
    case DIN_ANS_PANEL:
    case DIN_ANS_LINE: {
      const int control = DIN_GetAnswerValue(req);
      const bool rubber = DIN_GetAnswerKind(req) == DIN_ANS_LINE || control == kFigClearanceEdit ||
                          control == kFigClearanceCheck;
      if (step == 1 && rubber) FigCmd::SetRubber(req, AddRubber(c));
      return 0;
    }
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, 1); return 0;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      if (step == 1) AddRelease(c);
      return AddEnd(c);
    default: return 0;
  }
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

int SingleStart(FigCmd& c) {
  NewPick(c);
  EnableLineSelect(true);
  c.Push(DIN_REQ_POINT, kPromptCorner, 0);
  return kFigModeStay;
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

int AskMoveBack(FigCmd& c, int step) {
  EnableLineSelect(false);
  c.Push(DIN_REQ_CLICK, kPromptBack, step);
  return kFigModeStay;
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

int SingleAnswer(FigCmd& c, DinRequest* req) {
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0) {
        const FmtXY at = FigCursorPoint(req);
        DIN_DropLastItem(req);
        NewPick(c);
        DataPH* pages[kMaxAtCorner];
        QNFigRec* recs[kMaxAtCorner];
        FmtXY corner{};
        const int32_t n = PdlCollectThroughVia(c.ctx, at, kMaxAtCorner, pages, recs, &corner);
        if (n < 1) {
          c.Beep(plat::MB_ICONERROR);
          return kFigModeStay;
        }
        for (int32_t i = 0; i < n; ++i) Take(c, pages[i], recs[i]);
        Moving(c).corner = corner;
        EnableLineSelect(false);
        c.Push(DIN_REQ_POINT, kPromptMoveTo, 1, 0, MoveRubber(c, Moving(c).held, corner), &at);
      } else if (step == 1 && MoveTo(c, req, false)) {
        c.CloseTop();
      }
      return kFigModeStay;
    case DIN_ANS_CLICK:
    case DIN_ANS_RCLICK:
      if (step == 2) MoveBackAnswer(c, DIN_GetAnswerKind(req) == DIN_ANS_CLICK, false);
      return kFigModeStay;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return kFigModeStay;
      if (step == 1) ReleaseAll(c);
      EnableLineSelect(true);
      return kFigModeEnd;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return kFigModeStay;
      if (step == 1) {
        ReleaseAll(c);
        EnableLineSelect(true);
        c.CloseTop();
        return kFigModeStay;
      }
      if (Moving(c).moveMade) return AskMoveBack(c, 2);
      EnableLineSelect(true);
      return kFigModeEnd;
    case DIN_ANS_PANEL:
    case DIN_ANS_LINE: {
      const int control = DIN_GetAnswerValue(req);
      if (DIN_GetAnswerKind(req) == DIN_ANS_PANEL && control == kFigLineSelect) {
        if (step == 1) ReleaseAll(c);
        return kFigModeChanged;
      }
      if (step == 1 && (DIN_GetAnswerKind(req) == DIN_ANS_LINE || control == kFigClearanceEdit ||
                        control == kFigClearanceCheck))
        FigCmd::SetRubber(req, MoveRubber(c, Moving(c).held, Moving(c).corner));
      return kFigModeStay;
    }
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step != 2 ? 1 : 0); return kFigModeStay;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      if (step == 1) ReleaseAll(c);
      EnableLineSelect(true);
      return kFigModeEnd;
    default: return kFigModeStay;
  }
}

// ---- Corner move, line select -----------------------------------------------------

int LinesStart(FigCmd& c) {
  EnableLineSelect(true);
  NewPick(c);
  c.Push(DIN_REQ_POINT, kPromptLineEnd, 0);
  return kFigModeStay;
}

// Back to the pick step from the new point's request.
void LinesBackToPick(FigCmd& c) {
  ReleaseAll(c);
  while (c.depth > 1) c.CloseTop();
  EnableLineSelect(true);
}

int LinesAnswer(FigCmd& c, DinRequest* req) {
  const int step = req->step;
  switch (DIN_GetAnswerKind(req)) {
    case DIN_ANS_INPUT:
      if (step == 0 || step == 1) {
        const FmtXY at = FigCursorPoint(req);
        DIN_DropLastItem(req);
        DataPH* page = nullptr;
        QNFigRec* line = nullptr;
        FmtXY end{};
        if (step == 0) {
          NewPick(c);
          if (!PdlCatchLineEnd(c.ctx, at, &page, &line, &end)) {
            c.Beep(plat::MB_ICONERROR);
            return kFigModeStay;
          }
          Moving(c).corner = end;
          Take(c, page, line);
          // The lines may meet a via or flash the batch does not hold, which
          // a repaint of the lines' rectangle leaves drawn wrong: each end of
          // the hold draws the whole view again.
          Moving(c).batch.RepaintWhole();
          c.Push(DIN_REQ_POINT, kPromptMoreEnds, 1, 0, MoveRubber(c, Moving(c).held, end), &at);
          EnableLineSelect(false);
          return kFigModeStay;
        }
        // A line is taken only by its end on the corner, only once, and only
        // while there is room for it.
        if (!PdlCatchLineEnd(c.ctx, at, &page, &line, &end) || end.x != Moving(c).corner.x ||
            end.y != Moving(c).corner.y || Moving(c).held.Count() >= kMaxAtCorner || !Take(c, page, line)) {
          c.Beep(plat::MB_ICONERROR);
          return kFigModeStay;
        }
        FigCmd::SetRubber(req, MoveRubber(c, Moving(c).held, Moving(c).corner));
        FigCmd::SetRubberPoint(req, at);
        return kFigModeStay;
      }
      if (MoveTo(c, req, true)) {
        while (c.depth > 1) c.CloseTop();
      }
      return kFigModeStay;
    case DIN_ANS_CLICK:
    case DIN_ANS_RCLICK:
      if (step == 3) MoveBackAnswer(c, DIN_GetAnswerKind(req) == DIN_ANS_CLICK, true);
      return kFigModeStay;
    case DIN_ANS_FINISH:
      if (FigModesWereOn()) return kFigModeStay;
      if (step == 1) {
        const FmtXY at{req->rubberCursorX, req->rubberCursorY};
        c.Push(DIN_REQ_POINT, kPromptMoveTo, 2, 0, MoveRubber(c, Moving(c).held, Moving(c).corner), &at);
        return kFigModeStay;
      }
      if (step == 2) LinesBackToPick(c);
      EnableLineSelect(true);
      return kFigModeEnd;
    case DIN_ANS_BACK:
      if (FigModesWereOn()) return kFigModeStay;
      if (step == 1) {
        Moving(c).batch.TakeBackLast(c.ctx);
        Moving(c).held.e.pop_back();
        if (!Moving(c).held.e.empty()) {
          FigCmd::SetRubber(req, MoveRubber(c, Moving(c).held, Moving(c).corner));
        } else {
          c.CloseTop();
          EnableLineSelect(true);
        }
        return kFigModeStay;
      }
      if (step == 2) {
        LinesBackToPick(c);
        return kFigModeStay;
      }
      if (Moving(c).moveMade) return AskMoveBack(c, 3);
      return kFigModeEnd;
    case DIN_ANS_PANEL:
    case DIN_ANS_LINE: {
      const int control = DIN_GetAnswerValue(req);
      if (DIN_GetAnswerKind(req) == DIN_ANS_PANEL && control == kFigLineSelect) {
        if (step == 1 || step == 2) ReleaseAll(c);
        return kFigModeChanged;
      }
      if (step == 1 && (DIN_GetAnswerKind(req) == DIN_ANS_LINE || control == kFigClearanceEdit ||
                        control == kFigClearanceCheck))
        FigCmd::SetRubber(req, MoveRubber(c, Moving(c).held, Moving(c).corner));
      return kFigModeStay;
    }
    case DIN_ANS_CLOSE: DIN_SetCloseReply(req, step == 0 || step == 2 ? 1 : 0); return kFigModeStay;
    case DIN_ANS_TERMINATE:
      FigModesWereOn();
      if (step != 0) ReleaseAll(c);
      EnableLineSelect(true);
      return kFigModeEnd;
    default: return kFigModeStay;
  }
}

}  // namespace

// ---- Shared -----------------------------------------------------------------------

FigPanelValues FigCornerPanelValues() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kFigValuesPanelNo) : nullptr;
  return rec ? FigPanelValuesGet(rec) : FigPanelValues{};
}

void FigPanelEnable(int n, int control, bool on) {
  MainWndState* st = MAIN_GetState();
  if (plat::Hwnd w = st ? PANEL_Window(st, n) : nullptr) PANEL_EnableControl(w, control, on ? 1 : 0);
}

namespace {

// The mode of the running sub-handler, kept in the run.
struct RunningMode {
  int mode = 0;
};

int ModeCall(const FuncTblRec* row, int flag, DinRequest* req, const std::function<int&()>& running,
             const FigModeCommand& m) {
  auto settle = [&](FigCmd& c, int result) {
    // A changed mode starts the other sub-handler over; guard against a
    // mode that keeps changing.
    for (int turns = 0; result == kFigModeChanged && turns < 4; ++turns) {
      c.CloseAll();
      running() = m.mode();
      result = m.sub(c, running(), nullptr);
    }
    if (result == kFigModeEnd) {
      if (m.finish) m.finish(c);
      return c.End(true);
    }
    return 0;
  };
  const auto start = [&](FigCmd& c) {
    if (m.begin) m.begin(c);
    FigPanelShow(c.ctx, m.panel);
    running() = m.mode();
    return settle(c, m.sub(c, running(), nullptr));
  };
  const auto answer = [&](FigCmd& c, DinRequest* r) { return settle(c, m.sub(c, running(), r)); };
  return m.depth ? FigCommandCall(row, flag, req, *m.depth, start, answer)
                 : FigCommandCall(row, flag, req, start, answer);
}

}  // namespace

int FigModeCommandCall(const FuncTblRec* row, int flag, DinRequest* req, int& running, const FigModeCommand& m) {
  return ModeCall(row, flag, req, [&]() -> int& { return running; }, m);
}

int FigModeCommandCall(const FuncTblRec* row, int flag, DinRequest* req, const FigModeCommand& m) {
  return ModeCall(row, flag, req, [row]() -> int& { return FUNC_RunState<RunningMode>(row).mode; }, m);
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
      h = TLL_Get_ZLinWidth(lines, line->tableNo) / 2 + dtol(margin * kUnitsPerMm);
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
  return FigCommandCall(
      row, flag, req,
      [](FigCmd& c) {
        EdgeCatch(c.ctx, 1);
        FigPanelShow(c.ctx, kCornerPanelNo);
        c.Push(DIN_REQ_POINT, kPromptLine, 0);
        FigEdgeLeadin(3);
        return 0;
      },
      AddAnswer);
}

int CMD_FigCornerMove(const FuncTblRec* row, int flag, DinRequest* req) {
  static const FigModeCommand m{
      nullptr,
      kCornerPanelNo,
      [] { return FigCornerPanelValues().lineSelectState == 2 ? 2 : 1; },
      [](FigCmd& c) { EdgeCatch(c.ctx, 1); },
      [](FigCmd& c) { EdgeCatch(c.ctx, 0); },
      [](FigCmd& c, int mode, DinRequest* r) {
        if (mode == 2) return r ? LinesAnswer(c, r) : LinesStart(c);
        return r ? SingleAnswer(c, r) : SingleStart(c);
      },
  };
  return FigModeCommandCall(row, flag, req, m);
}
