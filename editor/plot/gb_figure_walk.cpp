// The shared walks of the Gerber line and arc passes (see the header).
#include "editor/plot/gb_figure_walk.h"

#include <algorithm>
#include <memory>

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
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/out_run_state.h"
#include "core/select/select_obj.h"
#include "core/tables/line_table.h"

namespace {

// The list of the level among the lists (null: none).
DDMLHead* ListOf(const std::vector<std::pair<int16_t, DDMLHead*>>& lists, int16_t level) {
  // Matching takes the first entry of the level. An entry may itself hold a null list, so a caller
  // sees no difference between a level without signal lines and one that was not asked for.
  for (const auto& [l, list] : lists)
    if (l == level) return list;
  return nullptr;
}

}  // namespace

// The shape pages are walked for the same record kind in both passes; Takes sorts lines from arcs
// record by record.
GbFigureWalk::GbFigureWalk(OutRunState& run, GbOutParam* p, DDMContext* ctx, bool isArc)
    : run_(run), p_(p), ctx_(ctx), isArc_(isArc), shapePages_(run, p, kKindShapeLine) {}

GbFigureWalk::~GbFigureWalk() = default;

// The aperture and D-code are worked out together on the first request and kept in the mutable
// lineCodes_, so this const method still writes. The answer is a copy because a later resize may
// move the entries.
GbFigureWalk::LineCodes GbFigureWalk::Codes(int32_t lineNo) const {
  // Line numbers beyond any table are looked up each time.
  constexpr int32_t kKept = 1 << 16;
  const bool kept = lineNo >= 0 && lineNo < kKept;
  if (kept && lineCodes_.size() > size_t(lineNo) && lineCodes_[size_t(lineNo)].known) return lineCodes_[size_t(lineNo)];
  LineCodes c{true, TLL_Get_AptNo(TLL_Of(ctx()), lineNo), 0};
  c.dcode = GbDcodeOfApt(p_, c.apt);
  if (kept) {
    if (lineCodes_.size() <= size_t(lineNo)) lineCodes_.resize(size_t(lineNo) + 1);
    lineCodes_[size_t(lineNo)] = c;
  }
  return c;
}

int32_t GbFigureWalk::AptOfLine(int32_t lineNo) const { return Codes(lineNo).apt; }

int16_t GbFigureWalk::DcodeOfLine(int32_t lineNo) const { return Codes(lineNo).dcode; }

// Just the two low bits count, so types 2 and 6 are broken while 1 and 3 are not.
bool GbFigureWalk::Broken(int32_t lineNo) const { return ctx_ && (TLL_GetLineType(ctx_, lineNo) & 3) == 2; }

// Needs a non-null ctx_, which a true answer from Broken guarantees. A line passes zeros for
// length and centre; an arc passes its own. The three shape distances belong to the line number of
// the record, the minimum length to the design's environment.
DDMLHead* GbFigureWalk::Split(const QNFigRec& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  const bool arc = r.kind != kFigKindLine;
  return SplitLine(x1, y1, x2, y2, arc ? r.length : 0, arc ? r.p.centre.x : 0, arc ? r.p.centre.y : 0, 0,
                   TLL_GetShapeDistance(ctx_, r.tableNo, 0), TLL_GetShapeDistance(ctx_, r.tableNo, 1),
                   TLL_GetShapeDistance(ctx_, r.tableNo, 2), ENV_GetLineLenMin(DDM_Open_EnvironTable(ctx_)));
}

// The walk has no early end: fn is called for the remaining pages even after a failure, so callers
// keep a flag and do nothing once it is 0.
void GbFigureWalk::FigurePages(const std::function<void(int16_t, DataPH*)>& fn) const {
  for (const int16_t level : GbOutputLevels(run_, p_))
    for (DataPH* h : GbPagesByKey(kKindFigLines, 1, level)) fn(level, h);
}

void GbFigureWalk::PartPages(const std::function<void(const GbPart&, int16_t, DataPH*)>& fn) const {
  shapePages_.ForEach(fn);
}

// Reads the D-codes that FigureDcodes stored, so that pre-pass must have run on this same object.
// The flag ok sits in both loop conditions because the page walk itself cannot be left. A writer
// without a context counts as success.
int GbFigureWalk::FigureTapers(const GbWriter& w, const std::function<int(DDMLHead*, int32_t)>& write) const {
  if (!w.ctx) return 1;
  int ok = 1;
  FigurePages([&](int16_t, DataPH* h) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n && ok; ++i) {
      // The test for 0 comes before the comparison, so a record without a D-code is left out
      // whatever the current D-code is.
      if (FigIsDeleted(recs[i]) || !Takes(recs[i]) || Dcode(h, i) == 0 || Dcode(h, i) != w.run->gbCurDcode) continue;
      int32_t count = 0;
      void* page = drcLineTaperData(w.ctx, recs[i], &count);
      for (int32_t t = 0; page && t < count && ok; ++t)
        if (DDMLHead* list = DDM_FigTaper2ddml(w.ctx, FigTaperPageRecord(page, t), nullptr))
          ok = write(list, AptOfLine(recs[i].tableNo));
    }
  });
  return ok;
}

// Stores one D-code per live record of this kind, keyed by page and record index, and adds the
// nonzero ones to the list of the run. The caller shares rep over all its pages, so reports are
// tracked for the whole pre-pass and not page by page.
int GbFigureWalk::PageDcodes(DataPH* h, const GbFamily& f, bool failOnAppend, bool zeroLineQuiet,
                             GbReportedList* rep) {
  const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
  for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
    const QNFigRec& r = recs[i];
    if (FigIsDeleted(r) || !Takes(r)) continue;
    int16_t d = 0;
    // With zeroLineQuiet, line number 0 never reaches GbElementDcode: nothing is reported and the
    // record is stored with D-code 0.
    if (!(zeroLineQuiet && r.tableNo == 0)) {
      const GbDcodeOutcome o = GbElementDcode(run_, p_, AptOfLine(r.tableNo), r.tableNo, f, rep, &d);
      // A failed append is tolerated unless failOnAppend is set; the record then goes on with the
      // D-code left in d, which starts at 0.
      if (o == GbDcodeOutcome::kStop || (o == GbDcodeOutcome::kAppendFailed && failOnAppend)) return 0;
    }
    dcodes_.Set(h, i, d);
    if (d != 0) GbDcodeList_Add(run_, d);
  }
  return 1;
}

int GbFigureWalk::FigureDcodes(const GbFamily& f, bool failOnAppend) {
  GbReportedList rep;
  int ok = 1;
  // The short circuit keeps PageDcodes from running on further pages after the first 0.
  FigurePages([&](int16_t, DataPH* h) { ok = ok && PageDcodes(h, f, failOnAppend, false, &rep); });
  return ok;
}

int GbFigureWalk::PartDcodes(const GbFamily& f, bool failOnAppend) {
  GbReportedList rep;
  int ok = 1;
  PartPages([&](const GbPart&, int16_t, DataPH* h) { ok = ok && PageDcodes(h, f, failOnAppend, !isArc_, &rep); });
  return ok;
}

// Two flags work here: signalsMade_ covers this walk, gbSignalListsMade the whole run. The walk
// copies pointers to lists that the run owns, so it must not free them.
void GbFigureWalk::MakeSignalLists() {
  if (signalsMade_ || !ctx_) return;
  signalsMade_ = true;
  // The lists of every file's levels are made in one walk of the nets at the
  // first use in the run; the line and arc passes of each file take theirs.
  std::vector<std::pair<int16_t, DDMLHead*>>& shared = run_.gbSignalLists;
  if (!run_.gbSignalListsMade) {
    // Set before the work, so an empty or failed net selection is not tried again in this run; its
    // levels then simply have no list.
    run_.gbSignalListsMade = true;
    std::vector<int16_t> levels;
    const int files = p_->sets ? std::min<int>(p_->sets->count, kGbMaxFiles) : 0;
    // The levels of a file end at the first 0 or at kGbFileLevels. Files with levels 1, 2 and 2, 5
    // give 1, 2, 5: a level used twice gets one list, which is later freed once.
    for (int f = 0; f < files; ++f)
      for (int i = 0; i < kGbFileLevels && p_->files[f].levels[i] != 0; ++i)
        if (std::find(levels.begin(), levels.end(), p_->files[f].levels[i]) == levels.end())
          levels.push_back(p_->files[f].levels[i]);
    SelCondition* cond = DDM_CleateSelCondition(ctx_, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
    if (SelectObj* nets = cond && !levels.empty() ? DDM_GetNetGroups(ctx_, cond) : nullptr) {
      std::vector<DDMLHead*> lists(levels.size(), nullptr);
      DDM_SigToDDMLLevels(ctx_, nets, levels.data(), int(levels.size()), 0, lists.data());
      for (size_t i = 0; i < levels.size(); ++i) shared.push_back({levels[i], lists[i]});
      DDM_SelectObjFree(ctx_, nets);
    }
    if (cond) DDM_DelSelCondition(ctx_, cond);
  }
  for (const int16_t level : GbOutputLevels(run_, p_)) signalLists_.push_back({level, ListOf(shared, level)});
}

DDMLHead* GbFigureWalk::SignalList(int16_t level) const { return ListOf(signalLists_, level); }

// Unlike PageDcodes this stores nothing per record; it only fills the D-code list of the run.
int GbFigureWalk::SignalDcodes(const GbFamily& f, bool failOnAppend) {
  MakeSignalLists();
  GbReportedList rep;
  for (const auto& [level, list] : signalLists_)
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
      const QNFigRec& r = DDML_Records(list)[i].fig;
      // A set top bit makes the status negative as int32_t, and such a record is skipped.
      if (int32_t(r.status) < 0 || !Takes(r)) continue;
      int16_t d = 0;
      const GbDcodeOutcome o = GbElementDcode(run_, p_, AptOfLine(r.tableNo), r.tableNo, f, &rep, &d);
      if (o == GbDcodeOutcome::kStop || (o == GbDcodeOutcome::kAppendFailed && failOnAppend)) return 0;
      if (d != 0) GbDcodeList_Add(run_, d);
    }
  return 1;
}

void GbFigureWalk::SignalStrings(int16_t level, const std::function<void(const void*)>& fn) const {
  // The strings of the level in the order of their lines in the level's list.
  const DDMLHead* list = SignalList(level);
  const void* last = nullptr;
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
    const void* source = DDML_Records(list)[i].source;
    // Only neighbours are compared, so calling fn once per string rests on the lines of a string
    // standing together in the list.
    if (!source || source == last) continue;
    last = source;
    const auto* s = static_cast<const SigStringData*>(source);
    if (!(s->status & 1) && s->level == level) fn(source);
  }
}

const DDMLHead* GbSignalVias(OutRunState& run, DDMContext* ctx) {
  // A null context returns before the flag is set, so a later call with a context can still make
  // the list.
  if (run.gbSignalViasMade || !ctx) return run.gbSignalVias;
  run.gbSignalViasMade = true;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0);
  if (SelectObj* nets = cond ? DDM_GetNetGroups(ctx, cond) : nullptr) {
    run.gbSignalVias = DDM_SigToDDMV(ctx, nets);
    DDM_SelectObjFree(ctx, nets);
  }
  if (cond) DDM_DelSelCondition(ctx, cond);
  return run.gbSignalVias;
}

// Frees what the run owns and resets both flags, so the next use builds the lists afresh. No
// GbFigureWalk may use its signal lists after this, since it holds the same pointers.
void GbPassesRunEnd(OutRunState& run) {
  for (auto& [level, list] : run.gbSignalLists) MemFree(nullptr, list, nullptr);
  run.gbSignalLists.clear();
  run.gbSignalListsMade = false;
  MemFree(nullptr, run.gbSignalVias, nullptr);
  run.gbSignalVias = nullptr;
  run.gbSignalViasMade = false;
}
