// The single line move in the running program, step by step: what it reports
// to the other members, how it marks the line, what it repaints, and that the
// view shows the design after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/shell/din_request.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"
#include "tests/support/lock_counting_client.h"

namespace {

using namespace tolva::program;

constexpr int32_t kY = 20 * kMm, kX1 = 10 * kMm, kX2 = 20 * kMm;
constexpr const char* kPickPrompt = "移動するラインを指定して下さい";
constexpr const char* kToPrompt = "移動先を指定して下さい";

// The board with a line on level 1 from (10, 20) to (20, 20) mm.
bool BoardWithLine(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, kX1, kY, kX2, kY);
  DataPH* page = nullptr;
  return PDL_InsertNewData(1, &r, &page) != nullptr;
}

// The line that started at (10, 20) mm, wherever it went: found by its
// element number once known.
QNFigRec TheLine(int32_t elementNo) {
  for (const QNFigRec& r : LiveLines())
    if (elementNo ? r.elementNo == elementNo : r.u.ends.x1 == kX1 && r.u.ends.y1 == kY && r.u.ends.y2 == kY) return r;
  return QNFigRec{};
}

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

TEST(ProgramFigLineMoveReports, PickMoveAndReleaseReportMarkAndRepaint) {
  ASSERT_TRUE(MakeWorkFile(BoardWithLine));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const int32_t no = TheLine(0).elementNo;
  ASSERT_NE(no, 0);
  const std::string e = std::to_string(no);
  TzmcReportRecorder recorder;
  tolva::test::LockCountingClient locks;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.Menu("単線移動"));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  TZMC_TestTakeReports();

  // The pick nearer the start: marked in use and held, drawn so, locked twice.
  port.Reset();
  QPoint at = editor.Pixel(12 * kMm, kY);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kToPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + e, "4:" + e}));
  EXPECT_EQ(TheLine(no).status & kMarks, kMarks);
  EXPECT_GT(port.draws.load(), 0);
  EXPECT_EQ(port.wholes.load(), 0);

  // The move: its start onto (15, 25) mm. Reported before (as held), the
  // tapers' closing update (data code 0), after, then unlocked; the marks
  // are gone; one repaint of what changed.
  port.Reset();
  at = editor.Pixel(15 * kMm, 25 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  const std::vector<TzmcReport> moved = TZMC_TestTakeReports();
  ASSERT_EQ(Sequence(moved), (std::vector<std::string>{"3:" + e + "/2", "3:0/0", "3:" + e + "/0", "5:" + e}));
  EXPECT_EQ(Payload(moved[0]).u.ends.x1, kX1);
  EXPECT_EQ(Payload(moved[0]).status & kMarks, kMarks);
  EXPECT_EQ(moved[1].dataCode, 0u);
  EXPECT_EQ(Payload(moved[2]).u.ends.x1, 15 * kMm);
  EXPECT_EQ(Payload(moved[2]).status & kMarks, 0u);
  const QNFigRec line = TheLine(no);
  EXPECT_EQ(line.status & kMarks, 0u);
  EXPECT_EQ(line.u.ends.x1, 15 * kMm);
  EXPECT_EQ(line.u.ends.y1, 25 * kMm);
  EXPECT_EQ(line.u.ends.x2, 25 * kMm);
  EXPECT_EQ(line.u.ends.y2, 25 * kMm);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // Picked again and let go with back: unlocked twice, unmarked, unchanged.
  at = editor.Pixel(24 * kMm, 25 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kToPrompt));
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + e, "5:" + e}));
  EXPECT_EQ(TheLine(no).status & kMarks, 0u);
  EXPECT_EQ(TheLine(no).u.ends.x1, 15 * kMm);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
  // Each step took the data lock once and let it go.
  EXPECT_EQ(locks.locks, locks.unlocks);
  EXPECT_EQ(locks.maxHeld, 1);
  EXPECT_GE(locks.locks, 4);
}

}  // namespace
