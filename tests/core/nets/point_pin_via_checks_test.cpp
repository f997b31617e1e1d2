#include "core/nets/point_pin_via_checks.h"

#include <gtest/gtest.h>

#include "core/nets/net_index_internal.h"
#include "tests/core/select/select_fixture.h"

namespace {

// Net 5: a pin of via row 3 at (1000, 0), a signal via of row 6 at (5000, 0);
// row 3 has a pad on level 1 only, row 6 on level 2 only.
struct PointChecks : select_test::SelectDesign {
  SigVia* via = nullptr;
  void SetUp() override {
    SelectDesign::SetUp();
    ViaPad(3, 1, 1);
    ViaPad(6, 2, 1);
    AddPart({{3, 1000, 0, 5, 21}});
    via = AddVia(5, 6, 5000, 0);
  }
  // A second net group numbered net, listed after the first, holding a rats
  // line from a to b: as a design file may carry it, so the net-number index
  // is forgotten as after a load.
  void SecondGroupRats(int32_t net, FmtXY a, FmtXY b) {
    AddRats(99, 1, 1, a, b);
    Net(99)->netNo = net;
    NetIndexForget(ctx);
  }
};

TEST_F(PointChecks, PinPadNearThePointOnTheLevel) {
  struct Case {
    int32_t net, x, y;
    int16_t level;
    int want;
  } cases[] = {
      {5, 1000, 99, 1, 1},   // 99 units away is near
      {5, 1000, 100, 1, 0},  // 100 is not
      {5, 1070, 70, 1, 1},   // 98.99 rounds below 100
      {5, 1000, 0, 2, 0},    // no pad on level 2
      {5, 1000, 0, 0, 0},    // level 0 has no via layer
      {6, 1000, 0, 1, 0},    // another net
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.net << " " << c.x << "," << c.y << " L" << c.level);
    EXPECT_EQ(DDM_PointPinPadCheck(ctx, c.net, c.x, c.y, c.level), c.want);
  }
}

TEST_F(PointChecks, AnUnresolvedPinReferenceEndsThePinTest) {
  AddPart({{3, 9000, 0, 5, 22}});
  ASSERT_EQ(DDM_PointPinPadCheck(ctx, 5, 9000, 0, 1), 1);
  // The first reference now names a pin its part does not have.
  NetGrpData* grp = Net(5);
  for (int32_t i = 0; i < grp->count; ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef)) static_cast<PinRef*>(SigFixedSlot(page, 32, 0))->pinIndex = 40;
  EXPECT_EQ(DDM_PointPinPadCheck(ctx, 5, 9000, 0, 1), 0);
}

TEST_F(PointChecks, ViaPadNearThePointOnTheLevel) {
  EXPECT_EQ(DDM_PointViaPadCheck(ctx, 5, 5099, 0, 2), 1);
  EXPECT_EQ(DDM_PointViaPadCheck(ctx, 5, 5100, 0, 2), 0);
  EXPECT_EQ(DDM_PointViaPadCheck(ctx, 5, 5000, 0, 1), 0);
  via->status = kSigStsDeleted;
  EXPECT_EQ(DDM_PointViaPadCheck(ctx, 5, 5000, 0, 2), 0);
  via->status = kSigStsHidden;  // the erase mark does not hide a via from the pad test
  EXPECT_EQ(DDM_PointViaPadCheck(ctx, 5, 5000, 0, 2), 1);
}

TEST_F(PointChecks, PinComesBeforeViaAndNeitherGivesZero) {
  AddVia(5, 6, 1000, 0);
  ViaPad(6, 1, 1);
  EXPECT_EQ(DDM_PointPinViaCheck(ctx, 5, 1000, 0, 1), kPointPinHit);
  EXPECT_EQ(DDM_PointPinViaCheck(ctx, 5, 1000, 0, 2), kPointViaHit);  // the pin has no pad there
  EXPECT_EQ(DDM_PointPinViaCheck(ctx, 5, 3000, 0, 1), 0);
  EXPECT_EQ(DDM_PointPinViaCheck(ctx, 7, 1000, 0, 1), 0);
}

TEST_F(PointChecks, PadTestsReadOnlyTheFirstGroupOfTheNet) {
  AddVia(99, 6, 7000, 0);
  Net(99)->netNo = 5;
  EXPECT_EQ(DDM_PointViaPadCheck(ctx, 5, 7000, 0, 2), 0);
}

TEST_F(PointChecks, RatsEndsNearThePoint) {
  AddRats(5, 1, 1, {0, 3000}, {2000, 3000});
  AddRats(5, 1, 1, {0, 6000}, {2000, 6000}, kSigStsInUse);
  AddRats(5, 1, 1, {0, 9000}, {2000, 9000}, kSigStsDeleted);
  SecondGroupRats(5, {0, 12000}, {2000, 12000});
  struct Case {
    int32_t x, y;
    int includeMarked;
    int first, every;
  } cases[] = {
      {2000, 3099, 0, 1, 1},   // second end, 99 away
      {0, 3100, 0, 0, 0},      // 100 away
      {1000, 3000, 0, 0, 0},   // the middle of a rats line is no end
      {0, 6000, 0, 0, 0},      // marked in use: left out
      {0, 6000, 1, 1, 1},      // unless asked for
      {0, 9000, 1, 0, 0},      // deleted
      {0, 12000, 0, 0, 1},     // only in the second group of the net
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " marked " << c.includeMarked);
    EXPECT_EQ(DDM_RatsPointExistCheck(ctx, 5, c.x, c.y, 3, c.includeMarked), c.first);
    EXPECT_EQ(DDM_SigPlace_RatsPointCheck(ctx, 5, c.x, c.y, 3, c.includeMarked), c.every);
  }
  EXPECT_EQ(DDM_RatsPointExistCheck(ctx, 6, 0, 3000, 0, 1), 0);
}

TEST_F(PointChecks, AnyPinOrViaOfTheNetNearThePoint) {
  EXPECT_EQ(DDM_ViaPinExistCheck(ctx, 5, 1000, 99), 1);
  EXPECT_EQ(DDM_ViaPinExistCheck(ctx, 5, 5000, 99), 1);  // no pad needed
  EXPECT_EQ(DDM_ViaPinExistCheck(ctx, 5, 3000, 0), 0);
  EXPECT_EQ(DDM_ViaPinExistCheck(ctx, 6, 1000, 0), 0);
  via->status = kSigStsHidden;  // marked for erasing
  EXPECT_EQ(DDM_ViaPinExistCheck(ctx, 5, 5000, 0), 0);
}

TEST(PointChecksWithoutDesign, NullContextFindsNothing) {
  EXPECT_EQ(DDM_PointPinViaCheck(nullptr, 1, 0, 0, 1), 0);
  EXPECT_EQ(DDM_RatsPointExistCheck(nullptr, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(DDM_SigPlace_RatsPointCheck(nullptr, 1, 0, 0, 1, 1), 0);
  EXPECT_EQ(DDM_ViaPinExistCheck(nullptr, 1, 0, 0), 0);
  EXPECT_EQ(DDM_ViaRowPadOnLevel(nullptr, 1, 1), 0);
}

}  // namespace
