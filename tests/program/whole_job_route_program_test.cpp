// The whole job's first step on the shipped sample: the rats it leaves are
// routed from the routing menu, point by point in the view, on the top and
// the bottom; no rats remain and the check run from its dialog finds
// nothing.
#include <gtest/gtest.h>

#include "tests/program/whole_job_steps.h"

namespace {

using namespace whole_job;

TEST_F(WholeJob, TheRemainingRatsAreRoutedFromTheMenuAndTheBoardChecksClean) {
  ASSERT_GT(LiveRats(), 0);
  ASSERT_NO_FATAL_FAILURE(RouteTheRats());
  EXPECT_EQ(LiveRats(), 0);
  CheckClean();
}

// 削除 takes the ground route from J1.2 away and leaves a rats from the pin
// to the plane's via; once 連続配線 has made the route again, ﾗｯﾂ発生 leaves
// no rats between two points the copper joins.
TEST_F(WholeJob, ARatsLeftByADeletedRouteGoesOnceTheRouteIsMadeAgain) {
  ASSERT_NO_FATAL_FAILURE(RouteTheRats());
  ASSERT_EQ(LiveRats(), 0);
  const Route& ground = BottomRoutes()[1];
  ASSERT_TRUE(editor->MenuId(40241));
  for (const FmtXY at : {Mm(10.16, 5), Mm(31.5, 6.5)}) {  // the chain's first and last segment
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
    editor->Click(editor->Pixel(at.x, at.y));
  }
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Click(editor->Pixel(Mm(20, 3).x, Mm(20, 3).y));  // yes
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Settle();
  editor->Click(editor->Pixel(0, 0), true, true);
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(LiveRats(), 1) << "the deleted route's rats";
  ASSERT_NO_FATAL_FAILURE(RouteOn(sb::kBottomLevel, {ground}));
  ASSERT_NO_FATAL_FAILURE(RegenerateRats());
  EXPECT_EQ(LiveRats(), 0);
}

}  // namespace
