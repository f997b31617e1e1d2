// The silk-against-silk pass on the routed fixture board with two silk
// levels (3 and 5) and a resist level (4) on layer 1: silk lines paired once
// across the silk levels, silk fills only within one level, texts expanded
// at the first silk level, the steps an unset clearance leaves out and the
// cancel polls of the text loop.
#include "editor/drc/drc_pass_silk_silk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/base/progress/progress.h"
#include "core/db/figures/figure_check_lines.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_net_numbers.h"
#include "editor/drc/drc_pass_silk_text.h"
#include "editor/drc/drc_run.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int16_t kSilk = 3, kResist = 4, kSilk2 = 5;
constexpr int32_t kW = 10000;  // line width of the silk lines
constexpr int32_t kClr = rt_board::kClearance;

struct CancelPort : ProgressPort {
  int polls = 0;
  int cancelFrom = 0;  // the poll from which the user has cancelled; 0 never
  void Text(const char*) override {}
  void Pos(int32_t, int32_t) override {}
  int IsCancel() override { return cancelFrom > 0 && ++polls >= cancelFrom ? 1 : 0; }
};

struct SilkSilk : drc_test::ConvBoard {
  DrcShapeTables& T() { return DrcRun_State().shapes; }
  std::vector<DrcErrRec>& Recs() { return DrcErr_LevelList().recs; }

  void SetUp() override {
    ConvBoard::SetUp();
    board.LevelHead()->levelUseNum = 5;
    board.SetLevel(kSilk, 1, 5);
    board.SetLevel(kResist, 1, 3);
    board.SetLevel(kSilk2, 1, 5);
    for (const auto& p : {std::pair{33, 65}, {51, 65}, {51, 33}, {33, 33}, {51, 51}})
      board.SetClearance(1, p.first, p.second, kClr);
    DrcSilk_SetLevels({kSilk, kSilk2}, {kResist});
    DrcConv_Run().currentLevel = kSilk;
    T().maxLineWidth = kW;
    const FontPoint bar[] = {{20, 0}, {0, 0}, {0, 32}};
    ASSERT_EQ(FNT_Entry('I', 3, bar), 1);
  }

  static DRCLA Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    DRCLA d{};
    drcLineDataSet(x1, y1, x2, y2, level, 1, kW, &d);
    d.net = d.logicalNet = -1;
    d.pin = -1;
    return d;
  }
  // A square piece with its lower-left corner at (x, y).
  static DrcFillPiece Square(int16_t level, int32_t x, int32_t y, int32_t side) {
    DrcFillPiece p;
    p.level = level;
    p.secondCount = 3;
    const int32_t c[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    for (int i = 0; i < 4; ++i) p.prims.push_back(Line(level, c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]));
    for (DRCLA& d : p.prims) d.width = 1;
    p.prims.back().flags |= kDrclaFlagLastEdge;
    return p;
  }
  void AddSet(int16_t level, std::vector<DrcFillPiece> pieces) {
    DrcFillSet s;
    s.level = level;
    s.pieces = std::move(pieces);
    T().layerFills.push_back(std::move(s));
  }
  // A text "I" on the level: one stroke from (x, 0) to (x, 3200).
  void AddText(int16_t level, int32_t x) {
    TextRec t{};
    t.textLineNo = 1;
    t.x = x;
    t.height = 3200;
    t.count = 1;
    t.codes[0] = 'I';
    t.corner[0] = {x, 3200}, t.corner[1] = {x, 0}, t.corner[2] = {x + 2000, 3200}, t.corner[3] = {x + 2000, 0};
    DataPH* page = nullptr;
    ASSERT_NE(PDT_InsertNewData(level, &t, &page), nullptr);
  }
  int Run(ProgressPort* port = nullptr) { return DrcPass_SilkSilk(ctx, port, 0, 1, 1, nullptr); }
  std::vector<int> CheckNumbers() {
    std::vector<int> out;
    for (const DrcErrRec& r : Recs()) out.push_back(DrcPair_CheckNo(r.pair));
    return out;
  }
};

TEST_F(SilkSilk, TwoSilkLinesOnTwoSilkLevelsAreMeasuredOnce) {
  T().lineItems.Append() = Line(kSilk, 0, 0, 100000, 0);
  T().lineItems.Append() = Line(kSilk2, 0, 15000, 100000, 15000);  // 5 µm apart at the edges
  T().lineItems.Append() = Line(kResist, 0, 5000, 100000, 5000);    // a resist line is no silk line
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(CheckNumbers(), std::vector<int>{49});
  const DrcPairRec& p = Recs()[0].pair;
  EXPECT_EQ(p.prim_a, &T().lineItems[0]);
  EXPECT_EQ(p.prim_b, &T().lineItems[1]);
  EXPECT_EQ(p.kindA, kDrcElemSilkLine);
  EXPECT_EQ(p.kindB, kDrcElemSilkLine);
  EXPECT_EQ(p.level, kSilk2) << "the second line's level";
  EXPECT_EQ(p.clearance, kClr);
  EXPECT_EQ(DrcPair_Rule(p), 1);
}

TEST_F(SilkSilk, SilkFillsAreComparedOnlyWithLaterPiecesOfTheirOwnLevel) {
  AddSet(kSilk, {Square(kSilk, 0, 0, 100000), Square(kSilk, 105000, 0, 100000)});
  AddSet(kSilk2, {Square(kSilk2, 0, 105000, 100000)});   // close to both, another level
  AddSet(kResist, {Square(kResist, 105000, 105000, 100000), Square(kResist, 0, 0, 100000)});
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(CheckNumbers(), std::vector<int>{kDrcSilkFillFillCheck});
  const DrcPairRec& p = Recs()[0].pair;
  EXPECT_EQ(p.kindA, kDrcElemSilkFill);
  EXPECT_EQ(p.kindB, kDrcElemSilkFill);
  EXPECT_EQ(p.level, kSilk);
  EXPECT_EQ(p.errorClass, kDrcContact);
  EXPECT_EQ(p.attrA, 0);
}

TEST_F(SilkSilk, AnUnsetFillToFillClearanceEndsThePassAfterTheLines) {
  board.SetClearance(1, 51, 51, -1);
  AddSet(kSilk, {Square(kSilk, 0, 0, 100000), Square(kSilk, 0, 0, 100000)});
  T().lineItems.Append() = Line(kSilk, -50000, 50000, 50000, 50000);  // across the first piece
  T().lineItems.Append() = Line(kSilk, -50000, 50000, -50000, 150000);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(CheckNumbers(), (std::vector<int>{41, 41, 49})) << "the first line on both pieces, the lines joined";
}

TEST_F(SilkSilk, ATextOnTheSecondSilkLevelIsExpandedAtTheFirst) {
  board.SetClearance(1, 51, 33, -1);  // lines and fills kept apart from the text pairs
  AddText(kSilk2, 0);                 // its stroke runs from (0, 0) to (0, 3200)
  T().lineItems.Append() = Line(kSilk2, 12000, 0, 12000, 3200);
  T().lineItems.Append() = Line(kSilk2, -12000, 0, -12000, 3200);
  T().lineItems[1].part = 1;  // a part's line is no silk line of the layer
  AddSet(kSilk2, {Square(kSilk2, -3000, 8200, 6000)});
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(CheckNumbers(), (std::vector<int>{45, 46})) << "the part's line is passed over";
  EXPECT_EQ(Recs()[0].pair.prim_a, &T().lineItems[0]);
  EXPECT_EQ(Recs()[0].pair.kindB, kDrcElemSilkTextLine);
  EXPECT_EQ(Recs()[0].pair.level, kSilk) << "the text line's level: the text was expanded at S";
  EXPECT_EQ(Recs()[1].pair.kindA, kDrcElemSilkTextLine);
  EXPECT_EQ(Recs()[1].pair.kindB, kDrcElemSilkFill);
  EXPECT_EQ(Recs()[1].pair.level, kSilk);
}

TEST_F(SilkSilk, CancelIsReadInTheTextLoopOnly) {
  T().lineItems.Append() = Line(kSilk, 0, 0, 100000, 0);
  T().lineItems.Append() = Line(kSilk, 0, 15000, 100000, 15000);
  CancelPort port;
  port.cancelFrom = 1;
  EXPECT_EQ(Run(&port), 1) << "no text: the line steps run to their end";
  EXPECT_EQ(CheckNumbers(), std::vector<int>{49});
  EXPECT_EQ(port.polls, 0);
  Recs().clear();
  AddText(kSilk, 500000);
  EXPECT_EQ(Run(&port), 0);
  EXPECT_EQ(port.polls, 1) << "after the text's line check";
  EXPECT_TRUE(Recs().empty());
}

TEST_F(SilkSilk, ALayerWithoutSilkLevelComparesNothing) {
  board.SetLevel(kSilk, 1, 5, false);
  board.SetLevel(kSilk2, 1, 5, false);
  DrcSilk_SetLevels({}, {kResist});
  T().lineItems.Append() = Line(kSilk, 0, 0, 100000, 0);
  T().lineItems.Append() = Line(kSilk, 0, 15000, 100000, 15000);
  AddText(kSilk, 0);
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(Recs().empty());
}

// ---- The whole run ----------------------------------------------------------------------

struct QuietUi {
  static ProgressPort* Start(plat::Hwnd, const char*, int) { return nullptr; }
  static void End() {}
  static bool Ask(plat::Hwnd, const std::string&) { return true; }
  static void Stopped(plat::Hwnd) {}
};
constexpr DrcRunUi kQuietUi{&QuietUi::Start, &QuietUi::End, &QuietUi::Ask, &QuietUi::Stopped};

// The silk group of a run reaches both silk passes with the design: a text
// on the second silk level across a silk line of the first, and a silk line
// of the second level 5 µm beside that line.
TEST_F(SilkSilk, ARunFindsSilkTextsAndSilkLinesOfBothSilkLevels) {
  ENGENV_SetWorkStore(store);
  DrcRun_SetUi(&kQuietUi);
  Drc_SetLogicNetCountForTest(0);
  const std::string dir = tolva::test::TempDir();
  DRCParam* param = board.Param();
  std::memset(param->outputs, 0, sizeof param->outputs);
  std::strcpy(param->outputs[kDrcOutErrors].path, plat::WindowsPath(dir + "run.drc").c_str());
  std::remove((dir + "run.drc").c_str());
  board.Levels()[kResist].viaLayerIdx = 1;
  board.AddFigureLine(kSilk, -2000000, 1600, 2000000, 1600);
  board.AddFigureLine(kSilk2, 1000000, 26600, 2000000, 26600);
  AddText(kSilk2, 0);
  param->flags = kDrcSilkResist | kDrcCommonLevel;
  param->commonErrorLevel = kResist;  // the markers' level
  int32_t total = -1, warning = 0, outline = 0;
  EXPECT_EQ(DrcRun_Execute(nullptr, param, &total, &warning, &outline), 1);
  std::ifstream in(dir + "run.drc", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string report = plat::FromSjis(text.str());
  EXPECT_EQ(total, 2) << report;
  EXPECT_NE(report.find("シルクラインとシルク文字"), std::string::npos) << report;
  EXPECT_NE(report.find("シルクラインとシルクライン"), std::string::npos) << report;
  DrcRun_SetUi(nullptr);
  ENGENV_SetWorkStore(nullptr);
}

}  // namespace
