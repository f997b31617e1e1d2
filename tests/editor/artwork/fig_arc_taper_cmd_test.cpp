// The arc-taper commands on figure lines: a line and its via picked in turn,
// the filters and refusals of the pick, and the box runs with their warning
// and result box.
#include <gtest/gtest.h>

#include "core/db/store/page_lists.h"
#include "editor/figure/taper_arc_panels.h"
#include "tests/editor/artwork/arc_taper_cmd_fixture.h"

namespace {

using tolva::test::MsgBoxScript;

constexpr int kVia = 40189, kViaBox = 40190, kPin = 40192;
constexpr int kBase = 52, kPartnerVia = 53, kPartnerPin = 54, kBox = 55, kConfirm = 8;

struct FigArcTaperCmd : tolva::test::ArcTaperCmdFixture {};

// The line-number setting refuses other lines with a beep; an accepted line
// is highlighted until its taper is built, which marks the line's end.
TEST_F(FigArcTaperCmd, ALineOfTheSettingsNumberGetsItsTaperAtThePickedVia) {
  const int32_t line = Line(1, {0, 0}, {300000, 0});
  ViaAt({0, 0});
  PdlSetArcTaperLineNo(cls, 3);
  ui->MenuRaw(kVia);
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(main->activePanel, kArcTaperPanelNo);
  ui->Points({{200000, 0}});
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(BeepKinds(), (std::vector<unsigned>{plat::MB_ICONERROR})) << "line number 5 against 3";

  PdlSetArcTaperLineNo(cls, 0);
  ui->Points({{200000, 0}});
  Wait(DIN_REQ_POINT, kPartnerVia);
  EXPECT_TRUE(Find(line)->status & kFigHeld);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(Find(line)->status, uint32_t(kFigTaperStart)) << "marked and released";
  const auto pieces = Pieces(1);
  EXPECT_FALSE(pieces.empty());
  for (const QNFigRec& p : pieces) EXPECT_FALSE(p.status & kFigAcTaperOnSignal);
  ui->Back();
  Ended();
}

// A line tapered at both ends is refused at the pick; a via of another
// number than the setting builds nothing but gives the line back.
TEST_F(FigArcTaperCmd, RefusedLinesBeepAndAnotherViaNumberBuildsNothing) {
  const int32_t done = Line(1, {0, 0}, {300000, 0});
  Find(done)->status |= kFigTaperStart | kFigTaperEnd;
  const int32_t line = Line(1, {0, 0}, {0, 300000});
  ViaAt({0, 0});
  PdlSetArcTaperViaNo(cls, 6);
  ui->MenuRaw(kVia);
  Wait(DIN_REQ_POINT, kBase);
  ui->Points({{200000, 0}});
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(Beeps().size(), 1u);
  ui->Points({{0, 200000}});
  Wait(DIN_REQ_POINT, kPartnerVia);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_TRUE(Pieces(1).empty());
  EXPECT_EQ(Find(line)->status, 0u);
  ui->Space();
  Ended();
}

// A box with lines and no via keeps the box request quietly and leaves
// nothing marked; the warning
// about lines on the error level comes at the start and after every panel
// change; a run without failures shows its counts without a beep.
TEST_F(FigArcTaperCmd, TheBoxRunWarnsAboutTheErrorLevelAndShowsItsCounts) {
  PdlSetArcTaperErrOut(cls, 1);
  PdlSetArcTaperErrLevel(cls, 4);
  Line(4, {5000000, 0}, {5100000, 0});
  const int32_t line = Line(1, {0, 0}, {300000, 0});
  MsgBoxScript::Expect("エラー出力レベル［");
  ui->MenuRaw(kViaBox);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(main->activePanel, kArcTaperErrPanelNo);
  ui->Box({-100000, -100000}, {400000, 100000});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Find(line)->status, 0u) << "the box's mark left on the line";
  MsgBoxScript::Expect("エラー出力レベル［");
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_BOX, kBox);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "警　告");

  ViaAt({0, 0});
  ui->ClearCalls();
  ui->Box({-100000, -100000}, {400000, 100000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_TRUE(Find(line)->status & kFigHeld);
  MsgBoxScript::Expect("テーパー発生数　　1\nエラー発生数　　　0");
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "処理結果");
  EXPECT_TRUE(Beeps().empty());
  EXPECT_FALSE(Find(line)->status & kFigHeld);
  EXPECT_EQ(Find(line)->status, uint32_t(kFigTaperStart)) << "tapered, the box's mark gone";
  EXPECT_FALSE(Pieces(1).empty());
  ui->Space();
  Ended();
}

// The pin command takes a placed part's pin as the partner.
TEST_F(FigArcTaperCmd, ALineGetsItsTaperAtThePickedPin) {
  DataPH* pins = dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof(QNFigRec)), 0, 0, 0, 31, nullptr);
  ASSERT_NE(pins, nullptr);
  static_cast<QNFigRec*>(DAM_GetPageData(pins))[0] = ViaRec(0, 0, 0);
  pins->cnt = 1;
  const int32_t line = Line(1, {0, 0}, {300000, 0});
  ui->MenuRaw(kPin);
  Wait(DIN_REQ_POINT, kBase);
  ui->Points({{200000, 0}});
  Wait(DIN_REQ_POINT, kPartnerPin);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(Find(line)->status, uint32_t(kFigTaperStart));
  EXPECT_FALSE(Pieces(1).empty());
  ui->Space();
  Ended();
}

}  // namespace
