// The chain delete in the running program, step by step: what it reports to
// the other members, how it marks the chain, what it repaints, and that the
// view shows the design after each step: a pick declined, a pick deleted and
// taken back at the first prompt. The command does not run in concurrent
// design, so the reports are read as the design would send them.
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

// A run of three lines on level 2, (0, 0) - (10, 0) - (10, 10) - (20, 10)
// mm, and a fourth line apart from it at y = 20 mm. Level 2: an update
// naming the level where the members read a mode would read "keep it in use".
bool ChainDesign(DDMContext* ctx) {
  WIN_SetLineDispMode(ctx, 1);
  if (!redraw_board::PadTables(ctx)) return false;
  const FmtXY ends[4][2] = {{{0, 0}, {10 * kMm, 0}},
                            {{10 * kMm, 0}, {10 * kMm, 10 * kMm}},
                            {{10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}},
                            {{0, 20 * kMm}, {20 * kMm, 20 * kMm}}};
  if (!InsertLines(2, ends)) return false;
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kMm, 10 * kMm});
  return true;
}

// Every figure line, deleted or not, by element number.
QNFigRec Line(int32_t elementNo) {
  QNFigRec found{};
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (r.elementNo == elementNo) found = r;
    return true;
  });
  return found;
}

std::vector<std::string> Of(int op, const std::vector<int32_t>& elems, const char* mode = "") {
  std::vector<std::string> out;
  for (const int32_t e : elems) out.push_back(std::to_string(op) + ":" + std::to_string(e) + mode);
  return out;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ProgramFigChainReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(ChainDesign));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(started->Started());
    ASSERT_TRUE(started->WaitIdle());
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(counting->Ready());
    const std::vector<QNFigRec> lines = LiveLines();
    ASSERT_EQ(lines.size(), 4u);
    for (const QNFigRec& r : lines) (r.u.ends.y1 == 20 * kMm ? apart : chain).push_back(r.elementNo);
    ASSERT_EQ(chain.size(), 3u);
  }
  void TearDown() override {
    counting.reset();
    started.reset();
  }
  // The chain picked from its first line to its last: the confirmation asked.
  void Pick() {
    Editor& editor = *started;
    editor.Click(editor.Pixel(5 * kMm, 0));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
    editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
    ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  }
  void ExpectMarked(bool chainMarked) {
    for (const int32_t e : chain) EXPECT_EQ((Line(e).status & kMarks) != 0, chainMarked) << e;
    EXPECT_EQ(Line(apart[0]).status & kMarks, 0u);
  }
  std::unique_ptr<Editor> started;
  std::unique_ptr<CountingPort> counting;
  TzmcReportRecorder recorder;
  std::vector<int32_t> chain, apart;  // element numbers, chain in design order
};

TEST_F(ProgramFigChainReports, APickDeclinedDeletedAndTakenBack) {
  Editor& editor = *started;
  CountingPort& port = *counting;
  ASSERT_TRUE(editor.Menu("削除(チェイン)"));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();
  const QPoint at = editor.Pixel(15 * kMm, 10 * kMm);

  // The pick marks the chain, each line locked once, in the chain's order
  // (the two picked lines, then those between); a no lets each go.
  Pick();
  const std::vector<int32_t> picked{chain[0], chain[2], chain[1]};
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), Of(kTzmcLock, picked));
  ExpectMarked(true);
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), Of(kTzmcUnlock, picked));
  ExpectMarked(false);
  EXPECT_EQ(port.wholes.load(), 0);
  ExpectViewShowsDesign(editor, at);

  // Yes: each line let go, then each reported deleted; the members asked to
  // redraw. The deleted lines keep no mark.
  Pick();
  TZMC_TestTakeReports();
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            Join(Join(Of(kTzmcUnlock, picked), Of(kTzmcDelete, picked)), {"3:0/0"}));
  EXPECT_EQ(LiveLines().size(), 1u);
  for (const int32_t e : chain) EXPECT_TRUE(FigIsDeleted(Line(e))) << e;
  ExpectMarked(false);
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 1) << "one repaint";
  ExpectViewShowsDesign(editor, at);

  // Back at the first prompt gives the chain back, in the reverse order of
  // the delete, each line updated with its record under its own number (its
  // mode 0: the level there would read as a mode to the members, and 2 as
  // "keep it in use"); the members asked to redraw. No line keeps a mark and
  // none is unlocked: the delete let them go.
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            Join(Of(kTzmcUpdate, {picked[2], picked[1], picked[0]}, "/0"), {"3:0/0"}));
  EXPECT_EQ(LiveLines().size(), 4u);
  ExpectMarked(false);
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 1) << "one repaint";
  ExpectViewShowsDesign(editor, at);

  // A second back ends the command.
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(LiveLines().size(), 4u);
}

}  // namespace
