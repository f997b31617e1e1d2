// The picks' index of the net groups (net_pick_index.h).
//
// NOTES ON THE DESIGN
//
// (1) One entry per string or rats page of a net group's list (every slot
//     of the list's room: the catches bound the slots they walk
//     themselves), its records kept by the box of their points. The root,
//     the net groups and the pages read to find them are the lists: a
//     change to them builds the index again; a change to an entry's page
//     indexes that page again (journal_follower.h).
// (2) Boxes are kept without line widths and the query grown by the widest
//     row in use when asked, so a change of a table's widths cannot hide a
//     record. Strings their points do not bound are in every answer.
// (3) Items live in a grid of cells about four items each; an item over
//     many cells, or indexed again after the build, is tested by every
//     query, until there are enough of those to lay the grid again.
// (4) An index that answered one pick only before a write it cannot follow
//     (a page added to a net, say) is not built again at once: the picks
//     walk every record instead, the next 1, 2, 4 ... 64 of them, and only
//     then build it (a command that changes the lists between any two picks
//     pays a walk a pick, not a build). An index that answers two picks
//     ends the back-off.
#include "core/select/net_pick_index.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "core/db/store/journal_follower.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"
#include "core/select/net_scan_internal.h"
#include "core/tables/line_table.h"

namespace {

constexpr int32_t kEntryUse = 0;
constexpr int64_t kManyCells = 16;
constexpr size_t kLooseMost = 2048;

struct Entry {
  int32_t net, page;
  DAMPageNo no;
  uint32_t code;
};

struct Item {
  int64_t box[4];  // min x, min y, max x, max y of the points; x1 > x2: gone
  int32_t entry, rec, offset;
};

bool Live(const Item& it) { return it.box[0] <= it.box[2]; }

bool Meets(const Item& it, const int64_t q[4]) {
  return Live(it) && it.box[0] <= q[2] && it.box[2] >= q[0] && it.box[1] <= q[3] && it.box[3] >= q[1];
}

struct Index {
  explicit Index(WPSHandle store) : follow(store) {}
  JournalFollower follow;
  DAMPageNo root = 0;
  std::vector<Entry> entries;
  std::vector<std::vector<uint32_t>> itemsOf;  // per entry
  std::vector<Item> items;
  std::set<int32_t> rows;
  std::vector<uint32_t> always;  // strings not bounded by their points
  std::vector<uint32_t> loose;   // tested by every query (note 3)
  // The grid: cell (i, j) holds cellItems[cellStart[c] .. cellStart[c + 1]).
  int64_t x0 = 0, y0 = 0, side = 1, nx = 0, ny = 0;
  std::vector<uint32_t> cellStart, cellItems;
};

std::mutex g_mutex;
std::atomic<uint64_t> g_builds{0};

// A store's index, and the picks to walk before building it again (note 4).
struct Slot {
  std::unique_ptr<Index> ix;
  uint32_t uses = 0;  // picks the index answered since its build
  uint32_t backOff = 0, walks = 0;
};
constexpr uint32_t kMostBackOff = 64;

std::map<WPSHandle, Slot>& Indexes() {
  static auto* m = new std::map<WPSHandle, Slot>;
  return *m;
}

// The items of entry e from its page; strings their points do not bound go
// to 'always'.
void PageItems(DDMContext* ctx, Index& ix, int32_t e, void* page) {
  const Entry& entry = ix.entries[size_t(e)];
  for (ScanRecords it(ctx, page, entry.code, 0); it.Record(); it.Next()) {
    void* record = it.Record();
    const auto offset = int32_t(static_cast<char*>(record) - static_cast<char*>(page));
    Item item{{0, 0, -1, -1}, e, it.Index(), 0};
    if (entry.code == kPageCodeRats) {
      const auto* r = static_cast<const Rats*>(record);
      ix.rows.insert(r->lineNo);
      item.box[0] = std::min(r->x1, r->x2), item.box[1] = std::min(r->y1, r->y2);
      item.box[2] = std::max(r->x1, r->x2), item.box[3] = std::max(r->y1, r->y2);
    } else {
      const auto* s = static_cast<const SigStringData*>(record);
      if (s->kind != kSigKindString) continue;
      item.offset = offset;
      ix.rows.insert(s->lineNo);
      if (!SIG_PlainStringBox(record, 0, item.box)) {
        ix.always.push_back(uint32_t(ix.items.size()));
        item.box[0] = INT64_MIN, item.box[1] = INT64_MIN, item.box[2] = INT64_MAX, item.box[3] = INT64_MAX;
      }
    }
    ix.itemsOf[size_t(e)].push_back(uint32_t(ix.items.size()));
    ix.items.push_back(item);
  }
}

// The cell of a coordinate along one side of the grid, clamped to it.
int64_t CellOf(int64_t v, int64_t origin, int64_t side, int64_t n) {
  return std::clamp<int64_t>((v - origin) / side - (v < origin ? 1 : 0), 0, n - 1);
}

bool Spread(const Item& it) { return it.box[0] == INT64_MIN; }

void LayGrid(Index& ix) {
  ix.loose.clear(), ix.cellStart.clear(), ix.cellItems.clear();
  ix.nx = ix.ny = 0;
  int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
  size_t n = 0;
  for (const Item& it : ix.items) {
    if (!Live(it) || Spread(it)) continue;
    ++n;
    lo[0] = std::min(lo[0], it.box[0]), lo[1] = std::min(lo[1], it.box[1]);
    hi[0] = std::max(hi[0], it.box[2]), hi[1] = std::max(hi[1], it.box[3]);
  }
  if (n == 0) return;
  const double area = double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1);
  ix.side = std::max<int64_t>(1, int64_t(std::ceil(std::sqrt(area / std::max<double>(1, double(n) / 4)))));
  ix.x0 = lo[0], ix.y0 = lo[1];
  ix.nx = (hi[0] - lo[0]) / ix.side + 1, ix.ny = (hi[1] - lo[1]) / ix.side + 1;
  std::vector<uint32_t> fill(size_t(ix.nx * ix.ny) + 1, 0);
  const auto cells = [&](const Item& it, int64_t c[4]) {
    c[0] = CellOf(it.box[0], ix.x0, ix.side, ix.nx), c[1] = CellOf(it.box[1], ix.y0, ix.side, ix.ny);
    c[2] = CellOf(it.box[2], ix.x0, ix.side, ix.nx), c[3] = CellOf(it.box[3], ix.y0, ix.side, ix.ny);
    return (c[2] - c[0] + 1) * (c[3] - c[1] + 1) <= kManyCells;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t id = 0; id < ix.items.size(); ++id) {
      const Item& it = ix.items[id];
      int64_t c[4];
      if (!Live(it) || Spread(it)) continue;
      if (!cells(it, c)) {
        if (pass == 1) ix.loose.push_back(id);
        continue;
      }
      for (int64_t j = c[1]; j <= c[3]; ++j)
        for (int64_t i = c[0]; i <= c[2]; ++i) {
          const size_t cell = size_t(j * ix.nx + i);
          if (pass == 0) ++fill[cell + 1];
          else ix.cellItems[fill[cell]++] = id;
        }
    }
    if (pass == 0) {
      for (size_t c = 1; c < fill.size(); ++c) fill[c] += fill[c - 1];
      ix.cellStart = fill;
      ix.cellItems.resize(fill.back());
    }
  }
}

// Every string and rats page of every net group, in scan order (note 1).
std::unique_ptr<Index> Build(DDMContext* ctx, PCBInfData* root, WPSHandle store, uint64_t journal) {
  ++g_builds;
  auto ix = std::make_unique<Index>(store);
  JournalFollower& f = ix->follow;
  ix->root = DAM_GetPageNo(ctx->dam, root);
  {
    JournalFollower::Recording recording(f);
    for (int32_t n = 0, nets = root->lists[kRootNetList].count; n < nets; ++n) {
      auto* grp = static_cast<NetGrpData*>(RootEntryPage(ctx, root, kRootNetList, n, kNetGrpPageList));
      if (!grp) continue;
      f.Watch(DAM_GetPageHeader(grp), JournalFollower::kLists, 0, false);
      for (int32_t p = 0, room = NetGrpListRoom(grp); p < room; ++p) {
        const DAMPageNo no = NetGrpPageAt(grp, p);
        if (IsPagenoEmpty(no)) continue;
        f.Drain(JournalFollower::kLists, 0);
        void* page = DAM_GetPage(ctx->dam, no);
        const uint32_t code = page ? DAM_GetPageCode(page) : 0;
        if (code != kPageCodeSigString && code != kPageCodeRats) continue;
        const auto e = int32_t(ix->entries.size());
        ix->entries.push_back(Entry{n, p, no, code});
        ix->itemsOf.emplace_back();
        f.Watch(DAM_GetPageHeader(page), kEntryUse, e, true);
        PageItems(ctx, *ix, e, page);
        f.Drain(kEntryUse, e);
      }
    }
    f.Drain(JournalFollower::kLists, 0);
  }
  f.Watch(DAM_GetPageHeader(root), JournalFollower::kLists, 0, false);
  f.Built(journal);
  LayGrid(*ix);
  return ix;
}

// Indexes entry e's page again; false when it is gone or of another kind.
bool Redo(DDMContext* ctx, Index& ix, int32_t e) {
  const Entry& entry = ix.entries[size_t(e)];
  DataPH* header = DAM_LookupPage(ix.follow.Store(), entry.no);
  if (!header || header->dataCode != entry.code) return false;
  std::vector<uint32_t>& mine = ix.itemsOf[size_t(e)];
  for (uint32_t id : mine) ix.items[id].box[0] = 1, ix.items[id].box[2] = 0;
  mine.clear();
  const size_t first = ix.items.size();
  PageItems(ctx, ix, e, DAM_GetPageData(header));
  for (size_t id = first; id < ix.items.size(); ++id)
    if (!Spread(ix.items[id])) ix.loose.push_back(uint32_t(id));
  ix.follow.Drain(kEntryUse, e);
  return true;
}

bool Refresh(DDMContext* ctx, Index& ix, uint64_t journal) {
  if (!ix.follow.Follow(journal, [&](int32_t, int32_t e) { return Redo(ctx, ix, e); })) return false;
  std::erase_if(ix.loose, [&](uint32_t id) { return !Live(ix.items[id]); });
  std::erase_if(ix.always, [&](uint32_t id) { return !Live(ix.items[id]); });
  if (ix.loose.size() > std::max(kLooseMost, ix.items.size() / 8)) LayGrid(ix);  // note 3
  return true;
}

// The widest line of the rows in use, by either table (note 2).
int64_t Widest(DDMContext* ctx, const Index& ix) {
  void* tables[2] = {DDM_Open_LineLineTable(ctx), TLL_Of(ctx)};
  int64_t widest = 0;
  for (int32_t row : ix.rows)
    for (void* t : tables)
      if (t) widest = std::max<int64_t>(widest, TLL_Get_ZLinWidth(ctx, t, row));
  return widest;
}

}  // namespace

bool NetPickRecords(DDMContext* ctx, FmtXY p, int64_t reach, std::vector<NetPickRecord>* out) {
  out->clear();
  if (!ctx || !ctx->dam) return false;
  const WPSHandle store = ctx->dam->store;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!root) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  std::erase_if(Indexes(), [&](const auto& e) {
    return e.first != store && (!e.second.ix || !e.second.ix->follow.Current());
  });
  Slot& slot = Indexes()[store];
  if (slot.walks > 0) {  // note 4
    --slot.walks;
    return false;
  }
  const uint64_t journal = WPS_JournalSync(store);  // before anything is read
  if (!journal) return false;
  const bool same = slot.ix && slot.ix->follow.Current() && slot.ix->root == DAM_GetPageNo(ctx->dam, root);
  if (!same || !Refresh(ctx, *slot.ix, journal)) {
    if (same && slot.uses < 2) {
      slot.backOff = std::min(std::max(2 * slot.backOff, 1u), kMostBackOff);
      slot.walks = slot.backOff - 1;
      slot.ix.reset();
      return false;
    }
    slot.ix = Build(ctx, root, store, journal);
    slot.uses = 0;
  }
  if (++slot.uses >= 2) slot.backOff = 0;
  const Index& ix = *slot.ix;

  const int64_t grow = std::max<int64_t>(reach, 0) + Widest(ctx, ix) + 1;
  const int64_t q[4] = {int64_t{p.x} - grow, int64_t{p.y} - grow, int64_t{p.x} + grow, int64_t{p.y} + grow};
  std::vector<uint32_t> ids(ix.always);
  for (uint32_t id : ix.loose)
    if (Meets(ix.items[id], q)) ids.push_back(id);
  if (ix.nx > 0) {
    const int64_t i0 = CellOf(q[0], ix.x0, ix.side, ix.nx), i1 = CellOf(q[2], ix.x0, ix.side, ix.nx);
    const int64_t j0 = CellOf(q[1], ix.y0, ix.side, ix.ny), j1 = CellOf(q[3], ix.y0, ix.side, ix.ny);
    for (int64_t j = j0; j <= j1; ++j)
      for (int64_t i = i0; i <= i1; ++i)
        for (uint32_t k = ix.cellStart[size_t(j * ix.nx + i)]; k < ix.cellStart[size_t(j * ix.nx + i) + 1]; ++k)
          if (Meets(ix.items[ix.cellItems[k]], q)) ids.push_back(ix.cellItems[k]);
  }
  // Item ids of one entry ascend with its records, entries with the scan;
  // items indexed again lie after the rest, so sort by the record.
  std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
    const Item &x = ix.items[a], &y = ix.items[b];
    return x.entry != y.entry ? x.entry < y.entry : x.rec < y.rec;
  });
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  for (uint32_t id : ids) {
    const Item& it = ix.items[id];
    const Entry& e = ix.entries[size_t(it.entry)];
    out->push_back(NetPickRecord{e.net, e.page, it.rec, it.offset, e.code});
  }
  return true;
}

std::vector<NetPickRecord> NetPickPages(const std::vector<NetPickRecord>& records, uint32_t pageCode) {
  std::vector<NetPickRecord> pages;
  for (const NetPickRecord& r : records)
    if (r.pageCode == pageCode && (pages.empty() || pages.back().net != r.net || pages.back().page != r.page))
      pages.push_back(r);
  return pages;
}

uint64_t NetPickIndexBuilds() { return g_builds.load(); }
