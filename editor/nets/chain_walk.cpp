/*
 * Searches depth first, with backtracking, over segments indexed by their exact end coordinates.
 * BothWays clears the marks, has FindFirst claim the start segment and hands it to Walk, which
 * extends chain_ through Next until the newest entry has the wanted ends. Marks sit in the
 * caller's segment array and stay set after a dead end, so one walk enters a segment at most once,
 * and the chain found need not be the shortest.
 */
#include "editor/nets/chain_walk.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The inner cast stops a negative y from sign-extending over the x half: (1, -1) gives
// 0x00000001FFFFFFFF.
uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
FmtXY End1(const DRCLA& d) { return {d.x1, d.y1}; }
FmtXY End2(const DRCLA& d) { return {d.x2, d.y2}; }

}  // namespace

int32_t ChainSegmentLength(const DRCLA& d) {
  if (!(d.flags & kDrclaFlagArc)) return d.length;
  // Arcs keep their radius in the length word; the sweep runs
  // counter-clockwise from the first end to the second.
  const double a1 = std::atan2(double(d.y1) - d.dy, double(d.x1) - d.dx);
  double a2 = std::atan2(double(d.y2) - d.dy, double(d.x2) - d.dx);
  // Equal angles become a full circle. From 90 to 0 degrees the end becomes 360, so radius 100
  // gives 471.
  if (a2 <= a1) a2 += 2 * std::numbers::pi;
  return int32_t(std::lround(d.length * (a2 - a1)));
}

ChainWalk::ChainWalk(DRCLA* segments, int32_t count, ChainJoinFn joins)
    : segs_(segments), count_(segments ? count : 0), joins_(std::move(joins)) {
  for (int32_t i = 0; i < count_; ++i) {
    const DRCLA& d = segs_[i];
    atPoint_[Key(d.x1, d.y1)].push_back(i);
    // A segment with coinciding ends is filed once, or Next would count it twice at that point.
    if (d.x2 != d.x1 || d.y2 != d.y1) atPoint_[Key(d.x2, d.y2)].push_back(i);
  }
}

void ChainWalk::ClearMarks() {
  for (int32_t i = 0; i < count_; ++i) segs_[i].flags &= ~kUsed;
}

bool ChainWalk::FindFirst(FmtXY a, FmtXY b, int16_t level, ChainSegment* entry) {
  auto it = atPoint_.find(Key(a.x, a.y));
  if (it == atPoint_.end()) return false;
  for (int32_t i : it->second) {
    const DRCLA& d = segs_[i];
    if (Used(i) || d.level != level) continue;
    if (!((Same(End1(d), a) && Same(End2(d), b)) || (Same(End1(d), b) && Same(End2(d), a)))) continue;
    Use(i);
    entry->string = d.source;
    entry->point = int32_t(d.pointIndex) - 1;
    return true;
  }
  return false;
}

bool ChainWalk::Next(FmtXY at, int16_t* level, int32_t candidate) {
  auto it = atPoint_.find(Key(at.x, at.y));
  if (it == atPoint_.end()) return false;
  const int32_t before = int32_t(chain_.size());
  const int16_t levelAtPoint = *level;
  int32_t counted = 0;
  bool branched = false;
  for (int32_t i : it->second) {
    if (Used(i)) continue;
    const DRCLA& d = segs_[i];
    if (counted == 0) {
      if (d.level != *level) {
        if (!joins_(at, *level, d.level)) {
          Use(i);  // passed over, not counted
          continue;
        }
        *level = d.level;
      }
      const bool forward = Same(End1(d), at);
      chain_.push_back({d.source, int32_t(d.pointIndex) - 1, ChainSegmentLength(d), forward ? End1(d) : End2(d),
                        forward ? End2(d) : End1(d)});
      Use(i);
      counted = 1;
      continue;
    }
    ++counted;
    if (candidate != 1) continue;
    if (!branched) {
      // With 3 entries in the chain and three unused segments here, this pushes found 2, followed
      // 1, chainCount 3; the third segment raises found to 3. Retries (candidate above 1) push
      // nothing, since their branch is already on the stack.
      branches_.push_back({counted, 1, before, levelAtPoint});
      branched = true;
    } else {
      branches_.back().found = counted;
    }
  }
  return counted > 0;
}

bool ChainWalk::Walk(const ChainSegment& start, int16_t level, FmtXY e1, FmtXY e2) {
  chain_.assign(1, start);
  branches_.clear();
  int32_t candidate = 1;
  for (;;) {
    if (int32_t(chain_.size()) >= kChainMax) return false;
    const FmtXY at = chain_.back().farEnd;
    if (Next(at, &level, candidate)) {
      candidate = 1;
      const ChainSegment& last = chain_.back();
      // Tested only after a step, so the start segment alone never ends the walk; levels are not
      // compared.
      if ((Same(last.nearEnd, e1) && Same(last.farEnd, e2)) || (Same(last.nearEnd, e2) && Same(last.farEnd, e1)))
        return true;
      continue;
    }
    // A dead end: back to the last branch point with a segment left.
    for (;;) {
      if (branches_.empty()) return false;
      ChainBranch& b = branches_.back();
      if (b.found > b.followed) {
        chain_.resize(size_t(b.chainCount));
        candidate = ++b.followed;
        // The abandoned route may have changed level, so the branch point's level comes back along
        // with the chain length.
        level = b.level;
        break;
      }
      if (branches_.size() <= 1) return false;
      branches_.pop_back();
    }
  }
}

int64_t ChainWalk::Length() const {
  int64_t sum = 0;
  for (const ChainSegment& s : chain_) sum += s.length;
  return sum;
}

bool ChainWalk::BothWays(FmtXY s1, FmtXY s2, int16_t level, int32_t length, FmtXY e1, FmtXY e2) {
  for (int way = 0; way < 2; ++way) {
    // The failed first way leaves its marks set, and FindFirst would skip the start segment.
    ClearMarks();
    ChainSegment start{};
    if (!FindFirst(s1, s2, level, &start)) return false;
    start.length = length;
    start.nearEnd = way == 0 ? s1 : s2;
    start.farEnd = way == 0 ? s2 : s1;
    if (Walk(start, level, e1, e2)) return true;
  }
  return false;
}
