// Chains of figure lines joined end to end on one level.
//
// NOTES ON THE DESIGN
// (1) The end-point search shares the environment's figure-line cursor with
//     the line searches (repeated picks move on from any of them) but keeps
//     its own first-hit mark {page serial, index}. It walks only the pages of
//     the level's key chain; a cursor on a page of another level is no
//     position.
// (2) A chain item names its record by {page serial, index}: the walk grows
//     the list and may outlive a page re-size.
// (3) The walk stops where anything but a single other element meets a
//     junction, so it cannot run round a ring that does not pass item 1; an
//     element already in the list also stops it, so a walk always ends.
// (4) Joining two picks reads the level's ends once into an index and looks
//     each junction up there: a step of the plain walk reads every record of
//     the level. Nothing is written while the join runs, so the index stays
//     true for it; each step leaves the cursor and first-hit mark where the
//     plain walk's collection would, so later picks cycle as before.
#include "editor/figure/fig_chain.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_level_ends.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_search.h"

namespace {

constexpr const char* kCaption = "PdlChainItem";
constexpr int32_t kNear = 100;  // a pin or VIA this close holds the junction

by_flag::Found g_firstHit;
EnvSearchCursor g_spareCursor;

bool Same(by_flag::Found a, by_flag::Found b) { return a.serial == b.serial && a.index == b.index; }

EnvSearchCursor* Cursor(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx ? ctx : DDM_SessionContext());
  EnvSearchCursor* cur = env ? ENV_GetPdlSearchPointer(env) : nullptr;
  return cur ? cur : &g_spareCursor;
}

DataPH* PageOf(const EnvSearchCursor& c) {
  if (IsPagenoEmpty(c.page) || (c.page & kDamCodeMask) != kDamFigLines) return nullptr;
  const uint32_t serial = DAM_GetSerial(c.page);
  if (serial > static_cast<uint32_t>(kDamKindMaxSerial)) return nullptr;
  return dam_GetDataInPage(kKindFigLines, static_cast<int16_t>(serial));
}

int16_t LevelOf(const DataPH* p) { return FigLineKind::Level(p); }

// True when (x, y) lies two or more units from p along an axis: no distance
// of 1 or less, and no square root to learn it (most records are far).
bool Far(FmtXY p, int32_t x, int32_t y) {
  return std::abs(int64_t{p.x} - x) > 1 || std::abs(int64_t{p.y} - y) > 1;
}

// The end of the record on the point: 0 or 1, -1 when neither is.
int32_t EndOn(const QNFigRec& r, FmtXY p) {
  if (Far(p, r.u.ends.x1, r.u.ends.y1) && Far(p, r.u.ends.x2, r.u.ends.y2)) return -1;
  const int32_t d1 = Distance_Pnt_to_Pnt(p.x, p.y, r.u.ends.x1, r.u.ends.y1);
  if (d1 == 0) return 0;
  const int32_t d2 = Distance_Pnt_to_Pnt(p.x, p.y, r.u.ends.x2, r.u.ends.y2);
  if (d2 == 0) return 1;
  if (d1 > 1 && d2 > 1) return -1;
  return d2 < 2 ? 1 : 0;
}

FmtXY EndPoint(const QNFigRec& r, int32_t end) {
  return end == 0 ? FmtXY{r.u.ends.x1, r.u.ends.y1} : FmtXY{r.u.ends.x2, r.u.ends.y2};
}

bool Within(FmtXY a, FmtXY b, int32_t d) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y) < d; }

bool Searchable(const QNFigRec& r) {
  if (r.status & (kFigDeleted | kMarkSelected | kMarkHighlighted)) return false;
  return r.kind == kFigKindLine || r.kind == kFigKindArcCw || r.kind == kFigKindArcCcw;
}

// The records the end-point search takes within one unit of p along both
// axes, in walk order.
std::vector<PdlLevelEnds::Hit> Near(const PdlLevelEnds& ends, FmtXY p) {
  std::vector<PdlLevelEnds::Hit> out;
  for (int64_t dx = -1; dx <= 1; ++dx)
    for (int64_t dy = -1; dy <= 1; ++dy)
      ends.ForEachAt({static_cast<int32_t>(p.x + dx), static_cast<int32_t>(p.y + dy)}, [&](const PdlLevelEnds::Hit& h) {
        if (EndOn(PdlLevelEnds::Record(h), p) >= 0) out.push_back(h);
      });
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// The walk position just after the cursor: {rank, index + 1}; {0, 0} when
// the cursor is on no page of the level; false when its page is of the level
// but unknown to the index.
bool After(const PdlLevelEnds& ends, const EnvSearchCursor& cur, PdlLevelEnds::Hit* from) {
  *from = {0, 0, 0, 0};
  DataPH* page = PageOf(cur);
  if (!page || LevelOf(page) != ends.Level()) return true;
  const int16_t serial = dam_GetPageNo(page);
  int32_t rank = 0;
  if (!ends.RankOf(serial, &rank)) return false;
  *from = {rank, cur.index + 1, serial, 0};
  return true;
}

// One step of PdlNextInChain from the index: the same answer, with the
// cursor and first-hit mark left where the plain collection walk leaves
// them. False when the index cannot say (the cursor's page is unknown).
bool NextFromIndex(const PdlLevelEnds& ends, EnvSearchCursor* cur, FmtXY at, const by_flag::Found& self,
                   int* count, by_flag::Found* one, int32_t* oneEnd) {
  PdlLevelEnds::Hit from{};
  if (!After(ends, *cur, &from)) return false;
  std::vector<PdlLevelEnds::Hit> hits = Near(ends, at);
  *count = 0;
  g_firstHit = {};
  if (hits.empty()) {
    *cur = EnvSearchCursor{};
    return true;
  }
  // The walk's order: from just after the cursor to the end, then round.
  std::rotate(hits.begin(), std::lower_bound(hits.begin(), hits.end(), from), hits.end());
  auto place = [](const PdlLevelEnds::Hit& h) {
    return EnvSearchCursor{dam_GetDataInPage(kKindFigLines, h.serial)->pageNo, h.index};
  };
  g_firstHit = {hits[0].serial, hits[0].index};
  for (const PdlLevelEnds::Hit& h : hits) {
    const by_flag::Found f{h.serial, h.index};
    if (Same(f, self)) continue;
    if (++*count == 2) {
      *cur = place(h);
      return true;
    }
    *one = f;
    *oneEnd = EndOn(PdlLevelEnds::Record(h), at);
  }
  *cur = place(hits[0]);
  return true;
}

int NextInChain(DDMContext* ctx, int viaCheck, int pinCheck, const PdlChainItem& item, int16_t level,
                int32_t* end, by_flag::Found* out, const PdlLevelEnds* ends);

int32_t FindJoin(DDMContext* ctx, int32_t count, PdlChainItem*& list, int16_t level, int startChoice,
                 int viaCheck, int pinCheck, const PdlLevelEnds* ends);

}  // namespace

PdlChainItem* PdlChainPut(PdlChainItem* list, int32_t at, by_flag::Found f) {
  if (at < 0) return nullptr;
  const size_t bytes = static_cast<size_t>(at + 1) * sizeof(PdlChainItem);
  auto* grown = static_cast<PdlChainItem*>(list ? MemReAlloc(nullptr, list, bytes, kCaption)
                                                : MemAlloc(nullptr, bytes, kCaption));
  if (!grown) return nullptr;
  grown[at] = PdlChainItem{f, 0, 0};
  return grown;
}

void PdlChainFree(PdlChainItem*& list) {
  if (list) MemFree(nullptr, list, kCaption);
  list = nullptr;
}

QNFigRec* PdlSearchEndPoint(DDMContext* ctx, int first, int16_t level, FmtXY point, DataPH** outPage,
                            int32_t* outEnd) {
  EnvSearchCursor* cur = Cursor(ctx);
  DataPH* page = PageOf(*cur);
  if (page && LevelOf(page) != level) {
    if (first) *cur = EnvSearchCursor{};
    page = nullptr;
  }
  if (first) g_firstHit = {};
  int32_t index = page ? cur->index + 1 : 0;
  // A walk from the level's first record has seen them all.
  const int passes = page ? 2 : 1;
  if (!page) page = dam_NextPage(nullptr, kKindFigLines, 1, level);
  for (int pass = 0; pass < passes; ++pass) {
    for (; page; page = dam_NextPage(page, kKindFigLines, 1, level), index = 0) {
      if (LevelOf(page) != level) continue;
      const int16_t serial = dam_GetPageNo(page);
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = index < 0 ? 0 : index, n = dam_Get_cnt_of_DataPH(page); i < n; ++i) {
        if (g_firstHit.serial == serial && g_firstHit.index == i) {
          *cur = EnvSearchCursor{page->pageNo, i};
          return nullptr;
        }
        QNFigRec& r = recs[i];
        if (!Searchable(r)) continue;
        const int32_t end = EndOn(r, point);
        if (end < 0) continue;
        *cur = EnvSearchCursor{page->pageNo, i};
        if (outPage) *outPage = page;
        if (outEnd) *outEnd = end;
        if (first) g_firstHit = {serial, i};
        return &r;
      }
    }
    page = dam_NextPage(nullptr, kKindFigLines, 1, level);
    index = 0;
  }
  *cur = EnvSearchCursor{};
  return nullptr;
}

// Note: repeated calls read from the cursor to the first hit twice (to find
// it, and when the last call comes round to it); with nothing written
// between hits, one pass from the cursor round to itself gives the same.
void PdlSearchEndPointEach(DDMContext* ctx, int16_t level, FmtXY point, const PdlEndPointEachFn& fn) {
  EnvSearchCursor* cur = Cursor(ctx);
  DataPH* const from = PageOf(*cur) && LevelOf(PageOf(*cur)) == level ? PageOf(*cur) : nullptr;
  if (!from) *cur = EnvSearchCursor{};
  const int32_t fromIndex = cur->index;
  g_firstHit = {};
  EnvSearchCursor firstAt{};
  DataPH* page = from ? from : dam_NextPage(nullptr, kKindFigLines, 1, level);
  int32_t index = from ? fromIndex + 1 : 0;
  for (int pass = 0; pass < (from ? 2 : 1); ++pass) {
    for (; page; page = dam_NextPage(page, kKindFigLines, 1, level), index = 0) {
      if (LevelOf(page) != level) continue;
      const bool last = pass == 1 && page == from;
      const int16_t serial = dam_GetPageNo(page);
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      const int32_t n = last ? std::min(dam_Get_cnt_of_DataPH(page), fromIndex + 1) : dam_Get_cnt_of_DataPH(page);
      for (int32_t i = index < 0 ? 0 : index; i < n; ++i) {
        QNFigRec& r = recs[i];
        if (!Searchable(r)) continue;
        const int32_t end = EndOn(r, point);
        if (end < 0) continue;
        *cur = EnvSearchCursor{page->pageNo, i};
        if (g_firstHit.serial < 0) g_firstHit = {serial, i}, firstAt = *cur;
        if (!fn(&r, page, end)) return;
      }
      if (last) break;
    }
    page = dam_NextPage(nullptr, kKindFigLines, 1, level);
    index = 0;
  }
  *cur = g_firstHit.serial < 0 ? EnvSearchCursor{} : firstAt;
}

int PdlNextInChain(DDMContext* ctx, int viaCheck, int pinCheck, const PdlChainItem& item, int16_t level,
                   int32_t* end, by_flag::Found* out) {
  return NextInChain(ctx, viaCheck, pinCheck, item, level, end, out, nullptr);
}

namespace {

int NextInChain(DDMContext* ctx, int viaCheck, int pinCheck, const PdlChainItem& item, int16_t level,
                int32_t* end, by_flag::Found* out, const PdlLevelEnds* ends) {
  const QNFigRec* self = by_flag::RecordAt<FigLineKind>(item.at);
  if (!self || !end) return 0;
  const FmtXY at = EndPoint(*self, *end);
  if (pinCheck) {
    DataPH* page = nullptr;
    const QNFigRec* pin = PdpPinSearchOnLayer(ctx, level, at.x, at.y, &page);
    if (pin && Within({pin->p.pos.x, pin->p.pos.y}, at, kNear)) return -1;
  }
  if (viaCheck) {
    DataPH* page = nullptr;
    const QNFigRec* via = PdvPickMovable(ctx, level, at, &page);
    if (via && Within({via->p.pos.x, via->p.pos.y}, at, kNear)) return -2;
  }
  int count = 0;
  by_flag::Found one;
  int32_t oneEnd = 0;
  if (ends && ends->Level() == level && NextFromIndex(*ends, Cursor(ctx), at, item.at, &count, &one, &oneEnd)) {
    if (count == 2) return -3;
    if (count == 1) {
      if (out) *out = one;
      *end = oneEnd;
    }
    return count;
  }
  PdlSearchEndPointEach(ctx, level, at, [&](QNFigRec* r, DataPH* page, int32_t touch) {
    const by_flag::Found f = by_flag::FoundAt<FigLineKind>(page, r);
    if (Same(f, item.at)) return true;
    if (++count == 2) return false;
    one = f;
    oneEnd = touch;
    return true;
  });
  if (count == 2) return -3;
  if (count == 1) {
    if (out) *out = one;
    *end = oneEnd;
  }
  return count;
}

int32_t FindJoin(DDMContext* ctx, int32_t count, PdlChainItem*& list, int16_t level, int startChoice,
                 int viaCheck, int pinCheck, const PdlLevelEnds* ends) {
  if (!list || count < 2) return 0;
  list[1].forward = startChoice == 1;
  list[1].reversed = startChoice != 1;
  int32_t end = startChoice == 1 ? 1 : 0;
  int32_t current = 1;
  for (;;) {
    by_flag::Found next;
    if (NextInChain(ctx, viaCheck, pinCheck, list[current], level, &end, &next, ends) != 1) return 0;
    // 'end' is now the end of 'next' the walk arrived at.
    if (Same(next, list[0].at)) {
      list[0].forward = end == 0;
      list[0].reversed = end != 0;
      return count;
    }
    for (int32_t i = 1; i < count; ++i)
      if (Same(next, list[i].at)) return 0;  // back at item 1, or round a ring
    PdlChainItem* grown = PdlChainPut(list, count, next);
    if (!grown) return 0;
    list = grown;
    list[count].forward = end == 0;
    list[count].reversed = end != 0;
    end = 1 - end;
    current = count++;
  }
}

}  // namespace

int32_t PdlFindJoin(DDMContext* ctx, int32_t count, PdlChainItem*& list, int16_t level, int startChoice,
                    int viaCheck, int pinCheck) {
  return FindJoin(ctx, count, list, level, startChoice, viaCheck, pinCheck, nullptr);
}

int32_t PdlPairSameLevel(DDMContext* ctx, int32_t count, PdlChainItem*& list, int viaCheck, int pinCheck) {
  if (!list || count < 1) return -1;
  if (count == 1) return 1;
  DataPH* p0 = list[0].at.serial < 0 ? nullptr : dam_GetDataInPage(kKindFigLines, list[0].at.serial);
  DataPH* p1 = list[1].at.serial < 0 ? nullptr : dam_GetDataInPage(kKindFigLines, list[1].at.serial);
  if (!p0 || !p1 || LevelOf(p0) != LevelOf(p1)) return -1;
  const int16_t level = LevelOf(p0);
  // Both ways are walked: on a closed outline both lead back to the first
  // pick, and the run with fewer lines is the one meant.
  PdlChainItem* other = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    PdlChainItem* grown = PdlChainPut(other, i, list[i].at);
    if (!grown) {
      PdlChainFree(other);
      break;
    }
    other = grown;
    other[i].forward = list[i].forward, other[i].reversed = list[i].reversed;
  }
  const PdlLevelEnds index(level, Searchable);
  const PdlLevelEnds* ends = index.Usable() ? &index : nullptr;
  const int32_t ahead = FindJoin(ctx, count, list, level, 1, viaCheck, pinCheck, ends);
  const int32_t back = other ? FindJoin(ctx, count, other, level, 0, viaCheck, pinCheck, ends) : 0;
  int32_t n = ahead;
  if (back > 0 && (ahead <= 0 || back < ahead)) {
    std::swap(list, other);
    n = back;
  } else if (ahead <= 0 && !other) {
    n = FindJoin(ctx, count, list, level, 0, viaCheck, pinCheck, ends);
  }
  PdlChainFree(other);
  return n;
}

int32_t PdlPairSameLevel2(DDMContext* ctx, int32_t count, PdlChainItem*& list) {
  return PdlPairSameLevel(ctx, count, list, 1, 1);
}

void PdlChainResetMarks() {
  g_firstHit = {};
  g_spareCursor = {};
}
