/*
 * Tests the rule table by writing entries directly into its page and asking for them by level or
 * by rule. A level lookup takes the rule number from the level's row, finds the rule with that
 * number and searches its entries for the code. Lookups read copies held by the context, so a test
 * writes its entries before the first lookup or calls Refresh afterwards. Clearances that cannot
 * be found come back as -1.
 */
#include "core/tables/rule_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/tables/level_table.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

struct RuleTable : tolva::test::DesignTables {
  void* d = nullptr;
  DataPH* levels = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TRL_ModuleInit(ctx, 0), 1);
    d = DDM_Open_RuleTable(ctx);
    levels = DDM_Open_LevelTable(ctx);
    ASSERT_NE(d, nullptr);
  }
  RuleTableHead* head() { return static_cast<RuleTableHead*>(d); }
  // In a new table row k holds rule number k, and row 0 exists as well. After a rule is cleared
  // and written back, row and number can differ.
  RuleRec& rule(int k) { return reinterpret_cast<RuleRec*>(static_cast<char*>(d) + kRuleRowsOffset)[k]; }
  LevelRec& level(int k) {
    return reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(levels)) + kLevelRowsOffset)[k];
  }
  // Drops the context's copies so the next lookup sees the pages as they are now.
  void Refresh() {
    DDM_CloseRuleTable(ctx, ctx->copies[kDdmCopyRule]);
    DDM_CloseLevelTable(ctx, ctx->copies[kDdmCopyLevel]);
  }
  static int32_t Via(int32_t a, int32_t b) { return TRL_MakeClearanceCode(kRuleClearance, a, b); }
};

TEST_F(RuleTable, NewTableHasItsSizeAndTenEmptyRules) {
  // Eleven rows, 0 to 10, of 1578 bytes and 16 bytes more make 17374. The size field holds four
  // less, 17370.
  EXPECT_EQ(DataBytes(d), 10u * 1578 + 1594);
  EXPECT_EQ(head()->size, 10 * 1578 + 1590);
  EXPECT_EQ(TRL_Get_RuleTbl_UseNum(d), 10);
  EXPECT_EQ(head()->dispNum, 10);
  for (int k = 0; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rule(k).number, k);
    EXPECT_EQ(rule(k).kind, 1);
    EXPECT_STREQ(rule(k).name, "");
    EXPECT_EQ(rule(k).entries[0].code, 0);
  }
  // A second init keeps the existing table: the same page is found afterwards.
  EXPECT_EQ(TRL_ModuleInit(ctx, 0), 1);
  EXPECT_EQ(DDM_Open_RuleTable(ctx), d);
}

TEST_F(RuleTable, ClearanceCode) {
  // The first kind goes into the second lowest byte and the second kind into the lowest: 18 is
  // 0x12, 48 is 0x30 and 32 is 0x20.
  EXPECT_EQ(TRL_MakeClearanceCode(0x02000000, 18, 18), 0x02001212);
  EXPECT_EQ(TRL_MakeClearanceCode(0x02000000, 48, 32), 0x02003020);
}

TEST_F(RuleTable, NewDesignHasNoClearancesAndNoRoutingSettings) {
  for (int16_t lv : {int16_t{1}, int16_t{2}, int16_t{256}})
    for (int32_t code : {Via(18, 18), Via(32, 18), kRuleWidth}) EXPECT_EQ(TRL_GetClearance(ctx, lv, code), -1);
  RuleHaisen* h = TRL_GetHaisenRule(ctx, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->width, -1);
  EXPECT_EQ(h->wireGrid, -1);
  EXPECT_EQ(h->viaGrid, -1);
  EXPECT_EQ(h->direction, 0);
  // The settings are an allocation of their own that the caller must free.
  MemFree(nullptr, h, nullptr);
}

TEST_F(RuleTable, ClearancesOfALevelsRuleAndOfARule) {
  rule(2).entries[0] = {Via(18, 17), 0, 100};
  rule(2).entries[1] = {Via(32, 18), 0, 500};
  rule(2).entries[2] = {Via(32, 18), 0, 999};  // the first one counts
  level(3).rule = 2;
  EXPECT_EQ(TRL_GetClearance(ctx, 3, Via(32, 18)), 500);
  EXPECT_EQ(TRL_GetClearance(ctx, 3, Via(18, 32)), -1);  // the order of the kinds counts
  EXPECT_EQ(TRL_GetClearance(ctx, 4, Via(32, 18)), -1);  // level 4 has rule 1
  EXPECT_EQ(TRL_GetClearanceFromRule(ctx, 2, Via(18, 17)), 100);
  // Rule numbers run from 1 to 10 here, so these lie just outside or below the range.
  for (int32_t r : {0, 11, -1}) EXPECT_EQ(TRL_GetClearanceFromRule(ctx, r, Via(18, 17)), -1) << r;
}

TEST_F(RuleTable, LevelsWithoutARuleOrOutsideTheTableGetNoClearance) {
  // Rule 1 gets a value so that a wrong fallback to it would show up as 7 instead of -1.
  rule(1).entries[0] = {Via(18, 18), 0, 7};
  level(5).rule = 0;
  level(6).rule = 11;
  EXPECT_EQ(TRL_GetClearance(ctx, 5, Via(18, 18)), -1);
  EXPECT_EQ(TRL_GetClearance(ctx, 6, Via(18, 18)), -1);
  EXPECT_EQ(TRL_GetClearance(ctx, 0, Via(18, 18)), -1);
  EXPECT_EQ(TRL_GetClearance(ctx, 257, Via(18, 18)), -1);
  EXPECT_EQ(TRL_GetClearance(ctx, 1, Via(18, 18)), 7);
  // A level outside the table gives null, while a valid level whose rule does not exist still
  // gives a structure to free.
  EXPECT_EQ(TRL_GetHaisenRule(ctx, 0), nullptr);
  EXPECT_EQ(TRL_GetHaisenRule(ctx, 300), nullptr);
  RuleHaisen* h = TRL_GetHaisenRule(ctx, 6);  // a rule that does not exist: the initial values
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->width, -1);
  MemFree(nullptr, h, nullptr);
}

TEST_F(RuleTable, RoutingSettingsStopAtTheFirstEmptyEntry) {
  rule(1).entries[0] = {kRuleWidth, 0, 20000};
  rule(1).entries[1] = {0, 0, 0};
  // The entry before has code 0 and ends the search, so this grid is not picked up and stays at
  // -1.
  rule(1).entries[2] = {kRuleWireGrid, 0, 5000};
  rule(2).entries[0] = {kRuleWidth, 0, 100};
  // The direction comes from the second field, so 2 is expected and not 77.
  rule(2).entries[1] = {kRuleDirection, 2, 77};
  rule(2).entries[2] = {kRuleViaGrid, 0, 300};
  rule(2).entries[3] = {kRuleWireGrid, 0, 400};
  rule(2).entries[4] = {kRuleWidth, 0, 150};  // a later entry overwrites
  level(2).rule = 2;
  RuleHaisen* h = TRL_GetHaisenRule(ctx, 1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->width, 20000);
  EXPECT_EQ(h->wireGrid, -1);
  MemFree(nullptr, h, nullptr);
  h = TRL_GetHaisenRule(ctx, 2);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->width, 150);
  EXPECT_EQ(h->wireGrid, 400);
  EXPECT_EQ(h->viaGrid, 300);
  EXPECT_EQ(h->direction, 2);
  MemFree(nullptr, h, nullptr);
}

TEST_F(RuleTable, LookupsSeeTheRulesAsTheyWereUntilTheCopiesAreClosed) {
  rule(1).entries[0] = {Via(18, 18), 0, 7};
  EXPECT_EQ(TRL_GetClearance(ctx, 1, Via(18, 18)), 7);
  // The lookup above has already made the context's copy, so the new value in the page stays
  // unseen until Refresh.
  rule(1).entries[0].value = 8;
  EXPECT_EQ(TRL_GetClearance(ctx, 1, Via(18, 18)), 7);
  Refresh();
  EXPECT_EQ(TRL_GetClearance(ctx, 1, Via(18, 18)), 8);
}

TEST_F(RuleTable, RulesAreFoundByNumberAfterTheDialogClearsOne) {
  rule(3).entries[0] = {Via(19, 19), 0, 33};
  // A number of 0 marks the rule as cleared. Writing the copy back closes the gap, so rule 3 moves
  // from row 3 to row 2 and the last row becomes free.
  rule(1).number = 0;
  void* copy = DDM_OpenRuleTable(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(MemSize(copy), 11u * 1578 + 8);
  EXPECT_EQ(DDM_UpdateRuleTable(ctx, copy), 1);
  EXPECT_EQ(rule(2).number, 3);
  EXPECT_EQ(rule(10).number, 0);
  // The level refers to the rule by number, not by row, so the reference still holds after the
  // move.
  level(4).rule = 3;
  Refresh();
  EXPECT_EQ(TRL_GetClearanceFromRule(ctx, 3, Via(19, 19)), 33);
  EXPECT_EQ(TRL_GetClearance(ctx, 4, Via(19, 19)), 33);
  EXPECT_EQ(TRL_GetClearanceFromRule(ctx, 1, Via(19, 19)), -1);
}

TEST_F(RuleTable, WithoutTheTablesEveryLookupIsMissing) {
  // This context has made no lookups before the page is deleted, so no earlier copy can supply an
  // answer.
  DDMContext* other = DDM_Open(store);
  DAM_DeletePage(dam(), No(d));
  EXPECT_EQ(DDM_OpenRuleTable(other), nullptr);
  EXPECT_EQ(TRL_GetClearance(other, 1, Via(18, 18)), -1);
  EXPECT_EQ(TRL_GetClearanceFromRule(other, 1, Via(18, 18)), -1);
  EXPECT_EQ(TRL_GetHaisenRule(other, 1), nullptr);
  RuleCopyHead copy{};
  // With no table to write into, the update still reports 1.
  EXPECT_EQ(DDM_UpdateRuleTable(other, &copy), 1);
  DDM_Close(other);
}

}  // namespace
