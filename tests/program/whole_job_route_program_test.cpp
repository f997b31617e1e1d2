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

}  // namespace
