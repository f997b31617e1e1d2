// The silk-cut commands through the command thread: the questions of ALL
// and what OK, Cancel and the options do; BOX with its confirmation, a right
// click that cuts nothing and a box without an obstacle; SINGLE on silk and
// on a line of another level; the SMD commands at a part's pad line, without
// a question, SINGLE finding the pad with the ordinary clearance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "editor/parts/part_panels.h"
#include "editor/planes/silk_cut_cmd.h"
#include "editor/planes/silk_cut_passes.h"
#include "tests/editor/figure/fig_command_fixture.h"

namespace tolva::test {
namespace {

constexpr int16_t kSilk = 4;
constexpr int kConfirm = 8, kBoxPrompt = 79, kPickPrompt = 147;
constexpr int kAll = 40214, kBox = 40215, kSingle = 40433;
constexpr int kAllSmd = 40244, kBoxSmd = 40245, kSingleSmd = 40434;
const char* const kQuestion = "カット対象VIAレイヤーは　TOP （用途: 配線層） です\n\n実行してよろしいですか？\n";

struct SilkCutCmds : FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    SetLevel(kSilk, 0, 5);
    std::strcpy(TVT_Get_TvtViaLayerTbl(Vias())[1].name, "TOP");
    SilkSettings& s = SILK_Settings();
    s.viaPin = 1, s.cutTexts = 0, s.smdMode = 1;
    s.clearance = 0.0005;  // 50 units
    MsgBoxScript::Clear();
    // A via (round pad of 300) at the origin under a silk line across it,
    // and a line of level 2 across it too.
    ViaAt({0, 0});
    silk = Line(kSilk, {-3000, 0}, {3000, 0});
    copper = Line(2, {0, -3000}, {0, 3000});
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    MsgBoxScript::Clear();
    FigCommandFixture::TearDown();
  }
  std::vector<QNFigRec> Silk() {
    std::vector<QNFigRec> out;
    for (const Found& f : Lines())
      if (f.level == kSilk) out.push_back(f.rec);
    return out;
  }
  bool Cut() { return Silk().size() == 2; }
  bool AnyMarked() {
    bool marked = false;
    for (const Found& f : Lines()) marked |= (f.rec.status & (2u | kFigInUse | kFigHeld)) != 0;
    for (const Found& f : Vias2()) marked |= (f.rec.status & (2u | kFigInUse | kFigHeld)) != 0;
    return marked;
  }
  int32_t silk = 0, copper = 0;
};

TEST_F(SilkCutCmds, AllAsksThenCutsOnOkAndKeepsWaitingOnCancel) {
  MsgBoxScript::Expect(kQuestion, plat::IDCANCEL);
  ui->MenuRaw(kAll);
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(SILK_Settings().smdMode.load(), 0);
  ui->Click(true);
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_FALSE(Cut()) << "Cancel cuts nothing";
  MsgBoxScript::Expect(kQuestion, plat::IDOK);
  ui->Click(true);
  Wait(DIN_REQ_NONE, 1);
  ASSERT_TRUE(Cut());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "シルクカット");
  // Pieces at the circle of 50 + 150 + 5; the copper line is no silk.
  for (const QNFigRec& r : Silk()) EXPECT_EQ(std::min(std::abs(r.u.ends.x1), std::abs(r.u.ends.x2)), 205);
  EXPECT_NE(Find(copper), nullptr);
}

TEST_F(SilkCutCmds, AllWithBothOptionsOffAsksNothingAndCutsNothing) {
  SILK_Settings().viaPin = 0;
  ui->MenuRaw(kAll);
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(Silk().size(), 1u);
}

TEST_F(SilkCutCmds, BoxConfirmsCutsAndARightClickCutsNothing) {
  ui->MenuRaw(kBox);
  Wait(DIN_REQ_BOX, kBoxPrompt);
  // Silk but no obstacle in the box: the command keeps waiting.
  ui->Box({2000, -500}, {2500, 500});
  Wait(DIN_REQ_BOX, kBoxPrompt);
  EXPECT_FALSE(AnyMarked());
  ui->Box({-1000, -1000}, {1000, 1000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_NE(Find(silk)->status & kFigHeld, 0u);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kBoxPrompt);
  EXPECT_FALSE(Cut());
  EXPECT_FALSE(AnyMarked()) << "the highlights are taken away";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  ui->Box({-1000, -1000}, {1000, 1000});
  Wait(DIN_REQ_CLICK, kConfirm);
  MsgBoxScript::Expect(kQuestion, plat::IDOK);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBoxPrompt);
  EXPECT_TRUE(Cut());
  EXPECT_FALSE(AnyMarked());
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(SilkCutCmds, SingleCutsThePickedSilkWithoutAskingAndBeepsOnOtherLines) {
  ui->MenuRaw(kSingle);
  Wait(DIN_REQ_POINT, kPickPrompt);
  ui->Points({{0, 2000}});  // the copper line
  Wait(DIN_REQ_POINT, kPickPrompt);
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Points({{2000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPickPrompt);
  EXPECT_TRUE(Cut());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_FALSE(AnyMarked());
  // Finish at the confirmation ends the command and leaves nothing marked.
  ui->Points({{2500, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(AnyMarked());
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_FALSE(AnyMarked());
}

TEST_F(SilkCutCmds, TheQuestionNamesTheLevelsDataType) {
  SetLevel(1, 1, 5);
  EXPECT_NE(SilkCut_ViaLayerQuestion(ctx, 1).find("（用途: シルク層）"), std::string::npos);
}

// A part at (10000, 0) with a pad line from -500 to 500 along x, 200 wide,
// on the active level 1, and a silk line along y across it at x.
struct SilkCutSmdCmds : SilkCutCmds {
  void SetUp() override {
    SilkCutCmds::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    TLV_SetActiveLevel(TLV_Get_TlvClass(), 1);
    SetAperture(9, 200, 200, 1);
    LineRow(7)->aptNo = 9;
    DataPH* part = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(part, nullptr);
    dam_Set_cnt_of_DataPH(part, 1);
    auto& sym = *static_cast<SymbolRec*>(DAM_GetPageData(part));
    sym = SymbolRec{};
    sym.shapeKey = 40, sym.x = 10000;
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, 40, 1);
    ASSERT_NE(lines, nullptr);
    pad = static_cast<QNFigRec*>(DAM_GetPageData(lines));
    PDL_MakeNewQNLine(kFigKindLine, pad, 7, -1, -1, -1, -500, 0, 500, 0);
    pad->status = kPdpPinPad;
    dam_Set_cnt_of_DataPH(lines, 1);
    SILK_Settings().smdClearance = 0.003;  // 300 units
  }
  // The silk lines at x, and where each stops short of the pad.
  std::vector<int32_t> CutAt(int32_t x) {
    std::vector<int32_t> out;
    for (const QNFigRec& r : Silk())
      if (r.u.ends.x1 == x) out.push_back(std::min(std::abs(r.u.ends.y1), std::abs(r.u.ends.y2)));
    return out;
  }
  QNFigRec* pad = nullptr;
};

TEST_F(SilkCutSmdCmds, AllCutsAtThePadsWithoutAQuestion) {
  Line(kSilk, {10000, -3000}, {10000, 3000});
  ui->MenuRaw(kAllSmd);
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(SILK_Settings().smdMode.load(), 1);
  ui->Click(true);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // 100 + 300 + 5 across the pad; the via's silk is no concern of the SMD cut.
  EXPECT_EQ(CutAt(10000), (std::vector<int32_t>{405, 405}));
  EXPECT_EQ(Silk().size(), 3u);
}

TEST_F(SilkCutSmdCmds, BoxHighlightsThePadAndCutsOnTheClick) {
  Line(kSilk, {10000, -3000}, {10000, 3000});
  ui->MenuRaw(kBoxSmd);
  Wait(DIN_REQ_BOX, kBoxPrompt);
  ui->Box({9000, -1000}, {11000, 1000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(pad->status & (2u | kPdpInUse | kPdpHeld), 2u | kPdpInUse | kPdpHeld);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBoxPrompt);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(CutAt(10000), (std::vector<int32_t>{405, 405}));
  EXPECT_EQ(pad->status, kPdpPinPad) << "marks and highlights are taken away";
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(SilkCutSmdCmds, SingleFindsThePadWithTheOrdinaryClearanceAndCutsWithTheSmdOne) {
  // The pad's line box grown by its width reaches x 10700; the silk at 10800
  // is found only through the ordinary clearance, and cut only through the
  // SMD one (10000 + 600 + 300 + 5).
  Line(kSilk, {10800, -3000}, {10800, 3000});
  SILK_Settings().clearance = 0.0;
  ui->MenuRaw(kSingleSmd);
  Wait(DIN_REQ_POINT, kPickPrompt);
  ui->Points({{10800, 2000}});
  Wait(DIN_REQ_POINT, kPickPrompt);
  EXPECT_EQ(Beeps().size(), 1u) << "no obstacle in reach";
  SILK_Settings().clearance = 0.002;
  ui->Points({{10800, 2000}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPickPrompt);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(CutAt(10800), (std::vector<int32_t>{405, 405}));
  EXPECT_EQ(pad->status, kPdpPinPad);
}

}  // namespace
}  // namespace tolva::test
