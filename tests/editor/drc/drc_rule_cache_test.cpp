// The clearance cache of the net rules in use: the option switch, rule
// numbers from checked levels and net groups, missing pairs and maxima; and
// the rules a run reads when another design was opened after its own.
#include "editor/drc/drc_rule_cache.h"

#include <gtest/gtest.h>

#include "core/db/files/db_init.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/net_group.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_state.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

struct RuleCache : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    DrcRun_State().opt.signalTable = 1;
  }
  void AllLevelsOff() {
    for (int16_t k = 1; k <= 3; ++k) board.Levels()[k].flags = 0;
  }
  void AddNetGroup(int32_t net, int32_t rule) {
    NetGrpData* grp = DDM_NetGrpCreate(ctx, net, "N", "", 0);
    ASSERT_NE(grp, nullptr);
    grp->ruleNo = rule;
    DDM_PCBInf_AddNetPage(ctx, grp);
  }
};

TEST_F(RuleCache, WithTheOptionOffNothingIsReadAndEarlierRowsStay) {
  DrcRun_State().opt.signalTable = 0;
  DrcRule_Cache().rows[1][6] = 4242;
  DrcRule_Cache().max[7] = 4242;
  EXPECT_EQ(DrcRule_BuildClearanceCache(ctx), 0);
  EXPECT_EQ(DrcRule_Clearance(1, 7), 4242);
  EXPECT_EQ(DrcRule_ClearanceMax(7), 4242);
}

TEST_F(RuleCache, NoRuleNumberShowsTheRuleNumberBoxAndGivesMinusOne) {
  AllLevelsOff();
  tolva::test::MsgBoxScript::Expect("ルール番号が未設定です");
  EXPECT_EQ(DrcRule_BuildClearanceCache(ctx), -1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ルール番号エラー");
}

TEST_F(RuleCache, ANetGroupOfRuleZeroAloneShowsNothingAndFillsNoRow) {
  AllLevelsOff();
  AddNetGroup(5, 0);
  DrcRule_Cache().rows[1][6] = 4242;
  EXPECT_EQ(DrcRule_BuildClearanceCache(ctx), 1);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(DrcRule_Clearance(1, 7), 4242);
  for (int check = 1; check < kDrcCheckSlots; ++check) EXPECT_EQ(DrcRule_ClearanceMax(check), -1) << check;
}

TEST_F(RuleCache, ARuleOfOnlyTheLineLinePairGivesMinusOneElsewhereAndRaisesItsMaximum) {
  board.ClearRule(5);
  board.SetClearance(5, 32, 32, 30000);
  board.SetClearance(1, 17, 17, 50000);  // rule 1 of the levels: checks 19-23 keep no maximum
  AddNetGroup(5, 5);
  EXPECT_EQ(DrcRule_BuildClearanceCache(ctx), 1);
  const int filled[] = {1, 2, 3, 4, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 27};
  for (int check : filled) EXPECT_EQ(DrcRule_Clearance(5, check), -1) << check;
  EXPECT_EQ(DrcRule_Clearance(5, 7), 30000);
  EXPECT_EQ(DrcRule_Clearance(1, 7), rt_board::kClearance);
  EXPECT_EQ(DrcRule_Clearance(1, 19), 50000);
  EXPECT_EQ(DrcRule_ClearanceMax(7), 30000);
  EXPECT_EQ(DrcRule_ClearanceMax(6), rt_board::kClearance);
  for (int check = 19; check <= 23; ++check) EXPECT_EQ(DrcRule_ClearanceMax(check), -1) << check;
}

// Every rule number gets its row, used or not; the maxima are left alone.
TEST_F(RuleCache, FillAllRowsReadsEveryRuleNumberAndLeavesTheMaxima) {
  board.ClearRule(5);
  board.SetClearance(5, 32, 32, 12345);  // a rule no level or net uses
  DrcRule_Cache().max[7] = 4242;
  EXPECT_EQ(DrcRule_FillAllClearanceRows(), 1);
  EXPECT_EQ(DrcRule_Clearance(5, 7), 12345);
  EXPECT_EQ(DrcRule_Clearance(5, 6), -1);
  EXPECT_EQ(DrcRule_Clearance(1, 7), rt_board::kClearance);
  EXPECT_EQ(DrcRule_ClearanceMax(7), 4242);
  DrcRun_State().opt.signalTable = 0;
  DrcRule_Cache().rows[5][6] = 1;
  EXPECT_EQ(DrcRule_FillAllClearanceRows(), 0);
  EXPECT_EQ(DrcRule_Clearance(5, 7), 1) << "with the option off nothing is read";
}

// A second design opened after the board's (a merge source, a library):
// the store opened last is no longer the one under check.
TEST_F(RuleCache, ARunReadsTheRulesOfItsDesignNotThoseOfTheStoreOpenedLast) {
  board.ClearRule(5);
  board.SetClearance(5, 32, 32, 30000);
  board.SetClearance(1, 32, 18, 41000);  // rule 1 is the rule of level 1, the level under check
  AddNetGroup(5, 5);
  const WPSHandle other = WPS_OpenInMemory(8 * 1048576);
  DDMContext* otherCtx = DDM_Open(other);
  ASSERT_NE(otherCtx, nullptr);
  DDM_Initialize(otherCtx, nullptr);

  EXPECT_EQ(DrcRule_BuildClearanceCache(ctx), 1);
  EXPECT_EQ(DrcRule_Clearance(5, 7), 30000);
  EXPECT_EQ(DrcRule_ClearanceMax(7), 30000);
  EXPECT_EQ(DrcScheme_Base(32, 18).clearance, 41000);

  DDM_Close(otherCtx);
  WPS_Close(other);
  DAM_SetStoreHandle(store, 0, 0, nullptr);  // the board's design is shown again
}

}  // namespace
