/*
 * Checks the test for whether a via position lies inside a plane of its own net on a negative
 * level. The cases pin its answers: 1 inside, 0 outside or when a bad plane ends the walk, -1 when
 * memory runs out. Pages are built through the base fixture, points are asked for, and then the
 * recorded message boxes or the count of live blocks are compared. Setup makes level 3 negative
 * before a case adds its pages, and teardown lifts any allocation failure a case has armed.
 */
#include "core/editops/via_plane_check.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/db/store/page_lists.h"
#include "tests/core/void/plane_fixture.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;
using tolva::test::MsgBoxScript;

constexpr int16_t kNegative = 3;
constexpr int32_t kNet = 7;

// Planes on negative level 3 of net 7.
struct ViaInPlane : PlaneDesign {
  void SetUp() override {
    PlaneDesign::SetUp();
    SetNegative(kNegative);
    MsgBoxScript::AllowAll();
  }
  // The failure armed with MemTestFailAfter(0) has to be lifted before the base teardown, or it
  // could still be in force there and in later cases.
  void TearDown() override {
    MemTestFailAfter(-1);
    MsgBoxScript::Clear();
    PlaneDesign::TearDown();
  }
  int Check(int32_t x, int32_t y, int16_t level = kNegative, int32_t net = kNet) {
    return DDM_SigVia_PlnCheck(ctx, net, x, y, level, 0);
  }
  void ExpectOneBox(const char* text, const char* caption) {
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].text, text);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, caption);
    EXPECT_EQ(MsgBoxScript::Shown()[0].type, unsigned(plat::MB_OK | plat::MB_ICONSTOP));
    EXPECT_EQ(MsgBoxScript::Shown()[0].owner, nullptr);  // the active window
  }
};

TEST_F(ViaInPlane, InsideAPlaneOfTheNetDrawnInByHalfItsLineWidth) {
  SetPlaneLineWidth(2, 2000);
  Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)}, 2);
  EXPECT_EQ(Check(50000, 50000), 1);
  // Half of 2000 draws the left edge in from x 0 to x 1000, so 1001 is just inside and 999 just
  // outside.
  EXPECT_EQ(Check(1001, 50000), 1);
  EXPECT_EQ(Check(999, 50000), 0);  // under the drawn-in outline's line
  EXPECT_EQ(Check(150000, 50000), 0);
  EXPECT_EQ(Check(50000, 50000, kNegative, 8), 0);  // another net
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(ViaInPlane, APositiveLevelIsNeverInsideAndTakesNoMemory) {
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)}, 1, 1);
  ASSERT_NE(page, nullptr);
  // An allocation tried here would fail, so the 0 instead of -1 shows the level is turned down
  // before memory is asked for.
  MemTestFailAfter(0);
  const long live = MemTestLiveBlocks();
  EXPECT_EQ(Check(50000, 50000, 1), 0);
  EXPECT_EQ(MemTestLiveBlocks(), live);
}

TEST_F(ViaInPlane, ADeletedPlaneIsPassedOverAndAnIslandIsOutside) {
  DataPH* gone = Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)});
  dam_Set_status_of_DataPH(gone, kPlanePageDeleted);
  EXPECT_EQ(Check(50000, 50000), 0);
  Page({SquareFigure(kPzbOutlineHead, 200000, 0, 100000), SquareFigure(kPzbIslandHead, 240000, 40000, 20000)});
  EXPECT_EQ(Check(220000, 20000), 1);
  EXPECT_EQ(Check(250000, 50000), 0);
}

TEST_F(ViaInPlane, APlaneThatCannotBeDrawnInStopsTheTest) {
  SetPlaneLineWidth(2, 2000);
  Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)});  // older: not reached, the newest is walked first
  Page({SquareFigure(kPzbIslandHead, 0, 0, 1000)}, 2);   // no outline to draw in
  EXPECT_EQ(Check(500, 500), 0);
  ExpectOneBox("塗り込みオフセットエラー", "信号線");
}

TEST_F(ViaInPlane, AGarbledPlaneStopsTheTest) {
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)});
  Recs(page)[0].head.n = 1000;  // runs past the page
  EXPECT_EQ(Check(50000, 50000), 0);
  ExpectOneBox("塗り込みデータ化けのため処理を中断します", "DRC");
}

TEST_F(ViaInPlane, NoMemoryForThePrimitives) {
  Page({SquareFigure(kPzbOutlineHead, 0, 0, 100000)});
  MemTestFailAfter(0);
  EXPECT_EQ(Check(50000, 50000), -1);
}

TEST_F(ViaInPlane, APlaneOfMoreThanThreeThousandEdgesIsTestedWhole) {
  // A comb along the bottom: 3,600 points, then the top corners.
  Figure comb{kPzbOutlineHead, 0, 0, {{kP, 0, 0}, {kS, 0, 0}}};
  // 1,799 passes of two points and the two opening records make the 3,600.
  for (int32_t i = 1; i < 1800; ++i) {
    comb.records.push_back({kP, i * 100, (i % 2) ? 0 : 50});
    comb.records.push_back({kP, i * 100 + 50, (i % 2) ? 0 : 50});
  }
  comb.records.push_back({kP, 180000, 100000});
  comb.records.push_back({kP, 0, 100000});
  Page({comb});
  const long live = MemTestLiveBlocks();
  // The comb's last point is (179950, 0), and the edge up to (180000, 100000) passes x 179995 at y
  // 90000, leaving this point 5 inside.
  EXPECT_EQ(Check(179990, 90000), 1);  // near the last edges
  EXPECT_EQ(Check(179990, 100010), 0);
  EXPECT_EQ(MemTestLiveBlocks(), live);
}

TEST(PlnPointInside, NoPrimitivesIsOutside) {
  EXPECT_EQ(DDM_PlnPointInsideCheck(nullptr, nullptr, 0, nullptr, 1, 0, 0), 0);
}

}  // namespace
