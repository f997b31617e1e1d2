// The copy's route catch between two picked segments.
#include "core/editops/sig_copy_route.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/select/select_obj.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;

struct CopyRoute : CopyBoard {
  FmtXY start{}, end{};
  int32_t status = 0;
  // The route from string a to string b of net 1 (segment 0 each), as
  // (data page code, direction word) pairs; empty when none.
  std::vector<std::pair<uint32_t, int32_t>> Route(int32_t a, int32_t b) {
    // The order of the picks matters: the walk sets out from string a, and the directions and end
    // points are given as seen from there.
    SelectObj* first = LineEntry(nullptr, 1, a, 0, 0);
    SelectObj* second = LineEntry(nullptr, 1, b, 0, 0);
    // Start, end and status stay in the fixture, so they describe the latest call only.
    SelectObj* route = Keep(DDM_SigLineCopy_RouteCatch(ctx, first, second, 1, 1, &start, &end, &status));
    std::vector<std::pair<uint32_t, int32_t>> out;
    for (int32_t i = 0; i < Count(route); ++i) {
      uint32_t code = 0;
      Record(route, i, &code);
      out.push_back({code, route->grp[0]->data[i].flags});
    }
    return out;
  }
  using Steps = std::vector<std::pair<uint32_t, int32_t>>;
  static constexpr uint32_t kS = kPageCodeSigString, kV = kPageCodeSigVia;
};

TEST_F(CopyRoute, TheSameSegmentPickedTwiceIsTheRoute) {
  Line(1, 1, {0, 0}, {5000, 0});
  Line(1, 1, {5000, 0}, {10000, 0});
  // Both picks name string 1, so the route is that one step in its drawn direction, and the ends
  // are its own.
  EXPECT_EQ(Route(1, 1), (Steps{{kS, 0}}));
  EXPECT_EQ(status, kRouteFound);
  EXPECT_EQ(start, (FmtXY{5000, 0}));
  EXPECT_EQ(end, (FmtXY{10000, 0}));
}

TEST_F(CopyRoute, ARouteRunsSegmentBySegmentWithTheDirectionOfEach) {
  Line(1, 1, {0, 0}, {5000, 0});
  Line(1, 1, {10000, 0}, {5000, 0});  // drawn the other way
  Line(1, 1, {10000, 0}, {15000, 0});
  // The middle string is drawn from 10000 to 5000 but walked from 5000 to 10000, hence direction
  // 1.
  EXPECT_EQ(Route(0, 2), (Steps{{kS, 0}, {kS, 1}, {kS, 0}}));
  EXPECT_EQ(status, kRouteFound);
  EXPECT_EQ(start, (FmtXY{0, 0}));
  EXPECT_EQ(end, (FmtXY{15000, 0}));
}

TEST_F(CopyRoute, APinForwardIsPassedByWalkingBackward) {
  Line(1, 1, {0, 0}, {5000, 0});
  Line(1, 1, {5000, 0}, {10000, 0});
  Line(1, 1, {10000, 0}, {15000, 0});
  Pin(1, 15000, 0);
  // Forward from string 1 the walk goes over string 2 to the pin at 15000. Backward it reaches
  // string 0, passing both strings against their drawing, so the route starts at 10000 and ends at
  // 0.
  EXPECT_EQ(Route(1, 0), (Steps{{kS, 1}, {kS, 1}}));
  EXPECT_EQ(start, (FmtXY{10000, 0}));
  EXPECT_EQ(end, (FmtXY{0, 0}));
  Pin(1, 0, 0);
  // The pin at 0 is at the outer end of string 0, away from the joint of strings 1 and 2.
  EXPECT_FALSE(Route(1, 2).empty());  // no pin between them
  Pin(1, 10000, 0);
  // The pin at 10000 sits on the joint that a route from string 0 to string 2 has to pass.
  EXPECT_TRUE(Route(0, 2).empty());
  EXPECT_EQ(status, kRoutePin);
}

TEST_F(CopyRoute, AViaStandsBetweenTheSegmentsItJoinsAcrossLevels) {
  Line(1, 1, {0, 0}, {5000, 0});
  Line(1, 2, {5000, 0}, {10000, 0});
  Via(1, 1, {5000, 0});
  // The via takes an entry of its own, told from the strings by its page code.
  EXPECT_EQ(Route(0, 1), (Steps{{kS, 0}, {kV, 0}, {kS, 0}}));
  EXPECT_EQ(end, (FmtXY{10000, 0}));
}

TEST_F(CopyRoute, ABranchRefusesTheRouteBothWays) {
  Line(1, 1, {0, 0}, {5000, 0});
  Line(1, 1, {5000, 0}, {10000, 0});
  Line(1, 1, {5000, 0}, {5000, -5000});
  Line(1, 1, {-5000, 0}, {0, 0});
  Line(1, 1, {0, 0}, {0, -5000});
  // Three strings meet at (5000, 0) and three at (0, 0), so string 0 has a branch at both ends and
  // neither direction can leave it.
  EXPECT_TRUE(Route(0, 1).empty());  // even with the second segment at the branch
  EXPECT_EQ(status, kRouteBranch);
  EXPECT_TRUE(Route(0, 3).empty());
  EXPECT_EQ(status, kRouteBranch);
}

TEST_F(CopyRoute, ARouteNeedingMoreThan199EntriesIsRefused) {
  const int32_t n = 201;
  for (int32_t i = 0; i < n; ++i) Line(1, 1, {1000 * i, 0}, {1000 * (i + 1), 0});
  // From string 200 down to string 2 there are 200 - 2 + 1 = 199 entries. Going on to string 1
  // would need 200.
  EXPECT_EQ(Route(n - 1, 2).size(), 199u);
  EXPECT_TRUE(Route(n - 1, 1).empty());  // forward: a dead end; backward: too long
  // The status tells of the backward walk, not of the dead end met forward.
  EXPECT_EQ(status, kRouteTooLong);
}

}  // namespace
