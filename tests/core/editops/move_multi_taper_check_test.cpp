#include "core/editops/move_multi_taper_check.h"

#include <gtest/gtest.h>

#include "tests/core/editops/move_multi_fixture.h"

namespace {

using move_multi_test::At;

struct MoveTaperCheck : move_multi_test::MoveMultiDesign {};

TEST_F(MoveTaperCheck, ASignalTaperWhosePadReachesItsFarEndRefusesAndNothingChanges) {
  const At s = NewString(5, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}});
  AddSigTaper(5, s, 1, kTaperStsAtSecond, {1000, 0}, {0, 0}, 61);
  CatchPoint(s, 5, 1);
  Reports();
  // The pad (half width 300) would come within 200 of the far end.
  EXPECT_EQ(DDM_MoveSymMulti_TaperCheck(ctx, &obj, 0, 0, -800, 0), 0);
  EXPECT_EQ(DDM_MoveSymMulti_TaperCheck(ctx, &obj, 0, 0, 1000, 0), 1);
  // Turned half round about the far end, the segment keeps its length.
  EXPECT_EQ(DDM_MoveSymMulti_Rot_TaperCheck(ctx, &obj, 0, 0, 180.0), 1);
  EXPECT_EQ(DDM_MoveSymMulti_Rot_TaperCheck(ctx, &obj, 600, 0, 180.0), 0);
  EXPECT_EQ(SigTaperOf(s, 1, kTaperStsAtSecond)->cx, 1000);
  EXPECT_EQ(SigStringPoint(String(s), 1)->x, 1000);
  EXPECT_TRUE(Reports().empty());
  // Both ends caught: the segment moves whole and its taper stays whole.
  CatchPoint(s, 5, 0);
  EXPECT_EQ(DDM_MoveSymMulti_TaperCheck(ctx, &obj, 0, 0, -800, 0), 1);
}

TEST_F(MoveTaperCheck, AFigureTaperAtTheMovedEndIsCheckedAndAPinnedEndStays) {
  const At line = AddFig(1, kFigKindLine, 1000, 0, 5000, 0);
  AddFigTaper(line, {5000, 0}, {1000, 0}, kFigTaperAtSecond, 72);
  Catch(obj.qnLineList, kMoveMultiLineStart, line);
  // The start comes to the pad at the end: the taper cannot stand.
  EXPECT_EQ(DDM_MoveSymMulti_TaperCheck(ctx, &obj, 0, 0, 3900, 0), 0);
  EXPECT_EQ(DDM_MoveSymMulti_TaperCheck(ctx, &obj, 0, 0, -1000, 0), 1);
  EXPECT_EQ(DDM_MoveSymMulti_Rot_TaperCheck(ctx, &obj, 3000, 0, 180.0), 0);
  // A start pinned to a part that stays does not move.
  Fig(line)->status |= kFigLineOmitStart;
  EXPECT_EQ(DDM_MoveSymMulti_TaperCheck(ctx, &obj, 0, 0, 3900, 0), 1);
  EXPECT_EQ(Fig(line)->u.ends.x1, 1000);
}

}  // namespace
