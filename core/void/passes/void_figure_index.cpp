/*
 * Finds, for a fill's level and area, which pages listed by the root's level pages hold something
 * near enough to cut the fill. A table of measured boxes, sorted into grid cells, is kept between
 * walks. Each walk locks the table, brings it up to date with the level pages, tests the boxes
 * around the area and copies the answer out. The update notices changes in the lists only, so a
 * page edited in place must be reported through VoidFigureIndexRemeasure, which queues it for the
 * next walk.
 */
#include "core/void/passes/void_figure_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/void/clearance_shape.h"
#include "core/void/passes/void_net_index.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_passes.h"

namespace {

constexpr int kRootLevelList = 2;
// Rounding of the boxes, taken generously.
constexpr int32_t kSlack = 2;
constexpr int64_t kCell = 400000;  // 4 mm
// An element covering 32 by 32 cells (1024) still goes into the grid; one of 33 by 32 (1056) goes
// to the wide list instead.
constexpr int64_t kMaxCellsPerElem = 1024;

// Each kind is tested with its own distance from VoidFigureReach. One via record can give both a
// kPad and a kHole element.
enum class Kind : uint8_t { kLine, kFill, kPad, kHole };

// Something on a page that can cut: its box and, for a fill, the plane-line
// width the box is grown by beside the distance.
struct Elem {
  MinMaxRect box;
  int32_t grow;
  Kind kind;
  // A dropped element keeps its slot, because cells, wide and elemsOfPage hold indices into elems;
  // erasing it would shift the others.
  bool gone;  // measured again since
  // The place that listed the page: level page j in the root's list, entry k in that level page.
  int32_t j, k;
};

}  // namespace

// What one level's walks remember. levelPages, relevant, entries and always run in parallel by
// level page, and elems and seen by element, so each group must grow and be cleared together. Both
// walks and remeasure requests hold the lock while they touch it.
struct VoidFigureTable {
  std::mutex lock;
  // Per entry of the root's level list as last seen: its number, whether it
  // is a level page of this level or of level 0, and then its entries.
  std::vector<DAMPageNo> levelPages;
  std::vector<char> relevant;
  std::vector<std::vector<DAMPageNo>> entries;
  // Per level page and entry: the page is always walked (tapers).
  std::vector<std::vector<char>> always;
  std::vector<Elem> elems;
  // A page listed in several entries has the elements of all of them under its one number.
  std::unordered_map<DAMPageNo, std::vector<int32_t>> elemsOfPage;
  std::vector<DAMPageNo> remeasure;
  // Elements by grid cell; those over too many cells are always tested.
  std::unordered_map<uint64_t, std::vector<int32_t>> cells;
  std::vector<int32_t> wide;
  // The range of cells in use. It starts inverted, so a walk over an empty grid visits no cell,
  // and it only widens until Clear.
  int64_t cellLo[2] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()};
  int64_t cellHi[2] = {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()};
  // The epoch of the walk that last tested each element. An element lies in many cells, and this
  // keeps it to one test a walk without resetting the whole array.
  std::vector<uint32_t> seen;
  uint32_t epoch = 0;
  // Pad and hole half sizes by pad level and via number.
  std::unordered_map<uint64_t, MinMaxRect> viaReach;
};

void VoidFigureTableFree(VoidFigureTable* t) { delete t; }

int32_t VoidLevelPageCount(DDMContext* ctx) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  return root ? root->lists[kRootLevelList].count : 0;
}

DAMPageNo VoidLevelPageNo(DDMContext* ctx, int32_t j) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  return root ? DDM_PCBInf_GetEntry(root, kRootLevelList, j) : 0;
}

// Null for an empty number, a page that cannot be had or a page of another kind; Relevant takes
// null as not relevant.
LevelPage* VoidLevelPageOf(DDMContext* ctx, DAMPageNo no) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeLevelPage) return nullptr;
  return static_cast<LevelPage*>(page);
}

// The entries follow the LevelPage struct directly, four bytes each. The stored count is capped by
// the capacity and by the room left in the page, so a count of 10 with capacity 8 and room for 6
// gives 6; a negative count gives 0.
int32_t VoidLevelEntryCount(const LevelPage* lp) {
  int64_t room = (int64_t{DAM_GetPageHeader(lp)->pageSize} - kDataPHBytes - int64_t{sizeof(LevelPage)}) / 4;
  int32_t n = lp->count < lp->capacity ? lp->count : lp->capacity;
  return n < 0 ? 0 : int32_t(n < room ? n : room);
}

namespace {

VoidFigureTable* NewTable() { return new VoidFigureTable; }

// Rounds down on both sides of zero: 399999 gives cell 0, -1 and -400000 give -1, and -400001
// gives -2. Plain division would fold the cells either side of the origin into one.
int64_t CellOf(int64_t v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }

// The casts through 32 bits keep a negative y from spilling its sign into the half that holds x.
uint64_t CellKey(int64_t x, int64_t y) { return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y)); }

// Files the element under the cells of its box grown by its own width. The void distance is not
// included, as it differs from walk to walk; the walk widens its area by it instead.
void Place(VoidFigureTable& t, int32_t i) {
  const Elem& e = t.elems[size_t(i)];
  const int64_t lo[2] = {CellOf(int64_t{e.box.minx} - e.grow - kSlack), CellOf(int64_t{e.box.miny} - e.grow - kSlack)};
  const int64_t hi[2] = {CellOf(int64_t{e.box.maxx} + e.grow + kSlack), CellOf(int64_t{e.box.maxy} + e.grow + kSlack)};
  if ((hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) > kMaxCellsPerElem) {
    t.wide.push_back(i);
    return;
  }
  // Wide elements have returned by now and do not stretch the range, since they are tested without
  // the grid.
  for (int a = 0; a < 2; ++a) {
    t.cellLo[a] = std::min(t.cellLo[a], lo[a]);
    t.cellHi[a] = std::max(t.cellHi[a], hi[a]);
  }
  for (int64_t y = lo[1]; y <= hi[1]; ++y)
    for (int64_t x = lo[0]; x <= hi[0]; ++x) t.cells[CellKey(x, y)].push_back(i);
}

void AddElem(VoidFigureTable& t, DAMPageNo no, int32_t j, int32_t k, Kind kind, MinMaxRect box, int32_t grow = 0) {
  const auto i = int32_t(t.elems.size());
  t.elems.push_back(Elem{box, grow, kind, false, j, k});
  // 0 marks an element not yet tested; the walk keeps its epoch from ever being 0.
  t.seen.push_back(0);
  t.elemsOfPage[no].push_back(i);
  Place(t, i);
}

// Keeps the half sizes per pad or hole, pad level and via number, including the answer that a via
// makes no shape. The layer is not in the key because MeasurePage derives it from the table's own
// level.
MinMaxRect ViaReach(DDMContext* ctx, VoidFigureTable& t, bool pad, int16_t padLevel, int16_t layer, int32_t viaNo) {
  const uint64_t key = (uint64_t(pad) << 63) | (uint64_t(uint16_t(padLevel)) << 32) | uint32_t(viaNo);
  auto it = t.viaReach.find(key);
  if (it != t.viaReach.end()) return it->second;
  int32_t hx = 0, hy = 0;
  const bool made = pad ? PadReachHalfSizes(ctx, padLevel, viaNo, &hx, &hy)
                        : ViaHoleReachHalfSizes(ctx, padLevel, layer, viaNo, &hx, &hy);
  // An empty box (min above max) for a via that makes no shape.
  const MinMaxRect half = made ? MinMaxRect{-hx, -hy, hx, hy} : MinMaxRect{1, 1, 0, 0};
  t.viaReach.emplace(key, half);
  return half;
}

// Works in 64 bits and clamps, so a box near the edge of the coordinate range cannot wrap round.
// Half sizes of 300 at x 1000 give 698 to 1302, slack included.
MinMaxRect Shifted(MinMaxRect half, int32_t x, int32_t y) {
  auto clamp = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  return MinMaxRect{clamp(int64_t{x} + half.minx - kSlack), clamp(int64_t{y} + half.miny - kSlack),
                    clamp(int64_t{x} + half.maxx + kSlack), clamp(int64_t{y} + half.maxy + kSlack)};
}

MinMaxRect Slackened(MinMaxRect b) { return Shifted(b, 0, 0); }

// Measures what on the page can cut a fill of the level.
void MeasurePage(DDMContext* ctx, VoidFigureTable& t, int16_t level, int32_t j, int32_t k, DAMPageNo no) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page) return;
  // Locks and spared nets are not looked at here. The passes check them record by record, so an
  // element means that the page may cut, not that it will.
  switch (DAM_GetPageCode(page)) {
    case kPageCodeFigLines:
      for (int32_t i = 0, n = VoidFigRecordCount(ctx, page); i < n; ++i) {
        MinMaxRect box;
        if (FigRecReachBox(ctx, reinterpret_cast<const QNFigRec*>(VoidFigRecord(page, i)), &box))
          AddElem(t, no, j, k, Kind::kLine, Slackened(box));
      }
      break;
    case kPageCodePlanePage: {
      MinMaxRect box;
      int32_t width = 0;
      // The cover may be larger than the outline's exact box, so a fill can be reported that
      // VoidFillPage then finds out of reach.
      if (VoidFillCover(ctx, page, &box, &width)) AddElem(t, no, j, k, Kind::kFill, Slackened(box), width);
      break;
    }
    case kPageCodeFigTaper:
      t.always[size_t(j)][size_t(k)] = 1;
      break;
    case kPageCodeFigVias: {
      const int16_t layer = TLV_GetLayerOfLevel(ctx, level);
      for (int32_t i = 0, n = VoidFigRecordCount(ctx, page); i < n; ++i) {
        const char* rec = VoidFigRecord(page, i);
        const int32_t viaNo = RecGet<int32_t>(rec, kPinRecViaNo);
        const int32_t x = RecGet<int32_t>(rec, kPinRecX), y = RecGet<int32_t>(rec, kPinRecY);
        // The hole's pad is looked for where VoidRecordHoleShape looks.
        int16_t padLevel = level;
        if ((RecGet<uint32_t>(rec, kPinRecStatus) & kVoidRecSwapped) && viaNo < kVoidSwapViaLimit)
          padLevel = TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level);
        // The pad is measured on the fill's own level even for a swapped record, as VoidFigViaPads
        // cuts it; only the hole follows the swapped level.
        const MinMaxRect pad = ViaReach(ctx, t, true, level, layer, viaNo);
        const MinMaxRect hole = ViaReach(ctx, t, false, padLevel, layer, viaNo);
        if (pad.minx <= pad.maxx) AddElem(t, no, j, k, Kind::kPad, Shifted(pad, x, y));
        if (hole.minx <= hole.maxx) AddElem(t, no, j, k, Kind::kHole, Shifted(hole, x, y));
      }
      break;
    }
    default:
      break;
  }
}

// viaReach and epoch stay, as neither refers to a listed page or an element. The queued pages can
// go because the refresh that follows measures every listed page of the level anew.
void Clear(VoidFigureTable& t) {
  t.levelPages.clear();
  t.relevant.clear();
  t.entries.clear();
  t.always.clear();
  t.elems.clear();
  t.elemsOfPage.clear();
  t.remeasure.clear();
  t.cells.clear();
  t.wide.clear();
  t.cellLo[0] = t.cellLo[1] = std::numeric_limits<int64_t>::max();
  t.cellHi[0] = t.cellHi[1] = std::numeric_limits<int64_t>::min();
  t.seen.clear();
}

// Whether the pass walks the level page for a fill of the level.
bool Relevant(const LevelPage* lp, int16_t level) { return lp && (lp->level == level || lp->level == 0); }

// Whether the level pages still list what the table saw (new level pages and
// entries past those seen may follow).
bool StillListed(DDMContext* ctx, const VoidFigureTable& t, int16_t level, int32_t n) {
  if (n < int32_t(t.levelPages.size())) return false;
  for (size_t j = 0; j < t.levelPages.size(); ++j) {
    const DAMPageNo no = VoidLevelPageNo(ctx, int32_t(j));
    if (no != t.levelPages[j]) return false;
    const LevelPage* lp = VoidLevelPageOf(ctx, no);
    // Catches a level page whose level was changed in place while its number stayed the same.
    if (Relevant(lp, level) != bool(t.relevant[j])) return false;
    if (!lp || !t.relevant[j]) continue;
    const std::vector<DAMPageNo>& seen = t.entries[j];
    // Must come before the comparison below, which reads as many entries from the page as the
    // table has seen.
    if (VoidLevelEntryCount(lp) < int32_t(seen.size())) return false;
    if (!seen.empty() && std::memcmp(lp + 1, seen.data(), seen.size() * sizeof(DAMPageNo)) != 0) return false;
  }
  return true;
}

// Brings the table up to the level pages as they are now.
void Refresh(DDMContext* ctx, VoidFigureTable& t, int16_t level) {
  const int32_t n = VoidLevelPageCount(ctx);
  // Additions at the end keep the table; other changes to the lists rebuild it. With entries 5 and
  // 9 seen, a list of 5, 9, 12 measures page 12 alone, while 5, 12 clears everything.
  if (!StillListed(ctx, t, level, n)) Clear(t);
  for (int32_t j = 0; j < n; ++j) {
    if (size_t(j) == t.levelPages.size()) {
      const DAMPageNo no = VoidLevelPageNo(ctx, j);
      t.levelPages.push_back(no);
      t.relevant.push_back(Relevant(VoidLevelPageOf(ctx, no), level) ? 1 : 0);
      t.entries.emplace_back();
      t.always.emplace_back();
    }
    if (!t.relevant[size_t(j)]) continue;
    const LevelPage* lp = VoidLevelPageOf(ctx, t.levelPages[size_t(j)]);
    // The level page is not null here: a relevant one was found as such either just above or by
    // StillListed.
    const int32_t m = VoidLevelEntryCount(lp);
    std::vector<DAMPageNo>& seen = t.entries[size_t(j)];
    for (auto k = int32_t(seen.size()); k < m; ++k) {
      const DAMPageNo no = DDM_LevelPage_GetEntry(lp, k);
      seen.push_back(no);
      // Must precede MeasurePage, which sets this flag for a taper page.
      t.always[size_t(j)].push_back(0);
      MeasurePage(ctx, t, level, j, k, no);
    }
  }
  // Pages changed in place: their old boxes are dropped, the new ones taken
  // in every entry that lists the page.
  for (DAMPageNo no : t.remeasure) {
    auto it = t.elemsOfPage.find(no);
    if (it == t.elemsOfPage.end() || it->second.empty()) continue;
    // Taken out first, because MeasurePage appends the new elements to this same list.
    std::vector<int32_t> old = std::move(it->second);
    it->second.clear();
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (int32_t i : old) {
      Elem& e = t.elems[size_t(i)];
      e.gone = true;
      listed.emplace_back(e.j, e.k);
    }
    // A page gives one element per record or more, so its entry appears here many times; without
    // removing repeats the page would be measured, and its boxes added, once for each.
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    for (auto [j, k] : listed) MeasurePage(ctx, t, level, j, k, no);
  }
  t.remeasure.clear();
}

// A negative distance leaves that kind out of the walk. Fills are tested as VoidFillPage tests
// them, with the line width added to the distance.
bool Reaches(const Elem& e, const VoidFigureReach& r, MinMaxRect area) {
  switch (e.kind) {
    case Kind::kLine: return r.line >= 0 && VoidBoxReaches(e.box, r.line, area, true);
    case Kind::kFill: return r.fill >= 0 && VoidBoxReaches(e.box, e.grow + r.fill, area, false);
    case Kind::kPad: return r.via >= 0 && VoidBoxReaches(e.box, r.via, area, true);
    case Kind::kHole: return r.hole >= 0 && VoidBoxReaches(e.box, r.hole, area, true);
  }
  return false;
}

}  // namespace

// Returns false, leaving the result untouched, when there is no table for the level. Otherwise the
// result is a full copy, usable after the lock is released.
bool VoidFigureIndexWalk(DDMContext* ctx, int16_t level, MinMaxRect area, const VoidFigureReach& reach,
                         VoidFigureWalk* out) {
  VoidFigureTable* table = VoidNetIndexFigureTable(ctx, level, NewTable);
  if (!table) return false;
  VoidFigureTable& t = *table;
  std::lock_guard<std::mutex> hold(t.lock);
  Refresh(ctx, t, level);
  VoidFigureWalk& w = *out;
  w.levelPages = int32_t(t.levelPages.size());
  // Level page j owns the slots from first[j] up to first[j + 1]. Entry counts of 3, 0 and 2 give
  // 0, 3, 3, 5, so entry 1 of level page 2 is slot 4.
  w.first.assign(1, 0);
  w.pages.clear();
  for (size_t j = 0; j < t.levelPages.size(); ++j) {
    w.pages.insert(w.pages.end(), t.entries[j].begin(), t.entries[j].end());
    w.first.push_back(int32_t(w.pages.size()));
  }
  w.reaches.assign(w.pages.size(), 0);
  w.near.clear();
  auto mark = [&](size_t slot) {
    if (w.reaches[slot]) return;
    w.reaches[slot] = 1;
    w.near.push_back(int32_t(slot));
  };
  for (size_t j = 0; j < t.always.size(); ++j)
    for (size_t k = 0; k < t.always[j].size(); ++k)
      if (t.always[j][k]) mark(size_t(w.first[j]) + k);
  // When the counter wraps to 0, old marks could match a coming epoch and hide elements from the
  // test, so they are reset and counting resumes at 1.
  if (++t.epoch == 0) {
    std::fill(t.seen.begin(), t.seen.end(), 0);
    t.epoch = 1;
  }
  auto test = [&](int32_t i) {
    Elem& e = t.elems[size_t(i)];
    if (t.seen[size_t(i)] == t.epoch || e.gone) return;
    t.seen[size_t(i)] = t.epoch;
    if (Reaches(e, reach, area)) mark(size_t(w.first[size_t(e.j)] + e.k));
  };
  for (int32_t i : t.wide) test(i);
  // Every cell an element reaching the area at the longest distance can lie
  // in (its cells hold its box grown by its own width).
  const int64_t far = int64_t{std::max({reach.line, reach.fill, reach.via, reach.hole, 0})} + kSlack;
  // With a longest distance of 200000, an area starting at 1000000 looks from 799998, which is
  // cell 1 rather than cell 2. Clipping to the cells in use bounds the loop for a very large area.
  const int64_t lo[2] = {std::max(t.cellLo[0], CellOf(int64_t{area.minx} - far)),
                         std::max(t.cellLo[1], CellOf(int64_t{area.miny} - far))};
  const int64_t hi[2] = {std::min(t.cellHi[0], CellOf(int64_t{area.maxx} + far)),
                         std::min(t.cellHi[1], CellOf(int64_t{area.maxy} + far))};
  for (int64_t y = lo[1]; y <= hi[1]; ++y)
    for (int64_t x = lo[0]; x <= hi[0]; ++x) {
      auto it = t.cells.find(CellKey(x, y));
      if (it != t.cells.end())
        for (int32_t i : it->second) test(i);
    }
  // Slots were marked in grid order; sorting puts them back in the order the level pages list
  // them.
  std::sort(w.near.begin(), w.near.end());
  return true;
}

// Only queues the page in each table; the measuring waits for that table's next walk, so the call
// must come before a walk that should see the change.
void VoidFigureIndexRemeasure(DDMContext* ctx, DAMPageNo page) {
  for (VoidFigureTable* t : VoidNetIndexFigureTables(ctx)) {
    std::lock_guard<std::mutex> hold(t->lock);
    t->remeasure.push_back(page);
  }
}
