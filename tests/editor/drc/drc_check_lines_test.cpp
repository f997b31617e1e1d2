// Pads against lines and fills, lines against lines and fills, on shapes laid
// out by hand over the routed fixture board (0.6 mm pads, 0.2 mm lines,
// 0.1 mm clearances in rule 1, a 0.3 mm drill as the largest hole): which
// pairs each check compares and under which check number and kinds, the
// check area's border for pads, the same-net skip of lines and fills, the
// part filters, and the check area and marks a check leaves behind.
#include "editor/drc/drc_check_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/tables/check_maxima.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_pass_wiring.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_rule_cache.h"
#include "platform/paths.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_threads.h"
#include "tests/editor/drc/drc_board_lines.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_line_shapes.h"
#include "tests/support/test_env.h"
#include "tests/editor/drc/drc_conflict_bytes.h"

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
  DrcShapeTables& T() { return DrcRun_State().shapes; }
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

// A hole record against another part's line (or, for a VIA, any part
// line) is measured with the other-pin hole clearance of check 25 that these
// checks set, never with the own-part slot an earlier check left behind.
TEST_F(LineChecks, AHoleAgainstAnotherPartsLineUsesTheOtherPinHoleClearance) {
  constexpr int32_t kHole = 30000;
  const int32_t nearHole = kHole / 2 + kW / 2 + kC / 2;  // the hole's edge 5 µm from the line's
  DrcRun_State().opt.flags |= kDrcOptDrill;  // holes are measured
  for (const int32_t stale : {-1, 77777}) {
    SCOPED_TRACE(stale);
    for (const bool via : {false, true}) {
      T().pinPads.Clear();
      T().viaPads.Clear();
      T().partLines.Clear();
      Recs().clear();
      AddPartLine(Wire(-100000, 0, 300000, 0), 1);
      DrcFlashRec& pad = via ? AddVia(100000, nearHole) : AddPin(100000, nearHole, 2);
      pad.kindWord |= kDrcFlashHoleRec;
      pad.holeX = pad.holeY = kHole;
      DrcKept_Get().params.holeClr[kDrcHolePin] = stale;
      if (via) {
        DrcChk_ViaLine(ctx, nullptr, 1, 1);
      } else {
        DrcChk_PinOtherPartLine(ctx, nullptr, 1);
      }
      ASSERT_EQ(Recs().size(), 1u) << via;
      EXPECT_EQ(Recs()[0].pair.errorClass, kDrcHoleContact) << via;
      EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), 25) << via;
      EXPECT_EQ(Recs()[0].pair.clearance, kC) << via;
    }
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
  ASSERT_EQ(DrcPass_Wiring(RunState(), nullptr, 0, 1, v, plat::WindowsPath(dir + "pass.drc").c_str()), 1);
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

// With per-net rules on, a line's rule measures a VIA the level leaves
// unchecked and is recorded; a rule below the level's clearance changes
// nothing.
TEST_F(LineChecks, ALinesNetRuleRaisesButNeverLowersThePadsClearance) {
  constexpr int32_t kRule = 5;
  DrcRun_State().opt.signalTable = 1;
  DRCLA& line = AddLine(Wire(0, 0, 100000, 0));
  AddVia(50000, kNear + 10000);  // 15 µm of copper gap
  const struct {
    int32_t level, rule;  // clearances; -1 unset
    bool lineHasRule;
    int32_t recorded, recordedRule;  // -1: no record
  } cases[] = {{-1, 20000, false, -1, 0}, {-1, 20000, true, 20000, kRule}, {20000, 3000, true, 20000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " " << c.rule << " " << c.lineHasRule);
    Recs().clear();
    board.SetClearance(1, 32, 18, c.level);
    DrcRule_Cache().rows[kRule][6 - 1] = c.rule;
    DrcRule_Cache().max[6] = c.rule;
    line.logicalNet = c.lineHasRule ? 3 : -1;
    line.rule = c.lineHasRule ? kRule : 0;
    DrcChk_ViaLine(ctx, nullptr, 1, 0);
    if (c.recorded < 0) {
      EXPECT_TRUE(Recs().empty());
      continue;
    }
    ASSERT_EQ(Recs().size(), 1u);
    EXPECT_EQ(Recs()[0].pair.clearance, c.recorded);
    EXPECT_EQ(DrcPair_Rule(Recs()[0].pair), c.recordedRule);
    EXPECT_EQ(DrcPair_CheckNo(Recs()[0].pair), 6);
  }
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
    const DrcCheckArea& a = DrcRun_State().area;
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

// The pieces' pairs are measured ahead on the workers, but a pair's nets are
// those the earlier records left: a net-less line that overlaps the first
// piece joins its net, and the second piece of that net 5 um from the
// line's end is then passed over as the walk passes it over.
TEST_F(LineChecks, ALineJoinedToAPiecesNetIsPassedOverByTheNetsLaterPieces) {
  const DrcThreadsSplit split = DrcThreads_SetSplit({1, 7});  // two pieces take the workers too
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const int was = DrcThreads_Set(threads);
    T().lineItems.Clear();
    Recs().clear();
    DrcNet_ClearPhysNets(ctx);
    const int32_t net = DrcNet_New(kDrcNetNoPin);
    DRCLA& line = AddLine(Wire(50000, 50000, 200000 - kLineNear, 50000));
    DrcFillSet set;
    set.level = 1;
    set.pieces = {Piece(0, 0, 100000, 100000, 0, net), Piece(200000, 0, 300000, 100000, 0, net)};
    DrcChk_LineFill(ctx, nullptr, 1, &set);
    EXPECT_EQ(line.net, net);
    EXPECT_TRUE(Recs().empty());
    DrcThreads_Set(was);
  }
  DrcThreads_SetSplit(split);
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
  DrcRun_State().opt.signalTable = 1;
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

// ---- Indexed and literal runs ------------------------------------------------------------

namespace {

template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Every field of the conflict list, pointers included (both runs use one
// storage), the physical net table, the nets and marks of every shape, the
// ends of every line, the check area and the hole clearances.
std::string PassState() {
  std::string s;
  s += drc_test::ConflictListBytes();
  s += "|nets|";
  const DrcPhysNetTbl& t = DrcNet_Table();
  for (const DrcPhysNetEntry& e : t.entries) Put(&s, e.state), Put(&s, e.group), Put(&s, e.logicalNet);
  Put(&s, t.pinNetMax);
  s += "|shapes|";
  DrcShapeTables& sh = DrcRun_State().shapes;
  for (const DrcTable<DrcFlashRec>* pads : {&sh.pinPads, &sh.viaPads})
    for (int32_t i = 0; i < pads->count; ++i) Put(&s, (*pads)[i].net);
  for (const DrcTable<DRCLA>* lines : {&sh.lineItems, &sh.partLines})
    for (int32_t i = 0; i < lines->count; ++i) {
      const DRCLA& l = (*lines)[i];
      Put(&s, l.net), Put(&s, l.flags);
      // The ends as the measures left them: the kernel puts them in order.
      Put(&s, l.x1), Put(&s, l.y1), Put(&s, l.x2), Put(&s, l.y2), Put(&s, l.dx), Put(&s, l.dy);
    }
  std::vector<const DrcFillSet*> sets{&sh.partFillSet};
  for (const DrcFillSet& f : sh.layerFills) sets.push_back(&f);
  for (const DrcFillSet* f : sets)
    for (const DrcFillPiece& piece : f->pieces)
      for (const DRCLA& d : piece.prims) Put(&s, d.net);
  const DrcCheckArea& a = DrcRun_State().area;
  Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
  for (int32_t h : DrcKept_Get().params.holeClr) Put(&s, h);
  return s;
}

// The checks' pairs of clearance codes and the check numbers of their net rules.
constexpr int32_t kCodes[][2] = {{32, 32}, {32, 18}, {32, 17}, {32, 19}, {48, 32}, {48, 18}, {48, 17}, {48, 19},
                                 {18, 17}, {17, 17}, {17, 144}, {19, 17}, {19, 80}, {18, 18}, {18, 19}, {19, 144}};
constexpr int kChecks[] = {1, 2, 3, 6, 7, 8, 9, 12, 13, 15, 16, 19, 21, 24, 25, 27};

// A layer's shapes, kept apart from the run-wide tables so that each run
// starts from them.
struct Layer {
  std::vector<DrcFlashRec> pins, vias;
  std::vector<int16_t> pinNumbers;  // -1: the pin starts no physical net
  std::vector<DRCLA> lines, partLines;
  int32_t figureLines = 0;
  std::vector<DrcFillSet> fills;
  DrcFillSet partFills;
};

struct LinesEquivalence : LineChecks {
  Layer layer;

  void SetUp() override {
    LineChecks::SetUp();
    board.SetLevel(3, 1, 2);  // a second wiring level on layer 1
  }
  void TearDown() override {
    DrcIndex_SetLiteral(0);
    DrcThreads_Set(0);
    LineChecks::TearDown();
  }
  void Rules(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int32_t r = 2; r <= 4; ++r)
      for (int check : kChecks) DrcRule_Cache().rows[r][check - 1] = pick(-1, 50000);
    for (int check = 1; check < kDrcCheckSlots; ++check) {
      int32_t m = -1;
      for (int32_t r = 2; r <= 4; ++r) m = std::max(m, DrcRule_Cache().rows[r][check - 1]);
      DrcRule_Cache().max[check] = m;
    }
  }

  // One run of the wiring pass over the layer; the nets a pin starts are
  // handed to lines and fills by the index of the pin.
  std::string Run(int literal, const std::vector<int32_t>& lineNetPins, int threads = 1) {
    DrcThreads_Set(threads);
    DrcShapeTables& t = DrcRun_State().shapes;
    DrcNet_Reset();
    DrcErr_LevelList().recs.clear();
    std::vector<DrcFlashRec> pins = layer.pins;
    for (size_t i = 0; i < pins.size(); ++i)
      if (layer.pinNumbers[i] >= 0) pins[i].net = DrcNet_AddPin(layer.pinNumbers[i], pins[i].logicalNet);
    auto netOf = [&](size_t k) { return lineNetPins[k] < 0 ? -1 : pins[size_t(lineNetPins[k])].net; };
    // Assignments keep the storage of the first run, so the records' pointers compare.
    t.pinPads.rows = pins;
    t.pinPads.count = int32_t(pins.size());
    t.viaPads.rows = layer.vias;
    t.viaPads.count = int32_t(layer.vias.size());
    t.lineItems.rows = layer.lines;
    t.lineItems.count = int32_t(layer.lines.size());
    t.partLines.rows = layer.partLines;
    t.partLines.count = int32_t(layer.partLines.size());
    t.figureLineCount = layer.figureLines;
    t.layerFills = layer.fills;
    t.partFillSet = layer.partFills;
    size_t k = 0;
    for (int32_t i = 0; i < t.lineItems.count; ++i) t.lineItems[i].net = netOf(k++);
    for (DrcFillSet& f : t.layerFills)
      for (DrcFillPiece& piece : f.pieces) {
        const int32_t net = netOf(k++);
        for (DRCLA& d : piece.prims) d.net = net;
      }
    DrcRun_State().area = DrcCheckArea{};
    for (int32_t& h : DrcKept_Get().params.holeClr) h = -1;
    DrcIndex_SetLiteral(literal);
    const int16_t v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
    EXPECT_EQ(DrcPass_Wiring(RunState(), nullptr, 0, 1, v, nullptr), 1);
    return PassState();
  }
  // Indexed on one thread, then literal, then indexed and literal on four
  // threads and indexed on eight, split into small blocks (the workers
  // measure, this thread records); the findings of the first run.
  size_t Compare(const std::vector<int32_t>& lineNetPins, const std::string& what) {
    const std::string indexed = Run(0, lineNetPins);
    const size_t found = DrcErr_LevelList().recs.size();
    const DrcThreadsSplit was = DrcThreads_SetSplit({1, 7});
    const struct {
      int literal, threads;
      const char* name;
    } modes[] = {{1, 1, "literal"}, {0, 4, "threaded"}, {1, 4, "threaded literal"}, {0, 8, "eight workers"}};
    for (const auto& m : modes) {
      const std::string other = Run(m.literal, lineNetPins, m.threads);
      // Where they part, not the whole bytes.
      const auto at = std::mismatch(indexed.begin(), indexed.end(), other.begin(), other.end());
      EXPECT_TRUE(indexed == other) << what << ", " << m.name << ": sizes " << indexed.size() << " and "
                                    << other.size() << ", first difference at byte " << (at.first - indexed.begin())
                                    << " of section " << indexed.substr(0, size_t(at.first - indexed.begin())).rfind('|');
    }
    DrcThreads_SetSplit(was);
    return found;
  }
};

DRCLA RandomLine(std::mt19937& rng, int32_t span) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int32_t x = pick(0, span), y = pick(0, span);
  const int32_t width = pick(0, 3) == 0 ? 40000 : rt_board::kLineWidth;
  if (pick(0, 5) == 0) {  // an arc of one to four quadrants about (x, y)
    const int32_t r = pick(20000, 200000);
    const int q0 = pick(0, 3), q1 = (q0 + pick(1, 4)) % 4;
    const int32_t qx[4] = {r, 0, -r, 0}, qy[4] = {0, r, 0, -r};
    DRCLA d = drc_test::Arc(x, y, r, x + qx[q0], y + qy[q0], x + qx[q1], y + qy[q1]);
    d.width = width, d.level = 1, d.lineTable = 1, d.net = d.logicalNet = -1, d.pin = -1;
    return d;
  }
  return Wire(x, y, x + pick(-300000, 300000), y + pick(-1, 1) * pick(0, 300000), width);
}

TEST_F(LinesEquivalence, IndexedAndLiteralRunsGiveIdenticalResultsOnFiftySeededDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (const auto& c : kCodes) board.SetClearance(1, c[0], c[1], pick(0, 4) == 0 ? -1 : pick(0, 40000));
    DrcRun_State().opt.signalTable = pick(0, 1);
    DrcRun_State().opt.flags = static_cast<uint16_t>(pick(0, 63));
    Rules(rng);
    const int32_t span = pick(300000, 2000000);
    layer = Layer{};
    auto logical = [&](auto* item) {
      item->logicalNet = pick(0, 2) == 0 ? -1 : pick(0, 9);
      item->rule = item->logicalNet < 0 || pick(0, 4) < 2 ? 0 : pick(2, 4);
    };
    for (int i = 0, n = pick(1, 40); i < n; ++i) {
      DrcFlashRec& p = layer.pins.emplace_back(Pad(kDrcFlashPinFirst, pick(0, span), pick(0, span), pick(1, 4)));
      if (pick(0, 6) == 0) p.holeX = p.holeY = 30000;
      if (pick(0, 12) == 0) p.flags = kDrcFlashBareHole;
      if (pick(0, 3) == 0) p.aperture = kBigPad;
      logical(&p);
      layer.pinNumbers.push_back(static_cast<int16_t>(pick(0, 3) == 0 ? -1 : i));
    }
    for (int i = 0, n = pick(0, 30); i < n; ++i) {
      DrcFlashRec& p = layer.vias.emplace_back(Pad(kDrcFlashVia, pick(0, span), pick(0, span), 0));
      logical(&p);
    }
    for (int i = 0, n = pick(0, 60); i < n; ++i) logical(&layer.lines.emplace_back(RandomLine(rng, span)));
    layer.figureLines = pick(0, int(layer.lines.size()));
    for (int i = 0, n = pick(0, 40); i < n; ++i) {
      DRCLA& d = layer.partLines.emplace_back(RandomLine(rng, span));
      d.part = pick(1, 4);
      logical(&d);
    }
    auto piece = [&](int32_t part) {
      const int32_t x = pick(0, span), y = pick(0, span);
      DrcFillPiece p = Piece(x, y, x + pick(20000, 400000), y + pick(20000, 400000), part);
      const int32_t ln = pick(0, 2) == 0 ? -1 : pick(0, 9), rule = ln < 0 || pick(0, 1) ? 0 : pick(2, 4);
      for (DRCLA& d : p.prims) d.logicalNet = ln, d.rule = rule;
      return p;
    };
    for (int32_t level : {1, 3}) {
      DrcFillSet& f = layer.fills.emplace_back();
      f.level = level;
      for (int i = 0, n = pick(0, 4); i < n; ++i) f.pieces.push_back(piece(0));
    }
    layer.partFills.level = 1;
    for (int i = 0, n = pick(0, 5); i < n; ++i) layer.partFills.pieces.push_back(piece(pick(1, 4)));
    // Lines and fills on some pin's net now and then.
    std::vector<int32_t> netPins;
    for (size_t i = 0, n = layer.lines.size() + layer.fills[0].pieces.size() + layer.fills[1].pieces.size(); i < n; ++i)
      netPins.push_back(pick(0, 2) == 0 ? pick(0, int(layer.pins.size()) - 1) : -1);
    DrcShapeTables& t = DrcRun_State().shapes;
    t.largestPad = pick(0, 1) ? 200000 : rt_board::kPadWidth;
    t.maxLineWidth = 40000;
    if (Compare(netPins, "seed " + std::to_string(seed)) > 0) ++withFindings;
  }
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

// The pads, level-1 signal lines and fills of the seeded tenth board, with
// part lines and fills of a second level laid over them from a seed, 0.1 mm clearances, per-net rules on some
// nets. The board is read before the fixture's design opens.
struct TenthBoardLines : LinesEquivalence {
  drc_test::BoardLayer b;
  void SetUp() override {
    b = drc_test::DrcBoardLayer_Read(seeded_board::kTenth, 128u * 1048576u, 1);
    LinesEquivalence::SetUp();
  }
};

TEST_F(TenthBoardLines, IndexedAndLiteralRunsGiveIdenticalResults) {
  ASSERT_GT(b.lines.size(), 100u);
  ASSERT_GT(b.fills.pieces.size(), 0u);
  std::mt19937 rng(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int32_t span = int32_t(seeded_board::kTenth.boardMm * seeded_board::kUnits);
  layer = Layer{};
  layer.pins = b.pins, layer.vias = b.vias, layer.lines = b.lines;
  for (size_t i = 0; i < layer.pins.size(); ++i) layer.pinNumbers.push_back(static_cast<int16_t>(i));
  for (DrcFlashRec& p : layer.pins) p.rule = p.logicalNet > 0 && p.logicalNet % 2 ? 2 + p.logicalNet % 3 : 0;
  for (DRCLA& d : layer.lines) d.rule = d.logicalNet > 0 && d.logicalNet % 2 ? 2 + d.logicalNet % 3 : 0;
  layer.figureLines = int32_t(layer.lines.size() / 3);
  for (size_t i = 0; i < layer.pins.size(); ++i) {  // a part line beside each pin
    const DrcFlashRec& p = layer.pins[i];
    DRCLA& d = layer.partLines.emplace_back(Wire(p.x - 50000, p.y + 70000, p.x + 50000, p.y + 70000));
    d.part = p.part;
  }
  layer.fills.push_back(b.fills);
  DrcFillSet& more = layer.fills.emplace_back();  // a second fill level of the layer
  more.level = 3;
  for (int i = 0; i < 5; ++i) {
    const int32_t x = pick(0, span), y = pick(0, span);
    more.pieces.push_back(Piece(x, y, x + pick(200000, 800000), y + pick(200000, 800000), 0));
  }
  layer.partFills.level = 1;
  for (size_t i = 0; i < layer.pins.size(); i += 25) {
    const DrcFlashRec& p = layer.pins[i];
    layer.partFills.pieces.push_back(Piece(p.x - 100000, p.y - 150000, p.x + 600000, p.y - 90000, p.part));
  }
  Rules(rng);
  DrcShapeTables& t = DrcRun_State().shapes;
  t.largestVia = drc_test::DrcBoardPads_Apertures();
  t.largestPad = 150000;
  t.maxLineWidth = rt_board::kLineWidth;
  for (const auto& c : kCodes) board.SetClearance(1, c[0], c[1], kC);
  std::vector<int32_t> netPins;
  for (size_t i = 0, n = layer.lines.size() + b.fills.pieces.size() + 5; i < n; ++i)
    netPins.push_back(pick(0, 4) == 0 ? pick(0, int(layer.pins.size()) - 1) : -1);
  for (int rules : {0, 1}) {
    DrcRun_State().opt.signalTable = rules;
    EXPECT_GT(Compare(netPins, "rules " + std::to_string(rules)), 0u);
  }
}

}  // namespace
