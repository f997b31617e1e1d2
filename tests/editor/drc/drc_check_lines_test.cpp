// Pads against lines and fills, lines against lines and fills, on shapes laid
// out by hand over the routed fixture board (0.6 mm pads, 0.2 mm lines,
// 0.1 mm clearances in rule 1, a 0.3 mm drill as the largest hole): which
// pairs each check compares and under which check number and kinds, the
// check area's border for pads, the same-net skip of lines and fills, the
// part filters, and the check area and marks a check leaves behind.
#include "editor/drc/drc_check_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_rule_cache.h"
#include "platform/paths.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_line_shapes.h"
#include "tests/support/test_env.h"

namespace {

using drc_test::Piece;
using drc_test::Wire;

constexpr int32_t kPad = 2;      // the fixture's 0.6 mm pad row
constexpr int32_t kBigPad = 3;   // a 2 mm pad row
constexpr int32_t kC = rt_board::kClearance;
constexpr int32_t kW = rt_board::kLineWidth;
// A pad's edge 5 µm from a line's edge: within the clearance.
constexpr int32_t kNear = rt_board::kPadWidth / 2 + kW / 2 + 5000;
// Two line edges (or a line and an outline line) 5 µm apart.
constexpr int32_t kLineNear = kW + kC / 2;

struct LineChecks : drc_test::ConvBoard {
  DrcShapeTables& T() { return DrcState_Get().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  void SetUp() override {
    ConvBoard::SetUp();
    for (const auto& p : {std::pair{17, 17}, {17, 144}, {19, 17}, {48, 17}, {48, 48}})
      board.SetClearance(1, p.first, p.second, kC);
    TszTblRec* big = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), kBigPad);
    big->outX = big->outY = 200000;
    big->flags = kTszUseFlash;
    T().largestVia = rt_board::kPadWidth;
    T().largestPad = rt_board::kPadWidth;
    T().maxLineWidth = kW;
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
  DrcFlashRec& AddPin(int32_t x, int32_t y, int32_t part) {
    return T().pinPads.Append() = Pad(kDrcFlashPinFirst, x, y, part);
  }
  DrcFlashRec& AddVia(int32_t x, int32_t y) { return T().viaPads.Append() = Pad(kDrcFlashVia, x, y, 0); }
  DRCLA& AddLine(DRCLA d) { return T().lineItems.Append() = d; }
  DRCLA& AddPartLine(DRCLA d, int32_t part) {
    d.part = part;
    return T().partLines.Append() = d;
  }

  // (check, kind A, part A, kind B, part B) of every record.
  using Row = std::tuple<int, int, int, int, int>;
  std::vector<Row> Rows() {
    std::vector<Row> out;
    for (const DrcErrRec& r : Recs())
      out.emplace_back(DrcPair_CheckNo(r.pair), r.pair.kindA, r.pair.attrA, r.pair.kindB, r.pair.attrB);
    return out;
  }
};

// ---- Pads against lines and fills ---------------------------------------------------

// The margin is W/2 + c + P/2 + H/2; a 2 mm pin 0.1 mm beyond it still
// overlaps the line, but only its centre decides.
TEST_F(LineChecks, APadWhoseCentreLiesOutsideTheLinesGrownBoxIsNotMeasured) {
  const int32_t margin = kW / 2 + kC + rt_board::kPadWidth / 2 + drcMaxHollSize(ctx) / 2;
  for (int32_t d : {margin, margin + 1}) {
    T().pinPads.Clear();
    T().lineItems.Clear();
    AddLine(Wire(0, 0, 1000000, 0));
    AddPin(500000, d, 1).aperture = kBigPad;
    DrcChk_PinLine(ctx, nullptr, 1, 0);
    EXPECT_EQ(T().pinPads[0].net != -1, d == margin) << d;  // overlap: the nets merged
  }
}

TEST_F(LineChecks, PinsAndViasAgainstPartLinesUseTheCheckOfTheirPair) {
  AddPartLine(Wire(-100000, 0, 300000, 0), 1);
  AddPin(0, kNear, 1);
  AddPin(200000, kNear, 2);
  AddVia(100000, -kNear);
  DrcChk_PinLine(ctx, nullptr, 1, 1);
  DrcChk_PinOtherPartLine(ctx, nullptr, 1);
  DrcChk_ViaLine(ctx, nullptr, 1, 1);
  EXPECT_EQ(Rows(), (std::vector<Row>{{19, kDrcElemPin, 1, kDrcElemPartLine, 1},
                                      {24, kDrcElemPin, 2, kDrcElemPartLine, 1},
                                      {2, kDrcElemVia, 0, kDrcElemPartLine, 1}}));
  for (const DrcErrRec& r : Recs()) {
    EXPECT_EQ(r.pair.errorClass, 1);
    EXPECT_EQ(r.pair.clearance, kC);
  }
}

TEST_F(LineChecks, AFigureLineIsKind2AndASignalLineKind8) {
  AddLine(Wire(-100000, 0, 100000, 0));
  AddLine(Wire(-100000, 2 * kNear, 100000, 2 * kNear));
  T().figureLineCount = 1;
  AddVia(0, kNear);
  DrcChk_ViaLine(ctx, nullptr, 1, 0);
  AddPin(50000, kNear, 1);
  DrcChk_PinLine(ctx, nullptr, 1, 0);
  EXPECT_EQ(Rows(), (std::vector<Row>{{6, kDrcElemVia, 0, kDrcElemLine, 0},
                                      {6, kDrcElemVia, 0, kDrcElemSignalLine, 0},
                                      {8, kDrcElemPin, 1, kDrcElemLine, 0},
                                      {8, kDrcElemPin, 1, kDrcElemSignalLine, 0}}));
}

TEST_F(LineChecks, ViasMeetThePartFillsOfEveryPartAndPinsTheirOwnOrOthers) {
  T().partFillSet.level = 1;
  T().partFillSet.pieces = {Piece(0, 0, 100000, 100000, 1), Piece(300000, 0, 400000, 100000, 2)};
  AddVia(50000, -kNear);
  AddVia(350000, -kNear);
  DrcChk_ViaFill(ctx, nullptr, 1, &T().partFillSet, 1);
  EXPECT_EQ(Rows(), (std::vector<Row>{{2, kDrcElemVia, 0, kDrcElemPartFill, 1},
                                      {2, kDrcElemVia, 0, kDrcElemPartFill, 2}}));
  Recs().clear();
  AddPin(50000, 100000 + kNear, 2);
  DrcChk_PinPartFill(ctx, nullptr, 1, 0);
  EXPECT_TRUE(Recs().empty()) << "a pin of part 2 near part 1's fill only";
  DrcChk_PinPartFill(ctx, nullptr, 1, 1);
  EXPECT_EQ(Rows(), (std::vector<Row>{{24, kDrcElemPin, 2, kDrcElemPartFill, 1}}));
  Recs().clear();
  DrcFillSet set;
  set.level = 1;
  set.pieces = {Piece(0, 0, 100000, 100000, 0)};
  DrcChk_PinFill(ctx, nullptr, 1, &set);
  DrcChk_ViaFill(ctx, nullptr, 1, &set, 0);
  EXPECT_EQ(Rows(), (std::vector<Row>{{15, kDrcElemPin, 2, kDrcElemFill, 0}, {12, kDrcElemVia, 0, kDrcElemFill, 0}}));
}

TEST_F(LineChecks, WithNoPadsTheChecksCompareNothingAndThePassStillWritesTheirPhaseLines) {
  const std::string dir = tolva::test::TempDir();
  std::remove((dir + "pass.drc").c_str());
  std::remove((dir + "want.drc").c_str());
  T().partFillSet.level = 1;
  T().partFillSet.pieces = {Piece(0, 0, 100000, 100000, 1)};
  AddPartLine(Wire(0, -kLineNear, 100000, -kLineNear), 2);
  const int16_t v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
  ASSERT_EQ(DrcPass_Wiring(ctx, nullptr, 0, 1, v, plat::WindowsPath(dir + "pass.drc").c_str()), 1);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  DrcLog_ConnectCheck(kDrcElemVia, kDrcElemPartFill, v, v, 0, 0, plat::WindowsPath(dir + "want.drc").c_str());
  EXPECT_NE(read(dir + "pass.drc").find(read(dir + "want.drc")), std::string::npos);
  for (const DrcErrRec& r : Recs()) EXPECT_NE(r.pair.kindA, kDrcElemVia);
  EXPECT_FALSE(Recs().empty()) << "the part line still meets the other part's fill";
}

// ---- Lines against lines and fills ---------------------------------------------------

TEST_F(LineChecks, TwoLinesWithACommonEndAreHandedToTheLineRecorder) {
  AddLine(Wire(0, 0, 100000, 0));
  AddLine(Wire(100000, 0, 100000, 100000));
  AddLine(Wire(0, kLineNear, 100000, kLineNear));  // near the first, apart from the second
  DrcChk_LineLine(ctx, nullptr, 1);
  EXPECT_NE(T().lineItems[0].net, -1);
  EXPECT_EQ(T().lineItems[0].net, T().lineItems[1].net) << "touching at their common end: connected";
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.prim_a, &T().lineItems[0]);
  EXPECT_EQ(Recs()[0].pair.prim_b, &T().lineItems[2]);
  EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), 7);
}

// Mode 1 stops its first items before the last part line, so the check area
// it leaves is the last but one's; mode 0 leaves the last one's.
TEST_F(LineChecks, PartLineLineMode1NeverTakesTheLastPartLineAsFirstItem) {
  AddPartLine(Wire(0, 0, 100000, 0), 1);
  AddPartLine(Wire(0, 500000, 100000, 500000), 1);
  AddPartLine(Wire(0, 1000000, 100000, 1000000), 1);
  AddLine(Wire(0, 1000000 + kLineNear, 100000, 1000000 + kLineNear));
  const int32_t margin = kW + kC;
  auto areaIs = [](const DrcCheckArea& want) {
    const DrcCheckArea& a = DrcState_Get().area;
    return a.minX == want.minX && a.minY == want.minY && a.maxX == want.maxX && a.maxY == want.maxY;
  };
  DrcChk_PartLineLine(ctx, nullptr, 1, 1);
  EXPECT_TRUE(areaIs(DrcArea_LineBox(T().partLines[1], margin)));
  EXPECT_TRUE(Recs().empty());
  DrcChk_PartLineLine(ctx, nullptr, 2, 0);
  EXPECT_TRUE(areaIs(DrcArea_LineBox(T().partLines[2], margin)));
  ASSERT_EQ(Rows(), (std::vector<Row>{{8, kDrcElemPartLine, 1, kDrcElemSignalLine, 0}}));
  EXPECT_EQ(Recs()[0].pair.level, 2) << "mode 0 records its level argument";
  // The marks left are the last first item's hits.
  EXPECT_NE(T().lineItems[0].flags & 2u, 0u);
}

// A line and a fill piece are passed over only when both carry one set
// physical net; the part-fill check tests the piece's net the same way.
TEST_F(LineChecks, ALineAndAPieceAreMeasuredUnlessTheyShareASetNet) {
  const struct {
    int32_t lineNet, pieceNet;
    bool measured;
  } cases[] = {{-1, -1, true}, {-1, 5, true}, {5, -1, true}, {5, 6, true}, {5, 5, false}};
  for (const auto& c : cases) {
    for (bool partFill : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.lineNet << " " << c.pieceNet << " " << partFill);
      T().lineItems.Clear();
      Recs().clear();
      AddLine(Wire(0, -kLineNear, 100000, -kLineNear)).net = c.lineNet;
      DrcFillSet set;
      set.level = 1;
      set.pieces = {Piece(0, 0, 100000, 100000, partFill ? 1 : 0, c.pieceNet)};
      if (partFill) {
        T().partFillSet = set;
        DrcChk_PartFillLine(ctx, nullptr);
      } else {
        DrcChk_LineFill(ctx, nullptr, 1, &set);
      }
      EXPECT_EQ(Recs().size(), c.measured ? 1u : 0u);
    }
  }
}

// Two parts with a fill and a part line each, every line near both fills.
TEST_F(LineChecks, EachPartFillMeetsItsOwnPartsLinesInMode1AndTheOtherPartsLinesOtherwise) {
  T().partFillSet.level = 1;
  const int32_t y = 100000 + kLineNear;
  T().partFillSet.pieces = {Piece(0, 0, 100000, 100000, 1), Piece(0, y + kLineNear, 100000, y + 100000, 2)};
  AddPartLine(Wire(0, y, 40000, y), 1);
  AddPartLine(Wire(60000, y, 100000, y), 2);
  DrcChk_PartLineFill(ctx, nullptr, 1, &T().partFillSet, 1);
  EXPECT_EQ(Rows(), (std::vector<Row>{{19, kDrcElemPartLine, 1, kDrcElemPartFill, 1},
                                      {19, kDrcElemPartLine, 2, kDrcElemPartFill, 2}}));
  Recs().clear();
  DrcChk_PartLineOtherPartFill(ctx, nullptr, 1, &T().partFillSet);
  EXPECT_EQ(Rows(), (std::vector<Row>{{24, kDrcElemPartLine, 2, kDrcElemPartFill, 1},
                                      {24, kDrcElemPartLine, 1, kDrcElemPartFill, 2}}));
  Recs().clear();
  DrcFillSet set = T().partFillSet;
  DrcChk_PartLineFill(ctx, nullptr, 1, &set, 0);
  EXPECT_EQ(Rows(), (std::vector<Row>{{15, kDrcElemPartLine, 1, kDrcElemFill, 0},
                                      {15, kDrcElemPartLine, 2, kDrcElemFill, 0},
                                      {15, kDrcElemPartLine, 1, kDrcElemFill, 0},
                                      {15, kDrcElemPartLine, 2, kDrcElemFill, 0}}));
}

// With the level's clearance unset, a first line without a rule still
// searches as far as the widest net rule reaches, so the later line's rule
// measures the pair and is recorded.
TEST_F(LineChecks, AnUnsetLevelClearanceLeavesLinesToTheirNetRules) {
  constexpr int32_t kRule = 5;
  board.SetClearance(1, 32, 32, -1);
  DrcState_Get().opt.signalTable = 1;
  DrcRule_Cache().rows[kRule][7 - 1] = 3 * kW;
  DrcRule_Cache().max[7] = 3 * kW;
  AddLine(Wire(0, 0, 100000, 0));
  DRCLA& b = AddLine(Wire(0, 3 * kW, 100000, 3 * kW));  // 2W apart: within the rule only
  DrcChk_LineLine(ctx, nullptr, 1);
  EXPECT_TRUE(Recs().empty()) << "no rule on either line";
  b.logicalNet = 3, b.rule = kRule;
  DrcChk_LineLine(ctx, nullptr, 1);
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.clearance, 3 * kW);
  EXPECT_EQ(DrcPair_Rule(Recs()[0].pair), kRule);
}

}  // namespace
