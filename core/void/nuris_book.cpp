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
// (3) A cut changes a few regions of many: entries are kept by slots in the
//     set's order, and a region taken out leaves its slot gone instead of
//     moving every later one. Blocks of slots keep a box holding the boxes
//     of their regions (everything when one never moves whole; boxes only
//     grow until the slots are laid out again), so a cut looks into the
//     blocks it may reach only.
#include "core/void/nuris_book.h"

#include <algorithm>
#include <cstring>
#include <limits>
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

size_t NurisBook::SlotOf(int32_t place) const {
  int32_t left = place;
  size_t b = 0;
  for (; left >= blockLive_[b]; ++b) left -= blockLive_[b];
  for (size_t slot = b * kBlock;; ++slot)
    if (!(flags_[slot] & kGone) && left-- == 0) return slot;
}

NurisBook::Entry NurisBook::operator[](int32_t place) const {
  const size_t slot = SlotOf(place);
  const uint8_t f = flags_[slot];
  return Entry{boxes_[slot], (f & kHoles) != 0, (f & kMovable) != 0, (f & kUnsettled) != 0, (f & kClean) != 0};
}

void NurisBook::Entries(std::vector<Entry>* out) const {
  out->clear();
  for (size_t slot = 0; slot < flags_.size(); ++slot) {
    const uint8_t f = flags_[slot];
    if (f & kGone) continue;
    out->push_back(Entry{boxes_[slot], (f & kHoles) != 0, (f & kMovable) != 0, (f & kUnsettled) != 0, (f & kClean) != 0});
  }
}

void NurisBook::Set(size_t slot, const Entry& e) {
  boxes_[slot] = e.box;
  flags_[slot] = FlagsOf(e);
  constexpr int32_t kLow = std::numeric_limits<int32_t>::min(), kHigh = std::numeric_limits<int32_t>::max();
  const MinMaxRect held = e.movable ? e.box : MinMaxRect{kLow, kLow, kHigh, kHigh};
  MinMaxRect& b = blockBoxes_[slot / kBlock];
  b = MinMaxRect{std::min(b.minx, held.minx), std::min(b.miny, held.miny), std::max(b.maxx, held.maxx),
                 std::max(b.maxy, held.maxy)};
}

void NurisBook::Reachable(const MinMaxRect& reach, std::vector<int32_t>* places) const {
  places->clear();
  int32_t before = 0;  // places in the blocks passed
  for (size_t b = 0; b < blockLive_.size(); ++b) {
    if (blockLive_[b] > 0 && BoxesMeet(blockBoxes_[b], reach)) {
      int32_t place = before;
      for (size_t slot = b * kBlock; slot < std::min(flags_.size(), (b + 1) * kBlock); ++slot) {
        if (flags_[slot] & kGone) continue;
        if (!(flags_[slot] & kMovable) || BoxesMeet(boxes_[slot], reach)) places->push_back(place);
        ++place;
      }
    }
    before += blockLive_[b];
  }
}

void NurisBook::Read(const Nuris* s) {
  std::vector<Entry> entries;
  entries.reserve(size_t(s->count));
  for (int32_t k = 0; k < s->count; ++k) entries.push_back(EntryOf((*s)[k], false));
  Take(s, entries);
}

void NurisBook::Take(const Nuris* s, const std::vector<Entry>& entries) {
  set_ = s;
  regions_.assign(s->Regions(), s->Regions() + s->count);
  Lay(entries);
  rows_.clear();
}

void NurisBook::Lay(const std::vector<Entry>& entries) {
  const size_t n = entries.size(), blocks = (n + kBlock - 1) / kBlock;
  boxes_.resize(n);
  flags_.resize(n);
  blockBoxes_.assign(blocks, MinMaxRect{kHeiroEmptyBoxMin, kHeiroEmptyBoxMin, kHeiroEmptyBoxMax, kHeiroEmptyBoxMax});
  blockLive_.assign(blocks, int32_t(kBlock));
  if (n % kBlock) blockLive_.back() = int32_t(n % kBlock);
  gone_ = 0;
  for (size_t k = 0; k < n; ++k) Set(k, entries[k]);
}

void NurisBook::Replace(int32_t place, const Nuri* r, const Entry& e) {
  DropRows(regions_[size_t(place)]);
  regions_[size_t(place)] = r;
  Set(SlotOf(place), e);
}

void NurisBook::Remove(int32_t place) {
  DropRows(regions_[size_t(place)]);
  const size_t slot = SlotOf(place);
  flags_[slot] |= kGone;
  --blockLive_[slot / kBlock];
  regions_.erase(regions_.begin() + place);
  // Half the slots gone: they are laid out again from the entries left.
  if (++gone_ * 2 > flags_.size()) {
    std::vector<Entry> entries;
    Entries(&entries);
    Lay(entries);
  }
}

void NurisBook::Forget() {
  set_ = nullptr;
  regions_.clear();
  boxes_.clear();
  flags_.clear();
  blockBoxes_.clear();
  blockLive_.clear();
  gone_ = 0;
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
  int32_t place = 0;
  for (size_t slot = 0; slot < flags_.size(); ++slot) {
    if (flags_[slot] & kGone) continue;
    Nuri* r = (*s)[place++];
    if (!(flags_[slot] & kUnsettled)) continue;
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
      Set(slot, EntryOf(r, false));
      DropRows(r);
    }
    flags_[slot] = uint8_t(open ? flags_[slot] | kUnsettled : flags_[slot] & ~kUnsettled);
    settled = settled && !open;
  }
  return settled;
}
