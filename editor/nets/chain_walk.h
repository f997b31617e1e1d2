// The chain walk of the chain length: from the start segment, through the
// net's segments joined end to end, to the segment whose ends are the end
// line's. At a point with several unused segments the first is followed and
// the point remembered; a dead end backs up to the last such point and
// follows its next segment. A change of level is followed only where the
// join test allows it.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/base/check/drc_records.h"
#include "core/base/geometry/geometry_types.h"

// The most segments a chain holds.
inline constexpr int32_t kChainMax = 10000;

struct ChainSegment {
  const void* string;  // the signal string of the segment
  int32_t point;       // its first point in that string
  int32_t length;      // design units
  FmtXY nearEnd;       // where the chain reaches it
  FmtXY farEnd;        // where the chain goes on
};

struct ChainBranch {
  int32_t found;       // unused segments counted at the branch point
  int32_t followed;    // the one followed now, from 1
  int32_t chainCount;  // chain entries before the branch point's segment
  int16_t level;       // the level current at the branch point
};

// Whether something at the point joins the two levels.
using ChainJoinFn = std::function<bool(FmtXY at, int16_t a, int16_t b)>;

class ChainWalk {
 public:
  // The segments are not copied; the used mark is bit 31 of their flags.
  ChainWalk(DRCLA* segments, int32_t count, ChainJoinFn joins);

  // Clears the used mark of every segment.
  void ClearMarks();
  // The first unused segment on exactly the level with ends a and b (either
  // order): marked used, its string and first point into *entry.
  bool FindFirst(FmtXY a, FmtXY b, int16_t level, ChainSegment* entry);
  // A walk from the start entry (its far end first) to the segment with ends
  // e1 and e2; false when none is reached within kChainMax entries.
  bool Walk(const ChainSegment& start, int16_t level, FmtXY e1, FmtXY e2);

  // The start segment (ends s1, s2 on the level, the given length) found
  // and walked from s2, and when that fails again from s1.
  bool BothWays(FmtXY s1, FmtXY s2, int16_t level, int32_t length, FmtXY e1, FmtXY e2);

  const std::vector<ChainSegment>& Chain() const { return chain_; }
  // The walk's length in design units, every entry counted.
  int64_t Length() const;

 private:
  bool Next(FmtXY at, int16_t* level, int32_t candidate);
  bool Used(int32_t i) const { return (segs_[i].flags & kUsed) != 0; }
  void Use(int32_t i) { segs_[i].flags |= kUsed; }

  static constexpr uint32_t kUsed = 0x80000000u;
  DRCLA* segs_;
  int32_t count_;
  ChainJoinFn joins_;
  // The segments with an end at a point, in list order.
  std::unordered_map<uint64_t, std::vector<int32_t>> atPoint_;
  std::vector<ChainSegment> chain_;
  std::vector<ChainBranch> branches_;  // [depth - 1]
};

// The length of a segment of the list in design units (an arc's path along
// its sweep, not its radius).
int32_t ChainSegmentLength(const DRCLA& d);
