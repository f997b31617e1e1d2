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
//     moving every later one. Blocks of slots keep bit sets of their slots
//     (live, fixed: the region may not move whole, unsettled), so a place is
//     the live slots before it, counted by blocks and bits.
// (4) A block's box holds the boxes of its regions that may move whole
//     (boxes only grow until the slots are laid out again): a reach that
//     misses it misses each of them, and only the block's fixed regions,
//     which every cut visits, are listed from it. The places listed are the
//     same as those of a look at every slot.
// (5) A region replaced by what a cut left of it keeps the rows of the holes
//     the result still holds: those are its own records lent to the result
//     (nuri_difference_indexed.cpp), their vertices untouched, and rows
//     depend on the vertices alone (contour_clearance.cpp, note 5). The
//     result's other contours were made while every hole of the region was
//     alive, so none lies at the address of one of them.
#include "core/void/nuris_book.h"

#include <algorithm>
#include <bit>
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

namespace {

int Count(uint32_t bits) { return std::popcount(bits); }
uint32_t Below(size_t bit) { return (uint32_t{1} << bit) - 1; }
uint32_t Bit(size_t slot, size_t block) { return uint32_t{1} << (slot % block); }

}  // namespace

size_t NurisBook::SlotOf(int32_t place) const {
  int32_t left = place;
  size_t b = 0;
  for (; left >= liveCount_[b]; ++b) left -= liveCount_[b];
  uint32_t bits = live_[b];
  for (; left > 0; --left) bits &= bits - 1;
  return b * kBlock + size_t(std::countr_zero(bits));
}

NurisBook::Entry NurisBook::operator[](int32_t place) const {
  const size_t slot = SlotOf(place);
  const uint8_t f = flags_[slot];
  return Entry{boxes_[slot], (f & kHoles) != 0, (f & kMovable) != 0, (f & kUnsettled) != 0, (f & kClean) != 0};
}

void NurisBook::Entries(std::vector<Entry>* out) const {
  out->clear();
  for (size_t slot = 0; slot < flags_.size(); ++slot) {
    if (!(live_[slot / kBlock] & Bit(slot, kBlock))) continue;
    const uint8_t f = flags_[slot];
    out->push_back(Entry{boxes_[slot], (f & kHoles) != 0, (f & kMovable) != 0, (f & kUnsettled) != 0, (f & kClean) != 0});
  }
}

void NurisBook::Set(size_t slot, const Entry& e) {
  boxes_[slot] = e.box;
  flags_[slot] = FlagsOf(e);
  const size_t b = slot / kBlock;
  const uint32_t bit = Bit(slot, kBlock);
  fixed_[b] = e.movable ? fixed_[b] & ~bit : fixed_[b] | bit;
  unsettled_[b] = e.unsettled ? unsettled_[b] | bit : unsettled_[b] & ~bit;
  if (!e.movable) return;
  MinMaxRect& box = blockBoxes_[b];
  box = MinMaxRect{std::min(box.minx, e.box.minx), std::min(box.miny, e.box.miny), std::max(box.maxx, e.box.maxx),
                   std::max(box.maxy, e.box.maxy)};
}

void NurisBook::SetUnsettled(size_t slot, bool unsettled) {
  const size_t b = slot / kBlock;
  const uint32_t bit = Bit(slot, kBlock);
  flags_[slot] = uint8_t(unsettled ? flags_[slot] | kUnsettled : flags_[slot] & ~kUnsettled);
  unsettled_[b] = unsettled ? unsettled_[b] | bit : unsettled_[b] & ~bit;
}

void NurisBook::Reachable(const MinMaxRect& reach, std::vector<int32_t>* places) const {
  places->clear();
  int32_t before = 0;  // places in the blocks passed
  for (size_t b = 0; b < live_.size(); ++b) {
    const uint32_t live = live_[b];
    // Every region that may not move whole; those that may, where the
    // block's box meets the reach (note 4).
    uint32_t bits = BoxesMeet(blockBoxes_[b], reach) ? live : live & fixed_[b];
    for (; bits; bits &= bits - 1) {
      const size_t bit = size_t(std::countr_zero(bits)), slot = b * kBlock + bit;
      if ((fixed_[b] >> bit & 1) || BoxesMeet(boxes_[slot], reach)) places->push_back(before + Count(live & Below(bit)));
    }
    before += liveCount_[b];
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
  live_.assign(blocks, ~uint32_t{0});
  liveCount_.assign(blocks, int32_t(kBlock));
  if (n % kBlock) {
    live_.back() = Below(n % kBlock);
    liveCount_.back() = int32_t(n % kBlock);
  }
  fixed_.assign(blocks, 0);
  unsettled_.assign(blocks, 0);
  gone_ = 0;
  for (size_t k = 0; k < n; ++k) Set(k, entries[k]);
}

void NurisBook::Replace(int32_t place, const Nuri* r, const Entry& e) {
  KeepRows(regions_[size_t(place)], r);
  regions_[size_t(place)] = r;
  Set(SlotOf(place), e);
}

void NurisBook::Remove(int32_t place) {
  DropRows(regions_[size_t(place)]);
  const size_t slot = SlotOf(place);
  live_[slot / kBlock] &= ~Bit(slot, kBlock);
  --liveCount_[slot / kBlock];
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
  live_.clear();
  liveCount_.clear();
  fixed_.clear();
  unsettled_.clear();
  blockBoxes_.clear();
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

void NurisBook::KeepRows(const Nuri* old, const Nuri* r) {
  auto it = std::find_if(rows_.begin(), rows_.end(), [&](const RegionRows& e) { return e.region == old; });
  if (it == rows_.end()) return;
  // The rows of contours R still holds stay, R's now (note 5).
  std::erase_if(it->holes, [&](const std::unique_ptr<ContourRows>& rows) {
    return std::find(r->Contours(), r->Contours() + r->count, rows->contour()) == r->Contours() + r->count;
  });
  it->region = r;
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
  int32_t before = 0;  // places in the blocks passed
  for (size_t b = 0; b < live_.size(); ++b) {
    const uint32_t live = live_[b];
    for (uint32_t bits = live & unsettled_[b]; bits; bits &= bits - 1) {
      const size_t bit = size_t(std::countr_zero(bits)), slot = b * kBlock + bit;
      Nuri* r = (*s)[before + Count(live & Below(bit))];
      bool changed = false, open = false;
      for (int32_t c = 0; c < r->count; ++c) {
        Heiro* h = (*r)[c];
        // A settled contour kept its shape since (see NurisMergeEdgesUnsettled).
        if (h->count >= 2 && h->settled != 0) continue;
        const int32_t count = h->count;
        HeiroMergeEdges(ctx, h);
        changed = changed || h->count != count;
        open = open || (h->count >= 2 && h->settled == 0);
      }
      if (changed) {
        Set(slot, EntryOf(r, false));
        DropRows(r);
      }
      SetUnsettled(slot, open);
      settled = settled && !open;
    }
    before += liveCount_[b];
  }
  return settled;
}
