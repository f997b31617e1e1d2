// The real-time check's index of strings and vias (realtime_check_index.h).
//
// NOTES ON THE DESIGN
//
// (1) One entry per string or via page of a net group's list, in the order
//     the check walks them (group, then list slot), so what a query yields
//     comes in the walk's order and the first violation found stays the
//     same. The root, the groups and the pages read to find them are the
//     lists: a change to them builds the index again; a change to an
//     entry's page reads that page again.
// (2) Items are compact and scanned in full on each query: a board of a
//     hundred thousand strings scans in well under the check's budget, and
//     an entry read again keeps its place in the order.
// (3) Pages are kept by number and resolved on a query only for the entries
//     it yields: a page that moved is found where it is now.
#include "core/editops/realtime_check_index.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "core/db/store/journal_follower.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/root_pages.h"

namespace {

constexpr int32_t kEntryUse = 0;

struct StringItem {
  MinMaxRect rect;
  int32_t offset;  // in the page's data
  int16_t level;
  bool tapers;
};
struct ViaItem {
  int32_t x, y, viaNo, offset;
};
struct Entry {
  int32_t group;  // position in the root's net list
  DAMPageNo no;
  uint32_t code;
  std::vector<StringItem> strings;
  std::vector<ViaItem> vias;
};

uint64_t g_builds = 0;

}  // namespace

class RtDesignIndex {
 public:
  explicit RtDesignIndex(WPSHandle store) : follow(store) {}
  JournalFollower follow;
  DAMPageNo root = 0;
  std::vector<Entry> entries;
  std::vector<int32_t> viaRows;
};

namespace {

void ReadEntry(DDMContext* ctx, Entry& e, void* page) {
  e.strings.clear(), e.vias.clear();
  const auto offset = [page](const void* rec) {
    return int32_t(static_cast<const char*>(rec) - static_cast<const char*>(page));
  };
  if (e.code == kPageCodeSigString) {
    RtForPageStrings(ctx, page, [&](const SigStringData* s) {
      if (RtSigLive(s->status))
        e.strings.push_back({{s->minx, s->miny, s->maxx, s->maxy}, offset(s), s->level, RtHasTapers(s)});
    });
  } else {
    RtForPageVias(page, [&](const SigVia* v) { e.vias.push_back({v->x, v->y, v->viaNo, offset(v)}); });
  }
}

void CollectViaRows(RtDesignIndex& ix) {
  std::set<int32_t> rows;
  for (const Entry& e : ix.entries)
    for (const ViaItem& v : e.vias) rows.insert(v.viaNo);
  ix.viaRows.assign(rows.begin(), rows.end());
}

std::unique_ptr<RtDesignIndex> Build(DDMContext* ctx, WPSHandle store, uint64_t journal) {
  ++g_builds;
  auto ix = std::make_unique<RtDesignIndex>(store);
  JournalFollower& f = ix->follow;
  {
    JournalFollower::Recording recording(f);
    for (int32_t g = 0, count = NetListCount(ctx); g < count; ++g) {
      const NetGrpData* grp = NetListGroup(ctx, g);
      if (!grp) continue;
      f.Watch(DAM_GetPageHeader(grp), JournalFollower::kLists, 0, false);
      for (int32_t j = 0, room = NetGrpListRoom(grp); j < room; ++j) {
        const DAMPageNo no = NetGrpPageAt(grp, j);
        if (no == 0) continue;
        f.Drain(JournalFollower::kLists, 0);
        DataPH* h = DAM_LookupPage(store, no);
        if (!h || (h->dataCode != kPageCodeSigString && h->dataCode != kPageCodeSigVia)) continue;
        const auto e = int32_t(ix->entries.size());
        ix->entries.push_back(Entry{g, no, h->dataCode, {}, {}});
        f.Watch(h, kEntryUse, e, true);
        ReadEntry(ctx, ix->entries.back(), DAM_GetPageData(h));
        f.Drain(kEntryUse, e);
      }
    }
    f.Drain(JournalFollower::kLists, 0);
  }
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  ix->root = DAM_GetPageNo(ctx->dam, root);
  f.Watch(DAM_GetPageHeader(root), JournalFollower::kLists, 0, false);
  f.Built(journal);
  CollectViaRows(*ix);
  return ix;
}

// Reads entry e's page again; false when it is gone or of another kind.
bool Redo(DDMContext* ctx, RtDesignIndex& ix, int32_t e, bool* vias) {
  Entry& entry = ix.entries[size_t(e)];
  DataPH* h = DAM_LookupPage(ix.follow.Store(), entry.no);
  if (!h || h->dataCode != entry.code) return false;
  ReadEntry(ctx, entry, DAM_GetPageData(h));
  ix.follow.Drain(kEntryUse, e);
  *vias = *vias || entry.code == kPageCodeSigVia;
  return true;
}

std::map<WPSHandle, std::unique_ptr<RtDesignIndex>>& Indexes() {
  static auto* m = new std::map<WPSHandle, std::unique_ptr<RtDesignIndex>>;
  return *m;
}

// Resolves an entry's group and page for a query, once per entry (note 3).
struct Resolver {
  DDMContext* ctx;
  WPSHandle store;
  int32_t group = -1;
  const NetGrpData* grp = nullptr;
  bool Open(const Entry& e, const char** data) {
    if (e.group != group) group = e.group, grp = NetListGroup(ctx, e.group);
    const DataPH* h = grp ? DAM_LookupPage(store, e.no) : nullptr;
    *data = h ? static_cast<const char*>(DAM_GetPageData(h)) : nullptr;
    return *data != nullptr;
  }
};

}  // namespace

const RtDesignIndex* RtIndexOf(DDMContext* ctx) {
  if (!ctx || !ctx->dam) return nullptr;
  const WPSHandle store = ctx->dam->store;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  if (!store || !root) return nullptr;
  std::erase_if(Indexes(), [&](const auto& e) { return e.first != store && !e.second->follow.Current(); });
  const uint64_t journal = WPS_JournalSync(store);  // before anything is read
  std::unique_ptr<RtDesignIndex>& ix = Indexes()[store];
  if (!journal) {
    ix.reset();
    return nullptr;
  }
  const bool same = ix && ix->follow.Current() && ix->root == DAM_GetPageNo(ctx->dam, root);
  bool vias = false;
  if (same && ix->follow.Follow(journal, [&](int32_t, int32_t e) { return Redo(ctx, *ix, e, &vias); })) {
    if (vias) CollectViaRows(*ix);
  } else {
    ix = Build(ctx, store, journal);
  }
  return ix.get();
}

void RtIndexStrings(DDMContext* ctx, const RtDesignIndex& ix, int16_t level, const LtrbRect& area,
                    std::vector<RtLevelString>* out) {
  out->clear();
  Resolver r{ctx, ix.follow.Store()};
  for (const Entry& e : ix.entries) {
    const char* data = nullptr;
    for (const StringItem& s : e.strings) {
      if (s.level != level || (!s.tapers && !RtMeets(area, s.rect))) continue;
      if (!data && !r.Open(e, &data)) break;
      out->push_back({r.grp, data + s.offset, s.rect, s.tapers});
    }
  }
}

const std::vector<int32_t>& RtIndexViaRows(const RtDesignIndex& ix) { return ix.viaRows; }

void RtIndexVias(DDMContext* ctx, const RtDesignIndex& ix, const LtrbRect& area, int32_t reachX, int32_t reachY,
                 const std::function<void(const NetGrpData&, const SigVia*)>& fn) {
  const int64_t left = int64_t{area.left} - reachX, right = int64_t{area.right} + reachX;
  const int64_t bottom = int64_t{area.bottom} - reachY, top = int64_t{area.top} + reachY;
  Resolver r{ctx, ix.follow.Store()};
  for (const Entry& e : ix.entries) {
    const char* data = nullptr;
    for (const ViaItem& v : e.vias) {
      if (v.x < left || v.x > right || v.y < bottom || v.y > top) continue;
      if (!data && !r.Open(e, &data)) break;
      fn(*r.grp, reinterpret_cast<const SigVia*>(data + v.offset));
    }
  }
}

uint64_t RtIndexBuilds() { return g_builds; }
