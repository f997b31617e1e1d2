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
#include "core/void/void_box.h"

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

uint8_t NurisBook::FlagsOf(const Entry& e) {
  return uint8_t((e.holes ? kHoles : 0) | (e.movable ? kMovable : 0) | (e.unsettled ? kUnsettled : 0) |
                 (e.clean ? kClean : 0));
}

NurisBook::Entry NurisBook::operator[](int32_t k) const {
  const uint8_t f = flags_[size_t(k)];
  return Entry{boxes_[size_t(k)], (f & kHoles) != 0, (f & kMovable) != 0, (f & kUnsettled) != 0, (f & kClean) != 0};
}

void NurisBook::Set(size_t k, const Entry& e) {
  boxes_[k] = e.box;
  flags_[k] = FlagsOf(e);
}

void NurisBook::Reachable(const MinMaxRect& reach, std::vector<int32_t>* places) const {
  places->clear();
  for (size_t k = 0; k < flags_.size(); ++k)
    if (!(flags_[k] & kMovable) || BoxesMeet(boxes_[k], reach)) places->push_back(int32_t(k));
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
  boxes_.resize(entries.size());
  flags_.resize(entries.size());
  for (size_t k = 0; k < entries.size(); ++k) Set(k, entries[k]);
  rows_.clear();
}

void NurisBook::Replace(int32_t k, const Nuri* r, const Entry& e) {
  DropRows(regions_[size_t(k)]);
  regions_[size_t(k)] = r;
  Set(size_t(k), e);
}

void NurisBook::Remove(int32_t k) {
  DropRows(regions_[size_t(k)]);
  regions_.erase(regions_.begin() + k);
  boxes_.erase(boxes_.begin() + k);
  flags_.erase(flags_.begin() + k);
}

void NurisBook::Forget() {
  set_ = nullptr;
  regions_.clear();
  boxes_.clear();
  flags_.clear();
  rows_.clear();
}

void NurisBook::DropRows(const Nuri* r) {
  for (size_t m = 0; m < rows_.size(); ++m)
    if (rows_[m].region == r) {
      rows_.erase(rows_.begin() + m);
      return;
    }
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
    if (!(flags_[size_t(k)] & kUnsettled)) continue;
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
      Set(size_t(k), EntryOf(r, false));
      DropRows(r);
    }
    flags_[size_t(k)] = uint8_t(open ? flags_[size_t(k)] | kUnsettled : flags_[size_t(k)] & ~kUnsettled);
    settled = settled && !open;
  }
  return settled;
}
