#include "core/nets/sig_line_near.h"

#include <gtest/gtest.h>

#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

struct LineNear : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    SetLevel(5, 2, 2);  // the same via layer as level 2
    Up();
  }
};

TEST_F(LineNear, NearIsBelowAHundredUnitsAtStraightPointsAndTheirSuccessors) {
  tolva::test::StringBuf s(4);
  s.Add(0x111, 0, 0).Add(0x112, 10000, 0).Add(0x112, 10000, 10000);
  struct Case {
    int32_t x, y;
    int near;
  } cases[] = {{99, 0, 1}, {100, 0, 0}, {10000, 9901, 1}, {10000, 9900, 0}, {5000, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), c.x, c.y, 0), c.near) << c.x << "," << c.y;
  tolva::test::StringBuf one(2);
  one.Add(0x111, 0, 0);
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, one.data(), 0, 0, 0), 0);  // one point tests nothing
  s.pt(1)->marks = kSigPtMarkInUse;
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 10000, 0, 1), 1);        // still the successor of point 0
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 10000, 10000, 1), 0);  // only reached from a skipped point
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 10000, 10000, 0), 1);
  s.head()->used = 99;  // more points than it holds: bounded by its capacity
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 777777, 0, 0), 0);
}

TEST_F(LineNear, AFilletCornerItselfIsNeverNear) {
  tolva::test::StringBuf s(4);
  s.Add(0x111, 0, 0).Add(0x142, 10000, 0, 1000).Add(0x112, 10000, 10000);
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 9000, 0, 0), 1);  // where the arc begins
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 10000, 10000, 0), 1);
  EXPECT_EQ(DDM_SigStringPntNearCheck(ctx, s.data(), 10000, 0, 0), 0);
}

TEST_F(LineNear, ANetsStringsCountOnLevelsOfTheSameViaLayerAndWhileHeldByAnotherMember) {
  Line(1, 5, 0, 0, 9000, 0);
  Line(1, 3, 50000, 0, 59000, 0);
  Line(2, 1, 90000, 0, 99000, 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 1, 0, 0, 2, 0), 1);  // level 5 shares level 2's via layer
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 1, 0, 0, 1, 0), 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 1, 50000, 0, 0, 0), 1);  // any level
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 1, 90000, 0, 0, 0), 0);  // another net's line
  EXPECT_EQ(DDM_SigLineExistCheck(ctx, 2, 90000, 0, 1, 0), 1);
}

TEST_F(LineNear, DeletedStringsCountOnlyWhenAnotherMemberHoldsThem) {
  tolva::test::StringBuf s(2);
  s.head()->level = 1;
  s.Add(0x111, 0, 0).Add(0x112, 9000, 0);
  s.head()->status = kSigStsDeleted;
  Net(1);
  ASSERT_GT(DDM_RegistorSigLine(ctx, s.data(), 1, "N", ""), 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 1, 0, 0, 1, 0), 0);
  s.head()->status = kSigStsDeleted | kSigStsHeld;
  ASSERT_GT(DDM_RegistorSigLine(ctx, s.data(), 1, "N", ""), 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 1, 0, 0, 1, 0), 1);
}

// The net's groups come from the net-number index: among many nets, a second
// group of the same number (as a design file may carry) counts, another net's
// line at the point does not, and a net added after a look-up is found.
TEST_F(LineNear, EveryGroupOfTheNetIsReadAndNoOther) {
  for (int32_t net = 1; net <= 40; ++net) Line(net, 1, net * 1000000, 0, net * 1000000 + 9000, 0);
  Line(7, 1, 0, 0, 9000, 0);
  Line(99, 1, 70000, 0, 79000, 0);
  NetGrpFind(ctx, 99)->netNo = 7;  // a second group of net 7, listed last
  NetIndexForget(ctx);
  Line(8, 1, 30000, 0, 39000, 0);
  struct Case {
    int32_t net, x;
    int want;
  } cases[] = {{7, 0, 1}, {7, 70000, 1}, {8, 70000, 0}, {7, 30000, 0}, {8, 30000, 1}, {40, 40000000, 1}, {41, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, c.net, c.x, 0, 1, 0), c.want) << c.net << " " << c.x;
  Line(41, 1, 0, 500000, 9000, 500000);  // a net of its own, after the look-ups
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 41, 0, 500000, 1, 0), 1);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 7, 0, 500000, 1, 0), 0);
}

}  // namespace
