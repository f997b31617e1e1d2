// The single line delete and copy in the running program, step by step: what
// they report to the other members, how they mark the line, what they
// repaint, and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "keyin/quillet_test_hook.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"
#include "tests/support/lock_counting_client.h"

namespace {

using namespace tolva::program;

constexpr int32_t kX1 = 10 * kMm, kX2 = 20 * kMm, kYGone = 20 * kMm, kYKept = 30 * kMm;
constexpr const char* kPickPrompt = "削除するラインを指定して下さい";
constexpr const char* kCopyPickPrompt = "複写するラインを指定して下さい";
constexpr const char* kFromToPrompt = "複写元と複写先を指定して下さい";
constexpr const char* kConfirmPrompt = "よろしいですか？[Y|N]";
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// The board with two lines on level 1 from 10 to 20 mm, at 20 and 30 mm.
bool BoardWithLines(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  for (int32_t y : {kYGone, kYKept}) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, kX1, y, kX2, y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(1, &r, &page)) return false;
  }
  return true;
}

// The line stored at height y, deleted or not (the first one stored).
QNFigRec LineAt(int32_t y) {
  QNFigRec found{};
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (r.kind == kFigKindLine && r.u.ends.x1 == kX1 && r.u.ends.y1 == y && r.u.ends.y2 == y && !found.elementNo)
      found = r;
    return true;
  });
  return found;
}

TEST(ProgramFigLineDeleteReports, PickConfirmAndCancelReportMarkAndRepaint) {
  ASSERT_TRUE(MakeWorkFile(BoardWithLines));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const std::string gone = std::to_string(LineAt(kYGone).elementNo), kept = std::to_string(LineAt(kYKept).elementNo);
  ASSERT_NE(gone, "0");
  ASSERT_NE(kept, "0");
  TzmcReportRecorder recorder;
  tolva::test::LockCountingClient locks;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.Menu("単線削除"));
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  TZMC_TestTakeReports();

  // The pick: highlighted (not selected) and held, drawn so, locked twice.
  port.Reset();
  QPoint at = editor.Pixel(12 * kMm, kYGone);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kConfirmPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + gone, "4:" + gone}));
  EXPECT_EQ(LineAt(kYGone).status & kMarks, kFigHeld);
  EXPECT_GT(port.draws.load(), 0);
  EXPECT_EQ(port.wholes.load(), 0);

  // The confirming click: the line marked once more (a lock reported),
  // reported deleted, then the members asked to redraw. The deleted line
  // keeps no mark; one repaint of where it lay.
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + gone, "2:" + gone, "3:0/0"}));
  EXPECT_TRUE(FigIsDeleted(LineAt(kYGone)));
  EXPECT_EQ(LineAt(kYGone).status & kMarks, 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  // The other line picked and let go with a right click: unlocked twice,
  // unmarked, kept, one repaint of where it lies.
  at = editor.Pixel(18 * kMm, kYKept);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kConfirmPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + kept, "4:" + kept}));
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitPrompt(kPickPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + kept, "5:" + kept}));
  EXPECT_FALSE(FigIsDeleted(LineAt(kYKept)));
  EXPECT_EQ(LineAt(kYKept).status & kMarks, 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(locks.locks, locks.unlocks);
  EXPECT_EQ(locks.maxHeld, 1);
}

TEST(ProgramFigLineCopyReports, PickPointsAndCountReportMarkAndRepaint) {
  ASSERT_TRUE(MakeWorkFile(BoardWithLines));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  const QNFigRec source = LineAt(kYGone);
  const std::string e = std::to_string(source.elementNo);
  ASSERT_NE(e, "0");
  TzmcReportRecorder recorder;
  tolva::test::LockCountingClient locks;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());

  ASSERT_TRUE(editor.Menu("単線複写"));
  ASSERT_TRUE(editor.WaitPrompt(kCopyPickPrompt));
  TZMC_TestTakeReports();

  // The pick: highlighted and held, locked twice.
  port.Reset();
  QPoint at = editor.Pixel(12 * kMm, kYGone);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kFromToPrompt));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + e, "4:" + e}));
  EXPECT_EQ(LineAt(kYGone).status & kMarks, kFigHeld);
  EXPECT_EQ(port.wholes.load(), 0);

  // From the line 5 mm down, once: the source let go (unlocked twice,
  // unchanged), the copy registered, the members asked to redraw.
  quillet::ScriptAnswer({{"1"}});
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kFromToPrompt));
  port.Reset();
  at = editor.Pixel(12 * kMm, kYGone - 5 * kMm);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitPrompt(kCopyPickPrompt));
  quillet::ClearScript();
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + e, "5:" + e, "1:0", "3:0/0"}));
  const QNFigRec after = LineAt(kYGone);
  EXPECT_EQ(after.elementNo, source.elementNo);
  EXPECT_EQ(after.status & kMarks, 0u);
  const QNFigRec copy = LineAt(kYGone - 5 * kMm);
  EXPECT_NE(copy.elementNo, 0);
  EXPECT_NE(copy.elementNo, source.elementNo);
  EXPECT_EQ(copy.status & kMarks, 0u);
  // Where the source lies, given back, and where the copy lies.
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 2);
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(locks.locks, locks.unlocks);
  EXPECT_EQ(locks.maxHeld, 1);
}

}  // namespace
