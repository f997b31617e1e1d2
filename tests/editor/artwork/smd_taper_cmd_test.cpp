// The SMD arc taper commands on figure traces through the command thread:
// the width tests' messages in SINGLE mode, the pad side's width taking over
// a wider setting, the BOX run's counts in the result box, a box without a
// pad, the mode switch on the panel, and the pad marks taken off on leaving.
#include <gtest/gtest.h>

#include <string>

#include "core/concurrent/member_client_internal.h"
#include "editor/artwork/smd_taper_cmd.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/taper_arc_panels.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/artwork/smd_taper_fixture.h"
#include "tests/support/test_env.h"

namespace {

using smd_test::kMm;
using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

constexpr int kMenuLine = 40468, kMenuPlane = 216;
constexpr int kPromptTrace = 52, kPromptBox = 55, kPromptConfirm = 8, kPromptLinePad = 176, kPromptPlanePad = 177;
constexpr int32_t kSmallRow = 5;

struct SmdCmd : smd_test::SmdDesign {
  DataPH* part = nullptr;
  void SetUp() override {
    SmdDesign::SetUp();
    Row(kSmallRow)->aptNo = 0;
    Row(kSmallRow)->width = 8 * kMm / 10;
    // Pin 1: a line pad at the origin (sides 1.2 mm) and a plane pad at
    // (10 mm, 0); pin 2: the same at (0, 10 mm) and (10 mm, 10 mm) with
    // sides of 0.8 mm.
    DataPH* shape = PadShape("SMD", {{{-kMm / 5, 0}, {kMm / 5, 0}, 1, smd_test::kRoundPadRow, 1},
                                     {{-kMm / 5, 10 * kMm}, {kMm / 5, 10 * kMm}, 2, kSmallRow, 1}});
    PadPlane(shape, 1, 1, Square({10 * kMm, 0}, 6 * kMm / 10));
    PadPlane(shape, 1, 2, Square({10 * kMm, 10 * kMm}, 4 * kMm / 10));
    part = Place(shape, "U1", 0, 0);
    Set(0, 2.0, 0);
  }
  void TearDown() override {
    MsgBoxScript::Clear();
    SmdDesign::TearDown();
  }
  void Set(int32_t mode, double lengthMm, int32_t width) { smd_test::SetSmdPanel(main.get(), mode, lengthMm, width); }
  static FmtXY PadAt(int menu, bool small) {
    return {menu == kMenuLine ? 0 : 10 * kMm, small ? 10 * kMm : 0};
  }
  static int PadPrompt(int menu) { return menu == kMenuLine ? kPromptLinePad : kPromptPlanePad; }
  // A trace leaving the pad eastward, picked, then its pad.
  void Single(int menu, bool small) {
    const FmtXY pad = PadAt(menu, small);
    Trace(1, pad, {pad.x + 5 * kMm, pad.y});
    ui->Points({{pad.x + 3 * kMm, pad.y}});
    Wait(DIN_REQ_POINT, PadPrompt(menu));
    ui->Points({{pad.x, pad.y}});
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text);
    return out;
  }
  bool Marked() {
    const auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)));
    return (Rec(part).head & kSmdPartMark) || (pins[0].status & kSmdPinMark) || (pins[1].status & kSmdPinMark);
  }
};

TEST_F(SmdCmd, TheWidthTestsStopASingleTaperWithTheirMessages) {
  struct Case {
    int32_t width;
    bool smallPad;
    const char* message;  // null: a taper of the pad side's 1.2 mm
  } cases[] = {
      {0, false, kSmdTaperTooNarrow},                   // u = S = 1.2 mm < 1.25 W
      {2 * kMm, true, kSmdTaperTraceTooWide},           // S = 0.8 mm < W
      {15 * kMm / 10, false, nullptr},                  // above the side: the side's width
  };
  for (int menu : {kMenuLine, kMenuPlane}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(menu) + " width " + std::to_string(c.width));
      Set(0, 2.0, c.width);
      ui->ClearCalls();
      ui->MenuRaw(menu);
      Wait(DIN_REQ_POINT, kPromptTrace);
      const size_t before = Strokes(1).size();
      if (c.message) MsgBoxScript::Expect(c.message);
      Single(menu, c.smallPad);
      if (c.message) {
        Wait(DIN_REQ_POINT, PadPrompt(menu));
        ASSERT_EQ(Boxes(), std::vector<std::string>{c.message});
        EXPECT_EQ(ui->Calls(PortCall::kViewMessageBox)[0].caption, kSmdTaperCaption);
        EXPECT_EQ(Strokes(1).size(), before);
        ui->Back();
      } else {
        Wait(DIN_REQ_POINT, kPromptTrace);
        const std::vector<QNFigRec> all = Strokes(1);
        ASSERT_GT(all.size(), before);
        // d = 0.6 mm: each edge point lies 0.1 mm off the trace.
        for (size_t i = before; i < all.size(); ++i) {
          const QNFigRec& r = all[i];
          const int32_t off = std::max(std::abs(r.u.ends.y1), std::abs(r.u.ends.y2));
          EXPECT_EQ(off, kMm / 10);
          EXPECT_EQ(r.status, kFigAcTaper);
        }
      }
      Wait(DIN_REQ_POINT, kPromptTrace);
      ui->Back();
      Wait(DIN_REQ_NONE, 1);
      EXPECT_FALSE(Marked()) << "pad marks are taken off on leaving";
    }
  }
}

TEST_F(SmdCmd, EveryStrokeIsRegisteredAndTheTraceLeftAsItWas) {
  Trace(1, {0, 0}, {5 * kMm, 0});
  Set(0, 2.0, 15 * kMm / 10);
  ui->MenuRaw(kMenuLine);
  Wait(DIN_REQ_POINT, kPromptTrace);
  TZMC_TestTakeReports();
  ui->Points({{3 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPromptLinePad);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptTrace);
  size_t registered = 0, empty = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    registered += r.operation == kTzmcRegister && r.dataCode == kPageCodeFigLinePage;
    empty += r.operation == kTzmcUpdate && r.dataCode == 0;
  }
  EXPECT_EQ(registered, Strokes(1).size());
  EXPECT_GE(empty, 2u) << "after the taper and after the release";
  const QNFigRec trace = Live(1)[0];
  EXPECT_EQ(trace.u.ends.x1, 0);
  EXPECT_EQ(trace.u.ends.x2, 5 * kMm);
  EXPECT_EQ(trace.status & (kMarkSelected | kMarkHighlighted), 0u) << "released";
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(SmdCmd, ABoxRunCountsTapersAndErrorsInTheResultBox) {
  for (int menu : {kMenuLine, kMenuPlane}) {
    SCOPED_TRACE(menu);
    Set(2, 2.0, 0);
    const FmtXY big = PadAt(menu, false), small = PadAt(menu, true);
    Trace(1, big, {big.x + 5 * kMm, big.y});
    Trace(1, small, {small.x + 5 * kMm, small.y});
    ui->ClearCalls();
    ui->MenuRaw(menu);
    Wait(DIN_REQ_BOX, kPromptBox);
    ui->Box({big.x - kMm, big.y - kMm}, {small.x + kMm, small.y + kMm});
    Wait(DIN_REQ_CLICK, kPromptConfirm);
    // Width 0: the big pad's 1.2 mm side is under 1.25 W, the small one's
    // too: two errors; then with 1.5 mm, one taper and one error.
    MsgBoxScript::Expect("");
    ui->Click(true);
    Wait(DIN_REQ_BOX, kPromptBox);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().find("テーパー発生数　　0\nエラー発生数　　　2"), std::string::npos) << Boxes().back();
    Set(2, 2.0, 15 * kMm / 10);
    ui->ClearCalls();
    const size_t before = Strokes(1).size();
    ui->Box({big.x - kMm, big.y - kMm}, {small.x + kMm, small.y + kMm});
    Wait(DIN_REQ_CLICK, kPromptConfirm);
    MsgBoxScript::Expect("");
    ui->Click(true);
    Wait(DIN_REQ_BOX, kPromptBox);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("テーパー発生数　　1\nエラー発生数　　　1"), std::string::npos) << Boxes()[0];
    EXPECT_GT(Strokes(1).size(), before);
    EXPECT_FALSE(Marked());
    ui->Back();
    Wait(DIN_REQ_NONE, 1);
  }
}

TEST_F(SmdCmd, ABoxWithTracesButNoPadBeepsAndKeepsAsking) {
  Set(2, 2.0, 0);
  Trace(1, {20 * kMm, 20 * kMm}, {25 * kMm, 20 * kMm});
  ui->MenuRaw(kMenuLine);
  Wait(DIN_REQ_BOX, kPromptBox);
  ui->ClearCalls();
  ui->Box({19 * kMm, 19 * kMm}, {26 * kMm, 21 * kMm});
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_FALSE(ui->Calls(PortCall::kBeep).empty());
  EXPECT_EQ(Live(1)[0].status & 0x2u, 0u) << "the caught trace is let go";
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(SmdCmd, APanelAnswerOfZeroOrTwoSwitchesTheWorker) {
  ui->MenuRaw(kMenuPlane);
  Wait(DIN_REQ_POINT, kPromptTrace);
  Set(2, 2.0, 0);
  ui->Answer(DIN_ANS_PANEL, 2, nullptr);
  Wait(DIN_REQ_BOX, kPromptBox);
  Set(0, 2.0, 0);
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kPromptTrace);
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);  // another control: nothing changes
  Wait(DIN_REQ_POINT, kPromptTrace);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
