// The book of a working set (see nuris_book.h).
//
// NOTES ON THE DESIGN
//
// (1) The book holds the addresses of the set and of its regions as it last
//     saw them; it describes a set only while all of them are the same. The
//     void passes change their working set only by cuts and edge merges,
//     which keep the book up to date (a plain cut forgets it).
// (2) A region an edge merge changed gets a new entry, not clean: the merge
//     may take a turn-back's tip off a hole, and whether the holes lie apart
//     is to be found again.
#include "core/void/nuris_book.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/void/cleanup.h"
#include "core/void/nuri_bool_internal.h"

NurisBook::Entry NurisBook::EntryOf(const Nuri* r, bool clean) {
  const Heiro* outline = (*r)[0];
  Entry e{outline->box, r->count > 1, r->count == 1 && outline->count > 0 && HasCopySlots(outline), false, clean};
  for (int32_t k = 0; k < r->count && !e.unsettled; ++k) {
    const Heiro* h = (*r)[k];
    e.unsettled = h->count >= 2 ? h->settled == 0 : h->count == 1 && (*h)[0].mark != 0;
  }
  return e;
}

bool NurisBook::Describes(const Nuris* s) const {
  return s == set_ && size_t(s->count) == regions_.size() &&
         std::memcmp(s->Regions(), regions_.data(), regions_.size() * sizeof(const Nuri*)) == 0;
}

void NurisBook::Read(const Nuris* s) {
  std::vector<Entry> entries;
  entries.reserve(size_t(s->count));
  for (int32_t k = 0; k < s->count; ++k) entries.push_back(EntryOf((*s)[k], false));
  Take(s, std::move(entries));
}

void NurisBook::Take(const Nuris* s, std::vector<Entry> entries) {
  set_ = s;
  regions_.assign(s->Regions(), s->Regions() + s->count);
  entries_ = std::move(entries);
  rows_.clear();
}

void NurisBook::Replace(int32_t k, const Nuri* r, const Entry& e) {
  DropRows(regions_[size_t(k)]);
  regions_[size_t(k)] = r;
  entries_[size_t(k)] = e;
}

void NurisBook::Remove(int32_t k) {
  DropRows(regions_[size_t(k)]);
  regions_.erase(regions_.begin() + k);
  entries_.erase(entries_.begin() + k);
}

void NurisBook::DropRows(const Nuri* r) {
  for (size_t m = 0; m < rows_.size(); ++m)
    if (rows_[m].region == r) {
      rows_.erase(rows_.begin() + m);
      return;
    }
}

void NurisBook::Forget() {
  set_ = nullptr;
  regions_.clear();
  entries_.clear();
  rows_.clear();
}

const ContourRows& NurisBook::HoleRows(int32_t k, const Heiro* hole) {
  const Nuri* r = regions_[size_t(k)];
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const RegionRows& e) { return e.region == r; });
  if (it == rows_.end()) it = rows_.insert(rows_.end(), RegionRows{r, {}});
  for (const auto& rows : it->holes)
    if (rows->contour() == hole) return *rows;
  it->holes.push_back(std::make_unique<ContourRows>(hole));
  return *it->holes.back();
}

bool NurisBook::Merge(DDMContext* ctx, Nuris* s) {
  bool settled = true;
  for (int32_t k = 0; k < s->count; ++k) {
    Entry& e = entries_[size_t(k)];
    if (!e.unsettled) continue;
    Nuri* r = (*s)[k];
    bool changed = false, open = false;
    for (int32_t c = 0; c < r->count; ++c) {
      Heiro* h = (*r)[c];
      // A settled contour kept its shape since (see NurisMergeEdgesUnsettled).
      if (h->count >= 2 && h->settled != 0) continue;
      const int32_t before = h->count;
      HeiroMergeEdges(ctx, h);
      changed = changed || h->count != before;
      open = open || (h->count >= 2 && h->settled == 0);
    }
    if (changed) {
      e = EntryOf(r, false);
      DropRows(r);
    }
    e.unsettled = open;
    settled = settled && !open;
  }
  return settled;
}
