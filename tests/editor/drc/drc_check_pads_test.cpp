// The pad pair checks on pads laid out by hand over the routed fixture board
// (0.6 mm pads, 0.1 mm clearances in rule 1, a 0.3 mm drill as the largest
// hole): which pairs each check compares, the check area's border, per-net
// rules raising but never lowering the level's clearance, and holes without
// copper.
#include "editor/drc/drc_check_pads.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_rule_cache.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

constexpr int32_t kPad = 2;        // the fixture's 0.6 mm pad row
constexpr int32_t kBigPad = 3;     // a 2 mm pad row
constexpr int32_t kGap = 65000;    // centre distance: 5 µm of copper gap, within 0.1 mm
constexpr int32_t kMargin = 70000; // 0.1 mm clearance + the largest VIA pad (0.6 mm)

struct PadChecks : drc_test::ConvBoard {
  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  void SetUp() override {
    ConvBoard::SetUp();
    board.SetClearance(1, 17, 17, rt_board::kClearance);
    board.SetClearance(1, 17, 144, rt_board::kClearance);
    board.SetClearance(1, 19, 17, rt_board::kClearance);
    board.SetClearance(1, 19, 19, rt_board::kClearance);
    T().largestVia = rt_board::kPadWidth;
    TszTblRec* big = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), kBigPad);
    big->outX = big->outY = 200000;
    big->flags = kTszUseFlash;
  }
  static DrcFlashRec Pad(uint16_t kindWord, int32_t x, int32_t y, int32_t part) {
    DrcFlashRec p{};
    p.kindWord = kindWord;
    p.x = x, p.y = y;
    p.aperture = kPad;
    p.part = part;
    p.net = p.logicalNet = -1;
    p.pin = -1;
    return p;
  }
  void AddPin(int32_t x, int32_t y, int32_t part) { T().pinPads.Append() = Pad(kDrcFlashPinFirst, x, y, part); }
  void AddVia(int32_t x, int32_t y) { T().viaPads.Append() = Pad(kDrcFlashVia, x, y, 0); }
  std::vector<int> CheckNumbers() {
    std::vector<int> out;
    for (const DrcErrRec& r : Recs()) out.push_back(DrcPair_CheckNo(r.pair));
    return out;
  }
};

TEST_F(PadChecks, OnePinIsComparedOnlyWithTheVias) {
  AddPin(0, 0, 1);
  AddVia(kGap, 0);
  AddVia(0, kGap);
  DrcChk_PinPad(RunState(), nullptr, 1, 1);
  DrcChk_PinOtherPartPin(RunState(), nullptr, 1);
  EXPECT_TRUE(Recs().empty());
  DrcChk_PinPad(RunState(), nullptr, 1, 0);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{2, 2}));
  const DrcPairRec& p = Recs()[0].pair;
  EXPECT_EQ(p.kindA, kDrcElemPin);
  EXPECT_EQ(p.attrA, 1);
  EXPECT_EQ(p.kindB, kDrcElemVia);
  EXPECT_EQ(p.attrB, 0);
  EXPECT_EQ(p.clearance, rt_board::kClearance);
  EXPECT_EQ(p.level, 1);
  EXPECT_EQ(DrcPair_Rule(p), 1);
}

TEST_F(PadChecks, PadsOfOnePartAndOfOtherPartsAreComparedByTheirOwnCheck) {
  AddPin(0, 0, 1);
  AddPin(kGap, 0, 1);      // same part as the first
  AddPin(0, kGap, 2);      // another part, near the first
  AddVia(-kGap, 0);        // near the first pin only
  DrcChk_PinPad(RunState(), nullptr, 1, 1);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{19}));
  Recs().clear();
  DrcChk_PinOtherPartPin(RunState(), nullptr, 1);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{24}));
  EXPECT_EQ(Recs()[0].pair.attrA, 1);
  EXPECT_EQ(Recs()[0].pair.attrB, 2);
  Recs().clear();
  DrcChk_PinPad(RunState(), nullptr, 1, 0);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{2}));
}

TEST_F(PadChecks, ViasAreComparedWithTheLaterVias) {
  AddVia(0, 0);
  AddVia(kGap, 0);
  AddVia(2 * kGap, 0);
  DrcChk_ViaVia(RunState(), nullptr, 1);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{1, 1}));
  EXPECT_EQ(Recs()[0].pair.prim_a, &T().viaPads[0]);
  EXPECT_EQ(Recs()[0].pair.prim_b, &T().viaPads[1]);
  EXPECT_EQ(Recs()[1].pair.prim_a, &T().viaPads[1]);
}

// Overlapping pads merge their nets; a VIA just outside the check area of a
// large pin is never measured although their copper overlaps.
TEST_F(PadChecks, ACentreOnTheBorderOfTheCheckAreaIsMeasured) {
  for (int32_t d : {kMargin, kMargin + 1}) {
    T().pinPads.Clear();
    T().viaPads.Clear();
    AddPin(0, 0, 1);
    T().pinPads[0].aperture = kBigPad;
    AddVia(d, d);
    DrcChk_PinPad(RunState(), nullptr, 1, 0);
    const bool measured = T().viaPads[0].net != -1;
    EXPECT_EQ(measured, d == kMargin) << d;
    EXPECT_TRUE(Recs().empty()) << d;
  }
}

struct NetRules : PadChecks {
  static constexpr int32_t kRule = 5;
  void SetUp() override {
    PadChecks::SetUp();
    DrcRun_State().opt.signalTable = 1;
  }
  void RuleClearance(int check, int32_t v) {
    DrcRule_Cache().rows[kRule][check - 1] = v;
    DrcRule_Cache().max[check] = v;
  }
  static void GiveRule(DrcFlashRec* p) {
    p->logicalNet = 7;
    p->rule = kRule;
  }
};

TEST_F(NetRules, WithTheLevelClearanceUnsetEitherNetsRuleMeasuresAndIsRecorded) {
  board.SetClearance(1, 18, 17, -1);
  RuleClearance(2, 20000);
  for (int side : {0, 1}) {
    DrcRun_State().shapes.pinPads.Clear();
    DrcRun_State().shapes.viaPads.Clear();
    Recs().clear();
    AddPin(0, 0, 1);
    AddVia(70000, 0);  // 10 µm of copper gap: within the rule's 20 µm only
    GiveRule(side == 0 ? &T().pinPads[0] : &T().viaPads[0]);
    DrcChk_PinPad(RunState(), nullptr, 1, 0);
    ASSERT_EQ(Recs().size(), 1u) << side;
    EXPECT_EQ(Recs()[0].pair.clearance, 20000) << side;
    EXPECT_EQ(DrcPair_Rule(Recs()[0].pair), kRule) << side;
    EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), 2) << side;
  }
  // Without a rule on either pad the pair is not measured.
  DrcRun_State().shapes.pinPads[0].rule = 0;
  DrcRun_State().shapes.viaPads[0].rule = 0;
  Recs().clear();
  DrcChk_PinPad(RunState(), nullptr, 1, 0);
  EXPECT_TRUE(Recs().empty());
}

TEST_F(NetRules, ASmallerNetRuleDoesNotLowerTheLevelsClearance) {
  RuleClearance(1, 3000);
  AddVia(0, 0);
  AddVia(kGap, 0);
  GiveRule(&T().viaPads[0]);
  GiveRule(&T().viaPads[1]);
  DrcChk_ViaVia(RunState(), nullptr, 1);
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.clearance, rt_board::kClearance);
  EXPECT_EQ(DrcPair_Rule(Recs()[0].pair), 1);
}

TEST_F(PadChecks, AHoleWithoutCopperIsNeverMeasured) {
  AddPin(0, 0, 1);
  AddPin(0, 0, 1);
  AddPin(0, 0, 2);
  AddVia(0, 0);
  AddVia(0, 0);
  T().pinPads[0].flags = kDrcFlashBareHole;
  T().viaPads[1].flags = kDrcFlashBareHole;
  DrcChk_PinPad(RunState(), nullptr, 1, 1);
  DrcChk_PinOtherPartPin(RunState(), nullptr, 1);
  DrcChk_PinPad(RunState(), nullptr, 1, 0);
  DrcChk_ViaVia(RunState(), nullptr, 1);
  EXPECT_EQ(T().pinPads[0].net, -1);
  EXPECT_EQ(T().viaPads[1].net, -1);
  EXPECT_NE(T().pinPads[1].net, -1) << "the other pads overlap and merge";
  EXPECT_EQ(T().pinPads[1].net, T().viaPads[0].net);
}

TEST_F(PadChecks, ANegativeLevelClearanceWithoutNetRulesChecksNothing) {
  board.SetClearance(1, 18, 18, -1);
  AddVia(0, 0);
  AddVia(0, 0);
  DrcChk_ViaVia(RunState(), nullptr, 1);
  EXPECT_EQ(T().viaPads[0].net, -1);
}

}  // namespace
