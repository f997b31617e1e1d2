// Invariant checks: off, a check never evaluates its condition; on, a broken
// one reaches the failure handler with its place and text.
#include "platform/invariant.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_env.h"

namespace {

TEST(Invariant, SwitchedOffTheConditionIsNotEvaluated) {
  plat::SetInvariantChecks(false);
  int evaluated = 0;
  TOLVA_INVARIANT((++evaluated, false), "never");
  plat::SetInvariantChecks(true);
  EXPECT_EQ(evaluated, 0);
}

TEST(Invariant, ABrokenCheckReachesTheHandlerWithItsText) {
  ASSERT_TRUE(plat::InvariantChecksOn());  // the test programs switch them on
  try {
    TOLVA_INVARIANT(1 + 1 == 3, "arithmetic holds");
    FAIL() << "the broken check went unnoticed";
  } catch (const tolva::test::InvariantBroken& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("invariant_test.cpp"), std::string::npos) << what;
    EXPECT_NE(what.find("arithmetic holds"), std::string::npos) << what;
  }
  TOLVA_INVARIANT(1 + 1 == 2, "arithmetic holds");
}

}  // namespace
