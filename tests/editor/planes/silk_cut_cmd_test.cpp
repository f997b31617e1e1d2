// The ordinary silk-cut commands through the command thread: the questions
// of ALL and what OK, Cancel and the options do; BOX with its confirmation,
// a right click that cuts nothing and a box without an obstacle; SINGLE on
// silk and on a line of another level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  EXPECT_NE(SilkCut_ViaLayerQuestion(1).find("（用途: シルク層）"), std::string::npos);
}

}  // namespace
}  // namespace tolva::test
