// The book of an accumulating set's holes (see nuris_join_book.h).
//
// NOTES ON THE DESIGN
//
// (1) A run's box is the smallest and largest of its holes' box corners, so
//     every hole's box lies within it, corner by corner: a box that meets no
//     run's box (grown by a reach) meets none of its holes' boxes either.
// (2) The book holds the addresses of the set and of its regions as it last
//     saw them; it describes a set only while all of them are the same and
//     each region holds the holes it says. Only the joins change an
//     accumulating set until it is cut from the fill, and they keep the book
//     up to date; the holes of its regions are not changed in place.
// (3) Neighbouring runs are joined while they fit in one, so a region's
//     holes take about one run for every half of the longest run, however
//     the joins before added them.
#include "core/void/nuris_join_book.h"

#include <algorithm>
#include <cstring>
#include <utility>

void HoleRuns::Read(const Nuri* r) {
  runs_.clear();
  holes_ = 0;
  Append(r->Contours() + 1, r->count - 1);
}

void HoleRuns::Append(Heiro* const* holes, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    const Heiro* h = holes[k];
    Append(Run{1, h->box, h->count == 0, h->role == kHeiroHole});
  }
}

void HoleRuns::Append(const Run& run) {
  if (run.count == 0) return;
  holes_ += run.count;
  if (runs_.empty() || runs_.back().count + run.count > kLength) {
    runs_.push_back(run);
    return;
  }
  Run& last = runs_.back();
  last.count += run.count;
  last.box = MinMaxRect{std::min(last.box.minx, run.box.minx), std::min(last.box.miny, run.box.miny),
                        std::max(last.box.maxx, run.box.maxx), std::max(last.box.maxy, run.box.maxy)};
  last.empty = last.empty || run.empty;
  last.roles = last.roles && run.roles;
}

bool HoleRuns::AnyEmpty() const {
  return std::any_of(runs_.begin(), runs_.end(), [](const Run& run) { return run.empty; });
}

bool NurisJoinBook::Describes(const Nuris* s) const {
  if (s != set_ || size_t(s->count) != regions_.size() ||
      std::memcmp(s->Regions(), regions_.data(), regions_.size() * sizeof(const Nuri*)) != 0)
    return false;
  for (size_t k = 0; k < regions_.size(); ++k)
    if (regions_[k]->count != runs_[k].holes() + 1) return false;
  return true;
}

void NurisJoinBook::Read(const Nuris* s) {
  std::vector<HoleRuns> runs(size_t(s->count));
  for (int32_t k = 0; k < s->count; ++k) runs[size_t(k)].Read((*s)[k]);
  Take(s, std::move(runs));
}

void NurisJoinBook::Take(const Nuris* s, std::vector<HoleRuns> runs) {
  set_ = s;
  regions_.assign(s->Regions(), s->Regions() + s->count);
  runs_ = std::move(runs);
}

void NurisJoinBook::Forget() {
  set_ = nullptr;
  regions_.clear();
  runs_.clear();
}
