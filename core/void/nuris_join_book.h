// What the joins of an accumulating set keep knowing about its regions'
// holes from one join to the next: each region's holes in runs of
// neighbours, each run with a box holding its holes' boxes, so a join looks
// into the runs its outline may reach and moves the others whole. Only the
// indexed path of the booleans keeps one; a set the book does not describe
// is read afresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/void/heiro.h"

// The holes of a region (contours 1 on, in order) in runs of neighbours.
class HoleRuns {
 public:
  struct Run {
    int32_t count = 0;
    // Holds every hole's box (a hole without vertices has the empty box,
    // min above max, which this holds too).
    MinMaxRect box{kHeiroEmptyBoxMin, kHeiroEmptyBoxMin, kHeiroEmptyBoxMax, kHeiroEmptyBoxMax};
    bool empty = false;  // a hole without vertices among them
    bool roles = true;   // every one with the role of a hole
  };
  // Runs longer than this are not made by joining two.
  static constexpr int32_t kLength = 32;

  // The runs of R's holes, read afresh.
  void Read(const Nuri* r);
  // Room for that many runs.
  void Reserve(size_t runs) { runs_.reserve(runs); }
  // Adds N holes after the last, read one by one.
  void Append(Heiro* const* holes, int32_t n);
  // Adds a run of holes after the last, joined to the last run when both
  // fit in one.
  void Append(const Run& run);
  const std::vector<Run>& runs() const { return runs_; }
  // The holes described, and whether one of them has no vertices.
  int32_t holes() const { return holes_; }
  bool AnyEmpty() const;

 private:
  std::vector<Run> runs_;
  int32_t holes_ = 0;
};

class NurisJoinBook {
 public:
  // Whether the book was last brought up to date with this very set, its
  // regions holding as many holes as it says.
  bool Describes(const Nuris* s) const;
  // Reads every region of the set.
  void Read(const Nuris* s);
  // Takes the runs of every region of the set, in order.
  void Take(const Nuris* s, std::vector<HoleRuns> runs);
  void Forget();
  // The runs of the region at a place of the set described.
  HoleRuns& operator[](int32_t place) { return runs_[size_t(place)]; }

 private:
  const Nuris* set_ = nullptr;
  std::vector<const Nuri*> regions_;  // by place in the set
  std::vector<HoleRuns> runs_;
};
