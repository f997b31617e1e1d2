/*
 * Registers net groups with rule numbers and checks that a net number leads to the rule of its
 * first group in the list.
 */
#include "core/nets/net_rule.h"

#include <gtest/gtest.h>

#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "tests/core/nets/net_fixture.h"

namespace {

struct NetRule : tolva::test::NetDesign {
  // The ASSERT macros need a void function, and on failure they leave only this helper, not the
  // test.
  void Add(int32_t net, int32_t rule) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, net, "N", "", 0);
    ASSERT_NE(g, nullptr);
    g->ruleNo = rule;
    ASSERT_GT(DDM_PCBInf_AddNetPage(ctx, g), 0);
  }
};

TEST_F(NetRule, TheFirstGroupOfTheNetGivesItsRuleAndNoGroupGivesZero) {
  Add(3, 7);
  Add(5, 2);
  Add(3, 9);  // a second group of net 3 is not asked
  EXPECT_EQ(sLN_NetData_Ret_DrcRuleNo(ctx, 123, 3), 7);
  EXPECT_EQ(sLN_NetData_Ret_DrcRuleNo(ctx, 0, 5), 2);
  EXPECT_EQ(sLN_NetData_Ret_DrcRuleNo(ctx, 0, 4), 0);
  EXPECT_EQ(sLN_NetData_Ret_DrcRuleNo(ctx, 0, -1), 0);
  EXPECT_EQ(sLN_NetData_Ret_DrcRuleNo(nullptr, 0, 3), 0);
}

}  // namespace
