/*
 * Tests the conversion of rule rows from older file versions, in which values move between
 * clearance codes within a row. The tests write entries straight into the page, run the conversion
 * with a version number and look the codes up again. A version above the last old one gives 0 and
 * changes nothing.
 */
#include "core/tables/rule_table_convert.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/tables/rule_table.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

int32_t C(int32_t a, int32_t b) { return TRL_MakeClearanceCode(kRuleClearance, a, b); }

struct RuleConvert : tolva::test::DesignTables {
  void* d = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(TRL_ModuleInit(ctx, 0), 1);
    d = DDM_Open_RuleTable(ctx);
    ASSERT_NE(d, nullptr);
  }
  RuleRec& rule(int k) { return reinterpret_cast<RuleRec*>(static_cast<char*>(d) + kRuleRowsOffset)[k]; }
  // Entries after the given ones keep their content, and the list must not be longer than the row.
  void Fill(int k, std::vector<RuleEntry> entries) {
    int i = 0;
    for (const RuleEntry& e : entries) rule(k).entries[i++] = e;
  }
  int32_t Value(int k, int32_t code) {
    for (const RuleEntry& e : rule(k).entries)
      if (e.code == code) return e.value;
    // A missing code gives -999, which differs from the -1 that the conversion writes into a
    // cleared entry.
    return -999;
  }
};

TEST_F(RuleConvert, TargetsTakeTheSourceAreClearedOrAddedInTheFirstEmptyEntry) {
  // Row 1: (17,17) and (17,144) both there; (19,80) alone; (19,19) alone.
  Fill(1, {{C(17, 17), 0, 300}, {C(17, 144), 0, 5}, {C(19, 80), 0, 7}, {0, 0, 0}, {C(19, 19), 0, 450}});
  // The last old version itself is still converted.
  ASSERT_EQ(RuleTableOldConvert(ctx, kRuleOldVersionLast), 1);
  EXPECT_EQ(Value(1, C(17, 144)), 300);
  EXPECT_EQ(Value(1, C(19, 80)), -1);
  EXPECT_EQ(rule(1).entries[3].code, C(19, 144)) << "the first empty entry takes the new target";
  EXPECT_EQ(rule(1).entries[3].value, 450);
  EXPECT_EQ(rule(1).entries[3].second, 0);
}

TEST_F(RuleConvert, ARowWithoutRoomOrANewerVersionStaysAsItWas) {
  // No entry has code 0, so the row has the source (17,17) but no place for its target.
  for (RuleEntry& e : rule(2).entries) e = {C(1, 1), 0, 9};
  rule(2).entries[0] = {C(17, 17), 0, 300};
  Fill(3, {{C(17, 17), 0, 300}});
  EXPECT_EQ(RuleTableOldConvert(ctx, kRuleOldVersionLast + 1), 0);
  EXPECT_EQ(Value(3, C(17, 144)), -999) << "a newer file keeps its rows";
  // The refused call left row 3 as it was, so the same rows can now show the conversion at work.
  ASSERT_EQ(RuleTableOldConvert(ctx, 2080030), 1);
  EXPECT_EQ(Value(2, C(17, 144)), -999) << "no empty entry: nothing added";
  EXPECT_EQ(Value(3, C(17, 144)), 300);
}

}  // namespace
