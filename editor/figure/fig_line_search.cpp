// The figure-line search and its catches.
//
// NOTES ON THE DESIGN
// (1) One walk serves the seven variants; a table row says how each differs
//     (level rule, locked levels, mark test) and each keeps its own tolerance
//     and first-hit mark in g_state.
// (2) The position is the environment's figure-line cursor {page number,
//     record index}; first-hit marks are {page serial, index}. A cursor whose
//     page is gone is no position; a mark whose page is gone never matches.
// (3) Pages are walked in dam_NextPage order of the figure-line kind (chain
//     0), whatever their levels; a page is judged by its level once per call.
// (4) Before the exact test a record is rejected when its bounding box, grown
//     by the tolerance and half its line width, misses the point or the box:
//     the exact tests cannot hit such a record, so order and results are the
//     walk's own.
// (5) A point or box search takes the records that may meet its grown
//     target from the picks' index of the figure-line pages
//     (core/select/kind_pick_index.h) and tests only those, page by page
//     in the walk's own order: the others would fail note 4's box test.
// (6) A collection walk by repeated calls reads from the cursor to its first
//     hit twice: once to find it and once more when the last call comes
//     round to it. When the caller writes nothing between hits the records
//     between cannot have become hits, so one pass from the cursor round to
//     itself gives the same hits in the same order.
#include "editor/figure/fig_line_search.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_context.h"
#include "core/display/transform_context.h"
#include "core/select/kind_pick_index.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_kinds.h"
#include "platform/msgbox.h"

namespace {

enum class LevelRule { Exact, SameLayer, SameLayerAlways };
enum class MarkTest { ArcTaperArc, None, ArcTaperEnds };

struct Variant {
  LevelRule level;
  bool lockedSearched;
  MarkTest mark;
};

enum VariantNo : int { kSearch, kSearchAll, kSearchVoid2, kSearchVoid, kSearchOne, kSearchLineNo, kSearchUnmarked, kCount };

constexpr Variant kVariants[kCount] = {
    {LevelRule::Exact, false, MarkTest::ArcTaperArc},       // PDL_QnLineSearch
    {LevelRule::Exact, true, MarkTest::ArcTaperArc},        // PDL_QnLineSearchAll
    {LevelRule::SameLayer, true, MarkTest::None},           // PDL_QnLineSearchVoid2
    {LevelRule::SameLayerAlways, true, MarkTest::None},     // PDL_QnLineSearchVoid
    {LevelRule::Exact, true, MarkTest::None},               // PDL_QnLineSearchOne
    {LevelRule::Exact, false, MarkTest::None},              // PDL_QnLineSearchLineNo
    {LevelRule::Exact, false, MarkTest::ArcTaperEnds},      // PDL_QnLineSearchUnmarked
};

struct State {
  FmtXY tolerance{1, 1};
  int32_t halfWidth = 0;  // the widest half width, taken when a search starts
  by_flag::Found mark;
};
State g_state[kCount];

struct Extra {
  int32_t lineNo = 0;
  bool writeWork = false;
  int16_t* levelIo = nullptr;
};

constexpr uint32_t kTaperEnds = 0xC000000u;
constexpr int kPickPixels = 3;

DataPH* PageOf(const EnvSearchCursor& c) {
  if (IsPagenoEmpty(c.page) || (c.page & kDamCodeMask) != kDamFigLines) return nullptr;
  const uint32_t serial = DAM_GetSerial(c.page);
  if (serial > static_cast<uint32_t>(kDamKindMaxSerial)) return nullptr;
  return dam_GetDataInPage(kKindFigLines, static_cast<int16_t>(serial));
}

bool LevelMatches(DataPH* levels, LevelRule rule, int16_t wanted, int16_t level) {
  if (rule == LevelRule::Exact) return wanted == 0 || wanted == level;
  if (rule == LevelRule::SameLayer && wanted == 0) return true;
  if (wanted == level) return true;
  return levels && TLV_Get_Layer(levels, wanted) == TLV_Get_Layer(levels, level) &&
         TLV_GetLevCode_DatType(levels, wanted) == TLV_GetLevCode_DatType(levels, level);
}

// The largest half width of the line table's rows: no record reaches further
// beyond its ends.
int32_t MaxHalfWidth() {
  void* t = TLL_Get_TllClass();
  if (!t) return 0;
  int32_t most = 0;
  for (int32_t k = 0, n = TLL_Get_ZLinTbl_UseNum(t); k <= n + 1; ++k) most = std::max(most, TLL_Get_ZLinWidth(t, k) / 2);
  return most;
}

MinMaxRect RecordBox(const QNFigRec& r) {
  if (r.kind == kFigKindLine)
    return {std::min(r.u.ends.x1, r.u.ends.x2), std::min(r.u.ends.y1, r.u.ends.y2),
            std::max(r.u.ends.x1, r.u.ends.x2), std::max(r.u.ends.y1, r.u.ends.y2)};
  const int64_t rad = std::abs(static_cast<int64_t>(r.length));
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(r.p.centre.x - rad), clamp(r.p.centre.y - rad), clamp(r.p.centre.x + rad), clamp(r.p.centre.y + rad)};
}

// The record's bounding box meets the (grown) target. Most records of a
// walk are far off: a line is judged by its ends alone, inline.
inline bool MayMeet(const QNFigRec& r, const MinMaxRect& t) {
  if (r.kind == kFigKindLine) {
    const auto& e = r.u.ends;
    return !((e.x1 > t.maxx && e.x2 > t.maxx) || (e.x1 < t.minx && e.x2 < t.minx) ||
             (e.y1 > t.maxy && e.y2 > t.maxy) || (e.y1 < t.miny && e.y2 < t.miny));
  }
  const MinMaxRect b = RecordBox(r);
  return b.minx <= t.maxx && t.minx <= b.maxx && b.miny <= t.maxy && t.miny <= b.maxy;
}

// The box the picks' index keeps for a figure record: the one note 4 tests.
bool IndexBox(const DataPH* page, int32_t i, int64_t box[4]) {
  const MinMaxRect b = RecordBox(static_cast<const QNFigRec*>(DAM_GetPageData(page))[i]);
  box[0] = b.minx, box[1] = b.miny, box[2] = b.maxx, box[3] = b.maxy;
  return true;
}

// The environment's cursor; a design without an environment table keeps its
// position here.
EnvSearchCursor g_spareCursor;
EnvSearchCursor* Cursor(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx ? ctx : DDM_SessionContext());
  EnvSearchCursor* cur = env ? ENV_GetPdlSearchPointer(env) : nullptr;
  return cur ? cur : &g_spareCursor;
}

class Walk {
 public:
  Walk(VariantNo no, const PdlSearchArgs& a, const Extra& x) : v_(kVariants[no]), s_(g_state[no]), a_(a), x_(x) {
    if (a.first) {
      s_.mark = {};
      // At least one unit: zoomed in so far that three pixels round to no
      // unit, a point on a line of no width would otherwise miss it.
      const FmtXY t = a.sc ? DSP_DWtoLWz(a.sc, kPickPixels, kPickPixels) : FmtXY{1, 1};
      s_.tolerance = {std::max(t.x, 1), std::max(t.y, 1)};
      // Read once per search, not once per hit: the walk over the line
      // table's rows costs more than a whole page of records.
      s_.halfWidth = MaxHalfWidth();
    }
    if (a.test == kPdlTestPoint && a.geometry) {
      target_ = {a.geometry->x, a.geometry->y, a.geometry->x, a.geometry->y};
    } else if (a.test == kPdlTestBox && a.geometry) {
      target_ = {a.geometry[0].x, a.geometry[0].y, a.geometry[0].x, a.geometry[0].y};
      for (int i = 1; i < 4; ++i) AreaMinMaxPointMarge(&target_, a.geometry[i].x, a.geometry[i].y, a.geometry[i].x, a.geometry[i].y);
    }
    geometric_ = a.geometry && (a.test == kPdlTestPoint || a.test == kPdlTestBox);
    if (geometric_) {
      // The target grown by all a record may reach: the tolerance and the
      // widest half width, with a unit to spare for the exact tests' rounding.
      const int64_t grow = std::max(std::abs(int64_t{s_.tolerance.x}), std::abs(int64_t{s_.tolerance.y})) +
                           s_.halfWidth + 1;
      auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
      reach_ = {clamp(target_.minx - grow), clamp(target_.miny - grow), clamp(target_.maxx + grow),
                clamp(target_.maxy + grow)};
    }
    // A reported highlight is shown for every highlighted record met, hit or
    // not, so that mode reads each record in full.
    quick_ = geometric_ && a.highlight != kPdlHighlightReport;
    if (quick_) {  // note 5
      const int64_t q[4] = {reach_.minx, reach_.miny, reach_.maxx, reach_.maxy};
      indexed_ = KindPickRecords(kKindFigLines, IndexBox, q, &hits_);
    }
  }

  // Note 6: every hit of a collection walk in one pass, from the record
  // after the cursor round to the cursor's own; fn false stops at its hit.
  void Each(const PdlSearchEachFn& fn) {
    EnvSearchCursor* cur = Cursor(a_.ctx);
    const EnvSearchCursor from = cur ? *cur : EnvSearchCursor{};
    DataPH* const fromPage = PageOf(from);
    EnvSearchCursor firstHit{};
    bool any = false;
    DataPH* page = fromPage ? fromPage : dam_NextPage(nullptr, kKindFigLines, 0, 0);
    int32_t index = fromPage ? from.index + 1 : 0;
    for (int pass = 0; pass < (fromPage ? 2 : 1); ++pass) {
      for (; page; page = dam_NextPage(page, kKindFigLines, 0, 0), index = 0) {
        const bool last = pass == 1 && page == fromPage;
        const int32_t end = last ? from.index + 1 : INT32_MAX;
        for (QNFigRec* hit; (hit = InPage(page, index, cur, end));) {
          if (!any) firstHit = cur ? *cur : EnvSearchCursor{page->pageNo, int32_t(hit - Records(page))};
          any = true;
          if (!fn(hit, page)) return;
          index = int32_t(hit - Records(page)) + 1;
        }
        if (last) break;
      }
      page = dam_NextPage(nullptr, kKindFigLines, 0, 0);
      index = 0;
    }
    // Where the last call of the repeated walk leaves the cursor: at the
    // first hit, or nowhere when there was none.
    if (cur) *cur = any ? firstHit : EnvSearchCursor{};
  }

  QNFigRec* Run() {
    EnvSearchCursor* cur = Cursor(a_.ctx);
    EnvSearchCursor pos = cur ? *cur : EnvSearchCursor{};
    DataPH* page = PageOf(pos);
    int32_t index = page ? pos.index + 1 : 0;
    // A walk from the first record has seen them all: a second pass would
    // find nothing new.
    const int passes = page ? 2 : 1;
    if (!page) page = dam_NextPage(nullptr, kKindFigLines, 0, 0);
    for (int pass = 0; pass < passes; ++pass) {
      for (; page; page = dam_NextPage(page, kKindFigLines, 0, 0), index = 0) {
        if (QNFigRec* hit = InPage(page, index, cur)) return hit;
        if (ended_) return nullptr;
      }
      page = dam_NextPage(nullptr, kKindFigLines, 0, 0);
      index = 0;
    }
    if (cur) *cur = EnvSearchCursor{};
    return nullptr;
  }

 private:
  bool PageOpen(int16_t level) {
    if (level <= 0) return false;
    if (!LevelMatches(levels_, v_.level, x_.levelIo ? *x_.levelIo : a_.level, level)) return false;
    if (!v_.lockedSearched && levels_ && TLV_CheckLevelLock(levels_, level)) return false;
    if (a_.displayedOnly && levels_ && (TLV_Get_DispSts(levels_, level) & kLevDispHidden)) return false;
    return true;
  }

  static QNFigRec* Records(DataPH* page) { return static_cast<QNFigRec*>(DAM_GetPageData(page)); }

  // The page's next hit from index, before record 'end'.
  QNFigRec* InPage(DataPH* page, int32_t index, EnvSearchCursor* cur, int32_t end = INT32_MAX) {
    const int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1));
    const int16_t serial = dam_GetPageNo(page);
    const bool open = PageOpen(level);
    const bool markHere = s_.mark.serial == serial;
    if (!open && !markHere) return nullptr;
    QNFigRec* recs = Records(page);
    const int32_t n = std::min(dam_Get_cnt_of_DataPH(page), end);
    const int32_t markAt = markHere ? s_.mark.index : -1;
    std::span<const int32_t> near;
    const bool byIndex = quick_ && open && indexed_ && hits_.Of(page, &near);
    for (int32_t i = std::max(index, 0); i < n; ++i) {
      // Records that cannot pass are skipped, by the index or in a tight
      // loop: the filters below would reject each of them the same way.
      if (byIndex) {
        i = KindPickHits::Next(near, i, markAt, n);
      } else if (quick_ && open) {
        while (i < n && i != markAt && ((recs[i].status & kFigDeleted) || !MayMeet(recs[i], reach_))) ++i;
      }
      if (i >= n) break;
      if (markHere && s_.mark.index == i) {
        if (cur) *cur = EnvSearchCursor{page->pageNo, i};
        ended_ = true;
        return nullptr;
      }
      if (!open) continue;
      QNFigRec& r = recs[i];
      if (!Passes(r)) continue;
      if (cur) *cur = EnvSearchCursor{page->pageNo, i};
      if (a_.outPage) *a_.outPage = page;
      if (markNext_) s_.mark = {serial, i};
      markNext_ = false;
      if (x_.writeWork) r.work = level;
      if (x_.levelIo) *x_.levelIo = level;
      return &r;
    }
    return nullptr;
  }

  bool Passes(QNFigRec& r) {
    if (r.status & kFigDeleted) return false;
    if (quick_ && !MayMeet(r, reach_)) return false;
    if (a_.skipSelected && (r.status & kMarkSelected)) return false;
    if (r.status & kMarkHighlighted) {
      if (a_.highlight == kPdlHighlightSkip) return false;
      if (a_.highlight == kPdlHighlightReport)
        plat::MessageBox(VPT_DefaultWindow(), "Lin Sts is Bit_Select ", "PDL_QnLineSearch", plat::MB_OK);
    }
    if (x_.lineNo != 0 && r.tableNo != x_.lineNo) return false;
    if (a_.taperCheck && a_.ctx && DDM_FigTaper_ExistCheck(a_.ctx, &r, kTaperEnds)) return false;
    if (v_.mark == MarkTest::ArcTaperEnds && (r.status & (kFigArcTaperAtStart | kFigArcTaperAtEnd))) return false;
    const bool line = r.kind == kFigKindLine;
    if (a_.kind == kPdlKindLines && !line) return false;
    if (a_.kind == kPdlKindArcs && line) return false;
    if (v_.mark == MarkTest::ArcTaperArc && (r.status & kFigArcTaperArc) && (r.status & kFigSignalArcTaper))
      return false;
    return Hit(r, line);
  }

  bool Hit(const QNFigRec& r, bool line) {
    if (!geometric_) return true;
    if (!MayMeet(r, reach_)) return false;
    const FmtXY t = s_.tolerance;
    if (a_.test == kPdlTestPoint)
      return (line ? pDL_PointOnLine(0, *a_.geometry, t.x, t.y, &r) : pDL_PointOnArc(0, *a_.geometry, t.x, t.y, &r)) > 0;
    return (line ? pDL_LineInBox(0, 4, a_.geometry, t.x, t.y, &r) : pDL_ArcInBox(0, 4, a_.geometry, t.x, t.y, &r)) > 0;
  }

  const Variant& v_;
  State& s_;
  const PdlSearchArgs& a_;
  const Extra& x_;
  DataPH* levels_ = TLV_Get_TlvClass();
  MinMaxRect target_{};
  MinMaxRect reach_{};
  bool geometric_ = false;
  bool quick_ = false;
  bool indexed_ = false;
  KindPickHits hits_;
  bool ended_ = false;
  bool markNext_ = a_.first != 0;  // the first hit of a first call is the walk's mark
};

QNFigRec* Search(VariantNo no, const PdlSearchArgs& a, const Extra& x = {}) { return Walk(no, a, x).Run(); }

PdlSearchArgs CatchArgs(DDMContext* ctx, const DisplaySC* sc, int16_t level, int kind, const FmtXY* point,
                        int taperCheck, DataPH** outPage) {
  return {ctx, sc, 1, kind, level, kPdlHighlightSkip, 1, 1, kPdlTestPoint, point, taperCheck, outPage};
}

}  // namespace

QNFigRec* PDL_QnLineSearch(const PdlSearchArgs& a) { return Search(kSearch, a); }
void PDL_QnLineSearchEach(const PdlSearchArgs& a, const PdlSearchEachFn& fn) {
  PdlSearchArgs first = a;
  first.first = 1;
  Walk(kSearch, first, Extra{}).Each(fn);
}
QNFigRec* PDL_QnLineSearchAll(const PdlSearchArgs& a) { return Search(kSearchAll, a); }
QNFigRec* PDL_QnLineSearchVoid2(const PdlSearchArgs& a) { return Search(kSearchVoid2, a); }
QNFigRec* PDL_QnLineSearchVoid(const PdlSearchArgs& a, int16_t* level) {
  int16_t none = 0;
  return Search(kSearchVoid, a, Extra{0, false, level ? level : &none});
}
QNFigRec* PDL_QnLineSearchOne(const PdlSearchArgs& a) { return Search(kSearchOne, a, Extra{0, true, nullptr}); }
QNFigRec* PDL_QnLineSearchLineNo(const PdlSearchArgs& a, int32_t lineNo) {
  return Search(kSearchLineNo, a, Extra{lineNo, false, nullptr});
}
QNFigRec* PDL_QnLineSearchUnmarked(const PdlSearchArgs& a) { return Search(kSearchUnmarked, a); }

PdlViewMapping::PdlViewMapping() : ok(DSP_TransformSC(VPT_DefaultWindow(), nullptr, &sc) != 0) {}

void PdlSearchResetMarks() {
  for (State& s : g_state) s = State{};
  g_spareCursor = {};
}

QNFigRec* PdlCatchLine(DDMContext* ctx, int16_t level, int kind, FmtXY point, int taperCheck, DataPH** outPage) {
  const PdlViewMapping m;
  return PDL_QnLineSearch(CatchArgs(ctx, m.get(), level, kind, &point, taperCheck, outPage));
}

QNFigRec* PdlCatchLineAll(DDMContext* ctx, int16_t level, int kind, FmtXY point, int taperCheck, DataPH** outPage) {
  const PdlViewMapping m;
  return PDL_QnLineSearchAll(CatchArgs(ctx, m.get(), level, kind, &point, taperCheck, outPage));
}

QNFigRec* PdlCatchLineOne(DDMContext* ctx, int16_t level, int kind, FmtXY point, int taperCheck, DataPH** outPage) {
  const PdlViewMapping m;
  return PDL_QnLineSearchOne(CatchArgs(ctx, m.get(), level, kind, &point, taperCheck, outPage));
}

QNFigRec* PdlCatchDrcMark(DDMContext* ctx, int16_t level, int kind, FmtXY point, DataPH** outPage) {
  const PdlViewMapping m;
  QNFigRec* found = nullptr;
  PDL_QnLineSearchEach(CatchArgs(ctx, m.get(), level, kind, &point, 0, outPage), [&](QNFigRec* r, DataPH*) {
    if (r->status & kFigDrcErrorMark) found = r;
    return !found;
  });
  return found;
}

QNFigRec* PdlSearchMasked(const PdlSearchArgs& a, uint32_t mask) {
  PdlSearchArgs next = a;
  for (QNFigRec* r = PDL_QnLineSearch(next); r; next.first = 0, r = PDL_QnLineSearch(next))
    if ((r->status & mask) == mask) return r;
  return nullptr;
}

PdlCatchList* PdlCatchCollect(const char* caption, const std::function<bool(by_flag::Found*)>& next) {
  auto* list = static_cast<PdlCatchList*>(MemAlloc(nullptr, sizeof(PdlCatchList), caption));
  if (!list) return nullptr;
  list->count = 0;
  list->entries[0] = {};
  for (by_flag::Found f{}; next(&f);) {
    list->entries[list->count] = f;
    const size_t bytes = sizeof(PdlCatchList) + sizeof(by_flag::Found) * static_cast<size_t>(list->count + 1);
    auto* grown = static_cast<PdlCatchList*>(MemReAlloc(nullptr, list, bytes, caption));
    if (!grown) {  // the heap has said so; keep what was collected
      list->entries[list->count] = {};
      break;
    }
    list = grown;
    list->entries[++list->count] = {};
  }
  if (list->count > 0) return list;
  MemFree(nullptr, list, caption);
  return nullptr;
}

PdlCatchList* PdlCatchToList(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int kind,
                             int16_t level, uint32_t mask, int taperCheck) {
  const FmtXY box[4] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
  const PdlViewMapping m;
  const PdlSearchArgs a{ctx, m.get(), 1, kind, level, kPdlHighlightSkip, 1, 1, kPdlTestBox, box, taperCheck, nullptr};
  std::vector<by_flag::Found> hits;
  PDL_QnLineSearchEach(a, [&](QNFigRec* r, DataPH* page) {
    if ((r->status & mask) == mask) hits.push_back(by_flag::FoundAt<FigLineKind>(page, r));
    return true;
  });
  size_t next = 0;
  return PdlCatchCollect("PdlCatchToList", [&](by_flag::Found* f) {
    if (next == hits.size()) return false;
    *f = hits[next++];
    return true;
  });
}

QNFigRec* PdlCatchListRecord(const PdlCatchList* list, int32_t i) {
  if (!list || i < 0 || i >= list->count) return nullptr;
  return by_flag::RecordAt<FigLineKind>(list->entries[i]);
}
