// The line steps of the plot line pass (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A page's chain search uses an index of its candidate lines by end
//     point; it gives the first matching line in page order, as a scan from
//     the first record would. Drawn lines are marked in a set of the page
//     walk, never in the design, so every part of one shape finds its lines
//     unmarked.
// (2) End points are compared in shape coordinates; only the points handed
//     to the chain buffer go through the part's placement.
#include "editor/plot/hp_lines.h"

#include <unordered_map>
#include <utility>

#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_dash.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/select_obj.h"
#include "core/tables/line_table.h"
#include "editor/plot/hp_chains.h"
#include "editor/plot/hp_pass.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/engine_env.h"

namespace {

// The chain buffer with the file and settings of a step.
struct Pen {
  OutHandle file;
  plat::Hwnd owner;
  // Held by reference, so a Pen must not outlive the PlotParam whose cur it was made from.
  const PlotSet& set;
  // The callers here give more as 1 with a chain's first point, 2 with a joint and 0 with its last
  // point; a 0 result means failure and is passed up.
  int Add(HpRunState& run, FmtXY at, int more) const { return HpPolyAdd(run, file, owner, set, at.x, at.y, more); }
  int Stroke(HpRunState& run, FmtXY a, FmtXY b) const { return Add(run, a, 1) && Add(run, b, 0); }
};

// The cast to uint32_t keeps a negative y out of the upper half. For (1, -1) the key is
// 0x00000001FFFFFFFF; sign extension would overwrite x with ones.
uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

// One page's lines of the selected pen, as chains (HpLinePage).
class LinePage {
 public:
  // Works out each live line's pen value once and indexes the lines of the current pen. recs_
  // points straight into the page data, so the page must stay in place while the object lives.
  LinePage(HpRunState& run, const PlotParam* p, DDMContext* ctx, const Pen& pen, PlotCountTbl* counts, DataPH* h,
           int kind, const GbPart* part)
      : p_(p),
        ctx_(ctx),
        pen_(pen),
        counts_(counts),
        part_(part),
        recs_(static_cast<const QNFigRec*>(DAM_GetPageData(h))),
        n_(FigPageRecordCount(h, sizeof(QNFigRec))),
        work_(size_t(n_), 0),
        done_(size_t(n_), false) {
    for (int32_t i = 0; i < n_; ++i) {
      const QNFigRec& r = recs_[i];
      if (FigIsDeleted(r) || r.kind != kFigKindLine) continue;
      // Kept for lines of other pens too, because Draw tests the pen again from work_. Deleted
      // records and other kinds keep 0.
      work_[size_t(i)] = HpPassPenOf(run, kind, h, i);
      if (!HpIsCurrentPen(run, work_[size_t(i)])) continue;
      // Indices go in ascending, which is what makes Find give the lowest matching record.
      byPoint_[Key(r.u.ends.x1, r.u.ends.y1)].push_back(i);
      // A line of zero length has one key for both ends and is listed under it once.
      if (r.u.ends.x2 != r.u.ends.x1 || r.u.ends.y2 != r.u.ends.y1) byPoint_[Key(r.u.ends.x2, r.u.ends.y2)].push_back(i);
    }
  }

  // Takes each undrawn line in page order as a seed and follows its free end through Find until no
  // line continues it. Gives 0 at the first point that cannot be added.
  int Draw(HpRunState& run) {
    for (int32_t c = 0; c < n_; ++c) {
      const QNFigRec& r = recs_[c];
      const int32_t w = work_[size_t(c)];
      if (FigIsDeleted(r) || r.kind != kFigKindLine || !HpIsCurrentPen(run, w) || done_[size_t(c)]) continue;
      const int32_t s = HpLineSize(r.tableNo);
      // Set once for the chain: Find joins lines of equal line number and pen value, so one size
      // holds from the first point to the last.
      HpThinOrWide(run, p_, w, s);
      FmtXY a{r.u.ends.x1, r.u.ends.y1}, b{r.u.ends.x2, r.u.ends.y2};
      // A broken line cannot turn up inside a chain either: the type hangs on the line number, and
      // Find asks for the same number.
      if (HpBrokenType(ctx_, r.tableNo)) {
        if (!Broken(run, r)) return 0;
        Drawn(run, c, s);
        continue;
      }
      // The seed is not marked yet, so it is passed as except; otherwise it would find itself by
      // its own end point. singleLine 1 turns joining off.
      const bool startLinked = p_->cur.singleLine != 1 && Find(a, r.tableNo, w, c) >= 0;
      const bool endLinked = p_->cur.singleLine != 1 && Find(b, r.tableNo, w, c) >= 0;
      // Marking the seed before the walk lets the search below run with no exception (-1) and
      // still not return to it.
      Drawn(run, c, s);
      if (!startLinked && !endLinked) {
        if (!pen_.Stroke(run, Place(a), Place(b))) return 0;
        continue;
      }
      // A chain starts at its free end. With both ends linked the walk goes on from b, and lines
      // joined at a are left to a later seed. For 0-10, 10-20, 20-30 with the middle one first on
      // the page, 10-20-30 is one chain and 0-10 follows as a stroke.
      if (startLinked && !endLinked) std::swap(a, b);
      if (!pen_.Add(run, Place(a), 1)) return 0;
      FmtXY end = b;
      // Each turn marks one more line drawn, so the walk ends even on a closed loop of lines.
      for (int32_t i; (i = Find(end, r.tableNo, w, -1)) >= 0;) {
        const QNFigRec& q = recs_[i];
        // A joint is added once the next line is known; the point left over after the loop is the
        // one that closes the chain with 0.
        if (!pen_.Add(run, Place(end), 2)) return 0;
        Drawn(run, i, s);
        // Leaves the found line by its other end, since lines may be stored in either direction.
        end = q.u.ends.x1 == end.x && q.u.ends.y1 == end.y ? FmtXY{q.u.ends.x2, q.u.ends.y2}
                                                             : FmtXY{q.u.ends.x1, q.u.ends.y1};
      }
      if (!pen_.Add(run, Place(end), 0)) return 0;
    }
    return 1;
  }

 private:
  // Figure pages come without a part, and their points are used as they are.
  FmtXY Place(FmtXY at) const { return part_ ? part_->Place(at.x, at.y) : at; }
  void Drawn(HpRunState& run, int32_t i, int32_t s) {
    done_[size_t(i)] = true;
    HpCountAdd(run, counts_, s, 2);
  }
  // The first undrawn line of the line number and pen value with an end on
  // the point, other than except.
  int32_t Find(FmtXY at, int32_t lineNo, int32_t w, int32_t except) const {
    // The index is not thinned out as lines are drawn, so each candidate is tested against done_
    // here. An except of -1 excludes nothing.
    const auto it = byPoint_.find(Key(at.x, at.y));
    if (it == byPoint_.end()) return -1;
    for (const int32_t j : it->second)
      if (j != except && !done_[size_t(j)] && work_[size_t(j)] == w && recs_[j].tableNo == lineNo) return j;
    return -1;
  }
  // HpBrokenLine.
  int Broken(HpRunState& run, const QNFigRec& r) const {
    // Split in shape coordinates; the ends of each dash then go through the placement, as with
    // whole lines.
    DDMLHead* pieces = HpSplit(ctx_, r, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2);
    int ok = 1;
    for (int32_t k = 0, n = DDM_GetDDMLDataNum(pieces); k < n && ok; ++k) {
      const QNFigRec& q = DDML_Records(pieces)[k].fig;
      ok = pen_.Stroke(run, Place({q.u.ends.x1, q.u.ends.y1}), Place({q.u.ends.x2, q.u.ends.y2}));
    }
    // Reached after a failed stroke too, because the loop ends through ok and not by a return.
    MemFree(nullptr, pieces, nullptr);
    return ok;
  }

  const PlotParam* p_;
  DDMContext* ctx_;
  const Pen& pen_;
  PlotCountTbl* counts_;
  const GbPart* part_;
  const QNFigRec* recs_;
  // Must stay declared before work_ and done_: members are initialised in declaration order, and
  // both vectors take their length from n_.
  int32_t n_;
  std::vector<int32_t> work_;
  std::vector<bool> done_;
  std::unordered_map<uint64_t, std::vector<int32_t>> byPoint_;
};

// Every entry of a taper list as a two-point stroke (lines only when asked);
// frees the list.
int TaperStrokes(HpRunState& run, const Pen& pen, PlotCountTbl* counts, DDMLHead* list, int32_t s, bool linesOnly) {
  int ok = 1;
  // A failed stroke ends the loop through ok, so the list is still freed below. The caller must
  // not touch the list afterwards.
  for (int32_t k = 0, n = DDM_GetDDMLDataNum(list); k < n && ok; ++k) {
    const QNFigRec& q = DDML_Records(list)[k].fig;
    if (linesOnly && q.kind != kFigKindLine) continue;
    ok = pen.Stroke(run, {q.u.ends.x1, q.u.ends.y1}, {q.u.ends.x2, q.u.ends.y2});
    HpCountAdd(run, counts, s, 2);
  }
  MemFree(nullptr, list, nullptr);
  return ok;
}

}  // namespace

std::vector<int16_t> HpOutputLevels(HpRunState& run, const PlotParam* p) {
  std::vector<int16_t> levels;
  const PlotFile& f = p->files[run.gbFileIndex];
  // Entries behind a 0 are ignored: 1, 3, 0, 5 gives 1 and 3. A list without a 0 ends at
  // kPlotFileLevels.
  for (int i = 0; i < kPlotFileLevels && f.levels[i] != 0; ++i) levels.push_back(f.levels[i]);
  return levels;
}

int16_t HpPartLevel(const PlotParam* p, const GbPart& part, int16_t pageLevel) {
  if (!part.Mirrored()) return pageLevel;
  const GbLevelTbl* t = p->levelTbl;
  // Without a level table, or with a level outside it, a mirrored part keeps the page's own level.
  return t && pageLevel >= 0 && pageLevel <= t->count ? t->rows[pageLevel].swapLevel : pageLevel;
}

int HpPartPages(HpRunState& run, const PlotParam* p, int kind, const std::function<int(const GbPart&, DataPH*)>& fn) {
  const std::vector<int16_t> levels = HpOutputLevels(run, p);
  // With no output level there is nothing to draw, which counts as success, and the parts and
  // pages are not gathered.
  if (levels.empty()) return 1;
  const std::vector<GbPart> parts = GbLiveParts();
  const GbPagesByOwner pages(kind);
  for (const int16_t level : levels)
    for (const GbPart& part : parts)
      for (DataPH* h : pages.Of(part.shapeKey))
        if (HpPartLevel(p, part, int16_t(dam_Get_key_of_DataPH(h, 1))) == level && !fn(part, h)) return 0;
  return 1;
}

// The result refers into run: HpSignalListsFree, or a call after the levels changed, empties it
// under the caller.
const std::vector<HpSignalLevel>& HpSignalLists(HpRunState& run, const PlotParam* p) {
  const std::vector<int16_t> levels = HpOutputLevels(run, p);
  // The flag, not the length of the lists, tells that they were made, so an empty result is kept
  // as well and not looked up again.
  if (run.hpSignalListsMade && run.hpSignalLevels == levels) return run.hpSignalLists;
  // Must come before the two assignments below, since it clears both the flag and the levels; it
  // also frees the old lists before new ones are put in.
  HpSignalListsFree(run);
  run.hpSignalListsMade = true;
  run.hpSignalLevels = levels;
  GbDesign d;
  if (!d.ctx() || levels.empty()) return run.hpSignalLists;
  SelCondition* cond = DDM_CleateSelCondition(d.ctx(), nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  if (SelectObj* nets = cond ? DDM_GetNetGroups(d.ctx(), cond) : nullptr) {
    // Each output level gets its entry in list order. The lists belong to run from here on, while
    // the selection is freed right after.
    for (const int16_t level : levels) run.hpSignalLists.push_back({level, DDM_SigToDDML(d.ctx(), nets, level, 0)});
    DDM_SelectObjFree(d.ctx(), nets);
  }
  if (cond) DDM_DelSelCondition(d.ctx(), cond);
  return run.hpSignalLists;
}

void HpSignalListsFree(HpRunState& run) {
  for (HpSignalLevel& l : run.hpSignalLists) MemFree(nullptr, l.list, nullptr);
  run.hpSignalLists.clear();
  run.hpSignalLevels.clear();
  run.hpSignalListsMade = false;
}

const PlotSizeRow& HpSizeRow(const PlotParam* p, int32_t sizeNo) {
  // Static, so the reference handed out stays valid after the return.
  static const PlotSizeRow kNone{};
  return p->sizeTbl && sizeNo >= 0 && sizeNo <= p->sizeTbl->count ? p->sizeTbl->rows[sizeNo] : kNone;
}

int32_t HpPenRule(HpRunState& run, const PlotParam* p, int32_t sizeNo, int32_t net, bool* fromNet) {
  // The net's pen is looked up just for a positive net with netPen 1. A 0 from the lookup falls
  // back to the pen of the base size and leaves *fromNet false.
  const int32_t pen = net > 0 && p->cur.netPen == 1 ? HpNetPenLookup(p->netPens[run.gbFileIndex], net) : 0;
  if (fromNet) *fromNet = pen != 0;
  return pen != 0 ? pen : HpSizeRow(p, sizeNo).linePen;
}

int32_t HpSignalPen(HpRunState& run, const PlotParam* p, int32_t sizeNo, int32_t net) {
  const int32_t pen = HpPenRule(run, p, sizeNo, net);
  if (pen == 0) return 0;
  // The remainder takes off a 1000 already present before one is added. Pen 3 with widthFlag 1
  // gives 1003, pen 1003 gives 1003 with or without the flag, and pen 3 without it stays 3.
  return HpSizeRow(p, sizeNo).widthFlag == 1 || pen >= 1000 ? pen % 1000 + 1000 : pen % 1000;
}

int32_t HpLineSize(int32_t lineNo) { return TLL_Get_AptNo(TLL_Get_TllClass(), lineNo); }

void HpThinOrWide(HpRunState& run, const PlotParam* p, int32_t pen, int32_t sizeNo) {
  HpRunState& r = run;
  // 1001 is pen 1 with the width mark of 1000, the lowest wide value. A thin pen clears the two
  // half sizes but leaves hpHalfOff as it was.
  if (pen < 1001) {
    r.hpHalfX = r.hpHalfY = 0;
    return;
  }
  HpSizeSelect(run, p->sizeTbl, sizeNo);
}

void HpSignalStrings(HpRunState& run, const PlotParam* p, int16_t level, const std::function<void(const void*)>& fn) {
  for (const HpSignalLevel& l : HpSignalLists(run, p)) {
    if (l.level != level) continue;
    const void* last = nullptr;
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(l.list); i < n; ++i) {
      const void* source = DDML_Records(l.list)[i].source;
      // Lines of one string that follow each other share their source, so comparing with the last
      // one is enough to call fn once for such a run. Entries without a source are passed over.
      if (!source || source == last) continue;
      last = source;
      const auto* s = static_cast<const SigStringData*>(source);
      if (!(s->status & 1) && s->level == level) fn(source);
    }
  }
}

DDMLHead* HpSplit(DDMContext* ctx, const QNFigRec& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Arcs hand over their length and centre; lines give zeros for them. The end points come from
  // the caller, and the record's own are not read. The caller frees the result.
  const bool arc = r.kind != kFigKindLine;
  return SplitLine(x1, y1, x2, y2, arc ? r.length : 0, arc ? r.p.centre.x : 0, arc ? r.p.centre.y : 0, 0,
                   TLL_GetShapeDistance(ctx, r.tableNo, 0), TLL_GetShapeDistance(ctx, r.tableNo, 1),
                   TLL_GetShapeDistance(ctx, r.tableNo, 2), ENV_GetLineLenMin(DDM_Open_EnvironTable(ctx)));
}

// Other bits of the type are masked off: type 6 counts as broken (6 & 3 is 2), type 3 does not.
// Without a context a line is taken as unbroken.
bool HpBrokenType(DDMContext* ctx, int32_t lineNo) { return ctx && (TLL_GetLineType(ctx, lineNo) & 3) == 2; }

// Looks up the tapers of each live line of the current pen and draws them with the size and pen of
// that line. No design context means nothing to draw, and success.
int HpLineTapersFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  if (!d.ctx()) return 1;
  const Pen pen{file, owner, p->cur};
  for (const int16_t level : HpOutputLevels(run, p))
    for (DataPH* h : GbPagesByKey(kKindFigLines, 1, level)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
        const int32_t w = HpPassPenOf(run, kKindFigLines, h, i);
        if (FigIsDeleted(recs[i]) || recs[i].kind != kFigKindLine || !HpIsCurrentPen(run, w)) continue;
        const int32_t s = HpLineSize(recs[i].tableNo);
        HpThinOrWide(run, p, w, s);
        int32_t count = 0;
        void* page = drcLineTaperData(d.ctx(), recs[i], &count);
        for (int32_t t = 0; page && t < count; ++t)
          if (DDMLHead* list = DDM_FigTaper2ddml(d.ctx(), FigTaperPageRecord(page, t), nullptr))
            if (!TaperStrokes(run, pen, counts, list, s, false)) return 0;
      }
    }
  return 1;
}

int HpLinesFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  const Pen pen{file, owner, p->cur};
  for (const int16_t level : HpOutputLevels(run, p))
    for (DataPH* h : GbPagesByKey(kKindFigLines, 1, level))
      if (!LinePage(run, p, d.ctx(), pen, counts, h, kKindFigLines, nullptr).Draw(run)) return 0;
  return 1;
}

int HpLinesPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  const Pen pen{file, owner, p->cur};
  // A 0 from Draw goes back through the callback and ends the walk over the remaining parts and
  // pages.
  return HpPartPages(run, p, kKindShapeLine, [&](const GbPart& part, DataPH* h) {
    return LinePage(run, p, d.ctx(), pen, counts, h, kKindShapeLine, &part).Draw(run);
  });
}

int HpLineTapersSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  if (!d.ctx()) return 1;
  const Pen pen{file, owner, p->cur};
  // The callback returns nothing and so cannot stop the walk; once ok is 0 the remaining strings
  // are passed over at their start.
  int ok = 1;
  for (const int16_t level : HpOutputLevels(run, p))
    HpSignalStrings(run, p, level, [&](const void* string) {
      const auto* s = static_cast<const SigStringData*>(string);
      const int32_t size = HpLineSize(s->lineNo);
      const int32_t w = HpSignalPen(run, p, size, s->physNet);
      if (!ok || !HpIsCurrentPen(run, w)) return;
      HpThinOrWide(run, p, w, size);
      for (int32_t k = 0; k < s->used && ok; ++k) {
        // A point of this kind opens a run and has no segment leading to it. At other points the
        // segment from k - 1 to k is handled: its first taper hangs on point k - 1, its second on
        // point k.
        if (SigStringPoint(s, k)->kind == kSigPointFirst) continue;
        // Keeps the index k - 1 from going below 0 when a string does not begin with a first
        // point.
        if (k > 0)
          if (SigTaper* t = DDM_SigTaper_GetTaperData(d.ctx(), SigStringPoint(s, k - 1), kTaperStsAtFirst))
            if (DDMLHead* list = DDM_SigTaper2ddml(d.ctx(), t, nullptr))
              ok = TaperStrokes(run, pen, counts, list, size, true);
        if (ok)
          if (SigTaper* t = DDM_SigTaper_GetTaperData(d.ctx(), SigStringPoint(s, k), kTaperStsAtSecond))
            if (DDMLHead* list = DDM_SigTaper2ddml(d.ctx(), t, nullptr))
              ok = TaperStrokes(run, pen, counts, list, size, true);
      }
    });
  return ok;
}

// Joins lines that follow each other in a level's list, with no search by end point. The state is
// 1 while no chain is open and 2 while one is; lastEnd is the end still owed to the open chain.
int HpLinesSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  const Pen pen{file, owner, p->cur};
  constexpr int32_t kNoLine = 5000;
  for (const HpSignalLevel& l : HpSignalLists(run, p)) {
    int state = 1;
    int32_t lastLine = kNoLine, lastPen = 0;
    FmtXY lastEnd{0, 0};
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(l.list); i < n; ++i) {
      const QNFigRec& r = DDML_Records(l.list)[i].fig;
      if (FigIsDeleted(r) || r.kind != kFigKindLine) continue;
      const int32_t s = HpLineSize(r.tableNo);
      const int32_t w = HpSignalPen(run, p, s, r.phNet);
      if (!HpIsCurrentPen(run, w)) continue;  // does not break the chain
      const FmtXY a{r.u.ends.x1, r.u.ends.y1}, b{r.u.ends.x2, r.u.ends.y2};
      if (p->cur.singleLine == 1) {
        HpThinOrWide(run, p, w, s);
        if (!pen.Stroke(run, a, b)) return 0;
        HpCountAdd(run, counts, s, 2);
        continue;
      }
      // A chain breaks when the line number, the pen or the joint differs. For (0,0)-(5,0),
      // (5,0)-(5,5), (9,9)-(12,9) the points are (0,0), (5,0), (5,5), then a new chain (9,9),
      // (12,9).
      if (r.tableNo != lastLine || w != lastPen || (state != 1 && (a.x != lastEnd.x || a.y != lastEnd.y))) {
        // The old chain is closed before the half sizes change below, so its last point is still
        // added under its own width.
        if (lastLine != kNoLine && state == 2 && !pen.Add(run, lastEnd, 0)) return 0;
        state = 1;
      }
      if (state == 1) HpThinOrWide(run, p, w, s);
      if (!pen.Add(run, a, state)) return 0;
      lastEnd = b, lastLine = r.tableNo, lastPen = w;
      state = 2;
      HpCountAdd(run, counts, s, 2);
    }
    // The last chain of a level has no following line to close it. Each level starts afresh with
    // state 1.
    if (state == 2 && !pen.Add(run, lastEnd, 0)) return 0;
  }
  return 1;
}
