// The figure taper commands through the command thread: single tapers onto a
// via and onto a wider line with the pick refusals, the via box with its
// confirmation and decline, the panel's mode switch, and the deletion by box
// with its one question, its report and the repaint.
#include <gtest/gtest.h>

#include <map>

#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/pds_taper.h"
#include "core/db/figures/via_kind.h"
#include "core/editops/fig_taper_append.h"
#include "core/editops/fig_taper_catch.h"
#include "editor/edit/edit_panels.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kMenuVia = 40381, kMenuLine = 40383, kMenuDelete = 40380;
constexpr int kBase = 52, kVia = 53, kWider = 134, kBox = 55, kDelBox = 56, kConfirm = 8, kRoot = 1;
constexpr int kSingleButton = 1749, kBoxButton = 1750;

std::map<int, int>* g_enabled = nullptr;

struct FigTaperCmd : tolva::test::FigCommandFixture {
  std::map<int, int> enabled;  // the panel buttons' last enable state

  void SetUp() override {
    FigCommandFixture::SetUp();
    // The commands repaint the shell's view: the recording port stands for it too.
    VPT_Register(ui->ViewWindow(), &port);
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);  // the common settings page the taper words live in
    g_enabled = &enabled;
    gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { (*g_enabled)[id] = on; };
    // Rows 5 and 6 are 10 wide, row 7 is 200: their widths and their round
    // apertures (the taper pads of line ends and the box searches read those).
    SetAperture(11, 10, 0);
    SetAperture(12, 200, 0);
    for (int32_t row : {5, 6, 7}) {
      LineRow(row)->width = row == 7 ? 200 : 10;
      LineRow(row)->aptNo = row == 7 ? 12 : 11;
    }
    Settings({0, 0, 0, 0, 0, 0, 0});
    ENV_SetLineLenMin(env, 0);  // the taper outlines here are shorter than the fixture's minimum
  }
  void TearDown() override {
    gSelPanelEnableControl = nullptr;
    VPT_Register(ui->ViewWindow(), nullptr);
    FigCommandFixture::TearDown();
  }
  void Settings(const PdsTaper& t) { PdsTaperPut(DDM_Open_PDSCommon(ctx), t); }
  void Mode(int32_t mode) {
    PdsTaper t = PdsTaperGet(DDM_Open_PDSCommon(ctx));
    t.mode = mode;
    Settings(t);
  }
  int32_t LineOfRow(int16_t level, int32_t row, FmtXY a, FmtXY b) {
    const int32_t no = Line(level, a, b);
    Find(no)->tableNo = row;
    return no;
  }
  const FigTaperRec* TaperAt(int32_t line, uint32_t end) { return DDM_FigTaper_GetTaperData(ctx, Find(line), end); }
  void Pick(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  bool ModesEnabled() { return enabled[kSingleButton] == 1 && enabled[kBoxButton] == 1; }
};

TEST_F(FigTaperCmd, APickedLineGetsATaperOntoThePickedVia) {
  const int32_t line = Line(1, {0, 0}, {8000, 0});
  ViaAt({0, 0});
  ui->MenuRaw(kMenuVia);
  Wait(DIN_REQ_POINT, kBase);
  TZMC_TestTakeReports();
  Pick({4000, 0}, DIN_REQ_POINT, kVia);
  EXPECT_EQ(Find(line)->status & kFigHeld, kFigHeld) << "the base line shown picked";
  EXPECT_EQ(enabled[kBoxButton], 0) << "no mode change while the pad is asked for";
  EXPECT_EQ(Ops(TZMC_TestTakeReports()).front(), (std::pair<int, uint32_t>{kTzmcLock, kPageCodeFigLinePage}));
  Pick({0, 0}, DIN_REQ_POINT, kBase);
  EXPECT_NE(TaperAt(line, kFigTaperAtFirst), nullptr);
  EXPECT_EQ(TaperAt(line, kFigTaperAtSecond), nullptr);
  EXPECT_EQ(Find(line)->status & (kFigHeld | kFigInUse), 0u);
  EXPECT_TRUE(ModesEnabled());
  ui->Space();
  Ended();
}

// Refused picks: a base line of another line number than the panel's beeps
// and keeps the prompt; a click on no via beeps and keeps the pad prompt;
// back gives the base line up, back again ends.
TEST_F(FigTaperCmd, ARefusedPickBeepsAndKeepsItsPrompt) {
  const int32_t line = Line(1, {0, 0}, {8000, 0});
  ViaAt({0, 0});
  Settings({0, 0, 0, 0, 0, 6, 0});
  ui->MenuRaw(kMenuVia);
  Wait(DIN_REQ_POINT, kBase);
  Pick({4000, 0}, DIN_REQ_POINT, kBase);
  EXPECT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Find(line)->status & kFigHeld, 0u);
  Settings({0, 0, 0, 0, 0, 5, 0});
  Pick({4000, 0}, DIN_REQ_POINT, kVia);
  Pick({6000, 3000}, DIN_REQ_POINT, kVia);
  EXPECT_EQ(Beeps().size(), 2u);
  ui->Back();
  Wait(DIN_REQ_POINT, kBase);
  EXPECT_EQ(Find(line)->status & kFigHeld, 0u);
  EXPECT_EQ(TaperAt(line, kFigTaperAtFirst), nullptr);
  ui->Back();
  Ended();
}

TEST_F(FigTaperCmd, ALineTapersOnlyOntoAStrictlyWiderLineSharingAnEnd) {
  const int32_t base = Line(1, {0, 0}, {8000, 0});
  LineOfRow(1, 6, {8000, 0}, {8000, 5000});        // as wide
  LineOfRow(1, 7, {0, -3000}, {0, 3000});          // wider, no common end
  const int32_t wide = LineOfRow(1, 7, {8000, -2000}, {9000, -2000});
  Find(wide)->u.ends = {9000, -2000, 8000, 0};     // its end on the base line's end
  ui->MenuRaw(kMenuLine);
  Wait(DIN_REQ_POINT, kBase);
  Pick({4000, 0}, DIN_REQ_POINT, kWider);
  Pick({8000, 3000}, DIN_REQ_POINT, kWider);
  Pick({0, 2000}, DIN_REQ_POINT, kWider);
  EXPECT_EQ(TaperAt(base, kFigTaperAtFirst), nullptr);
  EXPECT_EQ(TaperAt(base, kFigTaperAtSecond), nullptr);
  EXPECT_TRUE(Beeps().empty()) << "refused silently";
  Pick({8500, -1000}, DIN_REQ_POINT, kBase);
  EXPECT_NE(TaperAt(base, kFigTaperAtSecond), nullptr);
  EXPECT_EQ(enabled[1752], 0) << "the line command takes no line number";
  ui->Space();
  Ended();
  EXPECT_EQ(enabled[1752], 1);
}

// A box with lines but no via waits for another box; the next box is
// confirmed: declined, nothing is made and the highlight goes; accepted, the
// lines ending on the via get their tapers.
TEST_F(FigTaperCmd, AViaBoxAsksOnceAndADeclineMakesNothing) {
  const int32_t line = Line(1, {0, 0}, {8000, 0});
  const int32_t away = Line(1, {0, 4000}, {8000, 4000});
  const int32_t via = ViaAt({0, 0});
  Mode(2);
  ui->MenuRaw(kMenuVia);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-1000, 3000}, {9000, 5000});  // a line, no via
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(DIN_GetItemCount(DIN_TopRequest()), 0);
  EXPECT_TRUE(ModesEnabled());
  EXPECT_EQ(Find(away)->status & (kFigHeld | 2u), 0u);
  ui->Box({-1000, -1000}, {9000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(Find(line)->status & kFigHeld, kFigHeld);
  EXPECT_EQ(Find(via)->status & kFigHeld, kFigHeld);
  EXPECT_FALSE(ModesEnabled());
  ui->Click(false);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(TaperAt(line, kFigTaperAtFirst), nullptr);
  for (int32_t no : {line, away, via}) EXPECT_EQ(Find(no)->status & (kFigHeld | kFigInUse | 2u), 0u) << no;
  ui->Box({-1000, -1000}, {9000, 5000});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_NE(TaperAt(line, kFigTaperAtFirst), nullptr);
  EXPECT_EQ(TaperAt(away, kFigTaperAtFirst), nullptr);
  for (int32_t no : {line, away, via}) EXPECT_EQ(Find(no)->status & (kFigHeld | kFigInUse | 2u), 0u) << no;
  ui->Space();
  Ended();
}

TEST_F(FigTaperCmd, ALineBoxTapersEachNarrowerLineOntoTheWiderEnd) {
  const int32_t base = Line(1, {0, 0}, {8000, 0});
  const int32_t wide = LineOfRow(1, 7, {8000, 0}, {8000, 4000});
  Mode(2);
  ui->MenuRaw(kMenuLine);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-1000, -1000}, {9000, 4500});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_NE(TaperAt(base, kFigTaperAtSecond), nullptr);
  EXPECT_EQ(TaperAt(base, kFigTaperAtFirst), nullptr);
  EXPECT_EQ(TaperAt(wide, kFigTaperAtFirst), nullptr);
  for (int32_t no : {base, wide}) EXPECT_EQ(Find(no)->status & (kFigHeld | 2u), 0u) << no;
  ui->Space();
  Ended();
}

TEST_F(FigTaperCmd, ThePanelsModeSwitchRestartsWithTheOtherPrompt) {
  for (int menu : {kMenuVia, kMenuDelete}) {
    Mode(0);
    ui->MenuRaw(menu);
    Wait(DIN_REQ_POINT, menu == kMenuDelete ? 133 : kBase);
    Mode(2);
    ui->Answer(DIN_ANS_PANEL, 2, nullptr);
    Wait(DIN_REQ_BOX, menu == kMenuDelete ? kDelBox : kBox);
    ui->Answer(DIN_ANS_PANEL, 1, nullptr);  // no mode: ignored
    Wait(DIN_REQ_BOX, menu == kMenuDelete ? kDelBox : kBox);
    ui->Back();
    Ended();
  }
}

// Deleting by box: one question for every taper caught; no keeps them all,
// unlocked; yes deletes them, reports the deletion with its control code and
// repaints the whole view.
TEST_F(FigTaperCmd, DeletingByBoxAsksOnceAndRepaintsTheWholeView) {
  const int32_t a = Line(1, {0, 0}, {8000, 0});
  const int32_t b = Line(1, {0, 0}, {0, 4000});
  ViaAt({0, 0});
  QNFigRec pad{};
  PDL_FigVia2Flash(&pad, Find(ViaAt({0, 0})), 1, 1);
  for (int32_t no : {a, b}) ASSERT_EQ(DDM_FigTaperAppendSingle(ctx, EditSink_Members(), 0, 0, 0, 0, 0, 0, 0, 1, Find(no), &pad), 1);
  Mode(2);
  for (bool yes : {false, true}) {
    ui->MenuRaw(kMenuDelete);
    Wait(DIN_REQ_BOX, kDelBox);
    ui->Box({-1000, -1000}, {1000, 1000});
    Wait(DIN_REQ_CLICK, kConfirm);
    TZMC_TestTakeReports();
    const size_t before = port.Invalidations().size();
    ui->Click(yes);
    Wait(DIN_REQ_BOX, kDelBox);
    const auto ops = Ops(TZMC_TestTakeReports());
    const bool reported = std::count(ops.begin(), ops.end(), std::pair<int, uint32_t>{kTzmcDelete, 14}) == 1;
    EXPECT_EQ(reported, yes);
    for (int32_t no : {a, b}) {
      const FigTaperRec* t = TaperAt(no, kFigTaperAtFirst);
      EXPECT_EQ(t != nullptr, !yes) << no;
      if (t) {
        EXPECT_EQ(t->status & 0x6u, 0u) << "released: neither held nor in use";
      }
    }
    bool whole = false;
    for (size_t i = before; i < port.Invalidations().size(); ++i) whole |= !port.Invalidations()[i].rect;
    EXPECT_EQ(whole, yes);
    ui->Space();
    Ended();
  }
}

}  // namespace
