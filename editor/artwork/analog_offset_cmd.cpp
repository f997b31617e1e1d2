// The analog offset command (see analog_offset_cmd.h). Steps: 1 the first
// element, 2 the last element (the chain is found, zoomed onto and
// highlighted), 3 the direction point (the copies are made). A back step
// right after a run asks whether to take the run back.
//
// NOTES ON THE DESIGN
// (1) Elements are kept as {page serial, index}: the offset appends records
//     and with them pages.
// (2) The work word marks the chain (1) and the copies of the last run (2);
//     the marks live in the design until the next first pick clears them,
//     so that the run can still be taken back. Showing the copies and taking
//     them back are each an edit batch of their own.
// (3) The chain has any length: its arrays grow with it.
#include "editor/artwork/analog_offset_cmd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/editops/edit_batch.h"
#include "editor/artwork/artwork_commands.h"
#include "editor/artwork/offset_engine.h"
#include "editor/artwork/offset_geom.h"
#include "editor/edit/measure_panels.h"
#include "editor/figure/fig_command.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_level_ends.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_paint.h"
#include "editor/figure/fig_rubber.h"
#include "editor/figure/fig_search.h"
#include "editor/files/pcb_records.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_run_state.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/prompt_numbers.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_zoom_area.h"
#include "platform/ui_thread.h"

namespace {

enum Step { kFrom = 1, kTo = 2, kSide = 3, kBackAsk = 4 };
constexpr int kChainMark = 1;
constexpr uint32_t kPicked = kFigInUse | kFigHeld;

constexpr double kPi = 3.141592653589793;

// What a run keeps between its steps (FUNC_RunState).
struct OffsetState {
  int step = kFrom;
  bool done = false;  // a run can be taken back
  std::vector<AnlOfsEntry> list;
  std::vector<PcbLineRec> recs;
  FmtXY first{}, second{};
};

int16_t LevelOf(const DataPH* page) { return FigLineKind::Level(page); }

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
bool SameAt(by_flag::Found a, by_flag::Found b) { return a.serial == b.serial && a.index == b.index; }

// The ends of every live, unpicked line and arc of one level, by point: the
// walk looks up each joint instead of reading the whole design again.
class EndIndex {
 public:
  explicit EndIndex(int16_t level)
      : ends_(level, [](const QNFigRec& r) {
          return !FigIsDeleted(r) && !(r.status & kPicked) && (r.kind == kFigKindLine || FigIsArc(r));
        }) {}
  // The records with an end at p other than 'self', with the end that
  // matched; two at most (a branch is all that matters then).
  std::vector<std::pair<by_flag::Found, int>> At(FmtXY p, by_flag::Found self) const {
    std::vector<std::pair<by_flag::Found, int>> out;
    ends_.ForEachAt(p, [&](const PdlLevelEnds::Hit& h) {
      const by_flag::Found f{h.serial, h.index};
      if (out.size() < 2 && !SameAt(f, self)) out.push_back({f, h.end});
    });
    return out;
  }

 private:
  PdlLevelEnds ends_;
};

// Walks from the second pick's end (1) or start (0) toward the first pick.
int32_t Walk(std::vector<AnlOfsEntry>& list, const EndIndex& index, int fromEnd) {
  list.resize(2);
  by_flag::Found cur = list[1].at;
  FigAt at = PdlFoundAt(cur);
  if (!at.rec) return 0;
  FmtXY p = fromEnd ? End(*at.rec) : Start(*at.rec);
  for (;;) {
    const auto next = index.At(p, cur);
    if (next.size() != 1) break;
    const by_flag::Found f = next[0].first;
    if (SameAt(f, list[0].at)) return static_cast<int32_t>(list.size());
    if (SameAt(f, list[1].at)) break;
    if (std::any_of(list.begin() + 2, list.end(), [&](const AnlOfsEntry& e) { return SameAt(e.at, f); })) break;
    list.push_back({f});
    cur = f;
    at = PdlFoundAt(f);
    p = next[0].second == 0 ? End(*at.rec) : Start(*at.rec);
  }
  list.resize(2);
  return 0;
}

double Wrap(double a) {
  if (a > kPi) return a - 2 * kPi;
  if (a < -kPi) return a + 2 * kPi;
  return a;
}
double Dir(FmtXY from, FmtXY to) {
  if (Same(from, to)) return 0;
  double a = std::atan2(double(to.y) - from.y, double(to.x) - from.x);
  return a < 0 ? a + 2 * kPi : a;
}

// The turn test of two picks that meet: 1 asks for the long way round (a
// walk from the second pick's far end), as when the picks are two sides of
// a closed figure taken against its turn.
int TurnTest(FmtXY meet, FmtXY firstOther, FmtXY secondOther) {
  const double a1 = Dir(meet, firstOther), a2 = Dir(secondOther, meet);
  return Wrap(a1) + Wrap(a2 - a1) < 0 ? 1 : 0;
}

// ---- Marks over every figure line and arc ----------------------------------------

template <typename Fn>
int32_t ForMarked(int32_t work, Fn fn) {
  int32_t n = 0;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH* page, int16_t level, QNFigRec& r) {
    if (FigIsDeleted(r) || (work >= 0 && r.work != work)) return true;
    fn(page, level, r);
    ++n;
    return true;
  });
  return n;
}

int32_t ClearMarks() {
  int32_t set = 0;
  ForMarked(-1, [&](DataPH* page, int16_t level, QNFigRec& r) {
    if (r.work != 0) ++set;
    const bool held = (r.status & kFigHeld) != 0 && r.work != 0;
    r.work = 0;
    if (held) {
      r.status &= ~kFigHeld;
      PdlPaintLine(page, &r, level, 1);
    }
  });
  return set;
}

void Highlight(int32_t work, bool on) {
  ForMarked(work, [&](DataPH* page, int16_t level, QNFigRec& r) {
    r.status = on ? (r.status | kFigHeld) : (r.status & ~kFigHeld);
    PdlPaintLine(page, &r, level, 1);
  });
}

// The copies of the last run (registered as they were stored) shown:
// repainted where they lie, the other members asked to redraw.
void ShowMade(DDMContext* ctx, plat::Hwnd view) {
  EditBatch shown(view);
  ForMarked(kOffsetMadeMark, [&](DataPH* page, int16_t, QNFigRec& r) { shown.Added(ctx, page, &r); });
  shown.Commit(ctx);
}

// The copies of the last run taken back: each deleted and reported so,
// repainted where they lay, the other members asked to redraw. Nobody holds
// them: they are followed, not touched.
void DeleteMade(DDMContext* ctx, plat::Hwnd view) {
  EditBatch gone(view);
  ForMarked(kOffsetMadeMark, [&](DataPH* page, int16_t, QNFigRec& r) {
    r.status &= ~kFigHeld;
    r.work = 0;
    if (gone.Follow(ctx, page, &r)) gone.Delete(ctx, gone.Count() - 1);
  });
  gone.Commit(ctx);
}

// ---- Records ----------------------------------------------------------------------

// A record's ends exchanged with the taper marks that name them.
void SwapEnds(QNFigRec& r) {
  auto& p = r.u.ends;
  std::swap(p.x1, p.x2);
  std::swap(p.y1, p.y2);
  const uint32_t marks = r.status & (kFigTaperStart | kFigTaperEnd);
  r.status &= ~(kFigTaperStart | kFigTaperEnd);
  if (marks & kFigTaperStart) r.status |= kFigTaperEnd;
  if (marks & kFigTaperEnd) r.status |= kFigTaperStart;
}

// The chain's records as the offset takes them; the design's records are
// put in their stored order on the way (an arc counterclockwise, a line's
// ends ascending), their taper marks following their ends.
std::vector<PcbLineRec> MakeRecs(const std::vector<AnlOfsEntry>& list) {
  std::vector<PcbLineRec> out;
  out.reserve(list.size());
  for (const AnlOfsEntry& e : list) {
    const FigAt at = PdlFoundAt(e.at);
    if (!at.rec) return {};
    QNFigRec& r = *at.rec;
    auto& p = r.u.ends;
    if (r.kind == kFigKindArcCw) {
      r.kind = kFigKindArcCcw;
      SwapEnds(r);
    } else if (r.kind == kFigKindLine) {
      if (p.x2 < p.x1 || (p.x1 == p.x2 && p.y2 < p.y1)) SwapEnds(r);
      r.p.d.dx = p.x2 - p.x1;
      r.p.d.dy = p.y2 - p.y1;
      r.length = Distance_Pnt_to_Pnt(p.x1, p.y1, p.x2, p.y2);
    }
    PcbLineRec rec{};
    PcbLineRecMake(&rec, &r, 0, LevelOf(at.page), r.phNet);  // the offset reads the geometry only
    out.push_back(rec);
  }
  return out;
}

AnalogOffsetPanelRec PanelValues() {
  MainWndState* st = MAIN_GetState();
  PanelRecord* rec = st ? PANEL_Record(st, kAnalogOffsetPanelNo) : nullptr;
  return rec ? MeasureRecordGet<AnalogOffsetPanelRec>(rec) : AnalogOffsetPanelRec{0.0, 1, 0, 0};
}

// ---- Steps ------------------------------------------------------------------------

struct OffsetRun {
  FigCmd& c;
  OffsetState& s = FUNC_RunState<OffsetState>(c.row);

  void Release(bool unhighlight) {
    if (unhighlight) Highlight(kChainMark, false);
    s.list.clear();
    s.recs.clear();
  }
  void ToFirst() {
    while (c.depth > 1) c.CloseTop();
    s.step = kFrom;
  }
  void Refuse() {
    Release(false);
    c.Beep(plat::MB_ICONINFORMATION);
    ToFirst();
  }

  void PickFirst(DinRequest* req) {
    ClearMarks();
    s.done = false;
    FmtXY at{};
    DataPH* page = nullptr;
    QNFigRec* rec = FigCatchAtCursor(c, req, &at, &page);
    if (!rec) return;
    s.list = {{FigFound(page, rec)}};
    s.first = at;
    c.Push(DIN_REQ_POINT, PROMPT_BASE_LINE_TO, kTo, 0, PdlMakePlaceRubber(nullptr, at.x, at.y), &at);
    s.step = kTo;
  }

  void PickSecond(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const FigAt first = PdlFoundAt(s.list[0].at);
    if (!first.rec) return Refuse();
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(c.ctx, LevelOf(first.page), kPdlKindBoth, at, 0, &page);
    if (!rec) {
      c.Beep(plat::MB_ICONINFORMATION);
      return;
    }
    s.second = at;
    const by_flag::Found f = FigFound(page, rec);
    if (!SameAt(f, s.list[0].at)) s.list.push_back({f});
    const int32_t n = AnlOfsChain(s.list);
    const bool loneCircle = n == 1 && FigIsArc(*first.rec) && Same(Start(*first.rec), End(*first.rec));
    if (n < 1 || loneCircle) return Refuse();
    for (const AnlOfsEntry& e : s.list)
      if (const FigAt a = PdlFoundAt(e.at); a.rec) a.rec->work = kChainMark;
    s.recs = MakeRecs(s.list);
    if (s.recs.empty()) return Refuse();
    int32_t box[4] = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    OffsetRecBox(0, 0, static_cast<int32_t>(s.recs.size()), s.recs.data(), &box[0], &box[1], &box[2], &box[3]);
    plat::CallOnUiThread([&] { ViewZoomToArea(box[0], box[1], box[2], box[3], 1.25); });
    Highlight(kChainMark, true);
    c.Push(DIN_REQ_POINT, PROMPT_OFFSET_DIRECTION, kSide, 0, PdlMakePlaceRubber(nullptr, s.first.x, s.first.y), &s.first);
    s.step = kSide;
  }

  void Direction(DinRequest* req) {
    const FmtXY at = FigCursorPoint(req);
    DIN_DropLastItem(req);
    const int side = OffsetSideOfPoint(s.recs[0], at.x, at.y);
    if (side != 0 && side != 1) {
      c.Beep(plat::MB_ICONERROR);
      FigCmd::SetRubber(req, PdlMakePlaceRubber(nullptr, s.second.x, s.second.y));
      FigCmd::SetRubberPoint(req, s.second);
      return;
    }
    const AnalogOffsetPanelRec v = PanelValues();
    const int32_t n = static_cast<int32_t>(s.recs.size());
    const std::vector<int32_t> order = AnlOfsOrder(n);
    std::vector<PcbLineRec> out(s.recs.size());
    int32_t result[2] = {0, 0};
    DataPH* page = nullptr;
    const int32_t clearance = static_cast<int32_t>(std::clamp(v.clearance * kUnitsPerMm, -2e9, 2e9));
    const int rc = OffsetMake(c.ctx, v.levelChange, v.lineChange, side, v.lines, n, order.data(), s.recs.data(),
                              clearance, out.data(), result, &page);
    if (rc == kOffsetOutOfArea)
      VIEW_MessageBox(c.view, "作業エリアを超えました。強制終了します。", "オフセット", plat::MB_OK);
    else if (rc != kOffsetDone)
      c.Beep(plat::MB_ICONINFORMATION);
    Release(false);
    s.done = true;
    Highlight(kChainMark, false);
    ShowMade(c.ctx, c.view);
    ToFirst();
  }

};

template <void (OffsetRun::*Step)(DinRequest*)>
StepNext Run(StepCmd& c, const StepAns& a) {
  (OffsetRun{c}.*Step)(a.req);
  return StepNext::kStay;
}

// Back at a pick or the side lets the chain go and returns to the first pick.
StepNext BackToFirst(StepCmd& c, const StepAns& a) {
  OffsetRun r{c};
  r.Release(a.step == kSide);
  r.ToFirst();
  return StepNext::kStay;
}

// Back at the first pick asks to take the last offset back; with none made
// since, the command ends.
StepNext BackAtFirst(StepCmd& c, const StepAns&) {
  OffsetState& s = FUNC_RunState<OffsetState>(c.row);
  if (!s.done) return StepNext::kEnd;
  s.done = false;
  c.Push(DIN_REQ_CLICK, PROMPT_CONFIRM_TAKE_BACK, kBackAsk);
  s.step = kBackAsk;
  return StepNext::kStay;
}

StepNext Answered(StepCmd& c, const StepAns& a) {
  if (a.kind == DIN_ANS_CLICK) DeleteMade(c.ctx, c.view);
  OffsetRun{c}.ToFirst();
  return StepNext::kStay;
}

StepCommand AnalogOffset() {
  StepCommand d;
  d.steps = {{.step = kFrom, .input = Run<&OffsetRun::PickFirst>, .back = BackAtFirst, .closable = 1},
             {.step = kTo, .input = Run<&OffsetRun::PickSecond>, .back = BackToFirst, .closable = 1},
             {.step = kSide, .input = Run<&OffsetRun::Direction>, .back = BackToFirst, .closable = 1},
             {.step = kBackAsk, .yes = Answered, .no = Answered, .back = Answered, .closable = 1}};
  d.start = [](StepCmd& c, int) {
    ClearMarks();
    c.Push(DIN_REQ_POINT, PROMPT_BASE_LINE_FROM, kFrom);
    FigPanelShow(c.ctx, kAnalogOffsetPanelNo);
    return StepNext::kStay;
  };
  d.finish = [](StepCmd& c) {
    OffsetRun r{c};
    if (r.s.step >= kTo) r.Release(r.s.step == kSide);
  };
  d.panel = true;
  d.passOn = FUNC_NO_MENU_SELECT;
  return d;
}

}  // namespace

std::vector<int32_t> AnlOfsOrder(int32_t n) {
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(std::max(n, 0)));
  if (n > 0) order.push_back(0);
  for (int32_t i = n - 1; i >= 1; --i) order.push_back(i);
  return order;
}

int32_t AnlOfsChain(std::vector<AnlOfsEntry>& list) {
  if (list.size() == 1) return 1;
  if (list.size() < 2) return 0;
  list.resize(2);
  const FigAt a = PdlFoundAt(list[0].at), b = PdlFoundAt(list[1].at);
  if (!a.rec || !b.rec) return 0;
  const int16_t level = LevelOf(a.page);
  if (LevelOf(b.page) != level) return -1;
  const QNFigRec &p = *a.rec, &q = *b.rec;
  int meet = 0;
  if (Same(Start(p), Start(q))) meet = 1;
  else if (Same(End(p), Start(q))) meet = 2;
  else if (Same(Start(p), End(q))) meet = 3;
  else if (Same(End(p), End(q))) meet = 4;
  if (meet == 0) {
    const EndIndex index(level);
    const int32_t n = Walk(list, index, 1);
    return n > 0 ? n : Walk(list, index, 0);
  }
  const FmtXY m = (meet == 1 || meet == 3) ? Start(p) : End(p);
  const FmtXY firstOther = (meet == 1 || meet == 3) ? End(p) : Start(p);
  const FmtXY secondOther = meet <= 2 ? End(q) : Start(q);
  if (TurnTest(m, firstOther, secondOther) == 1) {
    const int32_t n = Walk(list, EndIndex(level), meet <= 2 ? 1 : 0);
    if (n > 0) return n;
  }
  return 2;
}

int CMD_AnalogOffset(const FuncTblRec* row, int flag, DinRequest* req) {
  static const StepCommand d = AnalogOffset();
  return StepCommandCall(row, flag, req, d);
}
