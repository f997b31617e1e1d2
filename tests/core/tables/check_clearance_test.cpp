/*
 * Exercises looking up a clearance for a pair of codes, either in a rule given by number or in the
 * rule that a level's row names. Both calls return 1 even when nothing is found, so the output
 * value alone tells a hit from a miss.
 */
#include "core/tables/check_clearance.h"

#include <gtest/gtest.h>

#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

struct CheckClearance : tolva::test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    // Both tables must exist before Rule and Level write directly into their rows.
    ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TRL_ModuleInit(ctx, 0), 1);
  }
  RuleRec& Rule(int k) {
    return reinterpret_cast<RuleRec*>(static_cast<char*>(DDM_Open_RuleTable(ctx)) + kRuleRowsOffset)[k];
  }
  LevelRec& Level(int k) {
    return reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(DDM_Open_LevelTable(ctx))) +
                                       kLevelRowsOffset)[k];
  }
};

TEST_F(CheckClearance, LooksUpTheRuleOrTheLevelsRuleAndGivesMinusOneWhenMissing) {
  // A single entry serves both paths: rule 2 directly, and level 3 through its rule field.
  Rule(2).entries[0] = {TRL_MakeClearanceCode(kRuleClearance, 32, 18), 0, 500};
  Level(3).rule = 2;
  struct Case {
    bool byRule;
    int32_t where, a, b, want;
  } cases[] = {{true, 2, 32, 18, 500}, {true, 2, 18, 32, -1}, {true, 11, 32, 18, -1},
               {false, 3, 32, 18, 500}, {false, 4, 32, 18, -1}, {false, 0, 32, 18, -1}};
  // The order of the pair matters: 32, 18 gives 500 but 18, 32 gives -1.
  for (const Case& c : cases) {
    // The start value 12345 shows that the call itself writes -1 on a miss.
    int32_t v = 12345;
    int r = c.byRule ? drcClearanceGetRule(c.where, c.a, c.b, &v)
                     : drcClearanceGet(static_cast<int16_t>(c.where), c.a, c.b, &v);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(v, c.want) << c.byRule << " " << c.where << " " << c.a << "," << c.b;
  }
}

}  // namespace
