#include "core/editops/via_obj_check.h"

#include <gtest/gtest.h>

#include "core/db/figures/record_pages.h"
#include "core/editops/sig_error_level.h"
#include "tests/core/editops/route_board.h"

namespace {

using tables2_test::Put;

// Round pads of 1000 (aperture 100), square pads of 1000 x 0 (101); holes of
// 300: 5 through, 6 layers 1-2, 7 layers 3-4, 8 layers 1-3.
// Rows: 10 through, 11 (1-2), 12 (3-4), 13 (1-3), all with round pads on via
// layers 1..4; 14 a through hole without pads; 15 a pad on via layer 4 only,
// no drill; 16 the 1-2 hole without pads.
struct ViaObj : route_board::RouteBoard {
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    SetAperture(100, 1000, 1000, 0, 0);
    SetAperture(101, 1000, 0, 1, 0);
    SetHole(5, 300, 300, 0, 0);
    SetHole(6, 300, 300, 1, 2);
    SetHole(7, 300, 300, 3, 4);
    SetHole(8, 300, 300, 1, 3);
    const int32_t drills[] = {5, 6, 7, 8};
    for (int32_t k = 0; k < 4; ++k) Row(10 + k, drills[k], {100, 100, 100, 100});
    Row(14, 5, {});
    Row(15, 0, {0, 0, 0, 100});
    Row(16, 6, {});
    SetSigEntErrorLevel(0);
  }
  void Row(int32_t viaNo, int32_t drill, std::vector<uint32_t> pads) {
    Via(viaNo)->drlNo = drill;
    for (size_t v = 0; v < pads.size(); ++v) Via(viaNo)->apt[v + 1] = pads[v];
  }
  SigPlaceTmpItem Item(int32_t viaNo, int32_t net, FmtXY c, int16_t level = 0) {
    SigPlaceTmpItem it{};
    it.type = kPlaceItemVia;
    it.number = viaNo;
    it.net = net;
    it.level = level;
    it.u.via.x = c.x;
    it.u.via.y = c.y;
    return it;
  }
  int Check(int32_t viaNo, int32_t net, FmtXY c, int16_t level = 0) {
    const SigPlaceTmpItem it = Item(viaNo, net, c, level);
    return DDM_SigPlace_ViaObjCheck(ctx, &it);
  }
  int Check2(int32_t viaNo, int32_t net, FmtXY c) {
    const SigPlaceTmpItem it = Item(viaNo, net, c);
    return DDM_SigPlace_ViaObjCheck2(ctx, &it);
  }
};

TEST_F(ViaObj, ASameNetViaStackedOnAThroughDrill) {
  Via(1, 10, 0, 0);
  EXPECT_EQ(Check(10, 1, {0, 0}), -kViaObjSigVia);
  EXPECT_EQ(Check2(10, 1, {0, 0}), kViaObjStacked);
  EXPECT_EQ(Check(10, 2, {0, 0}), -kViaObjSigVia);
  EXPECT_EQ(Check2(10, 2, {0, 0}), -kViaObjSigVia);  // another net is no stack
  EXPECT_EQ(Check(10, 1, {5000, 0}), 0);
}

TEST_F(ViaObj, OverlappingPadsOfAnotherNetAreAllowedOnlyForDrillSpansApart) {
  struct Case {
    int32_t oldRow, newRow;
    int want;
  } cases[] = {
      {11, 12, kViaObjSigVia},   // 1-2 and 3-4
      {12, 11, kViaObjSigVia},
      {13, 12, -kViaObjSigVia},  // 1-3 meets 3-4
      {11, 13, -kViaObjSigVia},  // equal first layers are never apart
      {10, 12, -kViaObjSigVia},  // a through drill has no span
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oldRow << " " << c.newRow);
    SigVia* old = Via(2, c.oldRow, 0, 0);
    EXPECT_EQ(Check(c.newRow, 1, {500, 0}), c.want);
    EXPECT_EQ(Check2(c.newRow, 1, {500, 0}), c.want);
    old->status = kSigStsDeleted;
  }
  EXPECT_GT(GetSigEntErrorLevel(), 0);
}

TEST_F(ViaObj, ARoundPadTouchesARoundHoleAtExactlyHalfOfBoth) {
  Via(2, 14, 650, 0);  // a hole without pads: 500 + 150 from the new via
  EXPECT_EQ(Check(10, 1, {0, 0}), -kViaObjSigVia);
  EXPECT_EQ(Check(10, 1, {-1, 0}), 0);
  EXPECT_EQ(Check(10, 2, {0, 0}), kViaObjSigVia);  // the same net's pad over its hole is allowed
}

TEST_F(ViaObj, ViasMarkedOrDeletedAreNotLookedAt) {
  SigVia* v = Via(2, 10, 0, 0);
  v->status = 0x4;
  EXPECT_EQ(Check(10, 1, {0, 0}), 0);
  v->status = kSigStsDeleted;
  EXPECT_EQ(Check(10, 1, {0, 0}), 0);
}

TEST_F(ViaObj, PinsOfTheNetAreAllowedAndAPinWithoutNetIsNot) {
  PartPin1({10, 0, 0, 1, 5});
  PartPin1({10, 9000, 0, -1, 6});
  EXPECT_EQ(Check(10, 1, {800, 0}), kViaObjPin);
  EXPECT_EQ(Check(10, 2, {800, 0}), -kViaObjPin);
  EXPECT_EQ(Check(10, 1, {9000, 0}), -kViaObjPin);
  EXPECT_EQ(Check(10, -1, {9000, 0}), -kViaObjPin);
}

TEST_F(ViaObj, ABackSidePinOfAUserRowTakesThePadOfItsSwappedLevel) {
  QNFigRec* pin = PartPin1({15, 0, 0, 2, 5});
  EXPECT_EQ(Check(16, 1, {0, 0}), 0);  // the 1-2 hole meets no pad of the pin
  Put<int16_t>(Level(1), 32, 4);       // level 1 pairs with level 4
  pin->status |= 0x8000;
  EXPECT_EQ(Check(16, 1, {0, 0}), -kViaObjPin);
  EXPECT_EQ(GetSigEntErrorLevel(), 1);
}

TEST_F(ViaObj, SignalLinesInThePadOnTheirLevel) {
  Line(1, 1, 400, 0, 5000, 0);
  Line(2, 2, 0, 600, 0, 5000);
  EXPECT_EQ(Check(10, 1, {0, 0}), kViaObjLine);
  EXPECT_EQ(Check(10, 2, {0, 0}), -kViaObjLine);
  EXPECT_EQ(Check(10, 2, {0, -400}), 0);  // (400, 400) is in the square but off the circle
  Row(10, 5, {101, 101, 101, 101});
  EXPECT_EQ(Check(10, 2, {0, -400}), -kViaObjLine);  // a square pad takes it
  EXPECT_EQ(Check(10, -1, {0, 0}), -kViaObjLine);
  SetMode(10, 0x300);
  EXPECT_EQ(Check(10, -1, {0, 0}), kViaObjLine);  // a via without net on an any-net row
}

TEST_F(ViaObj, FigureViasAndFigureLines) {
  QNFigRec v{};
  v.kind = kFigKindVia;
  v.tableNo = 10;
  v.p.pos = {0, 0};
  v.lgNet = 2;
  ASSERT_NE(PDV_InsertNewData(&v, nullptr), nullptr);
  EXPECT_EQ(Check(10, 2, {500, 0}), kViaObjFigVia);
  EXPECT_EQ(Check(10, 1, {500, 0}), -kViaObjFigVia);

  QNFigRec l{};
  l.kind = kFigKindLine;
  l.tableNo = 1;
  l.lgNet = 3;
  l.u.ends = {20000, 0, 30000, 0};
  ASSERT_NE(PDL_InsertNewData_NoENo(1, &l, nullptr, 0), nullptr);
  EXPECT_EQ(Check(10, 3, {20400, 0}), 0);  // level 0, as the via makers leave it
  EXPECT_EQ(Check(10, 3, {20400, 0}, 1), kViaObjFigLine);
  EXPECT_EQ(Check(10, 4, {20400, 0}, 1), -kViaObjFigLine);
  EXPECT_EQ(Check(10, 4, {20400, 0}, 2), 0);
}

}  // namespace
