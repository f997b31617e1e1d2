/*
 * Checks the maxima that DRC takes over a whole design: the largest hole, the widest pad and line
 * apertures, and the largest search clearance. Each test edits the fixture's board and asks again,
 * so a change must show at the next call.
 */
#include "core/tables/check_maxima.h"

#include <gtest/gtest.h>

#include "tests/core/editops/rt_board_fixture.h"

namespace {

struct CheckMaxima : rt_board::BoardDesign {
  void SetAperture(int32_t k, int32_t width, uint32_t use) {
    TszTblRec* a = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), k);
    a->outX = width;
    a->flags = use;
  }
};

TEST_F(CheckMaxima, LargestHoleAndAperturesByUse) {
  THL_Get_HoleTblRec(ctx, 5)->sizeX = 777777;
  EXPECT_EQ(drcMaxHollSize(ctx), 777777);
  SetAperture(3, 700000, kTszUseFlash);
  EXPECT_EQ(drcMaxPadApertureWidth(ctx), 700000);
  const int32_t line = drcMaxLineApertureWidth(ctx);
  EXPECT_LT(line, 700000);
  // An aperture marked for both uses counts for pads and for lines, so both maxima move to 800000.
  SetAperture(4, 800000, kTszUseBoth);
  EXPECT_EQ(drcMaxPadApertureWidth(ctx), 800000);
  EXPECT_EQ(drcMaxLineApertureWidth(ctx), 800000);
}

TEST_F(CheckMaxima, SearchClearanceOverTheCheckedLevelsRules) {
  EXPECT_EQ(drcMaxSearchClearance(ctx), rt_board::kClearance);
  board.SetClearance(1, 18, 17, 40000);
  board.SetClearance(1, 32, 32, 90000);  // not a pair of the search margin
  EXPECT_EQ(drcMaxSearchClearance(ctx), 40000);
  for (int16_t k = 1; k <= 3; ++k) board.Levels()[k].flags = 0;
  EXPECT_EQ(drcMaxSearchClearance(ctx), 0);
}

}  // namespace
