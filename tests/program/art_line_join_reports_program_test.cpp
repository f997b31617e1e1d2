// The line join in the running program, step by step: what it tells the
// other members, how it marks the two lines, what it repaints, that one
// step back gives the whole join back, and that closing the program while a
// line is picked lets it go.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr int kLineJoin = 40075;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// Line a from (0, 0) to (10, 0) mm and line b from (15, 5) to (15, 15) mm on
// level 1: extended, they meet at (15, 0).
bool TwoLines(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx)) return false;
  const FmtXY ends[2][2] = {{{0, 0}, {10 * kMm, 0}}, {{15 * kMm, 5 * kMm}, {15 * kMm, 15 * kMm}}};
  for (const auto& e : ends) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, e[0].x, e[0].y, e[1].x, e[1].y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 5 * kMm});
  return true;
}

// The live line that starts at 'a'.
QNFigRec LineFrom(FmtXY a) {
  for (const QNFigRec& r : LiveLines())
    if (r.u.ends.x1 == a.x && r.u.ends.y1 == a.y) return r;
  return QNFigRec{};
}

struct ProgramLineJoinReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(TwoLines));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    a = std::to_string(LineFrom({0, 0}).elementNo);
    b = std::to_string(LineFrom({15 * kMm, 5 * kMm}).elementNo);
    ASSERT_NE(a, "0");
    ASSERT_NE(b, "0");
    ASSERT_TRUE(editor->MenuId(kLineJoin));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    TZMC_TestTakeReports();
  }
  void Click(int32_t x, int32_t y, int next, bool right = false) {
    editor->Click(editor->Pixel(x, y), right);
    ASSERT_TRUE(editor->WaitRequest(next));
  }
  std::vector<std::string> Told() { return Sequence(TZMC_TestTakeReports()); }

  TzmcReportRecorder recorder;
  std::unique_ptr<Editor> editor;
  std::string a, b;
};

TEST_F(ProgramLineJoinReports, PicksJoinAndOneStepBackReportMarkAndRepaint) {
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  // Each pick: highlighted, locked once.
  Click(9 * kMm, 0, DIN_REQ_POINT);
  EXPECT_EQ(Told(), (std::vector<std::string>{"4:" + a}));
  EXPECT_EQ(LineFrom({0, 0}).status & kMarks, kFigHeld);
  Click(15 * kMm, 6 * kMm, DIN_REQ_CLICK);
  EXPECT_EQ(Told(), (std::vector<std::string>{"4:" + b}));
  EXPECT_EQ(LineFrom({15 * kMm, 5 * kMm}).status & kMarks, kFigHeld);

  // The confirmation: each line told changed (before and after) and let go,
  // in the order of the picks; nothing keeps a mark; one repaint.
  port.Reset();
  const QPoint at = editor->Pixel(15 * kMm, 6 * kMm);
  editor->Click(at);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Told(), (std::vector<std::string>{"3:" + a + "/2", "3:" + a + "/0", "5:" + a, "3:" + b + "/2",
                                              "3:" + b + "/0", "5:" + b}));
  const QNFigRec joinedA = LineFrom({0, 0}), joinedB = LineFrom({15 * kMm, 0});
  EXPECT_EQ(joinedA.u.ends.x2, 15 * kMm);
  EXPECT_EQ(joinedB.u.ends.y2, 15 * kMm);
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(*editor, at);

  // Back asks; a click gives the whole join back in one step: both lines
  // told with the records given back, in the reverse order, with no unlock
  // (the join let them go); one repaint.
  Click(30 * kMm, 30 * kMm, DIN_REQ_CLICK, true);
  EXPECT_EQ(Told(), std::vector<std::string>{});
  port.Reset();
  editor->Click(at);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Told(), (std::vector<std::string>{"3:" + b + "/0", "3:" + a + "/0"}));
  EXPECT_EQ(LineFrom({0, 0}).u.ends.x2, 10 * kMm);
  EXPECT_EQ(LineFrom({15 * kMm, 5 * kMm}).u.ends.y2, 15 * kMm);
  EXPECT_EQ(LiveLines().size(), 2u);
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u);
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(*editor, at);
}

TEST_F(ProgramLineJoinReports, ARefusedOrGivenUpPickIsLetGoUnchanged) {
  // The second line given up with a right click at the confirmation: it
  // alone is let go.
  Click(9 * kMm, 0, DIN_REQ_POINT);
  Click(15 * kMm, 6 * kMm, DIN_REQ_CLICK);
  Told();
  Click(15 * kMm, 6 * kMm, DIN_REQ_POINT, true);
  EXPECT_EQ(Told(), (std::vector<std::string>{"5:" + b}));
  EXPECT_EQ(LineFrom({15 * kMm, 5 * kMm}).status & kMarks, 0u);
  EXPECT_EQ(LineFrom({0, 0}).status & kMarks, kFigHeld);
  // Back at the second pick lets the first go too.
  Click(30 * kMm, 30 * kMm, DIN_REQ_POINT, true);
  EXPECT_EQ(Told(), (std::vector<std::string>{"5:" + a}));
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u);
  EXPECT_EQ(LineFrom({0, 0}).u.ends.x2, 10 * kMm);
}

TEST_F(ProgramLineJoinReports, ClosingTheProgramLetsAPickedLineGo) {
  Click(9 * kMm, 0, DIN_REQ_POINT);
  EXPECT_EQ(Told(), (std::vector<std::string>{"4:" + a}));
  // The engine is reset as the program closes: the open edit ends, the
  // members told the line is free again.
  editor.reset();
  const std::vector<std::string> told = Told();
  EXPECT_EQ(std::count(told.begin(), told.end(), "5:" + a), 1) << Joined(told);
}

}  // namespace
