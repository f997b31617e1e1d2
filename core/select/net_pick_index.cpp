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
// (3) The records' boxes live in a grid (record_grid.h); the index is
//     kept per store and backs off when it cannot follow the writes
//     between two picks (followed_index.h).
#include "core/select/net_pick_index.h"

#include <algorithm>
#include <atomic>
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
#include "core/select/followed_index.h"
#include "core/select/net_scan_internal.h"
#include "core/select/record_grid.h"
#include "core/tables/line_table.h"

namespace {

constexpr int32_t kEntryUse = 0;

struct Entry {
  int32_t net, page;
  DAMPageNo no;
  uint32_t code;
};

struct Index {
  explicit Index(WPSHandle store) : follow(store) {}
  JournalFollower follow;
  DAMPageNo root = 0;
  std::vector<Entry> entries;
  RecordGrid grid;
  std::set<int32_t> rows;
};

std::mutex g_mutex;
std::atomic<uint64_t> g_builds{0};

FollowedIndexes<Index>& Indexes() {
  static auto* m = new FollowedIndexes<Index>;
  return *m;
}

// The items of entry e from its page; strings their points do not bound in
// every answer.
void PageItems(DDMContext* ctx, Index& ix, int32_t e, void* page) {
  const Entry& entry = ix.entries[size_t(e)];
  for (ScanRecords it(ctx, page, entry.code, 0); it.Record(); it.Next()) {
    void* record = it.Record();
    const auto offset = int32_t(static_cast<char*>(record) - static_cast<char*>(page));
    int64_t box[4];
    if (entry.code == kPageCodeRats) {
      const auto* r = static_cast<const Rats*>(record);
      ix.rows.insert(r->lineNo);
      box[0] = std::min(r->x1, r->x2), box[1] = std::min(r->y1, r->y2);
      box[2] = std::max(r->x1, r->x2), box[3] = std::max(r->y1, r->y2);
      ix.grid.Add(e, it.Index(), 0, box);
    } else {
      const auto* s = static_cast<const SigStringData*>(record);
      if (s->kind != kSigKindString) continue;
      ix.rows.insert(s->lineNo);
      ix.grid.Add(e, it.Index(), offset, SIG_PlainStringBox(record, 0, box) ? box : nullptr);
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
        f.Watch(DAM_GetPageHeader(page), kEntryUse, e, true);
        PageItems(ctx, *ix, e, page);
        f.Drain(kEntryUse, e);
      }
    }
    f.Drain(JournalFollower::kLists, 0);
  }
  f.Watch(DAM_GetPageHeader(root), JournalFollower::kLists, 0, false);
  f.Built(journal);
  ix->grid.Lay();
  return ix;
}

// Indexes entry e's page again; false when it is gone or of another kind.
bool Redo(DDMContext* ctx, Index& ix, int32_t e) {
  const Entry& entry = ix.entries[size_t(e)];
  DataPH* header = DAM_LookupPage(ix.follow.Store(), entry.no);
  if (!header || header->dataCode != entry.code) return false;
  ix.grid.Drop(e);
  PageItems(ctx, ix, e, DAM_GetPageData(header));
  ix.follow.Drain(kEntryUse, e);
  return true;
}

bool Refresh(DDMContext* ctx, Index& ix, uint64_t journal) {
  if (!ix.follow.Follow(journal, [&](int32_t, int32_t e) { return Redo(ctx, ix, e); })) return false;
  ix.grid.Settle();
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
  const DAMPageNo rootNo = DAM_GetPageNo(ctx->dam, root);
  const Index* ix = Indexes().Get(
      store, [&](const Index& kept) { return kept.root == rootNo; },
      [&](Index& kept, uint64_t journal) { return Refresh(ctx, kept, journal); },
      [&](uint64_t journal) { return Build(ctx, root, store, journal); });
  if (!ix) return false;

  const int64_t grow = std::max<int64_t>(reach, 0) + Widest(ctx, *ix) + 1;
  const int64_t q[4] = {int64_t{p.x} - grow, int64_t{p.y} - grow, int64_t{p.x} + grow, int64_t{p.y} + grow};
  std::vector<uint32_t> ids;
  ix->grid.Query(q, &ids);
  for (uint32_t id : ids) {
    const RecordGrid::Item& it = ix->grid.At(id);
    const Entry& e = ix->entries[size_t(it.entry)];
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
