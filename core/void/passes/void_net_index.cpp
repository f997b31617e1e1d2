/*
 * Answers, for a fill's area on one level, which signal pages, nets and parts can reach it,
 * without reading their records for each fill. The first query of a level measures its net pages
 * or its parts into boxes and sorts them into a grid; later queries look up the cells around the
 * area, test the boxes found and return sorted lists without repeats. The index in use hangs on a
 * thread-local pointer that the scope, borrow and share objects set and put back. Queries give
 * false or null unless that index belongs to the caller's context. The index lock covers map
 * lookups, and each level's own lock covers making and reading its tables.
 */
#include "core/void/passes/void_net_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_internal.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/line_table.h"
#include "core/void/clearance_shape.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_figure_index.h"
#include "core/void/passes/void_passes.h"

namespace {

// Inside out on purpose: the first Cover replaces all four sides, and minx > maxx afterwards means
// that nothing was covered.
constexpr MinMaxRect kEmpty{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
constexpr MinMaxRect kEverywhere{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
// Rounding of the shapes' sides, taken generously.
constexpr int32_t kSlack = 2;

// Grows *b to take in the given box. The sides come in as 64-bit values and are clamped, so sums
// of coordinates, distances and slack near the int32 limits cannot wrap round.
void Cover(MinMaxRect* b, int64_t lx, int64_t ly, int64_t hx, int64_t hy) {
  auto clamp = [](int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  };
  b->minx = std::min(b->minx, clamp(lx));
  b->miny = std::min(b->miny, clamp(ly));
  b->maxx = std::max(b->maxx, clamp(hx));
  b->maxy = std::max(b->maxy, clamp(hy));
}

// The box of one line, arc or via, with the slot (index into Table::base) of the page it lies on.
struct Elem {
  MinMaxRect box;
  int32_t slot;
};

constexpr int64_t kCell = 400000;  // 4 mm
constexpr int64_t kMaxCellsPerElem = 256;

// Values outside the grid land in its border cells: with origin 0, 1000000 gives cell 2 and
// -500000 gives cell 0. An area beside the grid therefore still lists border boxes, which the
// callers' own test has to drop. count must be at least 1.
int32_t CellOf(int64_t v, int64_t origin, int32_t count) {
  return int32_t(std::clamp<int64_t>((v - origin) / kCell, 0, count - 1));
}

// Boxes by the cells of a grid they cover; a box over too many cells (or
// every box, when they spread too far) is kept apart and always listed.
class BoxGrid {
 public:
  // Meant for a fresh grid, since cells_ and wide_ are added to and not emptied. The numbers
  // stored are positions in boxes, so the caller's list must keep its order.
  void Make(const std::vector<MinMaxRect>& boxes) {
    MinMaxRect all = kEmpty;
    for (const MinMaxRect& b : boxes) Cover(&all, b.minx, b.miny, b.maxx, b.maxy);
    if (boxes.empty()) return;
    x0_ = all.minx;
    y0_ = all.miny;
    cols_ = int32_t((int64_t{all.maxx} - all.minx) / kCell + 1);
    rows_ = int32_t((int64_t{all.maxy} - all.miny) / kCell + 1);
    // One box of kEverywhere is enough to get here: 4294967295 / 400000 + 1 gives 10738 columns
    // and as many rows, about 115 million cells.
    if (int64_t{cols_} * rows_ > 4000000) cols_ = rows_ = 0;  // too spread: every box is listed
    cells_.resize(size_t(cols_) * size_t(rows_));
    for (size_t i = 0; i < boxes.size(); ++i) {
      const MinMaxRect& b = boxes[i];
      if (cols_ == 0) {
        wide_.push_back(int32_t(i));
        continue;
      }
      int32_t cx0 = CellOf(b.minx, x0_, cols_), cx1 = CellOf(b.maxx, x0_, cols_);
      int32_t cy0 = CellOf(b.miny, y0_, rows_), cy1 = CellOf(b.maxy, y0_, rows_);
      // A box of 16 by 16 cells is still entered cell by cell; one of 17 by 16, 272 cells, goes to
      // wide_.
      if (int64_t{cx1 - cx0 + 1} * (cy1 - cy0 + 1) > kMaxCellsPerElem) {
        wide_.push_back(int32_t(i));
        continue;
      }
      for (int32_t y = cy0; y <= cy1; ++y)
        for (int32_t x = cx0; x <= cx1; ++x) cells_[size_t(y) * size_t(cols_) + size_t(x)].push_back(int32_t(i));
    }
  }
  // Every box that may meet (lx, ly)-(hx, hy), some more than once.
  template <typename Fn>
  void Each(int64_t lx, int64_t ly, int64_t hx, int64_t hy, Fn fn) const {
    for (int32_t i : wide_) fn(i);
    // Needed before CellOf, which would otherwise clamp to the range 0 to -1.
    if (cols_ == 0) return;
    const int32_t cx0 = CellOf(lx, x0_, cols_), cx1 = CellOf(hx, x0_, cols_);
    const int32_t cy0 = CellOf(ly, y0_, rows_), cy1 = CellOf(hy, y0_, rows_);
    for (int32_t y = cy0; y <= cy1; ++y)
      for (int32_t x = cx0; x <= cx1; ++x)
        for (int32_t i : cells_[size_t(y) * size_t(cols_) + size_t(x)]) fn(i);
  }

 private:
  int64_t x0_ = 0, y0_ = 0;
  int32_t cols_ = 0, rows_ = 0;
  std::vector<std::vector<int32_t>> cells_;
  std::vector<int32_t> wide_;
};

// One level: the page slots of every net and the element boxes by grid cell.
struct Table {
  // Net j owns the slots first[j] up to but not including first[j + 1]; equal values mean a net
  // without slots.
  std::vector<int32_t> first;  // per net and one past the last
  std::vector<char> base;      // per slot: no page, skip unless an element reaches, always walk
  std::vector<int32_t> netOf;  // per slot: its net
  std::vector<int32_t> walkNets;  // the nets with a slot always walked, ascending
  std::vector<Elem> elems;
  BoxGrid grid;
  // Per element, the epoch of the query that last tested it. Raising epoch makes every mark stale
  // at once, so nothing has to be cleared between queries.
  std::vector<uint32_t> seen;
  uint32_t epoch = 0;
  bool made = false;
  std::unordered_map<int32_t, MinMaxRect> viaExtents;
  // The parts' reach boxes, by part index.
  std::vector<MinMaxRect> partBoxes;
  BoxGrid partGrid;
  // Apart from made, because nets and parts are each measured when first asked for.
  bool partsMade = false;
  // Held while the level's tables are made or read.
  std::mutex lock;
};

}  // namespace

namespace {

// VoidFigureTable is an incomplete type here, so the default deleter could not destroy it.
struct FigureTableFree {
  void operator()(VoidFigureTable* t) const { VoidFigureTableFree(t); }
};

}  // namespace

struct VoidNetIndex {
  DDMContext* ctx;
  std::map<int16_t, Table> levels;
  std::mutex lock;  // held while a level is looked up
  // The figure pass's tables, by level (void_figure_index.h).
  std::map<int16_t, std::unique_ptr<VoidFigureTable, FigureTableFree>> figures = {};
  // What a kept index was made from: the store and its generation.
  WPSHandle store = nullptr;
  uint64_t generation = 0;
};

namespace {

using State = VoidNetIndex;

// Each thread starts with null, so a worker finds no index until one is installed on that thread.
thread_local State* gState = nullptr;

// The pad and hole shapes of a via number at distance 0 about the origin.
MinMaxRect ViaExtent(State& st, Table& t, int16_t level, int32_t viaNo) {
  // The extent is taken about the origin so that one entry per via number serves every via of that
  // number on the level. If neither shape exists, kEmpty is cached too and the shapes are not
  // asked for again.
  auto& cache = t.viaExtents;
  auto it = cache.find(viaNo);
  if (it != cache.end()) return it->second;
  MinMaxRect ext = kEmpty;
  for (Heiro* c : {PadClearanceShape(st.ctx, 0, kEverywhere, level, viaNo, 0, 0),
                   ViaHoleClearanceShape(st.ctx, 0, kEverywhere, level, viaNo, 0, 0)}) {
    if (!c) continue;
    Cover(&ext, int64_t{c->box.minx} - kSlack, int64_t{c->box.miny} - kSlack, int64_t{c->box.maxx} + kSlack,
          int64_t{c->box.maxy} + kSlack);
    HeiroFree(c);
  }
  cache.emplace(viaNo, ext);
  return ext;
}

void Add(Table& t, int32_t slot, int64_t lx, int64_t ly, int64_t hx, int64_t hy) {
  MinMaxRect box = kEmpty;
  Cover(&box, lx - kSlack, ly - kSlack, hx + kSlack, hy + kSlack);
  t.elems.push_back(Elem{box, slot});
}

// Turns the page into a list of figures and adds one box for each line or arc, widened by the
// width its table number gives. Figures of other kinds add nothing.
void AddStrings(State& st, Table& t, int32_t slot, int16_t level, const NetGrpData* grp, void* page) {
  DDMLHead* list = DDM_SigPageToDDML(st.ctx, level, nullptr, grp, page, 0);
  if (!list) return;
  void* lines = DDM_Open_LineLineTable(st.ctx);
  for (int32_t i = 0; i < list->count; ++i) {
    const QNFigRec& f = DDML_Records(list)[i].fig;
    FmtXY lo, hi;
    int32_t w = TLL_Get_ZLinWidth(st.ctx, lines, f.tableNo);
    if (f.kind == kFigKindLine)
      Lin_MinMaxPointGetWidth(f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, w, w, &lo, &hi);
    else if (f.kind == kFigKindArcCw || f.kind == kFigKindArcCcw)
      Arc_MinMaxPointGetWidth(f.u.ends.x1, f.u.ends.y1, f.u.ends.x2, f.u.ends.y2, f.p.centre.x, f.p.centre.y,
                              f.length, f.kind == kFigKindArcCw, w, &lo, &hi);
    else
      continue;
    Add(t, slot, lo.x, lo.y, hi.x, hi.y);
  }
  // The list is this function's to release; the early return above has none.
  MemFree(nullptr, list, nullptr);
}

void AddVias(State& st, Table& t, int32_t slot, int16_t level, void* page) {
  int64_t end = int64_t{DAM_GetPageHeader(page)->pageSize} - kDataPHBytes;
  int32_t n = DAM_GetCount(st.ctx->dam, page);
  for (int32_t i = 0; i < n; ++i) {
    int64_t at = kSigPageFirstRecord + int64_t{i} * kSigViaBytes;
    // The count comes from the page itself, so a record that would run past the page's data ends
    // the loop.
    if (at + kSigViaBytes > end) break;
    SigVia via;
    std::memcpy(&via, static_cast<const char*>(page) + at, sizeof via);
    MinMaxRect ext = ViaExtent(st, t, level, via.viaNo);
    if (ext.minx > ext.maxx) continue;
    // A pad shape from -50 to 50 is cached as -52 to 52; for a via at x = 1000 this passes 948 to
    // 1052, and Add widens it once more to 946 to 1054.
    Add(t, slot, int64_t{via.x} + ext.minx, int64_t{via.y} + ext.miny, int64_t{via.x} + ext.maxx,
        int64_t{via.y} + ext.maxy);
  }
}

// The slots of one net as the signal pass walks its pages.
void AddNet(State& st, Table& t, int16_t level, const NetGrpData* grp) {
  int32_t pages = grp->count < NetGrpListRoom(grp) ? grp->count : NetGrpListRoom(grp);
  for (int32_t k = 0; k < pages; ++k) {
    auto slot = int32_t(t.base.size());
    DAMPageNo no = NetGrpPageAt(grp, k);
    void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(st.ctx->dam, no);
    // An empty entry takes a slot as well, so entry k of the net stays at first[j] + k. A page
    // starts as kSkip and is then found only through its elements.
    t.base.push_back(page ? VoidNetReach::kSkip : VoidNetReach::kNoPage);
    if (!page) continue;
    switch (DAM_GetPageCode(page)) {
      case kPageCodeSigString:
        AddStrings(st, t, slot, level, grp, page);
        break;
      case kPageCodeSigVia:
        AddVias(st, t, slot, level, page);
        break;
      case kPageCodeSigTaper:
        // Tapers are not measured, so their page is marked to be walked whatever the area.
        t.base.back() = VoidNetReach::kWalk;
        break;
      default:
        break;
    }
  }
}

void MakeGrid(Table& t) {
  std::vector<MinMaxRect> boxes;
  boxes.reserve(t.elems.size());
  for (const Elem& e : t.elems) boxes.push_back(e.box);
  t.grid.Make(boxes);
  // Marks start at 0 and the epoch is raised before the first test, so no element counts as
  // already seen.
  t.seen.assign(t.elems.size(), 0);
}

// The level's table, locked by the caller.
Table& LevelOf(State& st, int16_t level) {
  // The lock is needed for the lookup alone: std::map does not move its nodes, so the reference
  // holds while other threads add levels. It ends when the levels are cleared.
  std::lock_guard<std::mutex> hold(st.lock);
  return st.levels[level];
}

// Makes the level's net table once; t locked by the caller.
void MakeNetTable(State& st, Table& t, int16_t level) {
  if (t.made) return;
  t.made = true;
  int32_t n = NetListCount(st.ctx);
  for (int32_t j = 0; j < n; ++j) {
    t.first.push_back(int32_t(t.base.size()));
    if (const NetGrpData* grp = NetListGroup(st.ctx, j)) AddNet(st, t, level, grp);
    // Gives the slots just added to net j. With two pages in net 0, no group for net 1 and one
    // page in net 2, netOf is 0, 0, 2 and first ends as 0, 2, 2, 3.
    t.netOf.resize(t.base.size(), j);
    for (size_t k = size_t(t.first.back()); k < t.base.size(); ++k)
      if (t.base[k] == VoidNetReach::kWalk) {
        t.walkNets.push_back(j);
        break;
      }
  }
  t.first.push_back(int32_t(t.base.size()));
  MakeGrid(t);
}

}  // namespace

VoidNetIndexScope::VoidNetIndexScope(DDMContext* ctx) : previous_(gState) { gState = new State{ctx, {}, {}}; }

VoidNetIndexScope::~VoidNetIndexScope() {
  // Deletes whatever is installed now, not a pointer of its own, so scopes, borrows and shares on
  // a thread must end in the reverse order of their start.
  delete gState;
  gState = previous_;
}

VoidNetIndex* VoidNetIndexOfThread() { return gState; }

VoidNetIndexKept::VoidNetIndexKept() : index_(new State{nullptr, {}, {}}) {}

VoidNetIndexKept::~VoidNetIndexKept() { delete index_; }

// Destroys the tables, so no thread may still be using a table or box list taken from this index.
void VoidNetIndexKept::Forget() {
  std::lock_guard<std::mutex> hold(index_->lock);
  index_->levels.clear();
  index_->figures.clear();
  index_->store = nullptr;
}

VoidNetIndexBorrow::VoidNetIndexBorrow(VoidNetIndexKept& kept, DDMContext* ctx) : previous_(gState) {
  State* st = kept.index_;
  const WPSHandle store = ctx && ctx->dam ? ctx->dam->store : nullptr;
  // Tables outlive a borrow and are used again as long as the store and its generation are the
  // same; a change of either drops them all.
  if (st->store != store || st->generation != WPS_Generation()) {
    kept.Forget();
    // Has to follow Forget, which sets the store to null.
    st->store = store;
    st->generation = WPS_Generation();
  }
  // Set at every borrow, even when the tables are kept, because queries compare their context with
  // this one.
  st->ctx = ctx;
  gState = st;
}

VoidNetIndexBorrow::~VoidNetIndexBorrow() { gState = previous_; }

// Installs an index without owning it, so the index must outlive the share.
VoidNetIndexShare::VoidNetIndexShare(VoidNetIndex* index) : previous_(gState) { gState = index; }

VoidNetIndexShare::~VoidNetIndexShare() { gState = previous_; }

// make runs under the index lock, which is not recursive, so it must not call back into functions
// here that take that lock. The index owns the result.
VoidFigureTable* VoidNetIndexFigureTable(DDMContext* ctx, int16_t level, VoidFigureTable* (*make)()) {
  if (!gState || gState->ctx != ctx) return nullptr;
  std::lock_guard<std::mutex> hold(gState->lock);
  auto& t = gState->figures[level];
  if (!t) t.reset(make());
  return t.get();
}

std::vector<VoidFigureTable*> VoidNetIndexFigureTables(DDMContext* ctx) {
  std::vector<VoidFigureTable*> out;
  if (!gState || gState->ctx != ctx) return out;
  std::lock_guard<std::mutex> hold(gState->lock);
  for (auto& [level, t] : gState->figures) out.push_back(t.get());
  return out;
}

const std::vector<MinMaxRect>* VoidPartIndexBoxes(DDMContext* ctx, int16_t level) {
  if (!gState || gState->ctx != ctx) return nullptr;
  Table& t = LevelOf(*gState, level);
  std::lock_guard<std::mutex> hold(t.lock);
  std::vector<MinMaxRect>& boxes = t.partBoxes;
  if (t.partsMade) return &boxes;
  t.partsMade = true;
  int32_t n = SymPartCount(ctx);
  // A part that gives no record keeps kEverywhere, so it is listed for every area and not missed.
  boxes.resize(size_t(std::max(n, 0)), kEverywhere);
  for (int32_t i = 0; i < n; ++i)
    if (const SymPlace* part = SymPartAt(ctx, i)) boxes[size_t(i)] = VoidPartReachBox(ctx, level, part);
  t.partGrid.Make(boxes);
  // Once made, the boxes are not changed by later calls, so the caller can read them after the
  // lock is released.
  return &boxes;
}

bool VoidPartIndexReaching(DDMContext* ctx, int16_t level, MinMaxRect area, int32_t d, std::vector<int32_t>* out) {
  const std::vector<MinMaxRect>* boxes = VoidPartIndexBoxes(ctx, level);
  if (!boxes) return false;
  // Locked only now because VoidPartIndexBoxes takes the same lock itself; holding it across that
  // call would deadlock.
  Table& t = LevelOf(*gState, level);
  std::lock_guard<std::mutex> hold(t.lock);
  out->clear();
  t.partGrid.Each(int64_t{area.minx} - d - kSlack, int64_t{area.miny} - d - kSlack, int64_t{area.maxx} + d + kSlack,
                  int64_t{area.maxy} + d + kSlack, [&](int32_t i) {
                    if (VoidBoxReaches((*boxes)[size_t(i)], d, area, true)) out->push_back(i);
                  });
  // A box lying in several cells is reported once per cell; sorting drops the repeats and leaves
  // the parts in index order.
  std::sort(out->begin(), out->end());
  out->erase(std::unique(out->begin(), out->end()), out->end());
  return true;
}

// Fills *out with the slots and nets to visit for the area. first and base point into the level's
// table and are good only while the index keeps it. The lock is held to the end, since even a
// query on a finished table writes seen and epoch.
bool VoidNetIndexReach(DDMContext* ctx, int16_t level, MinMaxRect area, int32_t d, VoidNetReach* out) {
  if (!gState || gState->ctx != ctx) return false;
  Table& t = LevelOf(*gState, level);
  std::lock_guard<std::mutex> hold(t.lock);
  MakeNetTable(*gState, t, level);
  VoidNetReach& r = *out;
  r.first = &t.first;
  r.base = &t.base;
  r.reached.clear();
  auto test = [&](int32_t i) {
    if (t.seen[size_t(i)] == t.epoch) return;
    t.seen[size_t(i)] = t.epoch;
    const Elem& e = t.elems[size_t(i)];
    if (VoidBoxReaches(e.box, d, area, true)) r.reached.push_back(e.slot);
  };
  if (!t.elems.empty()) {
    // When the counter wraps to 0, old marks could match new epochs, so they are wiped and
    // counting restarts at 1.
    if (++t.epoch == 0) {
      std::fill(t.seen.begin(), t.seen.end(), 0);
      t.epoch = 1;
    }
    t.grid.Each(int64_t{area.minx} - d - kSlack, int64_t{area.miny} - d - kSlack, int64_t{area.maxx} + d + kSlack,
                int64_t{area.maxy} + d + kSlack, test);
  }
  std::sort(r.reached.begin(), r.reached.end());
  r.reached.erase(std::unique(r.reached.begin(), r.reached.end()), r.reached.end());
  // Nets with a page that is always walked come in even when no box reaches: with walkNets {4} and
  // reached slots 0 and 1, both of net 0, the result is {0, 4}.
  r.nets = t.walkNets;
  for (int32_t slot : r.reached) r.nets.push_back(t.netOf[size_t(slot)]);
  std::sort(r.nets.begin(), r.nets.end());
  r.nets.erase(std::unique(r.nets.begin(), r.nets.end()), r.nets.end());
  return true;
}
