// Following the store's change journal for an index (journal_follower.h).
//
// NOTES ON THE DESIGN
//
// (1) A page is hashed by its fields and data, not its chain links, which
//     change as other pages come and go: a page written but the same to
//     the index is passed over.
// (2) A page can move (a re-size): it is then found at its new place by its
//     number, and its new place is watched from then on (movedTo_), so the
//     places of the build need no re-sorting.
#include "core/db/store/journal_follower.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/db/store/page_store_internal.h"
#include "core/db/store/work_file_internal.h"

namespace {

uint64_t PageHash(const DataPH* p) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  const auto mix = [&h](uint64_t v) { h = (h ^ v) * 0xFF51AFD7ED558CCDull, h ^= h >> 29; };
  mix(p->dataCode), mix(p->status), mix(uint64_t(uint32_t(p->max)) << 32 | uint32_t(p->cnt));
  for (int32_t a : p->area) mix(uint32_t(a));
  const auto* data = static_cast<const unsigned char*>(DAM_GetPageData(p));
  const size_t n = p->pageSize > kDataPHBytes ? p->pageSize - kDataPHBytes : 0;
  size_t i = 0;
  for (uint64_t w; i + 8 <= n; i += 8) std::memcpy(&w, data + i, 8), mix(w);
  for (; i < n; ++i) mix(data[i]);
  return h;
}

uint64_t OwnerKey(int32_t use, int32_t at) { return uint64_t(uint32_t(use)) << 32 | uint32_t(at); }

}  // namespace

JournalFollower::JournalFollower(WPSHandle store) : store_(store), generation_(WPS_Generation()) {}

bool JournalFollower::Current() const { return generation_ == WPS_Generation(); }

JournalFollower::Recording::Recording(JournalFollower& f) { DAM_RecordLookups(&f.seen_); }

JournalFollower::Recording::~Recording() { DAM_RecordLookups(nullptr); }

void JournalFollower::Watch(const DataPH* p, int32_t use, int32_t at, bool own) {
  auto [it, fresh] = watched_.try_emplace(p->pageNo, Watched{use, at});
  Watched& w = it->second;
  if (fresh) {
    w.from = WPS_Offset(store_, p), w.to = w.from + p->pageSize, w.hash = PageHash(p);
    if (built_) movedTo_[w.from] = p->pageNo;  // note 2
    else byOffset_.push_back({w.from, p->pageNo});
    return;
  }
  if (w.use == use && w.at == at) return;
  if (own && w.use == kLists) w.use = use, w.at = at;
  else if (use != kLists && w.use != kLists) w.use = kLists;
}

void JournalFollower::Drain(int32_t use, int32_t at) {
  for (const DataPH* p : seen_) Watch(p, use, at, false);
  seen_.clear();
}

void JournalFollower::Built(uint64_t journal) {
  seen_.clear();
  std::sort(byOffset_.begin(), byOffset_.end());
  journal_ = journal;
  built_ = true;
}

std::vector<DAMPageNo> JournalFollower::PagesIn(const std::vector<WpsRange>& ranges) const {
  std::vector<DAMPageNo> pages;
  const auto scan = [&](auto begin, auto end, const WpsRange& r) {
    // Blocks never overlap: only the last one starting at or before the
    // range can reach into it from before.
    auto it = std::upper_bound(begin, end, r.from, [](uint32_t v, const auto& e) { return v < e.first; });
    if (it != begin) --it;
    for (; it != end && it->first < r.to; ++it) {
      const Watched& w = watched_.at(it->second);
      if (w.from == it->first && w.to > r.from) pages.push_back(it->second);
    }
  };
  for (const WpsRange& r : ranges) {
    scan(byOffset_.begin(), byOffset_.end(), r);
    scan(movedTo_.begin(), movedTo_.end(), r);
  }
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
  return pages;
}

bool JournalFollower::Follow(uint64_t journal, const std::function<bool(int32_t use, int32_t at)>& redo) {
  std::vector<WpsRange> ranges;
  if (!built_ || !journal_ || !WPS_JournalWrittenSince(store_, journal_, &ranges)) return false;
  written_ = !ranges.empty();
  Recording recording(*this);
  std::set<uint64_t> redone;
  for (DAMPageNo no : PagesIn(ranges)) {
    Watched& w = watched_.at(no);
    const DataPH* p = DAM_LookupPage(store_, no);
    if (!p) return false;
    const uint32_t from = WPS_Offset(store_, p);
    const uint64_t hash = PageHash(p);
    if (from == w.from && hash == w.hash) continue;
    if (from != w.from) movedTo_[from] = no;
    w.from = from, w.to = from + p->pageSize, w.hash = hash;
    seen_.clear();  // the lookups above are of pages already watched
    if (w.use == kLists) return false;
    if (redone.insert(OwnerKey(w.use, w.at)).second && !redo(w.use, w.at)) return false;
  }
  seen_.clear();
  journal_ = journal;
  return true;
}
