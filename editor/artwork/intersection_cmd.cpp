// The intersection creation command (see intersection_cmd.h): SINGLE picks
// one element, BOX a box of them (the panel's mode); the elements that cross
// others are highlighted and, once confirmed, each is replaced by its pieces.
//
// NOTES ON THE DESIGN
// (1) Elements are kept as {page serial, index} in a catch list.
// (2) The elements that can be split are held by an edit batch from the
//     pick to the registration or the take back. A split element is marked
//     deleted in place as soon as its pieces are in the work list (the view
//     draws them from there); the batch deletes it, reported, when the
//     pieces are registered, and it is simply un-deleted when the split is
//     taken back.
// (3) An overflow of the work list takes the whole split back, so the
//     design is as it was before the confirmation.
#include "editor/artwork/intersection_cmd.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/lines.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_lookup.h"
#include "core/display/display_context.h"
#include "core/editops/edit_batch.h"
#include "core/editops/edit_batch_inverse.h"
#include "core/tables/line_table.h"
#include "core/db/pages/environ_access.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_corner_cmd.h"
#include "editor/figure/fig_cross.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_panels.h"
#include "editor/figure/fig_pick_list.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_work_list.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/option_panels.h"

namespace {

enum Step { kPick = 1, kConfirm = 2 };
constexpr char kCaption[] = "交点作成";

// What a run keeps between its steps (FUNC_RunState).
struct CrossState {
  bool workOk = false;
  PdlCatchList* list = nullptr;
  bool held = false;  // a split waits in the work list
  EditBatch batch;    // the elements that can be split, held
  CrossState() = default;
  CrossState(const CrossState&) = delete;
  CrossState& operator=(const CrossState&) = delete;
  // A run ended by the engine rather than by its own end gives its list back here.
  ~CrossState() { PdlListFree(list); }
};
CrossState& Crossing(const FigCmd& c) { return FUNC_RunState<CrossState>(c.row); }

int16_t LevelOf(const DataPH* page) { return FigLineKind::Level(page); }


FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

template <typename Fn>
void ForEachListed(const PdlCatchList* list, Fn fn) {
  for (int32_t i = 0; list && i < list->count; ++i) {
    const FigAt at = PdlListAt(list, i);
    if (at.rec) fn(at.page, *at.rec);
  }
}

// The counterclockwise (cw false) or clockwise angle in degrees from the
// direction of 'from' to that of 'to' about the centre, in [0, 360).
double Sweep(FmtXY c, FmtXY from, FmtXY to, bool cw) {
  double d = AngleDirection(c.x, c.y, to.x, to.y) - AngleDirection(c.x, c.y, from.x, from.y);
  if (cw) d = -d;
  return d < 0 ? d + 360 : d;
}

int64_t PieceLength(const QNFigRec& r, FmtXY a, FmtXY b) {
  if (r.kind == kFigKindLine) return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y);
  const FmtXY c{r.p.centre.x, r.p.centre.y};
  if (r.kind == kFigKindArcCcw) return CrossArcLength(c, r.length, a, b);
  return 0;  // clockwise pieces only have to be not negative
}

// The split points of one element from its crossing elements; a closed arc
// is re-anchored at the last point found.
std::vector<FmtXY> Collect(QNFigRec& rec, const PdlCatchList* crossing) {
  std::vector<FmtXY> pts;
  for (int32_t i = 0; crossing && i < crossing->count; ++i) {
    const QNFigRec* other = PdlCatchListRecord(crossing, i);
    if (!other) continue;
    FmtXY p[2];
    uint32_t f[2];
    const int n = PdlCrossPoints(&rec, other, p, f);
    for (int k = 0; k < n; ++k)
      if (f[k] == 0) pts.push_back(p[k]);
  }
  const bool closed = rec.kind != kFigKindLine && Same(Start(rec), End(rec));
  if (closed && !pts.empty()) {
    const FmtXY anchor = pts.back();
    pts.pop_back();
    rec.u.ends = {anchor.x, anchor.y, anchor.x, anchor.y};
  }
  return pts;
}

// The pieces of one element into the work list: false when it refused one.
bool AddPieces(const QNFigRec& r, int16_t level, const std::vector<FmtXY>& pts) {
  std::vector<FmtXY> seq{Start(r)};
  seq.insert(seq.end(), pts.begin(), pts.end());
  seq.push_back(End(r));
  for (size_t i = 0; i + 1 < seq.size(); ++i) {
    int ok = 0;
    if (r.kind == kFigKindLine) {
      ok = PdlWorkAddLine(0, level, r.tableNo, r.phNet, r.lgNet, seq[i], seq[i + 1], 0);
    } else {
      FmtXY centre{r.p.centre.x, r.p.centre.y};
      int32_t radius = r.length;
      // Clockwise arcs are stored counterclockwise, piece by piece backwards.
      const bool ccw = r.kind == kFigKindArcCcw;
      const FmtXY from = ccw ? seq[i] : seq[i + 1], to = ccw ? seq[i + 1] : seq[i];
      ok = PdlWorkAddArc(0, kPdlArcGiven, level, r.tableNo, r.phNet, r.lgNet, from, to, to, &centre, &radius);
    }
    if (!ok) return false;
  }
  return true;
}

void Restore(DataPH* page, QNFigRec& r) {
  r.status &= ~(kFigInUse | kFigHeld);
  PdlPaintLine(page, &r, LevelOf(page), 1);
}

// ---- The command ------------------------------------------------------------------

struct CrossRun {
  FigCmd& c;
  CrossState& s = Crossing(c);

  static int OtherRadio(int mode) { return mode == 2 ? kFigIntersectSingle : kFigIntersectBox; }

  void FreeList() {
    PdlListFree(s.list);
    s.list = nullptr;
  }

  // The held elements let go (those the split deleted are reported no more).
  void Release() {
    s.batch.Commit(c.ctx);
    s.batch = EditBatch(c.view);
  }

  // The held split registered: pieces in the design, split elements
  // reported deleted.
  void Register() {
    if (!s.held) return;
    for (size_t i = 0; i < s.batch.Count(); ++i) {
      QNFigRec* r = s.batch.Record(c.ctx, i);
      if (!r || !FigIsDeleted(*r)) continue;
      r->status &= ~kFigDeleted;  // the batch deletes it and reports it
      s.batch.Delete(c.ctx, i);
    }
    Release();
    FigWorkCommit(c);
    FigWorkErase();
    PdlWorkReset();
    s.held = false;
    FreeList();
  }

  // The split taken back: the elements as they were, the pieces (never
  // registered) gone from the work list.
  void SplitBack() {
    s.batch.TakeBack(c.ctx);
    s.batch = EditBatch(c.view);
    while (PdlWorkRollback(nullptr) >= 0) {
    }
    PdlWorkReset();
    FigWorkErase();
    s.held = false;
  }

  // The elements that can be split, highlighted, and the confirmation.
  void Chosen(PdlCatchList* picked, int mode) {
    Register();
    PdlCatchList* kept = nullptr;
    if (picked) {
      const CrossFinder finder(c.ctx, picked);
      int32_t i = 0;
      kept = PdlCatchCollect(kCaption, [&](by_flag::Found* out) {
        for (; i < picked->count; ++i) {
          const QNFigRec* r = PdlCatchListRecord(picked, i);
          if (!r || !IsPagenoEmpty(r->taperPage)) continue;
          PdlCatchList* crossing = finder.Crossing(r, PdlCrossPoints);
          if (!crossing) continue;
          PdlListFree(crossing);
          *out = picked->entries[i++];
          return true;
        }
        return false;
      });
      PdlListFree(picked);
    }
    if (!kept) {
      c.Beep(plat::MB_ICONERROR);
      return;
    }
    s.list = kept;
    s.batch = EditBatch(c.view);
    ForEachListed(s.list,
                  [&](DataPH* page, QNFigRec& r) { s.batch.Touch(c.ctx, page, &r, 1, EditBatch::Hold::kMarked); });
    FigPanelEnable(kIntersectionPanelNo, OtherRadio(mode), false);
    c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM, kConfirm);
  }

  void Pick(DinRequest* req, int mode) {
    PdlCatchList* picked = nullptr;
    if (mode == 2) {
      const FmtXY a = FigCursorPoint(req, 1), b = FigCursorPoint(req, 2);
      DIN_DropLastItem(req);
      DIN_DropLastItem(req);
      picked = PdlCatchToList(c.ctx, a.x, a.y, b.x, b.y, kPdlKindBoth, 0, 0, 0);
    } else {
      const FmtXY at = FigCursorPoint(req);
      DIN_DropLastItem(req);
      DataPH* page = nullptr;
      QNFigRec* rec = PdlCatchLine(c.ctx, 0, kPdlKindBoth, at, 0, &page);
      bool given = false;
      if (rec)
        picked = PdlCatchCollect(kCaption, [&](by_flag::Found* out) {
          if (given) return false;
          *out = FigFound(page, rec);
          return given = true;
        });
    }
    Chosen(picked, mode);
  }

  void Confirm(int mode) {
    FigPanelEnable(kIntersectionPanelNo, OtherRadio(mode), true);
    // The split marks the elements deleted without reporting them: the
    // marks go before the held images come back, so that the take back
    // reports them only let go. The list lives as long as the batch.
    s.batch.Kind<EditInverseKind>().Record([list = s.list](DDMContext*) {
      ForEachListed(list, [](DataPH*, QNFigRec& r) { r.status &= ~kFigDeleted; });
    });
    if (CrossSplitList(c.ctx, c.view, s.list)) {
      s.held = true;
      FigRepaintView();
    } else {
      s.held = true;
      SplitBack();
      FreeList();
    }
    c.CloseTop();
  }

  // What the confirmation holds let go, the other mode enabled again.
  void Decline(int mode) {
    FigPanelEnable(kIntersectionPanelNo, OtherRadio(mode), true);
    Release();
    FreeList();
  }
};

int IntersectionMode() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kIntersectionPanelNo) : nullptr;
  return rec && PanelGet(rec, kIntersectionMode) == 2 ? 2 : 1;
}

}  // namespace

int32_t CrossArcLength(FmtXY centre, int32_t radius, FmtXY from, FmtXY to) {
  return dtol(radius * 6.28 * Sweep(centre, from, to, false) / 360);
}

bool CrossPointClose(FmtXY p, FmtXY q) {
  const int64_t dx = int64_t{q.x} - p.x, dy = int64_t{q.y} - p.y;
  return dx * dx + dy * dy < 9;
}

std::vector<FmtXY> CrossSplitPoints(const QNFigRec& rec, std::vector<FmtXY> pts, int32_t lineLenMin) {
  const FmtXY s = Start(rec), e = End(rec);
  if (rec.kind == kFigKindLine) {
    auto d = [&](FmtXY p) { return (int64_t{p.x} - s.x) * (int64_t{p.x} - s.x) + (int64_t{p.y} - s.y) * (int64_t{p.y} - s.y); };
    std::stable_sort(pts.begin(), pts.end(), [&](FmtXY a, FmtXY b) { return d(a) < d(b); });
  } else {
    const FmtXY c{rec.p.centre.x, rec.p.centre.y};
    const bool cw = rec.kind == kFigKindArcCw;
    std::stable_sort(pts.begin(), pts.end(),
                     [&](FmtXY a, FmtXY b) { return Sweep(c, s, a, cw) < Sweep(c, s, b, cw); });
  }
  std::vector<FmtXY> out;
  for (FmtXY p : pts)
    if (!Same(p, s) && std::none_of(out.begin(), out.end(), [&](FmtXY q) { return Same(p, q); })) out.push_back(p);
  while (!out.empty() && Same(out.back(), e)) out.pop_back();

  std::vector<FmtXY> kept;
  FmtXY prev = s;
  for (FmtXY p : out) {
    if (CrossPointClose(prev, p)) continue;
    if (PieceLength(rec, prev, p) < lineLenMin && rec.kind != kFigKindArcCw) return {};
    kept.push_back(p);
    prev = p;
  }
  if (!kept.empty() && CrossPointClose(kept.back(), e)) kept.pop_back();
  const FmtXY last = kept.empty() ? s : kept.back();
  if (!kept.empty() && rec.kind != kFigKindArcCw && PieceLength(rec, last, e) < lineLenMin) return {};
  return kept;
}

int CrossSplitList(DDMContext* ctx, plat::Hwnd view, const PdlCatchList* list) {
  const int32_t lenMin = ENV_GetLineLenMin(ENV_Of(ctx));
  bool overflow = false;
  const CrossFinder finder(ctx, list);
  for (int32_t i = 0; list && i < list->count && !overflow; ++i) {
    const FigAt at = PdlListAt(list, i);
    if (!at.rec) continue;
    QNFigRec& r = *at.rec;
    const int16_t level = LevelOf(at.page);
    r.status |= kFigInUse;
    PdlPaintLine(at.page, &r, level, 0);
    PdlCatchList* crossing = finder.Crossing(&r, PdlCrossPoints2);
    std::vector<FmtXY> pts;
    if (crossing) {
      pts = Collect(r, crossing);
      PdlListFree(crossing);
    }
    pts = CrossSplitPoints(r, std::move(pts), lenMin);
    if (pts.empty()) {
      Restore(at.page, r);
      continue;
    }
    if (!AddPieces(r, level, pts)) {
      VIEW_MessageBox(view, "一度に実行可能なデータ量をオーバーした為、交点作成できません。\n複数回に分けて実行してください。",
                      kCaption, plat::MB_OK | plat::MB_ICONWARNING);
      overflow = true;
    }
  }
  if (overflow) return 0;
  ForEachListed(list, [](DataPH*, QNFigRec& r) {
    if (!(r.status & kFigInUse)) return;
    r.status = (r.status & ~kFigInUse) | kFigDeleted;
  });
  return 1;
}


// ---- Crossing elements of many elements at once ------------------------------------

CrossFinder::CrossFinder(DDMContext* ctx, const PdlCatchList* list) {
  if (!list || list->count == 0) return;
  MinMaxRect all{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t i = 0; i < list->count; ++i)
    if (const QNFigRec* r = PdlCatchListRecord(list, i)) {
      MinMaxRect b{};
      PDL_GetMinMaxPoint(&b, r);
      all = {std::min(all.minx, b.minx), std::min(all.miny, b.miny), std::max(all.maxx, b.maxx),
             std::max(all.maxy, b.maxy)};
    }
  if (all.minx > all.maxx) return;
  const FmtXY box[4] = {{all.minx, all.miny}, {all.minx, all.maxy}, {all.maxx, all.maxy}, {all.maxx, all.miny}};
  const PdlViewMapping m;
  const FmtXY t = m.get() ? DSP_DWtoLWz(m.get(), 3, 3) : FmtXY{1, 1};
  tol_ = {std::max(t.x, 1), std::max(t.y, 1)};
  DataPH* page = nullptr;
  PdlSearchArgs a{ctx, m.get(), 1, kPdlKindBoth, 0, kPdlHighlightAny, 0, 1, kPdlTestBox, box, 0, &page};
  for (QNFigRec* r = PDL_QnLineSearch(a); r; r = PDL_QnLineSearch(a)) {
    a.first = 0;
    found_.push_back({r, FigFound(page, r)});
  }
  origin_ = {all.minx, all.miny};
  const int64_t span = std::max<int64_t>(int64_t{all.maxx} - all.minx, int64_t{all.maxy} - all.miny) + 1;
  cell_ = std::max<int64_t>(span / 256, 1);
  reach_ = std::max(tol_.x, tol_.y) + WidestHalfWidth() + 1;
  for (size_t i = 0; i < found_.size(); ++i) {
    const Cells c = CellsOf(*found_[i].rec, 0);
    if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > 4096) {
      wide_.push_back(i);
      continue;
    }
    for (int64_t y = c.y0; y <= c.y1; ++y)
      for (int64_t x = c.x0; x <= c.x1; ++x) grid_[Key(x, y)].push_back(i);
  }
}

PdlCatchList* CrossFinder::Crossing(const QNFigRec* rec, CrossTest cross) const {
  if (!rec) return nullptr;
  MinMaxRect b{};
  PDL_GetMinMaxPoint(&b, rec);
  const FmtXY box[4] = {{b.minx, b.miny}, {b.minx, b.maxy}, {b.maxx, b.maxy}, {b.maxx, b.miny}};
  std::vector<size_t> near = wide_;
  const Cells c = CellsOf(*rec, reach_);
  for (int64_t y = c.y0; y <= c.y1; ++y)
    for (int64_t x = c.x0; x <= c.x1; ++x)
      if (auto it = grid_.find(Key(x, y)); it != grid_.end()) near.insert(near.end(), it->second.begin(), it->second.end());
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  size_t k = 0;
  return PdlCatchCollect("PdlCrossPointsAll", [&](by_flag::Found* f) {
    for (; k < near.size(); ++k) {
      const Hit& h = found_[near[k]];
      if (h.rec == rec) continue;
      const bool line = h.rec->kind == kFigKindLine;
      const int in = line ? pDL_LineInBox(0, 4, box, tol_.x, tol_.y, h.rec) : pDL_ArcInBox(0, 4, box, tol_.x, tol_.y, h.rec);
      FmtXY points[2];
      uint32_t flags[2];
      if (in <= 0 || cross(rec, h.rec, points, flags) < 1) continue;
      *f = found_[near[k++]].at;
      return true;
    }
    return false;
  });
}

int32_t CrossFinder::WidestHalfWidth() {
  void* t = TLL_Get_TllClass();
  int32_t most = 0;
  for (int32_t k = 0, n = t ? TLL_Get_ZLinTbl_UseNum(t) : -2; k <= n + 1; ++k)
    most = std::max(most, TLL_Get_ZLinWidth(t, k) / 2);
  return most;
}
CrossFinder::Cells CrossFinder::CellsOf(const QNFigRec& r, int64_t grow) const {
  int64_t x0, y0, x1, y1;
  if (r.kind == kFigKindLine) {
    x0 = std::min(r.u.ends.x1, r.u.ends.x2), x1 = std::max(r.u.ends.x1, r.u.ends.x2);
    y0 = std::min(r.u.ends.y1, r.u.ends.y2), y1 = std::max(r.u.ends.y1, r.u.ends.y2);
  } else {
    const int64_t rad = std::llabs(int64_t{r.length});
    x0 = r.p.centre.x - rad, x1 = r.p.centre.x + rad, y0 = r.p.centre.y - rad, y1 = r.p.centre.y + rad;
  }
  auto cell = [&](int64_t v, int32_t o) { return std::clamp<int64_t>((v - o) / cell_, -1, 257); };
  return {cell(x0 - grow, origin_.x), cell(y0 - grow, origin_.y), cell(x1 + grow, origin_.x),
          cell(y1 + grow, origin_.y)};
}


StepCommand IntersectionCommand() {
  StepCommand d;
  d.steps = {
      {.step = kPick,
       .input =
           [](StepCmd& c, const StepAns& a) {
             CrossRun{c}.Pick(a.req, a.mode);
             return StepNext::kStay;
           },
       // Back drops a box's corner caught, then takes the last split back,
       // then ends.
       .back =
           [](StepCmd& c, const StepAns& a) {
             CrossRun run{c};
             if (a.mode == 2 && DIN_GetItemCount(a.req) > 0) {
               DIN_DropLastItem(a.req);
             } else if (run.s.held) {
               run.SplitBack();
               run.FreeList();
             } else {
               return StepNext::kEnd;
             }
             return StepNext::kStay;
           },
       .leave = [](StepCmd& c, const StepAns&) { CrossRun{c}.Register(); }},
      {.step = kConfirm,
       .yes =
           [](StepCmd& c, const StepAns& a) {
             CrossRun{c}.Confirm(a.mode);
             return StepNext::kStay;
           },
       .leave = [](StepCmd& c, const StepAns& a) { CrossRun{c}.Decline(a.mode); },
       .finishBacks = true},
  };
  d.mode = IntersectionMode;
  d.begin = [](StepCmd& c) {
    CrossState& s = Crossing(c);
    s.workOk = PdlWorkAlloc(c.view) == 1;
    if (s.workOk) PdlWorkReset();
    FigPanelShow(c.ctx, kIntersectionPanelNo);
  };
  d.start = [](StepCmd& c, int mode) {
    if (!Crossing(c).workOk) return StepNext::kEnd;
    c.Push(mode == 2 ? DIN_REQ_BOX : DIN_REQ_POINT, mode == 2 ? PROMPT_INTERSECTION_BOX : PROMPT_INTERSECTION_FIGURE,
           kPick);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    CrossRun run{c};
    run.Register();
    run.FreeList();
    if (run.s.workOk) PdlWorkFree(c.view);
    run.s.workOk = false;
  };
  d.panel = true;
  return d;
}

int CMD_FigIntersectionCreate(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand cmd = IntersectionCommand();
  return StepCommandCall(row, flag, req, cmd);
}
