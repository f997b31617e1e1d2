/*
 * Checks three questions about where routed lines end: whether a net has a line end at a given
 * point and level, on how many levels lines end in a via, and which corner marks a new route
 * clears. The tests put strings on net 1, sometimes with a via, and compare counts or marks.
 * Deleted strings, other levels and other nets must not count.
 */
#include "core/nets/route_end_checks.h"

#include <gtest/gtest.h>

#include "tests/core/editops/route_board.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

struct RouteEnds : select_test::SelectDesign {
  // Net 1 on level 1: (0, 0) to a fillet of radius 200 at (1000, 0), then up
  // to (1000, 1000); the fillet's tangent points are (800, 0) and (1000, 200).
  void Fillet(int16_t level = 1) {
    // At a right angle the tangent points lie one radius from the corner: 1000 - 200 = 800 along
    // x, and 200 up along y.
    AddString(1, level, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000}});
  }
};

TEST_F(RouteEnds, LinesOfTheNetExactlyAtThePointOnTheLevel) {
  Fillet();
  // The match is exact: (0, 1) is one unit off the start and already fails.
  struct Case {
    int32_t net, x, y;
    int16_t level;
    int want;
  } cases[] = {
      {1, 0, 0, 1, 1},       {1, 800, 0, 1, 1},      {1, 1000, 200, 1, 1},  // tangent points
      {1, 1000, 1000, 1, 1}, {1, 1000, 0, 1, 0},     // the sharp corner is no end
      {1, 0, 1, 1, 0},       {1, 0, 0, 2, 0},        {2, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.net << " " << c.x << "," << c.y << " L" << c.level);
    EXPECT_EQ(DDM_SigLineSamePointCheck(ctx, c.net, c.x, c.y, c.level), c.want);
  }
  // The same question gave 1 in the first row, so only the deletion can turn it into 0.
  StringOf(1)->status = kSigStsDeleted;
  EXPECT_EQ(DDM_SigLineSamePointCheck(ctx, 1, 0, 0, 1), 0);
}

TEST_F(RouteEnds, AStringOfOnePointEndsNowhere) {
  // The single point is exactly the one asked for, but without a second point there is no line to
  // end there.
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}});
  EXPECT_EQ(DDM_SigLineSamePointCheck(ctx, 1, 0, 0, 1), 0);
}

TEST_F(RouteEnds, LevelsOnWhichLinesEndInAVia) {
  SetAperture(1, 500, 500);
  SetAperture(2, 500, 500);
  SetAperture(3, 500, 500, 0, 2 << 2);  // a thermal
  ViaPad(3, 1, 1);
  ViaPad(3, 2, 2);
  ViaPad(3, 3, 3);
  AddVia(1, 3, 0, 0);
  SelectObj* sel = Sel(1, kPageCodeSigVia, 0);
  EXPECT_EQ(DDM_SigLineExistCheck_InVia(ctx, sel), 0);
  AddString(1, 3, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 1000}});  // only a thermal there
  EXPECT_EQ(DDM_SigLineExistCheck_InVia(ctx, sel), 0);
  // This string reaches the via with its last point, the others with their first; both ends count.
  AddString(1, 1, 1, {{kSigPointFirst, 1000, 0}, {kSigPointLine, 0, 0}});
  EXPECT_EQ(DDM_SigLineExistCheck_InVia(ctx, sel), 1);
  AddString(1, 4, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 1000}});  // no pad on level 4
  EXPECT_EQ(DDM_SigLineExistCheck_InVia(ctx, sel), 1);
  AddString(1, 2, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, -1000, 0}});
  // The result counts levels: 1 and 2 now qualify, while 3 has just the thermal and 4 no pad.
  EXPECT_EQ(DDM_SigLineExistCheck_InVia(ctx, sel), 2);
  EXPECT_EQ(DDM_SigLineExistCheck_InVia(ctx, nullptr), 0);
}

TEST_F(RouteEnds, ANewRouteClearsTheChamferMarksOfTheCornerItMeets) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0}});
  AddString(1, 2, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  const std::vector<SigStringData*> strings = route_board::NetStrings(ctx, Net(1));
  ASSERT_EQ(strings.size(), 2u);
  SigStringData* same = strings[0];
  SigStringData* other = strings[1];
  auto markAll = [](SigStringData* s) {
    for (int32_t i = 0; i < s->used; ++i) SigStringPoint(s, i)->marks |= kSigPtMarkJoin;
  };
  auto marks = [](SigStringData* s) {
    std::vector<bool> out;
    for (int32_t i = 0; i < s->used; ++i) out.push_back(SigStringPoint(s, i)->marks & kSigPtMarkJoin);
    return out;
  };
  markAll(same);
  markAll(other);
  tolva::test::StringBuf fresh(2);
  // The new route is passed as a loose buffer; it starts on the middle point of the string on
  // level 1.
  fresh.Add(kSigPointFirst, 1000, 0).Add(kSigPointLine, 1000, 500);
  fresh.head()->level = 1;
  EXPECT_EQ(DDM_SigPlace_ChamferCheck(ctx, fresh.data(), 1), 1);
  // Cleared are the point met and the one before it, so points 0 and 1 lose the mark and point 2
  // keeps it.
  EXPECT_EQ(marks(same), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(marks(other), (std::vector<bool>{true, true}));  // another level

  // The first call removed marks, so they are all set again. At point 0 there is no earlier point,
  // and just that one mark goes.
  markAll(same);
  tolva::test::StringBuf atStart(2);
  atStart.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 0, 500);
  atStart.head()->level = 1;
  DDM_SigPlace_ChamferCheck(ctx, atStart.data(), 1);
  EXPECT_EQ(marks(same), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(DDM_SigPlace_ChamferCheck(ctx, nullptr, 1), 1);
}

}  // namespace
