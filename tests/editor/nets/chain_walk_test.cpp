// The chain walk over a net's segments: lengths, branch points with a dead
// end, the second direction, level changes only where something joins the
// levels, the end line in either orientation and the chain's size limit.
#include "editor/nets/chain_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kMm = 100000;
const int kString = 0;  // a stand-in source string

struct Seg {
  int32_t x1, y1, x2, y2;
  int16_t level = 1;
};

std::vector<DRCLA> List(const std::vector<Seg>& segs) {
  std::vector<DRCLA> out;
  for (size_t i = 0; i < segs.size(); ++i) {
    DRCLA d{};
    d.kind = kDrclaLine;
    d.x1 = segs[i].x1, d.y1 = segs[i].y1, d.x2 = segs[i].x2, d.y2 = segs[i].y2;
    d.length = int32_t(std::hypot(double(d.x2 - d.x1), double(d.y2 - d.y1)));
    d.level = segs[i].level;
    d.source = &kString;
    d.pointIndex = uint32_t(i + 1);
    out.push_back(d);
  }
  return out;
}

bool NoJoin(FmtXY, int16_t, int16_t) { return false; }

// Walks from list[0] to list[end]; the chain's points (first points in the
// list, i.e. list index) or empty when broken.
struct Result {
  bool found;
  std::vector<int32_t> points;
  int64_t length;
};
Result WalkList(std::vector<DRCLA>& list, size_t end, ChainJoinFn joins = NoJoin) {
  ChainWalk w(list.data(), int32_t(list.size()), std::move(joins));
  const DRCLA &s = list[0], &e = list[end];
  const bool found = w.BothWays({s.x1, s.y1}, {s.x2, s.y2}, s.level, s.length, {e.x2, e.y2}, {e.x1, e.y1});
  Result r{found, {}, found ? w.Length() : 0};
  if (found)
    for (const ChainSegment& c : w.Chain()) r.points.push_back(c.point);
  return r;
}

using Pts = std::vector<int32_t>;

TEST(ChainWalk, SegmentsInARowAreSummedStartAndEndIncluded) {
  auto list = List({{0, 0, kMm, 0}, {kMm, 0, 2 * kMm, 0}, {2 * kMm, 0, 3 * kMm, 0}});
  const Result r = WalkList(list, 2);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.points, (Pts{0, 1, 2}));
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.4lf", double(r.length) / 100000.0);
  EXPECT_STREQ(shown, "3.0000");
}

TEST(ChainWalk, ADeadEndBranchIsLeftForTheNextCandidate) {
  // At (1 mm, 0) the first candidate (list order) goes up to a dead end; the
  // second goes on to the end line. A stub hangs off the dead end as well.
  auto list = List({{0, 0, kMm, 0},
                    {kMm, 0, kMm, kMm},
                    {kMm, kMm, kMm, 2 * kMm},
                    {kMm, 0, 2 * kMm, 0},
                    {2 * kMm, 0, 3 * kMm, 0}});
  const Result r = WalkList(list, 4);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.points, (Pts{0, 3, 4}));
  EXPECT_EQ(r.length, 3 * kMm);
}

TEST(ChainWalk, TheEndBehindTheStartsFirstEndIsFoundFromTheOtherEnd) {
  // The start runs from (0,0) to (1 mm,0); the end line lies west of (0,0);
  // a spur east of the start's far end leads nowhere.
  auto list = List({{0, 0, kMm, 0}, {kMm, 0, 2 * kMm, 0}, {0, 0, -kMm, 0}, {-kMm, 0, -2 * kMm, 0}});
  const Result r = WalkList(list, 3);
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.points, (Pts{0, 2, 3}));
}

TEST(ChainWalk, TheEndLineIsKnownByItsEndsInEitherOrientation) {
  auto list = List({{0, 0, kMm, 0}, {2 * kMm, 0, kMm, 0}});  // stored against the walk
  EXPECT_TRUE(WalkList(list, 1).found);
}

TEST(ChainWalk, ALevelChangeIsFollowedOnlyWhereSomethingJoinsTheLevels) {
  auto list = List({{0, 0, kMm, 0}, {kMm, 0, 2 * kMm, 0, 2}, {2 * kMm, 0, 3 * kMm, 0, 2}});
  EXPECT_FALSE(WalkList(list, 2).found) << "nothing joins levels 1 and 2";
  std::vector<FmtXY> asked;
  const Result r = WalkList(list, 2, [&](FmtXY at, int16_t a, int16_t b) {
    asked.push_back(at);
    return at.x == kMm && at.y == 0 && a == 1 && b == 2;
  });
  EXPECT_TRUE(r.found);
  ASSERT_FALSE(asked.empty());
  // A join elsewhere does not help.
  auto list2 = List({{0, 0, kMm, 0}, {kMm, 0, 2 * kMm, 0, 2}});
  EXPECT_FALSE(WalkList(list2, 1, [](FmtXY at, int16_t, int16_t) { return at.x == 5; }).found);
}

TEST(ChainWalk, BacktrackingRestoresTheLevelOfTheBranchPoint) {
  // At (1 mm,0) on level 1: the first candidate changes to level 2 (joined
  // there) and dies; the second stays on level 1 and reaches a level-1 end
  // only when the level is level 1 again at the next point.
  auto list = List({{0, 0, kMm, 0},
                    {kMm, 0, kMm, kMm, 2},
                    {kMm, 0, 2 * kMm, 0},
                    {2 * kMm, 0, 3 * kMm, 0}});
  // Only the way up from level 1 is joined: without the branch point's level
  // back, the second candidate would be a change from level 2 and refused.
  const Result r =
      WalkList(list, 3, [](FmtXY at, int16_t a, int16_t b) { return at.x == kMm && at.y == 0 && a == 1 && b == 2; });
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.points, (Pts{0, 2, 3}));
}

TEST(ChainWalk, AChainLongerThanTheLimitStopsAsBroken) {
  struct Case {
    int32_t segments;
    bool found;
  };
  for (const Case c : {Case{kChainMax, true}, Case{kChainMax + 1, false}}) {
    std::vector<Seg> segs;
    for (int32_t i = 0; i < c.segments; ++i) segs.push_back({i * 10, 0, (i + 1) * 10, 0});
    auto list = List(segs);
    EXPECT_EQ(WalkList(list, list.size() - 1).found, c.found) << c.segments;
  }
}

TEST(ChainWalk, AnArcCountsItsPathNotItsRadius) {
  DRCLA d{};
  d.flags = kDrclaFlagArc;
  d.x1 = kMm, d.y1 = 0, d.x2 = 0, d.y2 = kMm;  // a quarter turn about the origin
  d.length = kMm;
  EXPECT_NEAR(ChainSegmentLength(d), 157080, 1);
}

}  // namespace
