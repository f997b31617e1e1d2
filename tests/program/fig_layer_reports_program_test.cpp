// The layer change in the running program, step by step: what it reports to
// the other members, how it marks the line, what it repaints, and that the
// view shows the design after each step; the change also taken back after
// its commit. The command does not run in concurrent design, so the reports
// are read as the design would send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/fig_taper_board.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = 100000;
constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// The live line lying along y = y: its level and record.
struct Found {
  int16_t level = 0;
  QNFigRec rec{};
};
Found LineAtY(int32_t y) {
  Found f;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    if (!FigIsDeleted(r) && r.u.ends.y1 == y && r.u.ends.y2 == y) f = {level, r};
    return true;
  });
  return f;
}

TEST(ProgramFigLayerReports, APickChangeAndTakeBackReportMarkAndRepaint) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    WIN_SetLineDispMode(ctx, 1);
    DataPH* lt = DDM_Open_LevelTable(ctx);
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(lt, &rows);
    if (rows < 3) return false;
    row[1].pairLevel = 2, row[2].pairLevel = 1;  // levels 1 and 2 swap
    TLV_SetActiveLevel(lt, 1);
    ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{5 * kMm, 0});
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 10 * kMm, 0);
    DataPH* page = nullptr;
    return PDL_InsertNewData(1, &r, &page) != nullptr;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  const std::string e = std::to_string(LineAtY(0).rec.elementNo);
  ASSERT_NE(e, "0");

  ASSERT_TRUE(editor.MenuId(40064));  // 層交換
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  // The first pick reports nothing; the second (the same line: a chain of
  // that line) marks it, locked once.
  const QPoint at = editor.Pixel(5 * kMm, 0);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"4:" + e}));
  EXPECT_NE(LineAtY(0).rec.status & kMarks, 0u);

  // Yes: the mark let go, the copy on level 2 registered, the line reported
  // deleted, the members asked to redraw. Nothing keeps a mark.
  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"5:" + e, "1:0", "2:" + e, "3:0/0"}));
  const Found moved = LineAtY(0);
  EXPECT_EQ(moved.level, 2);
  EXPECT_EQ(moved.rec.status & kMarks, 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1) << "one repaint of the line's rectangle";
  ExpectViewShowsDesign(editor, at);
  const std::string c = std::to_string(moved.rec.elementNo);

  // Back at the first prompt takes the change back: the copy reported
  // deleted, the line given back on level 1 under its own number (updated
  // with its record), the members asked to redraw.
  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"2:" + c, "3:" + e + "/0", "3:0/0"}));
  const Found back = LineAtY(0);
  EXPECT_EQ(back.level, 1);
  EXPECT_EQ(std::to_string(back.rec.elementNo), e);
  EXPECT_EQ(back.rec.status & kMarks, 0u);
  EXPECT_EQ(port.wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port.parts.load(), 1) << "one repaint of the line's rectangle";
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
}

// The via at the chain's end that no other level needs goes with the change:
// reported deleted after the line, before the members' redraw request; a
// take back gives it back (updated with its record) before the lines.
TEST(ProgramFigLayerReports, TheEndViaIsDeletedWithTheChangeAndGivenBackFirst) {
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!fig_taper_board::LineOnAVia(ctx, true)) return false;
    // The via rows again, now that levels 1 and 2 name their copper layers:
    // the via is then found on level 1.
    if (!redraw_board::PadTables(ctx)) return false;
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows);
    if (rows < 3) return false;
    row[1].pairLevel = 2, row[2].pairLevel = 1;
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  const std::string e = std::to_string(LineAtY(0).rec.elementNo);
  std::string v;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    v = std::to_string(r.elementNo);
    return false;
  });
  ASSERT_FALSE(v.empty());

  ASSERT_TRUE(editor.MenuId(40064));  // 層交換
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  const QPoint at = editor.Pixel(5 * kMm, 0);
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  TZMC_TestTakeReports();

  port.Reset();
  editor.Click(at);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "5:" + e + " 1:0 2:" + e + " 2:" + v + " 3:0/0");
  EXPECT_EQ(LineAtY(0).level, 2);
  int32_t liveVias = 0;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return liveVias += !FigIsDeleted(r), true; });
  EXPECT_EQ(liveVias, 0);
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 1) << "one repaint";
  ExpectViewShowsDesign(editor, at);
  const std::string c = std::to_string(LineAtY(0).rec.elementNo);

  port.Reset();
  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(Joined(Sequence(TZMC_TestTakeReports())), "3:" + v + "/0 2:" + c + " 3:" + e + "/0 3:0/0");
  liveVias = 0;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return liveVias += !FigIsDeleted(r), true; });
  EXPECT_EQ(liveVias, 1);
  EXPECT_EQ(LineAtY(0).level, 1);
  EXPECT_EQ(port.wholes.load() + port.parts.load(), 1) << "one repaint";
  ExpectViewShowsDesign(editor, at);

  editor.Click(at, true);
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace
