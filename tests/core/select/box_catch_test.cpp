/*
 * Picks vias and string segments with a point or a box and checks which one is returned. The
 * display slots and the pad set up by the fixture decide what can be caught, and the conditions
 * carry number filters and the position reached by repeated picks. Locked nets are passed over and
 * reported through an optional output. `Pick` and `Points` free the results they read, while
 * `Keep` is used for line hits whose net is read afterwards.
 */
#include "core/select/box_catch.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/sig_string.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using select_test::Pt;
using tolva::test::Beeps;

// Via row 1: a round pad of 600 on level 1, shown in the first display slot.
struct ViaAndLineCatches : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    DisplaySlots({1, 0, 0, 0, 0, 0});
    SetWidth(2, 200);
  }
  QNFigRec* FigVia(int32_t x, int16_t pinNo, int32_t defVia, uint32_t status = 0) {
    QNFigRec v{};
    v.kind = kFigKindVia;
    v.tableNo = 1;
    v.p.pos = {x, 0};
    v.pinNo = pinNo;
    // The via definition number goes in the physical net field, which is what the number filter of
    // the figure via catch compares.
    v.phNet = defVia;
    QNFigRec* slot = PDV_InsertNewData(&v, nullptr);
    slot->status |= status;
    return slot;
  }
  // The x of the via a single catch gives, -1 for none.
  int32_t Pick(SelCondition* cond, int32_t x) {
    QnViaCatchBlock* b = DDM_QnViaCatch_Single(ctx, cond, x, 0);
    if (!b) return -1;
    EXPECT_EQ(b->one, 1);
    EXPECT_EQ(b->zero, 0);
    // The position is copied out before the block is freed, because the caller of the catch owns
    // the block.
    const int32_t at = b->via->p.pos.x;
    MemFree(nullptr, b, "test");
    return at;
  }
  // Point indexes of the entries of a list (freed here); empty for null.
  std::vector<int32_t> Points(SelectObj* sel) {
    std::vector<int32_t> out;
    for (int32_t i = 0; sel && i < sel->grp[0]->count; ++i) out.push_back(sel->grp[0]->data[i].pointIndex);
    DDM_SelectObjFree(ctx, sel);
    return out;
  }
};

TEST_F(ViaAndLineCatches, OverlappingFigureViasCycleAndTheNumberFilterHolds) {
  FigVia(0, 1, 0);
  FigVia(100, 2, 5);
  // This via lies exactly at the pick point, but its status bit keeps it out of the cycle below.
  FigVia(50, 3, 0, 0x40000000u);
  FigVia(60, 0, 0);  // no pin number
  SelCondition* any = Cond();
  // Picks with the same condition step through the overlapping vias and then start over: 0, 100,
  // 0. A fresh condition would begin at the first again.
  EXPECT_EQ(Pick(any, 50), 0);
  EXPECT_EQ(Pick(any, 50), 100);
  EXPECT_EQ(Pick(any, 50), 0);
  // A filter of -1 accepts only vias whose number is 0, so the one at 100 with number 5 drops out
  // and the cycle has a single member.
  SelCondition* undefined = Cond(0, 0, -1);
  EXPECT_EQ(Pick(undefined, 50), 0);
  EXPECT_EQ(Pick(undefined, 50), 0);
  EXPECT_EQ(Pick(Cond(0, 0, 5), 50), 100);
  SelCondition* none = Cond();
  EXPECT_EQ(Pick(none, 900), -1);
  EXPECT_EQ(none->cursor[2], 0);
}

TEST_F(ViaAndLineCatches, ViaBoxesMeetThePadSquareOfTheOuterWidth) {
  AddVia(1, 1, 0, 0);
  EXPECT_EQ(Points(DDM_SigViaCatch_Box(ctx, Cond(), 100, -10, 200, 10, 0, nullptr)).size(), 1u);
  // The square reaches x = 600 from the via at 0 with its edge excluded: a box starting at 599
  // meets it, one starting at 600 does not.
  EXPECT_EQ(Points(DDM_SigViaCatch_Box(ctx, Cond(), 599, -10, 700, 10, 0, nullptr)).size(), 1u);
  EXPECT_TRUE(Points(DDM_SigViaCatch_Box(ctx, Cond(), 600, -10, 700, 10, 0, nullptr)).empty());
  EXPECT_EQ(Points(DDM_SigViaCatch_Box(ctx, Cond(0, 0, 1), -1, -1, 1, 1, 0, nullptr)).size(), 1u);
  EXPECT_TRUE(Points(DDM_SigViaCatch_Box(ctx, Cond(0, 0, 2), -1, -1, 1, 1, 0, nullptr)).empty());
  Via(1)->defViaNo = 9;
  // With the flag at 1 the filter is compared with the via definition number, 9, and no longer
  // with the net number, 1.
  EXPECT_EQ(Points(DDM_SigViaCatch_Box(ctx, Cond(0, 0, 9), -1, -1, 1, 1, 1, nullptr)).size(), 1u);
  EXPECT_TRUE(Points(DDM_SigViaCatch_Box(ctx, Cond(0, 0, 1), -1, -1, 1, 1, 1, nullptr)).empty());
  Lock(1);
  int32_t locked = 0;
  EXPECT_EQ(DDM_SigViaCatch_Box(ctx, Cond(), -1, -1, 1, 1, 0, &locked), nullptr);
  EXPECT_EQ(locked, 1);
}

TEST_F(ViaAndLineCatches, AHairlineIsCaughtWithinTheRadiusADrawnLineOnItsBody) {
  AddString(1, 1, 2, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  AddString(2, 1, 1, {{kSigPointFirst, 0, 150}, {kSigPointLine, 1000, 150}});
  SelCondition* cond = Cond();
  // Net 1 is 200 wide, so its body ends at y = 100, while net 2 is a hairline at y = 150. The
  // point at 130 is 20 from the hairline, within the radius of 30. The next one, at 90, is 60 away
  // from it but on the body of net 1.
  SelectObj* hit = Keep(DDM_SigLineCatch_Single(ctx, cond, 500, 130, 30, 30, nullptr));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(NetOf(hit), 2);
  SelectObj* body = Keep(DDM_SigLineCatch_Single(ctx, Cond(), 500, 90, 30, 30, nullptr));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(NetOf(body), 1);
  Lock(1);
  int32_t locked = 0;
  // With net 1 locked, the radius of 100 lets the pick go on to net 2, 60 away.
  SelectObj* past = Keep(DDM_SigLineCatch_Single(ctx, Cond(), 500, 90, 100, 100, &locked));
  ASSERT_NE(past, nullptr);
  EXPECT_EQ(NetOf(past), 2);
  EXPECT_EQ(locked, 1);
  EXPECT_EQ(Beeps().size(), 1u);
}

TEST_F(ViaAndLineCatches, BoxesTakeStraightSegmentsAndWholeRoundedCorners) {
  // A fillet of radius 300 at (2000, 0): tangent points (1700, 0) and
  // (2000, 300), its arc passing (1912, 88).
  AddString(1, 1, 1,
            {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointFillet, 2000, 0, 300},
             {kSigPointLine, 2000, 1000}, {kSigPointLine, 2000, 2000}});
  // Only the arc enters this box, and both segments that meet at the rounded corner are returned.
  // A segment is named by the index of its first point.
  EXPECT_EQ(Points(DDM_SigLineCatch_Box(ctx, Cond(), 1900, 50, 1950, 100, 0, 0, nullptr)),
            (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Points(DDM_SigLineCatch_Box(ctx, Cond(), -10, -10, 500, 10, 0, 0, nullptr)), std::vector<int32_t>{0});
  EXPECT_EQ(Points(DDM_SigLineCatch_Box(ctx, Cond(), -10, -10, 2010, 3000, 0, 0, nullptr)),
            (std::vector<int32_t>{0, 1, 2, 3}));
  // The corner of this box nearest the arc's centre (1700, 300) is (1960, 40), about 368 away and
  // so beyond the radius of 300. The box covers only what the fillet cuts off.
  EXPECT_TRUE(Points(DDM_SigLineCatch_Box(ctx, Cond(), 1960, 10, 1990, 40, 0, 0, nullptr)).empty());  // inside the bend
  EXPECT_TRUE(Points(DDM_SigLineCatch_Box(ctx, Cond(0, 0, 2), -10, -10, 500, 10, 0, 0, nullptr)).empty());
  Lock(1);
  int32_t locked = 0;
  EXPECT_EQ(DDM_SigLineCatch_Box(ctx, Cond(), 1900, 50, 1950, 100, 0, 0, &locked), nullptr);
  EXPECT_EQ(locked, 1);
}

}  // namespace
