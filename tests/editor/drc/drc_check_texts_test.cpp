// The text checks of the wiring layer on one text stroke (0, 0)-(0, 3200),
// 2 µm wide, in a frame 2 µm wide, on the routed fixture board (0.6 mm pads, rule 1 on level 1):
// which clearance and rule a pair takes from the level and from the copper
// object's net rule, the sides each check records, the pad centre's area,
// fill sets without pieces, and texts of the board and of parts through the
// text steps. Each behaviour runs walking every list and over the indexes a
// text step keeps; a last test runs the text steps both ways on seeded
// designs and compares everything they leave.
#include "editor/drc/drc_check_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_params.h"
#include "editor/drc/drc_pass_wiring_internal.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_rule_cache.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/editor/drc/drc_prims.h"
#include "tests/editor/drc/drc_conflict_bytes.h"

namespace {

constexpr int32_t kT = 2000;        // width of the text strokes
constexpr int32_t kV = rt_board::kPadWidth;
constexpr int32_t kC = 10000;       // the level's clearance in these tests
constexpr int32_t kRule = 5;        // a net's rule
constexpr int32_t kBigPad = 3;      // a 2 mm pad row
constexpr int16_t kTextLevel = 1;
constexpr int32_t kFrameW = 2000;  // the text's frame: (0, 0)-(2000, 3200)

DRCLA Stroke(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = kT, int16_t level = kTextLevel) {
  DRCLA d = drc_test::Line(x1, y1, x2, y2);
  d.level = level;
  d.width = width;
  d.net = d.logicalNet = -1;
  d.pin = -1;
  d.lineTable = 1;
  return d;
}

DrcFlashRec Pad(uint16_t kindWord, int32_t x, int32_t y, int32_t part = 0) {
  DrcFlashRec p{};
  p.kindWord = kindWord;
  p.x = x, p.y = y;
  p.aperture = 2;
  p.part = part;
  p.net = p.logicalNet = -1;
  p.pin = -1;
  return p;
}

// A rectangle [x0, x1] x [y0, y1] as a fill piece.
DrcFillPiece Rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int16_t level = kTextLevel) {
  DrcFillPiece f;
  for (DRCLA e : {Stroke(x0, y0, x1, y0, 0, level), Stroke(x1, y0, x1, y1, 0, level), Stroke(x1, y1, x0, y1, 0, level),
                  Stroke(x0, y1, x0, y0, 0, level)})
    f.prims.push_back(e);
  f.prims.back().flags |= kDrclaFlagLastEdge;
  f.secondCount = 3;
  f.level = level;
  return f;
}

template <typename T>
void GiveRule(T* item) {
  item->logicalNet = 7;
  item->rule = kRule;
}

enum class Mode { kWalk, kIndexed };

struct TextChecks : drc_test::ConvBoard, ::testing::WithParamInterface<Mode> {
  std::vector<DRCLA> text;

  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }
  void SetUp() override {
    ConvBoard::SetUp();
    text = {Stroke(0, 0, 0, 3200)};
    TszTblRec* big = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), kBigPad);
    big->outX = big->outY = 200000;
    big->flags = kTszUseFlash;
  }
  // Runs one check the way the mode says, from the text's frame.
  template <typename Fn>
  void Check(Fn fn) {
    std::optional<DrcTextCheckScope> keep;
    if (GetParam() == Mode::kIndexed) keep.emplace();
    DrcArea_SetBox(0, 0, kFrameW, 3200);
    fn();
  }
  void RuleClearance(int check, int32_t v) {
    DrcRun_State().opt.signalTable = 1;
    DrcRule_Cache().rows[kRule][check - 1] = v;
    DrcRule_Cache().max[check] = v;
  }
  int TextVia(int32_t c) {
    int r = 0;
    Check([&] { r = DrcChk_TextVia(ctx, nullptr, c, kT, T().viaPads.count, T().viaPads.data(), 1, text.data(), kV); });
    return r;
  }
  void TextLine(int32_t c) {
    Check([&] {
      DrcChk_TextLine(ctx, nullptr, c, kT, T().lineItems.count, T().figureLineCount, T().lineItems.data(), 1,
                      text.data(), 20000);
    });
  }
  void TextFill(int32_t c) {
    Check([&] { DrcChk_TextFill(ctx, nullptr, c, kT, &T().layerFills, 1, text.data(), 20000); });
  }
};

INSTANTIATE_TEST_SUITE_P(Modes, TextChecks, ::testing::Values(Mode::kWalk, Mode::kIndexed),
                         [](const auto& info) { return info.param == Mode::kWalk ? "Walk" : "Indexed"; });

// VIA centres 46 µm and 35 µm from the stroke: copper gaps of 15 µm and 4 µm.
TEST_P(TextChecks, WithTheLevelClearanceUnsetAViaIsMeasuredByItsNetRuleOnly) {
  RuleClearance(4, 20000);
  T().viaPads.Append() = Pad(kDrcFlashVia, 46000, 1600);
  T().viaPads.Append() = Pad(kDrcFlashVia, 35000, 1600);
  GiveRule(&T().viaPads[0]);
  EXPECT_EQ(TextVia(-1), 1);
  ASSERT_EQ(Recs().size(), 1u) << "the VIA without a net rule is skipped";
  const DrcPairRec& p = Recs()[0].pair;
  EXPECT_EQ(p.prim_a, &T().viaPads[0]);
  EXPECT_EQ(p.clearance, 20000);
  EXPECT_EQ(DrcPair_Rule(p), kRule);
  EXPECT_EQ(DrcPair_CheckNo(p), 4);
  EXPECT_EQ(p.errorClass, kDrcContact);
}

// A net rule below, equal to and above the level's clearance: pads take it
// only when it is larger, lines and fills also when it is equal.
TEST_P(TextChecks, ANetRuleWinsOverTheLevelsClearanceByItsCheckFamily) {
  struct Case {
    int32_t v;
    int32_t viaRule, lineRule, fillRule;
  } cases[] = {{3000, 1, 1, 1}, {kC, 1, kRule, kRule}, {kC + 1, kRule, kRule, kRule}};
  for (const Case& k : cases) {
    T().viaPads.Clear(), T().lineItems.Clear(), T().layerFills.clear();
    Recs().clear();
    RuleClearance(4, k.v);
    RuleClearance(10, k.v);
    RuleClearance(17, k.v);
    T().viaPads.Append() = Pad(kDrcFlashVia, 35000, 1600);
    GiveRule(&T().viaPads[0]);
    // 5 µm from the stroke's upper end.
    T().lineItems.Append() = Stroke(-20000, 19200, 20000, 19200, 20000);
    T().figureLineCount = 1;
    GiveRule(&T().lineItems[0]);
    T().layerFills.emplace_back().pieces.push_back(Rect(-20000, 9200, 20000, 30000));
    GiveRule(&T().layerFills[0].pieces[0].prims[0]);
    TextVia(kC);
    TextLine(kC);
    TextFill(kC);
    ASSERT_EQ(Recs().size(), 3u) << k.v;
    const int32_t want[] = {k.viaRule, k.lineRule, k.fillRule};
    for (int i = 0; i < 3; ++i) {
      const DrcPairRec& p = Recs()[static_cast<size_t>(i)].pair;
      EXPECT_EQ(DrcPair_Rule(p), want[i]) << k.v << " check " << DrcPair_CheckNo(p);
      EXPECT_EQ(p.clearance, want[i] == kRule ? k.v : kC) << k.v << " check " << DrcPair_CheckNo(p);
    }
  }
}

// Every check's two sides: kinds, owner parts, the level (the text's for pads
// and fills, the copper's for lines) and the check number. The copper lies on
// level 3, the stroke on level 1; every object overlaps the stroke.
TEST_P(TextChecks, EachCheckRecordsItsSidesLevelAndCheckNumber) {
  board.SetLevel(3, 1, 2);
  T().viaPads.Append() = Pad(kDrcFlashVia, 0, 1600);
  T().pinPads.Append() = Pad(kDrcFlashPinFirst, 0, 1600, 2);
  T().lineItems.Append() = Stroke(-5000, 1000, 5000, 1000, 2000, 3);
  T().lineItems.Append() = Stroke(-5000, 2000, 5000, 2000, 2000, 3);
  T().figureLineCount = 1;
  T().partLines.Append() = Stroke(-5000, 1500, 5000, 1500, 2000, 3);
  T().partLines[0].part = 3;
  T().layerFills.emplace_back().pieces.push_back(Rect(-5000, 500, 5000, 2500, 3));
  T().partFillSet.pieces.push_back(Rect(-5000, 500, 5000, 2500, 3));
  T().partFillSet.pieces[0].prims[0].part = 4;
  T().partFillSet.pieces[0].part = 4;
  Check([&] {
    DrcChk_TextVia(ctx, nullptr, kC, kT, 1, T().viaPads.data(), 1, text.data(), kV);
    DrcChk_TextPin(ctx, nullptr, kC, kT, 1, T().pinPads.data(), 1, text.data(), kV);
    DrcChk_TextLine(ctx, nullptr, kC, kT, 2, 1, T().lineItems.data(), 1, text.data(), 2000);
    DrcChk_TextPartLine(ctx, nullptr, kC, kT, 1, T().partLines.data(), 1, text.data(), kV);
    DrcChk_TextFill(ctx, nullptr, kC, kT, &T().layerFills, 1, text.data(), 2000);
    DrcChk_TextPartFill(ctx, nullptr, kC, kT, &T().partFillSet, 1, text.data(), kV);
  });
  struct Want {
    int16_t kindA;
    int32_t partA;
    int16_t kindB;
    int32_t partB;
    int32_t level;
    int check;
  } const want[] = {
      {kDrcElemVia, 0, kDrcElemText, 0, 1, 4},      {kDrcElemPin, 2, kDrcElemText, 0, 1, 20},
      {kDrcElemLine, 0, kDrcElemText, 0, 3, 10},    {kDrcElemSignalLine, 0, kDrcElemText, 0, 3, 10},
      {kDrcElemPartLine, 3, kDrcElemText, 0, 3, 20}, {kDrcElemText, 0, kDrcElemFill, 0, 1, 17},
      {kDrcElemText, 0, kDrcElemPartFill, 4, 1, 20},
  };
  ASSERT_EQ(Recs().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const DrcPairRec& p = Recs()[i].pair;
    EXPECT_EQ(p.kindA, want[i].kindA) << i;
    EXPECT_EQ(p.attrA, want[i].partA) << i;
    EXPECT_EQ(p.kindB, want[i].kindB) << i;
    EXPECT_EQ(p.attrB, want[i].partB) << i;
    EXPECT_EQ(p.level, want[i].level) << i;
    EXPECT_EQ(DrcPair_CheckNo(p), want[i].check) << i;
    EXPECT_EQ(DrcPair_Rule(p), 1) << i;
    EXPECT_EQ(p.clearance, kC) << i;
  }
  EXPECT_EQ(Recs()[5].pair.source_b, T().layerFills[0].pieces[0].source);
}

// The area is the frame grown by c + T + V (72 µm): a 2 mm pad whose centre
// lies one unit beyond it is not measured although its copper covers the
// stroke; one on the border is.
TEST_P(TextChecks, APadIsMeasuredOnlyWithItsCentreInTheGrownArea) {
  constexpr int32_t kBorder = kFrameW + kC + kT + kV;
  for (int32_t x : {kBorder, kBorder + 1}) {
    T().viaPads.Clear();
    Recs().clear();
    T().viaPads.Append() = Pad(kDrcFlashVia, x, 1600);
    T().viaPads[0].aperture = kBigPad;
    TextVia(kC);
    EXPECT_EQ(Recs().size(), x == kBorder ? 1u : 0u) << x;
    // The walk leaves the last VIA's area.
    const DrcCheckArea& a = DrcRun_State().area;
    EXPECT_EQ(a.maxX, kBorder) << x;
    EXPECT_EQ(a.minY, -(kC + kT + kV)) << x;
  }
}

// A measured VIA sets the hole-text clearance to the larger of the level's
// (at the stroke's level) and its net rule's; a hole-only VIA is never looked at.
TEST_P(TextChecks, AMeasuredViaSetsTheHoleTextClearance) {
  board.SetClearance(1, 19, 128, 7000);
  T().viaPads.Append() = Pad(kDrcFlashVia, 35000, 1600);
  T().viaPads.Append() = Pad(kDrcFlashVia, 0, 1600);
  T().viaPads[1].flags = kDrcFlashBareHole;
  DrcHoleClr_SetHoleText(-5);
  TextVia(kC);
  EXPECT_EQ(DrcHoleClr_GetHoleText(), 7000);
  EXPECT_EQ(Recs().size(), 1u);
  RuleClearance(23, 9000);
  GiveRule(&T().viaPads[0]);
  TextVia(kC);
  EXPECT_EQ(DrcHoleClr_GetHoleText(), 9000);
}

// Lines and fills whose net rule (60 µm) asks for more than the level (10 µm)
// are found 40 µm from the stroke, beyond the level's margins.
TEST_P(TextChecks, LinesAndFillsAreSoughtAsFarAsTheirNetRuleReaches) {
  RuleClearance(10, 60000);
  RuleClearance(17, 60000);
  T().lineItems.Append() = Stroke(-20000, 54200, 20000, 54200, 20000);
  T().figureLineCount = 1;
  GiveRule(&T().lineItems[0]);
  T().layerFills.emplace_back().pieces.push_back(Rect(-20000, 44200, 20000, 64200));
  GiveRule(&T().layerFills[0].pieces[0].prims[0]);
  TextLine(kC);
  TextFill(kC);
  ASSERT_EQ(Recs().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(DrcPair_CheckNo(Recs()[i].pair), i == 0 ? 10 : 17);
    EXPECT_EQ(Recs()[i].pair.clearance, 60000) << i;
    EXPECT_EQ(DrcPair_Rule(Recs()[i].pair), kRule) << i;
  }
}

// The lines near the text carry the mark afterwards, no other; with none
// near, nothing is measured.
TEST_P(TextChecks, TheLineCheckLeavesTheMarkOnTheNearLinesOnly) {
  T().lineItems.Append() = Stroke(-20000, 19200, 20000, 19200, 20000);
  T().lineItems.Append() = Stroke(500000, 0, 600000, 0, 20000);
  T().lineItems[1].flags |= 2;
  T().figureLineCount = 2;
  TextLine(kC);
  EXPECT_NE(T().lineItems[0].flags & 2, 0u);
  EXPECT_EQ(T().lineItems[1].flags & 2, 0u);
  EXPECT_EQ(Recs().size(), 1u);
  T().lineItems[0].x1 = T().lineItems[0].x2 = 900000;
  Recs().clear();
  TextLine(kC);
  EXPECT_TRUE(Recs().empty());
  EXPECT_EQ(T().lineItems[0].flags & 2, 0u);
}

// A set without pieces is passed over; of a set's pieces only those whose box
// reaches the frame grown by T + c are measured.
TEST_P(TextChecks, AFillSetWithoutPiecesIsNotCompared) {
  T().layerFills.emplace_back();  // last piece -1
  DrcFillSet& s = T().layerFills.emplace_back();
  s.pieces.push_back(Rect(500000, 0, 600000, 100000));
  s.pieces.push_back(Rect(-20000, 9200, 20000, 30000));
  s.pieces[1].source = &s;
  TextFill(kC);
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.source_b, &s);
  EXPECT_EQ(Recs()[0].pair.kindB, kDrcElemFill);
}

// With the level's clearance unset every piece takes part: a far piece with a
// wide net rule is measured.
TEST_P(TextChecks, WithTheFillClearanceUnsetEveryPieceTakesPart) {
  RuleClearance(20, 600000);
  T().partFillSet.pieces.push_back(Rect(400000, 0, 500000, 100000));
  GiveRule(&T().partFillSet.pieces[0].prims[0]);
  Check([&] { DrcChk_TextPartFill(ctx, nullptr, -1, kT, &T().partFillSet, 1, text.data(), kV); });
  ASSERT_EQ(Recs().size(), 1u);
  EXPECT_EQ(Recs()[0].pair.clearance, 600000);
  EXPECT_EQ(DrcPair_Rule(Recs()[0].pair), kRule);
}

// ---- Through the text steps of the wiring pass --------------------------------

struct TextSteps : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    const FontPoint bar[] = {{20, 0}, {0, 0}, {0, 32}};
    ASSERT_EQ(FNT_Entry('I', 3, bar), 1);
  }
  static TextRec Text(int32_t x, int32_t y, int32_t h = 3200) {
    TextRec t{};
    t.textLineNo = 1;
    t.x = x, t.y = y;
    t.height = h;
    t.count = 1;
    t.codes[0] = 'I';
    const int32_t w = h * 20 / 32;
    t.corner[0] = {x, y + h}, t.corner[1] = {x, y}, t.corner[2] = {x + w, y + h}, t.corner[3] = {x + w, y};
    return t;
  }
  void BoardText(int32_t x, int32_t y, int32_t h = 3200) {
    TextRec t = Text(x, y, h);
    DataPH* page = nullptr;
    ASSERT_NE(PDT_InsertNewData(1, &t, &page), nullptr);
  }
  void PartText(int32_t px, int32_t py, int32_t h = 3200) {
    DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
    DataPH* texts = PDP_AllocNewDataArea_ShpTxt(1, shape->key[3].value, 1);
    PdpRecords<TextRec>(texts)[texts->cnt++] = Text(0, 0, h);
    Place(shape, px, py, 0);
  }
  int Run(int16_t layer = 1) {
    const int16_t v = static_cast<int16_t>(TLV_GetViaLayerIdx(TLV_Get_TlvClass(), 1));
    return DrcPass_WiringTexts(RunState(), nullptr, layer, v, nullptr);
  }
};

// Texts of the board and of parts are recorded alike, as kind 27.
TEST_F(TextSteps, ATextOfABoardOrOfAPartIsKind27) {
  board.SetClearance(1, 18, 64, kC);
  for (bool part : {false, true}) {
    DrcErr_LevelList().recs.clear();
    DrcRun_State().shapes.viaPads.Clear();
    const int32_t x = part ? 2000000 : 0;
    DrcRun_State().shapes.viaPads.Append() = Pad(kDrcFlashVia, x + 1000, 1600);
    if (part) {
      PartText(x, 0);
    } else {
      BoardText(x, 0);
    }
    EXPECT_EQ(Run(), 1);
    ASSERT_FALSE(DrcErr_LevelList().recs.empty()) << part;
    for (const DrcErrRec& r : DrcErr_LevelList().recs) {
      EXPECT_EQ(r.pair.kindB, kDrcElemText) << part;
      EXPECT_EQ(r.pair.kindA, kDrcElemVia) << part;
    }
  }
}

// ---- Indexed and walked text steps alike ------------------------------------------

template <typename T>
void Put(std::string* out, const T& v) {
  out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Everything the text steps leave: records (pointers included, both runs
// share the storage), nets, line marks, the check area and the hole-text
// clearance.
std::string Results() {
  std::string s;
  s += drc_test::ConflictListBytes();
  s += "|nets|";
  for (const DrcPhysNetEntry& e : DrcNet_Table().entries) Put(&s, e.state), Put(&s, e.group), Put(&s, e.logicalNet);
  s += "|marks|";
  const DrcShapeTables& t = DrcRun_State().shapes;
  for (const DrcTable<DRCLA>* lines : {&t.lineItems, &t.partLines})
    for (int32_t i = 0; i < lines->count; ++i) Put(&s, (*lines)[i].flags);
  const DrcCheckArea& a = DrcRun_State().area;
  Put(&s, a.minX), Put(&s, a.minY), Put(&s, a.maxX), Put(&s, a.maxY);
  Put(&s, DrcHoleClr_GetHoleText());
  return s;
}

struct TextEquivalence : TextSteps {
  std::vector<DRCLA> lines, partLines;

  void TearDown() override {
    DrcIndex_SetLiteral(0);
    TextSteps::TearDown();
  }
  // Board and part texts, every kind of copper, clearances set and unset,
  // net rules on some copper.
  void Design(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int32_t span = pick(300000, 1500000);
    for (const auto& p : {std::pair{18, 64}, {32, 64}, {48, 64}, {17, 128}, {19, 128}})
      board.SetClearance(1, p.first, p.second, pick(0, 3) == 0 ? -1 : pick(0, 40000));
    DrcRun_State().opt.signalTable = pick(0, 2) != 0;
    for (int check = 1; check < kDrcCheckSlots; ++check) DrcRule_Cache().max[check] = -1;
    for (int32_t r = 2; r <= 4; ++r) {
      for (int check : {4, 10, 17, 20, 23}) {
        int32_t& v = DrcRule_Cache().rows[r][check - 1];
        v = pick(-1, 60000);
        DrcRule_Cache().max[check] = std::max(DrcRule_Cache().max[check], v);
      }
    }
    auto rule = [&](auto* item) {
      item->logicalNet = pick(0, 2) == 0 ? -1 : pick(0, 9);
      item->rule = item->logicalNet < 0 || pick(0, 1) ? 0 : pick(2, 4);
    };
    for (int i = 0, n = pick(1, 12); i < n; ++i) BoardText(pick(0, span), pick(0, span), pick(3200, 60000));
    for (int i = 0, n = pick(0, 2); i < n; ++i) PartText(pick(0, span), pick(0, span), pick(3200, 60000));

    DrcShapeTables& t = DrcRun_State().shapes;
    for (auto [list, kind, n] : {std::tuple{&t.viaPads, kDrcFlashVia, pick(0, 60)},
                                 std::tuple{&t.pinPads, kDrcFlashPinFirst, pick(0, 60)}}) {
      for (int i = 0; i < n; ++i) {
        DrcFlashRec p = Pad(kind, pick(0, span), pick(0, span), kind == kDrcFlashVia ? 0 : pick(1, 4));
        if (pick(0, 8) == 0) p.holeX = p.holeY = 30000;
        if (pick(0, 12) == 0) p.flags = kDrcFlashBareHole;
        rule(&p);
        list->Append() = p;
      }
    }
    t.largestVia = t.largestPad = kV;
    auto line = [&] {
      const int32_t x = pick(0, span), y = pick(0, span);
      DRCLA d = pick(0, 4) == 0 ? drc_test::Arc(x, y, 20000, x + 20000, y, x, y + 20000)
                                : Stroke(x, y, x + pick(-200000, 200000), y + pick(-200000, 200000), 0);
      d.level = 1;
      d.width = pick(1000, 30000);
      d.net = d.pin = -1;
      d.part = pick(1, 4);
      rule(&d);
      return d;
    };
    lines.clear(), partLines.clear();
    for (int i = 0, n = pick(0, 80); i < n; ++i) lines.push_back(line());
    for (int i = 0, n = pick(0, 40); i < n; ++i) partLines.push_back(line());
    t.figureLineCount = pick(0, static_cast<int>(lines.size()));
    t.maxLineWidth = 30000;
    auto piece = [&] {
      const int32_t x = pick(0, span), y = pick(0, span);
      DrcFillPiece f = Rect(x, y, x + pick(5000, 300000), y + pick(5000, 300000));
      rule(&f.prims[0]);
      f.prims[0].part = f.part = pick(1, 4);
      return f;
    };
    for (int s = 0, n = pick(0, 3); s < n; ++s) {
      DrcFillSet& set = t.layerFills.emplace_back();
      set.level = 1;
      for (int i = 0, m = pick(0, 6); i < m; ++i) set.pieces.push_back(piece());
    }
    for (int i = 0, n = pick(0, 5); i < n; ++i) t.partFillSet.pieces.push_back(piece());
  }
  static void DeleteTexts() {
    for (int32_t kind : {int32_t{kKindTexts}, int32_t{kKindShapeText}}) {
      for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0)) {
        auto* recs = static_cast<TextRec*>(DAM_GetPageData(p));
        for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(TextRec)); i < n; ++i) recs[i].status |= kTextDeleted;
      }
    }
  }
  std::string Run(int literal) {
    DrcShapeTables& t = DrcRun_State().shapes;
    DrcErr_LevelList().recs.clear();
    t.lineItems.rows = lines;  // the second run reuses the first run's storage
    t.lineItems.count = static_cast<int32_t>(lines.size());
    t.partLines.rows = partLines;
    t.partLines.count = static_cast<int32_t>(partLines.size());
    DrcRun_State().area = DrcCheckArea{};
    DrcHoleClr_SetHoleText(-1);
    DrcIndex_SetLiteral(literal);
    EXPECT_EQ(TextSteps::Run(), 1);
    return Results();
  }
};

TEST_F(TextEquivalence, IndexedAndWalkedTextStepsLeaveTheSameOnFiftySeededDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    DrcShapes_FreeLayer(&DrcRun_State().shapes);
    Design(seed);
    DrcRun_State().shapes.lineItems.Reserve(static_cast<int32_t>(lines.size()) + 1);
    DrcRun_State().shapes.partLines.Reserve(static_cast<int32_t>(partLines.size()) + 1);
    const std::string indexed = Run(0);
    const std::string literal = Run(1);
    EXPECT_EQ(indexed, literal) << "seed " << seed;
    if (!DrcErr_LevelList().recs.empty()) ++withFindings;
    DeleteTexts();  // the next design's texts alone
  }
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

}  // namespace
