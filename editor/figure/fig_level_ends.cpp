#include "editor/figure/fig_level_ends.h"

#include <algorithm>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "editor/figure/fig_kinds.h"

namespace {
constexpr size_t kMostRecords = size_t{1} << 26;
}

PdlLevelEnds::PdlLevelEnds(int16_t level, const std::function<bool(const QNFigRec&)>& keep) : level_(level) {
  size_t records = 0;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, level); page && records < kMostRecords;
       page = dam_NextPage(page, kKindFigLines, 1, level))
    records += static_cast<size_t>(std::max(dam_Get_cnt_of_DataPH(page), 0));
  // Two ends a record, the table at most half full.
  size_t slots = 64;
  while (slots < 4 * records) slots *= 2;
  Resize(slots);
  entries_.reserve(2 * records);
  int32_t rank = 0;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, level); page;
       page = dam_NextPage(page, kKindFigLines, 1, level)) {
    if (FigLineKind::Level(page) != level) continue;
    const int16_t serial = dam_GetPageNo(page);
    // A page met twice is a chain that runs round.
    if (!ranks_.emplace(serial, rank).second) {
      usable_ = false;
      return;
    }
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    const int32_t n = dam_Get_cnt_of_DataPH(page);
    // The table is larger than the cache and its slots are met at random:
    // the page's slots are fetched ahead before any is written.
    for (int32_t i = 0; i < n; ++i) {
      __builtin_prefetch(&slots_[Home(Key(recs[i].u.ends.x1, recs[i].u.ends.y1))], 1);
      __builtin_prefetch(&slots_[Home(Key(recs[i].u.ends.x2, recs[i].u.ends.y2))], 1);
    }
    for (int32_t i = 0; i < n; ++i) {
      const QNFigRec& r = recs[i];
      if (!keep(r)) continue;
      Add({r.u.ends.x1, r.u.ends.y1}, {rank, i, serial, 0});
      if (r.u.ends.x1 != r.u.ends.x2 || r.u.ends.y1 != r.u.ends.y2) Add({r.u.ends.x2, r.u.ends.y2}, {rank, i, serial, 1});
    }
    ++rank;
  }
}

bool PdlLevelEnds::RankOf(int16_t serial, int32_t* rank) const {
  const auto it = ranks_.find(serial);
  if (it == ranks_.end()) return false;
  *rank = it->second;
  return true;
}

const QNFigRec& PdlLevelEnds::Record(const Hit& h) {
  return static_cast<const QNFigRec*>(DAM_GetPageData(dam_GetDataInPage(kKindFigLines, h.serial)))[h.index];
}

void PdlLevelEnds::Add(FmtXY p, Hit h) {
  // Never more than half full (a page may hold more than its count said).
  if (2 * (entries_.size() + 1) > slots_.size()) Resize(slots_.size() * 2);
  const uint64_t key = Key(p.x, p.y);
  Slot& s = slots_[SlotOf(key)];
  entries_.push_back({h, s.head});
  s = Slot{key, static_cast<int32_t>(entries_.size()) - 1};
}

// Fibonacci hashing: the product's top bits pick the slot.
void PdlLevelEnds::Resize(size_t slots) {
  std::vector<Slot> old(slots, Slot{0, -1});
  old.swap(slots_);
  shift_ = 64;
  for (size_t n = slots_.size(); n > 1; n >>= 1) --shift_;
  for (const Slot& s : old)
    if (s.head >= 0) slots_[SlotOf(s.key)] = s;
}
