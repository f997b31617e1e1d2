// The picks' index of the pages of one kind (kind_pick_index.h).
//
// NOTES ON THE DESIGN
//
// (1) One entry per page of the kind, its records kept by their boxes
//     (record_grid.h). The kind's chain is the caller's to walk: an answer
//     names records by page, so the order of the pages is the walk's own.
// (2) Pages come into the chain without a write the index watches (a new
//     page is linked, not written into a watched one): each use after a
//     write anywhere in the store looks the chain over and indexes the
//     pages it does not know. A watched page
//     that is gone builds the index again; one written indexes it again.
#include "core/select/kind_pick_index.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "core/db/store/journal_follower.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store_internal.h"
#include "core/select/followed_index.h"
#include "core/select/record_grid.h"

namespace {

constexpr int32_t kEntryUse = 0;

struct Index {
  Index(WPSHandle store, KindRecordBox b, KindPageBox pb) : follow(store), box(b), pageBox(pb) {}
  JournalFollower follow;
  KindRecordBox box;  // one of the two
  KindPageBox pageBox;
  std::vector<DAMPageNo> entries;
  std::shared_ptr<const std::vector<int32_t>> entryOf = std::make_shared<std::vector<int32_t>>();
  RecordGrid grid;
};

std::mutex g_mutex;

struct Kind {
  FollowedIndexes<Index> indexes;
  std::atomic<uint64_t> builds{0};
};

Kind& KindOf(int kind) {
  static auto* m = new std::map<int, Kind>;
  return (*m)[kind];
}

void PageItems(Index& ix, int32_t e, const DataPH* page) {
  if (ix.pageBox) {
    int64_t b[4];
    ix.grid.Add(e, 0, 0, ix.pageBox(page, b) ? b : nullptr);
    return;
  }
  for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(page); i < n; ++i) {
    int64_t b[4];
    ix.grid.Add(e, i, 0, ix.box(page, i, b) ? b : nullptr);
  }
}

// The entry of a page in entryOf, or -1. The pages of a kind differ in
// their serials; a page gone, whose serial a new one may take, builds the
// index again or is indexed again as written (note 2).
int32_t EntryOf(const std::vector<int32_t>& entryOf, DAMPageNo no) {
  const uint32_t serial = DAM_GetSerial(no);
  return serial < entryOf.size() ? entryOf[serial] : -1;
}

// Indexes the pages of the chain the index does not know (note 2).
void AddNewPages(Index& ix, int kind) {
  std::shared_ptr<std::vector<int32_t>> grown;
  for (DataPH* p = dam_NextPage(nullptr, kind, 0, 0); p; p = dam_NextPage(p, kind, 0, 0)) {
    if (EntryOf(grown ? *grown : *ix.entryOf, p->pageNo) >= 0) continue;
    if (!grown) grown = std::make_shared<std::vector<int32_t>>(*ix.entryOf);
    const auto e = int32_t(ix.entries.size());
    const uint32_t serial = DAM_GetSerial(p->pageNo);
    if (serial >= grown->size()) grown->resize(serial + 1, -1);
    ix.entries.push_back(p->pageNo);
    (*grown)[serial] = e;
    ix.follow.Watch(p, kEntryUse, e, true);
    PageItems(ix, e, p);
  }
  if (grown) ix.entryOf = std::move(grown);  // answers given before keep theirs
}

std::unique_ptr<Index> Build(int kind, KindRecordBox box, KindPageBox pageBox, WPSHandle store, uint64_t journal) {
  ++KindOf(kind).builds;
  auto ix = std::make_unique<Index>(store, box, pageBox);
  AddNewPages(*ix, kind);
  ix->follow.Built(journal);
  ix->grid.Lay();
  return ix;
}

// Indexes entry e's page again; false when it is gone.
bool Redo(Index& ix, int32_t e) {
  const DataPH* page = DAM_LookupPage(ix.follow.Store(), ix.entries[size_t(e)]);
  if (!page) return false;
  ix.grid.Drop(e);
  PageItems(ix, e, page);
  ix.follow.Drain(kEntryUse, e);
  return true;
}

bool Refresh(Index& ix, int kind, uint64_t journal) {
  if (!ix.follow.Follow(journal, [&](int32_t, int32_t e) { return Redo(ix, e); })) return false;
  if (ix.follow.StoreWritten()) AddNewPages(ix, kind);
  ix.grid.Settle();
  return true;
}

}  // namespace

bool KindPickHits::Of(const DataPH* page, std::span<const int32_t>* near) const {
  const int32_t entry = entryOf_ ? EntryOf(*entryOf_, page->pageNo) : -1;
  if (entry < 0) return false;
  const auto [b, e] = std::equal_range(recs_.begin(), recs_.end(), std::pair<int32_t, int32_t>{entry, 0},
                                       [](const auto& x, const auto& y) { return x.first < y.first; });
  *near = std::span<const int32_t>(flat_).subspan(size_t(b - recs_.begin()), size_t(e - b));
  return true;
}

int32_t KindPickHits::Next(std::span<const int32_t> near, int32_t i, int32_t stop, int32_t n) {
  const auto at = std::lower_bound(near.begin(), near.end(), i);
  const int32_t to = at == near.end() ? n : std::min(*at, n);
  return stop >= i && stop < to ? stop : to;
}

bool KindPickQuery(int kind, KindRecordBox box, KindPageBox pageBox, const int64_t q[4], KindPickHits* out) {
  out->entryOf_.reset(), out->recs_.clear(), out->flat_.clear();
  const WPSHandle store = DAM_GetStoreHandle();
  if (!store) return false;
  std::lock_guard<std::mutex> lock(g_mutex);
  const Index* ix = KindOf(kind).indexes.Get(
      store, [&](const Index& kept) { return kept.box == box && kept.pageBox == pageBox; },
      [&](Index& kept, uint64_t journal) { return Refresh(kept, kind, journal); },
      [&](uint64_t journal) { return Build(kind, box, pageBox, store, journal); });
  if (!ix) return false;
  std::vector<uint32_t> ids;
  ix->grid.Query(q, &ids);
  for (uint32_t id : ids) {
    const RecordGrid::Item& it = ix->grid.At(id);
    out->recs_.push_back({it.entry, it.rec});
    out->flat_.push_back(it.rec);
  }
  out->entryOf_ = ix->entryOf;
  return true;
}

bool KindPickRecords(int kind, KindRecordBox box, const int64_t q[4], KindPickHits* out) {
  return KindPickQuery(kind, box, nullptr, q, out);
}

bool KindPickPages(int kind, KindPageBox box, const int64_t q[4], KindPickHits* out) {
  return KindPickQuery(kind, nullptr, box, q, out);
}

uint64_t KindPickIndexBuilds(int kind) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return KindOf(kind).builds.load();
}
