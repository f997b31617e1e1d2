// The intersection creation in the running program, step by step: what
// picking a crossed line, splitting it, registering the split and taking
// it back tell the other members, how the lines are marked, what is
// repainted, and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// A line along x from (0, 0) to (10, 0) mm crossed at (5, 0) mm by one
// along y.
bool Cross(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx)) return false;
  const FmtXY ends[][2] = {{{0, 0}, {10 * kMm, 0}}, {{5 * kMm, -5 * kMm}, {5 * kMm, 5 * kMm}}};
  if (!InsertLines(1, ends)) return false;
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
  return true;
}

struct ProgramArtIntersectionReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(Cross));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->WaitIdle());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
    const std::vector<QNFigRec> lines = LiveLines();
    ASSERT_EQ(lines.size(), 2u);
    a = std::to_string(lines[0].elementNo);
    port = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port->Ready());
    TZMC_TestTakeReports();  // the lines' registration while the design was made
  }
  void TearDown() override {
    port.reset();
    editor.reset();
  }
  // Line a picked and its split confirmed.
  void Split() {
    ASSERT_TRUE(editor->MenuId(40079));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(2 * kMm, 0));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
    editor->Settle();
    // The line that can be split held: locked once by its marking.
    EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "4:" + a);
    EXPECT_EQ(port->wholes.load() + port->parts.load(), 0);
    EXPECT_NE(LiveLines()[0].status & kMarks, 0u);
    port->Reset();
    editor->Click(at);
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Settle();
    // The split waits in the work list, drawn by the view with the line
    // hidden; nothing is reported yet.
    EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "");
    EXPECT_EQ(port->wholes.load(), 1);
    EXPECT_EQ(LiveLines().size(), 1u) << "the line hidden";
    port->Reset();
  }
  std::unique_ptr<Editor> editor;
  std::unique_ptr<CountingPort> port;
  TzmcReportRecorder recorder;
  std::string a;
  QPoint at;
};

TEST_F(ProgramArtIntersectionReports, ASplitIsRegisteredWhenTheCommandEnds) {
  at = editor->Pixel(8 * kMm, 3 * kMm);
  Split();
  editor->Click(at, true, true);  // finish
  ASSERT_TRUE(editor->WaitIdle());
  // Registered: the line reported deleted by the batch, which closes with
  // the members' redraw request; its two pieces registered, the members
  // asked to redraw again; the view drawn again without the work list.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "2:" + a + " 3:0/0 1:0 1:0 3:0/0");
  EXPECT_EQ(port->wholes.load(), 1);
  EXPECT_EQ(LiveLines().size(), 3u);
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u) << r.elementNo;
  ExpectViewShowsDesign(*editor, at);
}

TEST_F(ProgramArtIntersectionReports, BackTakesTheSplitBack) {
  at = editor->Pixel(8 * kMm, 3 * kMm);
  Split();
  editor->Click(at, true);  // back
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  // The line given back and let go; the view drawn again.
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "5:" + a);
  EXPECT_EQ(port->wholes.load(), 1);
  ASSERT_EQ(LiveLines().size(), 2u);
  EXPECT_EQ(std::to_string(LiveLines()[0].elementNo), a);
  for (const QNFigRec& r : LiveLines()) EXPECT_EQ(r.status & kMarks, 0u) << r.elementNo;
  ExpectViewShowsDesign(*editor, at);
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitIdle());
}

}  // namespace
